/*
 * Shows the outcome of a run of automatic matches: a scrolling list with one row of drops per
 * match, then a summary of experience and coins. initWithInfo() builds all of it, writes the final
 * totals into the role record and starts the animations. The list scrolls from top to bottom,
 * showEndFont() drops a banner over it, and endFontChange() fixes the banner into the list and
 * lets the player scroll. Meanwhile updateExpProgress() fills the experience bar, with
 * expProgressLvUp() repeating for each level passed. Taps on drops and buttons arrive in doMenu(),
 * which relies on each item's tag and user data.
 */
#include "modes/AllPlayerEndDialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/CCLevelupLayer.h"
#include "game/results/TitleGetLayer.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/TeamSprite.h"
#include "net/records/ModeRecords.h"
#include "public/toolkit/DialogSupport.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/SkillDetailLayer.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ProgressNode.h"
#include "widgets/ScrollView.h"

namespace {

constexpr float kListWidth = 520;
constexpr float kListHeight = 480;
constexpr float kScrollSpeed = 1800;  // points per second
// Award ids from this value up are treated as fragments of a card; lower ones name the card
// itself.
constexpr int kFragmentFrom = 20000;

// The value is passed as long long, so a pattern must hold exactly one %lld even when the caller
// has an int. Output beyond 63 bytes is cut off.
std::string format(const char* pattern, long long value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

using dialogview::label;
using dialogview::rightOf;

// Gives null for a null node as well as for a node of another type, so callers need only one
// check.
engine::ProgressNode* barOf(engine::Node* node) {
    return dynamic_cast<engine::ProgressNode*>(node);
}

}  // namespace

// Each level reached grants energy equal to its number, limited to the room below the maximum.
// Going from 3 to 5 gives 4 + 5 = 9; with energy 95 of 100 it is cut to 5. Energy already above
// the maximum makes the difference negative, which the last line turns into 0.
int AllPlayerEndDialog::levelUpEnergy(int from, int to, int energy, int maximum) {
    long long gain = 0;
    for (int k = from + 1; k <= to; ++k) gain += k;
    if (energy + gain >= maximum) gain = maximum - energy;
    return static_cast<int>(std::max<long long>(0, gain));
}

AllPlayerEndDialog* AllPlayerEndDialog::createWithInfo(const MSG_ALLTEAMINFO_LIST& record) {
    return engine::createInitialised<AllPlayerEndDialog>(
        [&record](AllPlayerEndDialog* dialog) { return dialog->initWithInfo(record); });
}

bool AllPlayerEndDialog::initWithInfo(const MSG_ALLTEAMINFO_LIST& record) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    GameApp* app = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = engine::Sprite::create("allplay_match_bg.png");
    // An empty sprite stands in for a missing image, because the list, the banner and the close
    // button all hang from this node.
    if (!background) background = engine::Sprite::create();
    if (!background) return false;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, 0, kTagBackground);
    const engine::Size bs = background->getContentSize();

    const int n = static_cast<int>(record.arrTeam.size());
    // The rows are stacked above a foot of kListFoot points, which holds the summary and the claim
    // button at fixed heights from the bottom.
    const float contentHeight = n * kRowHeight + kListFoot;
    engine::ScrollView* list = engine::ScrollView::create(engine::Size(kListWidth, kListHeight));
    list->setDirection(engine::ScrollView::Direction::Vertical);
    list->setContentSize(engine::Size(kListWidth, contentHeight));
    list->setPosition(bs.width / 2 - kListWidth / 2, bs.height / 2 - kListHeight / 2);
    list->setTouchPrority(kPriorityBlocker);
    // The player cannot scroll until endFontChange() turns this on, so the automatic scroll is not
    // disturbed.
    list->setTouchEnabled(false);
    background->addChild(list, 1, kTagList);
    engine::Node* content = list->getContainer();

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    content->addChild(menu, 3, kTagListMenu);

    for (int i = 1; i <= n; ++i) {
        // The y axis points up, so the first row starts at the full content height and each later
        // one kRowHeight lower. The last row ends exactly at kListFoot, where the summary begins.
        const float top = contentHeight - (i - 1) * kRowHeight;
        // Used when the title image is missing; with the image, its real centre replaces this
        // value.
        float titleCentre = top - 20;
        if (engine::Sprite* title = engine::Sprite::create("allplay_title_bg.png")) {
            title->setAnchorPoint(engine::Vec2(0.5f, 1));
            title->setPosition(260, top);
            content->addChild(title, 1);
            titleCentre = top - title->getContentSize().height / 2;
        }
        if (engine::TextLabel* caption = engine::TextLabel::create(format("第%lld场", i), GameUtil::getTTF(), 24)) {
            caption->setPosition(260, titleCentre);
            content->addChild(caption, 2);
        }
        addDrops(content, menu, i, titleCentre - 65, record.arrTeam[static_cast<size_t>(i - 1)]);
    }
    if (record.sText.size() > 2) {
        if (TitleGetLayer* titles = TitleGetLayer::createWithID(record.sText)) addChild(titles, 10);
    }

    // The summary, from the last match's totals against the role record.
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    // The awards carry running totals, not gains, so the last match alone gives the final figure.
    // With 1000 experience in the role record and 1300 in the last match, the text reads +300.
    // With no matches the record's own values are used and the gains are 0.
    const long long finalExp = n > 0 ? record.arrTeam.back().iAward1 : (role ? role->iRoleValue1 : 0);
    const long long finalCoins = n > 0 ? record.arrTeam.back().iAward2 : (role ? role->iMoney : 0);
    // The level, experience and coins from before the run are copied here, because the role record
    // is overwritten further down while the bar and the texts start from the old values.
    const int level = role ? role->iLevel : 0;
    const long long exp = role ? role->iRoleValue1 : 0;
    const long long coins = role ? role->iMoney : 0;
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(kListWidth / 2, 190);
        line->setScaleX(kListWidth);
        content->addChild(line, 1);
    }
    if (engine::Sprite* icon = engine::Sprite::create("icon_exp.png")) {
        icon->setPosition(40, 150);
        content->addChild(icon, 1);
    }
    engine::TextLabel* expCaption = label(content, "经验:", 26, engine::Vec2(70, 150));
    float x = rightOf(expCaption) + 10;
    if (engine::Sprite* under = engine::Sprite::create("player_up_probg.png")) {
        under->setAnchorPoint(engine::Vec2(0, 0.5f));
        under->setPosition(x, 150);
        content->addChild(under, 1);
        if (engine::Sprite* over = engine::Sprite::create("player_up_protop.png")) {
            if (engine::ProgressNode* bar = engine::ProgressNode::create(over)) {
                bar->setType(engine::ProgressNode::Type::Bar);
                bar->setMidpoint(engine::Vec2(0, 0.5f));
                bar->setBarChangeRate(engine::Vec2(1, 0));
                bar->setAnchorPoint(engine::Vec2(0, 0.5f));
                bar->setPosition(x, 150);
                const int span = PlayerAttributeUtils::getUpExpByLevel(level);
                const long long into = exp - PlayerAttributeUtils::getBaseExpByLevel(level);
                // The share of the current level already earned: with a base of 500, a span of 200
                // and 550 experience it is 50 / 200 = 25 percent. A span of 0 shows a full bar and
                // avoids the division.
                bar->setPercentage(span != 0 ? static_cast<float>(into) / static_cast<float>(span) * 100 : 100);
                content->addChild(bar, 2, kTagBar);
            }
        }
        x = rightOf(under) + 10;
    }
    engine::TextLabel* gain = label(content, format("+%lld", finalExp - exp), 26, engine::Vec2(x, 150));
    label(content, format("Lv.%lld", level), 26, engine::Vec2(rightOf(gain) + 10, 150), kTagLevel);
    if (engine::Sprite* coin = engine::Sprite::create("img_coin_1.png")) {
        coin->setPosition(40, 105);
        content->addChild(coin, 1);
    }
    engine::TextLabel* coinCaption = label(content, "金币:", 26, engine::Vec2(70, 105));
    label(content, format("+%lld", finalCoins - coins), 26, engine::Vec2(rightOf(coinCaption) + 10, 105),
          engine::kInvalidTag, engine::Rgb(255, 255, 0));

    // Finds the bar by tag through the background and the list, so it must run after they are
    // attached. It takes the old level because the bar still shows that one.
    updateExpProgress(static_cast<int>(finalExp), level);

    // The run's totals become the role record's.
    if (role) {
        // Written only after the gain texts were made from the old values; earlier, the
        // differences would come out as 0.
        role->iRoleValue1 = static_cast<uint32_t>(finalExp);
        role->iMoney = static_cast<int32_t>(finalCoins);
        const int newLevel = PlayerAttributeUtils::getClubLvByExp(static_cast<int>(finalExp));
        role->iLevel = static_cast<uint8_t>(newLevel);
        if (newLevel > level) {
            const int max = GameUtil::getMaxEnergy();
            const int energyGain = levelUpEnergy(level, newLevel, role->iEnergy, max);
            role->iEnergy += energyGain;
            // The guide step decides only whether the level-up layer appears; the energy has been
            // added either way.
            if (app->guideStep > 6) {
                if (CCLevelupLayer* up = CCLevelupLayer::createWithLv(level, energyGain)) addChild(up, 10);
            }
        }
    }

    if (MyMenuItem* claim = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(AllPlayerEndDialog::doMenu))) {
        claim->addString("领取奖励", 34);
        claim->setPosition(kListWidth / 2, 45);
        menu->addChild(claim, 0, kTagClaim);
    }
    engine::Menu* closeMenu = engine::Menu::create();
    closeMenu->setPosition(0, 0);
    background->addChild(closeMenu, 3, kTagCloseMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(AllPlayerEndDialog::doMenu))) {
        close->setPosition(bs.width - 30, bs.height - 30);
        closeMenu->addChild(close, 0, kTagClose);
    }

    dialogview::popIn(background);
    // Jumps to the top of the list first, then scrolls to offset 0, the bottom, where the summary
    // is. A content height of 1800 starts at 480 - 1800 = -1320 and takes 1800 / 1800 = 1 second.
    list->scrollToOffset(engine::Vec2(0, kListHeight - contentHeight), 0);
    const float duration = contentHeight / kScrollSpeed;
    list->scrollToOffset(engine::Vec2(0, 0), duration);
    // The banner starts 0.2 seconds before the scroll ends, or at once for a very short list.
    scheduleOnce(&AllPlayerEndDialog::showEndFont, std::max(0.0f, duration - 0.2f));
    return true;
}

