#pragma once
#include <unzip.h>

#include <cstdint>

// One read-only ZIP package of the game's content. Opened once, never closed.
class CPackage {
public:
    // Entries larger than this are refused as if missing, so a damaged or
    // hostile size field cannot ask for gigabytes.
    static constexpr uLong kMaxEntrySize = 256ul << 20;

    // Opens the archive at a "..\\media\\x.pkg"-style path; a missing file leaves archive null.
    explicit CPackage(const char* path);
    // The game's packages live for good; a package that does go away closes its archive.
    ~CPackage();
    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;

    // The whole entry (name compared ignoring ASCII case) in a new buffer with
    // one zero byte after it, released by the caller with delete[]; null when
    // missing or unreadable, when it is neither stored nor deflated, and when
    // its data cannot give or does not give the size it declares. The entry's
    // size is in lastEntry afterwards.
    char* Read(const char* name);

    unzFile archive = nullptr;
    unz_file_info lastEntry{};  // description of the entry read last

private:
    // The archive file's length when opened: no entry's data reaches past it.
    uint64_t fileSize_ = 0;
};

extern CPackage* g_entityPackage;
extern CPackage* g_levelPackage;
extern CPackage* g_menuPackage;
extern CPackage* g_musicPackage;
extern CPackage* g_shaderPackage;
extern CPackage* g_uiPackage;
