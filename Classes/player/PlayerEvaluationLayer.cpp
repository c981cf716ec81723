/*
 * Runs the review wall of one player model, from the requests to the paged rows. The first onEnter
 * asks for the list; update polls each frame, takes the reply, and refreshes the counters, the
 * cooldown and the pages. Posting goes from the button through an optional price dialog to the
 * input layer, then to doEvaluation and posted; praising goes from a row to doPraise and praised.
 * The three counters iReviewNum, iPraiseNum and iCoolTime come from the server and are what the
 * buttons check before sending. Rows are built around the page in view and found again by a tag
 * made from the review id.
 */
#include "player/PlayerEvaluationLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameApp.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/PollingUi.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "node/ColorLayer.h"
#include "player/EvaluationInputLayer.h"
#include "player/PlayerEvaluationItem.h"
#include "public/tables/DesignTables.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/DialogPollingUi.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "widgets/ScrollView.h"

using engine::Vec2;
using textformat::formatted;

// The scroll tool's page caption is the one the screen's tests look up.
static_assert(PlayerEvaluationLayer::kTagPageLabel == MyScrollTool::kTagPageCount, "page caption tag");

namespace {

// The page caption stands over the rows, a little higher than a card list's.
constexpr int kZPageLabel = 2;
constexpr float kPageLabelBelow = 265;
constexpr int kZWait = 3;
constexpr int kZToast = 4;
constexpr int kZDialog = 10;
constexpr float kRowStep = 284;
const engine::Rgb kRed(255, 0, 0);
const engine::Rgb kWhite(255, 255, 255);

// The wall takes its replies, and shows a lost connection, whether or not
// its wait layer is up.
class WallPollingUi : public DialogPollingUi {
public:
    static WallPollingUi& shared() {
        static WallPollingUi ui;
        return ui;
    }
    bool isWaiting(engine::Node*) override { return true; }
};

// "%02d:%02d" of minutes and seconds: the wall's own countdown.
std::string minutesAndSeconds(int seconds) {
    // Minutes are not split into hours: 1800 gives 30:00 and 3725 gives 62:05. The largest
    // cooldown update lets through, 2147483647, gives 35791394:07, which is 11 characters and fits
    // the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

PlayerEvaluationLayer* PlayerEvaluationLayer::createWithID(int modelId) {
    auto* layer = new PlayerEvaluationLayer();
    if (!layer->initWithID(modelId)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PlayerEvaluationLayer::~PlayerEvaluationLayer() = default;

bool PlayerEvaluationLayer::initWithID(int modelId) {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    iModelId = modelId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* back = engine::Sprite::create("player_bg1.png");
    // An empty sprite stands in when the image cannot be loaded, because the labels and the menu
    // hang on this node and are later looked up through kTagBackdrop.
    if (!back) back = engine::Sprite::create();
    back->setPosition(win.width / 2, win.height / 2 - 50);
    addChild(back, 0, kTagBackdrop);
    const engine::Size size = back->getContentSize();
    if (engine::Sprite* top = engine::Sprite::create("player_evalution_top.png")) {
        top->setPosition(size.width / 2, 470);
        back->addChild(top);
        const std::string name =
            PlayerAttributeUtils::getNameByModel(&tables::entryOf(PLIST_MODEL, modelId));
        if (engine::TextLabel* label = engine::TextLabel::create(name, "Arial-BoldMT", 24)) {
            label->setPosition(top->getContentSize().width / 2, top->getContentSize().height / 2);
            top->addChild(label);
        }
    }
    if (engine::TextLabel* caption = engine::TextLabel::create("点赞剩余：", "Arial-BoldMT", 24)) {
        caption->setAnchorPoint(Vec2(0, 0.5f));
        caption->setPosition(20, 470);
        back->addChild(caption);
        if (engine::TextLabel* left = engine::TextLabel::create("", "Arial-BoldMT", 24)) {
            left->setAnchorPoint(Vec2(0, 0.5f));
            // The number starts where the caption ends, so its place follows the measured width of
            // the caption. It stays empty until showTopInfo fills it by its tag.
            left->setPosition(20 + caption->getContentSize().width, 470);
            back->addChild(left, 0, kTagPraisesLeft);
        }
    }
    // The right-hand pair is laid out from the edge inwards: the number ends 20 from the edge and
    // the caption ends 30 further left, which leaves those 30 for the digits.
    engine::TextLabel* free = engine::TextLabel::create("", "Arial-BoldMT", 24);
    if (free) {
        free->setAnchorPoint(Vec2(1, 0.5f));
        free->setPosition(size.width - 20, 470);
        back->addChild(free, 0, kTagReviewsLeft);
    }
    if (engine::TextLabel* caption = engine::TextLabel::create("免费评鉴：", "Arial-BoldMT", 24)) {
        caption->setAnchorPoint(Vec2(1, 0.5f));
        caption->setPosition(size.width - 20 - 30, 470);
        back->addChild(caption);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    back->addChild(menu, 1, kTagMenu);
    if (MyMenuItem* post = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(PlayerEvaluationLayer::doMenu))) {
        // The second image is the button's disabled look; showCooling and updateCoolingCD switch
        // the button over and back.
        if (engine::Sprite* off = engine::Sprite::create("btn_yellow_h.png")) post->setDisabledImage(off);
        post->setPosition(744, 39);
        post->addString("发布评价", 38);
        menu->addChild(post, 0, kTagPost);
    }
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kPageWidth, kViewHeight));
    // The view is a child of the layer and not of the backdrop, so its place is worked out from
    // the backdrop's centre: half its width to the left, plus 5.
    view->setPosition(back->getPositionX() - size.width / 2 + 5, back->getPositionY() - 175);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setTouchPrority(kPriorityBlocker);
    addChild(view, 1, kTagScroll);
    pScrollView = view;
    iPageWidth = kPageWidth;
    setTouchMode(engine::Layer::TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches are not swallowed, so the scroll view and the buttons can still get the ones this
    // layer follows for paging.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void PlayerEvaluationLayer::onEnter() {
    engine::Layer::onEnter();
    if (pScrollView) pScrollView->setListener(this);
    scheduleUpdate();
    // The list is asked for on the first entry only; entering again keeps the rows already built.
    if (!m_asked) {
        m_asked = true;
        getEvaluationList();
    }
}

void PlayerEvaluationLayer::onExit() {
    unscheduleUpdate();
    unschedule(&PlayerEvaluationLayer::updateCoolingCD);
    // The view holds this layer as its listener, so the link set in onEnter is cut here, before
    // the layer leaves the stage.
    if (pScrollView) pScrollView->setListener(nullptr);
    engine::Layer::onExit();
}

bool PlayerEvaluationLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    if (pScrollView) ptOffsetBegan = pScrollView->getContentOffset();
    // The touch is claimed so that onTouchEnded follows. Its start point and the view's offset at
    // that moment are noted first.
    return true;
}

void PlayerEvaluationLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // Before the first reply m_list is null, and with an empty list there is no page to adjust to.
    if (m_list && !m_list->arrItem.empty()) adjustScrollView();
}

// ---------------------------------------------------------------- requests

void PlayerEvaluationLayer::send(int id, uint32_t first, const std::string* text) {
    // One wait layer is enough for several requests, so a second is not added while one is up.
    if (!getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWait, LoadingLayer::kTag);
    }
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(static_cast<unsigned>(id), 2);
    SocketClient::addSessionKey(*request);
    // After the id and the session key, each request carries one 4-byte value: the model id for
    // the list and a post, the review id for a praise. Only a post passes text, which follows as a
    // 2-byte length in bytes, not characters, and then the bytes.
    request->addBytes(first, 4);
    if (text) {
        request->addBytes(static_cast<unsigned>(text->size()), 2);
        request->addString(text->data(), static_cast<int>(text->size()));
    }
    // This step comes last because the length has to count everything added above; it is read
    // before the length field itself is added.
    request->addHeadLength(static_cast<unsigned>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

void PlayerEvaluationLayer::getEvaluationList() { send(kRequestList, uint32_t(iModelId), nullptr); }

void PlayerEvaluationLayer::doEvaluation(const char* text) {
    // A null text becomes an empty one. The copy lives in the layer, so doEvaluationBegin does not
    // depend on the dialog still being there.
    m_text = text ? text : "";
    doEvaluationBegin();
}

void PlayerEvaluationLayer::doEvaluationBegin() { send(kRequestPost, uint32_t(iModelId), &m_text); }

void PlayerEvaluationLayer::doPraise(uint32_t reviewId) {
    // With five praises used, the limit is answered here with a toast and no request is sent.
    if (iPraiseNum >= kPraiseLimit) {
        toast(formatted("您每天只能点赞%d次。", kPraiseLimit));
        return;
    }
    // The id is remembered because praised is given only a result and the day's counter, not the
    // review it belongs to.
    iPraiseId = reviewId;
    send(kRequestPraise, reviewId, nullptr);
}

void PlayerEvaluationLayer::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kTagPost) return;
    // With 0 to 2 posts used the next one is free and the input opens at once. From 3 on, the
    // price has to be confirmed first, and closeDialog carries on from there.
    if (iReviewNum < kFreeReviews) {
        showEvaluationInputLayer();
        return;
    }
    const std::string ask = formatted("免费评价次数已用完，本次评价需要消耗%d钻石，您确认吗？", kReviewPrice);
    if (CCDialog* dialog = CCDialog::creatWithModel(ask, CCDialog::DIALOG_SHOWMODE_CONFIRM)) {
        dialog->pDelegate = this;
        addChild(dialog, kZDialog, kTagCostDialog);
    }
}

