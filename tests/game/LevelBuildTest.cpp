// Building a level from its description, and what a release keeps and frees.
#include <box2d/box2d.h>

#include <csignal>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "support/FixtureFiles.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "engine/FrameLoop.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"
#include "game/ContactInfo.h"

namespace gametest {
namespace {

// Writes one vertex, unlike Box, so a test can choose the anchor and the number of corners freely.
// Six decimals are kept, enough for 1.001 to stay distinct from 1.
std::string Vertex(float x, float y) {
    return "<vertex x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

// The outline of a scenery body in world coordinates (its first loop).
std::vector<b2Vec2> Outline(b2Body* body) {
    // Stays empty when the body has no fixture or when the first one made is not a chain; the
    // tests read that as a body without an outline.
    std::vector<b2Vec2> corners;
    b2Fixture* f = body->GetFixtureList();
    while (f && f->GetNext()) f = f->GetNext();  // the loop made first
    if (!f || f->GetType() != b2Shape::e_chain) return corners;
    // Chain vertices are relative to the body, so each goes through the body's transform: with the
    // body at (3, 4), a stored (-2, -3) comes back as (1, 1).
    const b2ChainShape* chain = static_cast<b2ChainShape*>(f->GetShape());
    // A loop repeats its first corner at the end.
    for (int i = 0; i + 1 < chain->m_count; ++i) corners.push_back(body->GetWorldPoint(chain->m_vertices[i]));
    return corners;
}

int FixtureCount(b2Body* body) {
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

using LevelBuildTest = LevelTest;

// Checks two screens: one straight from its constructor, which has no engine yet, and the shared
// one that the fixture has initialised. The first shows the values the members must have before
// Init, the second what Init adds.
TEST_F(LevelBuildTest, NewScreenAndItsSetUp) {
    // Screens live as long as the process; this one stays reachable too.
    static CLevelManager* fresh = new CLevelManager();
    EXPECT_EQ(fresh->engine, nullptr);
    EXPECT_EQ(fresh->lanternIndex, -1);
    EXPECT_EQ(fresh->shownSeconds, -1);
    EXPECT_EQ(fresh->lanternRadius, 150);
    EXPECT_FLOAT_EQ(fresh->timeStep, 1.0f / 60.0f);
    EXPECT_FALSE(fresh->levelClock->running);
    EXPECT_FALSE(fresh->secondTimer->running);
    EXPECT_EQ(fresh->background, nullptr);
    EXPECT_EQ(fresh->targetA, nullptr);
    EXPECT_EQ(fresh->music, nullptr);
    ASSERT_NE(fresh->player, nullptr);
    EXPECT_EQ(fresh->player->state, CPlayer::kResting);
    EXPECT_FLOAT_EQ(fresh->player->speed, 1.0f);
    EXPECT_EQ(fresh->player->shootTimer.interval, 550u);
    EXPECT_EQ(fresh->player->hitTimer.interval, 3000u);
    // Releasing before any level frees nothing.
    fresh->Release(1);

    // The margins are in metres at 20 pixels to the metre. The 1280 by 720 view is 64 by 36
    // metres, and the two margins of each axis add up to it: 25.6 + 38.4 = 64 and 14.4 + 21.6 =
    // 36, a split of 40 to 60 per cent.
    EXPECT_FLOAT_EQ(level->marginLeft, 25.6f);
    EXPECT_FLOAT_EQ(level->marginRight, 38.4f);
    EXPECT_FLOAT_EQ(level->marginTop, 14.4f);
    EXPECT_FLOAT_EQ(level->marginBottom, 21.6f);
    for (SDL_Texture* target : {level->targetA, level->targetB}) {
        int w = 0, h = 0;
        ASSERT_EQ(SDL_QueryTexture(target, nullptr, nullptr, &w, &h), 0);
        EXPECT_EQ(w, 1280);
        EXPECT_EQ(h, 720);
    }
}

TEST_F(LevelBuildTest, ObjectWithFiveVerticesIsAnAnchoredLoop) {
    // The anchor (3, 4) differs from every corner here, so a build that took it for part of the
    // outline, or a corner for the position, would fail.
    Load(LevelXml(1280, 720,
                  "<Object Vertex=\"5\" Property=\"NORMAL\">" + Vertex(3, 4) + Vertex(1, 1) +
                      Vertex(9, 1) + Vertex(9, 7) + Vertex(1, 7) + "</Object>"));
    b2Body* body = BodyNamed("Object1");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_EQ(body->GetPosition(), b2Vec2(3, 4));
    const std::vector<b2Vec2> corners = Outline(body);
    const std::vector<b2Vec2> expected{{1, 1}, {9, 1}, {9, 7}, {1, 7}};
    ASSERT_EQ(corners.size(), expected.size());
    // Compared with a tolerance because the corners are stored relative to the anchor and turned
    // back into world coordinates, which may round.
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-5);
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-5);
    }
    const b2Filter filter = body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 0x0008);
    EXPECT_EQ(filter.maskBits, 0xFFFF);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius, 0.01f);
}

