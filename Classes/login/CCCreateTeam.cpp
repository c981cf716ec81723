/*
 * Walks the player through three steps, line-up, logo and name, and then sends the choices to the
 * server as one create request. showLayer rebuilds the middle of the screen for iStep under a
 * single child tagged kTagStep, while the backdrop and the Next and Back menu stay up. The choices
 * live in arrCard, iCurPage and sClubName, so they outlast the nodes that show them. doMenu moves
 * iStep and, on the last step, calls doCreate; update then polls for the answer, and handleCreate
 * opens the home hub or shows why it failed. Touches the menus leave become logo swipes, card
 * details or the name keyboard.
 */
#include "login/CCCreateTeam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/HostServices.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/LoginRecords.h"
#include "net/records/RawRecords.h"
#include "node/Scene.h"
#include "platform/PlistReader.h"
#include "platform/Random.h"
#include "public/cards/ModelCard.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/AlwaysPollingUi.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/NameValidator.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr const char* kTitleFont = "Arial-BoldMT";
constexpr const char* kBoxFont = "Helvetica";
constexpr int kTitleSize = 30;
constexpr int kNameChars = 16;
// The card views inside the players panel.
constexpr int kTagFirstCard = 100;
// The trailing constant of 10003 (the client kind the servers expect).
constexpr unsigned kCreateTrailer = 2;
// Starters by tier: one of tier 1 (colour 3), two of tier 2 (colour 2), two of tier 3 (colour 1).
constexpr struct {
    // The counts add up to kPositions: 1 + 2 + 2 = 5. A smaller total would leave a starter slot
    // undrawn; a larger one is cut off when the free positions run out.
    int tier;
    int count;
    int colour;
} kStarterDraws[] = {{1, 1, 3}, {2, 2, 2}, {3, 2, 1}};
constexpr int kBenchTier = 3;
constexpr int kBenchColour = 1;
constexpr int kPositions = 5;

// Falls back to an empty sprite when the image gives none, so a panel that must hold children
// still exists.
engine::Sprite* spriteOr(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

using textformat::formatted;

// Writes a two-byte length, then the text. The length counts bytes, not characters: four Chinese
// characters in UTF-8 are announced as 12.
void addText16(CCMutableData& request, const std::string& text) {
    request.addBytes(static_cast<unsigned int>(text.size()), 2);
    request.addString(text.data(), static_cast<int>(text.size()));
}

}  // namespace

// If the layer cannot be created, the scene is still returned, just without it.
engine::Scene* CCCreateTeam::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (CCCreateTeam* layer = CCCreateTeam::create()) scene->addChild(layer, 0, kTag);
    return scene;
}

CCCreateTeam* CCCreateTeam::create() {
    return engine::createAutoreleased<CCCreateTeam>();
}

int CCCreateTeam::GBKToUTF8(std::string& text, const char* fromCharset, const char* toCharset) {
    return GameUtil::GBKToUTF8(text, fromCharset, toCharset);
}

// Result 0 is success and is handled in handleCreate before this is called. Unlisted codes,
// including the -1 that update passes for a reply of another type, get the general text.
const char* CCCreateTeam::resultText(int result) {
    switch (result) {
    case 1: return "创建失败,球队名重复";
    case 2: return "创建失败,球员验证失败";
    case 3: return "创建失败,名字含有敏感字";
    default: return "其他错误";
    }
}

CCCreateTeam::~CCCreateTeam() = default;

