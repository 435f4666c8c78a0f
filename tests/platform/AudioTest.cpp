/*
 * Checks the game's sound layer by its results: sounds are made from Ogg bytes in memory, played
 * into channel groups, and judged by the level of the mixed samples or by the list of playing
 * channels. The fixture runs on the no-sound output, so playback moves forward as a test pulls
 * frames and positions can be counted exactly. The later tests build their own systems to cover
 * start-up with and without a device. The environment variable for the driver and the test hooks
 * are shared by the whole process, so tests that change them put a usable state back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioTestHooks.h"
#include "support/FixtureFiles.h"

namespace audiotest = platform::audiotest;

namespace {

using testsupport::MakeOgg;

// A system as the game makes it, on the no-sound output so that the test
// alone pulls the mix.
class AudioLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
        // The output type has to be chosen before init, which starts whichever output is selected
        // at that point.
        ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
        ASSERT_EQ(system->createChannelGroup(nullptr, &music), FMOD_OK);
        ASSERT_EQ(system->createChannelGroup(nullptr, &effects), FMOD_OK);
    }
    void TearDown() override {
        // The pointer is still null when creation failed in SetUp, and TearDown runs even then.
        // The hooks are reset either way, so a forced result can't reach the next test.
        if (system) system->release();
        audiotest::ResetHooks();
    }

    // A sound made the way the game loads one from a package.
    FMOD_RESULT Create(const std::string& bytes, FMOD::Sound** sound) {
        FMOD_CREATESOUNDEXINFO info;
        std::memset(&info, 0, sizeof info);
        info.cbsize = sizeof info;
        // FMOD_OPENMEMORY passes a bare pointer, so the byte count has to travel in this
        // structure. Everything else stays zero from the memset.
        info.length = static_cast<unsigned int>(bytes.size());
        return system->createSound(bytes.data(), FMOD_OPENMEMORY, &info, sound);
    }
    FMOD::Sound* Load(const std::string& bytes) {
        FMOD::Sound* sound = nullptr;
        // EXPECT is used because ASSERT returns without a value and can't stand in a function that
        // returns one. After a failure the caller gets whatever Create left in the pointer.
        EXPECT_EQ(Create(bytes, &sound), FMOD_OK);
        return sound;
    }
    std::vector<float> Mix(int frames) {
        // Each frame is a left and a right sample, so 4800 frames give 9600 floats.
        std::vector<float> out(2 * static_cast<size_t>(frames));
        EXPECT_EQ(audiotest::Mix(system, out.data(), frames), FMOD_OK);
        return out;
    }
    // The start index counts samples, not frames, and must be below the size, or the division is
    // by zero.
    static double Rms(const std::vector<float>& samples, size_t from = 0) {
        double sum = 0;
        for (size_t i = from; i < samples.size(); ++i) sum += samples[i] * samples[i];
        return std::sqrt(sum / static_cast<double>(samples.size() - from));
    }

    FMOD::System* system = nullptr;
    FMOD::ChannelGroup* music = nullptr;
    FMOD::ChannelGroup* effects = nullptr;
};

TEST_F(AudioLayer, GroupVolumeChangesPlayingSoundAtOnce) {
    for (float volume : {0.5f, 0.25f, 0.0f}) {
        SCOPED_TRACE(volume);
        FMOD::Sound* tone = Load(MakeOgg(2, 44100, 1.0));
        FMOD::ChannelControl* control = music;  // the way the options screen reaches it
        // The group outlives each round, so its volume is put back to 1 before the reference level
        // is measured; otherwise the second round would start at 0.5.
        ASSERT_EQ(control->setVolume(1.0f), FMOD_OK);
        ASSERT_EQ(system->playSound(tone, music, false, nullptr), FMOD_OK);
        double full = Rms(Mix(4800));
        ASSERT_GT(full, 0.3);
        ASSERT_EQ(control->setVolume(volume), FMOD_OK);
        // Comparing a ratio makes the check independent of the tone's own level: for 0.25 the
        // second mix must lie between 0.23 and 0.27 of the first.
        EXPECT_NEAR(Rms(Mix(4800)) / full, volume, 0.02);
        tone->release();
    }
}

TEST_F(AudioLayer, VolumeIsKeptWithinZeroToOne) {
    struct Case { float set, read; };
    for (Case c : {Case{0.4f, 0.4f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{NAN, 0.0f}}) {
        // Starts outside the allowed range, so a getVolume that writes nothing can't pass for a
        // result.
        float read = -1;
        ASSERT_EQ(effects->setVolume(c.set), FMOD_OK);
        ASSERT_EQ(effects->getVolume(&read), FMOD_OK);
        EXPECT_EQ(read, c.read) << c.set;
    }
}

// A 0.1 s tone at 22050 Hz, converted to the mix rate, played twice with one setMode.
TEST_F(AudioLayer, LoopModeStaysWithTheSound) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        FMOD::Sound* tone = Load(MakeOgg(1, 22050, 0.1));
        const int length = static_cast<int>(audiotest::SoundFrames(tone));
        // The length counts frames after conversion. At a mix rate of 48000 that is about 4800,
        // where the unconverted 0.1 s would be 2205.
        EXPECT_NEAR(length, audiotest::MixRate(system) / 10, 64);
        ASSERT_EQ(tone->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF), FMOD_OK);
        for (int start = 0; start < 2; ++start) {
            ASSERT_EQ(system->playSound(tone, effects, false, nullptr), FMOD_OK);
            std::vector<float> mixed = Mix(3 * length);
            if (loop) {
                // The last 1000 samples are 500 frames near the end of the third pass, where only
                // a repeating sound is still heard. The first play keeps running, so the second
                // start finds two channels.
                EXPECT_GT(Rms(mixed, mixed.size() - 1000), 0.2);
                EXPECT_EQ(audiotest::PlayingChannels(system).size(), static_cast<size_t>(start + 1));
            } else {
                // Two samples per frame put this index at the frame where the tone ends; from
                // there on the mix must be exactly zero.
                EXPECT_EQ(Rms(mixed, 2 * static_cast<size_t>(length)), 0.0);
                EXPECT_TRUE(audiotest::PlayingChannels(system).empty());
            }
        }
        // The looped round ends with two channels still running, and the next round expects an
        // empty list, so release has to end them.
        tone->release();
    }
}

TEST_F(AudioLayer, ReleaseStopsEveryPlayOfTheSound) {
    FMOD::Sound* tone = Load(MakeOgg(2, 44100, 1.0));
    FMOD::Sound* other = Load(MakeOgg(2, 44100, 1.0));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(system->playSound(tone, effects, false, nullptr), FMOD_OK);
    ASSERT_EQ(system->playSound(other, music, false, nullptr), FMOD_OK);
    ASSERT_EQ(audiotest::PlayingChannels(system).size(), 4u);
    // Moves all four plays past their start, so the release meets sounds in mid-play.
    Mix(480);

    ASSERT_EQ(FMOD::ReleaseSound(tone), FMOD_OK);
    std::vector<audiotest::ChannelInfo> left = audiotest::PlayingChannels(system);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].sound, other);
    EXPECT_EQ(left[0].group, music);

    ASSERT_EQ(FMOD::ReleaseSound(other), FMOD_OK);
    EXPECT_EQ(Rms(Mix(480)), 0.0);
    EXPECT_EQ(FMOD::ReleaseSound(nullptr), FMOD_ERR_INVALID_PARAM);
}

TEST_F(AudioLayer, SoundOutlivesTheCallersBuffer) {
    std::string bytes = MakeOgg(2, 44100, 0.5);
    char* buffer = new char[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    FMOD_CREATESOUNDEXINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbsize = sizeof info;
    info.length = static_cast<unsigned int>(bytes.size());
    FMOD::Sound* tone = nullptr;
    ASSERT_EQ(system->createSound(buffer, FMOD_OPENMEMORY, &info, &tone), FMOD_OK);
    // Overwriting before the delete matters: freed memory often keeps its old bytes, and a sound
    // still reading from the buffer could then seem to work.
    std::memset(buffer, 0x5A, bytes.size());
    delete[] buffer;

    ASSERT_EQ(system->playSound(tone, effects, false, nullptr), FMOD_OK);
    EXPECT_GT(Rms(Mix(4800)), 0.3);
    tone->release();
}

TEST_F(AudioLayer, DamagedDataGivesNullSoundAndError) {
    const std::string good = MakeOgg(2, 44100, 0.2);
    std::string scrambled = good;
    // The XOR value is not zero, so every one of the first 64 bytes changes while the length stays
    // the same.
    for (size_t i = 0; i < 64; ++i) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x3C);
    struct Case { const char* name; std::string bytes; FMOD_RESULT result; };
    // Bytes that can't be decoded give a format error, but a length of zero is refused as a bad
    // argument.
    const Case cases[] = {
        {"text", "plainly not a sound file", FMOD_ERR_FORMAT},
        {"first page cut", good.substr(0, 40), FMOD_ERR_FORMAT},
        {"headers scrambled", scrambled, FMOD_ERR_FORMAT},
        {"empty", "", FMOD_ERR_INVALID_PARAM},
    };
    int marker = 0;
    for (const Case& c : cases) {
        // The address only serves as a non-null value and is never followed. With a null start, a
        // createSound that leaves the pointer alone would pass.
        FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(&marker);  // must be overwritten
        EXPECT_EQ(Create(c.bytes, &sound), c.result) << c.name;
        EXPECT_EQ(sound, nullptr) << c.name;
    }
}

TEST_F(AudioLayer, HundredFirstPlayTakesOverOldestOneShot) {
    FMOD::Sound* looped = Load(MakeOgg(1, 44100, 0.5));
    FMOD::Sound* first = Load(MakeOgg(1, 44100, 0.5));
    FMOD::Sound* rest = Load(MakeOgg(1, 44100, 0.5));
    FMOD::Sound* newest = Load(MakeOgg(1, 44100, 0.5));
    looped->setMode(FMOD_LOOP_NORMAL);
    ASSERT_EQ(system->playSound(looped, music, false, nullptr), FMOD_OK);
    ASSERT_EQ(system->playSound(first, effects, false, nullptr), FMOD_OK);
    // One looped play, one of the first sound and these 98 fill the 100 channels given to init.
    // Separate sounds let the count below tell which play was replaced.
    for (int i = 0; i < 98; ++i) ASSERT_EQ(system->playSound(rest, effects, false, nullptr), FMOD_OK);

    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(newest, effects, false, &channel), FMOD_OK);
    EXPECT_NE(channel, nullptr);
    int counts[4] = {};
    for (const audiotest::ChannelInfo& c : audiotest::PlayingChannels(system)) {
        FMOD::Sound* sounds[] = {looped, first, rest, newest};
        for (int s = 0; s < 4; ++s) counts[s] += c.sound == sounds[s];
    }
    EXPECT_EQ(counts[0], 1);   // the older looped play stays
    EXPECT_EQ(counts[1], 0);   // the oldest one-shot gave way
    EXPECT_EQ(counts[2], 98);
    EXPECT_EQ(counts[3], 1);
}

TEST_F(AudioLayer, HundredFirstPlayFailsWhenEveryChannelLoops) {
    FMOD::Sound* looped = Load(MakeOgg(1, 44100, 0.1));
    looped->setMode(FMOD_LOOP_NORMAL);
    // With every channel looping there is no one-shot to replace, so the next play must fail and
    // leave all 100 running.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(system->playSound(looped, effects, false, nullptr), FMOD_OK);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(looped, effects, false, &channel), FMOD_ERR_CHANNEL_ALLOC);
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(audiotest::PlayingChannels(system).size(), 100u);
}

// The start-up sequence against SDL's drivers: the dummy device, and a
// driver that does not exist (no device at all).
TEST(AudioOutput, NoDeviceGivesSilentOutputThatStillPlays) {
    struct Case { const char* driver; int drivers; bool chooseNoSound; FMOD_RESULT init; bool device; };
    const Case cases[] = {
        {"dummy", 1, false, FMOD_OK, true},
        {"no-such-driver", 0, true, FMOD_OK, false},
        {"no-such-driver", 0, false, FMOD_ERR_OUTPUT_INIT, false},
    };
    const std::string tone = MakeOgg(2, 44100, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + (c.chooseNoSound ? " no-sound" : " auto"));
        // SDL reads this variable when its audio starts, so it is set before the system is
        // created.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        FMOD::System* system = nullptr;
        ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
        int drivers = -1;
        ASSERT_EQ(system->getNumDrivers(&drivers), FMOD_OK);
        EXPECT_EQ(drivers, c.drivers);
        if (c.chooseNoSound) {
            ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        }
        // In the last case init fails, yet the steps below must still succeed: the game can go on
        // loading and playing without sound.
        EXPECT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), c.init);
        EXPECT_EQ(audiotest::DeviceOpen(system), c.device);

        FMOD::ChannelGroup* effects = nullptr;
        ASSERT_EQ(system->createChannelGroup(nullptr, &effects), FMOD_OK);
        FMOD_CREATESOUNDEXINFO info;
        std::memset(&info, 0, sizeof info);
        info.cbsize = sizeof info;
        info.length = static_cast<unsigned int>(tone.size());
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(tone.data(), FMOD_OPENMEMORY, &info, &sound), FMOD_OK);
        // Looping keeps the play in the list however much an open device has already consumed.
        sound->setMode(FMOD_LOOP_NORMAL);
        ASSERT_EQ(system->playSound(sound, effects, false, nullptr), FMOD_OK);
        std::vector<audiotest::ChannelInfo> playing = audiotest::PlayingChannels(system);
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0].group, effects);
        EXPECT_TRUE(playing[0].loop);
        system->release();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioOutput, HooksMakeStartUpFail) {
    audiotest::hooks().createResult = FMOD_ERR_INTERNAL;
    FMOD::System* system = reinterpret_cast<FMOD::System*>(&system);
    EXPECT_EQ(FMOD_System_Create(&system), FMOD_ERR_INTERNAL);
    EXPECT_EQ(system, nullptr);
    // Needed here because the plain TEST has no TearDown, and the next create would fail again
    // with the hook still set.
    audiotest::ResetHooks();

    ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
    int drivers = -1;
    audiotest::hooks().driverCount = 0;
    EXPECT_EQ(system->getNumDrivers(&drivers), FMOD_OK);
    EXPECT_EQ(drivers, 0);
    // The first hook changes only the count and the call still succeeds; this one makes the call
    // itself fail.
    audiotest::hooks().driversResult = FMOD_ERR_INTERNAL;
    EXPECT_EQ(system->getNumDrivers(&drivers), FMOD_ERR_INTERNAL);
    audiotest::ResetHooks();
    system->release();
}

}  // namespace
