#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

// The sound engine: one background music track and any number of effects.
//
// Headless nothing is heard: every request is recorded as an event, in
// order, so tests can check which file was asked for, how, and when. "When"
// is the event's sequence number and, if the owner installed a stamp source
// (for example the director's frame counter), its stamp at that moment.
// Music never ends by itself headless: once played it counts as playing
// until it is stopped (and as not playing while paused).
class AudioEngine {
public:
    enum class EventKind {
        PreloadMusic,
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        MusicVolume,
        PreloadEffect,
        PlayEffect,
        StopAllEffects,
        UnloadEffect,
        EffectsVolume,
    };

    struct Event {
        EventKind kind;
        std::string file;    // empty for kinds without a file
        bool loop = false;   // PlayMusic and PlayEffect
        unsigned id = 0;     // PlayEffect: the id it answered
        float volume = 0;    // the volume kinds: the value after clamping
        uint64_t sequence = 0;
        int64_t stamp = 0;
    };

    static AudioEngine* getInstance();
    static void destroyInstance();

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // `releaseData` is accepted for callers that pass it; headless there is
    // no data to release.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Volumes are clamped to [0, 1].
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& file);
    // Answers a fresh id (never 0) for the playing effect.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopAllEffects();
    void unloadEffect(const std::string& file);
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);

    // The recorded events, oldest first.
    std::vector<Event> events() const;
    void clearEvents();
    // Installs the stamp source (an empty one stamps 0). It is called while
    // the engine is locked, so it must not call back into the audio engine.
    void setStampSource(std::function<int64_t()> source);

    // What is loaded, for checks of preloading and unloading.
    bool isEffectLoaded(const std::string& file) const;
    std::string getBackgroundMusicFile() const;

private:
    AudioEngine() = default;
    void record(Event e);

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::function<int64_t()> stampSource_;
    uint64_t nextSequence_ = 1;
    unsigned nextEffectId_ = 1;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::set<std::string> loadedEffects_;
};

}  // namespace engine
