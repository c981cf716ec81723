/*
 * Runs the career player wizard: it holds the choices made so far, moves between steps, sends the
 * requests and handles their replies. In create mode goToStep swaps the pages and the last step
 * sends everything at once; in change mode a single page is built, and its edit is sent after a
 * confirmation that returns through closeDialog. The loading layer doubles as the request-pending
 * flag, which blocks buttons and further requests. update polls for replies, and a success drops
 * the cached records it made stale before leaving for another scene.
 */
#include "career/CCCreateCareer.h"

#include <algorithm>
#include <cstring>

#include "actions/Actions.h"
#include "app/GameApp.h"
#include "app/GameConstants.h"
#include "app/HostServices.h"
#include "base/Log.h"
#include "career/CareerChooseLineTab.h"
#include "career/CareerPlayerItem.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/FrameReader.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/MSG_BASE.h"
#include "node/Scene.h"
#include "platform/PlistReader.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/CareerPlayerInfo.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/CCMessageDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/NameValidator.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

using engine::Vec2;
using namespace cardview;

namespace {

// Indexed by iPosIndex, so position 0 is sent as 3001 and position 4 as 3005.
constexpr int kPositionModels[5] = {3001, 3002, 3003, 3004, 3005};
const char* const kCreateTitles[3] = {"创建角色", "选择位置", "选择球队"};
const char* const kChangeTitles[3] = {"球员整容", "修改位置", "球员改名"};
constexpr int kTagLayer = 10000;
constexpr int kZWait = 5;
constexpr int kZDialog = 5;
constexpr int kZPicker = 15;
constexpr int kHomeHubCode = 1026;
constexpr int kCareerBagCode = 2201;
constexpr int kModeHubCode = 1027;
constexpr float kGlowSeconds = 2;
// Where each reply's block of result texts starts.
constexpr int kCreateBlock = 8;
constexpr int kRenameBlock = 15;
constexpr int kMoveBlock = 22;
constexpr int kFaceBlock = 42;
// How many statuses each block has texts for.
constexpr int kCreateStatuses = 6;
// Statuses count from 1, since 0 means success, so the texts sit at 9-14 for creation, 16-21 for
// renaming, 23-41 for moving and 43-45 for the face. A count raised here must not run into the
// next block.
constexpr int kRenameStatuses = 6;
constexpr int kMoveStatuses = 19;
constexpr int kFaceStatuses = 3;

const char* const kWelcome =
    "欢迎来到生涯模式，在这个模式中，您可以按照自己的喜好随意打造自己的球员！下面，请先来创建一个您喜欢的样子吧！";

}  // namespace

engine::Scene* CCCreateCareer::scene() { return sceneWithMode(kModeCreate, 1); }

// The scene is returned even when the layer cannot be built; it is then simply empty.
engine::Scene* CCCreateCareer::sceneWithMode(int mode, int step) {
    engine::Scene* scene = engine::Scene::create();
    if (CCCreateCareer* layer = createWiteMode(mode, step)) scene->addChild(layer, 0, kTagLayer);
    return scene;
}

