/*
 * Draws one mail from a record it only points to, choosing the parts by the record's kind and
 * state. Mails with rewards get either a claim button or a stamp, then plates for money or boxes
 * for items. A press goes to the delegate with the mail's id and changes nothing here;
 * setMailReceived later swaps the button for the stamp. Both the record and the delegate are kept
 * as raw pointers, so they have to outlive their use by this item.
 */
#include "more/MailItem.h"

#include <cstdio>
#include <ctime>

#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "more/ReceiveMailDelegate.h"
#include "net/records/CardRecords.h"
#include "net/records/HomeRecords.h"
#include "platform/Clock.h"
#include "public/toolkit/GameUtil.h"
#include "public/tables/ModelSkillInfo.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/ToolInfo.h"

namespace {

using engine::Rgb;
using engine::Vec2;

// Title colour for mails that still want attention; the other titles use the grey of the content
// text.
const Rgb kNewColour(255, 252, 0);
const Rgb kGrey(196, 208, 215);
const Rgb kDateColour(118, 151, 164);
constexpr int kSmallCard = 3001;

// Item types that stand for a player card.
bool isPlayerItem(int type) { return type == 8 || type == 14 || type == 15 || type == 27 || type == 28; }

}  // namespace

MailItem* MailItem::createWithInfo(const MSG_MAIL_INFO* mail, ReceiveMailDelegate* delegate) {
    return engine::createInitialised<MailItem>(
        [mail, delegate](MailItem* item) { return item->initWithInfo(mail, delegate); });
}

bool MailItem::initWithInfo(const MSG_MAIL_INFO* mail, ReceiveMailDelegate* delegate) {
    // A null mail fails the init, so later code reads pMail without testing it. A null delegate is
    // accepted, and a press then does nothing.
    if (!mail || !engine::Sprite::init()) return false;
    pMail = mail;
    pDelegate = delegate;
    setContentSize(engine::Size(kWidth, kHeight));
    const float w = kWidth, h = kHeight;

    // State 0 lights any kind of mail, state 1 only one with rewards. A plain mail in state 1 is
    // therefore grey, and so is a claimed one.
    const bool highlighted = mail->iState == 0 || (mail->iState == 1 && mail->iKind == kKindRewards);
    if (engine::TextLabel* title = engine::TextLabel::create(mail->sTitle, "Arial-BoldMT", 24)) {
        title->setColor(highlighted ? kNewColour : kGrey);
        title->setAnchorPoint(Vec2(1, 0.5f));
        title->setPosition(w - 20, h - title->getContentSize().height / 2 - 5);
        addChild(title, 1);
        // The date is placed from the title's position, so it is made only when the title was.
        const std::tm local = engine::Clock::localTime(mail->iTime);
        char when[64];
        // In UTF-8 the result takes 16 bytes plus the terminator, well within the buffer.
        std::strftime(when, sizeof when, "%m月%d日 %H:%M", &local);
        if (engine::TextLabel* date = engine::TextLabel::create(when, "Arial-BoldMT", 20)) {
            date->setColor(kDateColour);
            date->setAnchorPoint(Vec2(1, 0.5f));
            date->setPosition(w - 20, title->getPositionY() - 14);
            addChild(date, 1);
        }
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(w / 2, h - 80);
        line->setScaleX(240);
        addChild(line, 1);
    }
    // The menu is added before the kind is tested, so it exists under its tag for every mail, if
    // only as an empty one.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);

    // A kind this client does not know shows only its title and date.
    if (mail->iKind != kKindPlain && mail->iKind != kKindRewards) return true;
    // With rewards the text is held to 120 high: its top is at 390 - 95 = 295, so it ends at 175
    // and leaves the lower part to the rewards and the button. A plain mail has nothing below its
    // text and gets 300.
    const engine::Size box(240, mail->iKind == kKindPlain ? 300 : 120);
    if (engine::TextLabel* content =
            engine::TextLabel::create(mail->sContent, "Helvetica", 24, box, engine::TextHAlignment::Left)) {
        content->setColor(kGrey);
        content->setAnchorPoint(Vec2(0.5f, 1));
        content->setPosition(w / 2, h - 95);
        addChild(content, 1);
    }
    if (mail->iKind != kKindRewards) return true;
    // Stamp and button use the same spot at the bottom, so just one of them may be present.
    if (mail->iState == kStateClaimed) {
        addStamp();
    } else if (MyMenuItem* claim = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(MailItem::doMenu))) {
        claim->setPosition(w / 2, claim->getContentSize().height / 2 + 5);
        claim->addString("领取奖励", 34);
        menu->addChild(claim, 0, kTagClaim);
    }
    addRewards();
    return true;
}

// May be called repeatedly: the tag test keeps a mail that is already stamped from getting a
// second stamp.
void MailItem::addStamp() {
    if (getChildByTag(kTagStamp)) return;
    if (engine::Sprite* stamp = engine::Sprite::create("activity_get.png")) {
        stamp->setPosition(kWidth / 2, stamp->getContentSize().height / 2 + 5);
        addChild(stamp, 3, kTagStamp);
    }
}