// Lays out three boxes for a match and fills them from the left with whichever awards are not 0.
// An absent award leaves no gap, because next advances only for awards that exist; it advances
// even if the picture fails to load.
void AllPlayerEndDialog::addDrops(engine::Node* content, engine::Node* menu, int match, float boxTop,
                                  const MSG_ALLTEAMINFO_ITEM& item) {
    GameApp* app = GameApp::getInstance();
    std::vector<engine::Sprite*> boxes;
    for (int j = 0; j < 3; ++j) {
        engine::Sprite* box = engine::Sprite::create("toolkuang.png");
        // An empty sprite keeps the box count at three, so the indexes and tags below stay valid.
        if (!box) box = engine::Sprite::create();
        box->setAnchorPoint(engine::Vec2(0, 1));
        box->setPosition(25 + 110 * j, boxTop);
        // Each match has its own range of 100 tags: the third box of match 2 gets kTagFirstBox +
        // 102.
        content->addChild(box, 1, kTagFirstBox + 100 * (match - 1) + j);
        boxes.push_back(box);
    }
    size_t next = 0;
    auto centreOf = [](engine::Node* box) {
        return engine::Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2);
    };
    auto boxCentreInContent = [](engine::Node* box) {
        return engine::Vec2(box->getPositionX() + box->getContentSize().width / 2,
                            box->getPositionY() - box->getContentSize().height / 2);
    };
    if (item.iAward3 != 0 && next < boxes.size()) {
        // The picture number is the award id less 10000, so 10003 loads ET3.png. The cast to a
        // signed type comes first, so that an id below 10000 does not wrap around.
        if (engine::Sprite* icon = engine::Sprite::create(format("ET%lld.png", static_cast<long long>(item.iAward3) - 10000))) {
            icon->setPosition(centreOf(boxes[next]));
            boxes[next]->addChild(icon);
        }
        app->cleanPropsList();
        ++next;
    }
    if (item.iAward4 != 0 && next < boxes.size()) {
        const bool fragment = item.iAward4 >= static_cast<uint32_t>(kFragmentFrom);
        // A fragment id is looked up to find the card it belongs to, while a card id is used
        // directly.
        const int model = fragment ? PlayerAttributeUtils::getToolInfoById(static_cast<int>(item.iAward4)).effects
                                   : static_cast<int>(item.iAward4);
        // The address of this element is kept as user data and read at a later tap, so cards must
        // be a container whose elements stay put as it grows. The same holds for fragments below.
        cards.push_back(TeamSprite::previewCard(model));
        if (PlayerCardItem* card = PlayerCardItem::createWithInfo(&cards.back(), 3001)) {
            card->setPosition(centreOf(boxes[next]));
            boxes[next]->addChild(card);
            if (fragment) {
                if (engine::Sprite* chip = engine::Sprite::create("player_chip.png")) {
                    chip->setPosition(centreOf(boxes[next]));
                    boxes[next]->addChild(chip, 1);
                }
            }
        }
        if (engine::MenuItem* tap = engine::MenuItem::create(this, MENU_HANDLER(AllPlayerEndDialog::doMenu))) {
            tap->setContentSize(boxes[next]->getContentSize());
            // The tap area belongs to the list's menu, not to the box, so its position is in
            // content coordinates. The box is anchored at its top left corner, so its centre lies
            // half a width to the right and half a height down.
            tap->setPosition(boxCentreInContent(boxes[next]));
            if (fragment) {
                fragments.push_back(static_cast<int>(item.iAward4));
                tap->setUserData(&fragments.back());
            } else {
                tap->setUserData(&cards.back());
            }
            // The tag tells doMenu() the type behind the user data: an int for kTagFragment, a
            // card record for kTagCard. Tag and data must be changed together.
            menu->addChild(tap, 0, fragment ? kTagFragment : kTagCard);
        }
        if (fragment) app->cleanJokerList();
        else app->cleanCardList();
        ++next;
    }
    // Like the first award, this one is only a picture; no tap area is made for it.
    if (item.iAward5 != 0 && next < boxes.size()) {
        const ToolInfo skill = PlayerAttributeUtils::getToolInfoById(static_cast<int>(item.iAward5));
        if (engine::Sprite* icon = engine::Sprite::create(skill.sImg)) {
            icon->setPosition(centreOf(boxes[next]));
            boxes[next]->addChild(icon);
        }
        app->cleanSkillList();
        ++next;
    }
}

