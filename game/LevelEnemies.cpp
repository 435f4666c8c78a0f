// The level's enemy list: loading it from the level package, spawning,
// finding, removing, updating and drawing its entities.
#include <strings.h>
#include <unzip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/CPackage.h"
#include "game/CEntity.h"
#include "game/BeginsWith.h"
#include "game/CLevelManager.h"
#include "game/CLuaScript.h"
#include "game/ContactInfo.h"
#include "game/CopyText.h"
#include "game/Truncate.h"

namespace {

using ScriptText = std::unique_ptr<char[]>;

// The entity at p and the last exchange places; the one now last is
// destroyed and dropped.
void RemoveAt(std::vector<CEntity>& list, size_t p) {
    std::swap(list[p], list.back());
    list.back().Destroy();
    list.pop_back();
}

// Every entity's index and __INDEX__ become its position, then it updates.
void RenumberAndUpdate(std::vector<CEntity>& list, uint32_t cameraX, uint32_t cameraY) {
    for (size_t p = 0; p < list.size(); ++p) {
        list[p].index = static_cast<int32_t>(p);
        if (list[p].script) list[p].script->SetInt("__INDEX__", static_cast<int32_t>(p));
        list[p].Update(cameraX, cameraY);
    }
}

// The numbers n from 1 to count for which the package holds an entry
// "<prefix><n>.txt" (names compared ignoring ASCII case, as a read does),
// ascending. One walk over the entries, so a count far beyond them does not
// look up billions of missing names.
std::vector<int> ChunkNumbers(CPackage* package, const std::string& prefix, int count) {
    std::vector<int> numbers;
    if (!package->archive) return numbers;
    for (int r = unzGoToFirstFile(package->archive); r == UNZ_OK; r = unzGoToNextFile(package->archive)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(package->archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        if (strncasecmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        const char* digits = name + prefix.size();
        if (*digits < '1' || *digits > '9') continue;
        long long n = 0;
        const char* p = digits;
        for (; *p >= '0' && *p <= '9' && n <= count; ++p) n = n * 10 + (*p - '0');
        if (n <= count && strcasecmp(p, ".txt") == 0) numbers.push_back(static_cast<int>(n));
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace

void CLevelManager::LoadEnemies() {
    if (!g_levelPackage) return;
    int count = 0;
    // A missing enemy file spawns nothing.
    if (char* text = g_levelPackage->Read((std::string(levelDir) + "enemy/Enemies.txt").c_str())) {
        if (std::sscanf(text, "%d", &count) != 1) count = 0;
        delete[] text;
    }
    // A missing chunk is nothing to spawn.
    for (int i : ChunkNumbers(g_levelPackage, std::string(levelName) + "/enemy/Enemy", count)) {
        char chunkName[24];
        std::snprintf(chunkName, sizeof chunkName, "Enemy%d", i);
        const std::string entry = std::string(levelName) + "/enemy/" + chunkName + ".txt";
        char* chunk = g_levelPackage->Read(entry.c_str());
        if (!chunk) continue;
        const size_t size = g_levelPackage->lastEntry.uncompressed_size;
        CLuaScript* script = new CLuaScript();
        script->RunChunk(chunk, size, chunkName);
        SpawnEnemy(script, chunkName);
        delete[] chunk;
    }
}

void CLevelManager::SpawnEnemy(CLuaScript* script, const char* chunkName) {
    if (!script) return;
    // Past the float range a coordinate is an infinity, which the body refuses.
    const float x = ToFloat(script->GetNumber("coord_x") * 20.0);
    const float y = ToFloat(script->GetNumber("coord_y") * 20.0);
    const ScriptText kind(script->GetString("enemy"));
    const ScriptText direction(script->GetString("direction"));
    const ScriptText status(script->GetString("status"));

    // A taken coin is not spawned again, and a chunk that names no kind has
    // nothing to be made of; either interpreter is closed at once.
    if ((coinTaken > 0 && BeginsWith(kind.get(), "coin")) || kind[0] == '\0') {
        delete script;
        return;
    }

    ContactInfo* contact = ContactInfo::Make(chunkName);
    CEntity entity;
    entity.engine = engine;
    entity.index = static_cast<int32_t>(enemies.size());
    entity.LoadConfig(kind.get(), BeginsWith(direction.get(), "LEFT") ? 0 : 1);
    entity.CreateBody(x, y, contact, 0.8f);
    CopyText(entity.type, kind.get());
    entity.script = script;
    entity.RegisterApi();
    entity.SetDirection(direction.get());
    script->SetStatus(status.get());
    enemies.push_back(entity);

    if (BeginsWith(kind.get(), "lantern")) lanternIndex = static_cast<int32_t>(enemies.size()) - 1;
}

CEntity* CLevelManager::FindEnemy(const char* name) {
    if (!name) return nullptr;
    for (CEntity& entity : enemies) {
        // Entities being released (no body, or a closing interpreter) are gone.
        const ContactInfo* contact = ContactInfo::Of(entity.body);
        if (!contact || (entity.script && entity.script->closed)) continue;
        if (std::strcmp(contact->name, name) == 0) return &entity;
    }
    return nullptr;
}

void CLevelManager::RemoveEnemy(int number) {
    char name[24];
    std::snprintf(name, sizeof name, "Enemy%d", number);
    for (size_t p = 0; p < enemies.size(); ++p) {
        const ContactInfo* contact = ContactInfo::Of(enemies[p].body);
        if (!contact || std::strcmp(contact->name, name) != 0) continue;
        lanternIndex = -2;
        RemoveAt(enemies, p);
        break;
    }
    // Renumbered and updated once more, even when nothing was removed.
    RenumberAndUpdate(enemies, CameraPixels(cameraX), CameraPixels(cameraY));
}

void CLevelManager::UpdateEnemies() {
    // An entity moved into p by a removal waits for the next frame's pass.
    for (size_t p = 0; p < enemies.size(); ++p) {
        if (enemies[p].life >= 1) continue;
        lanternIndex = -2;
        RemoveAt(enemies, p);
    }
    RenumberAndUpdate(enemies, CameraPixels(cameraX), CameraPixels(cameraY));
}

void CLevelManager::DrawEnemyLayer(int layer) {
    for (CEntity& entity : enemies)
        if (entity.layer == layer) entity.Draw();
}
