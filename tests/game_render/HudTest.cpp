// The heads-up display's pictures and texts where they are drawn, with the
// built ui package's pictures.
#include <climits>

#include "RenderFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CFont.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CEntity.h"
#include "game/CLevelManager.h"
#include "game/CPlayer.h"

namespace rendertest {
namespace {

// One glyph of a drawn text: the character and where it went.
struct Glyph {
    char c;
    int x, y;
    // Needed to compare whole vectors of glyphs, so that a missing, extra or misplaced character
    // fails the check.
    bool operator==(const Glyph& o) const { return c == o.c && x == o.x && y == o.y; }
};
// GoogleTest prints a mismatch through this operator, which it finds because it sits in the
// namespace of Glyph.
std::ostream& operator<<(std::ostream& os, const Glyph& g) {
    return os << "'" << g.c << "' at (" << g.x << ", " << g.y << ")";
}

class Hud : public RenderTest {
protected:
    // Time is the level's limit in seconds; with 0 the level has no limit and draws no countdown.
    void Open(int number, int time = 0) {
        LoadFixture(number, gametest::LevelXml(1280, 720, "<Player x=\"640\" y=\"400\"/>", 0, 0, time));
    }
    // Draws the HUD alone, recording it.
    void Draw(Recorder& rec) {
        // Cleared first, so the checks after a Draw see the calls of that one frame only.
        rec.Clear();
        level->DrawHud();
    }
    // The glyphs the font drew, left of xEnd or from xBegin on.
    std::vector<Glyph> Text(const Recorder& rec, int xBegin, int xEnd) {
        // Turns copies from the font atlas back into characters: the source x divided by the cell
        // width is the index into the glyph string. With cells 40 wide, x 80 gives glyph 2. Only x
        // is used, so the glyphs must lie in a single row.
        std::vector<Glyph> text;
        const char* glyphs = CFont::Glyphs(level->font->glyphSet);
        for (const Call& c : rec.CopiesOf(level->font->atlas)) {
            // The range includes xBegin and excludes xEnd, so neighbouring ranges such as 0 to 150
            // and 150 to 600 never count a glyph twice.
            if (c.dst.x < xBegin || c.dst.x >= xEnd) continue;
            EXPECT_EQ(c.dst.w, level->font->cellWidth);
            text.push_back({glyphs[c.src.x / level->font->cellWidth], int(c.dst.x), int(c.dst.y)});
        }
        return text;
    }
    // The size stays 0 by 0 when the texture cannot be queried.
    static SDL_Point Size(SDL_Texture* t) {
        SDL_Point s{0, 0};
        SDL_QueryTexture(t, nullptr, nullptr, &s.x, &s.y);
        return s;
    }
};

TEST_F(Hud, CountsAndIconsAtTheirPlaces) {
    Open(0);
    ASSERT_NE(level->font->atlas, nullptr);
    // Only the number of rounds matters here; the added entries stay at their default values.
    level->player->ammo.resize(12);
    level->deaths = 7;
    Recorder rec(engine->renderer);
    Draw(rec);
    // The x ranges split the text by place: the ammunition count lies left of 150, the deaths
    // between 150 and 600, and the right-hand displays from 600 on.
    EXPECT_EQ(Text(rec, 0, 150), (std::vector<Glyph>{{'1', 50, 5}, {'2', 97, 5}}));
    EXPECT_EQ(Text(rec, 150, 600), (std::vector<Glyph>{{'7', 190, 5}}));

    const std::vector<Call> bullets = rec.CopiesOf(level->hudBullets->texture);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0].dst.x, 10);
    EXPECT_EQ(bullets[0].dst.y, 15);
    // An eighth of the picture's width is drawn, one frame of the strip, whereas the death icon
    // below is drawn whole.
    EXPECT_EQ(bullets[0].dst.w, Size(level->hudBullets->texture).x / 8);
    const std::vector<Call> icon = rec.CopiesOf(level->deathIcon);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0].dst.x, 150);
    EXPECT_EQ(icon[0].dst.y, 12);
    EXPECT_EQ(icon[0].dst.w, Size(level->deathIcon).x);
    // No time limit, no hunt, no boss: nothing on the right.
    EXPECT_TRUE(rec.CopiesOf(level->timerPicture).empty());
    EXPECT_TRUE(Text(rec, 600, 1280).empty());
}

