#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CXMLReaderImpl.h"
#include "engine/SaveData.h"
#include "game/CEntityRegistry.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"
#include "game/Truncate.h"

namespace {

// Level descriptions are trusted only this far: sizes in pixels, and the
// number of corners of one outline or of waypoints.
constexpr int32_t kMaxLevelSize = 100000;
constexpr int32_t kMaxPoints = 65536;

// Numbers within a million of 0 (metres or pixels); non-finite ones read as 0.
float FloatAttribute(irr::io::IrrXMLReader* xml, const char* name) {
    const float v = xml->getAttributeValueAsFloat(name);
    return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f;
}

int32_t IntAttribute(irr::io::IrrXMLReader* xml, const char* name) {
    return TruncInt32(xml->getAttributeValueAsFloat(name));
}

int32_t KindOfProperty(const char* property) {
    if (std::strcmp(property, "DEADLY") == 0) return ContactInfo::kDeadly;
    if (std::strcmp(property, "FROZEN") == 0) return ContactInfo::kFrozen;
    return ContactInfo::kNormal;
}

// One scenery outline while its element is being read.
struct OpenObject {
    bool open = false;
    char name[24] = {};
    int32_t kind = ContactInfo::kNormal;
    size_t cornerLimit = 0;          // Vertex - 1
    std::vector<b2Vec2> corners;     // relative to the anchor
    b2Body* body = nullptr;          // made at the anchor
};

// Corners that the world accepts for a loop: finite, and each at least the
// linear slop away from the one before it (the last also from the first).
std::vector<b2Vec2> LoopCorners(const std::vector<b2Vec2>& corners) {
    std::vector<b2Vec2> kept;
    const float minDistance = b2_linearSlop * b2_linearSlop;
    for (const b2Vec2& c : corners) {
        if (!kept.empty() && b2DistanceSquared(kept.back(), c) <= minDistance) continue;
        kept.push_back(c);
    }
    while (kept.size() > 1 && b2DistanceSquared(kept.back(), kept.front()) <= minDistance)
        kept.pop_back();
    return kept;
}

// The outline blocks from both sides whatever its winding: one loop each way
// round. A loop's edges collide on their outer side only, so a touch from
// either side begins one contact, as a single two-sided loop would.
void AddOutline(b2Body* body, const std::vector<b2Vec2>& corners) {
    std::vector<b2Vec2> loop = LoopCorners(corners);
    if (loop.size() < 3) return;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) std::reverse(loop.begin(), loop.end());
        b2ChainShape chain;
        chain.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
        chain.m_radius = 0.01f;
        b2FixtureDef fixture;
        fixture.shape = &chain;
        fixture.friction = 0.2f;
        fixture.restitution = 0.0f;
        fixture.density = 0.0f;
        fixture.isSensor = false;
        fixture.filter.categoryBits = 0x0008;
        fixture.filter.maskBits = 0xFFFF;
        fixture.filter.groupIndex = 0;
        body->CreateFixture(&fixture);
    }
}

b2Body* CreateSceneryBody(b2World* world, float x, float y) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(x, y);
    def.angle = 0.0f;
    def.fixedRotation = true;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.bullet = false;
    def.gravityScale = 1.0f;
    def.linearDamping = 0.0f;
    def.angularDamping = 0.0f;
    return world->CreateBody(&def);
}

// The object's record is hung on its body and its outline made; an object
// without a single vertex has no body and its record is not kept.
void CloseObject(OpenObject& object) {
    if (!object.open) return;
    if (object.body) {
        ContactInfo::Attach(object.body, ContactInfo::Make(object.name, object.kind));
        AddOutline(object.body, object.corners);
    }
    object = OpenObject{};
}

}  // namespace

