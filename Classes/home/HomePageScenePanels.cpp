// HomePageScene: the static views, the role panel, the menu bar, the lineup
// pages and the coach page.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "home/HomePageScene.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "net/records/CardRecords.h"
#include "platform/FileUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/TacticsInfo.h"
#include "public/cards/TacticBars.h"
#include "public/toolkit/TextFormat.h"
#include "public/tables/TitleInfo.h"
#include "public/toolkit/TouchPriorities.h"
#include "public/tables/TrainerStrengthADD.h"
#include "sprite/FrameCache.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ProgressNode.h"
#include "widgets/ScrollView.h"

namespace {

using engine::Vec2;

constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kOutline(8, 23, 44);
const engine::Rgb kTitleOutline(0, 37, 88);
const engine::Rgb kStripColor(127, 205, 255);
const engine::Rgb kMoneyColor(255, 228, 0);
const engine::Rgb kYellow(255, 255, 0);
const engine::Rgb kWhite(255, 255, 255);

constexpr int kTagPanelMenu = 1;      // the role panel's buttons
constexpr int kTagCoachPage = 30000;  // the coach page's pictures and texts (not its cards)
// Five cards span 89 to 89 + 4 * 174 = 785, which keeps them inside one page of 875.
constexpr float kCardStep = 174;
constexpr float kTrainerStep = 172;
constexpr float kCardY = 130;

// Display slot of each line-up position (1-10): the starters show 1, 2, 5, 4, 3.
int slotOfPosition(int position) {
    // Indexed by position - 1: position 3 goes to slot 4 and position 5 to slot 2, which yields
    // the order in the comment above. kStripPositions holds the same order for the names, so both
    // must change together.
    static const int kSlots[] = {0, 1, 4, 3, 2};
    if (position >= 1 && position <= 5) return kSlots[position - 1];
    // Bench positions keep their order on the second page: 6 goes to slot 5, 10 to slot 9.
    if (position >= 6 && position <= 10) return position - 1;
    return -1;
}

using textformat::formatted;

// Gives null when the label can't be created, so callers test the result before they place it.
engine::TextLabel* label(const std::string& text, float size, const engine::Rgb& color = kWhite) {
    engine::TextLabel* l = engine::TextLabel::create(text, kFont, size);
    if (l) l->setColor(color);
    return l;
}

// A caption centred on a button, `lift` above its bottom, outlined.
void addCaption(engine::Node* button, const std::string& text, float size, int tag, float lift) {
    engine::TextLabel* caption = label(text, size);
    if (!button || !caption) return;
    // The label is centred on its position, so half its height is added: with lift 16 and a height
    // of 30 it stands at y 31 and its lower edge at 16.
    caption->setPosition(button->getContentSize().width / 2, lift + caption->getContentSize().height / 2);
    GameUtil::createStroke(caption, kOutline, false, 3);
    button->addChild(caption, 1, tag);
}

// Anchored at its right end at x; returns the x of its left end.
float placeRight(engine::Node* parent, engine::Node* node, float x, float y, int tag = -1) {
    // A missing node takes no room: x comes back as it was and the rest of the row closes up.
    if (!node) return x;
    node->setAnchorPoint(Vec2(1, 0.5f));
    node->setPosition(x, y);
    parent->addChild(node, 1, tag);
    // Uses the scaled width, so a node 40 wide at scale 1 placed at x 950 returns 910, where the
    // next one can start.
    return x - node->getContentSize().width * node->getScaleX();
}

engine::ProgressNode* horizontalBar(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    engine::ProgressNode* bar = engine::ProgressNode::create(sprite);
    if (!bar) return nullptr;
    bar->setType(engine::ProgressNode::Type::Bar);
    // The fixed end is at the left and only the width changes, so the bar grows from left to right
    // with its percentage.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    return bar;
}

engine::Sprite* frame(const std::string& name) { return engine::Sprite::createWithFrameName(name); }

}  // namespace

// ---- Static views -------------------------------------------------------------------

