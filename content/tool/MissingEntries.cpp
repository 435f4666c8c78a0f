/*
 * Finds which entries the game would ask for but the source lacks, by following references from a
 * fixed start list. MissingEntries requests the menu, interface, shader and music files, then
 * walks the demo levels; a level leads to its tiles and enemy chunks, and chunks lead to kinds,
 * sounds and further levels through doors. All requests go through Walker::Need, which records a
 * failed one once. The sets and maps in Walker stop repeated work and endless loops.
 */
#include "MissingEntries.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>
#include <regex>
#include <set>

#include "MiniXml.h"

namespace {
// Starting points only; levels reached through doors are added during the walk.
const int kDemoLevels[] = {0, 1, 2, 6, 12};

class Walker {
public:
    explicit Walker(const EntrySource& src) : src(src) {}

    // Notes an entry the game asks for; returns its bytes when present.
    std::optional<std::string> Need(const std::string& package, const std::string& name) {
        auto bytes = src.Read(package, name);
        // insert reports whether the text is new, so an entry requested from several places is
        // listed once, in the order of the first request.
        if (!bytes && asked.insert(package + ": " + name).second) missing.push_back(package + ": " + name);
        return bytes;
    }

    // A kind's "config.ini" and every strip it names, read as the game reads them.
    // Returns the kind's contact status code, or -1 without a description.
    int Kind(const std::string& kind) {
        // The result is cached even when it is -1, so a kind without a readable description is not
        // parsed again.
        auto it = kinds.find(kind);
        if (it != kinds.end()) return it->second;
        int status = -1;
        if (auto text = Need("entity", kind + "/config.ini")) {
            const char* p = text->c_str();
            int n = 0, used = 0, v = 0;
            // %n stores how many characters were consumed and doesn't count in the return value,
            // so one converted number means success. The newline in the format skips any run of
            // white space.
            if (std::sscanf(p, "%d\n%n", &n, &used) == 1) {
                p += used;
                for (const char* key : {"life", "layer", "physicType", "collision", "shape", "category", "status"}) {
                    std::string fmt = std::string(key) + ":%d\n%n";
                    used = 0;
                    // The keys must come in exactly this order. Parsing stops at the first one
                    // that doesn't match, and as status is last it then stays -1.
                    if (std::sscanf(p, fmt.c_str(), &v, &used) != 1) break;
                    p += used;
                    if (std::strcmp(key, "status") == 0) status = v;
                }
                // n counts real strips, while a NULL word uses up a slot without counting. With n
                // = 2 and the words a, NULL, b, three slots are read and two strips requested; the
                // slot limit ends the loop if n is too large.
                for (int real = 0, slot = 0; real < n && slot < 19; ++slot) {
                    char word[256];
                    used = 0;
                    if (std::sscanf(p, "%255s\n%n", word, &used) != 1) break;
                    p += used;
                    if (std::strncmp(word, "NULL", 4) == 0) continue;
                    int frames, w, h, fps;
                    used = 0;
                    if (std::sscanf(p, "%d,%d,%d,%d\n%n", &frames, &w, &h, &fps, &used) != 4) break;
                    p += used;
                    Need("entity", kind + "/" + word);
                    ++real;
                }
            }
        }
        kinds[kind] = status;
        return status;
    }

    // The files of the player's end animation named after a kind, for all six skins.
    void EndAnimation(const std::string& kind) {
        for (int n = 1; n <= 6; ++n) {
            std::string k = std::to_string(n);
            Need("entity", kind + "/player" + k + ".ini");
            Need("entity", kind + "/l_player" + k + "_death.png");
            Need("entity", kind + "/r_player" + k + "_death.png");
        }
    }

    void Level(int number) {
        // Doors can lead back to a level already walked; this check ends such a cycle.
        if (!levels.insert(number).second) return;
        std::string dir = "level" + std::to_string(number);
        static const char* kLoading[] = {"tropical", "antarctic", "deep", "lava", "sky", "space"};
        bool inWorld = number >= 0 && number < 36;
        // Six levels make a world, so level 13 gives 13 / 6 = 2 and asks for
        // "loading/deep/loading1.png". A level outside 0 to 35 uses the plain "loading/1.png" and
        // "loading/2.png".
        for (int v = 1; v <= 2; ++v)
            Need("menu", "loading/" + (inWorld ? std::string(kLoading[number / 6]) + "/loading" : "") + std::to_string(v) + ".png");
        // The sixth level of a world has boss music: level 5 asks for "boss1.ogg", level 13 for
        // "world3.ogg".
        if (inWorld) Need("music", number % 6 == 5 ? "boss" + std::to_string(number / 6 + 1) + ".ogg"
                                                   : "world" + std::to_string(number / 6 + 1) + ".ogg");
        else if (number >= 36 && number <= 41) Need("music", "world7.ogg");
        Need("level", dir + "/background.png");
        auto config = Need("level", dir + "/Config.xml");
        if (config) {
            for (const XmlTag& tag : ParseXmlTags(*config)) {
                if (tag.name == "GameConfig" && !tag.closing) {
                    unsigned w = unsigned(tag.num("Width")), h = unsigned(tag.num("Height"));
                    // Rounds up, so a partly filled tile counts as a whole one: 3000 x 720 gives 3
                    // columns and 1 row, hence skin1 to skin3.
                    unsigned cols = w / 1280 + (w % 1280 ? 1 : 0), rows = h / 720 + (h % 720 ? 1 : 0);
                    for (unsigned i = 0; i < cols * rows; ++i) Need("level", dir + "/skin/skin" + std::to_string(i + 1) + ".png");
                }
                if (tag.name == "Waypoints" && !tag.closing) {
                    Need("ui", "hunt_bar.png");
                    Need("ui", "hunt_pixel.png");
                    Kind("food");
                    EndAnimation("food");
                }
            }
        }
        // Stays 0 when the list is absent or doesn't start with a number, and then no enemy chunk
        // is requested.
        int count = 0;
        if (auto list = Need("level", dir + "/enemy/Enemies.txt")) std::sscanf(list->c_str(), "%d", &count);
        for (int i = 1; i <= count; ++i)
            if (auto chunk = Need("level", dir + "/enemy/Enemy" + std::to_string(i) + ".txt")) Chunk(*chunk);
    }