void PlayerEvaluationLayer::closeDialog(int button, int source) {
    // Button 0 of the price dialog goes on to the input layer; other buttons, and dialogs with
    // another tag, do nothing here.
    if (button == 0 && source == kTagCostDialog) showEvaluationInputLayer();
}

void PlayerEvaluationLayer::showEvaluationInputLayer() {
    // Both ways in pass this check, so a paid post with 49 diamonds ends in a toast even after the
    // price was confirmed. No diamonds are taken yet; posted does that once the server accepts.
    if (iReviewNum >= kFreeReviews && pApp->getDiamond() < kReviewPrice) {
        toast("钻石不足!");
        return;
    }
    // A second input layer would share the tag of the first, so only one may be open.
    if (getChildByTag(kTagInput)) return;
    if (EvaluationInputLayer* input = EvaluationInputLayer::create()) {
        input->pDelegate = this;
        input->setPosition(0, 0);
        addChild(input, 1, kTagInput);
    }
}

void PlayerEvaluationLayer::toast(const std::string& text) {
    // The previous toast goes first, so messages replace each other instead of piling up.
    removeChildByTag(kTagToast, true);
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_TOAST)) addChild(dialog, kZToast, kTagToast);
}

// ---------------------------------------------------------------- replies

void PlayerEvaluationLayer::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kRequestList, kRequestPost, kRequestPraise}, WallPollingUi::shared());
    if (!reply) return;
    switch (reply->getMsId()) {
    case kRequestList: {
        auto* list = dynamic_cast<MSG_PLAYEREVALUATION_LIST*>(reply.get());
        if (!list) return;
        // The cast has succeeded, so ownership moves from reply to m_list. Without the release
        // both would delete the same record.
        reply.release();
        // The rows keep no pointer into the list, so the old one may go now.
        m_list.reset(list);
        // The server's value is unsigned. It is capped before the cast so that a huge one, such as
        // 0xFFFFFFFF, becomes 2147483647 and not a negative cooldown.
        iCoolTime = int(std::min<uint32_t>(m_list->iCoolTime, 0x7FFFFFFF));
        iReviewNum = m_list->iReviewNum;
        iPraiseNum = m_list->iPraiseNum;
        // The fields are set before these calls, as all three views read them or m_list and take
        // no arguments.
        showTopInfo();
        showCooling();
        showList();
        return;
    }
    case kRequestPost:
        if (auto* r = dynamic_cast<MSG_DOEVALUATION_RESPONSE*>(reply.get())) posted(r->iResult, r->iValue);
        return;
    case kRequestPraise:
        if (auto* r = dynamic_cast<MSG_PRAISEEVALUATION_RESPONSE*>(reply.get())) praised(r->iResult, r->iValue);
        return;
    default: return;
    }
}