void HomePageScene::buildStaticViews() {
    // Lays out the parts that don't depend on the user's records. Labels and bars start with
    // filler values and carry tags, by which showRoleInfo later finds and fills them.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    setContentSize(win);

    // The large background is loaded with 16 bits per pixel to halve its memory. The format is a
    // global default, so it must be set back at once or the pictures after it would lose colour
    // and alpha depth.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* background = engine::Sprite::create("home_bg.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (background) {
        background->setPosition(W / 2, H / 2);
        addChild(background, -1);
    }
    engine::Sprite* panel = engine::Sprite::create("home_info_bg.png");
    // An empty sprite stands in for a missing picture, because showRoleInfo and updateMoney hang
    // their labels on the node with this tag and skip their work without it.
    if (!panel) panel = engine::Sprite::create();
    if (panel) {
        panel->setAnchorPoint(Vec2(0, 0));
        panel->setPosition(0, 0);
        addChild(panel, 0, kTagRolePanel);
    }
    if (engine::Sprite* lineupBg = engine::Sprite::create("home_lineup_bg.png")) {
        lineupBg->setPosition(W / 2, H / 2 - 20);
        addChild(lineupBg, -1);
    }
    if (engine::Sprite* menuBg = engine::Sprite::create("home_menu_bg.png")) {
        menuBg->setAnchorPoint(Vec2(0.5f, 0));
        menuBg->setPosition(W / 2, 0);
        addChild(menuBg, -1);
    }
    if (engine::Sprite* careerBg = engine::Sprite::create("home_career_bg.png")) {
        careerBg->setAnchorPoint(Vec2(1, 1));
        careerBg->setPosition(W, H);
        addChild(careerBg, -1);
    }

    // Energy: the bar, its label and, in the top menu, its two buttons.
    const Vec2 barAt(108, H - 62);
    engine::Size barSize;
    if (engine::ProgressNode* energy = horizontalBar("home_power.png")) {
        energy->setAnchorPoint(Vec2(0, 0.5f));
        energy->setPosition(barAt);
        energy->setPercentage(100);
        addChild(energy, 1, GameUtil::kTagEnergyProgress);
        // Kept for the touch area below, which has to cover exactly the bar.
        barSize = energy->getContentSize();
    }
    if (engine::TextLabel* energyText = label("120/120", 18)) {
        energyText->setPosition(212, H - 62);
        addChild(energyText, 2, GameUtil::kTagEnergyText);
    }

    m_topMenu = engine::Menu::create();
    if (!m_topMenu) return;
    m_topMenu->setPosition(0, 0);
    addChild(m_topMenu, 1, kTagTopMenu);
    const engine::MenuHandler press = MENU_HANDLER(HomePageScene::doMenu);
    // An item without a picture, laid over the energy bar with the same anchor and position. It
    // makes the bar itself tappable and leads to the same refill as the drink button.
    if (engine::MenuItem* area = engine::MenuItem::create(this, press)) {
        area->setContentSize(barSize);
        area->setAnchorPoint(Vec2(0, 0.5f));
        area->setPosition(barAt);
        m_topMenu->addChild(area, 0, GameUtil::kTagEnergyTouch);
    }
    if (MyMenuItem* drink = MyMenuItem::createWithFileName("home_drink_1.png", this, press)) {
        // Half the height plus 35 puts the button's upper edge 35 below the top of the screen.
        drink->setPosition(332, H - drink->getContentSize().height / 2 - 35);
        if (engine::Sprite* glass = engine::Sprite::create("home_drink_2.png")) {
            glass->setPosition(drink->getContentSize().width / 2, drink->getContentSize().height / 2);
            drink->addChild(glass);
        }
        m_topMenu->addChild(drink, 0, GameUtil::kTagEnergyDrink);
    }
    if (MyMenuItem* logo = MyMenuItem::createWithFileName("home_teamlogo_1.png", this, press)) {
        logo->setPosition(55, H - 55);
        // The picture only gives the button its size. It is hidden, and showRoleInfo adds the
        // club's own logo as a child of the button.
        if (engine::Node* picture = logo->getNormalImage()) picture->setVisible(false);
        m_topMenu->addChild(logo, 0, kClubLogo);
        if (engine::Sprite* plate = engine::Sprite::create("home_level_bg.png")) {
            plate->setAnchorPoint(Vec2(0, 0.5f));
            // Anchored at its left edge, so the plate starts where the logo button ends.
            plate->setPosition(logo->getPositionX() + logo->getContentSize().width / 2, H - 40);
            addChild(plate, 1);
            if (engine::Sprite* fill = engine::Sprite::create("home_level_1.png")) {
                fill->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
                plate->addChild(fill);
            }
            // Added to the hub and not to the plate, since showRoleInfo looks for kTagExpBar among
            // the hub's direct children. It takes the plate's position and anchor to lie exactly
            // over it.
            if (engine::ProgressNode* exp = horizontalBar("home_level_2.png")) {
                exp->setAnchorPoint(Vec2(0, 0.5f));
                exp->setPosition(plate->getPositionX(), plate->getPositionY());
                exp->setPercentage(0);
                addChild(exp, 1, kTagExpBar);
            }
        }
    }
    if (engine::TextLabel* level = label("", 25)) {
        level->setPosition(112, H - 25);
        addChild(level, 2, kTagLevel);
    }
    if (engine::TextLabel* name = label("", 25, engine::Rgb(166, 220, 254))) {
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(135, H - 40 + 2);
        addChild(name, 2, kTagClubName);
    }
    if (MyMenuItem* challenge = MyMenuItem::createWithFileName("home_challenge.png", this, press)) {
        const engine::Size size = challenge->getContentSize();
        // Half the size from both edges puts the button flush into the lower right corner.
        challenge->setPosition(W - size.width / 2, size.height / 2);
        addCaption(challenge, "挑战赛", 24, 1107, 16);
        m_topMenu->addChild(challenge, 0, kChallenge);
    }
    if (MyMenuItem* mail = MyMenuItem::createWithFileName("home_mail.png", this, press)) {
        mail->setPosition(500, H - 52);
        m_topMenu->addChild(mail, 0, kMail);
    }
    // The offsets count from the middle of the screen, so the three buttons stay 70 apart at any
    // width.
    const struct { const char* file; int tag; float dx; } kTasks[] = {
        {"home_firstrecharge.png", kTask1, 200}, {"home_regreward.png", kTask2, 130}, {"home_sevens.png", kTask3, 60}};
    for (const auto& task : kTasks) {
        if (MyMenuItem* button = MyMenuItem::createWithFileName(task.file, this, press)) {
            button->setScale(0.6f);
            button->setPosition(W / 2 + task.dx, H - 132);
            m_topMenu->addChild(button, 0, task.tag);
        }
    }

    // The strips over the lineup pages.
    static const int kStripPositions[] = {1, 2, 5, 4, 3};
    for (int tag : {kTagPositionStrip, kTagCoachStrip}) {
        engine::Node* strip = engine::Node::create();
        if (!strip) continue;
        strip->setContentSize(engine::Size(W, 35));
        strip->setPosition(0, H / 2 - 144);
        addChild(strip, 1, tag);
        if (tag == kTagCoachStrip) {
            // Starts hidden and empty: showTrainer writes the coaches' roles into it and
            // showPageState shows it on the coach page.
            strip->setVisible(false);
            continue;
        }
        for (int k = 0; k < 5; ++k) {
            if (engine::TextLabel* name = label(arrPosName[kStripPositions[k] - 1], 22, kStripColor)) {
                // The third name, k = 2, lands on the middle of the screen, and the outer ones 346
                // to either side. The cards' centres on the centred page lie 348 from the middle,
                // so each name stands over its card.
                name->setPosition(W / 2 - 346 + 173 * k, 35.0f / 2);
                strip->addChild(name);
            }
        }
    }
    if (engine::TextLabel* title = engine::TextLabel::create("主力阵容", GameUtil::getTTF(), 30)) {
        title->setPosition(W / 2 + 340, H / 2 + 180);
        GameUtil::createStroke(title, kTitleOutline, false, 2);
        addChild(title, 2, kTagPageTitle);
    }

    // The three scroll views; each one's content carries kTagContent.
    auto makeView = [this](const engine::Size& viewSize, const Vec2& at, int tag, int z) {
        engine::ScrollView* view = engine::ScrollView::create(viewSize);
        if (!view) return view;
        view->setDirection(engine::ScrollView::Direction::Horizontal);
        view->setTouchPrority(kPriorityBlocker);
        view->setPosition(at);
        // The views' contents are later found by this tag, so that cards and buttons go into the
        // scrolled node and not into the frame around it.
        view->getContainer()->setTag(kTagContent);
        view->getContainer()->setContentSize(viewSize);
        addChild(view, z, tag);
        return view;
    };
    // This view is the one the inherited paging works on, so the page width is handed over with it
    // and the hub is set as its listener.
    pScrollView = makeView(engine::Size(kPageWidth, 255), Vec2((W - kPageWidth) / 2, H / 2 - 107), kTagPages, 1);
    iPageWidth = kPageWidth;
    if (pScrollView) pScrollView->setListener(this);

    // Rounds the free width down to whole buttons of 90, the same pitch as barPitch, plus 20 for
    // the margins. A width of 1136 gives floor(746 / 90) = 8 buttons and 740; a width of 960 gives
    // 6 and 560.
    barViewWidth = std::floor((W - 390) / 90) * 90 + 20;
    // A first value only; buildMenuBar sets the width again from the number of buttons.
    barWidth = std::max(barViewWidth, 720.0f);
    m_bar = makeView(engine::Size(barViewWidth, 130), Vec2(150, 0), kTagMenuBar, 1);
    if (m_bar) {
        m_bar->getContainer()->setContentSize(engine::Size(barWidth, 130));
        // Scrolling stays off until buildMenuBar knows whether the buttons overflow the view.
        m_bar->setTouchEnabled(false);
    }
    wheelViewWidth = W - 298;
    wheelWidth = wheelViewWidth;
    // The right end of the wheel, the point where the mode buttons wait. It follows wheelWidth, so
    // buildModeButtons works it out again.
    wheelStart = Vec2(wheelWidth, 60);
    m_wheel = makeView(engine::Size(wheelViewWidth, 160), Vec2(120, 0), kTagWheel, 1);
    if (m_wheel) m_wheel->setTouchEnabled(false);
    m_ticker = makeView(engine::Size(600, 30), Vec2(15, H / 2 + 175), kTagTicker, 1);
    // The ticker is for reading only; with its touches on, it could be dragged by hand.
    if (m_ticker) m_ticker->setTouchEnabled(false);
}