bool CCCreateTeam::init() {
    if (!engine::Layer::init()) return false;
    // Both tables have to be loaded before showLayer runs at the end of init, because the first
    // step draws its cards from m_playerTable at once.
    m_nameTable = engine::PlistReader::readDictionaryFromFile("TeamName.plist");
    m_playerTable = engine::PlistReader::readDictionaryFromFile("CreatePlayer.plist");
    iStep = kStepPlayers;
    sClubName.clear();
    iCurPage = 0;
    iPageNum = kLogoCount;

    // Registered before the children enter, so the menus (same priority,
    // registered later) are served first.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    // The backdrop is opaque: 16 bits suffice, and the default comes back at once.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* back = engine::Sprite::create("createteam_bg.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (back) {
        back->setPosition(centre);
        addChild(back);
    }
    if (engine::Sprite* light = engine::Sprite::create("create_light.png")) {
        light->setAnchorPoint(Vec2(0.5f, 1));
        light->setPosition(centre.x, win.height);
        addChild(light);
        // The opacity swings between 255 and 180, two seconds each way, for as long as the light
        // is on screen.
        light->runAction(engine::Forever::create(
            engine::Sequence::create(engine::FadeTo::create(2, 180), engine::FadeTo::create(2, 255))));
    }
    engine::Menu* menu = engine::Menu::create();
    // The Next and Back buttons hang on this menu; without it the player could not leave the first
    // step, so init fails.
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    if (engine::Sprite* line = engine::Sprite::create("train_line.png")) {
        line->setAnchorPoint(Vec2(0.5f, 0));
        line->setPosition(centre.x, 0);
        const float width = line->getContentSize().width;
        // Stretches the line over the whole window: an image 100 wide in a window 960 wide is
        // scaled by 9.6. The check on width avoids a division by zero.
        if (width > 0) line->setScaleX(win.width / width);
        addChild(line);
    }
    if (engine::Sprite* base = engine::Sprite::create("btn_rbtn_bg.png")) {
        base->setAnchorPoint(Vec2(1, 0));
        base->setPosition(win.width, 0);
        addChild(base, 0, kTagNextBase);
    }
    const engine::MenuHandler press = MENU_HANDLER(CCCreateTeam::doMenu);
    if (MyMenuItem* next = MyMenuItem::createWithFileName("btn_yellow_1.png", this, press)) {
        next->setAnchorPoint(Vec2(1, 0));
        next->setPosition(win.width - 7, 5);
        next->addString("下一步");
        menu->addChild(next, 0, kTagNext);
    }
    if (engine::Sprite* base = engine::Sprite::create("btn_lbtn_bg.png")) {
        base->setAnchorPoint(Vec2(0, 0));
        base->setPosition(0, 0);
        // Hidden because the first step has nothing to go back to. showLayer later switches this
        // plate and the Back button together.
        base->setVisible(false);
        addChild(base, 0, kTagBackBase);
    }
    if (MyMenuItem* backButton = MyMenuItem::createWithFileName("btn_green_1.png", this, press)) {
        backButton->setAnchorPoint(Vec2(0, 0));
        backButton->setPosition(7, 5);
        backButton->setVisible(false);
        menu->addChild(backButton, 0, kTagBack);
    }
    // Comes last because it finds the menu, the buttons and the plate by tag to set their state.
    showLayer();
    return true;
}

// Replies are polled from update, so they are taken only while the layer is on stage; onExit stops
// the polling again.
void CCCreateTeam::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

void CCCreateTeam::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

engine::Node* CCCreateTeam::stepLayer() const {
    return getChildByTag(kTagStep);
}

// Null on the steps without a name box. Callers then fall back on the stored sClubName or do
// nothing.
engine::InputBox* CCCreateTeam::nameBox() const {
    engine::Node* layer = stepLayer();
    return layer ? dynamic_cast<engine::InputBox*>(layer->getChildByTag(kTagNameBox)) : nullptr;
}