bool AllPlayerEndDialog::onTouchBegan(engine::Touch*, engine::Event*) {
    return true;
}

void AllPlayerEndDialog::updateExpProgress(int finalExperience, int level) {
    engine::Node* list = getChildByTag(kTagBackground) ? getChildByTag(kTagBackground)->getChildByTag(kTagList) : nullptr;
    auto* view = dynamic_cast<engine::ScrollView*>(list);
    engine::ProgressNode* bar = view ? barOf(view->getContainer()->getChildByTag(kTagBar)) : nullptr;
    if (!bar) return;
    // Experience counted from the start of the old level, so it can exceed one span when the run
    // gained levels.
    const long long a = static_cast<long long>(finalExperience) - PlayerAttributeUtils::getBaseExpByLevel(level);
    const int span = PlayerAttributeUtils::getUpExpByLevel(level);
    // Past the span, the bar fills up and the remainder is handed on. With a base of 500, a span
    // of 200 and a final value of 950, this level takes 200 of the 450 and 250 go to
    // expProgressLvUp().
    if (span != 0 && a > span) {
        bar->runAction(engine::Sequence::create(
            engine::ProgressTo::create(0.3f, 100),
            engine::Call::create([this, bar, rest = static_cast<int>(a - span)] { expProgressLvUp(bar, rest); })));
        return;
    }
    bar->runAction(engine::ProgressTo::create(0.5f, span != 0 ? static_cast<float>(a) / static_cast<float>(span) * 100 : 100));
}