// ---- Role panel, match button, wheel, menu bar ----------------------------------------

void HomePageScene::updateMoney() {
    // Rewrites the two amounts in place from the cached role, without rebuilding the panel. The
    // labels exist once showRoleInfo has run; before that the lookups find nothing and nothing
    // happens.
    engine::Node* panel = getChildByTag(kTagRolePanel);
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!panel || !role) return;
    if (auto* gold = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagGold))) {
        gold->setString(formatted("%d", role->iMoney));
    }
    if (auto* diamonds = dynamic_cast<engine::TextLabel*>(panel->getChildByTag(kTagDiamonds))) {
        diamonds->setString(formatted("%d", role->iDiamond));
    }
}

// Brings everything that depends on the role record up to date: the labels, the role panel, the
// logo, the wheel and the bar, then the energy timer and the guide. It may run again on the same
// hub, so each part is either cleared first or built only when absent.
void HomePageScene::showRoleInfo() {
    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    if (!role) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width;

    const int power = PlayerAttributeUtils::getAllAbByList(app->lineList.get(), -1);
    const int salary = PlayerAttributeUtils::getAllSalary(app->lineList.get());
    const int cap = PlayerAttributeUtils::getSalaryCapByLevel(role->iLevel);

    if (auto* name = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagClubName))) name->setString(role->sName);
    const int maxEnergy = GameUtil::getMaxEnergy();
    if (auto* energyText = dynamic_cast<engine::TextLabel*>(getChildByTag(GameUtil::kTagEnergyText))) {
        energyText->setString(std::to_string(role->iEnergy) + "/" + std::to_string(maxEnergy));
    }
    if (auto* energy = dynamic_cast<engine::ProgressNode*>(getChildByTag(GameUtil::kTagEnergyProgress))) {
        // Guards the division against a maximum of 0. With 60 of 120 the bar stands at 50.
        energy->setPercentage(maxEnergy > 0 ? float(role->iEnergy) / float(maxEnergy) * 100 : 0);
    }

    const int level = PlayerAttributeUtils::getClubLvByExp(static_cast<int>(role->iRoleValue1));
    // The level is derived from the experience and written back into the cached role, so code that
    // reads the record later sees the value shown here.
    role->iLevel = static_cast<uint8_t>(level);
    if (auto* exp = dynamic_cast<engine::ProgressNode*>(getChildByTag(kTagExpBar))) {
        const int up = PlayerAttributeUtils::getUpExpByLevel(level);
        const int base = PlayerAttributeUtils::getBaseExpByLevel(level);
        // Shows the progress inside the current level: with a base of 1000, 500 needed to rise and
        // 1250 gained, the bar stands at 50. A level with nothing left to gain shows 0 and avoids
        // a division by zero.
        exp->setPercentage(up > 0 ? float(int(role->iRoleValue1) - base) / float(up) * 100 : 0);
    }
    if (auto* levelText = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagLevel))) {
        levelText->setString(formatted("%d", level));
    }

    // The role panel, right to left on two rows.
    removeChildByTag(kTagPower, true);
    if (engine::Node* panel = getChildByTag(kTagRolePanel)) {
        // Takes out the old labels together with the panel's menu and title, so a second run
        // doesn't draw over the first.
        panel->removeAllChildren();
        // Each call returns the left end of what it placed, and the next piece starts from there.
        // Long numbers therefore push their left neighbours along and nothing overlaps.
        float x = placeRight(panel, label("万", 24), W - 10, 85);
        x = placeRight(panel, label(formatted("/%d", cap), 28), x - 10, 85);
        // Placed without a gap, so it reads as one figure with the cap, such as 90/100. A salary
        // equal to the cap stays white; one above it turns red.
        x = placeRight(panel, label(formatted("%d", salary), 28, salary > cap ? engine::Rgb(255, 0, 0) : kWhite), x, 85);
        x = placeRight(panel, label("工资帽", 24), x - 10, 85);
        // The wider gap of 30 sets the power apart from the salary group.
        x = placeRight(panel, label(formatted("%d", power), 28), x - 30, 85, kTagPower);
        placeRight(panel, label("实力", 24), x - 10, 85);

        // The tags on the two amounts let updateMoney change them later without a rebuild.
        x = placeRight(panel, label(formatted("%d", role->iMoney), 24, kMoneyColor), W - 10, 42, kTagGold);
        x = placeRight(panel, engine::Sprite::create("home_gold.png"), x - 10, 42);
        x = placeRight(panel, label(formatted("%d", role->iDiamond), 24, kMoneyColor), x - 30, 42, kTagDiamonds);
        engine::Sprite* diamond = engine::Sprite::create("home_diamond.png");
        // Remembered because the touch area further down is centred on the icon.
        const float diamondRight = x - 10;
        placeRight(panel, diamond, diamondRight, 42);

        engine::Menu* menu = engine::Menu::create();
        if (menu) {
            menu->setPosition(0, 0);
            // The panel has a menu of its own, so its buttons disappear along with the panel's
            // other children at the next rebuild.
            panel->addChild(menu, 2, kTagPanelMenu);
        }
        if (diamond) {
            const engine::Size icon = diamond->getContentSize();
            if (engine::Sprite* plus = engine::Sprite::create("home_drink_2.png")) {
                plus->setPosition(icon.width, 0);
                diamond->addChild(plus);
            }
            if (engine::MenuItem* button = engine::MenuItem::create(this, MENU_HANDLER(HomePageScene::doMenu))) {
                // Three icon widths centred on the icon: an icon 40 wide takes taps on 120, which
                // reaches one width into the amount on its right.
                button->setContentSize(engine::Size(icon.width * 3, icon.height));
                button->setPosition(diamondRight - icon.width / 2, 42);
                if (menu) menu->addChild(button, 0, kDiamondButton);
            }
        }

        // The equipped title, or the empty title plate.
        const int titleId = static_cast<int>(role->iRoleValue13);
        engine::Sprite* title = nullptr;
        // An id of 0 means no title is worn. The plate for that case gets the button as well, so
        // the titles tab can be opened from here either way.
        if (titleId != 0) {
            const TitleInfo info = GameUtil::getTitleInfoByID(titleId);
            title = engine::Sprite::create(formatted("title_home%d.png", info.quality));
            if (title) {
                if (engine::TextLabel* name = label(info.name, 25)) {
                    name->setPosition(80, 16);
                    title->addChild(name);
                }
            }
        } else {
            title = engine::Sprite::create("title_home0.png");
        }
        if (title) {
            title->setAnchorPoint(Vec2(0, 0));
            title->setPosition(98, 0);
            panel->addChild(title, 1, kTagTitle);
            if (engine::MenuItem* button = engine::MenuItem::create(this, MENU_HANDLER(HomePageScene::doMenu))) {
                // Same size, anchor and position as the plate, so the whole plate can be tapped.
                button->setContentSize(title->getContentSize());
                button->setAnchorPoint(Vec2(0, 0));
                button->setPosition(98, 0);
                if (menu) menu->addChild(button, 0, kTitleButton);
            }
        }
    }

    // Club logo and VIP badge on the logo button.
    if (engine::Node* logoButton = m_topMenu ? m_topMenu->getChildByTag(kClubLogo) : nullptr) {
        // The logo button lives in the top menu and outlasts a rebuild of the panel, so the
        // previous logo and badge have to be taken off by tag.
        logoButton->removeChildByTag(kTagLogo, true);
        logoButton->removeChildByTag(kTagVip, true);
        std::string file = formatted("team_logo%d.png", role->iRoleValue4);
        // A club whose logo picture isn't among the files gets logo 24 in its place.
        if (!engine::FileUtils::getInstance()->isFileExist(file)) file = "team_logo24.png";
        const engine::Size size = logoButton->getContentSize();
        if (engine::Sprite* logo = engine::Sprite::create(file)) {
            logo->setScale(0.3f);
            logo->setPosition(size.width / 2, size.height / 2);
            logoButton->addChild(logo, 1, kTagLogo);
        }
        if (role->iVip > 0) {
            if (engine::Sprite* vip = engine::Sprite::create("vip.png")) {
                vip->setAnchorPoint(Vec2(0, 0.5f));
                vip->setPosition(-10, 0);
                if (engine::TextLabel* text = label(formatted("VIP%d", role->iVip), 15, engine::Rgb(75, 24, 4))) {
                    text->setPosition(vip->getContentSize().width / 2, vip->getContentSize().height / 2);
                    vip->addChild(text);
                }
                logoButton->addChild(vip, 2, kTagVip);
            }
        }
    }

    // The buttons are built before showHelp runs, because the guide looks them up to place its
    // arrow. buildMenuBar may also turn the bar's scrolling on, which a running lesson then turns
    // off again.
    buildMatchButton();
    buildModeButtons();
    buildMenuBar();

    updateEnergy();
    // The check keeps a second run from starting another timer; the energy is refreshed every 20
    // seconds.
    if (!isScheduled(&HomePageScene::updateEnergy)) schedule(&HomePageScene::updateEnergy, 20.0f);

    // Each redraw starts the lesson from its first press. It has to be set before showHelp, which
    // picks the row by phase and changes the value to -1 when no lesson is due.
    helpPhase = 0;
    showHelp();

    // New titles are announced once the first lessons, steps 0 to 6, are over.
    if (app->guideStep > 6 && role->sText.size() > 2) {
        // Copied first, since the cached text is cleared on the next line. Clearing it keeps the
        // banner from showing again on the next redraw.
        const std::string titles = role->sText;
        role->sText.clear();
        role->iTextLen = 0;
        if (TitleGetLayer* banner = TitleGetLayer::createWithID(titles)) addChild(banner, 10);
    }
    PlayerAttributeUtils::destoryPlist();
}