// Shows the step in iStep by throwing the old step's nodes away and building new ones, so it has
// to be called after iStep changes.
void CCCreateTeam::showLayer() {
    // A name typed but not yet confirmed survives the step change.
    if (engine::InputBox* box = nameBox()) sClubName = box->getText();
    // The carousel is destroyed with the old step layer on the next line. doScroll reads null as
    // no carousel, so the pointer must not outlive the view.
    pScrollView = nullptr;
    removeChildByTag(kTagStep, true);

    const bool canGoBack = iStep == kStepLogo || iStep == kStepName;
    if (engine::Node* base = getChildByTag(kTagBackBase)) base->setVisible(canGoBack);
    engine::Node* menu = getChildByTag(kTagMenu);
    if (engine::Node* back = menu ? menu->getChildByTag(kTagBack) : nullptr) back->setVisible(canGoBack);
    if (auto* next = dynamic_cast<MyMenuItem*>(menu ? menu->getChildByTag(kTagNext) : nullptr)) {
        next->addString(iStep == kStepName ? "Play" : "下一步");
    }

    engine::Node* layer = engine::Node::create();
    if (!layer) return;
    // Attached before the step is filled, since the create methods find their parent through
    // stepLayer(). The step menu must also be in place first, or addStepButton returns without
    // adding anything.
    addChild(layer, 0, kTagStep);
    if (engine::Menu* stepMenu = engine::Menu::create()) {
        stepMenu->setPosition(0, 0);
        layer->addChild(stepMenu, 2, kTagStepMenu);
    }
    switch (iStep) {
    case kStepPlayers: createChosePlayer(); break;
    case kStepLogo: createChoseLogo(); break;
    default: createChoseName(); break;
    }
}

// Adds a button with the tag kTagRandom, whichever step it belongs to; doMenu tells the two uses
// apart by iStep. A null text leaves the button without a caption, and size then goes unused.
void CCCreateTeam::addStepButton(engine::Node* layer, const char* image, float x, float y, const char* text,
                                 int size) {
    engine::Node* menu = layer->getChildByTag(kTagStepMenu);
    if (!menu) return;
    if (MyMenuItem* item = MyMenuItem::createWithFileName(image, this, MENU_HANDLER(CCCreateTeam::doMenu))) {
        item->setPosition(x, y);
        if (text) item->addString(text, size);
        menu->addChild(item, 0, kTagRandom);
    }
}

void CCCreateTeam::addTitle(engine::Node* layer, const char* text) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::TextLabel* label = engine::TextLabel::create(text, kTitleFont, kTitleSize)) {
        label->setPosition(win.width / 2, win.height / 2 - 230);
        layer->addChild(label, 1);
    }
}

// Entering this step deals new cards, so coming back from the logo step replaces the earlier
// line-up.
void CCCreateTeam::createChosePlayer() {
    engine::Node* layer = stepLayer();
    if (!layer) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (engine::Sprite* panel = spriteOr("create_playerbg.png")) {
        panel->setAnchorPoint(Vec2(0.5f, 0));
        panel->setPosition(cx, cy - 155);
        layer->addChild(panel, 0, kTagPlayerPanel);
    }
    addTitle(layer, "请创建您的球队阵容");
    addStepButton(layer, "sort_btn.png", cx, cy - 80, "更换球员", 25);
    // Needs the panel in place under its tag: doRandomPlayer looks it up there and would otherwise
    // fill arrCard without showing any cards.
    doRandomPlayer();
}

