/*
 * Puts the process-wide state of the engine and the game back to its starting point, in one fixed
 * sequence. The order is part of the contract: the director goes first because leaving a scene may
 * still use the others, and the sound helper goes before the audio engine it unloads into. Some
 * objects are destroyed, while others stay and have their contents reset.
 */
#include "Singletons.h"

#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "app/HostServices.h"
#include "app/ResourcesDecode.h"
#include "audio/AudioEngine.h"
#include "base/FramePool.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "input/KeyboardInput.h"
#include "input/TouchDispatcher.h"
#include "login/LoginScene.h"
#include "net/CCQueue.h"
#include "net/NetConfig.h"
#include "net/NetSession.h"
#include "net/PollingUi.h"
#include "platform/CredentialStore.h"
#include "platform/DecodeHook.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/PlatformInfo.h"
#include "platform/SettingsStore.h"
#include "public/tables/DesignTables.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/TitleBanner.h"
#include "public/toolkit/SoundUtil.h"
#include "script/ScriptHost.h"
#include "sprite/AnimationLibrary.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"
#include "widgets/Armature.h"

namespace testutil {

// State that is not dropped here leaks into the next test, so a new singleton needs its own line,
// placed before whatever its teardown uses.
void resetSingletons() {
    // The scenes first: leaving the stage may still reach the others.
    engine::Director::destroyInstance();
    engine::FramePool::destroyInstance();
    // Before the sound engine: it unloads its effects there.
    SoundUtil::destroyInstance();
    // Null takes out whatever a test had installed.
    PollingUi::setStandard(nullptr);
    // A test may have posed as another platform; Desktop is the value the next one starts from.
    engine::PlatformInfo::setCurrent(engine::PlatformKind::Desktop);
    GameApp::destroyInstance();
    AppNatives::destroyInstance();
    LoginScene::dropPendingToken();
    HostServices::destroyInstance();
    // The shared queue object is fetched and emptied, not destroyed.
    CCQueue::shareCCQueue()->reset();
    NetConfig::reset();
    NetSession::reset();
    DesignTables::clear();
    JumpTable::clearScenes();
    JumpLayer::setScriptRuntime(nullptr);
    TitleBanner::clear();
    ResourcesDecode::destroyInstance();
    engine::clearDecodeHook();
    engine::TouchDispatcher::destroyInstance();
    engine::KeyboardInput::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::ScriptHost::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::ArmatureLibrary::destroyInstance();
    engine::AnimationLibrary::destroyInstance();
    engine::FrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::MessageBox::reset();
    engine::CredentialStore::destroyInstance();
    engine::SettingsStore::destroyInstance();
    engine::FileUtils::destroyInstance();
}

}  // namespace testutil
