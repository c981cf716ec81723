/*
 * Runs the account dialog: login, registration, completion of a pending account, and the manager
 * pages for logging out, setting a secret question and changing or recovering a password. Each
 * page is rebuilt on one panel sprite by resetPanel, and its buttons all arrive in doMenu, told
 * apart by tag. iMode decides what the shared OK button sends and how a question reply is read.
 * Requests go to the gate, update polls for their replies, and handleReply shows a message or
 * opens the next page. The name and digest of a request are kept in members until its reply comes,
 * because the reply handler saves them or passes them on.
 */
#include "login/CCRegLayer.h"

#include <cstdio>

#include "app/GameApp.h"
#include "app/SecureSettings.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "login/CCRegLayerDelegate.h"
#include "login/LoginPollingUi.h"
#include "md5/MD5.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/NetConfig.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/LoginRecords.h"
#include "net/records/RawRecords.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/NameValidator.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/NineSliceSprite.h"

namespace {

constexpr const char* kLabelFont = "Arial-BoldMT";
// Messages (4 and 5) sit above the wait layer (3), so a refusal can be read while the wait layer
// is still up.
constexpr int kZWaitLayer = 3;
constexpr int kZMessage = 5;
constexpr int kZShortMessage = 4;
constexpr int kDigestBytes = 32;
constexpr int kBoxChars = 20;

// Replies carry the id of their request, so an id added here also needs a place in update's poll
// list and a branch in handleReply.
enum Request : int {
    kLogin = 60001,
    kRegister = 60002,
    kComplete = 60004,
    kQuestion = 60006,
    kSetSecret = 60007,
    kChangePassword = 60008,
};

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). "密码1" is 7 bytes but counts
// as 3, so it just meets passwordRule.
size_t characters(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Passwords and answers: more than two characters.
bool passwordRule(const std::string& text) {
    return characters(text) > 2;
}

std::string digestOf(const std::string& text) {
    return MD5(text).toString();
}

// The two-byte prefix counts bytes, not characters: "abc" is sent with 3, two Han characters with
// 6.
void addText(CCMutableData& request, const std::string& text) {
    request.addBytes(static_cast<unsigned int>(text.size()), 2);
    request.addString(text.data(), static_cast<int>(text.size()));
}

// The prefix is the constant 32, whatever the string holds, so callers must pass a full digest
// from digestOf.
void addDigest(CCMutableData& request, const std::string& digest) {
    request.addBytes(kDigestBytes, 2);
    request.addFixedString(digest, kDigestBytes);
}

void sendToGate(std::unique_ptr<CCMutableData> request) {
    // Every account request goes to the gate; GameApp points there first.
    const NetConfig::Values net = NetConfig::get();
    GameApp::getInstance()->setServer(net.gateHost, net.gatePort);
    // Taken last, because the length has to cover every field added before it.
    request->addHeadLength(static_cast<unsigned int>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

// Codes 0 to 2 pick a caller's text and any other code is appended to a general one, so 7 gives
// "数据验证错误7". The longest case is 18 bytes of text, 11 of number and the terminator, 30 in all,
// which fits the buffer.
std::string resultText(int result, const char* zero, const char* one, const char* two) {
    if (result == 0) return zero;
    if (result == 1) return one;
    if (result == 2) return two;
    char text[48];
    std::snprintf(text, sizeof text, "数据验证错误%d", result);
    return text;
}

}  // namespace

CCRegLayer* CCRegLayer::create() {
    return engine::createAutoreleased<CCRegLayer>();
}

// Spelled out by hand because it must run initWithManager where create() runs init. A layer that
// fails is deleted directly, as it has not been given to the autorelease pool yet.
CCRegLayer* CCRegLayer::createWithManager() {
    auto* layer = new CCRegLayer();
    if (layer->initWithManager()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CCRegLayer::init() {
    if (!initWithColor(engine::Rgba(0, 0, 0, 180))) return false;
    pApp = GameApp::getInstance();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* back = engine::Sprite::create("login_dialog_bg.png");
    // An empty sprite stands in when the image can't be loaded. The page builders use panel()
    // without a null check, so init must not succeed without a panel.
    if (!back) back = engine::Sprite::create();
    if (!back) return false;
    back->setPosition(win.width / 2, win.height / 2);
    addChild(back, 0, kTagPanel);
    // The completion page is the register page without the link.
    iMode = pApp->accountPending ? kModeRegister : kModeLogin;
    initLoginOrReg();
    return true;
}

// init first builds the login page; initManagerMain then clears it and puts the manager's menu on
// the same panel.
bool CCRegLayer::initWithManager() {
    if (!init()) return false;
    initManagerMain();
    return true;
}

engine::Node* CCRegLayer::panel() const {
    return getChildByTag(kTagPanel);
}

// Starts every page: removes all that the last one put on the panel, then adds a fresh menu, the
// line and the title. Texts typed into the old boxes are gone afterwards, so read them before
// calling this. Whatever must outlive a page change belongs on the layer, not on the panel.
engine::Node* CCRegLayer::resetPanel(const char* title, float titleY) {
    engine::Node* back = panel();
    back->removeAllChildren();
    engine::Menu* menu = engine::Menu::create();
    if (menu) {
        menu->setPosition(0, 0);
        // The layer itself swallows every touch it is offered, so the buttons work only if the
        // menu's priority has it asked before the layer.
        menu->setTouchPriority(kPriorityDialog);
        back->addChild(menu, 2, kTagMenu);
    }
    const float cx = back->getContentSize().width / 2;
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setScaleX(550);
        line->setPosition(cx, 340);
        back->addChild(line);
    }
    if (engine::TextLabel* label = engine::TextLabel::create(title, GameUtil::getTTF(), 48)) {
        label->setPosition(140, titleY);
        back->addChild(label, 1);
        GameUtil::createStroke(label, engine::Rgb::BLACK, false, 3);
    }
    return back;
}

// Anchored at its right edge, so x is where the text ends: captions end at 185 and the boxes start
// at 200, whatever the caption's length.
void CCRegLayer::addCaption(engine::Node* parent, const char* text, float x, float y, float size) {
    if (engine::TextLabel* label = engine::TextLabel::create(text, kLabelFont, size)) {
        label->setAnchorPoint(engine::Vec2(1, 0.5f));
        label->setPosition(x, y);
        parent->addChild(label, 1);
    }
}

// The tag is the only handle on a box: boxText and onTouchBegan find it again by kTagBoxFirst or
// kTagBoxSecond. What each tag holds depends on the page; the first is the account name at login
// but the secret answer on the new password page.
engine::InputBox* CCRegLayer::addBox(engine::Node* parent, int tag, float y, const char* placeholder, bool password) {
    engine::InputBox* box = engine::InputBox::create(engine::Size(373, 60), engine::NineSliceSprite::create("login_reg_bg.png"));
    if (!box) return nullptr;
    box->setAnchorPoint(engine::Vec2(0, 0.5f));
    box->setPosition(200, y);
    box->setMaxLength(kBoxChars);
    box->setPlaceHolder(placeholder);
    if (password) box->setInputFlag(engine::InputBox::InputFlag::Password);
    box->setListener(this);
    // The dialog takes every touch and opens the box's keyboard itself.
    box->setTouchEnabled(false);
    parent->addChild(box, 1, tag);
    return box;
}

// Needs the menu made by resetPanel, so call it after that; without a menu the button is left out.
// A null text gives a button with only its image, as for the close button.
void CCRegLayer::addButton(const char* text, float x, float y, int tag, const char* image) {
    engine::Node* menu = panel()->getChildByTag(kTagMenu);
    if (!menu) return;
    if (MyMenuItem* item = MyMenuItem::createWithFileName(image, this, MENU_HANDLER(CCRegLayer::doMenu))) {
        item->setPosition(x, y);
        if (text) item->addString(text, 40);
        menu->addChild(item, 0, tag);
    }
}

// A missing box reads as an empty string, which passwordRule then refuses like an empty entry.
std::string CCRegLayer::boxText(int tag) const {
    auto* box = dynamic_cast<engine::InputBox*>(panel()->getChildByTag(tag));
    return box ? box->getText() : std::string();
}

void CCRegLayer::initLoginOrReg() {
    const bool completing = pApp->accountPending;
    const char* title = completing ? "账号补全" : iMode == kModeLogin ? "账号登录" : "账号注册";
    engine::Node* back = resetPanel(title);
    const float cx = back->getContentSize().width / 2;
    addButton(nullptr, 560, 470, kTagClose, "btn_close.png");
    addCaption(back, "输入账号:", 185, 270);
    addBox(back, kTagBoxFirst, 270, "输入3-20位用户名", false);
    addCaption(back, "输入密码:", 185, 190);
    addBox(back, kTagBoxSecond, 190, "输入3-20位密码", true);
    addButton(iMode == kModeLogin ? "登录" : "注册", cx, 80, kTagOk);
    // While an account is being completed there is no link, so the user can't switch iMode to
    // login; doReg then sends kComplete.
    if (!completing) {
        engine::Node* menu = back->getChildByTag(kTagMenu);
        engine::TextLabel* text =
            engine::TextLabel::create(iMode == kModeLogin ? "没有账号请注册" : "已有账号登录", kLabelFont, 30);
        if (menu && text) {
            text->setColor(engine::Rgb(255, 216, 0));
            if (engine::LabelMenuItem* link = engine::LabelMenuItem::create(text, this, MENU_HANDLER(CCRegLayer::doMenu))) {
                link->setPosition(490, 380);
                menu->addChild(link, 0, kTagLink);
            }
        }
    }
}

void CCRegLayer::initManagerMain() {
    iManagerPage = 1;
    engine::Node* back = resetPanel("");
    const engine::Size size = back->getContentSize();
    if (engine::TextLabel* caption = engine::TextLabel::create("当前账号:", kLabelFont, 40)) {
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setPosition(50, size.height - 100);
        back->addChild(caption, 1);
        const std::string name = engine::SettingsStore::getInstance()->getStringForKey("KEY_USERNAME", "");
        if (engine::TextLabel* value = engine::TextLabel::create(name, kLabelFont, 40)) {
            value->setAnchorPoint(engine::Vec2(0, 0.5f));
            // Placed by the caption's measured width: if that is 200 wide, the name starts at 50 +
            // 200 + 5 = 255.
            value->setPosition(50 + caption->getContentSize().width + 5, size.height - 100);
            back->addChild(value, 1);
        }
    }
    const float cx = size.width / 2;
    addButton("注销登录", cx - 130, 250, kTagLogout);
    addButton("设置密保", cx + 130, 250, kTagSetSecret);
    addButton("修改密码", cx - 130, 100, kTagChangePassword);
    addButton("找回密码", cx + 130, 100, kTagRecover);
}

void CCRegLayer::initManagerSetSecret() {
    engine::Node* back = resetPanel("设置密保");
    const float cx = back->getContentSize().width / 2;
    addCaption(back, "您的问题:", 185, 270);
    // Only a suggestion the user may edit. Its seven Han characters measure 14 in GB2312, inside
    // the 4 to 20 that doSetSercet accepts.
    if (engine::InputBox* question = addBox(back, kTagBoxFirst, 270, "", false)) question->setText("我的手机号码是");
    addCaption(back, "您的回答:", 185, 190);
    addBox(back, kTagBoxSecond, 190, "", true);
    addButton("确定", cx - 130, 80, kTagOk);
    addButton("取消", cx + 130, 80, kTagCancel);
}

// Serves both changing and recovering a password; the two differ only in the title. The saved
// account name is filled in, but another may be typed, and getSercetQuestion reads it from the
// box.
void CCRegLayer::initManagerInputUser() {
    engine::Node* back = resetPanel(iMode == kModeRecover ? "找回密码" : "修改密码", 410);
    const float cx = back->getContentSize().width / 2;
    addCaption(back, "输入账号:", 185, 230);
    if (engine::InputBox* name = addBox(back, kTagBoxFirst, 230, "", false)) {
        name->setText(engine::SettingsStore::getInstance()->getStringForKey("KEY_USERNAME", ""));
    }
    addButton("确定", cx - 130, 80, kTagUserOk);
    addButton("取消", cx + 130, 80, kTagCancel);
}

// Shows sSecretQuestion, so handleReply must have stored the question before this page is built.
void CCRegLayer::initManagerChgPassWord() {
    iManagerPage = 2;
    engine::Node* back = resetPanel(iMode == kModeRecover ? "找回密码" : "修改密码", 410);
    const float cx = back->getContentSize().width / 2;
    addCaption(back, "您的问题:", 185, 300);
    if (engine::TextLabel* question = engine::TextLabel::create(sSecretQuestion, kLabelFont, 28)) {
        question->setAnchorPoint(engine::Vec2(0, 0.5f));
        question->setPosition(200, 300);
        back->addChild(question, 1);
    }
    addCaption(back, "您的回答:", 185, 240);
    addBox(back, kTagBoxFirst, 240, "", true);
    addCaption(back, "新的密码:", 185, 180);
    addBox(back, kTagBoxSecond, 180, "", true);
    addButton("确定", cx - 130, 70, kTagOk);
    addButton("取消", cx + 130, 70, kTagCancel);
}

// Polling for replies runs only while the layer is on stage.
void CCRegLayer::onEnter() {
    engine::ColorLayer::onEnter();
    setTouchEnabled(true);
    scheduleUpdate();
}

void CCRegLayer::onExit() {
    setTouchEnabled(false);
    unscheduleUpdate();
    // init, initLoginOrReg and doReg all read this flag, so it has to be set before the layer is
    // created and stay set until it leaves. Clearing it here makes the next dialog open on login
    // unless the flag is set again.
    pApp->accountPending = false;
    engine::ColorLayer::onExit();
}

// Opens the keyboard of the first box that contains the touch, edges included; pages without boxes
// skip both tags. It returns true in every case, so the touch is claimed even when it hits
// nothing.
bool CCRegLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    for (int tag : {kTagBoxFirst, kTagBoxSecond}) {
        auto* box = dynamic_cast<engine::InputBox*>(panel()->getChildByTag(tag));
        if (!box) continue;
        const engine::Vec2 local = box->convertToNodeSpace(touch->getLocation());
        const engine::Size size = box->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height) {
            box->openKeyboard();
            break;
        }
    }
    return true;
}

// Only one message is kept: the previous one is removed by its tag before the new one is added.
void CCRegLayer::refuse(const char* text, int z) {
    removeChildByTag(kTagMessage, true);
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) addChild(dialog, z, kTagMessage);
}

