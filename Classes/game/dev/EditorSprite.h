#pragma once

#include "base/Types.h"
#include "sprite/Sprite.h"

namespace engine {
class ShapeNode;
}

// One role of a tactic: the codes, pauses and way points read from a tactic
// file, and the active list the match scene builds from them for one
// possession. Invisible in matches; the tactics editor shows it as a marker
// with its labels and way-point circles.
//
// Every list has a fixed capacity (kMaxCodes codes, pauses and active codes,
// kMaxTargets pass targets); appends beyond it are ignored.
class EditorSprite : public engine::Sprite {
public:
    static constexpr int kMaxCodes = 100;
    static constexpr int kMaxTargets = 10;
    static constexpr int kPoints = 4;
    static constexpr int kLegs = 3;
    static constexpr int kTagCircles = 5;

    static EditorSprite* createWithSort(int sort);
    static EditorSprite* createThreeWithSort(int sort);
    bool initWithSort(int sort, bool three);
    const char* describe() const override { return "EditorSprite"; }

    // A new possession: the active list, pass targets, pause count and the
    // finished flag are cleared; what the file gave stays.
    void reset();
    // Forgets the file's codes and pauses (the way points stay).
    void reSetInfo();
    // Appends the non-zero codes of segment n (the zero-separated parts of
    // the file's codes) to the active list.
    void addActionByTactics(int n);
    // Writes the way points into the four point labels.
    void chgInfo();
    // A black circle at each way point (the editor's display).
    void drawCircle();
    // The editor's estimate of the script's length in seconds.
    float getAllTime() const;
    // Marks the script finished when the code is the end code 6000.
    void addAction(int code);

    // The scene's appends to the active list and its pass targets, and a
    // pause it stores for its own 5000.
    void appendAct(int code);
    void appendTarget(int target);
    void appendDelay(float seconds);
    // The code at the end of the active list, or -1 when it is empty.
    int lastAct() const { return iActNum > 0 ? arrAct[iActNum - 1] : -1; }

    int arrCode[kMaxCodes] = {};
    int iCodeNum = 0;
    float arrDelay[kMaxCodes] = {};
    int iDelayNum = 0;
    engine::Vec2 arrPoint[kPoints];
    bool bLoaded = false;
    engine::Vec2 arrScreenPoint[kPoints];
    int arrSpeed[kLegs] = {};
    int iSort = 0;
    int iTargetNum = 0;
    int arrTarget[kMaxTargets] = {};
    engine::Vec2 arrPassPoint[kMaxTargets];
    int bThree = 0;
    int iActNum = 0;
    bool bFinish = false;
    float fTimes[kLegs] = {};
    int arrAct[kMaxCodes] = {};
    int iShotSeg = -1;

    // Seconds per point of a leg's speed index (0.006, 0.004, 0.002), 0 for
    // any other index.
    static float secondsPerPoint(int speedIndex);

private:
    engine::ShapeNode* circles_ = nullptr;  // a child: the node owns it
};
