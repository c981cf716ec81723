/*
 * Runs the feedback dialog on top of TextEntryDialog: it limits what is typed, sends the text and
 * reports the answer. doMenu puts up a wait layer and sends; update polls for the reply while the
 * dialog is on screen. The wait layer is also the busy mark, so pressing send again does nothing
 * while it is up.
 */
#include "more/FeedbackLayer.h"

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

bool FeedbackLayer::init() { return initDialog("玩家反馈", "请输入反馈意见", 40, "反馈"); }

void FeedbackLayer::onEnter() {
    TextEntryDialog::onEnter();
    // Paired with onExit, so replies are polled only between the two.
    scheduleUpdate();
}

void FeedbackLayer::onExit() {
    unscheduleUpdate();
    TextEntryDialog::onExit();
}

// Typing one character is refused only once the text already holds the
// limit, so the last character may end past it. Several characters at once
// (a paste) are refused whole when they would take the text past the
// limit: the text must stay far inside one request frame.
bool FeedbackLayer::onTextFieldInsert(engine::TextField* sender, const char* text, int length) {
    // Returning true refuses the input, false lets it in. A line break passes even when the text
    // is full.
    const std::string inserted(text, size_t(length));
    if (inserted == "\n") return false;
    const size_t before = sender->getString().size();
    const bool full = before >= kLimitBytes;
    // Sizes are bytes, and a Chinese character takes three in UTF-8. Typed at 139 bytes it still
    // goes in and the text ends at 142. A paste of two (6 bytes) goes in at 134 but is refused at
    // 135.
    const bool pasteTooLong =
        engine::splitCodePoints(inserted).size() > 1 && before + inserted.size() > kLimitBytes;
    if (!full && !pasteTooLong) return false;
    if (CCDialog* dialog = CCDialog::creatWithModel("最多输入140字符", CCDialog::DIALOG_SHOWMODE_WARN)) {
        addChild(dialog, kZWaitLayer);
    }
    return true;
}

void FeedbackLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    // The removal may free this layer, so nothing of it is touched afterwards.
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
    // A record of any other type counts as a failure too, so every reply gets a dialog.
    const bool ok = result && result->getValidate() == 0;
    if (CCDialog* dialog = CCDialog::creatWithModel(ok ? "反馈成功" : "请稍后再次提交反馈", CCDialog::DIALOG_SHOWMODE_WARN)) {
        addChild(dialog, kZWaitLayer);
    }
}
