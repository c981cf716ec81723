/*
 * Builds a dimmed, touch-blocking pop-up whose animations and closing rule all run from one
 * timeline started in init. The portrait slides in on its own action, while the layer's sequence
 * reveals the bubble at 0.3 s and calls allowQuit at 0.9 s. That call sets bQuit, the one flag
 * onTouchEnded consults before it removes the layer. A picture that fails to load is skipped and
 * the rest carries on.
 */
#include "public/toolkit/CCMessageDialog.h"

#include "actions/Actions.h"
#include "label/TextLabel.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {

constexpr float kPortraitIn = 0.3f;
constexpr float kPortraitBack = 0.2f;
constexpr float kBubbleGrow = 0.1f;
constexpr int kTagBubble = 1;

}  // namespace

CCMessageDialog* CCMessageDialog::creatWithModel(const std::string& text, int model) {
    return engine::createAutoreleased<CCMessageDialog>(text, model);
}

bool CCMessageDialog::init(const std::string& text, int model) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    iFaceModel = model;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    if (engine::Sprite* face =
            engine::Sprite::create(model == kFaceSecond ? "message_varnel.png" : "message_man.png")) {
        face->setAnchorPoint(engine::Vec2(0, 0));
        // With the anchor at the bottom left, x = -width puts the portrait just outside the left
        // edge. It then overshoots to x = 60 by 0.3 s and settles at 0 by 0.5 s.
        face->setPosition(-face->getContentSize().width, 0);
        addChild(face, 1);
        face->runAction(engine::Sequence::create(engine::MoveTo::create(kPortraitIn, engine::Vec2(60, 0)),
                                                 engine::MoveTo::create(kPortraitBack, engine::Vec2(0, 0))));
    }
    if (engine::Sprite* bubble = engine::Sprite::create("message_bg.png")) {
        bubble->setAnchorPoint(engine::Vec2(0, 0.5f));
        bubble->setPosition(260, 320);
        bubble->setVisible(false);
        bubble->setScale(0.2f);
        addChild(bubble, 0, kTagBubble);
        if (engine::TextLabel* label = engine::TextLabel::create(text, "Helvetica", 30, engine::Size(530, 375),
                                                                 engine::TextHAlignment::Left)) {
            const engine::Size size = bubble->getContentSize();
            label->setPosition(size.width / 2, size.height / 2);
            bubble->addChild(label);
        }
    }
    // The pop-up may close once the bubble has grown and stood a moment.
    // Timed on the layer, so a missing bubble picture does not keep it open.
    runAction(engine::Sequence::create(engine::Delay::create(kPortraitIn), engine::Call::create([this] {
                                           // Looked up by tag when the delay ends, so a bubble
                                           // that was never created is simply null here. Otherwise
                                           // it grows from scale 0.2 to 1.0 between 0.3 s and 0.4
                                           // s.
                                           engine::Node* bubble = getChildByTag(kTagBubble);
                                           if (!bubble) return;
                                           bubble->setVisible(true);
                                           bubble->runAction(engine::ScaleTo::create(kBubbleGrow, 1.0f));
                                       }),
                                       engine::Delay::create(kQuitDelay - kPortraitIn),
                                       engine::Call::create(this, &CCMessageDialog::allowQuit)));
    return true;
}

void CCMessageDialog::onEnter() {
    engine::ColorLayer::onEnter();
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_message.mp3");
}

void CCMessageDialog::allowQuit() {
    bQuit = true;
}

bool CCMessageDialog::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claiming the touch is what brings its end to onTouchEnded.
    return true;
}

void CCMessageDialog::onTouchEnded(engine::Touch*, engine::Event*) {
    // A touch that ends before 0.9 s is dropped, not remembered, so closing takes another one.
    // Removal comes last because it may destroy this object.
    if (bQuit) removeFromParent(true);
}