CCCreateCareer* CCCreateCareer::createWiteMode(int mode, int step) {
    auto* layer = new CCCreateCareer();
    if (!layer->initWithMode(mode, step)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// ---- Checks ----

int CCCreateCareer::GBKToUTF8(std::string& text, const char* from, const char* to) {
    return GameUtil::GBKToUTF8(text, from, to);
}

bool CCCreateCareer::isName(const std::string& text) { return NameValidator::isTeamName(text); }

// "7" and "07" both pass, while "123" and "7a" do not. The empty text needs its own test because
// all_of is true for an empty range.
bool CCCreateCareer::isShirtNumber(const std::string& text) {
    if (text.empty() || text.size() > 2) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Copies the box's text into strChoseName even when the check then fails. Without a box on show,
// the text stored earlier is what gets checked.
bool CCCreateCareer::valName() {
    if (engine::InputBox* name = box(kTagNameBox)) strChoseName = name->getText();
    return isName(strChoseName);
}

bool CCCreateCareer::valNumber() {
    if (engine::InputBox* number = box(kTagNumberBox)) strNumber = number->getText();
    return isShirtNumber(strNumber);
}

// ---- Set-up ----

void CCCreateCareer::fillEntryState() {
    std::fill(std::begin(arrBody), std::end(arrBody), 0);
    std::fill(std::begin(arrBodySaved), std::end(arrBodySaved), 0);
    iTeamIndex = iPosIndex = iOldPosIndex = 0;
    strChoseName.clear();
    strOldName.clear();
    strNumber.clear();
    // -1 means no replacement card has been picked yet; doMenu refuses to confirm a move until
    // this is 0 or more.
    iCardID = -1;
    // A cached record counts only when the role record names a career player
    // and the record is his (a record of "none" has card id 0).
    const MSG_CAREERPLAYER_INFO* record = app->careerPlayerInfo.get();
    if (!app->roleInfo || app->roleInfo->iRoleValue22 == 0 || !record || record->cardId == 0) return;
    const CareerPlayerInfo info = PlayerAttributeUtils::getCareerPlayerInfo(record);
    std::copy(std::begin(info.arrLook), std::end(info.arrLook), arrBody);
    // The second copy stays as loaded, so that doMenu can tell whether the look was really edited.
    std::copy(std::begin(info.arrLook), std::end(info.arrLook), arrBodySaved);
    // The record counts teams and positions from 1, the wizard from 0: team 30 becomes index 29. A
    // value out of range falls back to index 0 rather than indexing past a table.
    iTeamIndex = info.iTeamID >= 1 && info.iTeamID <= kTeams ? info.iTeamID - 1 : 0;
    iPosIndex = info.iPos >= 1 && info.iPos <= 5 ? info.iPos - 1 : 0;
    iOldPosIndex = iPosIndex;
    strChoseName = strOldName = info.sName;
    strNumber = std::to_string(info.iNumber);
}

bool CCCreateCareer::initWithMode(int mode, int step) {
    if (!engine::Layer::init()) return false;
    app = GameApp::getInstance();
    // Any mode other than kModeChange is taken as creation, and the step is held to 1-3 because
    // iNowStep - 1 indexes the title tables.
    iMode = mode == kModeChange ? kModeChange : kModeCreate;
    iNowStep = std::clamp(step, 1, 3);
    m_names = engine::PlistReader::readDictionaryFromFile("TeamName.plist");
    m_body = engine::PlistReader::readDictionaryFromFile("Body.plist");
    fillEntryState();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    // The default pixel format is shared by textures loaded afterwards. The background needs no
    // alpha and can take 16 bits a pixel, but the format must be put back before the light and the
    // other sprites, which would lose their transparency.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    addSprite(this, "createteam_bg.png", Vec2(w / 2, h / 2));
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (engine::Sprite* light = addSprite(this, "create_light.png", Vec2(w / 2, h))) {
        light->setAnchorPoint(Vec2(0.5f, 1));
        light->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(kGlowSeconds, 180),
                                                                          engine::FadeTo::create(kGlowSeconds, 255))));
    }
    // The same test as in fillEntryState, so the figure shows the existing player exactly when his
    // values were loaded as the starting choices.
    const bool hasPlayer = app->roleInfo && app->roleInfo->iRoleValue22 != 0 && app->careerPlayerInfo &&
                           app->careerPlayerInfo->cardId != 0;
    CareerPlayerItem* item = hasPlayer ? CareerPlayerItem::createWithInfo(app->careerPlayerInfo.get(), false, false)
                                       : CareerPlayerItem::createWithInfo(nullptr, false, true);
    if (item) {
        item->setPosition(w / 2, h / 2 + 30);
        addChild(item, 1, kTagFigure);
    }
    if (engine::Sprite* title = addSprite(this, "career_top_title.png", Vec2(w / 2, h))) {
        title->setAnchorPoint(Vec2(0.5f, 1));
        title->setTag(kTagTitle);
        reorderChild(title, 2);
        // In change mode this title is final for the page; in create mode showLayer overwrites it
        // with the title of the current step.
        const std::string text = iMode == kModeCreate ? kCreateTitles[0] : kChangeTitles[iNowStep - 1];
        const engine::Size size = title->getContentSize();
        addLabel(title, text, "Arial-BoldMT", 30, Vec2(size.width / 2, size.height / 2), engine::Rgb::WHITE, kTagTitleText);
    }
    if (engine::Sprite* bar = addSprite(this, "train_down.png", Vec2(w / 2, 0))) {
        bar->setAnchorPoint(Vec2(0.5f, 0));
        bar->setTag(kTagBottomBar);
        // The line is stretched to the full screen width; the minimum of 1 keeps an image of zero
        // width from causing a division by zero.
        if (engine::Sprite* line = addSprite(bar, "train_line.png", Vec2(bar->getContentSize().width / 2, bar->getContentSize().height)))
            line->setScaleX(w / std::max(1.f, line->getContentSize().width));
    }
    if (engine::Sprite* plate = addSprite(this, "btn_rbtn_bg.png", Vec2(w, 0))) {
        plate->setAnchorPoint(Vec2(1, 0));
        plate->setTag(kTagRightPlate);
    }
    if (engine::Sprite* plate = addSprite(this, "btn_lbtn_bg.png", Vec2(0, 0))) {
        plate->setAnchorPoint(Vec2(0, 0));
        plate->setTag(kTagLeftPlate);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 3, kTagMenu);
    if (MyMenuItem* forward = MyMenuItem::createWithFileName("btn_yellow_1.png", this, MENU_HANDLER(CCCreateCareer::doMenu))) {
        forward->setAnchorPoint(Vec2(1, 0));
        forward->setPosition(w - 7, 5);
        menu->addChild(forward, 0, kTagForward);
    }
    if (MyMenuItem* back = MyMenuItem::createWithFileName("btn_green_1.png", this, MENU_HANDLER(CCCreateCareer::doMenu))) {
        back->setAnchorPoint(Vec2(0, 0));
        back->setPosition(7, 5);
        back->addString("返回");
        menu->addChild(back, 0, kTagBack);
    }
    // Has to follow the creation of the menu and its buttons, because changeMenu finds them by tag
    // to set the forward caption and the back button's visibility.
    changeMenu(iNowStep, iMode);
    if (iMode == kModeCreate) {
        showLayer();
    } else {
        // Change mode builds just the page asked for and has no path to the other steps, so
        // leaving it means a saved change or the back button.
        switch (iNowStep) {
        case 1: createChangeFace(); break;
        case 2: createChoosePos(); break;
        default: createChangeName(); break;
        }
    }
    // Shown on entry alone: coming back to step 1 goes through goToStep, which does not pass here.
    if (iMode == kModeCreate && iNowStep == 1) {
        if (CCMessageDialog* welcome = CCMessageDialog::creatWithModel(kWelcome, 1)) addChild(welcome, 5, kTagWelcome);
    }
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void CCCreateCareer::onEnter() {
    engine::Layer::onEnter();
    setTouchEnabled(true);
    // The per-frame update is what collects replies, so they are polled for only while the layer
    // is on stage.
    scheduleUpdate();
}

void CCCreateCareer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    engine::Layer::onExit();
}

