// The real game binary on its own X server, with SDL's x11 driver and real GL,
// played with real key events from outside the process and checked through
// pictures of its window against the pictures in the built packages. Every
// wait is for what the window shows, up to a minute, so a slow or busy
// machine only makes the test take longer. The pictures stay in
// <build>/e2e-shots/.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// How long any one wait for the window lasts at most.
constexpr int kBoundMs = 60000;

// A deadline kBoundMs from now, and whether it has passed.
struct Deadline {
    std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
    bool Passed() const { return std::chrono::steady_clock::now() >= end; }
};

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
    Surface rgba = AsRgba(picture);
    SDL_FreeSurface(picture);
    return rgba;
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
        ASSERT_TRUE(testsupport::BuiltContent());
        ASSERT_TRUE(testsupport::OnPath({"Xvfb", "xdotool"}));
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
    // A step above 1 looks at every step-th pixel only: a quick first look,
    // which a full one confirms before anything is concluded.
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
    std::string Classify(SDL_Surface* shot, int step = 1) {
        std::string best = "nothing";
        double bestScore = 0.5;
        for (const State& state : states) {
            double score = 1;
            for (const Surface& p : state.pictures)
                score = std::min(score, Likeness(shot, p.get(), 0, 0, state.tolerance, step));
            if (score > bestScore) {
                bestScore = score;
                best = state.name;
            }
        }
        return best;
    }
    // Takes pictures until one shows the state, kept as <name>.png; false
    // when none does within the bound.
    bool ShotShows(const std::string& name, const std::string& state) {
        std::string seen;
        Surface shot(nullptr, SDL_FreeSurface);
        for (Deadline limit; !limit.Passed();) {
            shot = window.Grab();
            seen = !shot ? "no picture" : Classify(shot.get(), 4) == state ? Classify(shot.get()) : "";
            if (seen == state) break;
        }
        GameWindow::Save(shot.get(), shots.string(), name);
        if (seen == state) return true;
        ADD_FAILURE() << name << ": the window shows " << (seen.empty() ? Classify(shot.get()) : seen) << ", not "
                      << state;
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
    ASSERT_TRUE(window.Find("Quorvane Game", kBoundMs)) << game.Output();

    // The logo fades in over the grey clear colour and out again before the
    // menu; the picture where it shows most is kept.
    std::vector<double> logoLikeness;
    Surface mostLogo(nullptr, SDL_FreeSurface);
    bool menuSeen = false;
    for (Deadline limit; !limit.Passed() && !menuSeen;) {
        Surface shot = window.Grab();
        if (!shot) continue;
        menuSeen = Classify(shot.get(), 4) == "main menu" && Classify(shot.get()) == "main menu";
        if (menuSeen) break;
        const double likeness = Likeness(shot.get(), logo.get());
        if (logoLikeness.empty() || likeness > *std::max_element(logoLikeness.begin(), logoLikeness.end()))
            mostLogo = std::move(shot);
        logoLikeness.push_back(likeness);
    }
    GameWindow::Save(mostLogo.get(), shots.string(), "01-logo");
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
    EXPECT_TRUE(ShotShows("03-world-map", "world map"));

    // Its first node starts level 0, behind one of its loading pictures: it
    // shows only while the level is built, so the window is watched from
    // before the key on, on a thread of its own.
    std::unique_ptr<WindowWatch> watch = window.Watch([this](SDL_Surface* shot) { return Classify(shot, 4); });
    window.Tap("Return");
    const bool levelShown = watch->WaitFor("level", kBoundMs);
    bool loadingSeen = false, levelSeen = false;
    for (const WindowWatch::Seen& seen : watch->Stop()) {
        if (seen.state == "loading" && !levelSeen && !loadingSeen && Classify(seen.picture.get()) == "loading") {
            loadingSeen = true;
            GameWindow::Save(seen.picture.get(), shots.string(), "04-loading-picture");
        }
        levelSeen = levelSeen || (seen.state == "level" && Classify(seen.picture.get()) == "level");
    }
    ASSERT_TRUE(levelShown && levelSeen) << "level 0 never shows";
    EXPECT_TRUE(loadingSeen) << "no loading picture before the level";
    window.Shot(shots.string(), "05-level");

    // Held Right swims the player to the right: its sprite is looked for on
    // the band around its start (160, 360) before and after.
    Surface player = Picture("entity.pkg", "piranha1/idle_r.png");
    Surface swim = Picture("entity.pkg", "piranha1/swim_r.png");
    ASSERT_TRUE(player && swim);
    auto playerAt = [&](SDL_Surface* shot, SDL_Rect area) {
        double idleScore = 0, swimScore = 0;
        SDL_Point idle = FindPicture(shot, player.get(), {0, 0, 84, 56}, area, 2, &idleScore);
        SDL_Point moving = FindPicture(shot, swim.get(), {0, 0, swim->h * 84 / 56, swim->h}, area, 2, &swimScore);
        return idleScore >= swimScore ? idle : moving;
    };
    // The key is held until the sprite has moved, or the bound. While it is
    // held the sprite is looked for just right of where it started, a search
    // cheap enough to let go of the key soon after the first move: a long
    // hold would swim the piranha on into the jellyfish, and the death's
    // rebuild would drop the keys that follow.
    Surface start = window.Shot(shots.string(), "06-player-start");
    const SDL_Point from = playerAt(start.get(), {0, 280, 800, 160});
    const SDL_Rect ahead{from.x - 8, from.y - 16, 160, 32};
    SDL_Point to = from;
    Surface moved(nullptr, SDL_FreeSurface);
    window.Press("Right");
    for (Deadline limit; !limit.Passed() && to.x <= from.x + 20;) {
        moved = window.Grab();
        if (moved) to = playerAt(moved.get(), ahead);
    }
    window.Release("Right");
    GameWindow::Save(moved.get(), shots.string(), "07-player-moved");
    EXPECT_NEAR(from.x, 160 - 42, 60) << "the player is not where the level starts it";
    EXPECT_GT(to.x, from.x + 20) << "the player did not swim right";

    // Escape shows the pause page; its second entry leads back to the world map.
    window.Tap("Escape");
    EXPECT_TRUE(ShotShows("08-pause", "pause"));
    window.Tap("Down");
    EXPECT_TRUE(ShotShows("09-pause-menu", "pause menu"));
    window.Tap("Return");
    EXPECT_TRUE(ShotShows("10-back-to-map", "world map"));

    // Back on the main menu, the third signboard opens the options; Left turns
    // the music down by three steps of 2 and leaving writes "Config.xml".
    window.Tap("Escape");
    EXPECT_TRUE(ShotShows("11-main-menu", "main menu"));
    window.Tap("Down");
    window.Tap("Down");
    window.Tap("Return");
    EXPECT_TRUE(ShotShows("12-options", "options"));
    window.Tap("Left");
    window.Tap("Left");
    window.Tap("Left");
    window.Shot(shots.string(), "13-options-music-down");
    window.Tap("Escape");
    const std::string written =
        "<?xml version=\"1.0\"?>\n<GameConfig Music=\"44\" Sound=\"50\" Fullscreen=\"0\">\n</GameConfig>\n";
    std::string onDisk;
    for (Deadline limit; !limit.Passed() && onDisk != written;) {
        usleep(50000);
        onDisk = ReadFile(run / "Config.xml");
    }
    EXPECT_EQ(onDisk, written);
    EXPECT_TRUE(ShotShows("14-main-menu", "main menu"));

    // Closing the window ends the process with exit code 0.
    ASSERT_TRUE(window.RequestClose());
    int status = -1;
    ASSERT_TRUE(game.WaitForExit(kBoundMs, &status)) << "the game did not end when its window closed";
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