void CCRegLayer::showWaitLayer() {
    // A second request while one is waiting reuses the layer already there instead of stacking
    // another.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
}

// Reached from the message shown by handleReply's success helper, which names this layer as its
// delegate: dismissing that message closes the whole dialog, whichever arguments come with it.
void CCRegLayer::closeDialog(int, int) {
    removeFromParent(true);
}

void CCRegLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kTagLink:
        iMode = iMode == kModeLogin ? kModeRegister : kModeLogin;
        initLoginOrReg();
        break;
    case kTagOk:
        switch (iMode) {
        case kModeLogin: doLogin(); break;
        case kModeRegister: doReg(); break;
        case kModeSetSecret: doSetSercet(); break;
        // Both kModeChangePassword and kModeRecover end here, as they share the page and the
        // request.
        default: doChgPassWord(); break;
        }
        break;
    case kTagLogout: {
        // removeFromParent may drop the last reference to this layer, so it is retained until the
        // delegate has been called. By then the dialog is already off the stage.
        CCRegLayerDelegate* delegate = pDelegate;
        retain();
        removeFromParent(true);
        if (delegate) delegate->doLogout();
        release();
        break;
    }
    case kTagSetSecret:
        // The page doesn't open yet. The question is asked for first, and handleReply opens the
        // page only if the account has none.
        iMode = kModeSetSecret;
        getSercetQuestion();
        break;
    case kTagChangePassword:
    case kTagRecover:
        // The sender's tag is read before the page is rebuilt, because resetPanel removes the
        // sender along with its menu.
        iMode = item->getTag() == kTagRecover ? kModeRecover : kModeChangePassword;
        initManagerInputUser();
        break;
    case kTagUserOk:
        getSercetQuestion();
        break;
    case kTagCancel:
        initManagerMain();
        break;
    default:
        removeFromParent(true);
        break;
    }
}