bool CLevelManager::BuildLevel(const char* name, bool full) {
    fullBuild = full;
    // The folder with its "/" fits the 256 bytes of levelDir.
    char folder[sizeof levelDir - 1];
    CopyText(folder, name);
    std::snprintf(levelDir, sizeof levelDir, "%s/", folder);
    CopyText(levelName, folder);

    Release(fullBuild ? 1 : 0);

    ReadSaveData();
    coinTaken = 0;
    if (g_saveData && levelNumber >= 0 && levelNumber < SaveData::kLevels &&
        levelNumber < g_saveData->unlockedCount)
        coinTaken = g_saveData->levelCoin[levelNumber];

    waveEffect = levelNumber < 24;
    darkLevel = levelNumber >= 12 && levelNumber <= 17;

    const std::string entry = std::string(levelDir) + "Config.xml";
    char* text = g_levelPackage ? g_levelPackage->Read(entry.c_str()) : nullptr;
    if (text) {
        CXMLReaderImpl* xml =
            new CXMLReaderImpl(text, static_cast<uint32_t>(g_levelPackage->lastEntry.uncompressed_size));
        OpenObject object;
        int32_t objectNumber = 0;
        int32_t waypointCapacity = 0;
        bool pathSeen = false;
        while (xml->read()) {
            // Input that arrives while a level is built is lost, one event a node.
            SDL_PollEvent(&engine->event);

            const irr::io::EXML_NODE type = xml->getNodeType();
            const char* node = xml->getNodeName();
            if (type == irr::io::EXN_ELEMENT_END) {
                if (std::strcmp(node, "Object") == 0) CloseObject(object);
                continue;
            }
            if (type != irr::io::EXN_ELEMENT) continue;

            if (std::strcmp(node, "GameConfig") == 0) {
                cameraX = FloatAttribute(xml, "OffsetX");
                cameraY = FloatAttribute(xml, "OffsetY");
                timeLimit = IntAttribute(xml, "Time");
                levelWidth = std::clamp(IntAttribute(xml, "Width"), 0, kMaxLevelSize);
                levelHeight = std::clamp(IntAttribute(xml, "Height"), 0, kMaxLevelSize);
            } else if (std::strcmp(node, "Object") == 0) {
                // An object that never closed ends where the next one begins.
                CloseObject(object);
                object.open = true;
                ++objectNumber;
                object.kind = KindOfProperty(xml->getAttributeValueSafe("Property"));
                std::snprintf(object.name, sizeof object.name, "Object%d", objectNumber);
                // Clamped before the anchor is taken off, so no count overflows.
                object.cornerLimit =
                    static_cast<size_t>(std::clamp(IntAttribute(xml, "Vertex"), 1, kMaxPoints + 1) - 1);
                if (xml->isEmptyElement()) CloseObject(object);
            } else if (std::strcmp(node, "vertex") == 0) {
                if (!object.open) continue;  // a vertex outside any object
                const float x = FloatAttribute(xml, "x");
                const float y = FloatAttribute(xml, "y");
                if (!object.body) {
                    object.body = CreateSceneryBody(engine->world, x, y);
                } else if (object.corners.size() < object.cornerLimit) {
                    const b2Vec2 anchor = object.body->GetPosition();
                    object.corners.push_back(b2Vec2(x - anchor.x, y - anchor.y));
                }
            } else if (std::strcmp(node, "Waypoints") == 0) {
                if (pathSeen) continue;  // the first path counts, even an empty one
                pathSeen = true;
                waypointCapacity = std::clamp(IntAttribute(xml, "Count"), 0, kMaxPoints);
                waypointCount = 0;
                if (waypointCapacity > 0) waypoints = new b2Vec2[waypointCapacity];
                huntBar = engine->LoadTexture(g_uiPackage, "hunt_bar.png", false);
                huntPixel = engine->LoadTexture(g_uiPackage, "hunt_pixel.png", false);
            } else if (std::strcmp(node, "point") == 0) {
                if (!waypoints || waypointCount >= waypointCapacity) continue;
                waypoints[waypointCount++] =
                    b2Vec2(FloatAttribute(xml, "x"), FloatAttribute(xml, "y"));
            } else if (std::strcmp(node, "Player") == 0) {
                if (player->body) continue;  // the first start counts
                PlacePlayer(FloatAttribute(xml, "x"), FloatAttribute(xml, "y"));
            }
        }
        CloseObject(object);
        delete xml;
        delete[] text;
    }
    // Everything later expects a player with a body.
    if (!player->body) PlacePlayer(0.0f, 0.0f);

    LoadEnemies();
    SpawnHuntTarget();

    if (fullBuild) {
        const uint32_t w = static_cast<uint32_t>(engine->logicalWidth);
        const uint32_t h = static_cast<uint32_t>(engine->logicalHeight);
        const uint32_t width = static_cast<uint32_t>(levelWidth);
        const uint32_t height = static_cast<uint32_t>(levelHeight);
        const uint32_t columns = width / w + (width % w ? 1 : 0);
        const uint32_t rows = height / h + (height % h ? 1 : 0);
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c)
                AddTile(static_cast<float>(c * w), static_cast<float>(r * h),
                        static_cast<int>(r * columns + c));
        LoadBackground();
        resumePicture = engine->LoadTexture(g_menuPackage, "pause_level/resume.png", false);
        menuPicture = engine->LoadTexture(g_menuPackage, "pause_level/menu.png", false);
        PlayLevelMusic();
        LoadHud();
    }

    if (levelNumber == 11 || levelNumber == 29) {
        bossBar = engine->LoadTexture(g_uiPackage, "boss_bar.png", false);
        bossLife = engine->LoadTexture(g_uiPackage, levelNumber == 11 ? "boss2_life.png" : "boss5_life.png", false);
    }
    return true;
}

void CLevelManager::PlacePlayer(float x, float y) {
    // Boss levels play skin 0; the seventh-world levels fix skins 1 to 5.
    // The skin stays for the levels after.
    if (levelNumber == 5 || levelNumber == 11 || levelNumber == 17 || levelNumber == 23 ||
        levelNumber == 29 || levelNumber == 35)
        g_playerSkin = 0;
    else if (levelNumber >= 36 && levelNumber <= 40)
        g_playerSkin = levelNumber - 35;

    player->engine = engine;
    player->sparkleIndex = registry->FindOrLoad("sparkle_firefly");
    char folder[24];
    std::snprintf(folder, sizeof folder, "piranha%d", g_playerSkin + 1);
    player->LoadConfig(folder, 1);

    float damp = 0.8f;
    player->speed = 0.35f;
    if (g_playerSkin == 2) {
        player->speed = 0.375f;
        damp = 0.45f;
    } else if (g_playerSkin == 5) {
        player->speed = 0.3f;
        damp = 0.85f;
    }
    player->CreateBody(x, y, damp);
}
