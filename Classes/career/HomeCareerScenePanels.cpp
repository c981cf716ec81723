// HomeCareerScene: the static views, the panel (top bar, grade, position,
// match button, wheel and bottom bar), the pedestal and the lineup.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "career/CareerColorDiamond.h"
#include "career/CareerLevels.h"
#include "career/CareerLineup.h"
#include "career/CareerPlayerItem.h"
#include "career/HomeCareerScene.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/records/CardRecords.h"
#include "platform/FileUtils.h"
#include "platform/SettingsStore.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ProgressNode.h"
#include "widgets/ScrollView.h"

namespace {

using engine::Vec2;
using textformat::formatted;

constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kOutline(8, 23, 44);
const engine::Rgb kSlotOutline(37, 62, 119);
const engine::Rgb kNameBlue(166, 220, 254);
const engine::Rgb kMoneyColor(255, 228, 0);
const engine::Rgb kVipColor(75, 24, 4);
const engine::Rgb kBlack(0, 0, 0);
constexpr const char* kLogoFallback = "team_logo24.png";
constexpr const char* kGuideKey = "bCareerGuide";
constexpr int kGuideShown = 2;
// The wheel's content is at least this wide.
constexpr float kWheelContentWidth = 872;
// Room for six buttons 90 apart: their centres run from 53 to 503.
constexpr float kBarContentWidth = 560;
constexpr int kTagContent = 1;  // the content node of each scroll view
// The normal mode's guide: the role record's guide byte 6 closes the first
// lessons, which GameApp counts as step 7.
constexpr int kGuideByteDone = 6;
constexpr int kFirstGatedStep = 7;

engine::TextLabel* textLabel(const std::string& text, const char* font, float size) {
    return engine::TextLabel::create(text, font, size);
}

// A button caption, outlined, at (half the button's width, `y`).
void caption(engine::Node* button, const std::string& text, float size, float dx, float y, int tag) {
    engine::TextLabel* label = textLabel(text, kFont, size);
    if (!button || !label) return;
    label->setPosition(button->getContentSize().width / 2 + dx, y);
    GameUtil::createStroke(label, kOutline, false, 3);
    button->addChild(label, 1, tag);
}

// Does nothing when either node is null, so callers can hand in the result of a create call
// unchecked and a missing picture costs only that picture.
void place(engine::Node* parent, engine::Node* node, const Vec2& anchor, const Vec2& at, int z, int tag = -1) {
    if (!parent || !node) return;
    node->setAnchorPoint(anchor);
    node->setPosition(at);
    parent->addChild(node, z, tag);
}

}  // namespace

// ---- Construction -----------------------------------------------------------------

