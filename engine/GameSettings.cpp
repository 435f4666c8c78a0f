#include "engine/GameSettings.h"

#include <irrlicht/irrXML.h>

#include <cstring>

GameSettings g_settings;

void GameSettings::Load(const char* path) {
    windowWidth = 1280;
    windowHeight = 720;
    fullscreen = false;
    vsync = false;
    musicVolume = 100;
    soundVolume = 100;

    irr::io::IrrXMLReader* xml = irr::io::createIrrXMLReader(path);
    if (!xml) return;
    while (xml->read()) {
        if (xml->getNodeType() != irr::io::EXN_ELEMENT) continue;
        if (std::strncmp(xml->getNodeName(), "GameConfig", 10) != 0) continue;
        musicVolume = xml->getAttributeValueAsInt("Music");
        soundVolume = xml->getAttributeValueAsInt("Sound");
        fullscreen = xml->getAttributeValueAsInt("Fullscreen") != 0;
    }
    delete xml;
}
