/*
 * Implements the frame the growth tabs run in. While the tab is on stage, update polls every frame
 * for the ids the subclass awaits and hands a reply to its onReply, which can use the take and
 * store helpers here to move lists into GameApp. Requests go the other way: newRequest, then the
 * fields, then send. A refused result is kept in iErrorCode until its dialog closes, when
 * leaveAfterRefusal drops caches and returns home. The material row is rebuilt whole from
 * iChosenNum and arrChosenIndex, and iCurPage and iPageNum decide which page lights show.
 */
#include "player/DevelopmentTab.h"

#include <cstdlib>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/DialogPollingUi.h"
#include "public/toolkit/JumpLayer.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

// Above kZWait (6) and kZArrow (5), so an open picker covers the wait layer and the guide arrow.
constexpr int kZPicker = 10;
constexpr int kZToast = 5;
constexpr int kZMessage = 3;
constexpr int kZConfirm = 4;
constexpr int kZRefusal = 5;
constexpr int kRowHeight = 110;
constexpr float kBlinkSeconds = 1;
constexpr uint8_t kBlinkOpacity = 70;

// The tabs take every reply of theirs whether or not their wait layer is up
// (a reply may land after a failure removed it), but a lost connection is
// theirs only while that wait layer is up: with nothing out the flag stays
// for the screen that is waiting.
class DevelopmentPollingUi : public DialogPollingUi {
public:
    static DevelopmentPollingUi& shared() {
        static DevelopmentPollingUi ui;
        return ui;
    }
    bool isWaiting(engine::Node*) override { return true; }
    // Calls the base isWaiting by its qualified name, because the override above returns true for
    // every screen and would claim each lost connection for the tab.
    bool watchesFailure(engine::Node* screen) override { return PollingUi::isWaiting(screen); }
};

}  // namespace

bool DevelopmentTab::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    centre = Vec2(win.width / 2, win.height / 2);
    return true;
}

void DevelopmentTab::onEnter() {
    engine::Layer::onEnter();
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches are observed but not swallowed, so the buttons and pickers that share the screen
    // still get them.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
}

void DevelopmentTab::onExit() {
    setTouchEnabled(false);
    // Undoes onEnter: a tab off the stage polls no replies, and onEnter starts the polling again
    // if the tab comes back.
    unscheduleUpdate();
    engine::Layer::onExit();
}

bool DevelopmentTab::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    // Taken at the start of the touch, before a drag moves the row. pScrollView stays null until
    // buildMaterialRow has run, hence the checks here and in onTouchEnded.
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void DevelopmentTab::onTouchEnded(engine::Touch*, engine::Event*) {
    if (pScrollView) adjustScrollView();
}

void DevelopmentTab::update(float) {
    // awaitedIds is asked again each frame, so a tab may change what it waits for. At most one
    // reply a frame reaches onReply, which then owns it.
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, awaitedIds(), DevelopmentPollingUi::shared());
    if (reply) onReply(std::move(reply));
}

bool DevelopmentTab::waiting() const { return getChildByTag(LoadingLayer::kTag) != nullptr; }

void DevelopmentTab::showWait() {
    // The layer's presence under its tag is the waiting state itself, so a second request in
    // flight adds no second layer.
    if (waiting()) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
}

std::unique_ptr<CCMutableData> DevelopmentTab::newRequest(int id) {
    auto request = std::make_unique<CCMutableData>();
    // The id takes two bytes and the session key follows it; callers append their own fields after
    // both.
    request->addBytes(static_cast<unsigned>(id), 2);
    SocketClient::addSessionKey(*request);
    return request;
}

void DevelopmentTab::send(std::unique_ptr<CCMutableData> request) {
    showWait();
    // The length is taken from the bytes gathered so far, so every field must be in the request
    // before send is called.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void DevelopmentTab::sendList(int id) {
    showWait();
    SocketClient::sendInfoById(id);
}

void DevelopmentTab::getBuffList() {
    std::unique_ptr<CCMutableData> request = newRequest(kRequestBuffs);
    request->addBytes(0, 4);
    send(std::move(request));
}