void HomeCareerScene::buildStaticViews() {
    // Builds what does not depend on the server's records. Name, level, experience and power are
    // only prepared here and found again by tag when buildPanel and showLineInfo fill them, so
    // repeated calls of those change the text without adding nodes.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    setContentSize(win);

    // The backdrop fills the window: 16-bit is enough, and the format goes back at once.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* background = engine::Sprite::create("home_bg.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    place(this, background, Vec2(0.5f, 0.5f), Vec2(W / 2, H / 2), -1);
    place(this, engine::Sprite::create("homecareer_personbg.png"), Vec2(0.5f, 0.5f), Vec2(W / 2, H / 2 - 173), 0);

    // The bottom bar and the mode wheel, both scrolled by the hub's own touches.
    auto makeView = [this](const engine::Size& viewSize, float contentWidth, const Vec2& at, int tag) {
        // The view starts with its own touch handling off; buildBottomBar turns it on for the bar
        // only when there is something to scroll. A failed creation gives null, which the users of
        // m_bar and m_wheel test for.
        engine::ScrollView* view = engine::ScrollView::create(viewSize);
        if (!view) return view;
        view->setDirection(engine::ScrollView::Direction::Horizontal);
        view->setTouchPrority(kPriorityBlocker);
        view->setTouchEnabled(false);
        view->setPosition(at);
        view->getContainer()->setTag(kTagContent);
        view->getContainer()->setContentSize(engine::Size(contentWidth, viewSize.height));
        addChild(view, 1, tag);
        return view;
    };
    // Whole buttons only, plus 20. At a pitch of 90, a window 1136 wide leaves 746, which holds 8
    // buttons: 8 * 90 + 20 = 740.
    barViewWidth = std::floor((W - 390) / kButtonPitch) * kButtonPitch + 20;
    barWidth = kBarContentWidth;
    m_bar = makeView(engine::Size(barViewWidth, 130), barWidth, Vec2(150, 0), kTagBar);
    wheelViewWidth = W - 182;
    // The content is never narrower than its view. A window 960 wide gives a view of 778 and the
    // minimum content of 872; at 1136 both are 954.
    wheelWidth = std::max(wheelViewWidth, kWheelContentWidth);
    wheelStart = Vec2(wheelWidth, 60);
    m_wheel = makeView(engine::Size(wheelViewWidth, 160), wheelWidth, Vec2(0, 0), kTagWheel);
    // Scrolls to the content's right end, where the buttons start: 778 - 872 = -94 in a window 960
    // wide, 0 when both are equally wide.
    if (m_wheel) m_wheel->setContentOffset(Vec2(wheelViewWidth - wheelWidth, 0), false);

    // Only the empty strip is made here; buildTopBar and buildGradeAndPosition hang their parts on
    // it by this tag.
    place(this, engine::Sprite::create("homecareer_topbg.png"), Vec2(0.5f, 1), Vec2(W / 2, H), 1, kTagTopBar);
    if (engine::Sprite* menuBg = engine::Sprite::create("home_menu_bg.png")) {
        place(this, menuBg, Vec2(1, 0.5f), Vec2(W, menuBg->getContentSize().height / 2 + 4), 0);
    }
    if (engine::Sprite* careerBg = engine::Sprite::create("home_career_bg.png")) {
        place(this, careerBg, Vec2(0, 0.5f), Vec2(0, careerBg->getContentSize().height / 2 + 4), 0);
    }

    m_menu = engine::Menu::create();
    // Leaving here also skips the experience bar and the labels below. Code that fills them has to
    // look them up by tag and test for null, as buildPanel does.
    if (!m_menu) return;
    m_menu->setPosition(0, 0);
    addChild(m_menu, 2, kTagMenu);
    const engine::MenuHandler press = MENU_HANDLER(HomeCareerScene::doMenu);
    if (MyMenuItem* match = MyMenuItem::createWithFileName("homecareer_challenge.png", this, press)) {
        match->setPosition(W - 74, 79);
        caption(match, "生涯赛", 24, 0, 24, kTagCareerMatchCaption);
        m_menu->addChild(match, 0, kCareerMatch);
    }
    if (MyMenuItem* normal = MyMenuItem::createWithFileName("homecareer_showmain.png", this, press)) {
        normal->setPosition(75, 82);
        caption(normal, "传统模式", 24, 0, 12, kTagNormalModeCaption);
        m_menu->addChild(normal, 0, kNormalMode);
    }
    const struct {
        const char* file;
        int tag;
        float dx;
    } kCorner[] = {{"home_mail.png", kMail, 300}, {"career_sign.png", kSignIn, 420}};
    for (const auto& corner : kCorner) {
        if (MyMenuItem* button = MyMenuItem::createWithFileName(corner.file, this, press)) {
            button->setPosition(W / 2 + corner.dx, H - 65);
            m_menu->addChild(button, 0, corner.tag);
        }
    }
    if (MyMenuItem* logo = MyMenuItem::createWithFileName("home_teamlogo_1.png", this, press)) {
        logo->setPosition(W / 2, H - 55);
        // The panel draws the team logo on it: its own picture only takes the touch.
        if (engine::Node* picture = logo->getNormalImage()) picture->setOpacity(0);
        m_menu->addChild(logo, 0, kPlayerInfo);
    }

    if (engine::Sprite* sprite = engine::Sprite::create("homecareer_expbar.png")) {
        if (engine::ProgressNode* bar = engine::ProgressNode::create(sprite)) {
            bar->setType(engine::ProgressNode::Type::Bar);
            // The fixed point is the left edge and only the width changes, so the bar grows from
            // left to right.
            bar->setMidpoint(Vec2(0, 0.5f));
            bar->setBarChangeRate(Vec2(1, 0));
            bar->setPercentage(100);
            place(this, bar, Vec2(0, 0.5f), Vec2(W / 2 + 81, H - 61), 2, kTagExpBar);
        }
    }
    if (engine::TextLabel* level = textLabel("", "Helvetica", 18)) {
        place(this, level, Vec2(0.5f, 0.5f), Vec2(W / 2 + 63, H - 68), 2, kTagLevel);
    }
    if (engine::TextLabel* name = textLabel("", kFont, 26)) {
        name->setColor(kNameBlue);
        place(this, name, Vec2(0, 0.5f), Vec2(W / 2 + 72, H - 30), 2, kTagName);
    }
    if (engine::TextLabel* power = textLabel("", kFont, 26)) {
        place(this, power, Vec2(0.5f, 0.5f), Vec2(W / 2 - 100, H - 30), 2, kTagPower);
    }
    if (engine::TextLabel* powerCaption = textLabel("全队实力", kFont, 26)) {
        powerCaption->setColor(kNameBlue);
        place(this, powerCaption, Vec2(1, 0.5f), Vec2(W / 2 - 145, H - 28), 2);
    }
}