// Shared by login, registration and completion, whose requests differ only in id. The name is
// checked before the password, and a refusal returns before anything is stored or sent.
void CCRegLayer::sendToGate(int id, const std::string& name, const std::string& password) {
    if (!NameValidator::isAccountName(name)) {
        refuse("用户名规则错误");
        return;
    }
    if (!passwordRule(password)) {
        refuse("密码规则错误");
        return;
    }
    // Kept for handleReply, which saves both to the settings if the server accepts; by then the
    // boxes may have been edited.
    m_typedName = name;
    m_digest = digestOf(password);
    showWaitLayer();
    // Layout: id, name, digest. For the name "abc" that is 2 + (2 + 3) + (2 + 32) = 41 bytes
    // before the head length is added.
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned int>(id), 2);
    addText(*request, name);
    addDigest(*request, m_digest);
    ::sendToGate(std::move(request));
}

void CCRegLayer::doLogin() {
    sendToGate(kLogin, boxText(kTagBoxFirst), boxText(kTagBoxSecond));
}

void CCRegLayer::doReg() {
    sendToGate(pApp->accountPending ? kComplete : kRegister, boxText(kTagBoxFirst), boxText(kTagBoxSecond));
}

void CCRegLayer::getSercetQuestion() {
    // Setting a secret concerns the saved account, and the menu page it starts from has no boxes
    // to read. The other modes take the name from the page's box. The name isn't checked here; an
    // unknown account comes back as status 255.
    const std::string name = iMode == kModeSetSecret
                                 ? engine::SettingsStore::getInstance()->getStringForKey("KEY_USERNAME", "")
                                 : boxText(kTagBoxFirst);
    m_typedName = name;
    showWaitLayer();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kQuestion, 2);
    addText(*request, name);
    ::sendToGate(std::move(request));
}