// Moves the display up one level, empties the bar and fills it with what is left. If the rest
// covers the new level too, the bar runs to 100 and the method is called again with that span
// taken off: a rest of 250 against a span of 220 goes on with 30.
void AllPlayerEndDialog::expProgressLvUp(engine::Node* node, int rest) {
    engine::ProgressNode* bar = barOf(node);
    engine::Node* content = node ? node->getParent() : nullptr;
    auto* level = content ? dynamic_cast<engine::TextLabel*>(content->getChildByTag(kTagLevel)) : nullptr;
    if (!bar || !level) return;
    const std::string text = level->getString();
    const size_t dot = text.find('.');
    // The level shown is the counter between calls: the digits after the dot are read back, so
    // Lv.7 becomes Lv.8. The label must keep a dot before its number.
    const int now = dot == std::string::npos ? 0 : std::atoi(text.c_str() + dot + 1);
    level->setString(format("Lv.%lld", now + 1));
    ++iLevelUps;
    const int span = PlayerAttributeUtils::getUpExpByLevel(now + 1);
    bar->setPercentage(0);
    // A span of 0 has nothing to divide by, so the bar fills and the chain stops here.
    if (span == 0) {
        bar->runAction(engine::ProgressTo::create(0.3f, 100));
    } else if (rest < span) {
        bar->runAction(engine::ProgressTo::create(0.3f, static_cast<float>(rest) / static_cast<float>(span) * 100));
    } else {
        bar->runAction(engine::Sequence::create(
            engine::ProgressTo::create(0.3f, 100),
            engine::Call::create([this, bar, next = rest - span] { expProgressLvUp(bar, next); })));
    }
}

