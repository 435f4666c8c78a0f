/*
 * Sets the options to their defaults, then lets matching elements of an XML file override the
 * volumes and full screen. Because the defaults come first, a file that cannot be opened leaves
 * them in place.
 */
#include "engine/GameSettings.h"

#include <irrlicht/irrXML.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/CXMLReaderImpl.h"

GameSettings g_settings;

void GameSettings::Load(const char* path) {
    windowWidth = 1280;
    windowHeight = 720;
    fullscreen = false;
    vsync = false;
    musicVolume = 100;
    soundVolume = 100;

    // Read through the memory reader, which a damaged file cannot make
    // read past its end.
    std::ifstream file(path, std::ios::binary);
    if (!file) return;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    irr::io::IrrXMLReader* xml = new CXMLReaderImpl(bytes.data(), static_cast<uint32_t>(bytes.size()));
    while (xml->read()) {
        if (xml->getNodeType() != irr::io::EXN_ELEMENT) continue;
        // Only ten characters are compared, so "GameConfig2" matches too.
        if (std::strncmp(xml->getNodeName(), "GameConfig", 10) != 0) continue;
        // irrXML gives 0 for an attribute the element lacks, which replaces the default; of
        // several matching elements the last one counts.
        musicVolume = xml->getAttributeValueAsInt("Music");
        soundVolume = xml->getAttributeValueAsInt("Sound");
        fullscreen = xml->getAttributeValueAsInt("Fullscreen") != 0;
    }
    delete xml;
}