void DevelopmentTab::showTopInfoWithBuffs() {
    // Without a cached list nothing is drawn now; the bar appears when takeBuffList handles the
    // reply. A tab that calls this therefore has to await kRequestBuffs and pass the reply on.
    if (!pApp->buffTeamList) {
        getBuffList();
    } else if (hub) {
        hub->createTopInfo(true, false, false, true);
    }
}

bool DevelopmentTab::takeBuffList(std::unique_ptr<MSG_HEAD>& reply) {
    if (reply->getMsId() != kRequestBuffs) return false;
    auto* list = dynamic_cast<MSG_BUFFTEAM_LIST*>(reply.get());
    // The id matched but the type did not: the reply counts as handled, while the cache and the
    // top bar stay as they were.
    if (!list) return true;
    reply.release();
    pApp->buffTeamList.reset(list);
    if (hub) hub->createTopInfo(true, false, false, true);
    return true;
}

bool DevelopmentTab::storeCardList(std::unique_ptr<MSG_HEAD>& reply) {
    auto* list = dynamic_cast<MSG_CARDINFO_LIST*>(reply.get());
    if (!list) return false;
    // Reached only after the cast succeeded, so a reply of another type leaves both the cached
    // cards and the caller's reply untouched.
    pApp->cleanCardList();
    reply.release();
    pApp->allCardList.reset(list);
    return true;
}

void DevelopmentTab::addPanelBackdrop(engine::Node* owner) {
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* back = engine::Sprite::create("player_bg1.png");
    // The default format is global to all textures loaded later, so it is put back before the null
    // check; returning first would leave them at 16 bits.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (!back) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    back->setPosition(win.width / 2, win.height / 2 - 60);
    owner->addChild(back);
}

bool DevelopmentTab::openExpPicker(int mode, const MSG_CARDINFO_RESPONSE* target, int tag, MSG_CARDINFO_LIST* list) {
    PlayerExpLayer* picker = PlayerExpLayer::create();
    if (!picker) return false;
    picker->mode = mode;
    picker->showTurn = 1;
    picker->expDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    // The picker joins the tab only once it has its list, so a failure leaves no child under
    // `tag`.
    if (!picker->initWithInfo(list ? list : pApp->allCardList.get(), target)) return false;
    addChild(picker, kZPicker, tag);
    return true;
}

void DevelopmentTab::toast(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZToast);
}

void DevelopmentTab::message(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) addChild(dialog, kZMessage);
}

void DevelopmentTab::confirm(const std::string& text) {
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
        dialog->pDelegate = this;
        addChild(dialog, kZConfirm);
    }
}

std::string DevelopmentTab::refusalText(const std::vector<const char*>& table, int code) {
    // Codes count from 1: with three entries, code 3 gives the last one and code 4 gives
    // "数据验证错误4". Zero and negative codes get the numbered text too.
    if (code >= 1 && code <= int(table.size())) return table[size_t(code - 1)];
    return textformat::formatted("数据验证错误%d", code);
}

void DevelopmentTab::showRefusal(int code, const std::vector<const char*>& table) {
    // Kept before the dialog is made, since leaveAfterRefusal later reads it to tell a refusal's
    // dialog from any other.
    iErrorCode = code;
    if (CCDialog* dialog = CCDialog::creatWithModel(refusalText(table, code), CCDialog::DIALOG_SHOWMODE_WARN)) {
        dialog->pDelegate = this;
        addChild(dialog, kZRefusal);
    }
}

bool DevelopmentTab::showIfRefused(int result, const std::vector<const char*>& table, int inTrainingCode,
                                   const char* inTrainingText) {
    if (result == 0) return false;
    // This case only toasts and leaves iErrorCode alone, so the player stays on the tab; any other
    // code ends in the return home.
    if (result == inTrainingCode) {
        toast(inTrainingText);
    } else {
        showRefusal(result, table);
    }
    return true;
}