// Money comes before items: the boxes appear only when both amounts are 0. With both amounts set,
// gold is at 115 and diamonds above it at 165; diamonds alone move down to 115. Among the items,
// the first box is added whatever its id, the second only for an id other than 0.
void MailItem::addRewards() {
    if (pMail->iGold != 0) {
        addPlate(115, "home_gold.png", pMail->iGold);
        if (pMail->iDiamond != 0) addPlate(165, "home_diamond.png", pMail->iDiamond);
    } else if (pMail->iDiamond != 0) {
        addPlate(115, "home_diamond.png", pMail->iDiamond);
    } else {
        addItemBox(-1, pMail->iItemId1, pMail->iItemNum1);
        if (pMail->iItemId2 != 0) addItemBox(1, pMail->iItemId2, pMail->iItemNum2);
    }
}

void MailItem::addPlate(float y, const char* icon, unsigned amount) {
    engine::Sprite* plate = engine::Sprite::create("bg_money.png");
    if (!plate) return;
    plate->setPosition(kWidth / 2, y);
    addChild(plate, 1);
    const engine::Size size = plate->getContentSize();
    if (engine::Sprite* coin = engine::Sprite::create(icon)) {
        coin->setPosition(33, size.height / 2);
        plate->addChild(coin);
    }
    // The largest 32-bit amount gives "+4294967295", 11 characters, so the buffer has room to
    // spare.
    char text[32];
    std::snprintf(text, sizeof text, "+%u", amount);
    if (engine::TextLabel* label = engine::TextLabel::create(text, "Arial-BoldMT", 24)) {
        label->setColor(Rgb(255, 255, 0));
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(size.width - 5, size.height / 2);
        plate->addChild(label);
    }
}

// side -1 the first box, left of the middle; +1 the second, right of it.
void MailItem::addItemBox(float side, unsigned itemId, unsigned count) {
    engine::Sprite* box = engine::Sprite::create("toolkuang.png");
    if (!box) return;
    const engine::Size size = box->getContentSize();
    // The 2 on either side leaves a gap of 4 between the boxes. For a box 80 wide the centres are
    // 140 - 42 = 98 and 140 + 42 = 182, with the inner edges at 138 and 142.
    box->setPosition(kWidth / 2 + side * (size.width / 2 + 2), 145);
    addChild(box, 1);
    // Without a picture the box still shows its count.
    if (engine::Node* picture = getToolSprite(PlayerAttributeUtils::getToolInfoById(int(itemId)))) {
        picture->setPosition(size.width / 2, size.height / 2);
        box->addChild(picture);
    }
    if (engine::TextLabel* label = engine::TextLabel::create(std::to_string(count), "Helvetica", 20)) {
        label->setAnchorPoint(Vec2(1, 0));
        label->setPosition(size.width - 2, 5);
        GameUtil::createStroke(label, Rgb(0, 37, 88), false, 2);
        box->addChild(label, 2);
    }
}

// For a player item, `effects` holds the model number, and a card record is filled in from the
// tables to feed the normal card view. The result may be null in both branches, so callers have to
// test it.
engine::Node* MailItem::getToolSprite(const ToolInfo& tool) {
    if (!isPlayerItem(tool.type)) return engine::Sprite::create(tool.sImg);
    MSG_CARDINFO_RESPONSE card;
    card.modelId = static_cast<uint16_t>(tool.effects);
    const int quality = PlayerAttributeUtils::getQualityByModleId(tool.effects);
    // Quality 1 becomes colour 1, quality 4 becomes 3, and every other quality becomes 2.
    card.color = quality == 1 ? 1 : quality == 4 ? 3 : 2;
    card.iLevel = 1;
    const ModelSkillInfo skills = PlayerAttributeUtils::getSkillByModelId(tool.effects);
    card.iSkNum = skills.iNum;
    for (int i = 0; i < MSG_CARDINFO_RESPONSE::kSkillSlots; ++i) {
        card.skId[i] = static_cast<uint16_t>(skills.skillId[i]);
        card.sk[i] = 1;
    }
    PlayerCardItem* view = PlayerCardItem::createWithInfo(&card, kSmallCard);
    if (!view) return nullptr;
    if (engine::Sprite* chip = engine::Sprite::create("player_chip.png")) {
        chip->setPosition(view->getContentSize().width / 2, view->getContentSize().height / 2);
        view->addChild(chip, 5);
    }
    return view;
}

// Removes the button first, since the stamp takes its place. Only the view changes: the record's
// state and the title's colour stay as they were.
void MailItem::setMailReceived() {
    if (engine::Node* menu = getChildByTag(kTagMenu)) menu->removeChildByTag(kTagClaim, true);
    addStamp();
}

// The id is read from the record at the moment of the press. The button stays until
// setMailReceived is called.
void MailItem::doMenu(engine::RefCounted*) {
    if (pDelegate && pMail) pDelegate->receiveMail(int(pMail->iMailId));
}
