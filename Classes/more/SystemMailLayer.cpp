/*
 * Fetches the user's mails once, lays them out on sideways pages and handles claims. The first
 * entry sends the list request; update polls for replies, stores the list, builds the pages and
 * reports the plain mails as read. Scrolling calls back into the layer, which builds views only
 * near the current page and keeps those already built. A claim remembers its mail id, and a
 * successful reply marks that mail's view and credits its rewards.
 */
#include "more/SystemMailLayer.h"
#include "more/MoreSceneFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "more/MailItem.h"
#include "more/MailPollingUi.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "widgets/ScrollView.h"

// The scroll tool's page caption is the one the screen's tests look up.
static_assert(SystemMailLayer::kTagPageLabel == MyScrollTool::kTagPageCount, "page caption tag");

namespace {

// The page caption stands over the mails, a little higher than a card list's.
constexpr int kZPageLabel = 2;
constexpr float kPageLabelBelow = 265;
constexpr float kMailWidth = 280;
constexpr float kMailY = 198;
// Mails built on either side of the first of the current page.
constexpr int kBuildReach = 5;

// Closes a request: the length is added after the body is complete, so whatever a caller wants
// counted has to be in the request by now.
void send(std::unique_ptr<CCMutableData> request) {
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

std::unique_ptr<CCMutableData> newRequest(int id) {
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(id), 2);
    SocketClient::addSessionKey(*request);
    return request;
}

}  // namespace

SystemMailLayer* SystemMailLayer::create() { return engine::createAutoreleased<SystemMailLayer>(); }

SystemMailLayer::~SystemMailLayer() = default;

bool SystemMailLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA4444);
    engine::Sprite* panel = engine::Sprite::create("dialog_bg1.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    float bottom = win.height / 2 - 50;
    if (panel) {
        panel->setPosition(win.width / 2, win.height / 2 - 50);
        addChild(panel);
        bottom -= panel->getContentSize().height / 2;
    }
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setPosition(win.width / 2, bottom + 25);
        line->setScaleX(822);
        addChild(line, 1);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    MoreSceneFrame::addPager(this, this, kPageWidth, 395, GameUtil::getPointByMid(60, 100), kTagScroll);

    MoreSceneFrame::takeTouches(this, false);
    return true;
}

void SystemMailLayer::onEnter() {
    engine::Layer::onEnter();
    // Set on entry and cleared in onExit as a pair, so the scroll view has no listener while this
    // layer is off the stage.
    if (pScrollView) pScrollView->setListener(this);
    scheduleUpdate();
    // Entering again keeps the mails already fetched and sends no second list request.
    if (!m_asked) {
        m_asked = true;
        getMailList();
    }
}

void SystemMailLayer::onExit() {
    unscheduleUpdate();
    if (pScrollView) pScrollView->setListener(nullptr);
    engine::Layer::onExit();
}

bool SystemMailLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    ptOffsetBegan = pScrollView->getContentOffset();
    return true;
}

void SystemMailLayer::onTouchEnded(engine::Touch*, engine::Event*) { adjustScrollView(); }

void SystemMailLayer::getMailList() {
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    send(newRequest(kListRequest));
}

void SystemMailLayer::setMailReaded() {
    if (!m_list) return;
    if (!getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    }
    std::unique_ptr<CCMutableData> request = newRequest(kReadRequest);
    for (const MSG_MAIL_INFO& mail : m_list->arrMail) {
        // Just the plain mails are reported, four bytes an id: two of them add 8 bytes. Mails of
        // other kinds are passed over, and with no plain mail the request goes out without ids.
        if (mail.iKind == MailItem::kKindPlain) request->addBytes(mail.iMailId, 4);
    }
    send(std::move(request));
}

void SystemMailLayer::receiveMail(int mailId) {
    // The id is kept because claimed() is given only a result code; a later claim overwrites it.
    iClaimId = static_cast<uint32_t>(mailId);
    engine::Node* screen = getParent() ? getParent() : this;
    if (!screen->getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) screen->addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    }
    std::unique_ptr<CCMutableData> request = newRequest(kClaimRequest);
    request->addBytes(iClaimId, 4);
    send(std::move(request));
}

void SystemMailLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kListRequest, kReadRequest, kClaimRequest}, MailPollingUi::list());
    if (!reply) return;
    switch (reply->getMsId()) {
    case kListRequest: {
        auto* list = dynamic_cast<MSG_MAIL_LIST*>(reply.get());
        if (!list) return;
        // Past the cast the list changes owner: `reply` lets go here and m_list takes over below,
        // while a failed cast leaves `reply` to free the record.
        reply.release();
        // The views point into the list they were built from.
        if (pScrollView) pScrollView->getContainer()->removeAllChildren();
        m_list.reset(list);
        if (!m_list->arrMail.empty()) {
            showMail();
            setMailReaded();
        }
        return;
    }
    case kClaimRequest:
        if (const auto* result = dynamic_cast<const MSG_VALIDATEWITHTITLE_RESPONSE*>(reply.get())) {
            claimed(result->ival);
            // Checked whatever the result code was; a text of two bytes or fewer opens nothing.
            if (result->sText.size() > 2) {
                if (TitleGetLayer* titles = TitleGetLayer::createWithID(result->sText)) addChild(titles, kZTitles);
            }
        }
        return;
    default: return;
    }
}

