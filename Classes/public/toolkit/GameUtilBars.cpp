// GameUtil's energy bar, top bar, session end and host calls.
#include <cstdio>
#include <string>

#include "app/GameApp.h"
#include "app/HostServices.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "node/ColorLayer.h"
#include "net/PollingUi.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "sprite/Sprite.h"
#include "widgets/ProgressNode.h"

namespace {

constexpr float kTopBarHeight = 35;
constexpr float kTopBarRightMargin = 15;
constexpr float kGapAfterValue = 5;
constexpr float kGapAfterIcon = 20;
constexpr const char* kTopFont = "Arial-BoldMT";
constexpr float kTopFontSize = 24;
constexpr float kEnergyFontSize = 22;
const engine::Rgb kTopValueColor(255, 255, 0);

std::string number(int value) {
    return std::to_string(value);
}

std::string fraction(int a, int b) {
    // Two ints of up to 11 characters each, the slash and the terminator need 24 bytes, so 32 is
    // enough for any pair.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", a, b);
    return buf;
}

// May be null, for the record is not there at all times; callers test it before reading a field.
MSG_ROLEINFO_RESPONSE* role() {
    return GameApp::getInstance()->roleInfo.get();
}

// One group of the top bar: a value and the icon or caption beside it.
struct TopGroup {
    int valueTag;
    int iconTag;
    const char* iconFile;  // a picture, or
    const char* caption;   // a white caption
    // Called when the bar is built and again on each refresh, so the table itself holds no amounts
    // that could grow stale.
    std::string (*value)();
};

std::string coinsText() {
    return number(GameApp::getInstance()->getMoney());
}
std::string diamondsText() {
    return number(GameApp::getInstance()->getDiamond());
}
std::string salaryText() {
    GameApp* app = GameApp::getInstance();
    return fraction(PlayerAttributeUtils::getAllSalary(app->lineList.get()),
                    PlayerAttributeUtils::getSalaryCapByLevel(app->getLv()));
}
std::string powerText() {
    return number(PlayerAttributeUtils::getAllAbByList(GameApp::getInstance()->lineList.get(),
                                                        PlayerAttributeUtils::kModeStored));
}

// Right to left, in this order.
const TopGroup kTopGroups[] = {
    {GameUtil::kTagTopCoins, GameUtil::kTagTopCoinIcon, "img_coin_1.png", nullptr, coinsText},
    {GameUtil::kTagTopDiamonds, GameUtil::kTagTopDiamondIcon, "home_diamond.png", nullptr, diamondsText},
    {GameUtil::kTagTopSalary, GameUtil::kTagTopSalaryCaption, nullptr, "工资帽:", salaryText},
    {GameUtil::kTagTopPower, GameUtil::kTagTopPowerCaption, nullptr, "实力:", powerText},
};

// Places the groups present on the bar right-aligned from its right edge.
void layoutTopBar(engine::Node* bar) {
    // x is the right edge of the next item, which works because addRightAligned anchors the
    // children at their right middle. On a 960 wide window a 60 wide value sits at 945, its 30
    // wide icon at 880, and the next group starts at 830.
    float x = engine::Director::getInstance()->getWinSize().width - kTopBarRightMargin;
    const float y = bar->getContentSize().height / 2;
    for (const TopGroup& group : kTopGroups) {
        // Groups that were not asked for have no child under their tag. They are passed over
        // without moving x, so no hole stays in the row.
        if (engine::Node* value = bar->getChildByTag(group.valueTag)) {
            value->setPosition(x, y);
            x -= value->getContentSize().width + kGapAfterValue;
        }
        if (engine::Node* icon = bar->getChildByTag(group.iconTag)) {
            icon->setPosition(x, y);
            x -= icon->getContentSize().width + kGapAfterIcon;
        }
    }
}

// A label or sprite that could not be made arrives as null and is left out; layoutTopBar then
// closes the gap.
void addRightAligned(engine::Node* bar, engine::Node* item, int tag) {
    if (!item) return;
    item->setAnchorPoint(engine::Vec2(1, 0.5f));
    bar->addChild(item, 0, tag);
}

}  // namespace