void CCRegLayer::doSetSercet() {
    const std::string question = boxText(kTagBoxFirst);
    const std::string answer = boxText(kTagBoxSecond);
    // Measured in GB2312, where a Han character takes two bytes: two to ten Han characters pass,
    // or 4 to 20 Latin letters.
    const int length = NameValidator::gb2312Length(question);
    if (length < 4 || length > 20 || !NameValidator::isLatinOrHan(question)) {
        refuse("密保问题格式错误");
        return;
    }
    if (!passwordRule(answer)) {
        refuse("密保规则错误");
        return;
    }
    // The request proves the login with the club list's token: without a
    // list there is nothing to send, and the server's own answer is given.
    const MSG_LOGINCLUBLIST* list = pApp->loginClubList.get();
    if (!list) {
        refuse("该账号尚未登录", kZShortMessage);
        return;
    }
    showWaitLayer();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kSetSecret, 2);
    request->addBytes(list->iLoginTime, 4);
    addText(*request, question);
    addDigest(*request, digestOf(answer));
    // The prefix is written from kDigestBytes but the field from kTokenBytes, so the two constants
    // must stay equal or the server would misread the request.
    request->addBytes(kDigestBytes, 2);
    request->addFixedString(list->sToken, MSG_LOGINCLUBLIST::kTokenBytes);
    ::sendToGate(std::move(request));
}

