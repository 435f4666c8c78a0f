// The sound decoder over any bytes, handed over as the game hands a sound
// entry of the music package: the whole entry through createSound. Every
// whole Ogg page of the input first gets its checksum set right, as anyone
// crafting a file would do, so that changed bytes reach the decoder instead
// of being dropped with their page.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/AudioEngine.h"

namespace {

// The process's one audio system, on the no-sound output, so nothing mixes.
FMOD::System* AudioSystem() {
    static FMOD::System* system = [] {
        FMOD::System* made = nullptr;
        FMOD_System_Create(&made);
        made->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
        made->init(100, FMOD_INIT_NORMAL, nullptr);
        return made;
    }();
    return system;
}

// Ogg's page checksum: CRC-32 with polynomial 0x04c11db7, most significant
// bit first, starting from 0, over the page with its checksum field zeroed.
uint32_t PageChecksum(const unsigned char* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Sets the checksum of every page that lies whole in the bytes.
void SetPageChecksums(std::vector<unsigned char>& bytes) {
    size_t at = 0;
    while (at + 27 <= bytes.size()) {
        unsigned char* page = bytes.data() + at;
        const size_t header = 27 + static_cast<size_t>(page[26]);
        if (std::memcmp(page, "OggS", 4) != 0 || at + header > bytes.size()) {
            ++at;
            continue;
        }
        size_t body = 0;
        for (size_t i = 27; i < header; ++i) body += page[i];
        if (at + header + body > bytes.size()) {
            ++at;
            continue;
        }
        const uint32_t crc = PageChecksum(page, header + body);
        for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        at += header + body;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    SetPageChecksums(bytes);
    FMOD_CREATESOUNDEXINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbsize = sizeof info;
    info.length = static_cast<unsigned int>(size);
    FMOD::Sound* sound = nullptr;
    if (AudioSystem()->createSound(reinterpret_cast<const char*>(bytes.data()), FMOD_OPENMEMORY, &info, &sound) ==
        FMOD_OK)
        sound->release();
    return 0;
}