void CCCreateTeam::createChoseLogo() {
    engine::Node* layer = stepLayer();
    if (!layer) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    engine::Sprite* panel = spriteOr("create_teamlogo_bg.png");
    if (!panel) return;
    // Anchored at the middle of its bottom edge, which the dot positions below rely on when they
    // work out the panel's origin.
    panel->setAnchorPoint(Vec2(0.5f, 0));
    panel->setPosition(cx, cy - 150);
    layer->addChild(panel);

    engine::ScrollView* view = engine::ScrollView::create(engine::Size(855, 500));
    if (!view) return;
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    // The view does not scroll by finger. The layer measures the swipe itself and moves one logo
    // at a time through doScroll.
    view->setTouchEnabled(false);
    view->setPosition(140, 53);
    // Logo centres are kLogoSpacing apart, with 68 left before the first and after the last: the
    // content is as wide as the gaps plus 136.
    view->setContentSize(engine::Size(kLogoSpacing * (kLogoCount - 1) + 2 * 68, 500));
    panel->addChild(view, 1, kTagCarousel);
    engine::Node* content = view->getContainer();
    for (int i = 0; i < kLogoCount; ++i) {
        engine::Sprite* logo = spriteOr(formatted("team_logo%d.png", kLogoIds[size_t(i)]).c_str());
        if (!logo) continue;
        // The logo chosen earlier starts enlarged and raised, so returning from the name step
        // shows the same choice. Scale 0.7 and the extra kLogoRise match the end state of the
        // animation in doScroll.
        const bool chosen = i == iCurPage;
        logo->setPosition(i * kLogoSpacing + 68, chosen ? 50 + kLogoRise : 50);
        logo->setScale(chosen ? 0.7f : 0.4f);
        content->addChild(logo, 0, kTagFirstLogo + i);
    }
    // Jumps to the chosen logo without animation. doScroll compares the offset with this same
    // value and would drop swipes if the two differed.
    view->setContentOffset(Vec2(logoOffset(iCurPage), 0));
    pScrollView = view;

    // The dots sit beside the carousel, where the paging tool redraws them;
    // in window terms at (centre x + (i - 3.5) x 30, centre y - 100).
    const Vec2 panelOrigin(cx - panel->getContentSize().width / 2, cy - 150);
    for (int i = 0; i < kLogoCount; ++i) {
        engine::Sprite* dot = spriteOr(i == iCurPage ? "img_point_2_1.png" : "img_point_1_1.png");
        if (!dot) continue;
        // Turns window coordinates into panel coordinates by taking off the panel's bottom left
        // corner. Vertically that gives (cy - 100) - (cy - 150) = 50; horizontally dot 0 lies 105
        // left of the centre and dot 4 lies 15 right of it.
        dot->setPosition(cx + (i - 3.5f) * 30 - panelOrigin.x, cy - 100 - panelOrigin.y);
        panel->addChild(dot, 1, kTagFirstDot + i);
    }
    addTitle(layer, "请选择球队标志");
}

void CCCreateTeam::createChoseName() {
    engine::Node* layer = stepLayer();
    if (!layer) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (engine::Sprite* panel = engine::Sprite::create("create_namebg_1.png")) {
        panel->setAnchorPoint(Vec2(0.5f, 0));
        panel->setPosition(cx, cy - 65);
        layer->addChild(panel);
    }
    addTitle(layer, "请输入球队名称");
    if (engine::TextLabel* hint = engine::TextLabel::create("可输入8个汉字", kBoxFont, kTitleSize)) {
        hint->setAnchorPoint(Vec2(0, 0.5f));
        hint->setPosition(cx - 280, cy + 110);
        layer->addChild(hint, 1);
    }
    if (engine::Sprite* field = engine::Sprite::create("create_namebg.png")) {
        field->setPosition(cx, cy + 30);
        layer->addChild(field, 1);
    }
    if (engine::InputBox* box = engine::InputBox::create(engine::Size(600, 86), nullptr)) {
        box->setFont(kBoxFont, kTitleSize);
        // Limits what can be typed; whether the name is acceptable is decided by valName when Play
        // is pressed.
        box->setMaxLength(kNameChars);
        box->setReturnType(engine::InputBox::ReturnType::Go);
        box->setPlaceHolder("输入8位俱乐部名称");
        box->setPosition(cx + 10, cy + 30);
        box->setListener(this);
        // The layer takes every touch and opens the box's keyboard itself.
        box->setTouchEnabled(false);
        // The box must be attached under its tag before doRandomName below, which reaches it
        // through nameBox().
        layer->addChild(box, 2, kTagNameBox);
        // A name from an earlier visit is put back. If the player emptied the box before leaving
        // the step, showLayer stored an empty name, and a random one is drawn here.
        if (!sClubName.empty()) {
            box->setText(sClubName);
        } else {
            doRandomName();
        }
    }
    addStepButton(layer, "create_btn_random.png", cx + 250, cy + 50, nullptr, 0);
}