// ---- Panel ------------------------------------------------------------------------

void HomeCareerScene::buildPanel() {
    // Refreshes everything that depends on the role and player records, and may run again. Without
    // a role record nothing changes; without a player record the experience counts as 0 and the
    // grade and position are left out.
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) return;
    // Step 8 has no row in the tutorial table, so a player left there moves on to 9. No request is
    // sent from here.
    if (role->iCareerHelpStep == 8) role->iCareerHelpStep = 9;
    // Byte 6 gives step 7 and larger bytes are taken as they are, so 6 and 7 both give 7. A byte
    // below 6 leaves guideStep untouched.
    if (role->iRoleValue3 == kGuideByteDone) {
        app->guideStep = kFirstGatedStep;
    } else if (role->iRoleValue3 > kGuideByteDone) {
        app->guideStep = role->iRoleValue3;
    }

    const CareerPlayerInfo info = PlayerAttributeUtils::getCareerPlayerInfo(app->careerPlayerInfo.get());
    // Kept for buildGradeAndPosition and showLineInfo, which read it instead of the record, so it
    // has to be set before either runs.
    ownPosition = info.iPos;
    if (auto* name = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagName))) name->setString(info.sName);
    if (auto* level = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagLevel))) {
        level->setString(formatted("%d", info.iLevel));
    }
    if (auto* power = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPower))) {
        power->setString(formatted(
            "%d", PlayerAttributeUtils::getCareerAllAbByList(app->allCareerCardList.get(), app->careerPlayerInfo.get())));
    }
    if (auto* exp = dynamic_cast<engine::ProgressNode*>(getChildByTag(kTagExpBar))) {
        const double points = app->careerPlayerInfo ? app->careerPlayerInfo->exp : 0;
        exp->setPercentage(float(CareerLevels::expPercent(info.iLevel, points)));
    }
    if (engine::Node* button = m_menu ? m_menu->getChildByTag(kPlayerInfo) : nullptr) {
        // The button itself is made once in buildStaticViews and outlives each refresh, so the old
        // logo and VIP badge must go first or they would pile up. A role whose VIP level is now 0
        // loses its badge this way.
        button->removeChildByTag(kTagLogo, true);
        button->removeChildByTag(kTagVip, true);
        std::string logo = formatted("team_logo%d.png", info.iTeamID);
        if (!engine::FileUtils::getInstance()->isFileExist(logo)) logo = kLogoFallback;
        if (engine::Sprite* picture = engine::Sprite::create(logo)) {
            picture->setScale(0.25f);
            place(button, picture, Vec2(0.5f, 0.5f),
                  Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2), 1, kTagLogo);
        }
        if (role->iVip > 0) {
            if (engine::Sprite* vip = engine::Sprite::create("vip.png")) {
                place(button, vip, Vec2(0, 0), Vec2(-2, -2), 2, kTagVip);
                if (engine::TextLabel* text = textLabel(formatted("VIP%d", role->iVip), kFont, 15)) {
                    text->setColor(kVipColor);
                    place(vip, text, Vec2(0, 0.5f),
                          Vec2(vip->getContentSize().width / 2 - 14, vip->getContentSize().height / 2 - 2), 1);
                }
            }
        }
    }
    // The order matters. buildTopBar empties the bar that buildGradeAndPosition then adds to; the
    // other way round the grade and position would be wiped at once.
    buildTopBar();
    buildGradeAndPosition();
    buildMatchButton();
    buildWheelButtons();
    buildBottomBar();

    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // A stored 0, 1 or 2 becomes 2, and a higher value stays as it is.
    if (settings->getIntegerForKey(kGuideKey) <= kGuideShown) settings->setIntegerForKey(kGuideKey, kGuideShown);

    // The hints come last because they need the buttons just built: arrows are placed from button
    // positions, and red dots hung on the old bar and wheel buttons went with them. The sub-step
    // is reset first so that showHelp can show the first one-on-one hint.
    helpSubStep = 0;
    showHelp();
    showRedPoint();
}