TEST_F(LevelBuildTest, ObjectsAreNamedInOrderAndTakeTheirPropertyWord) {
    const char* words[] = {"NORMAL", "DEADLY", "FROZEN", "deadly", "LAVA"};
    std::string body;
    for (int i = 0; i < 5; ++i) body += Box(10.0f * i, 0, 10.0f * i + 5, 5, words[i]);
    body += "<Object Vertex=\"5\">" + Vertex(60, 0) + Vertex(60, 0) + Vertex(65, 0) + Vertex(65, 5) +
            Vertex(60, 5) + "</Object>";
    Load(LevelXml(1280, 720, body));
    // Matching is exact and case-sensitive: "deadly" and the unknown "LAVA" give 0 just as
    // "NORMAL" does, and so does the sixth object, which has no Property at all.
    const int kinds[] = {0, 1, 2, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        // Names count from 1 while the arrays count from 0, so words[1], "DEADLY", belongs to
        // Object2.
        const std::string name = "Object" + std::to_string(i + 1);
        SCOPED_TRACE(name);
        b2Body* b = BodyNamed(name.c_str());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(ContactInfo::Of(b)->kind, kinds[i]);
        EXPECT_EQ(FixtureCount(b), 2);
    }
}

TEST_F(LevelBuildTest, GameConfigSetsTheCameraSizeAndCountdown) {
    Load(LevelXml(3000, 1500, "", 120.5f, 40.25f, 90));
    EXPECT_FLOAT_EQ(level->cameraX, 120.5f);
    EXPECT_FLOAT_EQ(level->cameraY, 40.25f);
    EXPECT_EQ(level->timeLimit, 90);
    EXPECT_EQ(level->levelWidth, 3000);
    EXPECT_EQ(level->levelHeight, 1500);

    // This description has no Level root, no Time and negative sizes. The missing time must give 0
    // and not keep the 90 of the load before, and the sizes are raised to 0, which leaves a grid
    // without tiles.
    Load("<GameConfig Width=\"-50\" Height=\"-1\"/>");
    EXPECT_EQ(level->timeLimit, 0);
    EXPECT_EQ(level->levelWidth, 0);
    EXPECT_EQ(level->levelHeight, 0);
    EXPECT_TRUE(level->tiles.empty());
}

