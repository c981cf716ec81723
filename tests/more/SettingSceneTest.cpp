/*
 * Presses the switches of the settings screen and checks the stored value, the state the switch
 * shows and the side effects on music, click sound and host. Settings are written to the store
 * before a scene is built, because a switch takes its first state from there. Audio events and
 * host calls are read from logs that keep growing, so the tests compare counts from before and
 * after a press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MoreFixture.h"
#include "app/HostServices.h"
#include "app/LocalHostServices.h"
#include "audio/AudioEngine.h"
#include "more/MoreScene.h"
#include "more/SettingScene.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/MyMenuItem.h"

namespace {

using moretest::MoreTest;

class SettingSceneTest : public MoreTest {
protected:
    static engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }
    SettingScene* screen() const { return childOf<SettingScene>(running()); }
    // Null when the settings scene isn't running or has no item with that tag. The close button is
    // found this way too, as it shares the menu.
    MyMenuItem* toggle(int tag) const {
        return screen() ? find<MyMenuItem>(screen(), {SettingScene::kTagPanel, SettingScene::kTagMenu, tag}) : nullptr;
    }
    void press(int tag) {
        // A failed ASSERT leaves press alone, not the calling test.
        ASSERT_NE(toggle(tag), nullptr) << tag;
        tapNode(toggle(tag));
    }
    // Counts the button sound over the whole log; callers subtract an earlier count.
    static int clicks() {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getInstance()->events()) {
            if (e.kind == engine::AudioEngine::EventKind::PlayEffect && e.file == "sound_btn.mp3") ++n;
        }
        return n;
    }
    static int doServicesCalls() {
        auto* host = dynamic_cast<LocalHostServices*>(HostServices::getInstance());
        int n = 0;
        if (host) {
            // The comparison adds 1 or 0. With another kind of host the result stays 0.
            for (const auto& call : host->calls()) n += call.method == "doServices";
        }
        return n;
    }
};

// Each row stores a value, builds a fresh scene and presses one switch. The stored result and the
// shown state are separate columns of the check, since the animation switch moves although its
// setting remains false.
TEST_F(SettingSceneTest, EachSwitchShowsItsSettingAndFlipsIt) {
    struct Row {
        const char* name;
        int tag;
        const char* key;
        bool before;
        bool after;  // once pressed
        int services;
    };
    const Row rows[] = {
        {"sound effects on", SettingScene::kTagAudio, "bAudio", false, true, 0},
        {"music off", SettingScene::kTagMusic, "bMusic", true, false, 0},
        {"music on", SettingScene::kTagMusic, "bMusic", false, true, 0},
        {"notices on, then the host hears of it", SettingScene::kTagMessage, "bMessage", false, true, 1},
        {"the match animation stays off", SettingScene::kTagAnim, "kAnim", true, false, 0},
        {"effects off", SettingScene::kTagEffects, "bEffShow", true, false, 0},
    };
    open([] { return SettingScene::scene(); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        settings()->setBoolForKey(row.key, row.before);
        // The running scene already took its states from the store, so a new one is needed to show
        // row.before.
        engine::Director::getInstance()->replaceScene(SettingScene::scene());
        frames(2);
        settle();
        ASSERT_NE(toggle(row.tag), nullptr);
        EXPECT_EQ(toggle(row.tag)->iNowStates, row.before ? 1 : 0);
        const int services = doServicesCalls();

        press(row.tag);

        // The fallback is the opposite of the expected value, so a key that was never written
        // fails the check.
        EXPECT_EQ(settings()->getBoolForKey(row.key, !row.after), row.after);
        EXPECT_EQ(toggle(row.tag)->iNowStates, row.before ? 0 : 1) << "the switch moves whatever was stored";
        EXPECT_EQ(doServicesCalls() - services, row.services);
        if (row.tag == SettingScene::kTagMusic) {
            auto* audio = engine::AudioEngine::getInstance();
            // Pressing the music switch acts on playback at once: off stops it, on starts
            // bg_main.mp3.
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), row.after);
            if (row.after) { EXPECT_EQ(audio->getBackgroundMusicFile(), "bg_main.mp3"); }
        }
    }
}

// A single press can't tell "writes false" from "flips", as true becomes false either way. The
// second press does: the setting remains false while the switch returns to 1.
TEST_F(SettingSceneTest, TheAnimationSettingStaysOffAfterTwoPresses) {
    settings()->setBoolForKey("kAnim", true);
    open([] { return SettingScene::scene(); });
    press(SettingScene::kTagAnim);
    press(SettingScene::kTagAnim);
    EXPECT_FALSE(settings()->getBoolForKey("kAnim", true));
    EXPECT_EQ(toggle(SettingScene::kTagAnim)->iNowStates, 1) << "two flips of a switch that started on";
}

TEST_F(SettingSceneTest, EveryPressClicksOnceAndCloseGoesBackToTheMenu) {
    // The clicks are counted with the sound effects setting on.
    settings()->setBoolForKey("bAudio", true);
    open([] { return SettingScene::scene(); });
    const int before = clicks();
    press(SettingScene::kTagEffects);
    press(SettingScene::kTagMessage);
    EXPECT_EQ(clicks() - before, 2);

    tapNode(toggle(SettingScene::kTagClose));
    EXPECT_NE(findInScene<MoreScene>({MoreScene::kTag}), nullptr) << dump();
}

}  // namespace
