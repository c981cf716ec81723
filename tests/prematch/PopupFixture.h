#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../router/ScreenFixture.h"
#include "label/TextLabel.h"
#include "node/Layer.h"
#include "platform/Random.h"
#include "widgets/ParticleSystem.h"

namespace popuptest {

// Whatever lies under a pop-up counts the touches that reach it.
class Underneath : public engine::Layer {
public:
    static Underneath* create() { return engine::createAutoreleased<Underneath>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// A running scene with a touch-counting screen (tag 10000) under the pop-up,
// the pictures the pop-ups use, and an endless sparkle effect, so every
// sparkle added stays and their order can be read back.
class PopupTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* p : {"winorover_yellow.png", "winorover_font.png", "buff_teamup_show.png", "title_getlabel.png",
                              "title_quality1.png", "title_quality2.png", "title_quality3.png"}) {
            addPicture(p, 200, 100);
        }
        addPicture("winorover_bg.png", 600, 70);
        resources.write("winorover_blink.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>maxParticles</key><integer>4</integer><key>duration</key><real>-1</real>"
                        "<key>particleLifespan</key><real>1</real></dict></plist>");
        engine::Random::seed(7);
        start();
        under = Underneath::create();
        running()->addChild(under, 0, 10000);
    }

    // The sparkles a pop-up added, oldest first.
    static std::vector<engine::Vec2> sparkles(engine::Node* popup) {
        std::vector<engine::Vec2> out;
        for (engine::Node* child : popup->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child)) out.push_back(child->getPosition());
        }
        return out;
    }
    // The label showing that text anywhere under `root`, or null.
    static engine::TextLabel* label(engine::Node* root, const std::string& text) {
        if (auto* l = dynamic_cast<engine::TextLabel*>(root); l && l->getString() == text) return l;
        for (engine::Node* child : root->getChildren()) {
            if (engine::TextLabel* found = label(child, text)) return found;
        }
        return nullptr;
    }

    Underneath* under = nullptr;
};

}  // namespace popuptest