void HomeCareerScene::buildTopBar() {
    engine::Node* bar = getChildByTag(kTagTopBar);
    const MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!bar || !role) return;
    bar->removeAllChildren();
    engine::Sprite* gold = engine::Sprite::create("home_gold.png");
    if (!gold) return;
    gold->setScale(0.8f);
    place(bar, gold, Vec2(0, 0.5f), Vec2(785, 79), 1, kTagGoldIcon);
    const float y = gold->getContentSize().height;
    const auto amount = [&](int value, float x, int tag) {
        if (engine::TextLabel* label = textLabel(formatted("%d", value), kFont, 24)) {
            label->setColor(kMoneyColor);
            place(bar, label, Vec2(0.5f, 0.5f), Vec2(x, y), 2, tag);
        }
    };
    amount(role->iMoney, 875, kTagGold);
    engine::Sprite* diamond = engine::Sprite::create("home_diamond.png");
    // Without the diamond picture there is no figure for it and no recharge button either, since
    // that button hangs on the picture.
    if (!diamond) return;
    diamond->setScale(0.8f);
    place(bar, diamond, Vec2(0, 0.5f), Vec2(35, y), 1, kTagDiamondIcon);
    amount(role->iDiamond, 130, kTagDiamonds);
    // Children are placed in the diamond's own unscaled measure, so the recharge area of three
    // icon widths shrinks to 0.8 with it and covers 2.4 widths on the bar.
    const engine::Size icon = diamond->getContentSize();
    place(diamond, engine::Sprite::create("home_drink_2.png"), Vec2(1, 0), Vec2(icon.width, -2), 1);
    // The recharge button: three icons wide, one high, over the diamond figures.
    engine::Menu* menu = engine::Menu::create();
    engine::MenuItem* recharge = engine::MenuItem::create(this, MENU_HANDLER(HomeCareerScene::doMenu));
    if (!menu || !recharge) return;
    menu->setPosition(0, 0);
    diamond->addChild(menu, 2, kTagRechargeMenu);
    recharge->setContentSize(engine::Size(icon.width * 3, icon.height));
    recharge->setAnchorPoint(Vec2(0, 0));
    recharge->setPosition(0, 0);
    menu->addChild(recharge, 0, kRecharge);
}

// Rewrites the two figures in place, a lighter path than buildTopBar that leaves the grade, the
// position and the recharge button standing.
void HomeCareerScene::updateMoney() {
    engine::Node* bar = getChildByTag(kTagTopBar);
    const MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!bar || !role) return;
    if (auto* gold = dynamic_cast<engine::TextLabel*>(bar->getChildByTag(kTagGold))) {
        gold->setString(formatted("%d", role->iMoney));
    }
    if (auto* diamonds = dynamic_cast<engine::TextLabel*>(bar->getChildByTag(kTagDiamonds))) {
        diamonds->setString(formatted("%d", role->iDiamond));
    }
}

