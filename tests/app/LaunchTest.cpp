/*
 * Launches the app and checks what that leaves in the engine's singletons: screen fit, search
 * paths, first-run settings, the resource decoder, the running scene and the polling dialogs. A
 * test prepares settings or files first, then calls launchWithFrame(), then reads the singletons
 * back. Tests that launch more than once drop the director and reset the app or the platform in
 * between, so that one launch does not colour the next. Scene timing is driven by counted frame()
 * calls, not by the clock.
 */
#include "AppTestSupport.h"

#include "app/SecureSettings.h"
#include "base/Log.h"
#include "director/Director.h"
#include "login/LoginScene.h"
#include "login/WelcomeScene.h"
#include "net/PollingUi.h"
#include "node/Scene.h"
#include "public/toolkit/DialogPollingUi.h"
#include "app/Xxtea.h"
#include "sprite/Sprite.h"
#include "sprite/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using apptest::AppTest;

// The layer a scene shows (the scenes here hold exactly one).
engine::Node* layerOf(engine::Scene* scene) {
    // front() on an empty list is undefined. With null returned instead, the dynamic_cast at the
    // call site gives null too and the test fails with a message rather than a crash.
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

class Launch : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A director left by an earlier test would bring its scenes and surface along; the next
        // getInstance() call starts a new one.
        engine::Director::destroyInstance();
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::TextureCache::destroyInstance();
        AppTest::TearDown();
    }

    // The frame size has to be set before launch(), which chooses the screen fit from it.
    // ASSERT_TRUE leaves only this helper, so after a failed launch the calling test still runs
    // on.
    void launchWithFrame(float width, float height) {
        engine::Director::getInstance()->getSurface()->setFrameSize(width, height);
        ASSERT_TRUE(app()->launch());
    }
    void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }
};

TEST_F(Launch, ScreenFitByRatio) {
    struct Case {
        float width;
        float height;
        engine::ResolutionPolicy policy;
        int flag;
    };
    // The limit is a width to height ratio of 1.5. 1501x1000 gives 1.501 and fixes the height;
    // 1500x1000 gives exactly 1.5 and still fixes the width, as does 1024x768 with 1.33.
    const Case cases[] = {
        {2400, 1080, engine::ResolutionPolicy::FixedHeight, 0},
        {1024, 768, engine::ResolutionPolicy::FixedWidth, 1},
        {1500, 1000, engine::ResolutionPolicy::FixedWidth, 1},  // exactly 1.5
        {960, 640, engine::ResolutionPolicy::FixedWidth, 1},    // exactly 1.5
        {1501, 1000, engine::ResolutionPolicy::FixedHeight, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        engine::Director::destroyInstance();
        resetApp();
        launchWithFrame(c.width, c.height);
        engine::Director* director = engine::Director::getInstance();
        EXPECT_EQ(director->getSurface()->getResolutionPolicy(), c.policy);
        // The fixed side keeps its design length; the other follows the frame.
        const engine::Size design = director->getSurface()->getDesignSize();
        // For 1024x768 the width stays 960 and the height becomes 960 * 768 / 1024 = 720; for
        // 2400x1080 the height stays 640 and the width grows to about 1422.
        if (c.flag == 0) {
            EXPECT_FLOAT_EQ(design.height, 640);
        } else {
            EXPECT_FLOAT_EQ(design.width, 960);
        }
        EXPECT_EQ(app()->getInt(17), c.flag);
        EXPECT_DOUBLE_EQ(director->getFrameInterval(), 1.0 / 60);
    }
}

TEST_F(Launch, SearchPathsAndResolutionOrder) {
    const std::string res = dir() + "res/";
    std::filesystem::create_directories(res);
    // An empty file is enough: the test looks at the folder the picture is found in, not at its
    // pixels.
    std::FILE* f = std::fopen((res + "tempbg.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    engine::FileUtils::getInstance()->addSearchPath(res);
    // These two entries come back at the tail of the expected list: launch puts its folders ahead
    // of the existing order and does not replace it.
    engine::FileUtils::getInstance()->setResolutionFolders({"hd", ""});

    launchWithFrame(1024, 768);

    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), res);

    // Each folder went to the front in turn: the last listed is searched first.
    const std::vector<std::string> expected = {
        "careerbody", "careernational", "career", "ladder", "gamethree", "buff", "activitypromotion",
        "realmatch", "resist", "title", "rob", "player_skill", "cardDetail", "trainer", "train",
        "tempPic", "teamlogo", "store", "skills", "sign_game", "pvp", "player_up", "player_tag",
        "player", "Music", "login", "legendary", "lanuage", "image", "homepage", "gg_anim", "game",
        "etTool", "dungeon", "division", "crossrealm", "createTeam", "court", "clothes", "card_img",
        "anim", "alipay", "activity", "achievement", "hd", "",
    };
    std::vector<std::string> order = engine::FileUtils::getInstance()->getResolutionFolders();
    // Trailing slashes are cut so that the comparison is about names and order only.
    for (std::string& folder : order) {
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
    }
    EXPECT_EQ(order, expected);
}

// Without the anchor picture the search paths stay as they were: its bare
// name is no folder, and as the first search path it would double every
// look-up of a missing file.
TEST_F(Launch, WithoutTheAnchorPictureNoSearchPathIsAdded) {
    engine::FileUtils::getInstance()->setSearchPaths({dir()});
    const std::vector<std::string> before = engine::FileUtils::getInstance()->getSearchPaths();
    launchWithFrame(1024, 768);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), before);
}

