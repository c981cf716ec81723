#include "player/EvaluationInputLayer.h"

#include "actions/IntervalActions.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "more/MoreSceneFrame.h"
#include "player/PlayerEvaluationDelegate.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyTextFiledTTF.h"
#include "public/toolkit/NameValidator.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"

namespace {
constexpr int kZToast = 4;
}  // namespace

EvaluationInputLayer* EvaluationInputLayer::create() { return engine::createAutoreleased<EvaluationInputLayer>(); }

bool EvaluationInputLayer::init() {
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
    if (engine::TextLabel* title = engine::TextLabel::create("发表评价", GameUtil::getTTF(), 48)) {
        title->setPosition(cx, 420);
        GameUtil::createStroke(title, engine::Rgb(0, 0, 0), false, 3);
        panel->addChild(title, 1);
    }
    const engine::MenuHandler press = MENU_HANDLER(EvaluationInputLayer::doMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, press)) {
        close->setPosition(560, 470);
        menu->addChild(close, 0, kTagClose);
    }
    if (MyMenuItem* submit = MyMenuItem::createWithFileName("sort_btn.png", this, press)) {
        submit->setPosition(cx, 70);
        submit->addString("评价", 40);
        menu->addChild(submit, 0, kTagSubmit);
    }
    if (engine::Sprite* frame = engine::Sprite::create("img_feedback.png")) {
        frame->setPosition(cx, cy + 10);
        panel->addChild(frame, 0);
    }
    m_field = MyTextFiledTTF::textFieldWithPlaceHolder("请输入评价内容", engine::Size(540, 250),
                                                       engine::TextHAlignment::Left, "HelveticaNeue-Bold", 30);
    if (m_field) {
        m_field->setListener(this);
        m_field->setPosition(cx + 4, cy + 10);
        panel->addChild(m_field, 1, kTagField);
    }
    MoreSceneFrame::takeTouches(this, true);
    return true;
}

void EvaluationInputLayer::onExit() {
    if (m_field) {
        m_field->setListener(nullptr);
        m_field->closeKeyboard();
    }
    engine::ColorLayer::onExit();
}

std::string EvaluationInputLayer::text() const { return m_field ? m_field->getString() : std::string(); }

bool EvaluationInputLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void EvaluationInputLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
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

bool EvaluationInputLayer::onTextFieldCloseKeyboard(engine::TextField*) {
    if (m_raised) {
        m_raised = false;
        movePanel(-kRise);
    }
    return false;
}

int EvaluationInputLayer::measuredLength(const std::string& text) {
    const int length = NameValidator::gb2312Length(text);
    return length < 0 ? int(text.size()) : length;
}

// The text so far and the insertion together: a paste that would pass the
// limit is refused whole.
bool EvaluationInputLayer::onTextFieldInsert(engine::TextField* sender, const char* text, int length) {
    const std::string inserted(text, size_t(length));
    if (inserted == "\n") return false;
    if (measuredLength(sender->getString()) + measuredLength(inserted) <= 2 * kLimitChars) return false;
    toast(textformat::formatted("最多输入%d个字！", kLimitChars));
    return true;
}

void EvaluationInputLayer::toast(const std::string& text) {
    removeChildByTag(kTagToast, true);
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZToast, kTagToast);
}

void EvaluationInputLayer::movePanel(float dy) {
    if (engine::Node* panel = getChildByTag(kTagPanel)) {
        panel->runAction(engine::MoveBy::create(kRiseSeconds, engine::Vec2(0, dy)));
    }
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
        if (pDelegate) pDelegate->doEvaluation(typed.c_str());
        break;
    }
    default: break;
    }
}