void PlayerEvaluationLayer::posted(int result, int counter) {
    if (result == 0) {
        iReviewNum = counter;
        // The counter already includes this post. A third post comes back as 3 and was free; the
        // fourth comes back as 4 and takes 50 from the local balance. This runs before
        // showTopInfo, which prints that balance.
        if (iReviewNum > kFreeReviews) pApp->chgDiamond(-kReviewPrice);
        // The full 1800 seconds are assumed at once, so the button cools down without waiting for
        // the list asked for below, whose reply then sets the server's own value.
        iCoolTime = kCoolingSeconds;
        showTopInfo();
        showCooling();
        removeChildByTag(kTagInput, true);
        toast("评论成功!");
        getEvaluationList();
        return;
    }
    switch (result) {
    // The text is derived from the constant: 1800 / 60 gives 30 minutes.
    case 1: toast(formatted("评论间隔时间为%d分钟!", kCoolingSeconds / 60)); break;
    case 2: toast("评论内容超长!"); return;  // the text stays for another try
    case 3: toast("钻石不足!"); break;
    case 4: toast("评论失败,评论中含有敏感字。"); break;
    default: toast("系统错误请重试!"); break;
    }
    // All failures except the overlong text end here and close the input layer, so the text has to
    // be typed again.
    removeChildByTag(kTagInput, true);
}