void GameUtil::createEnergyBar(engine::Node* node, engine::Menu* menu, engine::MenuHandler selector,
                               const engine::Vec2& position, bool withButton) {
    if (!node) return;
    // Without a role record the bar still gets built and reads "0/120".
    const int energy = role() ? role()->iEnergy : 0;
    const int max = getMaxEnergy();
    // Stays zero when the back picture cannot be made. The text is then centred on the bar's left
    // end and the touch area gets no size.
    engine::Size backSize;
    if (engine::Sprite* back = engine::Sprite::create("teaminfo_pro_bg.png")) {
        back->setAnchorPoint(engine::Vec2(0, 0.5f));
        back->setPosition(position);
        node->addChild(back);
        backSize = back->getContentSize();
    }
    if (engine::ProgressNode* bar = engine::ProgressNode::create(engine::Sprite::create("teaminfo_xingdong_top.png"))) {
        bar->setType(engine::ProgressNode::Type::Bar);
        bar->setAnchorPoint(engine::Vec2(0, 0.5f));
        // The midpoint at the left edge with a change rate of (1, 0) makes the fill grow from left
        // to right at full height.
        bar->setMidpoint(engine::Vec2(0, 0.5f));
        bar->setBarChangeRate(engine::Vec2(1, 0));
        bar->setPosition(position);
        // 90 of 120 gives 75. The test on max keeps the division away from zero, and
        // updateEnergy(node) uses the same formula, so the two should change together.
        bar->setPercentage(max > 0 ? float(energy) / float(max) * 100 : 0);
        node->addChild(bar, 0, kTagEnergyProgress);
    }
    if (engine::TextLabel* text = engine::TextLabel::create(fraction(energy, max), kTopFont, kEnergyFontSize)) {
        text->setPosition(position.x + backSize.width / 2, position.y);
        node->addChild(text, 0, kTagEnergyText);
    }
    // Everything below goes into the menu, while the picture, progress and text above belong to
    // the node. The latter are what updateEnergy(node) finds again by tag.
    if (!withButton || !menu) return;
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    if (MyMenuItem* drink = MyMenuItem::createWithFileName("home_drink_1.png", node, selector)) {
        // x is taken from the window's right edge rather than from position.x; only the height
        // follows the bar.
        drink->setPosition(winWidth - drink->getContentSize().width, position.y + 5);
        menu->addChild(drink, 0, kTagEnergyDrink);
        if (engine::Sprite* glass = engine::Sprite::create("home_drink_2.png")) {
            glass->setPosition(drink->getContentSize().width / 2, drink->getContentSize().height / 2);
            drink->addChild(glass);
        }
    }
    // A button without a picture over the whole bar, so a touch anywhere on
    // it opens the refill too.
    MyMenuItem* area = engine::createInitialised<MyMenuItem>([&](MyMenuItem* item) {
        return item->initWithNormalSprite(engine::Sprite::create(), nullptr, nullptr, node, selector);
    });
    if (area) {
        // An empty sprite brings no size of its own, so the area takes the back picture's size
        // after it is initialised. With a 200 wide picture on a 960 wide window its left end is at
        // 750.
        area->setContentSize(backSize);
        area->setAnchorPoint(engine::Vec2(0, 0.5f));
        area->setPosition(winWidth - backSize.width - 10, position.y);
        menu->addChild(area, 0, kTagEnergyTouch);
    }
}