void AllPlayerEndDialog::showEndFont(float) {
    engine::Node* background = getChildByTag(kTagBackground);
    if (!background) return;
    // A plain node groups the glow and the lettering, so endFontChange() can move both into the
    // list at once.
    engine::Node* banner = engine::Node::create();
    banner->setContentSize(engine::Size(460, 200));
    banner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    banner->setPosition(background->getContentSize().width / 2, background->getContentSize().height / 2);
    background->addChild(banner, 5, kTagBanner);
    if (engine::Sprite* glow = engine::Sprite::create("vs_mid_1.png")) {
        glow->setScale(0.5f);
        glow->setPosition(230, 100);
        banner->addChild(glow);
        glow->runAction(engine::Forever::create(
            engine::Sequence::create(engine::FadeTo::create(0.6f, 90), engine::FadeTo::create(0.6f, 255))));
    }
    engine::Sprite* font = engine::Sprite::create("allplay_endfont.png");
    // Without the lettering there is no animation to wait for, so the last step is taken directly;
    // otherwise the list would stay locked.
    if (!font) {
        endFontChange(banner);
        return;
    }
    font->setPosition(230, 110);
    font->setScale(5);
    font->setOpacity(0);
    banner->addChild(font, 1);
    // The lettering fades in at five times its size, shrinks into place and jolts once, 0.5
    // seconds in all. Having started 0.2 seconds before the end of the scroll, it finishes after
    // the list has come to rest, when the banner can be pinned to it.
    font->runAction(engine::Sequence::create(
        engine::FadeTo::create(0.2f, 255), engine::ScaleTo::create(0.2f, 1.0f),
        engine::MoveBy::create(0.05f, engine::Vec2(-10, 10)), engine::MoveBy::create(0.05f, engine::Vec2(10, -10)),
        engine::Call::create([this, banner] { endFontChange(banner); })));
}

void AllPlayerEndDialog::endFontChange(engine::Node* node) {
    engine::Node* background = getChildByTag(kTagBackground);
    auto* list = background ? dynamic_cast<engine::ScrollView*>(background->getChildByTag(kTagList)) : nullptr;
    // The position is converted from background coordinates, so the banner must still be a child
    // of the background.
    if (!node || !list || node->getParent() != background) return;
    // The banner scrolls with the list from now on, where it stands on screen.
    const engine::Vec2 at = node->getPosition() - list->getPosition() - list->getContainer()->getPosition();
    // Held across the move, because leaving the old parent could release the last reference and
    // destroy the node.
    node->retain();
    // False leaves the banner's actions alone, so the glow keeps pulsing in its new parent.
    node->removeFromParent(false);
    node->setPosition(at);
    list->getContainer()->addChild(node, 5, kTagBanner);
    node->release();
    // The scroll and the banner are done, so the player may now move the list.
    list->setTouchEnabled(true);
}

void AllPlayerEndDialog::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    // Nothing is credited here: initWithInfo() has already updated the role record, so claiming
    // and closing do the same.
    case kTagClaim:
    case kTagClose:
        removeFromParent(true);
        break;
    case kTagCard:
        // The cast is unchecked and is correct only because addDrops() gives this tag to items
        // that carry a card record.
        if (auto* card = static_cast<MSG_CARDINFO_RESPONSE*>(item->getUserData())) {
            if (auto* detail = PlayerCardDetailListLayerNew::createWithList(card, false, false)) addChild(detail, 5);
        }
        break;
    case kTagFragment:
        if (auto* id = static_cast<int*>(item->getUserData())) {
            if (auto* detail = SkillDetailLayer::createWithPlayerCard(*id)) addChild(detail, 5);
        }
        break;
    default:
        break;
    }
}