bool DevelopmentTab::leaveAfterRefusal() {
    // No code kept means the closed dialog was not a refusal; false lets the caller treat it as
    // its own warning or confirmation.
    if (iErrorCode == 0) return false;
    // The caches go before the home scene is created, so that scene cannot start from stale data.
    dropStaleCaches(iErrorCode);
    // The home hub reloads what was dropped.
    if (engine::Scene* home = JumpLayer::scene(JumpTable::kHomeHub)) engine::Director::getInstance()->replaceScene(home);
    return true;
}

void DevelopmentTab::removeArrow() { removeChildByTag(kTagArrow, true); }

void DevelopmentTab::showArrow(const Vec2& at, bool flipped) { addGuideArrow(this, at, flipped); }

void DevelopmentTab::addGuideArrow(engine::Node* owner, const Vec2& at, bool flipped) {
    // An owner holds one arrow at a time; the old one goes first, so repeated calls move the arrow
    // instead of adding more.
    owner->removeChildByTag(kTagArrow, true);
    engine::Sprite* arrow = engine::Sprite::create("help_dir.png");
    if (!arrow) return;
    arrow->setFlipY(flipped);
    arrow->setPosition(at);
    owner->addChild(arrow, kZArrow, kTagArrow);
    // The three moves add up to zero (5 - 10 + 5), so the endless bobbing does not drift away from
    // `at`.
    arrow->runAction(engine::Forever::create(engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(0, 5)),
                                                                      engine::MoveBy::create(0.1f, Vec2(0, -10)),
                                                                      engine::MoveBy::create(0.1f, Vec2(0, 5)))));
}

void DevelopmentTab::addPageButtons() {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagPageMenu);
    const struct {
        int tag;
        const char* face;
        const char* light;
        float dx;
    } buttons[] = {{kTagPageBack, "btn_left_bg.png", "btn_left_top.png", -380},
                   {kTagPageOn, "btn_right_bg.png", "btn_right_top.png", 380}};
    for (const auto& b : buttons) {
        MyMenuItem* item = MyMenuItem::createWithFileName(b.face, this, MENU_HANDLER(DevelopmentTab::doSlot));
        if (!item) continue;
        item->setPosition(centre.x + b.dx, centre.y - 160);
        if (engine::Sprite* light = engine::Sprite::create(b.light)) {
            light->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
            // The light is a child of its button under a fixed tag, which is how chgScrollPoint
            // finds it. Both lights show until that method first runs.
            item->addChild(light, 1, kTagPageLight);
        }
        menu->addChild(item, 0, b.tag);
    }
}

void DevelopmentTab::buildMaterialRow(const MSG_CARDINFO_LIST* list, int faceType) {
    // The view is built once and kept, while its content is replaced on each call, so this may be
    // called after every change of the selection.
    if (!pScrollView) {
        engine::ScrollView* view = engine::ScrollView::create(engine::Size(kRowPage, kRowHeight));
        view->setPosition(centre.x - 330, centre.y - 213);
        view->setDirection(engine::ScrollView::Direction::Horizontal);
        view->setTouchPrority(kPriorityBlocker);
        view->setListener(this);
        addChild(view, 1, kTagRow);
        pScrollView = view;
        iPageWidth = kRowPage;
    }
    engine::Node* content = pScrollView->getContainer();
    content->removeAllChildren();
    iCurPage = 0;
    pScrollView->setContentOffset(Vec2(0, 0));
    // Rounds up to whole pages, with at least one: 0 chosen gives max(1, 5 / 6) = 1 page, and 7
    // give 12 / 6 = 2 pages, a content width of 1320 and 12 slots.
    iPageNum = std::max(1, (iChosenNum + kRowSlots - 1) / kRowSlots);
    pScrollView->setContentSize(engine::Size(float(kRowPage * iPageNum), kRowHeight));
    engine::Menu* slots = engine::Menu::create();
    slots->setPosition(0, 0);
    content->addChild(slots, 0);
    for (int n = 0; n < iPageNum * kRowSlots; ++n) {
        // Slots are 110 apart and start 60 into their page: slot 7 is the second on page two, at 1
        // * 110 + 1 * 660 + 60 = 830.
        const Vec2 at(float((n % kRowSlots) * 110 + (n / kRowSlots) * kRowPage + 60), 50);
        if (engine::Sprite* frame = engine::Sprite::create("renwukuang_1.png")) {
            frame->setPosition(at);
            content->addChild(frame, -1);
        }
        const MSG_CARDINFO_RESPONSE* card =
            n < iChosenNum && list ? list->getCard(arrChosenIndex[n]) : nullptr;
        if (card) {
            if (PlayerCardItem* face = PlayerCardItem::createWithInfo(card, faceType)) {
                face->setPosition(at);
                content->addChild(face, 1);
            }
            continue;
        }
        if (MyMenuItem* add = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
            add->setPosition(at);
            slots->addChild(add, 0, kTagMaterialSlot);
        }
    }
    restartBlinking();
    // Comes last because the lights depend on the page and page count set above.
    chgScrollPoint();
}

