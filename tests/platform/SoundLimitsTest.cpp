// Sounds whose headers ask for too much, and the content's own sounds, through
// the decoder with every allocation of operator new and of SDL counted.
#include <gtest/gtest.h>

#include <SDL.h>
#include <malloc.h>
#include <ogg/ogg.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/CPackage.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioTestHooks.h"
#include "platform/audio/DecodeOgg.h"
#include "support/TestSupport.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;
// The most a sound may decode to, in bytes of the mix format.
constexpr size_t kSoundLimit = 256 * kMiB;
// What this process may hold at once: an allocation past it is refused (and
// noted), so a decoder that runs away fails the test instead of the machine.
constexpr size_t kBudget = 640 * kMiB;

// The process's allocations through operator new and SDL's allocator.
struct Counts {
    std::atomic<size_t> live{0};
    std::atomic<size_t> peak{0};
    std::atomic<size_t> largest{0};  // the largest single request
    std::atomic<bool> refused{false};
};
Counts counts;

void Note(std::atomic<size_t>& most, size_t value) {
    size_t seen = most.load();
    while (value > seen && !most.compare_exchange_weak(seen, value)) {}
}

// Allocates within the budget; live counts what the allocator really handed out.
void* Take(size_t n) {
    Note(counts.largest, n);
    if (counts.live.load() + n > kBudget) {
        counts.refused = true;
        return nullptr;
    }
    void* p = std::malloc(n ? n : 1);
    if (p) Note(counts.peak, counts.live += malloc_usable_size(p));
    return p;
}

void Give(void* p) {
    if (!p) return;
    counts.live -= malloc_usable_size(p);
    std::free(p);
}

void* TakeZeroed(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    void* p = Take(count * size);
    if (p) std::memset(p, 0, count * size);
    return p;
}

void* Retake(void* old, size_t n) {
    if (!old) return Take(n);
    Note(counts.largest, n);
    size_t had = malloc_usable_size(old);
    if (counts.live.load() - had + n > kBudget) {
        counts.refused = true;
        return nullptr;
    }
    void* p = std::realloc(old, n ? n : 1);
    if (!p) return nullptr;
    counts.live -= had;
    Note(counts.peak, counts.live += malloc_usable_size(p));
    return p;
}

// SDL allocates through the counting functions from its first allocation on.
const bool kSdlCounted = SDL_SetMemoryFunctions(Take, TakeZeroed, Retake, Give) == 0;

// Starts a fresh count for what follows.
void ResetCounts() {
    counts.peak = counts.live.load();
    counts.largest = 0;
    counts.refused = false;
}

// FNV-1a over the samples' little-endian bytes: a stable fingerprint of a decode.
uint64_t Fingerprint(const std::vector<int16_t>& samples) {
    uint64_t hash = 14695981039346656037ull;
    for (int16_t s : samples) {
        for (int shift : {0, 8}) {
            hash ^= (static_cast<uint16_t>(s) >> shift) & 0xFF;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// The built music package, read as the game reads it.
class SoundLimits : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kSdlCounted);
        ASSERT_TRUE(testsupport::BuiltContent());
        music = new CPackage((testsupport::MediaDir() + "/music.pkg").c_str());
        ASSERT_NE(music->archive, nullptr);
        ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
        ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    }
    void TearDown() override {
        if (system) system->release();
        delete music;
    }

    std::string Entry(const char* name) {
        char* bytes = music->Read(name);
        EXPECT_NE(bytes, nullptr) << name;
        if (!bytes) return {};
        std::string out(bytes, music->lastEntry.uncompressed_size);
        delete[] bytes;
        return out;
    }

    CPackage* music = nullptr;
    FMOD::System* system = nullptr;
};

// The sound with its identification header's channel count and rate
// replaced (0 keeps the sound's own), and the first page's checksum made
// right again, so that only the header's claims are wrong.
std::string Patched(std::string bytes, unsigned channels, uint32_t rate) {
    const size_t headerSize = 27 + static_cast<unsigned char>(bytes.at(26));
    const size_t packet = headerSize;  // the first page holds the identification packet alone
    EXPECT_EQ(bytes.compare(packet, 7, "\x01vorbis"), 0);
    if (channels) bytes.at(packet + 11) = static_cast<char>(channels);
    if (rate) {
        for (int i = 0; i < 4; ++i) bytes.at(packet + 12 + i) = static_cast<char>(rate >> (8 * i));
    }
    size_t bodySize = 0;
    for (size_t i = 27; i < headerSize; ++i) bodySize += static_cast<unsigned char>(bytes[i]);
    ogg_page page;
    page.header = reinterpret_cast<unsigned char*>(&bytes[0]);
    page.header_len = static_cast<long>(headerSize);
    page.body = page.header + headerSize;
    page.body_len = static_cast<long>(bodySize);
    ogg_page_checksum_set(&page);
    return bytes;
}

