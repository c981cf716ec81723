#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/RefCounted.h"
#include "base/Retained.h"
#include "node/Node.h"
#include "sprite/Sprite.h"

namespace engine {

// Skeletal armatures, recording only. The art (picture, sprite sheet and
// description) is delivered with the application; headless the description
// is not read, so what an armature holds is what code asks of it: a bone
// exists from the first time it is looked up, its displays are the ones code
// adds, and an animation request is kept as asked (index or name, loop,
// speed). Screens and tests read back what was asked.

// The registered armature file sets of the process.
class ArmatureLibrary {
public:
    struct FileSet {
        std::string image;   // e.g. "wanchengban0.png"
        std::string plist;   // its sprite sheet
        std::string config;  // the description ("*.ExportJson"); the set's key
    };

    static ArmatureLibrary* getInstance();
    // Forgets every file set (tests start clean with it).
    static void destroyInstance();

    ArmatureLibrary() = default;
    ArmatureLibrary(const ArmatureLibrary&) = delete;
    ArmatureLibrary& operator=(const ArmatureLibrary&) = delete;

    // Registers a file set (again is harmless) and loads its sprite sheet's
    // frames when the sheet is there.
    void loadArmature(const std::string& image, const std::string& plist, const std::string& config);
    // Unloads the set of this description.
    void unloadArmature(const std::string& config);
    bool isRegistered(const std::string& config) const;
    const std::vector<FileSet>& getFileSets() const { return fileSets_; }

private:
    std::vector<FileSet> fileSets_;
};

// A picture shown on a bone. nullptr when the picture does not exist.
class BoneSkin : public Sprite {
public:
    static BoneSkin* create(const std::string& file);
    static BoneSkin* createWithFrameName(const std::string& frameName);
    const char* describe() const override { return "BoneSkin"; }
};

// One bone: a list of displays, at most one shown (as the bone's child).
class Bone : public Node {
public:
    static Bone* create(const std::string& name);
    bool init(const std::string& name);
    const char* describe() const override { return "Bone"; }
    const std::string& getName() const { return name_; }

    // Puts the display at `index`, replacing what was there. The authored
    // displays of the description are not read, so an index past the end
    // leaves empty slots before it: the first picture code adds at index 1
    // is display 1, as on an armature with one authored display. A negative
    // index appends; nullptr is ignored.
    void addDisplay(Node* display, int index);
    // Shows display `index` (-1: none). The index is kept even when no
    // display was added there (an authored one headless), and then
    // nothing is shown. `force` redisplays the one shown.
    void showDisplay(int index, bool force);
    int getDisplayIndex() const { return displayIndex_; }
    std::size_t getDisplayCount() const { return displays_.size(); }
    Node* getDisplayAt(std::size_t index) const;
    // The display shown now (nullptr when none).
    Node* shownDisplay() const;

private:
    std::string name_;
    std::vector<Retained<Node>> displays_;
    int displayIndex_ = -1;
};

// The animation of an armature: its play requests in the order they came,
// the last one's settings readable on their own.
class ArmaturePlayer : public RefCounted {
public:
    // The engine's defaults for a play request: the movement's own
    // transition, duration, loop and easing.
    static constexpr int kDefault = -1;
    static constexpr int kDefaultEasing = 10000;

    // One play request as asked: by index (name empty) or by name (index -1).
    struct PlayRequest {
        int movementIndex = -1;
        std::string movementName;
        int durationTo = kDefault;
        int durationTween = kDefault;
        int loop = kDefault;
        int tweenEasing = kDefaultEasing;
    };

    void play(const std::string& movementName, int durationTo = kDefault, int durationTween = kDefault,
              int loop = kDefault, int tweenEasing = kDefaultEasing);
    void playMovement(int movementIndex, int durationTo = kDefault, int durationTween = kDefault,
                       int loop = kDefault, int tweenEasing = kDefaultEasing);
    void stop() { playing_ = false; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // "" when the movement was asked for by index.
    const std::string& currentMovementName() const { return movementName_; }
    // -1 when it was asked for by name.
    int currentMovement() const { return movementIndex_; }
    int getLoop() const { return loop_; }
    int getDurationTo() const { return durationTo_; }
    int getDurationTween() const { return durationTween_; }
    int getTweenEasing() const { return tweenEasing_; }
    unsigned getPlayCount() const { return plays_; }
    // Every accepted request since creation or the last clearPlayLog(),
    // oldest first (a refused one, such as a negative index, is not there).
    const std::vector<PlayRequest>& playLog() const { return log_; }
    // The movement indices of playLog(), oldest first (-1 for a request by name).
    std::vector<int> playedIndices() const;
    // Forgets the log; the last request's settings and the count stay.
    void clearPlayLog() { log_.clear(); }

    void setSpeedScale(float scale) { speedScale_ = scale; }
    float getSpeedScale() const { return speedScale_; }

private:
    void started(int durationTo, int durationTween, int loop, int tweenEasing);

    std::string movementName_;
    int movementIndex_ = -1;
    int durationTo_ = kDefault;
    int durationTween_ = kDefault;
    int loop_ = kDefault;
    int tweenEasing_ = kDefaultEasing;
    float speedScale_ = 1;
    unsigned plays_ = 0;
    std::vector<PlayRequest> log_;
    bool playing_ = false;
    bool paused_ = false;
};

class Armature : public Node {
public:
    // nullptr for an empty name or while no file set is registered.
    static Armature* create(const std::string& name);
    bool init(const std::string& name);
    const char* describe() const override { return "Armature"; }
    const std::string& getName() const { return name_; }

    // The bone of that name (made on first lookup; nullptr for an empty name).
    Bone* getBone(const std::string& name);
    bool hasBone(const std::string& name) const;
    ArmaturePlayer* getAnimation() const { return animation_.get(); }

private:
    std::string name_;
    Retained<ArmaturePlayer> animation_;
};

}  // namespace engine
