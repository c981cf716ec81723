#pragma once

#include "base/Types.h"
#include "node/Scene.h"

namespace engine {
class Layer;
class Menu;
class MenuItem;
class Node;
class TextLabel;
}  // namespace engine
class EditorSprite;

// What both tactics editors share: the row of ten role markers, the
// recording of way points and codes into the selected one, and the hint and
// command-list labels refreshed every frame. The owner (an editor layer)
// forwards its touches and buttons here.
//
// Recording steps: negative steps are the leg-time entries of the match
// bench (no touches recorded), 0 nothing selected, 1 the start point, 2-4
// way points 1-3, 5 done.
class EditorRecorder {
public:
    static constexpr int kTagFirstMarker = 10000;
    static constexpr int kMarkers = 10;
    static constexpr int kTagHint = 1234;
    static constexpr int kTagCommands = 1009;
    static constexpr int kTagDelay = 1007;
    static constexpr int kLastStep = 5;
    static constexpr float kMarkerScale = 0.4f;
    static constexpr float kSelectedScale = 0.6f;
    // Touches recorded as way points lie between these heights; above is the
    // marker row, below the buttons.
    static constexpr float kCourtBottom = 65;
    static constexpr float kCourtTop = 390;
    static constexpr const char* kFont = "Marker Felt";
    // The recording buttons both editors show, by their tags.
    enum Button {
        kCrossover = 1003, kBehindBack = 1004, kDelayUp = 1005, kDelayDown = 1006, kSetDelay = 1008, kFinish = 4000
    };

    // A scene holding a new `Editor` as its child `tag`; null when either
    // cannot be made.
    template <class Editor>
    static engine::Scene* sceneWith(int tag) {
        engine::Scene* root = engine::Scene::create();
        Editor* layer = Editor::create();
        if (root == nullptr || layer == nullptr) return nullptr;
        root->addChild(layer, 0, tag);
        return root;
    }

    // `firstStep`: 0 for the recorder, -3 for the match bench (three leg times
    // entered first). `passModes`: whether a pass waits for its destination.
    EditorRecorder(engine::Node* owner, int firstStep, bool passModes);

    // Adds the markers and the hint, command and pause labels to the owner.
    void build();

    // A touch at a window point: selects a marker, or records into the
    // selected one. Never claims it for itself.
    void touchAt(const engine::Vec2& point);

    // Buttons: a code appended to the selected marker (5000 carries the
    // pause value), a pass with its target, the pause value changed, the
    // selected marker finished.
    void appendCode(int code);
    void appendPass(int code, int target);
    void changeDelay(float step);
    void storeDelay();
    void finishMarker();
    void setSpeed(int speed) { iSpeed = speed; }
    // One of the recording buttons (Button) pressed: false for any other tag.
    bool press(int tag);

    // The editors' button menus, over the court, on the owner as `tag`.
    engine::Menu* addMenu(int tag);
    // `item` (when made) into `menu` as `tag` at (x, y).
    static void placeButton(engine::Node* menu, engine::MenuItem* item, int tag, float x, float y);
    // The editor layer sits under its menus and lets every touch through to them.
    static void listenUnderMenus(engine::Layer& editor);

    // The hint and command list of the current state; the selected marker's
    // way points drawn.
    void refresh();

    EditorSprite* marker(int index) const;
    EditorSprite* selected() const { return pSelected; }
    // The pause value as entered (tenths, kept exact).
    float delay() const { return float(iDelayTenths) / 10.0f; }

    int iEditStep;
    int iSpeed = 0;
    bool bPassMode = false;
    float fLegTimes[3] = {};

private:
    void select(EditorSprite* marker);
    void setLabel(int tag, const char* text);
    engine::Vec2 designPoint(const engine::Vec2& windowPoint) const;

    engine::Node* owner_;  // the editor layer; it owns the recorder
    EditorSprite* pSelected = nullptr;  // a child of the owner
    bool passModes_;
    int iDelayTenths = 0;
};