void SystemMailLayer::claimed(uint8_t result) {
    if (result == 0) {
        // The view may not be built, so the mail's record is looked up separately and the rewards
        // are credited either way.
        if (MailItem* view = mailView(iClaimId)) view->setMailReceived();
        const MSG_MAIL_INFO* mail = findMail(iClaimId);
        if (!mail) return;
        GameApp* app = GameApp::getInstance();
        if (mail->iGold != 0) app->chgMoney(int(mail->iGold));
        if (mail->iDiamond != 0) app->chgDiamond(int(mail->iDiamond));
        // The bag fetches its lists again.
        if (mail->iItemNum1 != 0) {
            app->cleanSkillList();
            app->cleanPropsList();
            app->cleanJokerList();
        }
        return;
    }
    const char* text = result == 1 ? "领取失败，物品已被领取。" : result == 2 ? "领取失败，邮件无法领取" : nullptr;
    if (!text) return;
    if (CCDialog* toast = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(toast, kZToast);
}

const MSG_MAIL_INFO* SystemMailLayer::findMail(uint32_t mailId) const {
    if (!m_list) return nullptr;
    for (const MSG_MAIL_INFO& mail : m_list->arrMail) {
        if (mail.iMailId == mailId) return &mail;
    }
    return nullptr;
}

MailItem* SystemMailLayer::mailView(uint32_t mailId) const {
    if (!pScrollView) return nullptr;
    const int tag = mailTag(mailId);
    for (engine::Node* child : pScrollView->getContainer()->getChildren()) {
        if (child->getTag() != tag) continue;
        // The separator beside a mail carries the same tag, so the cast is what tells the view
        // from the line.
        if (auto* item = dynamic_cast<MailItem*>(child)) return item;
    }
    return nullptr;
}

void SystemMailLayer::showMail() {
    if (!m_list || !pScrollView) return;
    const int count = int(m_list->arrMail.size());
    // Rounds up: at three mails a page, for example, 7 mails give (7 + 2) / 3 = 3 pages. An empty
    // list still counts as one page.
    iPageNum = std::max(1, (count + kMailsPerPage - 1) / kMailsPerPage);
    removeChildByTag(kTagPageLabel, true);
    pScrollView->getContainer()->removeAllChildren();
    pScrollView->setContentSize(engine::Size(float(iPageNum * kPageWidth), 395));
    // Reset before the offset is set and the scroll handler is called; with an old value of 0 left
    // in place the handler would take page 0 as built and return.
    iLastPage = -1;
    iCurPage = 0;
    pScrollView->setContentOffset(engine::Vec2(0, 0), false);
    scrollViewDidScroll(pScrollView);
    showPageCount(this, kZPageLabel, kPageLabelBelow);
}

void SystemMailLayer::showPageLabel() {
    updatePageCount(this);
}

void SystemMailLayer::scrollViewDidScroll(engine::ScrollView*) {
    if (!m_list || !pScrollView) return;
    // The sign is dropped because the content moves to negative x as the user scrolls on. The
    // division is cut to a whole number, so an offset of -1.5 page widths is still page 1.
    const int page = int(std::fabs(pScrollView->getContentOffset().x) / float(kPageWidth));
    if (page == iLastPage) return;
    iLastPage = page;
    buildAround(page);
}

void SystemMailLayer::scrollViewDidZoom(engine::ScrollView*) {}

void SystemMailLayer::buildAround(int page) {
    const int count = int(m_list->arrMail.size());
    const int first = std::max(0, kMailsPerPage * page - kBuildReach);
    // The range is cut to the list: at three mails a page, page 2 starts at index 6 and asks for 1
    // to 11, and with 8 mails it stops at 7.
    const int last = std::min(count - 1, kMailsPerPage * page + kBuildReach);
    engine::Node* content = pScrollView->getContainer();
    for (int i = first; i <= last; ++i) {
        const MSG_MAIL_INFO& mail = m_list->arrMail[size_t(i)];
        const int tag = mailTag(mail.iMailId);
        // Views stay when the page moves on, so a mail whose tag is there is skipped, and its line
        // with it.
        if (content->getChildByTag(tag)) continue;
        // Left edge of the mail's slot: at three a page, index 4 is slot 1 of page 1, so x is 280
        // plus one page width.
        const float x = float(i % kMailsPerPage) * kMailWidth + float(i / kMailsPerPage) * float(kPageWidth);
        if (MailItem* item = MailItem::createWithInfo(&mail, this)) {
            item->setPosition(x + kMailWidth / 2, kMailY);
            content->addChild(item, 0, tag);
        }
        if (i % kMailsPerPage == kMailsPerPage - 1) continue;
        if (engine::Sprite* line = engine::Sprite::create("line.png")) {
            line->setScaleX(390);
            line->setRotation(-90);
            line->setPosition(x + kMailWidth, kMailY);
            content->addChild(line, 1, tag);
        }
    }
}

void SystemMailLayer::chgScrollPoint() { showPageLabel(); }