TEST_F(LevelBuildTest, TileGridCoversTheLevelRowByRow) {
    struct Case {
        int width, height;
        std::vector<b2Vec2> at;
    };
    // A tile covers one 1280 by 720 view, and a part of a tile needs a whole one: 2560 pixels take
    // two columns, but 2561 take a third at x 2560. Tiles are listed along a row before the next
    // row starts.
    const Case cases[] = {
        {2560, 720, {{0, 0}, {1280, 0}}},
        {2561, 720, {{0, 0}, {1280, 0}, {2560, 0}}},
        {1280, 1440, {{0, 0}, {0, 720}}},
        {2560, 1440, {{0, 0}, {1280, 0}, {0, 720}, {1280, 720}}},
    };
    // Picture i is 10 + i pixels wide, so each tile shows which one it holds.
    Entries pictures;
    for (int i = 1; i <= 4; ++i) pictures.push_back({"level0/skin/skin" + std::to_string(i) + ".png", Strip(10 + i, 5)});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Load(LevelXml(c.width, c.height, ""), 0, pictures);
        ASSERT_EQ(level->tiles.size(), c.at.size());
        // Tile i holds picture i + 1, whose width is 10 + (i + 1), or 11 + i: the third tile shows
        // skin3.png and is 13 wide.
        for (size_t i = 0; i < c.at.size(); ++i) {
            EXPECT_EQ(level->tiles[i].x, c.at[i].x);
            EXPECT_EQ(level->tiles[i].y, c.at[i].y);
            EXPECT_EQ(level->tiles[i].width, i < 4 ? 11.0f + i : 0.0f);
        }
    }
}

TEST_F(LevelBuildTest, PlayerStartsAtItsElementInMetres) {
    // Positions in the description are pixels, and bodies are in metres: 640 / 20 = 32 and 360 /
    // 20 = 18. The second Player element must neither move the player nor add a body.
    Load(LevelXml(1280, 720, "<Player x=\"640\" y=\"360\"/><Player x=\"10\" y=\"10\"/>"));
    ASSERT_NE(level->player->body, nullptr);
    EXPECT_EQ(level->player->body->GetPosition(), b2Vec2(32, 18));
    EXPECT_EQ(level->player->state, CPlayer::kResting);
    EXPECT_STREQ(ContactInfo::Of(level->player->body)->name, "Player");
    // One player body, whatever the description holds.
    int players = 0;
    for (b2Body* b = engine->world->GetBodyList(); b; b = b->GetNext())
        players += std::string(ContactInfo::Of(b)->name) == "Player";
    EXPECT_EQ(players, 1);
}

TEST_F(LevelBuildTest, LevelsFixTheSkinAndTheSkinSetsSpeedAndDamping) {
    struct Case {
        int level;
        int skin;
        float speed, damping;
    };
    // In this order: each level starts with the skin the one before left.
    const Case cases[] = {
        {37, 2, 0.375f, 0.45f}, {0, 2, 0.375f, 0.45f}, {40, 5, 0.3f, 0.85f}, {11, 0, 0.35f, 0.8f},
        {36, 1, 0.35f, 0.8f},   {38, 3, 0.35f, 0.8f},  {39, 4, 0.35f, 0.8f}, {29, 0, 0.35f, 0.8f},
    };
    // Level 37 sets skin 2 and level 0 then keeps it, which shows that level 0 fixes none. Levels
    // 11 and 29 have to bring the skin back to 0 from 5 and 4, so reordering the table would
    // weaken the check or change the expected skins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Load(LevelXml(1280, 720, "<Player x=\"100\" y=\"100\"/>"), c.level);
        EXPECT_EQ(g_playerSkin, c.skin);
        EXPECT_FLOAT_EQ(level->player->speed, c.speed);
        EXPECT_FLOAT_EQ(level->player->damping, c.damping);
        // The damping is checked on the body as well as on the player, since the physics uses the
        // body's value. The mass is expected to be 1 for every skin.
        EXPECT_FLOAT_EQ(level->player->body->GetLinearDamping(), c.damping);
        EXPECT_FLOAT_EQ(level->player->body->GetMass(), 1.0f);
        EXPECT_STREQ(level->levelName, ("level" + std::to_string(c.level)).c_str());
        EXPECT_STREQ(level->levelDir, ("level" + std::to_string(c.level) + "/").c_str());
    }
}

