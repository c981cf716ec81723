#include "more/FeedbackLayer.h"
#include "more/MoreSceneFrame.h"

#include <memory>
#include <string>

#include "actions/IntervalActions.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/RawRecords.h"
#include "platform/MessageBox.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyTextFiledTTF.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/Utf8Text.h"

namespace {

constexpr int kZWaitLayer = 10;

}  // namespace

FeedbackLayer* FeedbackLayer::create() { return engine::createAutoreleased<FeedbackLayer>(); }

bool FeedbackLayer::init() {
    if (!engine::ColorLayer::initWithColor(engine::Rgba(0, 0, 0, 190))) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* panel = engine::Sprite::create("login_dialog_bg.png");
    if (!panel) return false;
    panel->setPosition(win.width / 2, win.height / 2);
    addChild(panel, 0, kTagPanel);
    const engine::Size size = panel->getContentSize();
    const float cx = size.width / 2, cy = size.height / 2;

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // Served before this dialog, which swallows every touch it sees.
    menu->setHandlerPriority(kPriorityDialogMenu);
    panel->addChild(menu, 2, kTagMenu);
    if (engine::TextLabel* title = engine::TextLabel::create("玩家反馈", GameUtil::getTTF(), 48)) {
        title->setPosition(cx, 420);
        GameUtil::createStroke(title, engine::Rgb(0, 0, 0), false, 3);
        panel->addChild(title, 1);
    }
    const engine::MenuHandler press = MENU_HANDLER(FeedbackLayer::doMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, press)) {
        close->setPosition(560, 470);
        menu->addChild(close, 0, kTagClose);
    }
    if (MyMenuItem* send = MyMenuItem::createWithFileName("sort_btn.png", this, press)) {
        send->setPosition(cx, 70);
        send->addString("反馈", 40);
        menu->addChild(send, 0, kTagSend);
    }
    if (engine::Sprite* frame = engine::Sprite::create("img_feedback.png")) {
        frame->setPosition(cx, cy + 10);
        panel->addChild(frame, 0);
    }
    m_field = MyTextFiledTTF::textFieldWithPlaceHolder("请输入反馈意见", engine::Size(540, 250),
                                                       engine::TextHAlignment::Left, "HelveticaNeue-Bold", 40);
    if (m_field) {
        m_field->setListener(this);
        m_field->setPosition(cx + 4, cy + 10);
        panel->addChild(m_field, 1, kTagField);
    }

    MoreSceneFrame::takeTouches(this, true);
    return true;
}

void FeedbackLayer::onEnter() {
    engine::ColorLayer::onEnter();
    scheduleUpdate();
}

void FeedbackLayer::onExit() {
    unscheduleUpdate();
    if (m_field) {
        m_field->setListener(nullptr);
        m_field->closeKeyboard();
    }
    engine::ColorLayer::onExit();
}

bool FeedbackLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void FeedbackLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!m_field) return;
    const engine::Vec2 at = m_field->convertToNodeSpace(touch->getLocation());
    const engine::Size size = m_field->getContentSize();
    if (engine::Rect(0, 0, size.width, size.height).containsPoint(at)) {
        if (m_field->openKeyboard() && !m_raised) {
            m_raised = true;
            movePanel(kRise);
        }
    } else if (m_field->hasKeyboard()) {
        m_field->closeKeyboard();
    }
}

bool FeedbackLayer::onTextFieldCloseKeyboard(engine::TextField*) {
    if (m_raised) {
        m_raised = false;
        movePanel(-kRise);
    }
    return false;
}

// Typing one character is refused only once the text already holds the
// limit, so the last character may end past it. Several characters at once
// (a paste) are refused whole when they would take the text past the
// limit: the text must stay far inside one request frame.
bool FeedbackLayer::onTextFieldInsert(engine::TextField* sender, const char* text, int length) {
    const std::string inserted(text, size_t(length));
    if (inserted == "\n") return false;
    const size_t before = sender->getString().size();
    const bool full = before >= kLimitBytes;
    const bool pasteTooLong =
        engine::splitCodePoints(inserted).size() > 1 && before + inserted.size() > kLimitBytes;
    if (!full && !pasteTooLong) return false;
    if (CCDialog* dialog = CCDialog::creatWithModel("最多输入140字符", CCDialog::DIALOG_SHOWMODE_WARN)) {
        addChild(dialog, kZWaitLayer);
    }
    return true;
}

void FeedbackLayer::movePanel(float dy) {
    if (engine::Node* panel = getChildByTag(kTagPanel)) {
        panel->runAction(engine::MoveBy::create(kRiseSeconds, engine::Vec2(0, dy)));
    }
}

void FeedbackLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kTagClose: removeFromParent(true); break;
    case kTagSend:
        if (!m_field || getChildByTag(LoadingLayer::kTag)) break;
        if (m_field->getString().empty()) {
            engine::MessageBox::show("请输入您的意见", "提示");
            break;
        }
        if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
        SocketClient::sendInfoById(m_field->getString(), kRequest);
        break;
    default: break;
    }
}

void FeedbackLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequest});
    if (!reply) return;
    const auto* result = dynamic_cast<const MSG_VALIDATE_RESPONSE*>(reply.get());
    const bool ok = result && result->getValidate() == 0;
    if (CCDialog* dialog = CCDialog::creatWithModel(ok ? "反馈成功" : "请稍后再次提交反馈", CCDialog::DIALOG_SHOWMODE_WARN)) {
        addChild(dialog, kZWaitLayer);
    }
}