// The digits follow the clock on every draw, while shownSeconds is renewed only after a second has
// passed since its last change. At 2100 ms the text is already 88, but 900 ms after the renewal at
// 1200 the field is still 89; at 2300 it catches up. Past the limit the digits stop at "00" and
// the field runs negative: 90 - 95 = -5.
TEST_F(Hud, TheCountdownShowsTwoDigitsAndRefreshesShownSecondsOnceASecond) {
    struct Case {
        uint32_t elapsed;
        const char* text;
        int32_t shown;
    };
    const Case cases[] = {
        {0, "90", 90},     {1200, "89", 89},  {2100, "88", 89}, {2300, "88", 88},
        {81000, "09", 9},  {90000, "00", 0},  {95000, "00", -5}, {2000000, "00", -1910},
    };
    // Opened once for all the rows, because each row depends on when the rows before it renewed
    // shownSeconds; their order must be kept.
    Open(0, 90);
    ASSERT_EQ(level->timeLimit, 90);
    const uint32_t start = clock.now();
    Recorder rec(engine->renderer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        clock.set(start + c.elapsed);
        Draw(rec);
        // The range begins exactly at the first digit, 1280 - 150 = 1130, which the inclusive
        // lower bound lets in.
        EXPECT_EQ(Text(rec, 1280 - 150, 1280),
                  (std::vector<Glyph>{{c.text[0], 1130, 5}, {c.text[1], 1173, 5}}));
        EXPECT_EQ(level->shownSeconds, c.shown);
        const std::vector<Call> icon = rec.CopiesOf(level->timerPicture);
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(icon[0].dst.x, 1080);
        EXPECT_EQ(icon[0].dst.y, 12);
    }
}

TEST_F(Hud, ALimitGivenDuringTheLevelCountsFromTheLevelsStart) {
    // As a "timerini" taken in a level without a limit: two seconds from the
    // level clock's start, the countdown shown from the next frame.
    struct Case {
        uint32_t takenAt;
        const char* text;
        int32_t shown;
    };
    // Whole seconds since the start are taken from the limit: 1500 ms gives 2 - 1 = 1, and 30000
    // ms gives 2 - 30 = -28 with the digits held at "00".
    const Case cases[] = {{0, "02", 2}, {1500, "01", 1}, {2000, "00", 0}, {30000, "00", -28}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takenAt);
        // A fresh level for each row, so that its clock starts at zero and no limit is left from
        // the row before.
        Open(0);
        ASSERT_EQ(level->timeLimit, 0);
        Recorder rec(engine->renderer);
        clock.advance(c.takenAt);
        Draw(rec);
        EXPECT_TRUE(rec.CopiesOf(level->timerPicture).empty());
        // The value is -1 until a countdown has been drawn. The first draw with a limit replaces
        // it at once, without waiting out a second, even when the limit comes at 0 ms.
        EXPECT_EQ(level->shownSeconds, -1);
        level->timeLimit = 2;
        Draw(rec);
        EXPECT_EQ(Text(rec, 1130, 1280), (std::vector<Glyph>{{c.text[0], 1130, 5}, {c.text[1], 1173, 5}}));
        EXPECT_EQ(level->shownSeconds, c.shown);
    }
}

TEST_F(Hud, WhilePausedTheCountdownStopsAndShownSecondsStays) {
    Open(0, 90);
    const uint32_t start = clock.now();
    Recorder rec(engine->renderer);
    // 30.5 seconds count as 30 whole ones, which leaves 60. Had the clock run on through the
    // pause, the second draw would show 90 - 50 = 40.
    clock.set(start + 30500);
    Draw(rec);
    level->PauseClocks();
    clock.advance(20000);
    Draw(rec);
    EXPECT_EQ(Text(rec, 1130, 1280), (std::vector<Glyph>{{'6', 1130, 5}, {'0', 1173, 5}}));
    EXPECT_EQ(level->shownSeconds, 60);
}

