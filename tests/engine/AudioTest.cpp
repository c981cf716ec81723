/*
 * Drives the audio engine through its singleton and checks the requests it records, rather than
 * any sound. The first test makes one request of nearly every kind and compares the whole event
 * list, row by row, with a table. The other two follow the state the engine keeps between calls:
 * whether music plays, which file it last had, the volumes and the loaded effects. Events pile up
 * in the shared instance until they are cleared, so each test needs an instance of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEngine.h"

namespace {

using engine::AudioEngine;
using Kind = AudioEngine::EventKind;

class AudioTest : public ::testing::Test {
protected:
    // Dropping the instance on both sides gives each test an empty event list, no music and full
    // volume, whatever ran before it.
    void SetUp() override { AudioEngine::destroyInstance(); }
    void TearDown() override { AudioEngine::destroyInstance(); }
    AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioTest, RequestsAreRecordedWithFileLoopAndStamp) {
    // The stamp source reads this local by reference, so assigning to it moves the stamp of later
    // requests: the preloads get 0, the next two requests 3 and the rest 10.
    int64_t frame = 0;
    audio()->setStampSource([&frame] { return frame; });
    audio()->preloadBackgroundMusic("bg_main.mp3");
    audio()->preloadEffect("sound_btn.mp3");
    frame = 3;
    audio()->playBackgroundMusic("bg_main.mp3", true);
    const unsigned first = audio()->playEffect("sound_btn.mp3");
    frame = 10;
    const unsigned second = audio()->playEffect("bg_game3.mp3");
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic();
    audio()->unloadEffect("sound_btn.mp3");
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);

    // Pause, resume and stop take no file name, yet their events are expected to carry that of the
    // current music. Stopping all effects concerns no single file and leaves it empty.
    struct Expected {
        Kind kind;
        const char* file;
        bool loop;
        int64_t stamp;
    } expected[] = {
        {Kind::PreloadMusic, "bg_main.mp3", false, 0},
        {Kind::PreloadEffect, "sound_btn.mp3", false, 0},
        {Kind::PlayMusic, "bg_main.mp3", true, 3},
        {Kind::PlayEffect, "sound_btn.mp3", false, 3},
        {Kind::PlayEffect, "bg_game3.mp3", false, 10},
        {Kind::PauseMusic, "bg_main.mp3", false, 10},
        {Kind::ResumeMusic, "bg_main.mp3", false, 10},
        {Kind::StopAllEffects, "", false, 10},
        {Kind::StopMusic, "bg_main.mp3", false, 10},
        {Kind::UnloadEffect, "sound_btn.mp3", false, 10},
    };
    const std::vector<AudioEngine::Event> events = audio()->events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_EQ(events[i].file, expected[i].file) << i;
        EXPECT_EQ(events[i].loop, expected[i].loop) << i;
        EXPECT_EQ(events[i].stamp, expected[i].stamp) << i;
        EXPECT_EQ(events[i].sequence, i + 1) << i;
    }
    // Rows 3 and 4 are the two effect plays; their ids must be the handles the caller was given.
    EXPECT_EQ(events[3].id, first);
    EXPECT_EQ(events[4].id, second);

    audio()->clearEvents();
    EXPECT_TRUE(audio()->events().empty());
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    struct Step {
        const char* action;
        bool playing;
    } steps[] = {
        {"pause", false},  // nothing playing: pausing changes nothing
        {"resume", false},
        {"play", true},
        {"pause", false},
        {"resume", true},
        {"stop", false},
        {"resume", false},
        {"play", true},
        {"play", true},
    };
    // The steps share one engine, so a row depends on those above it: resume restarts paused music
    // but does nothing after a stop.
    for (const Step& s : steps) {
        const std::string a = s.action;
        if (a == "play") audio()->playBackgroundMusic("bg_game1.mp3", true);
        if (a == "pause") audio()->pauseBackgroundMusic();
        if (a == "resume") audio()->resumeBackgroundMusic();
        if (a == "stop") audio()->stopBackgroundMusic();
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), s.playing) << a;
    }
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "bg_game1.mp3");
}

TEST_F(AudioTest, VolumesAreClampedAndEffectsTrackLoading) {
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        audio()->setBackgroundMusicVolume(c.in);
        audio()->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.out) << c.in;
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.out) << c.in;
        // The recorded volume is the clamped one, not the argument: 3.0 is logged as 1.0.
        EXPECT_FLOAT_EQ(audio()->events().back().volume, c.out) << c.in;
    }

    audio()->preloadEffect("sound_win.mp3");
    EXPECT_TRUE(audio()->isEffectLoaded("sound_win.mp3"));
    audio()->unloadEffect("sound_win.mp3");
    EXPECT_FALSE(audio()->isEffectLoaded("sound_win.mp3"));
}

}  // namespace