TEST_F(Launch, FirstRunSettingsOnFirstAndSecondLaunch) {
    launchWithFrame(1024, 768);
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // The fallback passed to each getter is the opposite of the expected value, here and below, so
    // a key that was never written fails instead of passing by its default.
    for (const char* key : {"b109First", "bFirst", "bAudio", "bMusic", "bMessage", "bCardDetailNew", "bEffShow"}) {
        EXPECT_TRUE(settings->getBoolForKey(key, false)) << key;
    }
    EXPECT_TRUE(settings->hasKey("KEY_LOGIN"));
    EXPECT_FALSE(settings->getBoolForKey("KEY_LOGIN", true));
    EXPECT_TRUE(settings->hasKey("KEY_USERNAME"));
    // The password digest lives in protected storage only.
    EXPECT_FALSE(settings->hasKey("KEY_PASSWORD"));
    EXPECT_TRUE(engine::CredentialStore::getInstance()->hasKey("KEY_PASSWORD"));

    // The user changes things; a second process launches over the same files.
    settings->setBoolForKey("bMusic", false);
    settings->setBoolForKey("KEY_LOGIN", true);
    settings->setStringForKey("KEY_USERNAME", "coach");
    SecureSettings::setString(SecureSettings::kPassword, "0123456789abcdef0123456789abcdef");
    // The second launch reads the files again, so the changes must be written out before the
    // platform is reset.
    settings->flush();
    engine::Director::destroyInstance();
    resetPlatform();
    launchWithFrame(1024, 768);

    // Fetched again because the earlier pointer dates from before resetPlatform().
    settings = engine::SettingsStore::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("bMusic", true));
    EXPECT_TRUE(settings->getBoolForKey("KEY_LOGIN", false));
    EXPECT_EQ(settings->getStringForKey("KEY_USERNAME"), "coach");
    EXPECT_EQ(SecureSettings::getString(SecureSettings::kPassword), "0123456789abcdef0123456789abcdef");
}

TEST_F(Launch, EachFirstRunGroupHasItsOwnMark) {
    // An install from before the sound settings: the account group is done.
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey("b109First", true);
    settings->setBoolForKey("KEY_LOGIN", true);
    settings->flush();

    launchWithFrame(1024, 768);
    // b109First was set, so the account group is skipped and KEY_LOGIN keeps its true; a rerun
    // would have put it back to false. bFirst was not set, so the sound group runs and turns
    // bMusic on.
    EXPECT_TRUE(settings->getBoolForKey("KEY_LOGIN", false));
    EXPECT_TRUE(settings->getBoolForKey("bFirst", false));
    EXPECT_TRUE(settings->getBoolForKey("bMusic", false));
}

