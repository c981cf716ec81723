#pragma once

#include <string>

// The game's one way to the sound engine. It honours the user's two
// switches, read from the settings store at every call so a change counts at
// once: background music ("bMusic") and sound effects ("bAudio").
//
// A process-wide singleton made on first use, which preloads the menu music
// and every effect; it lives as long as the game runs (destroyInstance is
// for tests, and unloads the effects as a destroyed one would; the
// instance left at process exit touches the sound engine no more).
class SoundUtil {
public:
    static constexpr const char* kMusicKey = "bMusic";
    static constexpr const char* kAudioKey = "bAudio";
    static constexpr const char* kMenuMusic = "bg_main.mp3";
    static constexpr int kEffectCount = 27;
    // Preloaded as effects, in this order; the match tunes among them are
    // also played as looping music by the match scenes.
    static const char* const kEffects[kEffectCount];

    static SoundUtil* shareSoundUtil();
    static void destroyInstance();

    // Preloads the menu music and every effect (done by the first
    // shareSoundUtil; screens that unloaded sounds call it again).
    void loadEffectMusic();

    // Loops the file, when music is on and nothing plays yet: a screen that
    // switches tunes stops the music first.
    void playBgMusic(const std::string& file);
    void pauseBgMusic();
    // Only when music is on.
    void resumeBgMusic();
    // Stops the music and keeps its data.
    void stopBgMusic();
    // Plays the effect once, when effects are on.
    void playEffectMusic(const std::string& file);
    void stopAllEffects();
    // Flip the switch and store it; the music switch answers its new value
    // (the settings screen then starts or stops the music by it).
    bool chgMusicStates();
    void chgAudioStates();

    ~SoundUtil();
    SoundUtil(const SoundUtil&) = delete;
    SoundUtil& operator=(const SoundUtil&) = delete;

private:
    SoundUtil();
};