    void Chunk(const std::string& text) {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        // The chunk runs with just the standard Lua libraries. If it calls a game function, pcall
        // catches the error, and globals assigned before that point can still be read.
        if (luaL_loadbuffer(L, text.data(), text.size(), "chunk") == LUA_OK) lua_pcall(L, 0, 0, 0);
        lua_settop(L, 0);
        lua_getglobal(L, "enemy");
        // The type test keeps a number or nil from being taken as a name. The text is copied into
        // kind here because lua_close frees the Lua string.
        std::string kind = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
        lua_close(L);
        if (!kind.empty()) {
            int status = Kind(kind);
            if (status == 1) EndAnimation(kind);  // touching it ends the player
            if (kind.rfind("door", 0) == 0) EndAnimation("door");
        }
        // A door leads to the level its chunk names; that level is walked too.
        static const std::regex door(R"re(levelIndex\s*=\s*(\d+))re");
        std::smatch to;
        // The level is queued rather than walked at once, so a chain of doors doesn't nest calls.
        if (kind.rfind("door", 0) == 0 && std::regex_search(text, to, door)) doors.push_back(std::stoi(to[1]));
        // Calls are found in the text, not by running them, so those inside functions or untaken
        // branches count too. The first argument has to be a quoted literal to match.
        static const std::regex call(R"re((ShootBulletXY|ShootBullet|LoadEntity|PlayerDeath|PlaySound)\s*\(\s*"([^"]+)")re");
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
            std::string fn = (*m)[1], arg = (*m)[2];
            if (fn == "PlaySound") Need("music", arg);
            else if (fn == "LoadEntity") Kind(arg);
            else if (fn == "PlayerDeath") EndAnimation(arg);
            else { Kind(arg); EndAnimation(arg); }
        }
    }

    std::vector<std::string> missing;
    std::vector<int> doors;  // levels behind the doors met so far

private:
    std::set<int> levels;
    const EntrySource& src;
    std::set<std::string> asked;
    std::map<std::string, int> kinds;
};
}  // namespace

std::vector<std::string> MissingEntries(const EntrySource& source) {
    Walker w(source);
    w.Need("menu", "pelloxa_logo.png");
    for (const char* name : {"main/layer0.png", "main/layer1.png", "main/signboard0.png", "main/signboard1.png",
                             "main/signboard2.png", "main/signboard3.png", "demo_end.png", "pause_level/resume.png",
                             "pause_level/menu.png", "player_menu/background.png", "option_menu/background.png",
                             "option_menu/checked.png", "option_menu/bar.png"})
        w.Need("menu", name);
    for (const char* row : {"sound", "music", "fullscreen"}) {
        w.Need("menu", std::string("option_menu/") + row + ".png");
        w.Need("menu", std::string("option_menu/") + row + "_selected.png");
    }
    for (int i = 1; i <= 6; ++i) {
        w.Need("menu", "player_menu/" + std::to_string(i) + ".png");
        std::string world = "world" + std::to_string(i) + "/";
        for (const char* f : {"layer0.png", "layer1.png", "map.png", "locked.png", "levelSelected.png"}) w.Need("menu", world + f);
    }
    for (int v = 1; v <= 2; ++v) w.Need("menu", "loading/" + std::to_string(v) + ".png");
    for (const char* name : {"font.png", "bullets.png", "deathstone.png", "timer.png", "coin_picked.png", "arrow_up.png",
                             "arrow_down.png", "hunt_bar.png", "hunt_pixel.png", "boss_bar.png", "boss2_life.png",
                             "boss5_life.png"})
        w.Need("ui", name);
    for (const char* prog : {"solid", "RGB", "YV12", "wave", "shadow"}) {
        w.Need("shader", std::string(prog) + ".vert");
        w.Need("shader", std::string(prog) + ".frag");
    }
    for (const char* name : {"menu.ogg", "entity/piranha/shoot.ogg", "entity/piranha/empty.ogg"}) w.Need("music", name);
    for (int skin = 1; skin <= 6; ++skin) w.Kind("piranha" + std::to_string(skin));
    w.Kind("piranha_ammo");
    w.Kind("sparkle_firefly");
    for (int level : kDemoLevels) w.Level(level);
    // An index is used because Level can append to doors during the loop, which could invalidate
    // iterators; levels added this way are reached in the same pass.
    for (size_t i = 0; i < w.doors.size(); ++i) w.Level(w.doors[i]);
    return w.missing;
}