int GameUtil::updateEnergy(engine::Node* node) {
    // The credit comes before the node is tested, so a null node still updates the role record and
    // returns the energy.
    const int energy = updateEnergy();
    if (!node || !role()) return energy;
    const int max = getMaxEnergy();
    // A missing child gives null from getChildByTag, and the cast passes that on, so a node with
    // only the text or only the progress is refreshed as far as it goes.
    if (auto* text = dynamic_cast<engine::TextHolder*>(node->getChildByTag(kTagEnergyText))) {
        text->setString(fraction(energy, max));
    }
    if (auto* bar = dynamic_cast<engine::ProgressNode*>(node->getChildByTag(kTagEnergyProgress))) {
        bar->setPercentage(max > 0 ? float(energy) / float(max) * 100 : 0);
    }
    return energy;
}

void GameUtil::createTopInfo(engine::Node* node, bool coins, bool diamonds, bool salary, bool power) {
    if (!node) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // An existing bar is reused with its place and size; only its contents are made anew.
    engine::Node* bar = node->getChildByTag(kTagTopBar);
    if (!bar) {
        bar = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 255), win.width, kTopBarHeight);
        if (!bar) return;
        bar->setPosition(0, win.height - kTopBarHeight);
        node->addChild(bar, 0, kTagTopBar);
    }
    // The old children go before new ones are added. Otherwise two children would share a tag, and
    // a group no longer wanted would stay on show.
    bar->removeAllChildren(true);
    // The same index reads this array and kTopGroups, so both must keep the order coins, diamonds,
    // salary, power. A new group needs an entry in each.
    const bool wanted[] = {coins, diamonds, salary, power};
    for (size_t i = 0; i < sizeof wanted / sizeof wanted[0]; ++i) {
        if (!wanted[i]) continue;
        const TopGroup& group = kTopGroups[i];
        engine::TextLabel* value = engine::TextLabel::create(group.value(), kTopFont, kTopFontSize);
        // Only the value is coloured; a caption made below keeps the label's own colour.
        if (value) value->setColor(kTopValueColor);
        addRightAligned(bar, value, group.valueTag);
        engine::Node* icon = nullptr;
        if (group.iconFile) {
            icon = engine::Sprite::create(group.iconFile);
        } else {
            // An entry of kTopGroups without an iconFile must therefore have a caption.
            icon = engine::TextLabel::create(group.caption, kTopFont, kTopFontSize);
        }
        addRightAligned(bar, icon, group.iconTag);
    }
    // Runs after the loop because each place depends on the sizes of the items to its right.
    layoutTopBar(bar);
}

void GameUtil::changeTopInfo(engine::Node* node) {
    engine::Node* bar = node ? node->getChildByTag(kTagTopBar) : nullptr;
    if (!bar) return;
    for (const TopGroup& group : kTopGroups) {
        if (auto* value = dynamic_cast<engine::TextHolder*>(bar->getChildByTag(group.valueTag))) {
            // The new text may be wider or narrower than the old one, for instance when 999
            // becomes 1000, which is why the row is laid out again below. Groups left out by
            // createTopInfo are not added here.
            value->setString(group.value());
        }
    }
    layoutTopBar(bar);
}

void GameUtil::showTokenWrong(engine::Node* node, int code) {
    if (!node) return;
    if (CCDialog* dialog = CCDialog::creatWithModel(tokenWrongText(code), CCDialog::DIALOG_SHOWMODE_SESSION)) {
        node->addChild(dialog, PollingUi::kZSessionDialog);
    }
}

// Both results are string literals, so the pointer stays valid and the caller has nothing to free.
const char* GameUtil::tokenWrongText(int code) {
    return code == PollingUi::kReasonBanned ? "您的账号因异常操作已被封号。" : "您的登录已过期,请重新登录";
}

void GameUtil::openAddress(const std::string& url) {
    HostServices::getInstance()->openAddressByUrl(url);
}

std::string GameUtil::getAddress() {
    GameApp* app = GameApp::getInstance();
    // An empty answer from the host is returned as it is, so callers must be ready for an empty
    // address.
    if (app->deviceAddress.empty()) app->deviceAddress = HostServices::getInstance()->getAddress();
    return app->deviceAddress;
}
