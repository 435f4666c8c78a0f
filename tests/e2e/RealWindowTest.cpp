// The real game binary on its own X server, with SDL's x11 driver and real GL,
// played with real key events from outside the process and checked through
// pictures of its window against the pictures in the built packages. The
// pictures stay in <build>/e2e-shots/.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "GameWindow.h"
#include "XServer.h"
#include "engine/CPackage.h"
#include "engine/LoadPNG.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Surface = GameWindow::Surface;

// A picture of one of the built packages, decoded by the game's own decoder.
Surface Picture(const char* package, const char* entry) {
    CPackage pkg((testsupport::MediaDir() + "/" + package).c_str());
    SDL_Surface* picture = nullptr;
    if (char* data = pkg.Read(entry)) {
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(pkg.lastEntry.uncompressed_size));
        picture = LoadPNG(rw);
        SDL_RWclose(rw);
        delete[] data;
    }
    return Surface(picture, [](SDL_Surface* s) { SDL_FreeSurface(s); });
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(testsupport::MediaDir() + "/menu.pkg"))
            GTEST_SKIP() << "the content build has not made the packages";
        ASSERT_TRUE(server.Start(1280, 720)) << "Xvfb did not start";
        setenv("DISPLAY", server.display().c_str(), 1);
        // A working folder beside the media folder, so "..\\media\\" finds the packages.
        run = fs::path(QV_BUILD_DIR) / "e2e-run";
        shots = fs::path(QV_BUILD_DIR) / "e2e-shots";
        fs::remove_all(run);
        fs::create_directories(run);
        fs::create_directories(shots);
        std::ofstream(run / "Config.xml")
            << "<?xml version=\"1.0\"?>\n<GameConfig Music=\"50\" Sound=\"50\" Fullscreen=\"0\">\n</GameConfig>\n";
    }

    // What a picture of the window shows: the state whose pictures it is most
    // like (the least like of its pictures counts), or "nothing" below half.
    struct State {
        std::string name;
        std::vector<Surface> pictures;
        int tolerance;
    };
    void AddState(const std::string& name, std::vector<std::pair<const char*, const char*>> entries,
                  int tolerance = 12) {
        State state{name, {}, tolerance};
        for (auto [package, entry] : entries) {
            state.pictures.push_back(Picture(package, entry));
            ASSERT_TRUE(state.pictures.back()) << entry;
        }
        states.push_back(std::move(state));
    }
    std::string Classify(SDL_Surface* shot) {
        std::string best = "nothing";
        double bestScore = 0.5;
        for (const State& state : states) {
            double score = 1;
            for (const Surface& p : state.pictures)
                score = std::min(score, Likeness(shot, p.get(), 0, 0, state.tolerance));
            if (score > bestScore) {
                bestScore = score;
                best = state.name;
            }
        }
        return best;
    }
    // Takes pictures until one shows the state; false when none does within the count.
    bool ShotShows(const std::string& name, const std::string& state, int count) {
        std::string seen;
        for (int i = 0; i < count; ++i) {
            Surface shot = window.Shot(shots.string(), name);
            seen = shot ? Classify(shot.get()) : "no picture";
            if (seen == state) return true;
        }
        ADD_FAILURE() << name << ": the window shows " << seen << ", not " << state;
        return false;
    }

    std::vector<State> states;
    XServer server;
    GameProcess game;
    GameWindow window;
    fs::path run, shots;
};