TEST_F(LevelBuildTest, EffectFlagsBossPicturesAndCoinByLevelNumber) {
    OpenPackage(g_uiPackage, "ui.pkg",
                {{"boss_bar.png", Strip(8, 8)}, {"boss2_life.png", Strip(2, 2)}, {"boss5_life.png", Strip(3, 3)}});
    // Three coins are marked but 13 levels are unlocked, so those of levels 6 and 12 count as
    // taken while the one of level 20, beyond the unlocked range, reads as 0.
    save.unlockedCount = 13;
    save.levelCoin[6] = 1;
    save.levelCoin[12] = 1;
    save.levelCoin[20] = 1;
    struct Case {
        int level;
        bool wave, dark, boss;
        int coin;
    };
    // The rows sit on both sides of each rule: 12 and 17 are dark but 11 and 20 are not, 20 has
    // waves but 24 has none, and 11 and 29 have a boss. Level -3 checks that a negative number
    // gives the plain settings with no coin.
    const Case cases[] = {{0, true, false, false, 0},  {6, true, false, false, 1},
                          {11, true, false, true, 0},  {12, true, true, false, 1},
                          {17, true, true, false, 0},  {20, true, false, false, 0},
                          {24, false, false, false, 0}, {29, false, false, true, 0},
                          {-3, true, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Load(LevelXml(1280, 720, ""), c.level);
        EXPECT_EQ(level->waveEffect, c.wave);
        EXPECT_EQ(level->darkLevel, c.dark);
        EXPECT_EQ(level->bossBar != nullptr, c.boss);
        EXPECT_EQ(level->bossLife != nullptr, c.boss);
        EXPECT_EQ(level->coinTaken, c.coin);
        // A rebuild after a death loads the boss pictures again.
        level->BuildLevel(level->levelName, false);
        EXPECT_EQ(level->bossBar != nullptr, c.boss);
    }
}

// Descriptions whose counts do not match what they hold: every array is
// bounded, what has no parent is ignored, what was read is counted.
TEST_F(LevelBuildTest, DescriptionCountsAreNotTrusted) {
    // The announced count caps the vertices that are kept, the anchor included. Vertex="3" keeps
    // the anchor and two corners, too few for a loop, so the body exists without an outline; a
    // missing or hugely negative count ends the same way, and a huge positive one lets all four
    // corners through.
    struct Case {
        const char* what;
        std::string body;
        int waypoints;      // points read
        int bodies;         // scenery bodies
        int corners;        // of Object1, -1 when it has no outline
    };
    // The anchor (1, 1) and the four corners of a 4 metre square. The case that appends (1.001, 5)
    // puts it 0.001 m from the last corner, under Box2D's slop of 0.005 m, so four corners remain.
    const std::string five = Vertex(1, 1) + Vertex(1, 1) + Vertex(5, 1) + Vertex(5, 5) + Vertex(1, 5);
    const Case cases[] = {
        {"more vertices than announced",
         "<Object Vertex=\"3\">" + five + "</Object>", 0, 1, -1},
        {"no Vertex attribute", "<Object>" + five + "</Object>", 0, 1, -1},
        {"a vertex count below any number", "<Object Vertex=\"-3e9\">" + five + "</Object>", 0, 1, -1},
        {"a vertex count above any number", "<Object Vertex=\"3e9\">" + five + "</Object>", 0, 1, 4},
        {"vertices outside any object", five + "<Object Vertex=\"5\">" + five + "</Object>" + five, 0, 1, 4},
        {"too few corners for a loop", "<Object Vertex=\"3\">" + Vertex(1, 1) + Vertex(1, 1) + Vertex(2, 2) + "</Object>", 0, 1, -1},
        {"corners closer than the slop are merged",
         "<Object Vertex=\"6\">" + five + Vertex(1.001f, 5) + "</Object>", 0, 1, 4},
        {"an object never closed", "<Object Vertex=\"5\">" + five, 0, 1, 4},
        {"points beyond the count", "<Waypoints Count=\"2\"/><point x=\"1\" y=\"1\"/><point x=\"2\" y=\"2\"/><point x=\"3\" y=\"3\"/>", 2, 0, -1},
        {"fewer points than announced", "<Waypoints Count=\"5\"/><point x=\"1\" y=\"1\"/>", 1, 0, -1},
        {"points before the path", "<point x=\"1\" y=\"1\"/><Waypoints Count=\"1\"/>", 0, 0, -1},
        {"a negative count", "<Waypoints Count=\"-4\"/><point x=\"1\" y=\"1\"/>", 0, 0, -1},
        {"a second path", "<Waypoints Count=\"1\"/><point x=\"1\" y=\"1\"/><Waypoints Count=\"3\"/><point x=\"2\" y=\"2\"/>", 1, 0, -1},
        {"a second path after an empty one", "<Waypoints Count=\"0\"/><Waypoints Count=\"3\"/><point x=\"2\" y=\"2\"/>", 0, 0, -1},
        {"non-finite numbers", "<Object Vertex=\"5\">" + Vertex(1, 1) + "<vertex x=\"nan\" y=\"inf\"/>" + Vertex(5, 1) + Vertex(5, 5) + Vertex(1, 5) + "</Object>", 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(LevelXml(1280, 720, c.body));
        EXPECT_EQ(level->waypointCount, c.waypoints);
        int scenery = 0;
        for (b2Body* b = engine->world->GetBodyList(); b; b = b->GetNext())
            scenery += std::string(ContactInfo::Of(b)->name).compare(0, 6, "Object") == 0;
        EXPECT_EQ(scenery, c.bodies);
        // Cases with waypoints alone have no Object1 and skip the outline check; their scenery
        // count of 0 has already been compared.
        if (b2Body* object = BodyNamed("Object1")) {
            const std::vector<b2Vec2> corners = Outline(object);
            // A -1 in the table stands for no outline, which Outline reports as an empty list, so
            // it is compared with 0.
            EXPECT_EQ(static_cast<int>(corners.size()), c.corners == -1 ? 0 : c.corners);
        }
        // None of the descriptions has a Player element, yet the build must still make the
        // player's body.
        EXPECT_NE(level->player->body, nullptr);
    }
}

TEST_F(LevelBuildTest, MissingDescriptionStillGivesThePlayerABody) {
    OpenPackage(g_levelPackage, "level.pkg", {});
    // Calls LoadLevel directly because Load would write a Config.xml. The player is then the
    // world's one body, at the origin.
    level->LoadLevel(7);
    ASSERT_NE(level->player->body, nullptr);
    EXPECT_EQ(level->player->body->GetPosition(), b2Vec2(0, 0));
    EXPECT_EQ(BodyCount(), 1);
}

// A level name longer than its field is cut in the name and the folder, and
// both stay terminated.
TEST_F(LevelBuildTest, LongLevelNamesAreCutAndTerminated) {
    const std::string name(300, 'l');
    // The two fields are cut separately: the name keeps 23 letters, while the folder keeps 254 of
    // the name passed in and gets its slash after the cut. The folder therefore cannot be built
    // from the shortened name.
    level->BuildLevel(name.c_str(), false);
    EXPECT_EQ(std::string(level->levelName), name.substr(0, 23));
    EXPECT_EQ(std::string(level->levelDir), name.substr(0, 254) + "/");
    EXPECT_NE(level->player->body, nullptr);
}

TEST_F(LevelBuildTest, InputDuringTheBuildIsLost) {
    std::string body;
    for (int i = 0; i < 4; ++i) body += Box(10.0f * i, 0, 10.0f * i + 5, 5);
    // Queued before the build starts, so an empty queue afterwards shows that the build drained
    // it. The input flag is checked too, because a drain that handled the presses would leave the
    // player moving right.
    for (int i = 0; i < 10; ++i) PushKey(SDLK_RIGHT);
    Load(LevelXml(1280, 720, body));
    // With a null buffer, peeking returns the number of queued events and removes none.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    EXPECT_FALSE(engine->input->right);
}

// A termination signal is no event: the build's drain does not lose it, and
// the frame after the build ends the game with 0.
TEST_F(LevelBuildTest, ATerminationSignalOutlivesTheBuildAndEndsTheNextFrame) {
    // Has to exist before the raise below, since the default action of SIGTERM would end the test
    // program.
    testsupport::TerminationSignalsCaught caught;
    // Turns the game's exit into an ExitCalled exception, so the test can catch the code and carry
    // on.
    testsupport::ExitTrap trap;
    std::string body;
    for (int i = 0; i < 4; ++i) body += Box(10.0f * i, 0, 10.0f * i + 5, 5);
    for (int i = 0; i < 10; ++i) PushKey(SDLK_RIGHT);
    // Raised before the build, so the request has to survive the same drain that discards the ten
    // key presses.
    raise(SIGTERM);
    Load(LevelXml(1280, 720, body));
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    ASSERT_NE(level->player->body, nullptr);

    clock.setAutoStep(1);   // the pacing wait ends
    FrameLoop loop;
    loop.engine = engine;
    loop.current = level;
    loop.frameTimer.Start();
    // A value no exit is expected to give, so a frame that returns normally fails the check for 0.
    int code = -100;
    try {
        loop.RunFrame();
    } catch (const testsupport::ExitCalled& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
}

// Loads level 0 with a picture or sound for each kind of resource the tests look at, so that a
// release has something to free or to keep. The level has one scenery body, the player's body and
// a path of one waypoint.
class ReleaseTest : public LevelTest {
protected:
    void SetUp() override {
        // Comes first because the base set-up puts empty packages into the slots filled below.
        // Load comes last because the build reads its pictures and music from those packages.
        LevelTest::SetUp();
        const Entries pictures{{"pause_level/resume.png", Strip(4, 4)}, {"pause_level/menu.png", Strip(4, 4)}};
        OpenPackage(g_menuPackage, "menu.pkg", pictures);
        OpenPackage(g_uiPackage, "ui.pkg",
                    {{"bullets.png", Strip(320, 40)}, {"deathstone.png", Strip(4, 4)}, {"timer.png", Strip(4, 4)},
                     {"hunt_bar.png", Strip(4, 4)}, {"hunt_pixel.png", Strip(1, 1)}});
        OpenPackage(g_musicPackage, "music.pkg", {{"world1.ogg", testsupport::MakeOgg(2, 44100, 0.2)}});
        // A width of 2560 gives two tiles, and the package holds a picture for the first one.
        Load(LevelXml(2560, 720,
                      Box(0, 0, 64, 36) + "<Waypoints Count=\"1\"/><point x=\"5\" y=\"5\"/>"
                                          "<Player x=\"200\" y=\"200\"/>"),
             0, {{"level0/background.png", Strip(4, 4)}, {"level0/skin/skin1.png", Strip(4, 4)}});
    }
};

TEST_F(ReleaseTest, FullBuildLoadsThePicturesMusicAndHud) {
    EXPECT_NE(level->background, nullptr);
    EXPECT_EQ(level->tiles.size(), 2u);
    EXPECT_NE(level->tiles[0].texture, nullptr);
    EXPECT_NE(level->resumePicture, nullptr);
    EXPECT_NE(level->menuPicture, nullptr);
    EXPECT_NE(level->music, nullptr);
    EXPECT_NE(level->deathIcon, nullptr);
    EXPECT_NE(level->timerPicture, nullptr);
    EXPECT_NE(level->huntBar, nullptr);
    ASSERT_NE(level->hudBullets, nullptr);
    // The strip is 320 pixels wide, so frames of 40 pixels make eight of them.
    EXPECT_EQ(level->hudBullets->frameWidth, 40);
    EXPECT_EQ(level->hudBullets->timer->interval, 40u);
    EXPECT_TRUE(level->hudBullets->loop);
}

TEST_F(ReleaseTest, DeathRebuildKeepsThePicturesAndMusic) {
    // The pointers are kept to compare identity: after the rebuild they must be the same objects,
    // not equal ones loaded again.
    SDL_Texture* background = level->background;
    FMOD::Sound* music = level->music;
    CAnimation* hud = level->hudBullets;
    const size_t tiles = level->tiles.size();
    const int bodies = BodyCount();
    level->coinTaken = 1;  // taken in the life that ends
    level->player->state = CPlayer::kDead;
    // One update sees the dead state, counts the death and rebuilds the level, so the results can
    // be checked straight away.
    level->Update();
    EXPECT_EQ(level->deaths, 1);
    EXPECT_TRUE(level->levelClock->running);
    EXPECT_EQ(level->background, background);
    EXPECT_EQ(level->music, music);
    EXPECT_EQ(level->hudBullets, hud);
    EXPECT_EQ(level->tiles.size(), tiles);
    EXPECT_NE(level->resumePicture, nullptr);
    EXPECT_NE(level->huntBar, nullptr);  // loaded again by the rebuild
    EXPECT_EQ(BodyCount(), bodies);
    EXPECT_NE(level->player->body, nullptr);
    EXPECT_EQ(level->coinTaken, 0);  // the coin is back
}

TEST_F(ReleaseTest, PartialReleaseFreesOnlyTheBodiesAndTheHunt) {
    // Keys are set as held and the clock is running, so the release has something to clear; a key
    // left set would act on the next life.
    engine->input->left = engine->input->confirm = 1;
    level->levelClock->Start();
    level->Release(0);
    EXPECT_EQ(BodyCount(), 0);
    // The body is destroyed together with the others, so the player's pointer must be cleared or
    // the next use would reach freed memory. The same holds for the waypoints, whose count goes to
    // 0 with them.
    EXPECT_EQ(level->player->body, nullptr);
    EXPECT_EQ(level->waypoints, nullptr);
    EXPECT_EQ(level->waypointCount, 0);
    EXPECT_EQ(level->huntBar, nullptr);
    EXPECT_EQ(level->huntPixel, nullptr);
    EXPECT_FALSE(engine->input->left);
    EXPECT_FALSE(engine->input->confirm);
    EXPECT_FALSE(level->levelClock->running);
    // An elapsed time of 0 tells a reset from a pause, which would keep the time already counted.
    EXPECT_EQ(level->levelClock->GetElapsed(), 0u);
    EXPECT_EQ(level->shownSeconds, -1);
    EXPECT_NE(level->background, nullptr);
    EXPECT_NE(level->music, nullptr);
    EXPECT_NE(level->hudBullets, nullptr);
    EXPECT_EQ(level->tiles.size(), 2u);
}

TEST_F(ReleaseTest, FullReleaseFreesEverythingAndMayRunTwice) {
    // A full release sets the death count back to 0, unlike a rebuild after a death, which keeps
    // counting.
    level->deaths = 4;
    // The second pass meets null pointers, empty caches and a world without bodies, and must leave
    // the same state. The fixture depends on this, since TearDown releases once more after a test
    // that already has.
    for (int i = 0; i < 2; ++i) {
        level->Release(1);
        EXPECT_EQ(BodyCount(), 0);
        EXPECT_EQ(level->background, nullptr);
        EXPECT_EQ(level->music, nullptr);
        EXPECT_EQ(level->hudBullets, nullptr);
        EXPECT_EQ(level->resumePicture, nullptr);
        EXPECT_EQ(level->deathIcon, nullptr);
        EXPECT_TRUE(level->tiles.empty());
        EXPECT_TRUE(engine->textureCache.empty());
        EXPECT_TRUE(engine->soundCache.empty());
        EXPECT_EQ(level->deaths, 0);
        EXPECT_EQ(level->lanternIndex, -1);
        EXPECT_EQ(level->lanternRadius, 150);
    }
}

// A hundred deaths leave the world as it was after the build; the leak
// checker of the sanitizer build sees the rest.
TEST_F(ReleaseTest, HundredDeathRebuildsKeepTheWorldTheSameSize) {
    // Counted after the build, so it covers the scenery box and the player. A rebuild that left
    // one body behind would add a hundred by the end.
    const int bodies = BodyCount();
    for (int i = 0; i < 100; ++i) {
        level->player->state = CPlayer::kDead;
        level->Update();
    }
    EXPECT_EQ(level->deaths, 100);
    EXPECT_EQ(BodyCount(), bodies);
    // A loose upper bound: with two bodies it allows four contacts, while contacts left over from
    // a hundred lives would go past it.
    EXPECT_EQ(engine->world->GetContactCount() <= bodies * bodies, true);
}

}  // namespace
}  // namespace gametest