// Does nothing when the button already exists, so repeated calls from showRoleInfo leave it as it
// is.
void HomePageScene::buildMatchButton() {
    if (!m_topMenu || m_topMenu->getChildByTag(kMatch)) return;
    MyMenuItem* match = MyMenuItem::createWithFileName("home_game.png", this, MENU_HANDLER(HomePageScene::doMenu));
    if (!match) return;
    // The button turns around its anchor, which is why the anchor sits slightly off the middle.
    match->setAnchorPoint(Vec2(0.56f, 0.44f));
    const engine::Node* challenge = m_topMenu->getChildByTag(kChallenge);
    const float challengeLeft = challenge ? challenge->getPositionX() - challenge->getContentSize().width / 2
                                          : engine::Director::getInstance()->getWinSize().width;
    const engine::Size size = match->getContentSize();
    // Makes up for the uneven anchor, so the button ends 8 left of the challenge button and 8
    // above the screen's edge. With a width of 100 and a challenge button starting at 900, x is
    // 900 - 8 - 44 = 848 and the right edge 892.
    match->setPosition(challengeLeft - 8 - size.width * (1 - 0.56f), 8 + size.height * 0.44f);
    addCaption(match, "比赛", 21, kMatchCaption, 12);
    m_topMenu->addChild(match, 0, kMatch);
}

