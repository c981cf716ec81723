/*
 * Builds a chest card from one data entry and switches it between a dimmed resting look and a lit,
 * raised one. initWithInfo adds the parts under fixed tags and scrollEnd finds them again by those
 * tags, so a part whose picture failed to load is skipped. The claim menu starts disabled and is
 * enabled by scrollEnd; a press then travels through doMenu to pMap, which has to be set after
 * creation.
 */
#include "modes/PrizeSprite.h"

#include <cstdio>
#include <string>

#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/MainGameScene.h"
#include "modes/TeamSprite.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"

namespace {

constexpr uint8_t kDimmed = 204;
constexpr float kCaptionY = 300;
constexpr float kCaptionLift = 28;

using textformat::formatted;

const char* frameOf(int colour) {
    static const char* const frames[7] = {"lv_dongxi_bg.png",    "lan_dongxi_bg.png", "zi_dongxi_bg.png",
                                          "cheng_dongxi_bg.png", "hong_dongxi_bg.png", "jin_dongxi_bg.png",
                                          "chuanqi_dongxi_bg.png"};
    // Colours count from 1 and the table from 0: colour 3 takes index 2, while 0 or 8 fall back to
    // index 0.
    return frames[(colour >= 1 && colour <= 7 ? colour : 1) - 1];
}

// The label comes back anchored at its left edge but not placed, because the caller needs the
// widths of all pieces first.
engine::TextLabel* caption(engine::Node* parent, const std::string& text, float size, int tag,
                           const engine::Rgb& colour = engine::Rgb::WHITE) {
    engine::TextLabel* label = engine::TextLabel::create(text, GameUtil::getTTF(), size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    parent->addChild(label, 1, tag);
    GameUtil::createStroke(label, engine::Rgb::BLACK, false, 1);
    return label;
}

}  // namespace

PrizeSprite* PrizeSprite::createWithInfo(int firstTeam, const engine::Value& chest, int stars, bool reachable,
                                         bool claimed, int bitIndex) {
    return engine::createInitialised<PrizeSprite>([&](PrizeSprite* sprite) {
        return sprite->initWithInfo(firstTeam, chest, stars, reachable, claimed, bitIndex);
    });
}

bool PrizeSprite::initWithInfo(int firstTeam, const engine::Value& chest, int stars, bool reachable, bool claimed,
                               int bitIndex) {
    // This picture and the menu below are the only parts whose absence fails the init; the others
    // are optional.
    if (!initWithFile(formatted("team_bg_%d.png", TeamSprite::imageIndexOf(firstTeam)))) return false;
    iFirstTeam = firstTeam;
    iAchieveId = chest.objectForKey("id").intValue();
    bReachable = reachable;
    bClaimed = claimed;
    iBitIndex = bitIndex;
    setOpacity(kDimmed);
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    if (engine::Sprite* select = engine::Sprite::create("teamselect.png")) {
        select->setPosition(w / 2, h / 2);
        select->setVisible(false);
        addChild(select, 0, kTagSelect);
    }
    if (engine::Sprite* big = engine::Sprite::create(formatted("teambig_bg_%d.png", TeamSprite::imageIndexOf(firstTeam)))) {
        big->setPosition(w / 2, h / 2);
        big->setVisible(false);
        addChild(big, 0, kTagBigBackground);
    }

    // "...1-10关" or "...11-20关": the range in yellow; anything else is the
    // full chest of the tier.
    const std::string requirement = chest.valueForKey("requirement");
    // A range at position 0 counts as not found, since some text has to stand before it to form
    // the head.
    size_t at = requirement.find("1-10");
    std::string range = "1-10";
    if (at == std::string::npos || at == 0) {
        at = requirement.find("11-20");
        range = "11-20";
    }
    if (at != std::string::npos && at > 0) {
        iNeedStars = 30;
        engine::TextLabel* head = caption(this, requirement.substr(0, at), 34, kTagCaptionHead);
        engine::TextLabel* mid = caption(this, range, 30, kTagCaptionRange, engine::Rgb(255, 255, 0));
        // The tail is a fixed text; whatever follows the range in the requirement is not shown.
        engine::TextLabel* tail = caption(this, "关", 30, kTagCaptionTail);
        // The three pieces are centred as one line. With widths 100, 60 and 40 on a card 300 wide,
        // the total is 200 and they start at x 50, 150 and 210.
        float total = 0;
        for (engine::TextLabel* l : {head, mid, tail}) total += l ? l->getContentSize().width : 0;
        float x = w / 2 - total / 2;
        for (engine::TextLabel* l : {head, mid, tail}) {
            if (!l) continue;
            l->setPosition(x, kCaptionY);
            x += l->getContentSize().width;
        }
    } else {
        // An empty requirement lands here too and asks for 90 stars.
        iNeedStars = 90;
        if (engine::TextLabel* whole = caption(this, requirement, 34, kTagCaptionWhole)) {
            whole->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            whole->setPosition(w / 2, kCaptionY);
        }
    }

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    // Stays off until scrollEnd reports the card as centred, so a chest at the side cannot be
    // claimed.
    menu->setEnabled(false);
    addChild(menu, 1, kTagMenu);
    const int colour = TeamSprite::colourIndexOf(firstTeam);
    // Two separate sprites, because the normal and the pressed face each carry their own icon and
    // a node has one parent.
    engine::Sprite* normal = engine::Sprite::create(frameOf(colour));
    engine::Sprite* pressed = engine::Sprite::create(frameOf(colour));
    if (normal && pressed) {
        const int reward = chest.objectForKey("reward").intValue();
        for (engine::Sprite* face : {normal, pressed}) {
            // Reward 10012 shows "ET12.png"; a missing icon leaves the frame bare.
            if (engine::Sprite* icon = engine::Sprite::create(formatted("ET%d.png", reward - 10000))) {
                icon->setPosition(face->getContentSize().width / 2, face->getContentSize().height / 2);
                face->addChild(icon);
            }
        }
        if (engine::MenuItem* claim = engine::SpriteMenuItem::create(normal, pressed, this, MENU_HANDLER(PrizeSprite::doMenu))) {
            claim->setPosition(w / 2, h / 2);
            menu->addChild(claim, 0, kTagClaim);
        }
    }

    if (engine::Sprite* panel = engine::Sprite::create("starcount_bg.png")) {
        panel->setPosition(w / 2, 55);
        addChild(panel, 1, kTagStarPanel);
        const float mid = panel->getContentSize().height / 2;
        // Both stars share one spot, so the order matters: the background goes in first and the
        // star is drawn over it.
        for (const char* pattern : {"team_star_bg_%d.png", "team_star_%d.png"}) {
            if (engine::Sprite* star = engine::Sprite::create(formatted(pattern, colour))) {
                star->setPosition(50, mid);
                star->setScale(0.7f);
                panel->addChild(star);
            }
        }
        char text[32];
        // The count is not capped: 35 stars towards 30 read "35/30".
        std::snprintf(text, sizeof text, "%d/%d", stars, iNeedStars);
        if (engine::TextLabel* count = engine::TextLabel::create(text, "Arial-BoldMT", 28)) {
            count->setAnchorPoint(engine::Vec2(0, 0.5f));
            count->setPosition(70, mid);
            panel->addChild(count, 1, kTagStarText);
        }
    }
    showBeGet();
    return true;
}

void PrizeSprite::showBeGet() {
    // The tag test lets this be called again after bClaimed changes without stacking a second
    // stamp.
    if (!bClaimed || getChildByTag(kTagClaimed)) return;
    if (engine::Sprite* stamp = engine::Sprite::create("activity_get.png")) {
        stamp->setPosition(170, 125);
        addChild(stamp, 2, kTagClaimed);
    }
}

void PrizeSprite::scrollEnd(int centred) {
    const bool on = centred != 0;
    if (engine::Node* select = getChildByTag(kTagSelect)) select->setVisible(on);
    if (engine::Node* big = getChildByTag(kTagBigBackground)) big->setVisible(on);
    // Walks the four caption tags, which must stay consecutive. A card has either the three pieces
    // or the whole caption, so some lookups find nothing.
    for (int tag = kTagCaptionHead; tag <= kTagCaptionWhole; ++tag) {
        // Set from the fixed base, 300 or 328, so repeated calls do not make the caption creep.
        if (engine::Node* label = getChildByTag(tag)) label->setPositionY(kCaptionY + (on ? kCaptionLift : 0));
    }
    setOpacity(on ? 255 : kDimmed);
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagMenu))) menu->setEnabled(on);
}

void PrizeSprite::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // The call names no chest, so the map itself has to know which one is meant.
    if (item && item->getTag() == kTagClaim && pMap) pMap->getPrize();
}
