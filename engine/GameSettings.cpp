#include "engine/GameSettings.h"

#include <irrlicht/irrXML.h>

#include <cstring>
#include <string>

#include "engine/CXMLReaderImpl.h"
#include "engine/SmallFile.h"

GameSettings g_settings;

void GameSettings::Load(const char* path) {
    windowWidth = 1280;
    windowHeight = 720;
    fullscreen = false;
    vsync = false;
    musicVolume = 100;
    soundVolume = 100;

    // A file that cannot be read, or is too long to be settings, counts as a
    // missing one: the defaults stay.
    std::string bytes;
    if (smallfile::Read(path, bytes) != smallfile::Result::kRead) return;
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