// Picks one model from the player table, keyed by tier and then by position, both as text: tier 3
// and position 2 read "3" and then "2". Positions count from 1. A missing or empty list gives 0,
// which the bench draw treats as no model.
int CCCreateTeam::randomModel(int tier, int position) const {
    const engine::Value& list = m_playerTable.objectForKey(std::to_string(tier)).objectForKey(std::to_string(position));
    if (!list.isArray() || list.count() == 0) return 0;
    const int index = engine::Random::nextInt(0, int(list.count()) - 1);
    return list.objectAtIndex(size_t(index)).intValue();
}

void CCCreateTeam::fillCard(MSG_CARDINFO_RESPONSE& card, int model, int colour) const {
    card = ModelCard::create(model, colour);
}

// Deals a full line-up into arrCard, starters first and then the bench, and redraws the panel if
// it is there. doCreate later sends arrCard, so the cards shown and the cards sent are the same.
void CCCreateTeam::doRandomPlayer() {
    std::vector<int> chosen;
    std::vector<int> freePositions = {0, 1, 2, 3, 4};
    for (const auto& draw : kStarterDraws) {
        for (int n = 0; n < draw.count && !freePositions.empty(); ++n) {
            // Drawing from the free positions gives each starter a different one. If index 2 is
            // picked first, position 2 gets the tier 1 card and {0, 1, 3, 4} remain; a second pick
            // of index 2 then means position 3.
            const size_t pick = size_t(engine::Random::nextInt(0, int(freePositions.size()) - 1));
            const int position = freePositions[pick];
            freePositions.erase(freePositions.begin() + long(pick));
            // The slot in arrCard counts from 0 but the table key from 1, so slot 2 is filled from
            // list "3".
            const int model = randomModel(draw.tier, position + 1);
            fillCard(arrCard[size_t(position)], model, draw.colour);
            chosen.push_back(model);
        }
    }

    // The bench takes models not chosen yet while the tier holds one; a tier
    // that cannot give one more ends the draw with a repeat, which the
    // server judges.
    for (size_t slot = kPositions; slot < kCardCount; ++slot) {
        // Searches the tier for at least one model not yet dealt. The retry loop below has no
        // other exit, so without this check it would spin forever once the tier is used up.
        bool differingExists = false;
        for (int position = 1; position <= kPositions && !differingExists; ++position) {
            const engine::Value& list =
                m_playerTable.objectForKey(std::to_string(kBenchTier)).objectForKey(std::to_string(position));
            if (!list.isArray()) continue;
            for (size_t i = 0; i < list.count() && !differingExists; ++i) {
                const int model = list.objectAtIndex(i).intValue();
                differingExists = model != 0 && std::find(chosen.begin(), chosen.end(), model) == chosen.end();
            }
        }
        int model = 0;
        if (differingExists) {
            do {
                // Draws a position first and then a model, and repeats while the result is 0 or
                // already dealt.
                model = randomModel(kBenchTier, engine::Random::nextInt(1, kPositions));
            } while (model == 0 || std::find(chosen.begin(), chosen.end(), model) != chosen.end());
        } else {
            model = randomModel(kBenchTier, engine::Random::nextInt(1, kPositions));
        }
        fillCard(arrCard[slot], model, kBenchColour);
        chosen.push_back(model);
    }

    engine::Node* layer = stepLayer();
    engine::Node* panel = layer ? layer->getChildByTag(kTagPlayerPanel) : nullptr;
    if (!panel) return;
    // Clears the previous cards, so the tags from kTagFirstCard upwards stay unique for the tap
    // lookup in onTouchEnded.
    panel->removeAllChildren();
    const engine::Size size = panel->getContentSize();
    for (int i = 0; i < kCardCount; ++i) {
        PlayerCardItem* item = PlayerCardItem::createWithInfo(&arrCard[size_t(i)], PlayerCardItem::PLAYERITEM_MODEL_CARDMID);
        if (!item) continue;
        // Cards stand 130 apart, starting 390 left of the panel's centre: card 0 is at -390 and
        // card 3 exactly in the middle.
        item->setPosition(size.width / 2 - 390 + 130 * i, size.height / 2 + 45);
        panel->addChild(item, 0, kTagFirstCard + i);
    }
}