// Removes nothing of its own, so it must run on a bar that buildTopBar has just cleared; a second
// run alone would stack a second set on the first.
void HomeCareerScene::buildGradeAndPosition() {
    engine::Node* bar = getChildByTag(kTagTopBar);
    if (!bar || !app->careerPlayerInfo) return;
    // The grade has to start at 1, because g - 1 indexes the squad names. Grade 1 takes name 0 and
    // the pictures homecareer_qbar4 and homecareer_posbg4.
    const int g = CareerLevels::grade(CareerLevels::heldLevel(app->careerPlayerInfo->iLevel, app->roleInfo.get()));
    place(bar, engine::Sprite::create(formatted("homecareer_qbar%d.png", g + 3)), Vec2(1, 0.5f), Vec2(406, 38), 1,
          kTagGradeBar);
    if (engine::TextLabel* squad = textLabel(arrSquadRoleName[g - 1], kFont, 15)) {
        GameUtil::createFontShade(squad, kBlack, 1);
        place(bar, squad, Vec2(0.5f, 0.5f), Vec2(340, 38), 2, kTagGradeLabel);
    }
    engine::Sprite* plate = engine::Sprite::create(formatted("homecareer_posbg%d.png", g + 3));
    if (!plate) return;
    place(bar, plate, Vec2(0.5f, 0.5f), Vec2(425, 29), 1, kTagPositionPlate);
    // A position the table does not know shows no name.
    if (ownPosition < 1 || ownPosition > CareerLineup::kPositions) return;
    if (engine::TextLabel* name = textLabel(arrPosName[ownPosition - 1], kFont, 15)) {
        GameUtil::createFontShade(name, kBlack, 1);
        place(plate, name, Vec2(0.5f, 0.5f),
              Vec2(plate->getContentSize().width / 2, plate->getContentSize().height / 2), 1, kTagPositionLabel);
    }
}

void HomeCareerScene::buildMatchButton() {
    if (!m_menu) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The button is replaced, not reused, so anything hung on the old one goes too. The match dot
    // does not: showRedPoint puts that on the hub.
    m_menu->removeChildByTag(kMatch, true);
    MyMenuItem* match =
        MyMenuItem::createWithFileName("homecareer_game.png", this, MENU_HANDLER(HomeCareerScene::doMenu));
    if (!match) return;
    match->setAnchorPoint(Vec2(0.56f, 0.44f));
    match->setPosition(win.width - 184, 57);
    caption(match, "比赛", 24, 7, 17, kTagMatchCaption);
    m_menu->addChild(match, 0, kMatch);
}

void HomeCareerScene::buildWheelButtons() {
    engine::Node* content = wheelContent();
    if (!content) return;
    const struct {
        int tag;
        const char* file;
        const char* text;
        float y;
        int captionTag;
    } kModes[] = {
        {kOneOnOne, "home_leaguegame.png", "单挑", 20, 1110},
        {kTrainingMatch, "home_training.png", "训练赛", 20, 1112},
        {kNational, "home_careernational.png", "全国大赛", 24, 1113},
    };
    for (const auto& mode : kModes) {
        content->removeChildByTag(mode.tag, true);
        MyMenuItem* button = MyMenuItem::createWithFileName(mode.file, this, MENU_HANDLER(HomeCareerScene::doMenu));
        if (!button) continue;
        // All three wait invisible on the same point at the content's right edge, so a freshly
        // built panel shows none of them.
        button->setPosition(wheelStart);
        button->setVisible(false);
        caption(button, mode.text, 24, 0, mode.y, mode.captionTag);
        content->addChild(button, 0, mode.tag);
    }
}

void HomeCareerScene::buildBottomBar() {
    engine::Node* content = barContent();
    if (!content || !m_bar) return;
    // Takes away whatever hangs on the buttons as well, such as the red dot on the foster button,
    // which buildPanel lights again afterwards through showRedPoint.
    content->removeAllChildren();
    content->setContentSize(engine::Size(barWidth, content->getContentSize().height));
    // The bar scrolls only when its content is wider than the view. At a pitch of 90, a window 960
    // wide gives a view of exactly 560, so touch stays off; one 900 wide gives 470 and turns it
    // on.
    m_bar->setTouchEnabled(barWidth > barViewWidth);
    const struct {
        int tag;
        const char* file;
        const char* text;
        float x;
        int captionTag;
    } kButtons[] = {
        {kMore, "home_more.png", "更多", 503, 1105},       {kEvent, "home_event.png", "活动", 413, 1104},
        {kStore, "home_store.png", "商城", 323, 1103},     {kCardLibrary, "home_lineup.png", "卡库", 233, 1102},
        {kFoster, "home_foster.png", "培养", 143, 1101},   {kBag, "home_package.png", "包裹", 53, 1100},
    };
    float y = -1;
    for (const auto& entry : kButtons) {
        MyMenuItem* button = MyMenuItem::createWithFileName(entry.file, this, MENU_HANDLER(HomeCareerScene::doMenu));
        if (!button) continue;
        // Taken from the first button that loads, so all of them share one line whatever their own
        // heights; -1 means not yet set. A height of 80 gives 60.
        if (y < 0) y = button->getContentSize().height / 2 + 20;
        button->setPosition(entry.x, y);
        caption(button, entry.text, 24, 0, 12, entry.captionTag);
        content->addChild(button, 0, entry.tag);
    }
}