void PlayerEvaluationLayer::praised(int result, int counter) {
    if (result != 0) {
        toast(result == 1 ? formatted("您每天最多只能点赞%d次。", kPraiseLimit) : std::string("系统错误请重试!"));
        return;
    }
    iPraiseNum = counter;
    // The counter is the number of praises the user has spent today, not the review's total. The
    // row's own number is therefore raised by one locally, and no new list is requested.
    if (PlayerEvaluationItem* row = reviewView(iPraiseId)) row->changePraiseCount(row->praiseCount() + 1);
    showTopInfo();
    toast("点赞成功!");
}

// ---------------------------------------------------------------- views

void PlayerEvaluationLayer::showTopInfo() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Node* strip = getChildByTag(kTagStrip);
    // The strip is made on the first call only. Later calls find it by its tag and change just the
    // numbers.
    if (!strip) {
        strip = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 255), win.width, 35);
        strip->setPosition(0, win.height - 35);
        addChild(strip, 2, kTagStrip);
        if (engine::Sprite* diamond = engine::Sprite::create("home_diamond.png")) {
            diamond->setAnchorPoint(Vec2(0, 0.5f));
            diamond->setPosition(win.width - 160, 17.5f);
            strip->addChild(diamond);
            if (engine::TextLabel* count = engine::TextLabel::create("", "Arial-BoldMT", 20)) {
                count->setAnchorPoint(Vec2(0, 0.5f));
                count->setColor(engine::Rgb(255, 255, 0));
                count->setPosition(win.width - 160 + diamond->getContentSize().width + 5, 17.5f);
                strip->addChild(count, 0, kTagDiamonds);
            }
        }
    }
    if (auto* count = dynamic_cast<engine::TextLabel*>(strip->getChildByTag(kTagDiamonds))) {
        count->setString(std::to_string(pApp->getDiamond()));
    }
    engine::Node* back = getChildByTag(kTagBackdrop);
    const auto show = [back](int tag, int value) {
        auto* label = back ? dynamic_cast<engine::TextLabel*>(back->getChildByTag(tag)) : nullptr;
        if (!label) return;
        label->setString(std::to_string(value));
        // Red marks a counter with nothing left: five praises used give 5 - 5 = 0. A label that
        // could not be made is skipped.
        label->setColor(value < 1 ? kRed : kWhite);
    };
    show(kTagPraisesLeft, kPraiseLimit - iPraiseNum);
    show(kTagReviewsLeft, kFreeReviews - iReviewNum);
}