std::string signedTable(const std::string& key, const std::string& sign, const std::string& plain) {
    auto cipher = xxteaEncrypt(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                       reinterpret_cast<const uint8_t*>(key.data()), key.size());
    // The sign stands unencrypted in front of the XXTEA cipher text. Building the string from
    // iterators keeps zero bytes in the cipher, which a C string would cut off.
    return sign + std::string(cipher.begin(), cipher.end());
}

TEST_F(Launch, ResourceKeyAndSignComeFromSettingsAndAreNotLogged) {
    const std::string plain = "<plist version=\"1.0\"><dict><key>a</key><integer>7</integer></dict></plist>";
    struct Case {
        const char* name;
        std::string key;   // empty: the default
        std::string sign;  // empty: the default
    };
    const Case cases[] = {
        {"defaults", "", ""},
        {"configured", "OtherKeyWord1", "OtherSign14chr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::destroyInstance();
        resetPlatform();
        // A row gives both key and sign or neither, since the key alone decides whether the two
        // are stored. They must be in place before the launch.
        if (!c.key.empty()) {
            engine::SettingsStore::getInstance()->setStringForKey("kResourceKey", c.key);
            engine::SettingsStore::getInstance()->setStringForKey("kResourceSign", c.sign);
        }
        std::vector<std::string> lines;
        engine::LogSink previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        launchWithFrame(1024, 768);
        // The sink holds a reference to lines, so the previous one has to be back before lines
        // goes out of scope. A failed assertion inside launchWithFrame() still reaches this call.
        engine::setLogSink(previous);

        const std::string key = c.key.empty() ? "PlumCrateWord" : c.key;
        const std::string sign = c.sign.empty() ? "HoopmasterSign" : c.sign;
        // The table is built with the expected key and sign but read by the shared decoder, so the
        // text comes back intact only if the decoder uses the same pair.
        const std::string file = signedTable(key, sign, plain);
        const auto decoded =
            ResourcesDecode::sharedDecode()->decodeData(std::vector<uint8_t>(file.begin(), file.end()));
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(key), std::string::npos) << line;
            EXPECT_EQ(line.find(sign), std::string::npos) << line;
        }
    }
}

TEST_F(Launch, WelcomeSceneThenLoginSceneAfterOneSecond) {
    // Lets the scenes build their sprites without the image files; it has to be on before launch
    // creates the first scene.
    engine::TextureCache::getInstance()->setPlaceholderForMissingImages(true);
    launchWithFrame(1024, 768);
    frame();
    engine::Director* director = engine::Director::getInstance();
    auto* welcome = dynamic_cast<WelcomeScene*>(layerOf(director->getRunningScene()));
    ASSERT_NE(welcome, nullptr);
    // The logo, centred in the window.
    ASSERT_EQ(welcome->getChildrenCount(), 1u);
    auto* logo = dynamic_cast<engine::Sprite*>(welcome->getChildren().front());
    ASSERT_NE(logo, nullptr);
    const engine::Size win = director->getWinSize();
    EXPECT_EQ(logo->getPosition(), engine::Vec2(win.width / 2, win.height / 2));

    for (int i = 0; i < 57; ++i) frame();  // 0.97 s
    EXPECT_NE(dynamic_cast<WelcomeScene*>(layerOf(director->getRunningScene())), nullptr);

    // That makes 1 + 57 + 5 = 63 frames, or 1.05 s, just past the one second after which the login
    // scene takes over.
    for (int i = 0; i < 5; ++i) frame();
    engine::Scene* login = director->getRunningScene();
    ASSERT_NE(login, nullptr);
    EXPECT_NE(dynamic_cast<LoginScene*>(login->getChildByTag(LoginScene::kTag)), nullptr);
}

TEST_F(Launch, ScreensPollWithTheToolkitsDialogs) {
    // Cleared first, so that the dialog version found below can only come from this launch, and
    // cleared again at the end so that later tests do not inherit it.
    PollingUi::setStandard(nullptr);
    launchWithFrame(1136, 640);
    EXPECT_NE(dynamic_cast<DialogPollingUi*>(&PollingUi::standard()), nullptr);
    PollingUi::setStandard(nullptr);
}

}  // namespace
