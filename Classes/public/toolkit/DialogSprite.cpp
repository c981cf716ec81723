/*
 * Shows one of two pages, feedback or settings, over a dimmed background with a shared close
 * button. The feedback page checks each insertion against a length limit, sends the text from
 * doSend, and waits for the answer in draw, which polls for it and closes the dialog on success.
 * The settings page applies each switch at once through SoundUtil, with no confirm step. The
 * loading layer added on sending also marks a request as under way.
 */
#include "public/toolkit/DialogSprite.h"

#include "director/Director.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/RawRecords.h"
#include "platform/MessageBox.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/MyTextFiledTTF.h"
#include "public/toolkit/SoundUtil.h"
#include "sprite/Sprite.h"
#include "widgets/Utf8Text.h"
#include "platform/SettingsStore.h"

using engine::Vec2;

DialogSprite* DialogSprite::createWithSort(int pageCode) {
    return engine::createInitialised<DialogSprite>([pageCode](DialogSprite* d) { return d->initWithSort(pageCode); });
}

bool DialogSprite::initWithSort(int pageCode) {
    if (!initWithColor(engine::Rgba(0, 0, 0, 204))) return false;
    pageCode_ = pageCode;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* background = engine::Sprite::create("image_dialog.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    }
    // Made before the pages because buildFeedback and buildSettings fetch it by tag to add their
    // own buttons.
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);
    if (MyMenuItem* close = MyMenuItem::createWithFileName("btn_close.png", this, MENU_HANDLER(DialogSprite::doClose))) {
        close->setPosition(win.width / 2 + 400, win.height / 2 + 250);
        menu->addChild(close, 0, kTagClose);
    }
    if (pageCode == kPageFeedback) buildFeedback();
    if (pageCode == kPageSettings) buildSettings();
    return true;
}

void DialogSprite::buildFeedback() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::TextLabel* title = engine::TextLabel::create("玩家反馈:", GameUtil::getTTF(), 30)) {
        title->setPosition(win.width / 2 - 300, win.height / 2 + 150);
        addChild(title, 1);
    }
    field_ = MyTextFiledTTF::textFieldWithPlaceHolder("请输入反馈意见", engine::Size(600, 200),
                                                      engine::TextHAlignment::Left, GameUtil::getTTF(), 26);
    if (field_ != nullptr) {
        // Routes each insertion through onTextFieldInsert, where the length limit is kept.
        field_->setListener(this);
        field_->setPosition(win.width / 2, win.height / 2);
        addChild(field_, 1, kTagField);
    }
    if (MyMenuItem* send = MyMenuItem::createWithFileName("sort_btn.png", this, MENU_HANDLER(DialogSprite::doSend))) {
        send->setPosition(win.width / 2, win.height / 2 - 180);
        send->addString("反馈");
        getChildByTag(kTagMenu)->addChild(send, 0, kTagSend);
    }
}

void DialogSprite::buildSettings() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const char* rows[] = {"音效:", "背景音乐:", "通知:", "语言切换:"};
    for (int i = 0; i < 4; ++i) {
        if (engine::TextLabel* label = engine::TextLabel::create(rows[i], GameUtil::getTTF(), 30)) {
            label->setPosition(win.width / 2 - 200, win.height / 2 + 150 - 90 * i);
            addChild(label, 1);
        }
    }
    engine::Node* menu = getChildByTag(kTagMenu);
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    struct Switch {
        engine::MenuHandler handler;
        int tag;
        const char* key;
    };
    const Switch switches[] = {{MENU_HANDLER(DialogSprite::doAudio), kTagAudio, SoundUtil::kAudioKey},
                               {MENU_HANDLER(DialogSprite::doMusic), kTagMusic, SoundUtil::kMusicKey}};
    for (int i = 0; i < 2; ++i) {
        MyMenuItem* toggle = MyMenuItem::createToggle(this, switches[i].handler);
        if (toggle == nullptr) continue;
        // Uses the same 90-point step as the labels, so switch 0 lines up with the sound row and
        // switch 1 with the music row, 60 above the middle.
        toggle->setPosition(win.width / 2 + 100, win.height / 2 + 150 - 90 * i);
        // Sets only the picture to match the stored value, and a key never saved counts as off.
        // The handlers are not run, so opening the page changes no setting.
        if (settings->getBoolForKey(switches[i].key, false)) toggle->chgStates(false);
        menu->addChild(toggle, 0, switches[i].tag);
    }
}

bool DialogSprite::onTextFieldInsert(engine::TextField* sender, const char* text, int length) {
    // A lone line break goes through without being counted against the limit.
    if (std::string(text, size_t(length)) == "\n") return false;
    // The new text is counted in code points, not bytes, so "反馈" adds 2 although it takes 6 bytes
    // in UTF-8.
    const int count = sender->getCharCount() + int(engine::splitCodePoints(std::string(text, size_t(length))).size());
    if (count <= kFeedbackLimit) return false;
    engine::MessageBox::show("最多输入140个字符", "提示");
    // True refuses the insertion as a whole: pasting three characters when two are left adds none
    // of them.
    return true;
}

void DialogSprite::doClose(engine::RefCounted* /*sender*/) { removeFromParent(true); }

void DialogSprite::doSend(engine::RefCounted* /*sender*/) {
    // The loading layer serves as the busy flag, so a second tap while one is up sends nothing.
    if (field_ == nullptr || getChildByTag(LoadingLayer::kTag) != nullptr) return;
    if (field_->getString().empty()) {
        engine::MessageBox::show("请输入您的意见", "提示");
        return;
    }
    // Added only after the empty-text check, so that early return does not leave the dialog marked
    // busy.
    addChild(LoadingLayer::createLoading(), 5, LoadingLayer::kTag);
    SocketClient::sendInfoById(field_->getString(), kFeedbackMessage);
}

void DialogSprite::doAudio(engine::RefCounted* sender) {
    SoundUtil::shareSoundUtil()->chgAudioStates();
    if (auto* toggle = dynamic_cast<MyMenuItem*>(sender)) toggle->chgStates(true);
}

void DialogSprite::doMusic(engine::RefCounted* sender) {
    SoundUtil* sound = SoundUtil::shareSoundUtil();
    // The value returned by the switch decides what happens to the music, so the track starts or
    // stops straight away.
    if (sound->chgMusicStates()) {
        sound->playBgMusic(SoundUtil::kMenuMusic);
    } else {
        sound->stopBgMusic();
    }
    if (auto* toggle = dynamic_cast<MyMenuItem*>(sender)) toggle->chgStates(true);
}

void DialogSprite::draw() {
    // Polling from draw checks for the answer as the dialog is drawn. The reply is owned here
    // until the method ends, so result, which points into it, must not be kept.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kFeedbackMessage});
    const auto* result = dynamic_cast<const MSG_VALIDATE_RESPONSE*>(reply.get());
    // Only a validate value of 0 closes the dialog; no reply, another type or another value leaves
    // it open with the text in place. Removal is the last step, as it may destroy this object.
    if (result != nullptr && result->getValidate() == 0) removeFromParent(true);
}