void PlayerEvaluationLayer::showCooling() {
    engine::Node* back = getChildByTag(kTagBackdrop);
    engine::Node* menu = back ? back->getChildByTag(kTagMenu) : nullptr;
    auto* post = menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagPost)) : nullptr;
    // A time label already on the button means the countdown is running, so it is not started
    // twice. This happens after a post: posted starts it, then the list reply calls in again, and
    // the running timer simply goes on from the new iCoolTime.
    if (!post || iCoolTime <= 0 || post->getChildByTag(kTagCooling)) return;
    // This call and resetBtnEnabled in updateCoolingCD mark the two ends of the cooldown; the time
    // label added below exists only between them.
    post->setBtnEnabled("冷却", 30, -50);
    if (engine::TextLabel* time = engine::TextLabel::create(minutesAndSeconds(iCoolTime), GameUtil::getTTF(), 30)) {
        time->setAnchorPoint(Vec2(0, 0.5f));
        time->setPosition(post->getContentSize().width / 2, post->getContentSize().height / 2);
        post->addChild(time, 3, kTagCooling);
    }
    schedule(&PlayerEvaluationLayer::updateCoolingCD, 1.0f);
}

void PlayerEvaluationLayer::updateCoolingCD(float) {
    engine::Node* back = getChildByTag(kTagBackdrop);
    engine::Node* menu = back ? back->getChildByTag(kTagMenu) : nullptr;
    auto* post = menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagPost)) : nullptr;
    // Zero is checked before counting down, so 00:00 stays visible for one tick: at 1 the tick
    // shows 00:00, and the next one restores the button and stops the timer.
    if (iCoolTime < 1) {
        if (post) {
            post->removeChildByTag(kTagCooling, true);
            post->resetBtnEnabled("发布评价", 38, 0);
        }
        unschedule(&PlayerEvaluationLayer::updateCoolingCD);
        return;
    }
    --iCoolTime;
    // The count goes on even when the button or its label is not found; only the display is
    // skipped.
    if (auto* time = post ? dynamic_cast<engine::TextLabel*>(post->getChildByTag(kTagCooling)) : nullptr) {
        time->setString(minutesAndSeconds(iCoolTime));
    }
}

void PlayerEvaluationLayer::showList() {
    if (!pScrollView || !m_list) return;
    const int count = int(m_list->arrItem.size());
    // Rounds up to whole pages: 7 reviews give (7 + 2) / 3 = 3. An empty list still counts as one
    // page.
    iPageNum = std::max(1, (count + kRowsPerPage - 1) / kRowsPerPage);
    removeChildByTag(kTagPageLabel, true);
    // All rows of the old list go, since buildAround skips any review whose tag is already present
    // and would otherwise keep outdated cards.
    pScrollView->getContainer()->removeAllChildren();
    // No page has the number -1, so the page check in scrollViewDidScroll cannot take the first
    // page for one already built.
    iShownPage = -1;
    iCurPage = 0;
    pScrollView->setContentOffset(Vec2(0, 0), false);
    if (count == 0) {
        if (engine::TextLabel* none = engine::TextLabel::create("暂无评论", "Arial-BoldMT", 30)) {
            none->setPosition(425, 182);
            pScrollView->getContainer()->addChild(none, 0, kTagEmpty);
        }
        pScrollView->setContentSize(engine::Size(kPageWidth, kViewHeight));
        // The single empty page has nothing to scroll to. The normal path below has to turn touch
        // on again, as a later list may hold reviews.
        pScrollView->setTouchEnabled(false);
        return;
    }
    pScrollView->setTouchEnabled(true);
    // The content is as wide as all pages side by side, so 3 pages make 2550, even though only the
    // rows near the current page exist.
    pScrollView->setContentSize(engine::Size(float(iPageNum * kPageWidth), kViewHeight));
    // Called by hand to build the first rows without waiting for the user to scroll.
    scrollViewDidScroll(pScrollView);
    showPageCount(this, kZPageLabel, kPageLabelBelow);
}