void CCRegLayer::doChgPassWord() {
    const std::string answer = boxText(kTagBoxFirst);
    const std::string password = boxText(kTagBoxSecond);
    if (!passwordRule(answer)) {
        refuse("密保规则错误");
        return;
    }
    if (!passwordRule(password)) {
        refuse("密码规则错误");
        return;
    }
    showWaitLayer();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kChangePassword, 2);
    // The account is the one whose question was fetched. The boxes on this page hold only the
    // answer and the new password, so the name can't be read from them.
    addText(*request, sUserName);
    addDigest(*request, digestOf(answer));
    addDigest(*request, digestOf(password));
    ::sendToGate(std::move(request));
}

void CCRegLayer::update(float) {
    // A null result means there is nothing to handle on this frame.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(
        this, {kLogin, kRegister, kComplete, kQuestion, kSetSecret, kChangePassword}, LoginPollingUi::account());
    if (reply) handleReply(std::move(reply));
}

// Branches on the message id, then casts to the record that id should carry; a reply of another
// type is dropped without a message.
void CCRegLayer::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    const int id = reply->getMsId();
    // Saves the name and digest that sendToGate stored, so it suits only replies to requests sent
    // through that method. Closing its message closes the dialog through closeDialog, unlike
    // messages from refuse, which leave the page in use.
    auto success = [&](const char* text) {
        settings->setStringForKey("KEY_USERNAME", m_typedName);
        SecureSettings::setString(SecureSettings::kPassword, m_digest);
        settings->flush();
        if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) {
            dialog->pDelegate = this;
            removeChildByTag(kTagMessage, true);
            addChild(dialog, kZMessage, kTagMessage);
        }
    };
    if (id == kLogin || id == kRegister) {
        auto* login = dynamic_cast<MSG_LOGIN_RESPONSE*>(reply.get());
        if (!login) return;
        if (login->iResult == 0) {
            // Set before success() so that its flush writes the login time together with the name
            // and digest.
            settings->setIntegerForKey("KEY_LOGINTIME", static_cast<int>(login->iLoginTime));
            success(id == kLogin ? "登陆成功" : "注册成功");
        } else if (login->iResult == 1) {
            refuse(id == kLogin ? "登录失败,用户名密码错误" : "失败,用户名已存在");
        } else if (login->iResult == 2) {
            refuse(id == kLogin ? "登录失败,用户不存在" : "失败,用户名不合法");
        }
        return;
    }
    if (id == kQuestion) {
        auto* answer = dynamic_cast<MSG_QUESTION_RESPONSE*>(reply.get());
        if (!answer) return;
        // Status 255 means no such account, 0 that it has no question yet, and anything else that
        // it has one. The modes want opposite things: status 1 is refused when setting a secret
        // but opens the new password page when changing or recovering, and status 0 does the
        // reverse.
        if (answer->iStatus == 255) {
            refuse("您输入的账号不存在", kZShortMessage);
        } else if (answer->iStatus != 0) {
            if (iMode == kModeSetSecret) {
                refuse("您已经设置过您的密保,如有疑问请联系客服", kZShortMessage);
            } else {
                // Both are stored before the page is built: the page displays the question, and
                // doChgPassWord later sends the name.
                sUserName = m_typedName;
                sSecretQuestion = answer->sQuestion;
                initManagerChgPassWord();
            }
        } else if (iMode == kModeSetSecret) {
            initManagerSetSecret();
        } else {
            refuse("请先设置您的密保", kZShortMessage);
        }
        return;
    }
    // The three ids left, kComplete, kSetSecret and kChangePassword, are all answered by a plain
    // result code.
    auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
    if (!result) return;
    const int code = result->getValidate();
    if (id == kComplete) {
        if (code == 0) {
            success("注册成功");
        } else if (code == 1) {
            refuse("失败,用户已经进行过补全");
        } else if (code == 2) {
            refuse("失败,用户名已存在");
        }
        return;
    }
    const std::string text = id == kSetSecret ? resultText(code, "设置成功", "已经设置过密保", "该账号尚未登录")
                                              : resultText(code, "设置成功", "密保不正确", "账号不存在");
    refuse(text.c_str(), kZShortMessage);
    // Returning to the menu clears the panel, but the message just added is a child of the layer,
    // so it stays visible. On any other code the page and its typed texts remain for another try.
    if (code == 0) initManagerMain();
}
