#pragma once

#include <string>

#include "base/RefCounted.h"
#include "label/TextLabel.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

struct MSG_GAMEINFO_RESPONSE_LIST;
class MatchIntro;

// The tags and z-orders both replay scenes give the same things, and the
// scene they are put in (the court sizes differ in play, not in how the
// scene is laid out), so the host, the result layers and the overlays find
// them alike on either court.
struct ReplayLayout {
    static constexpr int kSceneTag = 5555;
    static constexpr int kTagLayer = 1;  // the scene's layer in its scene
    static constexpr int kTagScripts = 10000;
    static constexpr int kTagMenu = 8888;
    static constexpr int kTagNextQuarter = 8000;
    static constexpr int kTagSkipMatch = 9000;
    static constexpr int kTagSecondName = 2007;
    static constexpr int kTagBanner = 1500;
    static constexpr int kTagTurn = 2003;
    static constexpr int kTagResult = 2004;
    static constexpr int kZBanner = 1500;
    static constexpr int kZOverlay = 2000;

    // A new scene holding a new replay layer of that kind, initialised with
    // `sender`; null when the layer refuses it.
    template <class Replay>
    static engine::Scene* sceneWith(MatchIntro* sender) {
        engine::Scene* root = engine::Scene::create();
        if (!root) return nullptr;
        Replay* layer =
            engine::createInitialised<Replay>([sender](Replay* created) { return created->initWithSender(sender); });
        if (!layer) return nullptr;
        root->addChild(layer, 0, kTagLayer);
        root->setTag(kSceneTag);
        return root;
    }

    // The score board at the top of the court: both scores, logos, names
    // and levels; the clock's labels find their places on it by tag.
    static void addScoreBoard(engine::Node* scene, const MSG_GAMEINFO_RESPONSE_LIST& report);

    // A picture of the court or the score board on `parent`; null when the
    // file is missing.
    static engine::Sprite* addPicture(engine::Node* parent, const std::string& file, const engine::Vec2& at, int z,
                                      const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f), bool mirrored = false) {
        engine::Sprite* picture = engine::Sprite::create(file);
        if (picture == nullptr) return nullptr;
        picture->setAnchorPoint(anchor);
        picture->setPosition(at);
        picture->setFlipX(mirrored);
        parent->addChild(picture, z);
        return picture;
    }

    // A line of the score board's bold text.
    static engine::TextLabel* addText(engine::Node* parent, const std::string& text, float size, const engine::Vec2& at,
                                      const engine::Vec2& anchor, int tag = engine::kInvalidTag) {
        engine::TextLabel* label = engine::TextLabel::create(text, "Arial-BoldMT", size);
        if (label == nullptr) return nullptr;
        label->setAnchorPoint(anchor);
        label->setPosition(at);
        parent->addChild(label, 0, tag);
        return label;
    }
};
