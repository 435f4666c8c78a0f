#include "engine/GameSettings.h"

#include <irrlicht/irrXML.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/CXMLReaderImpl.h"

GameSettings g_settings;

namespace {

// The whole file into bytes; false when it cannot be opened or a read fails
// (a folder of that name opens but does not read).
bool ReadWholeFile(const char* path, std::string& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

}  // namespace

void GameSettings::Load(const char* path) {
    windowWidth = 1280;
    windowHeight = 720;
    fullscreen = false;
    vsync = false;
    musicVolume = 100;
    soundVolume = 100;

    // A file that cannot be read counts as a missing one: the defaults stay.
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return;
    // Read through the memory reader, which a damaged file cannot make
    // read past its end.
    irr::io::IrrXMLReader* xml = new CXMLReaderImpl(bytes.data(), static_cast<uint32_t>(bytes.size()));
    while (xml->read()) {
        if (xml->getNodeType() != irr::io::EXN_ELEMENT) continue;
        if (std::strncmp(xml->getNodeName(), "GameConfig", 10) != 0) continue;
        musicVolume = xml->getAttributeValueAsInt("Music");
        soundVolume = xml->getAttributeValueAsInt("Sound");
        fullscreen = xml->getAttributeValueAsInt("Fullscreen") != 0;
    }
    delete xml;
}
