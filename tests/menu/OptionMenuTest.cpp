/*
 * Exercises the options page twice over: what it draws and how it reacts to input, then how it
 * saves the settings file. OptionScreen drives a fresh COptionMenu through input flags and Update,
 * and reads single pixels of the rendered frame to tell which picture was drawn. SettingsFile adds
 * a scratch folder and calls SaveConfig under awkward conditions such as links, read-only files
 * and folders, size limits and leftover folders. The settings are a global shared by the menu and
 * the tests, so they are put back to defaults before each test.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/CEngine.h"
#include "engine/GameSettings.h"
#include "menu/COptionMenu.h"
#include "platform/audio/AudioEngine.h"

using namespace menutest;

namespace {

// The top edges of the music, sound and full-screen rows, in that order.
const int kRowY[3] = {240, 297, 405};

class OptionScreen : public ::testing::Test {
protected:
    // Opens the packages once per suite. SettingsFile inherits this, so its suite opens them as
    // well.
    static void SetUpTestSuite() {
        Engine();
        OpenFixturePackages();
    }
    void SetUp() override {
        g_settings = GameSettings();
        ClearInput();
        options = new COptionMenu();
        options->engine = Engine();
        options->Load();
    }
    void TearDown() override {
        options->Release(1);
        delete options;
    }
    // Sets the flags named (L R U D B C) and runs one update.
    void Press(const std::string& flags) {
        // All the letters reach the menu in a single Update, so "BD" is two keys at once and not
        // one after the other.
        SetFlags(flags);
        options->Update();
    }
    // The label colour drawn on each row.
    std::vector<Pixel> Labels() {
        SDL_RenderClear(Engine()->renderer);
        options->Render();
        std::vector<Pixel> shown;
        // Samples the middle of each label: x is 330 + 50 = 380, and y is 260, 317 and 425.
        for (int y : kRowY) shown.push_back(ReadPixel(330 + kLabelW / 2, y + kLabelH / 2));
        return shown;
    }
    // The expected result of Labels for a highlighted row from 0 to 2; a negative row means that
    // none is highlighted.
    std::vector<Pixel> Highlighted(int row) {
        std::vector<Pixel> want(3, colour::kLabel);
        if (row >= 0) want[row] = colour::kLabelSelected;
        return want;
    }

    COptionMenu* options = nullptr;
};

TEST_F(OptionScreen, ExactlyTheCurrentRowIsHighlighted) {
    EXPECT_EQ(Labels(), Highlighted(0));
    // Up on the first row stays there; further down, a third Down stays on the last row. The
    // selection does not wrap round.
    Press("U");
    EXPECT_EQ(options->row, 0);
    EXPECT_EQ(Labels(), Highlighted(0));
    Press("D");
    EXPECT_EQ(Labels(), Highlighted(1));
    Press("D");
    Press("D");
    EXPECT_EQ(options->row, 2);
    EXPECT_EQ(Labels(), Highlighted(2));
    Press("U");
    EXPECT_EQ(Labels(), Highlighted(1));
}

TEST_F(OptionScreen, HighlightHoldsWhenARowsPicturesAreMissing) {
    OpenFixturePackages({"option_menu/sound.png", "option_menu/sound_selected.png"});
    // The menu loaded its pictures in SetUp, so it must load again to meet the reduced package.
    options->Release(1);
    options->Load();
    // The full package is put back for the tests that follow, since the suite opens it only once.
    // The menu already loaded keeps its gap.
    OpenFixturePackages();
    auto labels = [&] {
        std::vector<Pixel> l = Labels();
        // Row 1 is left out because it has no picture of its own to read.
        return std::vector<Pixel>{l[0], l[2]};
    };
    EXPECT_EQ(labels(), (std::vector<Pixel>{colour::kLabelSelected, colour::kLabel}));
    Press("D");   // the sound row, which has no pictures
    EXPECT_EQ(labels(), (std::vector<Pixel>{colour::kLabel, colour::kLabel}));
    Press("D");
    EXPECT_EQ(labels(), (std::vector<Pixel>{colour::kLabel, colour::kLabelSelected}));
    Press("UU");   // up and up in one update: one step
    EXPECT_EQ(labels(), (std::vector<Pixel>{colour::kLabel, colour::kLabel}));
    Press("U");
    EXPECT_EQ(labels(), (std::vector<Pixel>{colour::kLabelSelected, colour::kLabel}));
}

TEST_F(OptionScreen, VolumesMoveInStepsOfTwoWithinTheRange) {
    // A step is two and stops at the limit: nine steps left from 100 give 100 - 18 = 82, and 1
    // goes to 0, not -1. A value already outside the range may step towards it (150 to 148, -5 to
    // -3) but moves no further away, and it is not snapped to the limit.
    struct Case {
        int start;
        char key;
        int presses;
        int result;
    } cases[] = {{100, 'L', 9, 82}, {1, 'L', 1, 0},     {0, 'L', 1, 0},     {99, 'R', 1, 100},
                 {100, 'R', 1, 100}, {50, 'R', 3, 56},  {150, 'L', 1, 148}, {150, 'R', 1, 150},
                 {-5, 'R', 1, -3},   {-5, 'L', 1, -5}};
    for (int row = 0; row < 2; ++row) {
        options->row = row;
        for (const Case& c : cases) {
            SCOPED_TRACE("row " + std::to_string(row) + " from " + std::to_string(c.start));
            // Both volumes start equal, so the second check below can show that the other one was
            // left untouched.
            g_settings.musicVolume = g_settings.soundVolume = c.start;
            for (int i = 0; i < c.presses; ++i) Press(std::string(1, c.key));
            EXPECT_EQ(row == 0 ? g_settings.musicVolume : g_settings.soundVolume, c.result);
            EXPECT_EQ(row == 0 ? g_settings.soundVolume : g_settings.musicVolume, c.start);
        }
    }
    // On the full-screen row, left and right must change neither volume.
    options->row = 2;
    g_settings.musicVolume = g_settings.soundVolume = 50;
    Press("L");
    Press("R");
    EXPECT_EQ(g_settings.musicVolume, 50);
    EXPECT_EQ(g_settings.soundVolume, 50);
}

TEST_F(OptionScreen, ConfirmTogglesFullScreenOnItsRowOnly) {
    // The middle of the 40x40 check mark drawn at (600, 405).
    const int cx = 600 + 20, cy = 405 + 20;
    auto check = [&] {
        SDL_RenderClear(Engine()->renderer);
        options->Render();
        return ReadPixel(cx, cy);
    };
    Press("C");
    // Moves to the sound row and confirms there, which must not toggle anything.
    Press("DC");
    EXPECT_FALSE(g_settings.fullscreen);
    // The move counts before the confirm within one update: Down goes from row 1 to row 2, and the
    // confirm then toggles full screen.
    Press("DC");
    EXPECT_TRUE(g_settings.fullscreen);
    EXPECT_EQ(check(), colour::kChecked);
    Press("C");
    EXPECT_FALSE(g_settings.fullscreen);
    EXPECT_EQ(check(), colour::kOptionsBackground);
}

TEST_F(OptionScreen, BackRaisesDoneAndTheOtherFlagsStillCount) {
    Press("BD");
    EXPECT_TRUE(options->done);
    EXPECT_EQ(options->row, 1);
}

TEST_F(OptionScreen, MarkerRunsFrom600To800AndStaysOnScreenForAnyVolume) {
    // The position is 600 + 2 * volume, so 50 gives 700 and -250 gives 100. It is held between -10
    // and 1280, where the bar lies just outside either edge: -400 would give -200 and becomes -10.
    // Doubling INT_MAX or INT_MIN does not fit in an int, so these two cases also cover overflow.
    struct Case {
        int volume, x;
    } cases[] = {{0, 600},     {100, 800},  {50, 700},      {150, 900},
                 {INT_MAX, 1280}, {-250, 100}, {-400, -kBarW}, {INT_MIN, -kBarW}};
    for (const Case& c : cases) EXPECT_EQ(options->BarX(c.volume), c.x) << c.volume;

    g_settings.musicVolume = 0;
    g_settings.soundVolume = 100;
    SDL_RenderClear(Engine()->renderer);
    options->Render();
    // Samples five pixels in from the bar's left and top edges, at (605, 245) for volume 0 and
    // (805, 302) for volume 100.
    EXPECT_EQ(ReadPixel(600 + kBarW / 2, 240 + 5), colour::kBar);
    EXPECT_EQ(ReadPixel(800 + kBarW / 2, 297 + 5), colour::kBar);
    g_settings.musicVolume = INT_MAX;
    g_settings.soundVolume = INT_MIN;
    // No pixel is checked here; drawing with the extreme volumes only has to complete.
    options->Render();
}

// The scratch folder is the working directory while it exists, so the bare name "Config.xml" and
// scratch.path() + "/Config.xml" are the same file. As a member, it is in place before SetUp runs.
class SettingsFile : public OptionScreen {
protected:
    float Volume(FMOD::ChannelGroup* group) {
        // Starts at a value that no test expects, so a failed query cannot pass for a real volume.
        float v = -1;
        group->getVolume(&v);
        return v;
    }
    ScratchDir scratch;
};

TEST_F(SettingsFile, WritesTheExactTextAndAppliesTheVolumes) {
    // The file keeps the numbers as they are, even 150 and -6, while the channel groups get them
    // divided by 100 and held between 0 and 1: 62 becomes 0.62, 150 becomes 1 and -6 becomes 0.
    struct Case {
        int music, sound;
        bool fullscreen;
        const char* text;
        float musicGroup, soundGroup;
    } cases[] = {
        {100, 100, false,
         "<?xml version=\"1.0\"?>\n<GameConfig Music=\"100\" Sound=\"100\" Fullscreen=\"0\">\n"
         "</GameConfig>\n",
         1.0f, 1.0f},
        {40, 62, true,
         "<?xml version=\"1.0\"?>\n<GameConfig Music=\"40\" Sound=\"62\" Fullscreen=\"1\">\n"
         "</GameConfig>\n",
         0.4f, 0.62f},
        {150, -6, false,
         "<?xml version=\"1.0\"?>\n<GameConfig Music=\"150\" Sound=\"-6\" Fullscreen=\"0\">\n"
         "</GameConfig>\n",
         1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_settings.musicVolume = c.music;
        g_settings.soundVolume = c.sound;
        g_settings.fullscreen = c.fullscreen;
        options->SaveConfig();
        EXPECT_EQ(ReadFile(scratch.path() + "/Config.xml"), c.text);
        EXPECT_FLOAT_EQ(Volume(Engine()->musicGroup), c.musicGroup);
        EXPECT_FLOAT_EQ(Volume(Engine()->effectsGroup), c.soundGroup);

        // A separate object does the reading, so the values can only come from the file and not
        // from g_settings.
        GameSettings read;
        read.Load("Config.xml");
        EXPECT_EQ(read.musicVolume, c.music);
        EXPECT_EQ(read.soundVolume, c.sound);
        EXPECT_EQ(read.fullscreen, c.fullscreen);
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/Config.xml.new"));
}

TEST_F(SettingsFile, AFailedWriteLeavesThePreviousFileWhole) {
    const std::string before =
        "<?xml version=\"1.0\"?>\n<GameConfig Music=\"30\" Sound=\"70\" Fullscreen=\"1\">\n"
        "</GameConfig>\n";
    WriteFile("Config.xml", before);
    // Differs from the 30 in the file, so the checks below can tell the old file from the new
    // settings.
    g_settings.musicVolume = 90;

    // Files may grow to 16 bytes only: the write fails part-way.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process. When it is ignored, the write past the limit
    // returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again
    // afterwards.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    options->SaveConfig();
    // Restored before any check, so that the limit does not cut other file output of the test
    // program.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadFile("Config.xml"), before);
    EXPECT_FALSE(std::filesystem::exists("Config.xml.new"));
    EXPECT_FLOAT_EQ(Volume(Engine()->musicGroup), 0.9f);   // the volumes still apply
    GameSettings read;
    read.Load("Config.xml");
    EXPECT_EQ(read.musicVolume, 30);
    EXPECT_EQ(read.soundVolume, 70);
}

const char kDefaultText[] =
    "<?xml version=\"1.0\"?>\n<GameConfig Music=\"100\" Sound=\"100\" Fullscreen=\"0\">\n"
    "</GameConfig>\n";
const uid_t kNobody = 65534;

// A failed stat is recorded without stopping the test, and the caller gets a zeroed structure.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

TEST_F(SettingsFile, TheFileKeepsItsLinksModeAndOwner) {
    // Root gives the file to someone else; anyone else keeps it.
    static const uid_t other = geteuid() == 0 ? kNobody : geteuid();
    const struct {
        const char* what;
        std::function<void()> make;
        const char* written;  // the file that must hold the new settings
        mode_t mode;          // its mode afterwards; 0: not looked at
        uid_t owner;
    } cases[] = {
        {"a plain file of its own mode and owner",
         [] {
             WriteFile("Config.xml", "old");
             chmod("Config.xml", 0604);
             // A group of -1 leaves the group unchanged.
             ASSERT_EQ(chown("Config.xml", other, static_cast<gid_t>(-1)), 0);
         },
         "Config.xml", 0604, other},
        {"a link to a file in another folder",
         [] {
             std::filesystem::create_directory("real");
             WriteFile("real/settings.xml", "old");
             chmod("real/settings.xml", 0640);
             // A relative link target is resolved from the folder that holds the link, here the
             // working directory.
             std::filesystem::create_symlink("real/settings.xml", "Config.xml");
         },
         "real/settings.xml", 0640, geteuid()},
        {"a link to a file not there yet",
         [] {
             std::filesystem::create_directory("real");
             // The link dangles until the save, which has to create the target file and not put a
             // plain file in the link's place.
             std::filesystem::create_symlink(std::filesystem::absolute("real/later.xml"), "Config.xml");
         },
         "real/later.xml", 0, geteuid()},
        {"a second name of one file",
         [] {
             WriteFile("shared.xml", "old");
             std::filesystem::create_hard_link("shared.xml", "Config.xml");
         },
         "shared.xml", 0, geteuid()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case an empty working folder of its own, inside the lifetime of the
        // fixture's.
        ScratchDir folder;
        c.make();
        const bool link = std::filesystem::is_symlink("Config.xml");
        options->SaveConfig();
        EXPECT_EQ(std::filesystem::is_symlink("Config.xml"), link);
        EXPECT_EQ(ReadFile(c.written), kDefaultText);
        // Compares file identity, not content: if the save had renamed a new file over one of two
        // hard links, the names would no longer lead to the same file.
        EXPECT_TRUE(std::filesystem::equivalent("Config.xml", c.written));
        const struct stat st = StatOf(c.written);
        // The mask drops the file-type bits that st_mode also holds.
        if (c.mode) {
            EXPECT_EQ(st.st_mode & 07777, c.mode);
        }
        EXPECT_EQ(st.st_uid, c.owner);
        // Goes into subfolders because a scratch file could also be left beside a link's target.
        for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
            EXPECT_NE(entry.path().extension(), ".new") << entry.path();
    }
}

// Makes this thread reach files as an unprivileged user for the object's
// life, when the tests run as root (who may write into any folder).
class UnprivilegedFiles {
public:
    // setfsuid changes only the id used for file access, so the effective user stays root and the
    // destructor can switch back. The call reports no error, so switched says only that it was
    // tried; Unprivileged asks with the invalid id -1, which changes nothing and returns the
    // current one.
    UnprivilegedFiles() {
        if (geteuid() != 0) return;
        setfsuid(kNobody);
        switched = true;
    }
    ~UnprivilegedFiles() {
        if (switched) setfsuid(0);
    }
    // Whether files are now reached as someone without root's rights.
    bool Unprivileged() const { return geteuid() != 0 || static_cast<uid_t>(setfsuid(-1)) == kNobody; }

private:
    bool switched = false;
};

const char kOldText[] =
    "<?xml version=\"1.0\"?>\n<GameConfig Music=\"30\" Sound=\"70\" Fullscreen=\"1\">\n"
    "</GameConfig>\n";

// Saves while files may grow to limit bytes only. The signal such a limit
// sends is left as it is: the save must not end the process.
void SaveWithSizeLimit(COptionMenu* options, rlim_t limit) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // A soft limit may not exceed the hard one, so RLIM_INFINITY here means as much as the process
    // is allowed.
    small.rlim_cur = std::min(limit, saved.rlim_max);
    setrlimit(RLIMIT_FSIZE, &small);
    options->SaveConfig();
    setrlimit(RLIMIT_FSIZE, &saved);
}

// Limits at which the default text (two bytes longer than kOldText) fails:
// at once, part-way through the old bytes, and just past their end.
const rlim_t kFailingLimits[] = {0, 16, sizeof kOldText};

TEST_F(SettingsFile, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    WriteFile("Config.xml", "old");
    chmod("Config.xml", 0666);
    // Without write permission on the folder no name can be added or renamed in it, but the file
    // itself still accepts writes.
    chmod(".", 0555);
    {
        UnprivilegedFiles user;
        if (!user.Unprivileged()) {
            // The folder's mode is restored before skipping, so that the folder can be emptied
            // again.
            chmod(".", 0700);
            GTEST_SKIP() << "this thread cannot give up root's rights over files";
        }
        // The folder takes no new file from this writer: no scratch file either.
        const int probe = open("probe", O_WRONLY | O_CREAT, 0666);
        EXPECT_EQ(probe, -1);
        EXPECT_EQ(errno, EACCES);
        if (probe >= 0) close(probe);
        // A write that fails keeps the old bytes.
        for (rlim_t limit : kFailingLimits) {
            SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
            // All three limits are shorter than the default text, so each of these saves fails.
            SaveWithSizeLimit(options, limit);
            EXPECT_EQ(ReadFile("Config.xml"), "old");
        }
        // With no limit in the way, the same writer must now succeed by writing into the existing
        // file.
        options->SaveConfig();
    }
    chmod(".", 0700);
    EXPECT_EQ(ReadFile("Config.xml"), kDefaultText);
}

TEST_F(SettingsFile, AFileThePlayerMadeReadOnlyIsNotReplaced) {
    const std::string before = "read-only";
    WriteFile("Config.xml", before);
    // Owning the folder lets the thread create and rename files there, so replacing the read-only
    // file would be possible. The test is that the save does not do it.
    if (geteuid() == 0) {   // the folder and the file belong to the user the thread becomes
        ASSERT_EQ(chown(".", kNobody, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chown("Config.xml", kNobody, static_cast<gid_t>(-1)), 0);
    }
    chmod("Config.xml", 0444);
    {
        UnprivilegedFiles user;
        if (!user.Unprivileged()) GTEST_SKIP() << "this thread cannot give up root's rights over files";
        // The folder takes new files from this writer; the file cannot be opened for writing.
        const int probe = open("probe", O_WRONLY | O_CREAT, 0666);
        EXPECT_GE(probe, 0);
        if (probe >= 0) close(probe);
        unlink("probe");
        // Confirms the precondition: it is the file's own mode that refuses the write.
        EXPECT_EQ(open("Config.xml", O_WRONLY), -1);
        EXPECT_EQ(errno, EACCES);
        options->SaveConfig();
    }
    EXPECT_EQ(ReadFile("Config.xml"), before);
    EXPECT_EQ(StatOf("Config.xml").st_mode & 07777, 0444u);
    EXPECT_FALSE(std::filesystem::exists("Config.xml.new"));
}

TEST_F(SettingsFile, ADirectWriteThatFailsKeepsTheOldBytes) {
    // Both sizes count the terminating zero, so the last failing limit is one byte past the old
    // text and, with a new text two bytes longer, one byte short of its end. That save fails after
    // overwriting all the old bytes.
    ASSERT_GT(sizeof kDefaultText, sizeof kOldText);
    for (rlim_t limit : kFailingLimits) {
        SCOPED_TRACE("files limited to " + std::to_string(limit) + " bytes");
        ScratchDir folder;
        WriteFile("shared.xml", kOldText);
        std::filesystem::create_hard_link("shared.xml", "Config.xml");   // no rename for two names
        SaveWithSizeLimit(options, limit);
        EXPECT_EQ(ReadFile("Config.xml"), kOldText);
        EXPECT_TRUE(std::filesystem::equivalent("Config.xml", "shared.xml"));
        EXPECT_FALSE(std::filesystem::exists("Config.xml.new"));
    }
    // A text shorter than the old one is written whole and cuts the file to its length.
    ScratchDir folder;
    // The 500 extra characters would remain after the new text if the file were not cut to length.
    WriteFile("shared.xml", std::string(kOldText) + std::string(500, '#'));
    std::filesystem::create_hard_link("shared.xml", "Config.xml");
    SaveWithSizeLimit(options, RLIM_INFINITY);
    EXPECT_EQ(ReadFile("shared.xml"), kDefaultText);
}

TEST_F(SettingsFile, ALeftoverScratchFolderLeavesTheSaveToTheDirectWrite) {
    WriteFile("Config.xml", "old");
    // A folder under the scratch file's name keeps a file from being created there, so the save
    // has to write to Config.xml directly and leave the folder alone.
    std::filesystem::create_directory("Config.xml.new");
    options->SaveConfig();
    EXPECT_EQ(ReadFile("Config.xml"), kDefaultText);
    EXPECT_TRUE(std::filesystem::is_directory("Config.xml.new"));
}

}  // namespace

namespace {

// A folder named "Config.xml" reads like a missing file and takes no write:
// the defaults apply, the save changes nothing in it and nothing beside it.
TEST_F(SettingsFile, AFolderNamedLikeTheFileReadsAsMissingAndIsLeftAlone) {
    std::filesystem::create_directory("Config.xml");
    WriteFile("Config.xml/inside.txt", "kept");
    // All three values differ from the defaults, so the checks after Load prove that the defaults
    // were really put back.
    g_settings.musicVolume = 30;
    g_settings.soundVolume = 70;
    g_settings.fullscreen = true;
    ASSERT_NO_THROW(g_settings.Load());
    EXPECT_EQ(g_settings.musicVolume, 100);
    EXPECT_EQ(g_settings.soundVolume, 100);
    EXPECT_FALSE(g_settings.fullscreen);

    g_settings.musicVolume = 40;
    ASSERT_NO_THROW(options->SaveConfig());
    EXPECT_FLOAT_EQ(Volume(Engine()->musicGroup), 0.4f);   // the volumes still apply
    EXPECT_TRUE(std::filesystem::is_directory("Config.xml"));
    EXPECT_EQ(ReadFile("Config.xml/inside.txt"), "kept");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // The whole listing is compared, so any scratch file left beside the folder would show up.
    EXPECT_EQ(names, std::vector<std::string>{"Config.xml"});
}

}  // namespace