// Fills the wheel again for the current level. The buttons are only prepared here, stacked and
// hidden.
void HomePageScene::buildModeButtons() {
    engine::Node* content = wheelContent();
    if (!content) return;
    const int level = app->getLv();
    // One slot more than the rows below let through: five modes below level 20, six with the
    // league from 20, seven with the rob button from 25. A changed fromLevel needs a change here
    // too.
    wheelSlots = level >= 25 ? 8 : (level >= 20 ? 7 : 6);
    // The content is at least as wide as the view. At level 25 the slots need 9 * 92 = 828, which
    // exceeds the view of 662 on a screen 960 wide but fits the 838 of one 1136 wide.
    wheelWidth = std::max(wheelViewWidth, float((wheelSlots + 1) * 92));
    wheelStart = Vec2(wheelWidth, 60);
    content->removeAllChildren();
    content->setContentSize(engine::Size(wheelWidth, 160));
    // Three modes share the caption tag 1117. That causes no clash, because each caption is a
    // child of its own button.
    const struct { int tag; const char* file; const char* caption; int captionTag; int fromLevel; } kModes[] = {
        {kLeague, "home_leaguegame.png", "联赛", 1115, 20},   {kTraining, "home_training.png", "训练赛", 1106, 0},
        {kLadder, "home_pvp.png", "排位赛", 1114, 0},         {kRob, "home_rob.png", "抢夺赛", 1121, 25},
        {kDungeon, "home_dungeon.png", "副本", 1117, 0},       {kLegendary, "home_legendary.png", "传奇赛", 1117, 0},
        {kCamp, "home_gamethree.png", "集训营", 1117, 0},
    };
    for (const auto& mode : kModes) {
        // This level decides whether a button is shown, not whether it opens. The league appears
        // at 20 but opens at 25, and the rob button appears at 25 but opens at 30; until then
        // doMenu answers with a toast.
        if (level < mode.fromLevel) continue;
        engine::Sprite* button = engine::Sprite::create(mode.file);
        if (!button) continue;
        button->setPosition(wheelStart);
        // They all wait at the same point, so they stay invisible while the wheel is closed.
        button->setVisible(false);
        addCaption(button, mode.caption, 21, mode.captionTag, 16);
        content->addChild(button, 0, mode.tag);
    }
}

