/*
 * Builds one review card from a server record and passes a tap on its heart to the wall.
 * createWithInfo makes the node; initWithInfo copies the id and the praise count, then lays out
 * the labels, the heart button and the text at fixed points. A tap goes through doMenu to
 * pDelegate with the review id, and the number shown changes when changePraiseCount is called.
 */
#include "player/PlayerEvaluationItem.h"

#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/DevelopmentRecords.h"
#include "platform/Clock.h"
#include "player/PlayerEvaluationPraiseDelegate.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"

namespace {
const engine::Rgb kYellow(255, 255, 0);
}  // namespace

PlayerEvaluationItem* PlayerEvaluationItem::createWithInfo(const MSG_PLAYEREVALUATION_ITEM* review) {
    auto* item = new PlayerEvaluationItem();
    if (!item->initWithInfo(review)) {
        delete item;
        return nullptr;
    }
    // After this the autorelease pool holds the creation reference, so the caller must add the
    // card to a parent to keep it. A failed init is deleted directly, as it was never handed to
    // the pool.
    item->autorelease();
    return item;
}

bool PlayerEvaluationItem::initWithInfo(const MSG_PLAYEREVALUATION_ITEM* review) {
    if (!review || !engine::Node::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));
    iReviewId = review->iReviewId;
    iPraise = review->iPraise;
    if (engine::TextLabel* author = engine::TextLabel::create(review->sAuthor, "Arial-BoldMT", 24)) {
        author->setAnchorPoint(engine::Vec2(0, 0.5f));
        author->setPosition(10, 340);
        author->setColor(kYellow);
        addChild(author);
    }
    // tm_mon counts months from 0, hence the + 1 below: a day in March has tm_mon 2 and reads 3月.
    const std::tm day = engine::Clock::localTime(int64_t(review->iTime));
    const std::string date = std::to_string(day.tm_mon + 1) + "月" + std::to_string(day.tm_mday) + "日";
    if (engine::TextLabel* when = engine::TextLabel::create(date, "Arial-BoldMT", 22)) {
        when->setAnchorPoint(engine::Vec2(0, 0.5f));
        when->setPosition(10, 305);
        when->setColor(engine::Rgb(118, 151, 164));
        addChild(when);
    }
    if (engine::TextLabel* praise = engine::TextLabel::create(std::to_string(iPraise), "Arial-BoldMT", 22)) {
        // Anchored at its right edge, so a longer number grows to the left, away from the heart at
        // x 240.
        praise->setAnchorPoint(engine::Vec2(1, 0.5f));
        praise->setPosition(200, 305);
        praise->setColor(kYellow);
        addChild(praise, 1, kTagPraise);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (MyMenuItem* heart = MyMenuItem::createWithFileName("btn_heart.png", this, MENU_HANDLER(PlayerEvaluationItem::doMenu))) {
        heart->setPosition(240, 325);
        menu->addChild(heart, 0, kTagHeart);
    }
    if (engine::Sprite* rule = engine::Sprite::create("line.png")) {
        rule->setPosition(140, 280);
        rule->setScaleX(265);
        addChild(rule);
    }
    if (engine::TextLabel* text = engine::TextLabel::create("　　" + review->sText, "Arial-BoldMT", 26,
                                                            engine::Size(250, 270), engine::TextHAlignment::Left)) {
        text->setAnchorPoint(engine::Vec2(0, 1));
        text->setPosition(20, 265);
        text->setColor(engine::Rgb(204, 238, 251));
        addChild(text);
    }
    return true;
}

void PlayerEvaluationItem::changePraiseCount(int count) {
    iPraise = count;
    // The label is found by its tag; iPraise is already set, so praiseCount is right even when the
    // label could not be made.
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPraise))) label->setString(std::to_string(count));
}

void PlayerEvaluationItem::doMenu(engine::RefCounted*) {
    if (pDelegate) pDelegate->doPraise(iReviewId);
}
