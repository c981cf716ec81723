/*
 * Builds both sides of a card at the same middle point, with the front hidden, and prepares the
 * two halves of the turn that openCard later starts together.
 */
#include "public/cards/CardSprite.h"

#include "actions/Actions.h"

CardSprite* CardSprite::create(const std::string& front, const std::string& back, float duration) {
    return engine::createInitialised<CardSprite>(
        [&](CardSprite* card) { return card->initWithSides(front, back, duration); });
}

bool CardSprite::initWithSides(const std::string& front, const std::string& back, float duration) {
    if (!init()) return false;
    front_ = engine::Sprite::create(front);
    back_ = engine::Sprite::create(back);
    if (front_ == nullptr || back_ == nullptr) return false;
    setContentSize(back_->getContentSize());
    const engine::Vec2 middle(getContentSize().width / 2, getContentSize().height / 2);
    front_->setPosition(middle);
    back_->setPosition(middle);
    front_->setVisible(false);
    addChild(front_);
    addChild(back_);

    const float half = duration / 2;
    // The two sequences meet at half time. With a duration of 1, the back goes from 0 to 90
    // degrees in 0.5 and hides; the front waits 0.5, shows at 270 and ends flat at 360.
    backTurn_.reset(engine::Sequence::create(engine::OrbitTurn::create(half, 1, 0, 0, 90, 0, 0), engine::Hide::create()));
    frontTurn_.reset(engine::Sequence::create(engine::Delay::create(half), engine::Show::create(),
                                              engine::OrbitTurn::create(half, 1, 0, 270, 90, 0, 0)));
    return true;
}

void CardSprite::openCard() {
    if (backTurn_) back_->runAction(backTurn_.get());
    if (frontTurn_) front_->runAction(frontTurn_.get());
}