// Fills the bar from right to left with the buttons the level allows, and decides whether the bar
// has to scroll.
void HomePageScene::buildMenuBar() {
    engine::Node* content = barContent();
    if (!content) return;
    const int level = app->getLv();
    // The index of the rightmost button, one less than their number: six buttons below level 25,
    // seven with the coach, eight with the division from 60. It must agree with the fromLevel
    // values in the table.
    const int u = level >= 60 ? 7 : (level >= 25 ? 6 : 5);
    // One pitch for each button plus 20: eight buttons give 90 * 8 + 20 = 740.
    barWidth = float(barPitch * (u + 1) + 20);
    content->removeAllChildren();
    content->setContentSize(engine::Size(barWidth, 130));
    const struct { int tag; const char* file; const char* caption; int fromLevel; } kBar[] = {
        {kMore, "home_more.png", "更多", 0},       {kEvent, "home_event.png", "活动", 0},
        {kStore, "home_store.png", "商城", 0},     {kDivision, "home_division.png", "球会", 60},
        {kCoach, "home_trainer.png", "教练", 25},  {kLineup, "home_lineup.png", "阵容", 0},
        {kFoster, "home_foster.png", "培养", 0},   {kBag, "home_package.png", "包裹", 0},
    };
    // The rows run from the right end to the left. With eight buttons the first stands at 45 + 630
    // + 8 = 683 and the last at 53; with fewer buttons the last is at 53 as well.
    float x = 45.0f + barPitch * u + 8;
    for (const auto& entry : kBar) {
        // Skipped before x moves, so a button that is still locked leaves no gap.
        if (level < entry.fromLevel) continue;
        engine::Sprite* button = engine::Sprite::create(entry.file);
        if (button) {
            button->setPosition(x, button->getContentSize().height / 2 + 20);
            // Lets the caption fade together with its button.
            button->setCascadeOpacityEnabled(true);
            addCaption(button, entry.caption, 21, entry.tag + 100, 12);
            content->addChild(button, 0, entry.tag);
        }
        // Moves on even when the picture failed to load, so the other buttons keep their places.
        x -= barPitch;
    }
    // On a screen 960 wide the view holds 560: six buttons just fit, while the seventh makes the
    // content 650 wide and turns scrolling on.
    const bool scrolls = barWidth > barViewWidth;
    if (m_bar) m_bar->setTouchEnabled(scrolls);
    // In a scrolling bar the event button can be out of sight, so a second one goes beside the
    // mail button. The tag check keeps repeated calls from adding another.
    if (scrolls && m_topMenu && !m_topMenu->getChildByTag(kEvent2)) {
        if (MyMenuItem* second = MyMenuItem::createWithFileName("home_event.png", this,
                                                                MENU_HANDLER(HomePageScene::doMenu))) {
            second->setScale(0.6f);
            engine::Node* mail = m_topMenu->getChildByTag(kMail);
            // Without a mail button, the place buildStaticViews gives it is used.
            const Vec2 mailAt = mail ? mail->getPosition() : Vec2(500, engine::Director::getInstance()->getWinSize().height - 52);
            second->setPosition(mailAt.x - 80, mailAt.y - 13);
            m_topMenu->addChild(second, 0, kEvent2);
        }
    }
}

// ---- Lineup pages -----------------------------------------------------------------

void HomePageScene::showLineup() {
    // Rebuilds the lineup pages from the cached list. Clearing the content also removes the coach
    // page, so showTrainer has to run after this to bring it back.
    engine::Node* content = pagesContent();
    if (!content) return;
    content->removeAllChildren();
    // Each entry holds an index into arrCard, or -1 for an empty slot.
    std::fill(std::begin(lineSlots), std::end(lineSlots), -1);
    shownCards = 0;
    int lastSlot = -1;
    if (const MSG_CARDINFO_LIST* list = app->lineList.get()) {
        // Only positions 1-10 have a display slot (the camp's 11-14 do not).
        for (size_t i = 0; i < list->arrCard.size(); ++i) {
            const int slot = slotOfPosition(list->arrCard[i].bUsed);
            if (slot < 0) continue;
            // Counts a slot the first time it is filled. If two records claim the same position,
            // the later one is shown and the count still grows by one.
            if (lineSlots[slot] < 0) ++shownCards;
            lineSlots[slot] = static_cast<int>(i);
        }
        for (int slot = 0; slot < kLineSlots; ++slot) {
            if (lineSlots[slot] < 0) continue;  // an unfilled slot stays empty
            const MSG_CARDINFO_RESPONSE& card = list->arrCard[static_cast<size_t>(lineSlots[slot])];
            PlayerCardItem* view = PlayerCardItem::createWithInfo(&card, 2010);
            if (!view) continue;
            // Slot 6 is the second place on the second page: 174 + 875 + 89 = 1138.
            view->setPosition((slot % 5) * kCardStep + (slot / 5) * kPageWidth + 89, kCardY);
            // The tag carries the card's index in the list, not its slot; addMarkers counts on
            // this to find the card of a position.
            content->addChild(view, 0, kTagFirstCard + lineSlots[slot]);
            lastSlot = slot;
        }
    }
    iCurPage = 0;
    // The view has to go back to the start together with iCurPage, or the title would name a page
    // that isn't in view.
    pScrollView->setContentOffset(Vec2(0, 0), false);
    // A bench card past an empty slot still gets its page.
    iPageNum = std::max({1, (shownCards + 4) / 5, lastSlot / 5 + 1});
    // With three starters and one card in slot 9, the count alone would give one page, but 9 / 5 +
    // 1 = 2, so the content becomes 1750 wide.
    content->setContentSize(engine::Size(float(iPageNum * kPageWidth), 255));
    showPageState();
}

// Matches the title and the two strips to iCurPage. It runs after a page change by touch and after
// the pages are rebuilt.
void HomePageScene::showPageState() {
    const char* text = "主力阵容";
    bool positions = false;
    bool coaches = false;
    if (iCurPage == 0) {
        positions = true;
    } else if (iCurPage == 1) {
        const int cards = app->lineList ? static_cast<int>(app->lineList->arrCard.size()) : 0;
        // Fewer than six records mean there is no bench page, so the second page is the one for
        // the coaches.
        if (cards < 6) {
            coaches = true;
            text = "教练";
        } else {
            text = "替补阵容";
        }
    } else {
        coaches = true;
        text = "教练";
    }
    if (engine::Node* strip = getChildByTag(kTagPositionStrip)) strip->setVisible(positions);
    if (engine::Node* strip = getChildByTag(kTagCoachStrip)) strip->setVisible(coaches);
    auto* title = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagPageTitle));
    // An unchanged title is left alone, so the pop below plays only when the text really changes.
    if (!title || title->getString() == text) return;
    title->setString(text);
    GameUtil::createStroke(title, kTitleOutline, false, 2);
    // Fast paging can interrupt the pop halfway. Stopping it and starting again from half size
    // lets it end at scale 1.
    title->stopAllActions();
    title->setScale(0.5f);
    title->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f)));
}

// ---- Coach page -------------------------------------------------------------------