// Each damaged header is refused like any damaged sound (null sound, an
// error), or played when it is merely slow, and never costs more memory
// than the longest sound allowed: no single allocation past the limit, no
// more than half as much again held at once while the buffer grows.
TEST_F(SoundLimits, HeadersThatAskForTooMuchAreRefusedInBoundedMemory) {
    struct Case {
        const char* name;
        const char* entry;
        unsigned channels;
        uint32_t rate;
        FMOD_RESULT result;
    };
    const Case cases[] = {
        {"music claiming 1 Hz", "menu.ogg", 0, 1, FMOD_ERR_FORMAT},
        {"effect claiming 46 Hz, too slow to convert", "sfx/switch.ogg", 0, 46, FMOD_ERR_FORMAT},
        {"effect claiming 47 Hz, the slowest played", "sfx/switch.ogg", 0, 47, FMOD_OK},
        {"music claiming 47 Hz, past the longest sound", "menu.ogg", 0, 47, FMOD_ERR_FORMAT},
        {"rate past 31 bits", "sfx/switch.ogg", 0, 0xFFFFFFFFu, FMOD_ERR_FORMAT},
        {"255 channels", "menu.ogg", 255, 0, FMOD_ERR_FORMAT},
        {"255 channels at 1 Hz", "menu.ogg", 255, 1, FMOD_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Patched(Entry(c.entry), c.channels, c.rate);
        FMOD_CREATESOUNDEXINFO info;
        std::memset(&info, 0, sizeof info);
        info.cbsize = sizeof info;
        info.length = static_cast<unsigned int>(bytes.size());
        FMOD::Sound* sound = nullptr;
        FMOD_RESULT result = FMOD_OK;
        const size_t before = counts.live.load();
        ResetCounts();
        try {
            result = system->createSound(bytes.data(), FMOD_OPENMEMORY, &info, &sound);
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "the decoder ran out of the test's memory budget";
            continue;
        }
        EXPECT_FALSE(counts.refused) << "an allocation went past the test's memory budget";
        EXPECT_LE(counts.largest.load(), kSoundLimit + kMiB);
        EXPECT_LE(counts.peak.load() - before, kSoundLimit * 3 / 2 + 16 * kMiB);
        EXPECT_EQ(result, c.result);
        if (c.result == FMOD_OK) {
            ASSERT_NE(sound, nullptr);
            // The effect's own length, stretched by the mix rate over the rate claimed.
            std::vector<int16_t> own;
            ASSERT_EQ(audio::DecodeOgg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       c.rate, own),
                      FMOD_OK);
            EXPECT_NEAR(platform::audiotest::SoundFrames(sound),
                        own.size() / 2.0 * platform::audiotest::MixRate(system) / c.rate, 1024);
            sound->release();
        } else {
            EXPECT_EQ(sound, nullptr);
        }
    }
}

// Every sound of the content decodes to the very samples it decoded to
// before sounds were limited (fingerprints taken then).
TEST_F(SoundLimits, ContentSoundsDecodeAsBefore) {
    struct Case {
        const char* entry;
        size_t samples;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {"boss1.ogg", 307050, 0xa5911a2a2fc9b245ull},
        {"boss2.ogg", 307050, 0xa5911a2a2fc9b245ull},
        {"boss3.ogg", 307050, 0xa5911a2a2fc9b245ull},
        {"entity/piranha/empty.ogg", 7678, 0xe71f12f05a85f8f5ull},
        {"entity/piranha/shoot.ogg", 17274, 0x58e439bf48ec458dull},
        {"menu.ogg", 460572, 0x08786d21528cfb91ull},
        {"sfx/ammo.ogg", 17274, 0x12fd8fa42fe69ea5ull},
        {"sfx/coin.ogg", 31664, 0x7991fda0ededaec9ull},
        {"sfx/door.ogg", 67168, 0xa645027701bec885ull},
        {"sfx/enemy_shot.ogg", 19194, 0xe3c1fd21f162c2e1ull},
        {"sfx/freeze.ogg", 26860, 0x3b14395433aeac71ull},
        {"sfx/hit.ogg", 19194, 0x892ed3e102f74221ull},
        {"sfx/shield.ogg", 33584, 0x9318087d73fda6b5ull},
        {"sfx/splash.ogg", 47974, 0xbcdf5a153c74ab95ull},
        {"sfx/switch.ogg", 33584, 0x5b86ad84f41bcab1ull},
        {"sfx/win.ogg", 46060, 0x79924e97aa10995dull},
        {"world1.ogg", 371382, 0x721f95e617caf1adull},
        {"world2.ogg", 479718, 0xfab8779c02c730f9ull},
        {"world3.ogg", 575662, 0x6e03b06c2520c0ddull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string bytes = Entry(c.entry);
        std::vector<int16_t> pcm;
        ASSERT_EQ(audio::DecodeOgg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                   platform::audiotest::MixRate(system), pcm),
                  FMOD_OK);
        EXPECT_EQ(pcm.size(), c.samples);
        EXPECT_EQ(Fingerprint(pcm), c.fingerprint);
    }
}

}  // namespace

// Every operator new of the process is counted; deletes match the mallocs beneath.
void* operator new(size_t n) {
    if (void* p = Take(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
