/*
 * Draws the cost of a refresh around a button and deducts it once the refresh has been paid for.
 * attach stores the nodes, tags and price and has to come before draw, which returns at once
 * without them. Each draw finds earlier nodes by tag and removes or reuses them, so it can be
 * repeated after every change of currency or offer. The displayed price and the one charge deducts
 * come from the same fields.
 */
#include "player/RefreshCostPanel.h"

#include <cmath>

#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr float kFontSize = 20;
constexpr float kBoxRise = 30;    // the boxes above the button's top
constexpr float kBoxInset = 25;   // the gold box right of the button's left edge
constexpr float kLineRise = 15;   // the separator above the boxes
constexpr float kFreeRise = 70;   // "消耗: " above the button while the refresh is free
// Above the box caption, which is added at 1.
constexpr int kZMark = 3;
const engine::Rgb kFreeColour{255, 222, 0};
const engine::Rgb kGoldColour{235, 235, 0};
const engine::Rgb kDiamondColour{103, 174, 251};

// A null colour keeps the label's default colour. The result can be null, so callers test it
// before use.
engine::TextLabel* label(const std::string& text, const engine::Rgb* colour) {
    engine::TextLabel* l = engine::TextLabel::create(text, "Arial-BoldMT", kFontSize);
    if (l && colour) l->setColor(*colour);
    return l;
}

}  // namespace

// Reduces to 20000 - 200 x t: a title worth 15 gives 20000 - 3000 = 17000, and no title bonus
// gives 20000.
int RefreshCostPanel::goldPriceForTitle(int titleType) {
    const int t = GameUtil::getTitleAddByType(titleType);
    return int(std::floor((2000000.0 - 20000.0 * t) / 100.0));
}

// Only stores its arguments and draws nothing. The nodes are plain pointers that are not retained
// here, so they must outlive the calls to draw.
void RefreshCostPanel::attach(engine::Node* owner, engine::Menu* boxMenu, MyMenuItem* refresh, const Tags& tags,
                              int goldPrice, engine::RefCounted* target, engine::MenuHandler handler) {
    m_owner = owner;
    m_menu = boxMenu;
    m_button = refresh;
    m_tags = tags;
    m_goldPrice = goldPrice;
    m_target = target;
    m_handler = handler;
}

