/*
 * These tests check what SoundUtil asks of the sound engine, using the engine's event list rather
 * than real sound. The two switches live in the settings store under "bMusic" and "bAudio", and
 * SoundUtil consults them when it is called. A test sets the switches, empties the list with
 * heard(), makes its calls and compares what was added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "public/toolkit/SoundUtil.h"

using engine::AudioEngine;

namespace {

class SoundUtilTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(dir);
    }
    // Writes to the store directly, past SoundUtil, so tests can change the switches without
    // causing any sound events.
    static void switches(bool music, bool effects) {
        engine::SettingsStore::getInstance()->setBoolForKey("bMusic", music);
        engine::SettingsStore::getInstance()->setBoolForKey("bAudio", effects);
    }
    // What was asked of the sound engine since the last look, as "kind file" lines.
    static std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (const AudioEngine::Event& e : AudioEngine::getInstance()->events()) {
            switch (e.kind) {
                case AudioEngine::EventKind::PlayMusic: out.push_back("music " + e.file + (e.loop ? " loop" : "")); break;
                case AudioEngine::EventKind::PlayEffect: out.push_back("effect " + e.file + (e.loop ? " loop" : "")); break;
                case AudioEngine::EventKind::PauseMusic: out.push_back("pause"); break;
                case AudioEngine::EventKind::ResumeMusic: out.push_back("resume"); break;
                case AudioEngine::EventKind::StopMusic: out.push_back("stop"); break;
                case AudioEngine::EventKind::StopAllEffects: out.push_back("stop effects"); break;
                // Other kinds, such as the preloads of the first use, are left out, so they cannot
                // disturb a comparison.
                default: break;
            }
        }
        // Reading also empties the list. Calling heard() and ignoring its result is therefore how
        // a test discards earlier events.
        AudioEngine::getInstance()->clearEvents();
        return out;
    }
};

TEST_F(SoundUtilTest, TheFirstUsePreloadsTheMenuMusicAndEveryEffectOnce) {
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    EXPECT_EQ(SoundUtil::shareSoundUtil(), sound);
    std::vector<std::string> effects;
    std::vector<std::string> music;
    // Reads the events directly because heard() leaves preloads out.
    for (const AudioEngine::Event& e : AudioEngine::getInstance()->events()) {
        if (e.kind == AudioEngine::EventKind::PreloadEffect) effects.push_back(e.file);
        if (e.kind == AudioEngine::EventKind::PreloadMusic) music.push_back(e.file);
    }
    EXPECT_EQ(music, std::vector<std::string>{"bg_main.mp3"});
    // Must be an ASSERT: the fixed indexes below would read past the end of a shorter list.
    ASSERT_EQ(effects.size(), 27u);
    EXPECT_EQ(effects.front(), "sound_btn.mp3");
    EXPECT_EQ(effects[10], "sound_tab.mp3");
    EXPECT_EQ(effects[19], "bg_game1.mp3");
    EXPECT_EQ(effects.back(), "sound_bs2.mp3");
    EXPECT_TRUE(AudioEngine::getInstance()->isEffectLoaded("sound_cardturn.mp3"));

    // Destroying the instance also unloads the effects it had preloaded.
    SoundUtil::destroyInstance();
    EXPECT_FALSE(AudioEngine::getInstance()->isEffectLoaded("sound_cardturn.mp3"));
}

TEST_F(SoundUtilTest, TheSwitchesSilenceWhatTheyShould) {
    struct Row {
        const char* name;
        bool music;
        bool effects;
        std::vector<std::string> heard;
    };
    // The switches hold back only what would start a sound: playing either kind, and resuming
    // music. Pausing and stopping reach the engine in every row, even with both switches off.
    const Row rows[] = {
        {"both on", true, true,
         {"music bg_main.mp3 loop", "effect sound_btn.mp3", "pause", "resume", "stop effects", "stop"}},
        {"music off", false, true, {"effect sound_btn.mp3", "pause", "stop effects", "stop"}},
        {"effects off", true, false, {"music bg_main.mp3 loop", "pause", "resume", "stop effects", "stop"}},
        {"both off", false, false, {"pause", "stop effects", "stop"}},
    };
    // One instance serves all rows, so it has to follow switch values that change in the store
    // after it was created.
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        switches(row.music, row.effects);
        heard();
        sound->playBgMusic("bg_main.mp3");
        sound->playEffectMusic("sound_btn.mp3");
        sound->pauseBgMusic();
        sound->resumeBgMusic();
        sound->stopAllEffects();
        // Stopping comes last so that no tune is left over: a tune still playing would keep the
        // next row's music from starting.
        sound->stopBgMusic();
        EXPECT_EQ(heard(), row.heard);
    }
}

TEST_F(SoundUtilTest, ASecondTuneWaitsUntilTheFirstIsStopped) {
    switches(true, true);
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    heard();
    sound->playBgMusic("bg_main.mp3");
    // Ignored while the first tune plays: it is neither swapped in nor queued, so it has to be
    // asked for again after the stop.
    sound->playBgMusic("bg_game2.mp3");
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicFile(), "bg_main.mp3");
    sound->stopBgMusic();
    sound->playBgMusic("bg_game2.mp3");
    EXPECT_EQ(heard(), (std::vector<std::string>{"music bg_main.mp3 loop", "stop", "music bg_game2.mp3 loop"}));
}

TEST_F(SoundUtilTest, FlippingASwitchStoresItAndCountsAtOnce) {
    switches(true, true);
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    // The return value is the new state, so flipping from on gives false and flipping back gives
    // true.
    EXPECT_FALSE(sound->chgMusicStates());
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("bMusic", true));
    EXPECT_TRUE(sound->chgMusicStates());
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("bMusic", false));

    sound->chgAudioStates();
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("bAudio", true));
    // Discards the events of the flips themselves, leaving only the two effects asked for below.
    heard();
    sound->playEffectMusic("sound_money.mp3");
    sound->chgAudioStates();
    sound->playEffectMusic("sound_win.mp3");
    // The first effect was asked for while the switch was off and is lost, not played later when
    // the switch comes back on.
    EXPECT_EQ(heard(), std::vector<std::string>{"effect sound_win.mp3"});
}

}  // namespace