CareerPlayerItem* CCCreateCareer::figure() const { return dynamic_cast<CareerPlayerItem*>(getChildByTag(kTagFigure)); }
engine::Node* CCCreateCareer::page() const { return getChildByTag(kTagPage); }

// ---- Steps ----

void CCCreateCareer::changeMenu(int step, int mode) {
    iNowStep = step;
    iMode = mode;
    engine::Node* menu = getChildByTag(kTagMenu);
    if (!menu) return;
    // The back button and its plate disappear together, and only on the first creation step when
    // isReviewed() holds.
    const bool backShown = !(mode == kModeCreate && step == 1 && GameUtil::isReviewed());
    if (engine::Node* back = menu->getChildByTag(kTagBack)) back->setVisible(backShown);
    if (engine::Node* plate = getChildByTag(kTagLeftPlate)) plate->setVisible(backShown);
    if (auto* forward = dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagForward)))
        forward->addString(mode == kModeCreate && step < 3 ? "下一步" : "确定");
}

void CCCreateCareer::showLayer() {
    // The old page goes first, so that the new one is the only child under kTagPage when page()
    // looks it up. What was typed must already be stored in the members by then.
    removeChildByTag(kTagPage, true);
    iNowStep = std::clamp(iNowStep, 1, 3);
    if (engine::Node* title = getChildByTag(kTagTitle)) {
        if (auto* text = dynamic_cast<engine::TextLabel*>(title->getChildByTag(kTagTitleText))) text->setString(kCreateTitles[iNowStep - 1]);
    }
    if (engine::Node* bar = getChildByTag(kTagBottomBar)) bar->setVisible(true);
    switch (iNowStep) {
    case 1: createChooseFace(); break;
    case 2: createChoosePos(); break;
    default: createChooseLogo(); break;
    }
}

