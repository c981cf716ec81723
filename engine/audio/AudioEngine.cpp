/*
 * Keeps the state of one music track and the effects behind mutex_ and logs the requests made of
 * it. A public call that changes playback, volume or loading locks, updates the fields and passes
 * an Event to record, which numbers and stamps it under the same lock, so the log order matches
 * the order of the state changes. Getters take the same lock and return copies. A separate mutex
 * guards only the creation and destruction of the instance.
 */
#include "audio/AudioEngine.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

// Only NaN differs from itself, so it maps to 0; otherwise 1.7 becomes 1 and -0.2 becomes 0.
float clampVolume(float v) { return v != v ? 0.0f : std::min(1.0f, std::max(0.0f, v)); }

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) instanceSlot().reset(new AudioEngine());
    return instanceSlot().get();
}

// Pointers from getInstance dangle after this. The next getInstance builds a fresh engine whose
// sequence numbers and effect ids start at 1 again.
void AudioEngine::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

// The caller must already hold mutex_, which is not recursive, so locking here would deadlock.
void AudioEngine::record(Event e) {
    e.sequence = nextSequence_++;
    e.stamp = stampSource_ ? stampSource_() : 0;
    events_.push_back(std::move(e));
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Event{EventKind::PreloadMusic, file});
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicFile_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
    Event e{EventKind::PlayMusic, file};
    e.loop = loop;
    record(std::move(e));
}

void AudioEngine::stopBackgroundMusic(bool) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicPlaying_ = false;
    musicPaused_ = false;
    // musicFile_ survives the stop, so this event and getBackgroundMusicFile still name the last
    // track.
    record(Event{EventKind::StopMusic, musicFile_});
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A pause takes effect only while music plays, but its event is recorded either way.
    if (musicPlaying_) musicPaused_ = true;
    record(Event{EventKind::PauseMusic, musicFile_});
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    musicPaused_ = false;
    record(Event{EventKind::ResumeMusic, musicFile_});
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicPlaying_ && !musicPaused_;
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicVolume_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = clampVolume(volume);
    Event e{EventKind::MusicVolume, std::string()};
    e.volume = musicVolume_;
    record(std::move(e));
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadedEffects_.insert(file);
    record(Event{EventKind::PreloadEffect, file});
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadedEffects_.insert(file);  // playing loads an effect that was not preloaded
    Event e{EventKind::PlayEffect, file};
    e.loop = loop;
    e.id = nextEffectId_++;
    // Unsigned overflow wraps to 0, which is never a valid id, so counting restarts at 1.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    // Copied first because e is moved into the log on the next line.
    const unsigned id = e.id;
    record(std::move(e));
    return id;
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    record(Event{EventKind::StopAllEffects, std::string()});
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadedEffects_.erase(file);
    record(Event{EventKind::UnloadEffect, file});
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effectsVolume_;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = clampVolume(volume);
    Event e{EventKind::EffectsVolume, std::string()};
    e.volume = effectsVolume_;
    record(std::move(e));
}

std::vector<AudioEngine::Event> AudioEngine::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

// Leaves nextSequence_ alone, so later events continue the numbering: after events 1 to 3 are
// cleared, the next one is 4.
void AudioEngine::clearEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

void AudioEngine::setStampSource(std::function<int64_t()> source) {
    std::lock_guard<std::mutex> lock(mutex_);
    stampSource_ = std::move(source);
}

bool AudioEngine::isEffectLoaded(const std::string& file) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loadedEffects_.count(file) != 0;
}

std::string AudioEngine::getBackgroundMusicFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicFile_;
}

}  // namespace engine