// The content moves left as the index grows: logo 2 needs kFirstLogoOffset minus two spacings.
float CCCreateTeam::logoOffset(int index) const {
    return kFirstLogoOffset - float(index) * kLogoSpacing;
}

// Moves the choice by one logo, -1 for the previous and 1 for the next. It stops at both ends
// instead of wrapping round.
void CCCreateTeam::doScroll(int direction) {
    if (!pScrollView) return;
    const float current = pScrollView->getContentOffset().x;
    // A swipe while the carousel still moves is dropped.
    if (std::fabs(current - logoOffset(iCurPage)) > 0.1f) return;
    const int next = iCurPage + direction;
    if (next < 0 || next >= kLogoCount) return;
    iCurPage = next;
    const float target = logoOffset(next);
    pScrollView->getContainer()->stopAllActions();
    // Dividing the distance by 1200 keeps the speed at 1200 units a second; a distance of 300
    // would take 0.25 seconds.
    pScrollView->scrollToOffset(Vec2(target, 0), std::fabs(current - target) / 1200);
    engine::Node* content = pScrollView->getContainer();
    for (int i = 0; i < kLogoCount; ++i) {
        engine::Node* logo = content->getChildByTag(kTagFirstLogo + i);
        if (!logo) continue;
        if (i == next) {
            logo->runAction(engine::Parallel::create(engine::ScaleTo::create(0.1f, 0.7f),
                                                     engine::MoveBy::create(0.1f, Vec2(0, kLogoRise))));
        } else if (logo->getPositionY() > 50) {
            logo->runAction(engine::Parallel::create(engine::ScaleTo::create(0.1f, 0.4f),
                                                     engine::MoveBy::create(0.1f, Vec2(0, -kLogoRise))));
        }
    }
    chgScrollPoint();
}

void CCCreateTeam::doRandomName() {
    // The name is stored first, so it counts even when there is no box to show it.
    sClubName = NameValidator::randomTeamName(m_nameTable);
    if (engine::InputBox* box = nameBox()) box->setText(sClubName);
}

// Checks the text now in the box, since sClubName may lag behind while the player is still typing.
bool CCCreateTeam::valName() {
    engine::InputBox* box = nameBox();
    const std::string text = box ? box->getText() : sClubName;
    return NameValidator::isTeamName(text);
}

void CCCreateTeam::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kTagNext:
        if (iStep == kStepPlayers || iStep == kStepLogo) {
            // Counts on the step constants being consecutive in the order players, logo, name;
            // Back relies on the same.
            ++iStep;
            showLayer();
        } else if (valName()) {
            doCreate();
        } else if (CCDialog* dialog = CCDialog::creatWithModel("球队名格式错误", CCDialog::DIALOG_SHOWMODE_WARN)) {
            addChild(dialog, kZDialog);
        }
        break;
    case kTagBack:
        if (iStep == kStepLogo || iStep == kStepName) {
            --iStep;
            showLayer();
        }
        break;
    case kTagRandom:
        if (iStep == kStepName) {
            doRandomName();
        } else {
            // The logo step adds no button with this tag, so this branch belongs to the players
            // step.
            doRandomPlayer();
        }
        break;
    default: break;
    }
}