// The width is remaining times scale when that product is positive, as in 5 x 23 = 115; a zero or
// negative product gives the full 230. Two negative factors make a positive product, so the last
// row tests the upper limit: its width is capped to put the right edge, counted from 1034, at
// INT32_MAX.
TEST_F(Hud, TheHuntFillShowsTheRemainingDistanceOrAFullBar) {
    struct Case {
        int32_t remaining, scale;
        float width;
    };
    const Case cases[] = {
        {0, 0, 230},     {0, 23, 230},  {10, 23, 230}, {5, 23, 115},
        {1, 1, 1},       {-3, 10, 230}, {3, -10, 230}, {123, 2, 246},
        {200, 2, 400},   // past the screen's edge, which cuts it
        {-100000, -100000, float(INT32_MAX - 1034)},  // beyond int: the widest rectangle
    };
    Open(0);
    // What the build loads for a level with waypoints.
    level->waypointCount = 2;
    level->huntBar = engine->LoadTexture(g_uiPackage, "hunt_bar.png", false);
    level->huntPixel = engine->LoadTexture(g_uiPackage, "hunt_pixel.png", false);
    Recorder rec(engine->renderer);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + " x " + std::to_string(c.scale));
        level->huntRemaining = c.remaining;
        level->huntScale = c.scale;
        Draw(rec);
        const std::vector<Call> bar = rec.CopiesOf(level->huntBar);
        ASSERT_EQ(bar.size(), 1u);
        EXPECT_EQ(bar[0].dst.x, 980);
        EXPECT_EQ(bar[0].dst.y, 12);
        const std::vector<Call> fill = rec.CopiesOf(level->huntPixel);
        ASSERT_EQ(fill.size(), 1u);
        // The fill starts 54 pixels right of the bar's left edge and 15 below its top, whatever
        // its width.
        EXPECT_EQ(fill[0].dst.x, 1034);
        EXPECT_EQ(fill[0].dst.y, 27);
        EXPECT_EQ(fill[0].dst.w, c.width);
        EXPECT_EQ(fill[0].dst.h, 14);
        // The source is the whole picture, stretched to the wanted width.
        EXPECT_EQ(fill[0].src.w, Size(level->huntPixel).x);
    }
}

// Pips follow the life of "Enemy1" alone. A life of zero or less, or no such entity, draws none,
// and a huge life must stop at the screen's edge instead of drawing two thousand million pips.
TEST_F(Hud, TheBossBarShowsOnePipPerLifePointAsFarAsTheScreenGoes) {
    struct Case {
        const char* what;
        int number;
        int32_t life;     // of "Enemy1"; INT32_MIN: no such entity
        bool pip;         // the pip picture is there
        size_t pips;
    };
    const Case cases[] = {
        {"three points", 11, 3, true, 3},
        {"three points, the other boss", 29, 3, true, 3},
        {"none left", 11, 0, true, 0},
        {"below zero", 11, -4, true, 0},
        {"the boss gone", 11, INT32_MIN, true, 0},
        {"set far past the bar by a script", 11, 2000000000, true, 0},
        {"no pip picture", 11, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.number);
        ASSERT_NE(level->bossBar, nullptr);
        ASSERT_NE(level->bossLife, nullptr);
        if (!c.pip) {
            SDL_DestroyTexture(level->bossLife);
            // Cleared right after the texture is destroyed, so that nothing reaches the freed
            // picture through the level.
            level->bossLife = nullptr;
        }
        // The life is set within the same statement because the returned reference may not outlast
        // the next AddEntity.
        if (c.life != INT32_MIN) AddEntity("boss", "Enemy1", 20, 20).life = c.life;
        // A second entity with plenty of life shows that the bar does not count just any enemy.
        AddEntity("eel", "Enemy2", 30, 20).life = 50;
        Recorder rec(engine->renderer);
        Draw(rec);

        const int barWidth = Size(level->bossBar).x;
        const int left = 640 - barWidth / 2;
        const std::vector<Call> bar = rec.CopiesOf(level->bossBar);
        ASSERT_EQ(bar.size(), 1u);
        EXPECT_EQ(bar[0].dst.x, left);
        EXPECT_EQ(bar[0].dst.y, 12);
        // Without the picture there is no pip width to measure, so this case ends with the checks
        // of the bar.
        if (!c.pip) continue;

        const int pipWidth = Size(level->bossLife).x;
        // Every pip whose left edge is on the 1280-pixel screen.
        const size_t fit = static_cast<size_t>((1280 - (left + 10) + pipWidth - 1) / pipWidth);
        const std::vector<Call> pips = rec.CopiesOf(level->bossLife);
        ASSERT_EQ(pips.size(), c.life == 2000000000 ? fit : c.pips);
        for (size_t i = 0; i < pips.size(); ++i) {
            EXPECT_EQ(pips[i].dst.x, pipWidth * static_cast<int>(i) + left + 10);
            EXPECT_EQ(pips[i].dst.y, 15);
        }
    }
}

}  // namespace
}  // namespace rendertest
