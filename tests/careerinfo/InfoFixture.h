/*
 * Prepares the career information screens for tests and finds their parts again. Set-up adds the
 * pictures by size and points the national gate at the test server, then a test opens a page in
 * its own scene or as an overlay. The lookups go from container to page to page background, each
 * giving null when the step before it is missing, so they also serve to tell that a screen has
 * closed.
 */
#pragma once

#include "../careertraining/TrainingFixture.h"
#include "../records/CardFixtures.h"
#include "career/CareerCountScene.h"
#include "career/CareerInfoScene.h"
#include "career/CareerInfoTabLayer.h"
#include "career/CareerVIPScene.h"
#include "net/NetConfig.h"
#include "public/toolkit/MyMenuItem.h"

namespace infotest {

using namespace trainingtest;

// The career information screens with the pictures their layout measures.
class InfoTest : public TrainingTest {
protected:
    void SetUp() override {
        // The base set-up runs before anything here; the server whose port is read below is
        // inherited from it.
        TrainingTest::SetUp();
        addPicture("careerinfoscene_bg.png", 900, 500);
        addPicture("dialog_bg3.png", 940, 500);
        addPicture("careerinfoscene_titlelogo.png", 300, 100);
        addPicture("careerinfoscene_infobg.png", 300, 60);
        addPicture("homecareer_playerbg.png", 300, 90);
        addPicture("career_careercountscene_hitratebg.png", 250, 140);
        for (const char* p : {"player_bg.png", "home_bg.png", "btn_close.png", "tab_normal.png", "tab_select.png",
                              "vip.png", "img_point_1_1.png", "img_point_2_1.png", "homecareer_expbar.png"}) {
            addPicture(p, 60, 40);
        }
        // The national statistics gate is the same loopback server.
        NetConfig::setCrossHost("127.0.0.1");
        NetConfig::setNationalPort(server->port());
    }

    CareerInfoTabLayer* container() const {
        if (!running()) return nullptr;
        // The container's own scene holds it under a known tag. An overlay is added without that
        // tag, so it is searched for by type among the scene's children.
        if (auto* own = dynamic_cast<CareerInfoTabLayer*>(running()->getChildByTag(CareerInfoTabLayer::kTagLayer))) return own;
        for (engine::Node* child : running()->getChildren()) {
            if (auto* overlay = dynamic_cast<CareerInfoTabLayer*>(child)) return overlay;
        }
        return nullptr;
    }
    engine::Node* page() const { return container() ? container()->getChildByTag(CareerInfoTabLayer::kTagPage) : nullptr; }
    engine::Node* pageBackground() const { return page() ? page()->getChildByTag(2000) : nullptr; }
    std::string pageText(int tag) const {
        auto* label = pageBackground() ? dynamic_cast<engine::TextLabel*>(pageBackground()->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "(none)";
    }
    // An overlay on a plain scene of its own, as another screen adds it.
    void openOverlay(engine::Node* overlay) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(overlay, 6);
        open(scene);
        frames(30);
        settle();
    }
    // A tap at a point in the page background's space.
    void tapInPage(const engine::Vec2& at) {
        // The page must be open here. Touches are played in world coordinates, so the point is
        // converted first.
        const engine::Vec2 world = pageBackground()->convertToWorldSpace(at);
        const std::string xy = std::to_string(world.x) + " " + std::to_string(world.y);
        ASSERT_TRUE(play("down " + xy + "\nframes 1\nup " + xy + "\nframes 2\n"));
    }
};

}  // namespace infotest
