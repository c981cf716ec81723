/*
 * Collects a review text and hands it to pDelegate. The base dialog builds the input;
 * onTextFieldInsert checks each insertion against the length limit, and doMenu turns the close and
 * submit tags into actions. Both report problems through toast, which keeps one message on screen
 * at a time.
 */
#include "player/EvaluationInputLayer.h"

#include "player/PlayerEvaluationDelegate.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/NameValidator.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"

namespace {
constexpr int kZToast = 4;
}  // namespace

EvaluationInputLayer* EvaluationInputLayer::create() { return engine::createAutoreleased<EvaluationInputLayer>(); }

bool EvaluationInputLayer::init() { return initDialog("发表评价", "请输入评价内容", 30, "评价"); }

int EvaluationInputLayer::measuredLength(const std::string& text) {
    const int length = NameValidator::gb2312Length(text);
    return length < 0 ? int(text.size()) : length;
}

// The text so far and the insertion together: a paste that would pass the
// limit is refused whole.
bool EvaluationInputLayer::onTextFieldInsert(engine::TextField* sender, const char* text, int length) {
    const std::string inserted(text, size_t(length));
    if (inserted == "\n") return false;
    // False lets the insertion through, true refuses it. With 138 bytes typed, one Chinese
    // character makes 140 and passes; one more ASCII letter makes 141 and is refused.
    if (measuredLength(sender->getString()) + measuredLength(inserted) <= 2 * kLimitChars) return false;
    toast(textformat::formatted("最多输入%d个字！", kLimitChars));
    return true;
}

void EvaluationInputLayer::toast(const std::string& text) {
    removeChildByTag(kTagToast, true);
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZToast, kTagToast);
}

void EvaluationInputLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
    switch (item->getTag()) {
    case kTagClose: removeFromParent(true); break;
    case kTagSubmit: {
        const std::string typed = text();
        if (typed.empty()) {
            toast("请输入您的评价内容!");
            break;
        }
        // typed is a local copy, so the pointer is good only during this call. The dialog stays
        // open here.
        if (pDelegate) pDelegate->doEvaluation(typed.c_str());
        break;
    }
    default: break;
    }
}