// The menu is updated as well as the page because the forward caption depends on the step: "下一步"
// on steps 1 and 2, "确定" on step 3.
void CCCreateCareer::goToStep(int step) {
    iNowStep = step;
    changeMenu(iNowStep, kModeCreate);
    showLayer();
}

// ---- Buttons ----

void CCCreateCareer::message(const std::string& text, int z) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) addChild(dialog, z);
}

void CCCreateCareer::confirm(const std::string& text, int tag) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
        // The delegate and the tag work as a pair: the answer comes back to closeDialog, which
        // uses the tag to tell which request was being confirmed.
        dialog->pDelegate = this;
        addChild(dialog, kZDialog, tag);
    }
}

void CCCreateCareer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Buttons do nothing while a request is out, so the choices cannot be changed by them or sent
    // twice before the reply.
    if (!item || requestOut()) return;
    const int tag = item->getTag();
    if (iMode == kModeCreate) {
        switch (tag) {
        case kTagForward:
            if (iNowStep == 1) {
                // valName stores the name as well as checking it, which has to happen here because
                // moving on removes the page.
                if (!valName()) {
                    message("球队名称过长或格式错误", 0);
                } else {
                    goToStep(2);
                }
            } else if (iNowStep == 2) {
                goToStep(3);
            } else if (!valNumber()) {
                message("请输入队服号码", 0);
            } else {
                doCreate();
                // The step counter is raised and clamped back: the logo page
                // is built again with the same choices.
                ++iNowStep;
                showLayer();
            }
            break;
        case kTagBack:
            if (iNowStep == 1) {
                if (engine::Scene* next = JumpLayer::scene(kHomeHubCode)) engine::Director::getInstance()->replaceScene(next);
            } else {
                goToStep(iNowStep - 1);
            }
            break;
        case kTagPageUp: if (iNowStep == 1) doScrollFaceLeft(-1); break;
        case kTagPageDown: if (iNowStep == 1) doScrollFaceLeft(1); break;
        case kTagRandomLook: if (iNowStep == 1) doRandomFace(); break;
        case kTagRandomName: if (iNowStep == 1) doRandomName(); break;
        case kTagRandomTeam: if (iNowStep == 3) randomTeam(); break;
        default: break;
        }
        return;
    }
    switch (tag) {
    case kTagForward:
        if (iNowStep == 1) {
            // An unedited look is turned away without a request. Changing a part and then changing
            // it back counts as unedited, since the values themselves are compared.
            if (!std::equal(std::begin(arrBody), std::end(arrBody), arrBodySaved)) {
                confirm("是否确定更改球员的容貌并保存当前设定？", kTagConfirmFace);
            } else {
                message("请先修改容貌！", kZDialog);
            }
        } else if (iNowStep == 2) {
            // The card comes from the slot picker through setValue; without one the player's old
            // position would have nobody to fill it.
            if (iCardID >= 0) {
                confirm("换位成功后球员所学技能将全部遗忘（技能卡不返还），是否确认换位？", kTagConfirmMove);
            } else {
                message("请先填补空位！", kZDialog);
            }
        } else {
            if (engine::InputBox* name = box(kTagNameBox)) strChoseName = name->getText();
            // Only a difference from the old name is tested here; its format is checked in
            // doChangeName, after the confirmation.
            if (strChoseName != strOldName) {
                confirm("是否确定更改球员的名称并保存当前设定？", kTagConfirmRename);
            } else {
                message("请先修改名称！", 0);
            }
        }
        break;
    case kTagBack:
        if (engine::Scene* next = JumpLayer::scene(kCareerBagCode)) engine::Director::getInstance()->replaceScene(next);
        break;
    case kTagPageUp: if (iNowStep == 1) doScrollFaceLeft(-1); break;
    case kTagPageDown: if (iNowStep == 1) doScrollFaceLeft(1); break;
    case kTagRandomLook: if (iNowStep == 1) doRandomFace(); break;
    case kTagRandomName: if (iNowStep == 3) doRandomName(); break;
    case kTagFillSlot:
        if (iNowStep != 2) break;
        // The new position has to be chosen before the replacement. The picker is then opened for
        // the position being left, counted from 1, so an old index of 2 asks for position 3.
        if (iPosIndex == iOldPosIndex) {
            message("请选择球员新的比赛位置！", kZPicker);
        } else if (CareerChooseLineTab* picker = CareerChooseLineTab::createWithPos(iOldPosIndex + 1, CareerChooseLineTab::kModeWizard)) {
            // Removes a picker that is still open, so that repeated presses do not stack several
            // under the same tag.
            removeChildByTag(kTagSlotPicker, true);
            addChild(picker, kZPicker, kTagSlotPicker);
        }
        break;
    default: break;
    }
}

