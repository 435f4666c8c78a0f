// The real game binary on its own X server, with SDL's x11 driver and real GL,
// played with real key events from outside the process and checked through
// pictures of its window against the pictures in the built packages. The
// pictures stay in <build>/e2e-shots/.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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

    // Takes pictures until `until` holds for one (returned) or the count runs out (null).
    template <typename Pred>
    Surface ShotUntil(const std::string& name, int count, Pred until) {
        for (int i = 0; i < count; ++i) {
            Surface shot = window.Shot(shots.string(), name);
            if (shot && until(shot.get())) return shot;
        }
        return Surface(nullptr, [](SDL_Surface*) {});
    }

    XServer server;
    GameProcess game;
    GameWindow window;
    fs::path run, shots;
};

TEST_F(RealWindow, FromTheLogoThroughALevelAndTheOptionsToClosingTheWindow) {
    Surface logo = Picture("menu.pkg", "pelloxa_logo.png");
    Surface mainMenu = Picture("menu.pkg", "main/layer0.png");
    Surface worldMap = Picture("menu.pkg", "world1/layer0.png");
    Surface options = Picture("menu.pkg", "option_menu/background.png");
    Surface loading1 = Picture("menu.pkg", "loading/tropical/loading1.png");
    Surface loading2 = Picture("menu.pkg", "loading/tropical/loading2.png");
    Surface level0 = Picture("level.pkg", "level0/background.png");
    Surface resume = Picture("menu.pkg", "pause_level/resume.png");
    for (SDL_Surface* p : {logo.get(), mainMenu.get(), worldMap.get(), options.get(), loading1.get(),
                           loading2.get(), level0.get(), resume.get()})
        ASSERT_NE(p, nullptr);

    ASSERT_TRUE(game.Start(QV_GAME_BINARY, run.string(),
                           {"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}));
    ASSERT_TRUE(window.Find("Quorvane Game", 30000)) << game.Output();

    // The logo fades in over the grey clear colour and out again before the menu.
    std::vector<double> logoLikeness;
    Surface menuShot = ShotUntil("01-logo", 400, [&](SDL_Surface* s) {
        if (Likeness(s, mainMenu.get()) > 0.5) return true;
        logoLikeness.push_back(Likeness(s, logo.get()));
        return false;
    });
    ASSERT_TRUE(menuShot) << "no main menu";
    ASSERT_GE(logoLikeness.size(), 3u);
    size_t peak = 0;
    for (size_t i = 0; i < logoLikeness.size(); ++i)
        if (logoLikeness[i] > logoLikeness[peak]) peak = i;
    EXPECT_GT(logoLikeness[peak], 0.8) << "the logo never shows whole";
    double before = 1, after = 1;
    for (size_t i = 0; i < peak; ++i) before = std::min(before, logoLikeness[i]);
    for (size_t i = peak + 1; i < logoLikeness.size(); ++i) after = std::min(after, logoLikeness[i]);
    EXPECT_LT(before, logoLikeness[peak] - 0.3) << "no fade in seen";
    EXPECT_LT(after, logoLikeness[peak] - 0.3) << "no fade out seen";
    window.Shot(shots.string(), "02-main-menu");

    // The first signboard opens the first world map.
    window.Focus();
    window.Tap("Return");
    EXPECT_TRUE(ShotUntil("03-world-map", 100, [&](SDL_Surface* s) { return Likeness(s, worldMap.get()) > 0.5; }));

    // Its first node starts level 0, behind one of its loading pictures.
    window.Tap("Return");
    bool loadingSeen = false;
    Surface levelShot = ShotUntil("04-loading", 200, [&](SDL_Surface* s) {
        loadingSeen = loadingSeen || Likeness(s, loading1.get()) > 0.6 || Likeness(s, loading2.get()) > 0.6;
        return Likeness(s, level0.get(), 0, 0, 40) > 0.3;
    });
    ASSERT_TRUE(levelShot) << "level 0 never shows";
    EXPECT_TRUE(loadingSeen) << "no loading picture before the level";
    window.Shot(shots.string(), "05-level");

    // Held Right swims the player to the right: its sprite is looked for on
    // the band around its start (160, 360) before and after.
    Surface player = Picture("entity.pkg", "piranha1/idle_r.png");
    Surface swim = Picture("entity.pkg", "piranha1/swim_r.png");
    ASSERT_TRUE(player && swim);
    auto playerAt = [&](SDL_Surface* shot) {
        double idleScore = 0, swimScore = 0;
        const SDL_Rect band{0, 280, 1100, 160};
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
    EXPECT_TRUE(ShotUntil("08-pause", 100, [&](SDL_Surface* s) { return Likeness(s, resume.get(), 0, 0, 40) > 0.8; }));
    window.Tap("Down");
    Surface menuEntry = Picture("menu.pkg", "pause_level/menu.png");
    EXPECT_TRUE(ShotUntil("09-pause-menu", 100,
                          [&](SDL_Surface* s) { return Likeness(s, menuEntry.get(), 0, 0, 40) > 0.8; }));
    window.Tap("Return");
    EXPECT_TRUE(ShotUntil("10-back-to-map", 200, [&](SDL_Surface* s) { return Likeness(s, worldMap.get()) > 0.5; }));

    // Back on the main menu, the third signboard opens the options; Left turns
    // the music down by three steps of 2 and leaving writes "Config.xml".
    window.Tap("Escape");
    EXPECT_TRUE(ShotUntil("11-main-menu", 100, [&](SDL_Surface* s) { return Likeness(s, mainMenu.get()) > 0.5; }));
    window.Tap("Down");
    window.Tap("Down");
    window.Tap("Return");
    EXPECT_TRUE(ShotUntil("12-options", 100, [&](SDL_Surface* s) { return Likeness(s, options.get()) > 0.5; }));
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
    EXPECT_TRUE(ShotUntil("14-main-menu", 100, [&](SDL_Surface* s) { return Likeness(s, mainMenu.get()) > 0.5; }));

    // Closing the window ends the process with exit code 0.
    ASSERT_TRUE(window.RequestClose());
    int status = -1;
    ASSERT_TRUE(game.WaitForExit(20000, &status)) << "the game did not end when its window closed";
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
