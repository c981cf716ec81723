#pragma once

#include <string>

#include "../public/ToolkitFixture.h"
#include "director/Director.h"
#include "game/dev/EditorRecorder.h"
#include "game/dev/EditorSprite.h"
#include "node/Scene.h"

namespace editortest {

// The toolkit's host fixture with a development scene put on stage through
// the director, and the markers' row where a finger finds it.
class EditorTest : public toolkittest::ToolkitTest {
protected:
    void open(engine::Scene* (*factory)()) {
        start();
        engine::Scene* stage = factory();
        ASSERT_NE(stage, nullptr);
        engine::Director::getInstance()->replaceScene(stage);
        frames(2);
    }
    template <typename T>
    T* editor() const {
        return dynamic_cast<T*>(running()->getChildByTag(kTagScreen));
    }
    // A tap on a button by its menu's tag and its own.
    bool press(int menu, int button) {
        return script("tap " + std::to_string(kTagScreen) + "/" + std::to_string(menu) + "/" + std::to_string(button));
    }
    // A tap in the middle of role i's slot in the marker row.
    bool pickMarker(int i) {
        return tapAt(kWinWidth / 2 + (float(i) - 4.5f) * 90 - 30, kWinHeight - 70);
    }
    EditorSprite* marker(engine::Node* layer, int i) const {
        return dynamic_cast<EditorSprite*>(layer->getChildByTag(EditorRecorder::kTagFirstMarker + i));
    }
};

}  // namespace editortest