// ---- Pedestal ---------------------------------------------------------------------

void HomeCareerScene::showCareerPlayer() {
    // All three go first, whichever branch follows, so a figure from the other state never stays
    // behind.
    for (int tag : {kTagFigure, kTagBadge, kTagPedestal}) removeChildByTag(tag, true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    const MSG_CAREERPLAYER_INFO* player = app->careerPlayerInfo.get();
    if (player) {
        place(this, CareerColorDiamond::createWithInfo(player), Vec2(0.5f, 0.5f), Vec2(W / 2 - 130, H / 2 + 100), 2,
              kTagBadge);
    }
    // Outside a career a plain picture takes the figure's place under the same tag, and the
    // glowing pedestal is left out.
    if (!inCareer()) {
        place(this, engine::Sprite::create("homecareer_personh.png"), Vec2(0.5f, 0.5f), Vec2(W / 2 + 40, H / 2 + 20), 1,
              kTagFigure);
        return;
    }
    if (CareerPlayerItem* figure = CareerPlayerItem::createWithInfo(player, false, true)) {
        figure->setScale(0.62f);
        place(this, figure, Vec2(0.5f, 0.5f), Vec2(W / 2 + 50, H / 2 + 30), 1, kTagFigure);
        // The shadow is a child of the figure and lies behind it through z -1. Its 1.6 multiplies
        // with the figure's 0.62 to about 0.99, so it appears at nearly its own size.
        if (engine::Sprite* shadow = engine::Sprite::create("homecareer_personshadow.png")) {
            shadow->setScale(1.6f);
            place(figure, shadow, Vec2(1, 0), Vec2(figure->getContentSize().width / 2 - 110, 10), -1);
        }
    }
    // The glows share one parent so that a single tag removes them all. With the window's size and
    // its corner at (0, 0), the parent's coordinates are the hub's.
    engine::Node* pedestal = engine::Node::create();
    if (!pedestal) return;
    pedestal->setContentSize(win);
    place(this, pedestal, Vec2(0, 0), Vec2(0, 0), 1, kTagPedestal);
    const struct {
        const char* file;
        float dx, dy;
    } kGlows[] = {{"ui_sy_dizuo_liuguang.plist", -100, -200},
                  {"ui_sy_dizuo_star.plist", 12, -158},
                  {"ui_sy_dizuo_guang2.plist", 14, -119}};
    for (const auto& glow : kGlows) {
        if (engine::ParticleSystem* system = engine::ParticleSystem::create(glow.file)) {
            system->setPositionType(engine::ParticleSystem::PositionType::Grouped);
            system->setPosition(W / 2 + glow.dx, H / 2 + glow.dy);
            pedestal->addChild(system);
        }
    }
}

// ---- Lineup -----------------------------------------------------------------------

void HomeCareerScene::showLineInfo() {
    const MSG_CARDINFO_LIST* list = app->allCareerCardList.get();
    // Both lists hold one card index per position, at position - 1. lineCards decides what each
    // slot shows; bestCards is only compared against.
    bestCards = CareerLineup::bestFreeCards(list);
    lineCards = CareerLineup::lineupCards(list);
    // All positions are cleared, not only those about to be shown, because ownPosition, and with
    // it the shown set, may have changed since the last call.
    for (int position = 1; position <= CareerLineup::kPositions; ++position) {
        removeChildByTag(kTagSlotBase + position, true);
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const std::vector<int> shown = CareerLineup::shownPositions(ownPosition);
    for (size_t i = 0; i < shown.size(); ++i) {
        const int position = shown[i];
        // The first two go left, the rest right, and k is the row within a side: i = 0 and 1 give
        // rows 0 and 1 on the left, 2 and 3 the same on the right. Row 1 lies 105 lower and 16
        // nearer the middle.
        const bool left = i < 2;
        const float k = float(left ? i : i - 2);
        engine::Sprite* slot = engine::Sprite::create("homecareer_playerbg.png");
        if (!slot) continue;
        slot->setFlipX(left);
        const Vec2 at = left ? Vec2(185 + 16 * k, win.height / 2 - 105 * k)
                             : Vec2(win.width - 185 - 16 * k, win.height / 2 - 105 * k);
        place(this, slot, Vec2(0.5f, 0.5f), at, 1, kTagSlotBase + position);

        // Flipping mirrors the picture but not its children, so the card's place has to be chosen
        // for each side.
        const Vec2 cardAt = left ? Vec2(61, 53) : Vec2(279, 53);
        const int index = lineCards[size_t(position - 1)];
        const MSG_CARDINFO_RESPONSE* card = list ? list->getCard(index) : nullptr;
        // An empty slot still gets a card, a power and a name node under the usual tags, all
        // blank, so a lookup by those tags finds a node either way.
        if (!card) {
            engine::Node* empty = engine::Node::create();
            if (!empty) continue;
            empty->setContentSize(engine::Size(10, 10));
            place(slot, empty, Vec2(0.5f, 0.5f), cardAt, 1, kTagSlotCard);
            for (int tag : {kTagSlotPower, kTagSlotName}) place(slot, textLabel("", kFont, 20), Vec2(0, 0.5f), cardAt, 2, tag);
            continue;
        }
        PlayerCardItem* face = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_CAREEREFFCARDSML);
        if (face) place(slot, face, Vec2(0.5f, 0.5f), cardAt, 1, kTagSlotCard);
        if (engine::TextLabel* name = textLabel(arrPosName[position - 1], kFont, 20)) {
            place(slot, name, Vec2(0.5f, 0.5f), left ? Vec2(258, 60) : Vec2(84, 60), 2, kTagSlotPosition);
        }
        const Vec2 anchor = left ? Vec2(0, 0.5f) : Vec2(1, 0.5f);
        const float x = left ? 114 : 225;
        if (engine::TextLabel* power =
                textLabel(formatted("%d", PlayerAttributeUtils::getPower(card, PlayerAttributeUtils::kModeAlone)),
                          GameUtil::getTTF(), 24)) {
            GameUtil::createStroke(power, kSlotOutline, false, 2);
            place(slot, power, anchor, Vec2(x, 62), 2, kTagSlotPower);
        }
        if (engine::TextLabel* name = textLabel(PlayerAttributeUtils::getNameByModelId(card->modelId), kFont, 26)) {
            name->setColor(cardview::qualityColor(card->color));
            GameUtil::createStroke(name, kSlotOutline, false, 1);
            place(slot, name, anchor, Vec2(x, 24), 2, kTagSlotName);
        }
        // The list is known to exist here, since a card was found in it.
        const MSG_CARDINFO_RESPONSE* best = list->getCard(bestCards[size_t(position - 1)]);
        // The dot appears when comparing the shown card with the best free one comes out above 0.
        // It hangs on the card's face, so without a face there is no dot.
        if (face && best && PlayerAttributeUtils::getCareerAbilityCompare(card, best) > 0) {
            const engine::Size size = face->getContentSize();
            place(face, engine::Sprite::create("home_mail_2.png"), Vec2(0.5f, 0.5f),
                  Vec2(size.width - 10, size.height - 10), 5, kTagSlotDot);
        }
    }
    // The same sum buildPanel writes, repeated so that the figure follows a changed lineup without
    // a full panel rebuild.
    if (auto* power = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPower))) {
        power->setString(formatted(
            "%d", PlayerAttributeUtils::getCareerAllAbByList(list, app->careerPlayerInfo.get())));
    }
}