std::vector<int> HomePageScene::strengthIcons(int value) { return TacticBars::valueSegments(value); }

// Appends one page behind the lineup pages with the coaches, their bonuses and the two tactics,
// and marks the lineup cards the tactics favour. It needs the cards from showLineup in place, and
// does nothing when there are no trainers.
void HomePageScene::showTrainer() {
    engine::Node* content = pagesContent();
    const MSG_TRAINER_LIST* trainers = app->trainerList.get();
    if (!content || !trainers || trainers->arrCard.empty()) return;
    if (content->getChildByTag(kTagCoachPage)) return;  // built already since the last showLineup
    // Loaded first, because buildTacticPanel creates its picture by frame name.
    engine::FrameCache::getInstance()->loadSheet("trainer_icon.plist");
    engine::FrameCache::getInstance()->loadSheet("trainer_tactics.plist");

    // Only the head coach (1) and the two assistants (2, 3) have a place.
    int slots[3] = {-1, -1, -1};
    for (size_t i = 0; i < trainers->arrCard.size(); ++i) {
        const int position = trainers->arrCard[i].bUsed;
        if (position >= 1 && position <= 3) slots[position - 1] = static_cast<int>(i);
    }
    // After two lineup pages this makes iPageNum 3 and X 1750, the left edge of the new page.
    ++iPageNum;
    content->setContentSize(engine::Size(float(iPageNum * kPageWidth), 255));
    const float X = float((iPageNum - 1) * kPageWidth);
    engine::Node* page = engine::Node::create();
    if (!page) return;
    // Holds the page's pictures and texts under one tag. The coaches' cards go straight into the
    // content, since onTouchEnded looks for cards among its direct children.
    content->addChild(page, 0, kTagCoachPage);
    engine::Node* strip = getChildByTag(kTagCoachStrip);
    // The strip belongs to the hub and isn't cleared by showLineup, so the roles from an earlier
    // build have to go.
    if (strip) strip->removeAllChildren();
    const float W = engine::Director::getInstance()->getWinSize().width;

    // Counts the coaches drawn so far and not the slots, so an empty place closes up: without a
    // head coach the first assistant stands at the left.
    int k = 0;
    for (int slot = 0; slot < 3; ++slot) {
        if (slots[slot] < 0) continue;
        const MSG_CARDINFO_RESPONSE& card = trainers->arrCard[static_cast<size_t>(slots[slot])];
        const float cardX = X + (k % 5) * kTrainerStep + 89;
        if (PlayerCardItem* view = PlayerCardItem::createWithInfo(&card, 3003)) {
            view->setPosition(cardX, kCardY);
            content->addChild(view, 0, kTagFirstTrainer + slot);
        }
        if (engine::TextLabel* role = label(card.bUsed == 1 ? "主教练" : "助理教练", 22, kStripColor)) {
            // The strip doesn't scroll with the pages, so its texts are placed from the middle of
            // the screen and not from X.
            role->setPosition(W / 2 + 173 * k - 346, 35.0f / 2 - 2);
            if (strip) strip->addChild(role);
        }
        const float frameX = cardX + 95;
        if (engine::Sprite* back = engine::Sprite::create("mainpage_bg2.png")) {
            back->setPosition(frameX, kCardY);
            page->addChild(back);
        }
        if (engine::TextLabel* heading = label("球员位置相性", 20)) {
            heading->setAnchorPoint(Vec2(0, 0.5f));
            heading->setPosition(frameX + 10, 245);
            page->addChild(heading, 1);
        }
        engine::Sprite* upper = engine::Sprite::create("mainpage_bg1.png");
        engine::Sprite* lower = engine::Sprite::create("mainpage_bg1.png");
        // Both boxes are created before this loop because the upper one takes the current bonus
        // and the lower one the previous; a picture that failed to load is skipped.
        for (auto [box, y] : {std::pair<engine::Sprite*, float>{upper, 185.0f}, {lower, 60.0f}}) {
            if (!box) continue;
            box->setAnchorPoint(Vec2(0, 0.5f));
            box->setPosition(frameX + 10, y);
            page->addChild(box, 1);
        }
        if (lower) {
            if (engine::Sprite* extra = engine::Sprite::create("mainpage_bg2.png")) {
                extra->setAnchorPoint(Vec2(0, 0.5f));
                extra->setPosition(frameX + 10 + lower->getContentSize().width + 10, 60);
                page->addChild(extra, 1);
            }
        }
        if (card.iStrengthenNum >= 2) {
            // Strengthening levels past 11 show the last step's bonus.
            const int step = std::min(card.iStrengthenNum / 2, 5);
            // The bonus is looked up in steps of two levels: 7 gives step 3 and asks for level 6,
            // while 10 and everything above ask for level 10. Below 2 the boxes stay empty.
            const TrainerStrengthADD bonus = PlayerAttributeUtils::getTrainerStrengthAddByModelId(card.modelId, 2 * step);
            auto fill = [](engine::Sprite* box, const std::string& name, int value) {
                if (!box) return;
                const engine::Size size = box->getContentSize();
                if (engine::TextLabel* text = label(name, 20)) {
                    text->setPosition(size.width / 2, size.height - 15);
                    box->addChild(text);
                }
                if (engine::TextLabel* amount = label("+" + std::to_string(value) + "%", 30, kYellow)) {
                    amount->setPosition(size.width / 2, size.height / 2 - 10);
                    box->addChild(amount);
                }
            };
            fill(upper, bonus.sNowPosName, bonus.iValue);
            // The second box is filled only when its first entry differs from the current one, so
            // the same position isn't listed twice.
            if (bonus.arrNow[0] != bonus.arrPre[0]) fill(lower, bonus.sPrePosName, bonus.iPreValue);
        }
        ++k;
    }

    for (auto [text, y] : {std::pair<const char*, float>{"进攻战术:", 245.0f}, {"防守战术:", 120.0f}}) {
        if (engine::TextLabel* heading = label(text, 20, engine::Rgb(203, 233, 255))) {
            heading->setPosition(X + 466, y);
            page->addChild(heading, 1);
        }
    }
    // Attack comes before defence, so on a card that gets both markers the attack marker takes the
    // upper place.
    buildTacticPanel(kTagAttackPanel, trainers->iAttackTacticId, trainers->iAttackTacticLv, X, 185);
    buildTacticPanel(kTagDefencePanel, trainers->iDefendTacticId, trainers->iDefendTacticLv, X, 60);
}

