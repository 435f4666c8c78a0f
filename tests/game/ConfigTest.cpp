// The entity description reader: keyed numbers, strips into slots, and what
// it does with files the content never has.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/CAnimation.h"
#include "engine/CEngine.h"
#include "engine/CPackage.h"
#include "engine/CTimer.h"
#include "game/CGameObject.h"

namespace gametest {
namespace {

// The size fields belong to the object, while frameWidth and interval describe the first filled
// slot, which need not be the current one.
struct ConfigCase {
    const char* what;
    std::string text;                 // "kind/config.ini"
    Entries strips;                   // strips of "kind/"
    int startSlot;
    std::vector<int> filled;          // slots holding an animation
    int current;                      // the current animation's slot, -1 for none
    int width, height, life;
    int frameWidth;                   // of the first filled slot
    uint32_t interval;                // of the first filled slot
};

// The count leads the file and covers real entries only; "NULL" words are not counted. The caller
// appends the entries, so the text ends with a line break.
std::string Head(int count) {
    return std::to_string(count) +
           "\nlife:3\nlayer:1\nphysicType:2\ncollision:50\nshape:1\ncategory:2\nstatus:1\n";
}

std::vector<ConfigCase> Cases() {
    // Frame width is strip width / frames and the interval is 1000 / fps in whole milliseconds.
    // For a.png with 6 frames at 30 fps that is 480 / 6 = 80 pixels and 33 ms.
    const Entries strip{{"kind/a.png", Strip(480, 30)}, {"kind/b.png", Strip(40, 30)}};
    std::vector<ConfigCase> cases;
    // Each NULL uses up a slot without counting as an entry, so with a count of 1 the reader goes
    // on past two of them and a.png lands in slot 2.
    cases.push_back({"empty slots before the only real entry", Head(1) + "NULL\nNULL\na.png\n6,100,61,30\n",
                     strip, 2, {2}, 2, 100, 61, 3, 80, 33});
    cases.push_back({"CR LF line ends and blank lines",
                     "1\r\n\r\nlife:3\r\nlayer:1\r\nphysicType:2\r\ncollision:50\r\nshape:1\r\n"
                     "category:2\r\nstatus:1\r\n\r\nNULL\r\na.png\r\n6,100,61,7\r\n",
                     strip, 1, {1}, 1, 100, 61, 3, 80, 142});
    // The size 20 by 10 comes from b.png in slot 0, although the start slot makes a.png in slot 1
    // the current animation.
    cases.push_back({"only the first entry gives the size",
                     Head(2) + "b.png\n1,20,10,10\na.png\n6,100,61,30\n", strip, 1, {0, 1}, 1, 20,
                     10, 3, 40, 100});
    // With both zeros taken as 1, the whole 480 pixel strip is one frame, shown for 1000 / 1 =
    // 1000 ms.
    cases.push_back({"frames and rate of 0 count as 1", Head(1) + "a.png\n0,10,10,0\n", strip, 0, {0},
                     0, 10, 10, 3, 480, 1000});
    cases.push_back({"an empty start slot falls back to the first filled one",
                     Head(1) + "NULL\nb.png\n1,40,30,10\n", strip, 0, {1}, 1, 40, 30, 3, 40, 100});
    // The text ends inside the layer line. Life is already 9 by then and stays so, while no entry
    // is reached.
    cases.push_back({"a file cut short keeps what was read", "2\nlife:9\nlayer:", strip, 0, {}, -1, 0,
                     0, 9, 0, 0});
    cases.push_back({"a word longer than the buffer stops the entries",
                     Head(1) + std::string(300, 'x') + "\n1,40,30,10\n", strip, 0, {}, -1, 0, 0, 3,
                     0, 0});
    // 25 entries are more than kSlots. The surplus must not be written past the array, and start
    // slot 18 is the last valid index.
    std::string many = Head(25);
    for (int i = 0; i < 25; ++i) many += "b.png\n1,40,30,10\n";
    std::vector<int> all;
    for (int i = 0; i < CGameObject::kSlots; ++i) all.push_back(i);
    cases.push_back({"more entries than slots fill the nineteen slots", many, strip, 18, all, 18,
                     40, 30, 3, 40, 100});
    cases.push_back({"a missing file", "", {}, 0, {}, -1, 0, 0, -1, 0, 0});
    return cases;
}

using ConfigTest = LevelTest;

TEST_F(ConfigTest, ReadsEntriesIntoSlots) {
    for (const ConfigCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        Entries entries = c.strips;
        // An empty text leaves config.ini out of the package altogether, which is how the missing
        // file is made.
        if (!c.text.empty()) entries.push_back({"kind/config.ini", c.text});
        OpenPackage(g_entityPackage, "entity.pkg", entries);

        CGameObject object;
        object.engine = engine;
        object.LoadConfig("kind", c.startSlot);

        // Collected in ascending order, so one comparison finds both missing and unexpected slots.
        std::vector<int> filled;
        for (int s = 0; s < CGameObject::kSlots; ++s)
            if (object.animations[s]) filled.push_back(s);
        EXPECT_EQ(filled, c.filled);
        if (c.current < 0) {
            EXPECT_EQ(object.animation, nullptr);
        } else {
            EXPECT_EQ(object.animation, object.animations[c.current]);
        }
        EXPECT_EQ(object.width, c.width);
        EXPECT_EQ(object.height, c.height);
        EXPECT_EQ(object.life, c.life);
        // front() needs at least one filled slot, and the cases that read no entry have none.
        if (!filled.empty()) {
            const CAnimation* first = object.animations[filled.front()];
            EXPECT_EQ(first->frameWidth, c.frameWidth);
            EXPECT_EQ(first->frameHeight, 30);
            EXPECT_EQ(first->timer->interval, c.interval);
            EXPECT_FALSE(first->loop);
        }
        // LoadConfig alone has already started the current animation on its first frame; no
        // further call is made here.
        if (object.animation) {
            EXPECT_TRUE(object.animation->timer->running);
            EXPECT_EQ(object.animation->currentFrame, 0);
        }
        // Textures are cached by name and the cases reuse the same names, so the cache is emptied
        // to make each case read its strips from its own package.
        object.engine->ClearTextures();
        object.FreeAnimations();
    }
}

// The file is complete, with one real entry, so the keyed numbers are checked on the ordinary path
// and not after a read that stopped early.
TEST_F(ConfigTest, KeyedNumbersGoToTheirFields) {
    OpenPackage(g_entityPackage, "entity.pkg",
                {{"kind/config.ini", Head(1) + "b.png\n1,40,30,10\n"}, {"kind/b.png", Strip(40, 30)}});
    CGameObject object;
    object.engine = engine;
    object.LoadConfig("kind", 0);
    EXPECT_EQ(object.life, 3);
    EXPECT_EQ(object.layer, 1);
    EXPECT_EQ(object.physicType, 2);
    EXPECT_EQ(object.collision, 50);
    EXPECT_EQ(object.shape, 1);
    EXPECT_EQ(object.category, 2);
    EXPECT_EQ(object.status, 1);
    object.FreeAnimations();
}

// A second read replaces the first one's animations (the leak checker sees
// the old records go) and strips of one name share the cached texture.
TEST_F(ConfigTest, ReloadingReplacesTheSlots) {
    OpenPackage(g_entityPackage, "entity.pkg",
                {{"kind/config.ini", Head(1) + "b.png\n1,40,30,10\n"}, {"kind/b.png", Strip(40, 30)}});
    CGameObject object;
    object.engine = engine;
    object.LoadConfig("kind", 0);
    SDL_Texture* first = object.animations[0]->texture;
    // Without this, two failed loads would compare equal below, null with null, and pass as a
    // shared texture.
    ASSERT_NE(first, nullptr);
    object.LoadConfig("kind", 0);
    EXPECT_EQ(object.animations[0]->texture, first);
    EXPECT_EQ(object.animation, object.animations[0]);
    object.FreeAnimations();
    // Freeing also clears the current pointer, which would otherwise refer to a deleted animation.
    EXPECT_EQ(object.animation, nullptr);
}

}  // namespace
}  // namespace gametest
