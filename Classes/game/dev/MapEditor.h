#pragma once

#include "game/dev/EditorRecorder.h"
#include "node/Layer.h"

namespace engine {
class Scene;
}

// The tactic recorder: place the ten roles' way points, add dribbles,
// passes with their destinations, pauses and shots, and watch the recording
// played back by player figures. A development tool; the close button leads
// to the welcome scene.
class MapEditor : public engine::Layer {
public:
    static constexpr int kTagLayer = 10000;
    // The controls and shots; the pass buttons have a menu of their own, as
    // their tags meet the shots' (3001, 3002).
    static constexpr int kTagMenu = 1;
    static constexpr int kTagPassMenu = 3;
    static constexpr int kTagFirstPlayer = 100000;
    // The buttons' tags (the pass buttons are 2001-2005 and 3001-3005).
    enum Button {
        kClose = 1000, kShow = 1001, kReset = 1002, kCrossover = EditorRecorder::kCrossover,
        kBehindBack = EditorRecorder::kBehindBack, kDelayUp = EditorRecorder::kDelayUp,
        kDelayDown = EditorRecorder::kDelayDown, kSetDelay = EditorRecorder::kSetDelay, kSpeed = 1010,
        kFinish = EditorRecorder::kFinish
    };

    static engine::Scene* scene();
    static MapEditor* create();
    bool init() override;
    const char* describe() const override { return "MapEditor"; }

    void doMenu(engine::RefCounted* item);
    // The shot buttons: the tag is the code appended.
    void doEnd(engine::RefCounted* item);
    void chgSpeed(engine::RefCounted* item);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void draw() override;

    const EditorRecorder& recorder() const { return recorder_; }

private:
    void addButtons();
    void showRecording();

    EditorRecorder recorder_{this, 0, true};
};