TEST_F(RealWindow, FromTheLogoThroughALevelAndTheOptionsToClosingTheWindow) {
    AddState("logo", {{"menu.pkg", "pelloxa_logo.png"}});
    AddState("main menu", {{"menu.pkg", "main/layer0.png"}, {"menu.pkg", "main/layer1.png"}});
    AddState("world map", {{"menu.pkg", "world1/layer0.png"}, {"menu.pkg", "world1/map.png"}});
    AddState("options", {{"menu.pkg", "option_menu/background.png"}});
    AddState("loading", {{"menu.pkg", "loading/tropical/loading1.png"}});
    AddState("loading", {{"menu.pkg", "loading/tropical/loading2.png"}});
    AddState("level", {{"level.pkg", "level0/background.png"}}, 40);
    AddState("pause", {{"menu.pkg", "pause_level/resume.png"}}, 40);
    AddState("pause menu", {{"menu.pkg", "pause_level/menu.png"}}, 40);
    if (HasFatalFailure()) return;
    Surface logo = Picture("menu.pkg", "pelloxa_logo.png");

    ASSERT_TRUE(game.Start(QV_GAME_BINARY, run.string(),
                           {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(window.Find("Quorvane Game", 30000)) << game.Output();

    // The logo fades in over the grey clear colour and out again before the
    // menu; the picture where it shows most is kept.
    std::vector<double> logoLikeness;
    bool menuSeen = false;
    for (int i = 0; i < 400 && !menuSeen; ++i) {
        Surface shot = window.Shot(shots.string(), "01-logo-fading");
        if (!shot) continue;
        const std::string state = Classify(shot.get());
        menuSeen = state == "main menu";
        if (menuSeen) break;
        const double likeness = Likeness(shot.get(), logo.get());
        if (logoLikeness.empty() || likeness > *std::max_element(logoLikeness.begin(), logoLikeness.end()))
            fs::copy_file(shots / "01-logo-fading.png", shots / "01-logo.png", fs::copy_options::overwrite_existing);
        logoLikeness.push_back(likeness);
    }
    fs::remove(shots / "01-logo-fading.png");
    ASSERT_TRUE(menuSeen) << "no main menu";
    ASSERT_GE(logoLikeness.size(), 3u);
    const size_t peak = std::max_element(logoLikeness.begin(), logoLikeness.end()) - logoLikeness.begin();
    EXPECT_GT(logoLikeness[peak], 0.8) << "the logo never shows whole";
    const double before = *std::min_element(logoLikeness.begin(), logoLikeness.begin() + peak + 1);
    const double after = *std::min_element(logoLikeness.begin() + peak, logoLikeness.end());
    EXPECT_LT(before, logoLikeness[peak] - 0.3) << "no fade in seen";
    EXPECT_LT(after, logoLikeness[peak] - 0.3) << "no fade out seen";
    window.Shot(shots.string(), "02-main-menu");

    // The first signboard opens the first world map.
    window.Focus();
    window.Tap("Return");
    EXPECT_TRUE(ShotShows("03-world-map", "world map", 100));

    // Its first node starts level 0, behind one of its loading pictures.
    window.Tap("Return");
    bool loadingSeen = false;
    std::string state;
    for (int i = 0; i < 200 && state != "level"; ++i) {
        Surface shot = window.Shot(shots.string(), "04-loading");
        state = shot ? Classify(shot.get()) : "";
        if (state == "loading" && !loadingSeen) {
            loadingSeen = true;
            fs::copy_file(shots / "04-loading.png", shots / "04-loading-picture.png",
                          fs::copy_options::overwrite_existing);
        }
    }
    fs::remove(shots / "04-loading.png");
    ASSERT_EQ(state, "level") << "level 0 never shows";
    EXPECT_TRUE(loadingSeen) << "no loading picture before the level";
    window.Shot(shots.string(), "05-level");

    // Held Right swims the player to the right: its sprite is looked for on
    // the band around its start (160, 360) before and after.
    Surface player = Picture("entity.pkg", "piranha1/idle_r.png");
    Surface swim = Picture("entity.pkg", "piranha1/swim_r.png");
    ASSERT_TRUE(player && swim);
    auto playerAt = [&](SDL_Surface* shot) {
        double idleScore = 0, swimScore = 0;
        const SDL_Rect band{0, 280, 800, 160};
        SDL_Point idle = FindPicture(shot, player.get(), {0, 0, 84, 56}, band, 2, &idleScore);
        SDL_Point moving = FindPicture(shot, swim.get(), {0, 0, swim->h * 84 / 56, swim->h}, band, 2, &swimScore);
        return idleScore >= swimScore ? idle : moving;
    };
    Surface start = window.Shot(shots.string(), "06-player-start");
    const SDL_Point from = playerAt(start.get());
    window.Hold("Right", 2500);
    Surface moved = window.Shot(shots.string(), "07-player-moved");
    const SDL_Point to = playerAt(moved.get());
    EXPECT_NEAR(from.x, 160 - 42, 60) << "the player is not where the level starts it";
    EXPECT_GT(to.x, from.x + 20) << "the player did not swim right";

    // Escape shows the pause page; its second entry leads back to the world map.
    window.Tap("Escape");
    EXPECT_TRUE(ShotShows("08-pause", "pause", 100));
    window.Tap("Down");
    EXPECT_TRUE(ShotShows("09-pause-menu", "pause menu", 100));
    window.Tap("Return");
    EXPECT_TRUE(ShotShows("10-back-to-map", "world map", 200));

    // Back on the main menu, the third signboard opens the options; Left turns
    // the music down by three steps of 2 and leaving writes "Config.xml".
    window.Tap("Escape");
    EXPECT_TRUE(ShotShows("11-main-menu", "main menu", 100));
    window.Tap("Down");
    window.Tap("Down");
    window.Tap("Return");
    EXPECT_TRUE(ShotShows("12-options", "options", 100));
    window.Tap("Left");
    window.Tap("Left");
    window.Tap("Left");
    window.Shot(shots.string(), "13-options-music-down");
    window.Tap("Escape");
    const std::string written =
        "<?xml version=\"1.0\"?>\n<GameConfig Music=\"44\" Sound=\"50\" Fullscreen=\"0\">\n</GameConfig>\n";
    std::string onDisk;
    for (int i = 0; i < 200 && onDisk != written; ++i) {
        usleep(50000);
        onDisk = ReadFile(run / "Config.xml");
    }
    EXPECT_EQ(onDisk, written);
    EXPECT_TRUE(ShotShows("14-main-menu", "main menu", 100));

    // Closing the window ends the process with exit code 0.
    ASSERT_TRUE(window.RequestClose());
    int status = -1;
    ASSERT_TRUE(game.WaitForExit(20000, &status)) << "the game did not end when its window closed";
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