void CCCreateCareer::setValue(uint32_t cardId) { iCardID = int(cardId); }

void CCCreateCareer::closeDialog(int button, int tag) {
    // Button 0 is the one that confirms; any other answer leaves the choices as they are and sends
    // nothing.
    if (button != 0) return;
    switch (tag) {
    case kTagConfirmMove: doChangePos(iPosIndex, iCardID); break;
    case kTagConfirmRename: doChangeName(strChoseName); break;
    case kTagConfirmFace: doChangeFace(); break;
    default: break;
    }
}

// ---- Requests ----

bool CCCreateCareer::requestOut() const { return getChildByTag(LoadingLayer::kTag) != nullptr; }

void CCCreateCareer::showWait() { addChild(LoadingLayer::createLoading(), kZWait, LoadingLayer::kTag); }

void CCCreateCareer::send(std::unique_ptr<CCMutableData> request) {
    // The wait layer goes up before sending, so the wizard is already locked when the request
    // leaves. Each sender tests requestOut first, since this method does not.
    showWait();
    SocketClient::sendWithLength(std::move(request));
}

void CCCreateCareer::doCreate() {
    if (requestOut()) return;
    // Asked of the host on every creation; only the review build would send
    // it (never this one), and it is never logged.
    const std::string device = HostServices::getInstance()->getUUID();
    std::unique_ptr<CCMutableData> request = SocketClient::keyedRequest(kRequestCreate);
    // The field order and widths are the message format: model in 4 bytes, eleven look values of 2
    // bytes each, team, shirt number, then the name with its length ahead of it. The indexes go
    // out in the server's terms, so team index 0 is sent as 1.
    request->addBytes(unsigned(kPositionModels[std::clamp(iPosIndex, 0, 4)]), 4);
    for (int value : arrBody) request->addBytes(unsigned(value), 2);
    request->addBytes(unsigned(iTeamIndex + 1), 2);
    // The digits are checked again because std::stoi throws on text without a number; with at most
    // two digits the value stays within 0-99.
    request->addBytes(unsigned(isShirtNumber(strNumber) ? std::stoi(strNumber) : 0), 2);
    // The length counts bytes, not characters, and has to match what addString appends.
    request->addBytes(unsigned(strChoseName.size()), 2);
    request->addString(strChoseName.data(), int(strChoseName.size()));
    send(std::move(request));
}

// The name is taken by value because closeDialog passes strChoseName itself; moving from the copy
// back into the member is then harmless.
void CCCreateCareer::doChangeName(std::string name) {
    if (requestOut()) return;
    strChoseName = std::move(name);
    if (!isName(strChoseName)) {
        message("球队名称过长或格式错误", kZDialog);
        return;
    }
    std::unique_ptr<CCMutableData> request = SocketClient::keyedRequest(kRequestRename);
    request->addBytes(unsigned(strChoseName.size()), 2);
    request->addString(strChoseName.data(), int(strChoseName.size()));
    send(std::move(request));
}

void CCCreateCareer::doChangePos(int position, int cardId) {
    if (requestOut()) return;
    std::unique_ptr<CCMutableData> request = SocketClient::keyedRequest(kRequestMove);
    // The position goes out counted from 1 in a single byte, so index 3 is sent as 4, followed by
    // the card that takes over the old slot.
    request->addBytes(unsigned(position + 1), 1);
    request->addBytes(unsigned(cardId), 4);
    send(std::move(request));
}

void CCCreateCareer::doChangeFace() {
    if (requestOut()) return;
    std::unique_ptr<CCMutableData> request = SocketClient::keyedRequest(kRequestFace);
    for (int value : arrBody) request->addBytes(unsigned(value), 2);
    send(std::move(request));
}

// ---- Replies ----

void CCCreateCareer::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kRequestCreate, kRequestRename, kRequestMove, kRequestFace});
    if (reply) onReply(std::move(reply));
}

