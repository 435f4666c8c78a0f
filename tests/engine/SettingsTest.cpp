/*
 * Each test writes a small XML file, loads it into a GameSettings object and compares the
 * resulting fields with expected values. One test runs a table of well-formed, partial and cut-off
 * inputs; the other pads a valid element to various lengths to find whether it is still read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Fixtures.h"
#include "engine/GameSettings.h"

namespace {

struct SettingsCase {
    const char* what;
    const char* xml;  // null: no file
    // An attribute missing from an element that was found is expected as 0, whereas 100 is the
    // default kept when no element is found.
    int music, sound;
    bool fullscreen;
};

TEST(Settings, LoadsTheGameConfigElement) {
    const SettingsCase cases[] = {
        {"no file", nullptr, 100, 100, false},
        {"all three", "<GameConfig Music=\"30\" Sound=\"70\" Fullscreen=\"1\"/>", 30, 70, true},
        {"only music", "<GameConfig Music=\"40\"/>", 40, 0, false},
        {"old name", "<GameConfigOld Music=\"5\" Sound=\"6\" Fullscreen=\"2\"/>", 5, 6, true},
        {"kept above 100", "<GameConfig Music=\"150\" Sound=\"-20\" Fullscreen=\"0\"/>", 150, -20, false},
        {"unreadable values", "<GameConfig Music=\"loud\" Sound=\"12.9\" Fullscreen=\"no\"/>", 0, 12, false},
        {"later wins", "<a><GameConfig Music=\"1\" Sound=\"1\"/><GameConfig Music=\"2\" Sound=\"3\"/></a>", 2, 3,
         false},
        {"other elements", "<Game Music=\"9\"/><Config Music=\"9\"/>", 100, 100, false},
        // Cut off inside the tag: what was read counts, the rest reads as missing.
        {"cut off after an attribute", "<GameConfig Music=\"-5\" Sound=\"7\"", -5, 7, false},
        {"cut off in a name", "<GameConfig Music=\"8\" Sou", 100, 100, false},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fixtures::TempPath(std::string("settings_") + c.what + ".xml");
        // With no file written, Load meets an absent path; the case name in the path keeps one row
        // from finding another's file.
        if (c.xml) fixtures::WriteFile(path, c.xml);
        GameSettings settings;
        // 77 is neither a default nor an expected value, so a Load that left the volumes untouched
        // would fail even in the "no file" row. The width and vsync values below serve the same
        // purpose.
        settings.musicVolume = settings.soundVolume = 77;
        settings.windowWidth = 1;
        settings.vsync = true;
        settings.Load(path.c_str());
        EXPECT_EQ(settings.musicVolume, c.music);
        EXPECT_EQ(settings.soundVolume, c.sound);
        EXPECT_EQ(settings.fullscreen, c.fullscreen);
        EXPECT_FALSE(settings.vsync);
        EXPECT_EQ(settings.windowWidth, 1280);
        EXPECT_EQ(settings.windowHeight, 720);
    }
}

// A settings file longer than any real one is not read whole and counts as
// damaged: the defaults stay, and the memory taken stays small.
TEST(Settings, AFileTooLongToBeSettingsLeavesTheDefaults) {
    const std::string element = "<GameConfig Music=\"30\" Sound=\"70\" Fullscreen=\"1\"/>";
    for (const fixtures::LongFileCase& c : fixtures::LongFileCases()) {
        SCOPED_TRACE(c.what);
        const std::string path = fixtures::WriteLongFile("long_settings.xml", element, c.length);
        GameSettings settings;
        const size_t grown = fixtures::PeakMemoryGrowth([&] { settings.Load(path.c_str()); });
        std::remove(path.c_str());
        EXPECT_LT(grown, size_t{16} << 20);
        // c.read tells whether a file of this length is still accepted: then the element's 30 and
        // 70 apply, otherwise 100 and 100.
        EXPECT_EQ(settings.musicVolume, c.read ? 30 : 100);
        EXPECT_EQ(settings.soundVolume, c.read ? 70 : 100);
        EXPECT_EQ(settings.fullscreen, c.read);
    }
}

}  // namespace