void PlayerEvaluationLayer::showPageLabel() {
    updatePageCount(this);
}

void PlayerEvaluationLayer::chgScrollPoint() { showPageLabel(); }

void PlayerEvaluationLayer::scrollViewDidScroll(engine::ScrollView*) {
    if (!m_list || !pScrollView || m_list->arrItem.empty()) return;
    // The offset runs negative as the content moves left, so its size is divided and the fraction
    // dropped: -849 is still page 0, -850 and -1000 are page 1.
    const int page = int(std::fabs(pScrollView->getContentOffset().x) / float(kPageWidth));
    // Scrolling within a page does no work; rows are looked at again only when the page number
    // changes.
    if (page == iShownPage) return;
    iShownPage = page;
    buildAround(page);
}

void PlayerEvaluationLayer::scrollViewDidZoom(engine::ScrollView*) {}

void PlayerEvaluationLayer::buildAround(int page) {
    const int count = int(m_list->arrItem.size());
    // Covers the page and its neighbour on each side, cut to the list. With 7 reviews, page 0
    // gives rows 0 to 5 and page 2 gives rows 3 to 6.
    const int first = std::max(0, kRowsPerPage * (page - 1));
    const int last = std::min(count, kRowsPerPage * (page + 2));
    engine::Node* content = pScrollView->getContainer();
    for (int i = first; i < last; ++i) {
        const MSG_PLAYEREVALUATION_ITEM& review = m_list->arrItem[size_t(i)];
        const int tag = reviewTag(review.iReviewId);
        // Rows built on an earlier visit are kept, so paging back neither doubles them nor loses a
        // praise count raised since. They are removed when showList starts over.
        if (content->getChildByTag(tag)) continue;
        // Whole pages plus the place within the page: review 4 is second on page 1, so x is 850 +
        // 284 = 1134.
        const float x = float(i / kRowsPerPage) * kPageWidth + float(i % kRowsPerPage) * kRowStep;
        if (PlayerEvaluationItem* row = PlayerEvaluationItem::createWithInfo(&review)) {
            row->pDelegate = this;
            row->setAnchorPoint(Vec2(0, 0));
            row->setPosition(x, 0);
            content->addChild(row, 0, tag);
        }
        // The third row of a page has no neighbour to its right on that page, so it gets no
        // dividing line.
        if (i % kRowsPerPage == kRowsPerPage - 1) continue;
        if (engine::Sprite* line = engine::Sprite::create("line.png")) {
            line->setScaleX(370);
            line->setRotation(-90);
            line->setPosition(x + 282, 190);
            // The line carries the same tag as its row, so a lookup by tag alone may meet either
            // of them.
            content->addChild(line, 1, tag);
        }
    }
}

PlayerEvaluationItem* PlayerEvaluationLayer::reviewView(uint32_t reviewId) const {
    if (!pScrollView) return nullptr;
    const int tag = reviewTag(reviewId);
    for (engine::Node* child : pScrollView->getContainer()->getChildren()) {
        if (child->getTag() != tag) continue;
        // The type check tells the row from its dividing line, and the search goes on past a line.
        // The result is null when the review's page has not been built.
        if (auto* row = dynamic_cast<PlayerEvaluationItem*>(child)) return row;
    }
    return nullptr;
}