// Draws the empty frame, then the tactic's name, level, picture and strength rows, and finally has
// the lineup cards marked. The y passed in is the frame's centre.
void HomePageScene::buildTacticPanel(int tag, int tacticId, int level, float X, float y) {
    engine::Node* content = pagesContent();
    engine::Node* page = content ? content->getChildByTag(kTagCoachPage) : nullptr;
    if (!page) return;
    page->removeChildByTag(tag, true);
    if (engine::Sprite* frameBack = engine::Sprite::create("renwukuang_1.png")) {
        frameBack->setPosition(X + 466, y);
        page->addChild(frameBack);
        const engine::Size size = frameBack->getContentSize();
        for (int i = 0; i < 3; ++i) {
            if (engine::Sprite* bar = engine::Sprite::create("trainer_item2.png")) {
                // Three bars at a quarter, half and three quarters of the frame's height, centred
                // on its right edge.
                bar->setPosition(size.width, size.height / 4 * (i + 1));
                frameBack->addChild(bar);
            }
        }
        if (engine::Sprite* end = engine::Sprite::create("trainer_item3.png")) {
            end->setPosition(size.width + 40, size.height / 2);
            frameBack->addChild(end);
        }
    }
    // No tactic chosen: the frame stays empty and no card is marked.
    if (tacticId == 0) return;
    const TacticsInfo tactic = PlayerAttributeUtils::getTacticsInfo(tacticId);
    engine::Node* panel = engine::Node::create();
    if (!panel) return;
    panel->setContentSize(engine::Size(450, 155));
    panel->setPosition(X + 426, y - 45);
    page->addChild(panel, 1, tag);

    // The clamp keeps the index within 0 to 6: a quality of 0 takes the first colour, one of 9 the
    // seventh.
    const engine::Rgb& color = arrQualityRGB[std::clamp(tactic.quality, 1, 7) - 1];
    // Follows the right end of the name, so the level stands 3 behind it whatever the name's
    // length.
    float nameRight = 90;
    if (engine::TextLabel* name = label(tactic.name, 20, color)) {
        name->setAnchorPoint(Vec2(0, 0.5f));
        name->setPosition(90, 105);
        panel->addChild(name);
        nameRight += name->getContentSize().width;
    }
    if (engine::TextLabel* lv = label(formatted("(%d)", level), 20, color)) {
        lv->setAnchorPoint(Vec2(0, 0.5f));
        lv->setPosition(nameRight + 3, 105);
        panel->addChild(lv);
    }
    if (engine::Sprite* picture = frame(formatted("tactic_%d.png", tacticId))) {
        picture->setPosition(40, 46);
        panel->addChild(picture);
    }

    // Strength rows: the whole team, or one row per position.
    TacticBars::drawValues(panel, tactic, level, {78, 32, 150, 110, 13, 13, 0.5f});

    // A tactic without bonuses gets no heading either.
    if (tactic.buffNum > 0) {
        if (engine::TextLabel* heading = label("战术效果", 15, color)) {
            heading->setPosition(367, 75);
            panel->addChild(heading);
        }
        TacticBars::drawBonuses(panel, tactic, 42, 313, 0.5f, 345);
    }
    addMarkers(tacticId, tag == kTagAttackPanel);
    (void)tactic;
}

// Puts an attack or defence marker on each starter whose position the tactic strengthens. The
// cards must be on the pages already; a position without a card is passed over.
void HomePageScene::addMarkers(int tacticId, bool attack) {
    engine::Node* content = pagesContent();
    const MSG_CARDINFO_LIST* list = app->lineList.get();
    if (!content || !list) return;
    const TacticsInfo tactic = PlayerAttributeUtils::getTacticsInfo(tacticId);
    for (int i = 0; i < 5; ++i) {
        // The arrays are indexed by position - 1, and a value of 0 or less earns no marker.
        const int value = attack ? tactic.attack[i] : tactic.defense[i];
        if (value <= 0) continue;
        // The card that plays position i + 1, wherever it stands in the list.
        engine::Node* card = nullptr;
        for (size_t c = 0; c < list->arrCard.size() && !card; ++c) {
            // Goes from the position to the record and from its index to the card view, using the
            // tags showLineup gave out.
            if (list->arrCard[c].bUsed == i + 1) card = content->getChildByTag(kTagFirstCard + static_cast<int>(c));
        }
        if (!card) continue;
        int n = 0;
        // Picks the first free place: 0 on an unmarked card, 1 when one marker is there.
        if (card->getChildByTag(kTagFirstMarker)) n = 1;
        if (card->getChildByTag(kTagFirstMarker + 1)) continue;  // two markers at most
        engine::Sprite* marker = engine::Sprite::create(attack ? "trainer_card_attack.png" : "trainer_card_def.png");
        if (!marker) continue;
        const engine::Size size = card->getContentSize();
        marker->setAnchorPoint(Vec2(0, 0.5f));
        // The second marker sits 70 below the first, measured in the card's own unscaled units.
        marker->setPosition(size.width / 2 - 158, size.height / 2 - 70.0f * n);
        // The marker inherits the card's scale, so the inverse restores its natural size: on a
        // card at 0.5 it gets 2. The test avoids a division by zero.
        if (card->getScale() != 0) marker->setScale(1.0f / card->getScale());
        card->addChild(marker, 2, kTagFirstMarker + n);
    }
}