void CCCreateCareer::showResult(int block, int status, bool asMessage) {
    int statuses = kFaceStatuses;
    if (block == kCreateBlock) statuses = kCreateStatuses;
    if (block == kRenameBlock) statuses = kRenameStatuses;
    if (block == kMoveBlock) statuses = kMoveStatuses;
    // Status 3 of the move block reads entry 22 + 3 = 25. A status outside the block's range,
    // including the -1 used for a cut reply, gives the generic text with its number instead of
    // reading another block's entry.
    const std::string text = status >= 1 && status <= statuses ? arrResultText[block + status] : fmt("数据验证错误%d", status);
    if (CCDialog* dialog = CCDialog::creatWithModel(text, asMessage ? CCDialog::DIALOG_SHOWMODE_WARN : CCDialog::DIALOG_SHOWMODE_TOAST))
        addChild(dialog, kZDialog);
}

void CCCreateCareer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    const int id = reply->getMsId();
    // The creation reply arrives as a parsed record of its own type, while the other three come as
    // a MSG_BASE whose payload is read here by hand.
    if (auto* created = dynamic_cast<MSG_CAREER_CREATE*>(reply.get())) {
        if (created->iResult != 0) {
            showResult(kCreateBlock, created->iResult, true);
            return;
        }
        // The cached cards, role and career player predate the new player, so they are dropped
        // before the next scene can read them.
        app->cleanCardList();
        app->cleanRoleInfo();
        app->cleanCareerPlayerInfo();
        JumpTable::replaceWith(JumpTable::kCareerHome);
        return;
    }
    auto* base = dynamic_cast<MSG_BASE*>(reply.get());
    if (!base || !base->data) return;
    FrameReader payload = FrameReader::payload(base->data->getBuffer(), size_t(base->data->getLength()));
    const int status = payload.u8();
    // Tested before the status is used, because a payload too short to hold the byte has no real
    // status and must not pass for success.
    if (payload.cut()) {
        showResult(id == kRequestRename ? kRenameBlock : id == kRequestMove ? kMoveBlock : kFaceBlock, -1, false);
        return;
    }
    if (status != 0) {
        showResult(id == kRequestRename ? kRenameBlock : id == kRequestMove ? kMoveBlock : kFaceBlock, status, false);
        return;
    }
    // A move also affects the card lists and the role record, since another card takes the old
    // slot. A new name or face touches just the player's own record and the props list cleared
    // below.
    if (id == kRequestMove) {
        app->cleanCardList();
        app->cleanRoleInfo();
        app->cleanCareerCardList();
    }
    app->cleanCareerPlayerInfo();
    app->cleamCareerPropsList();
    if (engine::Scene* next = JumpLayer::scene(kModeHubCode)) engine::Director::getInstance()->replaceScene(next);
}

// ---- Touches ----

bool CCCreateCareer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    // A touch on a box starts its editing.
    const bool nameShown = (iMode == kModeCreate && iNowStep == 1) || (iMode == kModeChange && iNowStep == 3);
    // 0 stands for a page without a text box, which skips the hit test altogether.
    const int tag = nameShown ? kTagNameBox : iMode == kModeCreate && iNowStep == 3 ? kTagNumberBox : 0;
    if (engine::InputBox* input = tag ? box(tag) : nullptr) {
        // The touch is converted to the box's own coordinates, so the test runs from 0 to its size
        // wherever the box sits on the page.
        const Vec2 local = input->convertToNodeSpace(ptTouchBegan);
        const engine::Size size = input->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) input->openKeyboard();
    }
    // Claims every touch, both to receive its end and, as touches are swallowed, to keep it from
    // layers beneath.
    return true;
}

void CCCreateCareer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 end = touch->getLocation();
    const float dy = end.y - ptTouchBegan.y;
    // Only vertical travel counts. Less than 20 is a tap; on the look page a scroll needs more
    // than 80, so a drag of 50 there does nothing, while on the logo page it already turns the
    // page.
    if (std::fabs(dy) < 20) checkTouchSprite(end);
    if (iNowStep == 1 && (iMode == kModeCreate || iMode == kModeChange)) {
        if (std::fabs(dy) > 80) {
            const int delta = dy > 0 ? 1 : -1;
            // The view is chosen by where the touch began, so a drag that ends outside it still
            // scrolls it. Upward travel gives +1 and downward -1.
            if (insideView(kTagOptionView, ptTouchBegan)) doScrollFaceRight(delta);
            if (insideView(kTagPartView, ptTouchBegan)) doScrollFaceLeft(delta);
        }
    } else if (iMode == kModeCreate && iNowStep == 3 && std::fabs(dy) > 20) {
        doScroll(dy > 0 ? 1 : -1);
    }
}