// Sends the create request: command, session key, user id, logo, name, cards, device id and
// trailer. The order and byte widths form the message layout, so a change here has to match what
// the server reads.
void CCCreateTeam::doCreate() {
    // A wait layer means a request is already under way, so a second press on Play sends nothing.
    if (getChildByTag(LoadingLayer::kTag)) return;
    // The name sent is the one the rule just passed.
    if (engine::InputBox* box = nameBox()) sClubName = box->getText();
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZDialog, LoadingLayer::kTag);
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kCreateRequest, 2);
    SocketClient::addSessionKey(*request);
    const MSG_LOGINCLUBLIST* clubs = GameApp::getInstance()->loginClubList.get();
    // Without a club list the user id goes out as 0.
    request->addBytes(clubs ? clubs->iUserId : 0u, 4);
    // Sends the logo's own id from kLogoIds, not its place in the carousel. The clamp keeps the
    // index within the table.
    request->addBytes(unsigned(kLogoIds[size_t(std::clamp(iCurPage, 0, kLogoCount - 1))]), 1);
    addText16(*request, sClubName);
    // Four bytes per card: model in two, slot in one, colour in one. Slots are sent from 1, so the
    // card in arrCard[2] goes out as slot 3, the same number as its list in the player table.
    for (int i = 0; i < kCardCount; ++i) {
        request->addBytes(arrCard[size_t(i)].modelId, 2);
        request->addBytes(unsigned(i + 1), 1);
        request->addBytes(arrCard[size_t(i)].color, 1);
    }
    addText16(*request, HostServices::getInstance()->getUUID());
    request->addBytes(kCreateTrailer, 2);
    // The length is measured here, so further fields have to be added above this line to be
    // counted.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void CCCreateTeam::update(float) {
    // A 10003 answer is taken even when it arrives with no wait layer up.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kCreateRequest}, AlwaysPollingUi::shared());
    if (!reply) return;
    auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
    // A reply that is not a validate response becomes -1, which is shown as a general failure and
    // never taken for success.
    handleCreate(result ? result->getValidate() : -1);
}

// On success the hub replaces this whole scene. On failure iStep and the choices stay as they are,
// and only a dialog is added.
void CCCreateTeam::handleCreate(int result) {
    if (result == 0) {
        if (engine::Scene* hub = JumpTable::createScene(JumpTable::kHomeHub, false)) {
            engine::Director::getInstance()->replaceScene(hub);
        } else {
            engine::log("create team: the home hub is not there yet");
        }
        return;
    }
    if (CCDialog* dialog = CCDialog::creatWithModel(resultText(result), CCDialog::DIALOG_SHOWMODE_WARN)) {
        addChild(dialog, kZDialog);
    }
}

// Keeps the stored name in step with the box when editing ends; showLayer and doCreate read the
// box again for themselves.
void CCCreateTeam::inputBoxEditingEnded(engine::InputBox* box) {
    if (box) sClubName = box->getText();
}

bool CCCreateTeam::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Remembered as the start of a possible swipe; onTouchEnded measures the distance from it.
    ptTouchBegan = touch->getLocation();
    if (iStep == kStepName) {
        if (engine::InputBox* box = nameBox()) {
            // Compares in the box's own space, where its lower left corner is (0, 0), so the test
            // holds wherever the box is placed.
            const Vec2 local = box->convertToNodeSpace(touch->getLocation());
            const engine::Size size = box->getContentSize();
            if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) box->openKeyboard();
        }
    }
    // Claims the touch on every step; otherwise onTouchEnded would not be called for it.
    return true;
}

void CCCreateTeam::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 end = touch->getLocation();
    if (iStep == kStepLogo) {
        const float dx = end.x - ptTouchBegan.x;
        // A finger moving right brings back the previous logo, one moving left the next. Movements
        // up to and including kSwipeDistance are ignored.
        if (dx > kSwipeDistance) {
            doScroll(-1);
        } else if (dx < -kSwipeDistance) {
            doScroll(1);
        }
        return;
    }
    if (iStep != kStepPlayers) return;
    engine::Node* layer = stepLayer();
    engine::Node* panel = layer ? layer->getChildByTag(kTagPlayerPanel) : nullptr;
    if (!panel) return;
    // The cards are children of the panel and their bounds are in its space, so the point is
    // converted to match.
    const Vec2 point = panel->convertToNodeSpace(end);
    for (int i = 0; i < kCardCount; ++i) {
        engine::Node* item = panel->getChildByTag(kTagFirstCard + i);
        if (!item || !item->bounds().containsPoint(point)) continue;
        // Passes a pointer into arrCard, which belongs to this layer, for the one card that was
        // touched.
        if (auto* detail = PlayerCardDetailListLayerNew::createWithList(&arrCard[size_t(i)], false, false)) {
            addChild(detail, kZDialog);
        }
        // Stops at the first card hit, so one tap opens at most one detail view.
        return;
    }
}