void DevelopmentTab::doSlot(engine::RefCounted* sender) { doMenu(sender); }

void DevelopmentTab::restartBlinking() {
    auto blink = [](engine::Node* node) {
        // Stopping the old action and restoring full opacity keeps fades from stacking and brings
        // all the slots back into step.
        node->stopAllActions();
        node->setOpacity(255);
        node->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(kBlinkSeconds, kBlinkOpacity),
                                                                         engine::FadeTo::create(kBlinkSeconds, 255))));
    };
    if (pScrollView) {
        for (engine::Node* child : pScrollView->getContainer()->getChildren()) {
            // Only menus can hold add buttons; frames and card faces lie directly in the container
            // and are passed over.
            if (!dynamic_cast<engine::Menu*>(child)) continue;
            for (engine::Node* slot : child->getChildren())
                if (slot->getTag() == kTagMaterialSlot) blink(slot);
        }
    }
}

void DevelopmentTab::chgScrollPoint() {
    engine::Node* menu = getChildByTag(kTagPageMenu);
    if (!menu) return;
    if (engine::Node* back = menu->getChildByTag(kTagPageBack)) {
        // Pages count from 0, so of two pages the first lights only the forward button and the
        // last only the back one. Just the light is hidden; the button itself stays.
        if (engine::Node* light = back->getChildByTag(kTagPageLight)) light->setVisible(iCurPage > 0);
    }
    if (engine::Node* on = menu->getChildByTag(kTagPageOn)) {
        if (engine::Node* light = on->getChildByTag(kTagPageLight)) light->setVisible(iCurPage < iPageNum - 1);
    }
}

void DevelopmentTab::addLabel(int tag, const std::string& text, const Vec2& at, float size, bool left,
                              const engine::Rgb& color) {
    // `at` is an offset from the screen centre here, while placeLabel takes a position in its
    // parent. The anchor is the text's left or right edge, so it grows away from that side.
    placeLabel(this, text, "Arial-BoldMT", size, centre + at, Vec2(left ? 0.0f : 1.0f, 0.5f), color, tag);
}

engine::TextLabel* DevelopmentTab::placeLabel(engine::Node* parent, const std::string& text, const char* font,
                                              float size, const Vec2& at, const Vec2& anchor,
                                              const engine::Rgb& colour, int tag) {
    engine::TextLabel* label = engine::TextLabel::create(text, font, size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setColor(colour);
    parent->addChild(label, 2, tag);
    return label;
}

void DevelopmentTab::setLabel(int tag, const std::string& text) {
    // A tag with no label, or with a node of another type, is ignored, so a tab may set labels it
    // has not built.
    if (auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(tag))) label->setString(text);
}

int DevelopmentTab::labelValue(int tag) const {
    auto* label = dynamic_cast<engine::TextLabel*>(getChildByTag(tag));
    if (!label || label->getString().empty()) return 0;
    // atoi reads the leading number and stops at the first other character; text that does not
    // begin with a number gives 0, as does a label that is not there.
    return std::atoi(label->getString().c_str());
}