void RefreshCostPanel::draw(bool free) {
    if (!m_owner || !m_button || !m_menu) return;
    const engine::Size button = m_button->getContentSize();
    const Vec2 at = m_button->getPosition();
    // Treats the button's position as its centre. The results place children of both the owner and
    // the box menu, so the two need to share one origin with the button's parent.
    const float left = at.x - button.width / 2;
    const float top = at.y + button.height / 2;
    engine::Node* icon = m_button->getChildByTag(m_tags.icon);
    // The icon is made once and kept; later draws only move it between the centre and the left of
    // the button.
    if (!icon) {
        if (engine::Sprite* made = engine::Sprite::create("shuaxin.png")) {
            m_button->addChild(made, 1, m_tags.icon);
            icon = made;
        }
    }
    // Removed in both modes: the paid view must not show it, and the free view adds a new one
    // without doubling it.
    m_owner->removeChildByTag(m_tags.freeText, true);
    if (free) {
        m_owner->removeChildByTag(m_tags.consume, true);
        m_button->removeChildByTag(m_tags.priceIcon, true);
        m_button->removeChildByTag(m_tags.priceText, true);
        engine::TextLabel* consume = label("消耗: ", nullptr);
        if (consume) {
            consume->setAnchorPoint(Vec2(0, 0));
            consume->setPosition(left, at.y + kFreeRise);
            m_owner->addChild(consume, 1, m_tags.consume);
        }
        if (icon) icon->setPosition(button.width / 2, button.height / 2);
        if (engine::TextLabel* offer = label("当日首次免费刷新", &kFreeColour)) {
            offer->setAnchorPoint(Vec2(0, 0));
            // The offer starts where the first label ends, or at the button's left edge if that
            // label could not be made.
            const float width = consume ? consume->getContentSize().width : 0;
            offer->setPosition(left + width, at.y + kFreeRise);
            m_owner->addChild(offer, 1, m_tags.freeText);
        }
        return;
    }
    // Makes room for coin and price. On a button 200 wide the icon sits at 40, the coin at 100 and
    // the price begins at 120.
    if (icon) icon->setPosition(button.width / 5, button.height / 2);
    m_button->removeChildByTag(m_tags.priceIcon, true);
    m_button->removeChildByTag(m_tags.priceText, true);
    if (engine::Sprite* coin = engine::Sprite::create(m_gold ? "home_gold.png" : "home_diamond.png")) {
        coin->setPosition(button.width / 2, button.height / 2);
        m_button->addChild(coin, 1, m_tags.priceIcon);
    }
    const int price = m_gold ? m_goldPrice : kDiamondPrice;
    if (engine::TextLabel* text = label(textformat::formatted("x %d", price), nullptr)) {
        text->setAnchorPoint(Vec2(0, 0.5f));
        text->setPosition(button.width / 2 + 20, button.height / 2);
        m_button->addChild(text, 1, m_tags.priceText);
    }
    // The gold box stands for the whole group: once it exists, the boxes, separator and raised
    // label are left alone and a redraw only updates the price and the mark.
    if (!m_menu->getChildByTag(m_tags.goldBox)) {
        const float boxY = top + kBoxRise;
        const struct {
            int tag, caption;
            const char* text;
            const engine::Rgb* colour;
            // With the button centred at x 300 and 200 wide, left is 200, so the gold box goes to
            // 225 and the diamond box to 400, the button's right edge.
            float x;
        } boxes[] = {{m_tags.goldBox, m_tags.goldCaption, "金币", &kGoldColour, left + kBoxInset},
                     {m_tags.diamondBox, m_tags.diamondCaption, "钻石", &kDiamondColour, left + button.width}};
        for (const auto& b : boxes) {
            MyMenuItem* box = MyMenuItem::createWithFileName("xuanzekuang.png", m_target, m_handler);
            if (!box) continue;
            box->setPosition(b.x, boxY);
            if (engine::TextLabel* caption = label(b.text, b.colour)) {
                caption->setAnchorPoint(Vec2(0, 0.5f));
                caption->setPosition(box->getContentSize().width + 4, box->getContentSize().height / 2);
                box->addChild(caption, 1, b.caption);
            }
            m_menu->addChild(box, 0, b.tag);
        }
        engine::Node* gold = m_menu->getChildByTag(m_tags.goldBox);
        // Stacks upwards from the button. With top at 100 the boxes sit at 130; a box 40 high
        // gives boxTop 150, the separator 165 and the label 170. Without a gold box, boxTop falls
        // back to 130.
        const float boxTop = boxY + (gold ? gold->getContentSize().height / 2 : 0);
        if (engine::Sprite* line = engine::Sprite::create("xian.png")) {
            line->setScaleX(0.4f);
            line->setPosition(at.x, boxTop + kLineRise);
            m_owner->addChild(line, 1, m_tags.line);
        }
        // An earlier free draw may have left this label lower down, beside the offer; it is
        // replaced by one above the separator.
        m_owner->removeChildByTag(m_tags.consume, true);
        if (engine::TextLabel* consume = label("消耗: ", nullptr)) {
            consume->setAnchorPoint(Vec2(0, 0));
            consume->setPosition(left, boxTop + kLineRise + 5);
            m_owner->addChild(consume, 1, m_tags.consume);
        }
    }
    for (int tag : {m_tags.goldBox, m_tags.diamondBox}) {
        engine::Node* box = m_menu->getChildByTag(tag);
        if (!box) continue;
        // The mark is taken off both boxes before the chosen one gets it, so switching currency
        // never leaves two marks.
        box->removeChildByTag(m_tags.mark, true);
        if (tag != (m_gold ? m_tags.goldBox : m_tags.diamondBox)) continue;
        if (engine::Sprite* mark = engine::Sprite::create("img_selectb.png")) {
            mark->setScale(0.5f);
            mark->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
            box->addChild(mark, kZMark, m_tags.mark);
        }
    }
}

// Uses the currency selected at the moment of the call, so the selection must still be the one the
// refresh was requested with.
void RefreshCostPanel::charge(GameApp& app) const {
    if (m_gold) {
        app.chgMoney(-m_goldPrice);
    } else {
        app.chgDiamond(-kDiamondPrice);
    }
}
