/*
 * Passes sound requests on to the engine's AudioEngine, with the user's two switches deciding
 * whether music starts or resumes and whether effects play. The switches live in the settings
 * store alone: setting reads one, flip inverts and writes it, and no copy is kept here. Pausing
 * and stopping ignore the switches. The single instance preloads the sounds when it is
 * constructed.
 */
#include "public/toolkit/SoundUtil.h"

#include <memory>

#include "audio/AudioEngine.h"
#include "platform/SettingsStore.h"

namespace {

// Being local to the function, the slot is made on first use and is ready even for a caller that
// runs during static initialisation.
std::unique_ptr<SoundUtil>& instanceSlot() {
    static std::unique_ptr<SoundUtil> instance;
    return instance;
}

// A switch that was never stored reads as false, so its sounds stay off until it is set, and the
// first flip turns it on.
bool setting(const char* key) { return engine::SettingsStore::getInstance()->getBoolForKey(key, false); }

bool flip(const char* key) {
    const bool now = !setting(key);
    engine::SettingsStore::getInstance()->setBoolForKey(key, now);
    return now;
}

}  // namespace

// The declared size must match the list: a 28th name would not compile, but a removed one would
// leave a null pointer at the end for the preload loop to pass on.
const char* const SoundUtil::kEffects[kEffectCount] = {
    "sound_btn.mp3",   "sound_money.mp3",   "sound_win.mp3",        "sound_lose.mp3",   "sound_star.mp3",
    "sound_message.mp3", "sound_next.mp3",  "sound_meter.mp3",      "sound_vs.mp3",     "sound_vs_one.mp3",
    "sound_tab.mp3",   "sound_steal.mp3",   "sound_skill.mp3",      "sound_shootfailed.mp3", "sound_score.mp3",
    "sound_in.mp3",    "sound_dunk.mp3",    "sound_closeover.mp3",  "sound_cardturn.mp3", "bg_game1.mp3",
    "bg_game2.mp3",    "bg_game3.mp3",      "bg_game4.mp3",         "bg_game5.mp3",     "bg_game6.mp3",
    "sound_bs1.mp3",   "sound_bs2.mp3",
};

// After destroyInstance the next call makes a new instance, which preloads everything again.
SoundUtil* SoundUtil::shareSoundUtil() {
    std::unique_ptr<SoundUtil>& slot = instanceSlot();
    if (!slot) slot.reset(new SoundUtil());
    return slot.get();
}

void SoundUtil::destroyInstance() {
    std::unique_ptr<SoundUtil>& slot = instanceSlot();
    if (!slot) return;
    // Unloaded here, not in the destructor: at process exit the sound
    // engine may already be gone when the instance is.
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const char* effect : kEffects) audio->unloadEffect(effect);
    slot.reset();
}

SoundUtil::SoundUtil() { loadEffectMusic(); }

SoundUtil::~SoundUtil() = default;

void SoundUtil::loadEffectMusic() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(kMenuMusic);
    for (const char* effect : kEffects) audio->preloadEffect(effect);
}

void SoundUtil::playBgMusic(const std::string& file) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // A request made while a tune plays is dropped, not queued, even when it names another file.
    if (audio->isBackgroundMusicPlaying() || !setting(kMusicKey)) return;
    audio->playBackgroundMusic(file, true);
}

void SoundUtil::pauseBgMusic() { engine::AudioEngine::getInstance()->pauseBackgroundMusic(); }

void SoundUtil::resumeBgMusic() {
    if (setting(kMusicKey)) engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void SoundUtil::stopBgMusic() { engine::AudioEngine::getInstance()->stopBackgroundMusic(false); }

void SoundUtil::playEffectMusic(const std::string& file) {
    if (setting(kAudioKey)) engine::AudioEngine::getInstance()->playEffect(file, false);
}

void SoundUtil::stopAllEffects() { engine::AudioEngine::getInstance()->stopAllEffects(); }

// Only the stored switch changes; music already playing goes on until the caller stops it.
bool SoundUtil::chgMusicStates() { return flip(kMusicKey); }

// The next playEffectMusic reads the new value; effects already sounding are not stopped here.
void SoundUtil::chgAudioStates() { flip(kAudioKey); }
