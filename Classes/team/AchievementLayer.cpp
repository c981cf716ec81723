/*
 * Draws one category of a club's achievements and, for the own club, sends the claims for rewards
 * reached. Entering the layer sends the list request; update polls for the answer and onReply
 * keeps it in m_reply, from which both the rows and the tab badges are worked out. A claim runs
 * from doClaim through doGet to sendGet, leaving its row and id in iClaimRow and iClaimId for the
 * reply. A successful claim sets the bit in the held reply, so rows and badges are redrawn without
 * fetching the list again.
 */
#include "team/AchievementLayer.h"

#include <cmath>

#include "app/GameApp.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/records/HomeRecords.h"
#include "net/records/RawRecords.h"
#include "platform/Value.h"
#include "public/tables/TableAccess.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TextFormat.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/Sprite.h"
#include "team/TeamPageSupport.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr const char* kFont = "Arial-BoldMT";
constexpr int kClaimableCount = 5;  // GameApp's count of waiting rewards (read)
constexpr int kClaimableSet = 1;    // ... and the id that writes it
constexpr int kActivityDropped = 2;  // the flag that drops GameApp's activity record
constexpr float kLineWidth = 760;
// Caps the claim buttons, whose tags run from kTagClaim to kTagClaim + 99, and the badge counts
// alike, so a badge does not count a row that can have no button.
constexpr int kMostButtons = 100;

// Categories count from 1 and the table from 0, so category 3 reads entry 2. The caller must pass
// at least 1, since 0 would wrap round in the cast to size_t.
const engine::Value& rowsOf(int category) {
    return tables::tableOf(PLIST_ACHIEVEMENT).objectForKey("type").objectAtIndex(size_t(category - 1));
}

// Scales a line to 760 wide whatever its image measures: an image 380 wide gets a factor of 2. A
// missing sprite or one without width is left alone, which also avoids dividing by zero.
void stretch(engine::Sprite* line) {
    if (line && line->getContentSize().width > 0) line->setScaleX(kLineWidth / line->getContentSize().width);
}

}  // namespace

// Category 1 is split over two items, the others use one each. Category 1 row 4 gives item 0, bit
// 4; category 1 row 12 gives item 7, bit 2; category 3 row 4 gives item 2, bit 4. Both reading and
// marking a reward go through here, so the two cannot drift apart.
void AchievementLayer::bitOf(int category, int row, int& item, int& bit) {
    if (category == 1 && row >= kFirstRowInItem7) {
        item = kContinuedItem;
        bit = row - kFirstRowInItem7;
        return;
    }
    item = category - 1;
    bit = row;
}

AchievementLayer* AchievementLayer::createWithId(int clubId) {
    auto* layer = engine::createAutoreleased<AchievementLayer>();
    if (layer && !layer->initWithId(clubId)) return nullptr;
    return layer;
}

// The base class is destroyed after this body, so the list is still a child here and can be found
// by its tag. It is null when initWithId stopped before building it.
AchievementLayer::~AchievementLayer() {
    if (engine::ScrollView* view = list()) view->getContainer()->removeAllChildren();
}

bool AchievementLayer::initWithId(int clubId) {
    if (!engine::Layer::init()) return false;
    TeamPageSupport::takeTouches(this);
    pApp = GameApp::getInstance();
    iClubId = clubId;
    // Club id -1 gives mode 1, the own club, with claim buttons and badges. Any other id gives
    // mode 2, which only shows the state of the rows.
    iMode = clubId == -1 ? 1 : 2;
    const Vec2 centre = TeamPageSupport::centre();
    engine::Sprite* background =
        TeamPageSupport::sprite(this, "dialog_bg1.png", Vec2(centre.x, centre.y - 55), 0, kTagBackground);
    const engine::Size bgSize = background ? background->getContentSize() : engine::Size(0, 0);
    // The lower left corner of the background, from which the parts below are placed. Without the
    // image the size is 0 by 0 and the corner falls on the centre point, so the layout still has
    // an origin.
    const Vec2 origin = (background ? background->getPosition() : Vec2(centre.x, centre.y - 55)) -
                        Vec2(bgSize.width / 2, bgSize.height / 2);

    engine::Menu* menu = TeamPageSupport::arrowMenu(this, kTagMenu, kTagLeft, kTagRight, kTagLight, origin + Vec2(60, 435),
                                                    origin + Vec2(bgSize.width - 60, 435), this,
                                                    MENU_HANDLER(AchievementLayer::doMenu));
    // The bar has one page: neither arrow has anywhere to go.
    for (engine::Node* child : menu->getChildren()) {
        if (auto* item = dynamic_cast<MyMenuItem*>(child)) item->setEnabled(false);
        if (engine::Node* light = child->getChildByTag(kTagLight)) light->setVisible(false);
    }

    engine::ScrollView* categories = TeamPageSupport::scrollView(this, engine::Size(kBarPage, kBarHeight),
                                                                 origin + Vec2(92, 384), true, nullptr, kTagBar);
    // The content is exactly as large as the view, since all seven tabs fit: the last stands at 50
    // + 97 * 6 = 632 of 680.
    categories->setContentSize(engine::Size(kBarPage, kBarHeight));
    for (int i = 0; i < kCategories; ++i) {
        TeamPageSupport::sprite(categories->getContainer(), textformat::formatted("ac_top_%d.png", i + 1),
                                Vec2(float(50 + 97 * (i % 7) + kBarPage * (i / 7)), 50), 0, kTagCategory + i);
    }
    TeamPageSupport::markTab(categories->getContainer()->getChildByTag(kTagCategory), "ac_chose.png", kTagMark);

    engine::Node* content = engine::Node::create();
    content->setTag(kTagContent);
    engine::ScrollView* rows = engine::ScrollView::create(engine::Size(kListWidth, kListHeight), content);
    const Vec2 middle = origin + Vec2(bgSize.width / 2, bgSize.height / 2);
    rows->setPosition(middle.x - 427, middle.y - 207);
    rows->setDirection(engine::ScrollView::Direction::Vertical);
    rows->setTouchPrority(kPriorityBlocker);
    rows->setListener(this);
    addChild(rows, 1, kTagList);
    pScrollView = rows;
    return true;
}

engine::ScrollView* AchievementLayer::list() const { return dynamic_cast<engine::ScrollView*>(getChildByTag(kTagList)); }

// Each entry asks for the list afresh. Polling starts before the request goes out and stops in
// onExit, so replies are taken only while the layer is on stage.
void AchievementLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
    getAchievementList();
}

void AchievementLayer::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

void AchievementLayer::getAchievementList() {
    TeamPageSupport::sendForClub(kRequestList, iClubId, this);
}

void AchievementLayer::sendGet(int id) {
    std::unique_ptr<CCMutableData> request = TeamPageSupport::request(kRequestClaim);
    request->addBytes(static_cast<unsigned>(id), 2);
    TeamPageSupport::send(std::move(request), this);
}

void AchievementLayer::doGet(int id) {
    // The rebuild after a successful claim returns to this scroll position, so the player stays at
    // the row just claimed instead of jumping elsewhere.
    fSavedOffset = list()->getContentOffset().y;
    iClaimId = id;
    sendGet(id);
}

void AchievementLayer::update(float) {
    if (!TeamPageSupport::waiting(this)) return;
    std::unique_ptr<MSG_HEAD> reply = ReplyPoller::poll(this, {kRequestList, kRequestClaim});
    if (reply) onReply(std::move(reply));
}

// Handles both answers: a list replaces the held reply, a validation result settles the claim
// noted in iClaimRow and iClaimId. Anything else is dropped when the pointer goes out of scope.
void AchievementLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    if (auto* info = dynamic_cast<MSG_ACTIVITY_INFO*>(reply.get())) {
        // Ownership moves to m_reply under the derived type. The release must come first, or both
        // pointers would delete the same record.
        reply.release();
        m_reply.reset(info);
        createAchievement(iCategory);
        activityNumRemind();
        return;
    }
    auto* result = dynamic_cast<MSG_VALIDATE_RESPONSE*>(reply.get());
    if (!result) return;
    switch (result->getValidate()) {
    case 0: {
        TeamPageSupport::toast(this, "领取成功！");
        const int waiting = pApp->getInt(kClaimableCount);
        // The guard keeps the count from falling below zero.
        if (waiting > 0) pApp->setIntValue(kClaimableSet, waiting - 1);
        int item = 0, bit = 0;
        bitOf(iCategory, iClaimRow, item, bit);
        // The bit has to be set before the rows and badges are redrawn, since both read it: the
        // row then shows the collected mark in place of its button.
        if (MSG_ACTIVITY_INFOITEM* entry = m_reply ? m_reply->getInfoItem(item) : nullptr) entry->setBeGet(bit);
        createAchievement(iCategory);
        // The reward went into the bag, which is fetched again when next needed.
        pApp->cleanPropsList();
        activityNumRemind();
        pApp->setBoolValue(kActivityDropped, true);
        break;
    }
    case 1: TeamPageSupport::toast(this, "成就已经领取！"); break;
    case 2: TeamPageSupport::toast(this, iClaimId == kCodeAchievement ? "激活码无效！" : "不符合领取条件！"); break;
    default: break;
    }
}

bool AchievementLayer::reached(int category, int row) const {
    int item = 0, bit = 0;
    bitOf(category, row, item, bit);
    // A reply short of items reads the missing ones as all clear.
    const MSG_ACTIVITY_INFOITEM* entry = m_reply ? m_reply->getInfoItem(item) : nullptr;
    return entry && entry->getStatus(bit);
}

bool AchievementLayer::claimed(int category, int row) const {
    int item = 0, bit = 0;
    bitOf(category, row, item, bit);
    const MSG_ACTIVITY_INFOITEM* entry = m_reply ? m_reply->getInfoItem(item) : nullptr;
    return entry && entry->getBeGet(bit);
}

// Counts by the same test that createAchievement uses for its buttons, but without looking at the
// mode. Before the first list reply it gives 0, because reached is false for every row.
int AchievementLayer::claimableRows(int category) const {
    int count = 0;
    const int n = int(rowsOf(category).count());
    for (int r = 0; r < n && r < kMostButtons; ++r)
        if (reached(category, r) && !claimed(category, r)) ++count;
    return count;
}

// Rebuilds the whole list from the table and the held reply; nothing of the old rows is reused. It
// can run before any reply has come, and then shows the rows without state.
void AchievementLayer::createAchievement(int category) {
    engine::ScrollView* view = list();
    engine::Node* content = view->getContainer();
    content->removeAllChildren();
    iCategory = category;
    stretch(TeamPageSupport::sprite(content, "line.png", Vec2(427, 380)));
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    content->addChild(menu, 1, kTagRowMenu);
    const engine::Value& rows = rowsOf(category);
    const int n = int(rows.count());
    iFirstClaimable = -1;
    for (int r = 0; r < n; ++r) {
        const engine::Value& row = rows.objectAtIndex(size_t(r));
        // Node coordinates grow upwards, so the first row gets the greatest y: with 8 rows, row 0
        // stands at 750 and row 7 at 50, each in the middle of its 100 high strip.
        const float y = float((n - r) * kRowHeight - 50);
        TeamPageSupport::sprite(content, "ac_circle_bg.png", Vec2(70, y));
        TeamPageSupport::sprite(content, textformat::formatted("ac_icon_%d.png", category), Vec2(70, y), 1);
        TeamPageSupport::label(content, row.valueForKey("requirement"), kFont, 30, Vec2(110, y), 0);
        TeamPageSupport::label(content, "奖励", kFont, 30, Vec2(520, y), 0);
        // The icon number is the reward id less 10000, so reward 10025 shows ET25.png.
        TeamPageSupport::sprite(content, textformat::formatted("ET%d.png", row.objectForKey("reward").intValue() - 10000),
                                Vec2(650, y), 1);
        stretch(TeamPageSupport::sprite(content, "line.png", Vec2(427, y - 50)));
        if (!reached(category, r)) continue;
        if (claimed(category, r)) {
            if (engine::Sprite* got = TeamPageSupport::sprite(content, "activity_get.png", Vec2(770, y), 1)) got->setScale(0.5f);
        } else if (iMode == 1 && r < kMostButtons) {
            if (MyMenuItem* claim = MyMenuItem::createWithFileName("sort_btn_green.png", this,
                                                                   MENU_HANDLER(AchievementLayer::doClaim))) {
                claim->addString("领取", 30);
                claim->setPosition(770, y);
                menu->addChild(claim, 0, kTagClaim + r);
            }
            if (iFirstClaimable < 0) iFirstClaimable = r;
        }
    }
    view->setContentSize(engine::Size(kListWidth, float(n * kRowHeight)));
    // An offset of 0 stands for nothing saved. Otherwise the first claimable row is put at the top
    // edge: with 8 rows and row 3 first, 337 - 5 * 100 = -163 brings that row's upper edge, at
    // 500, to 337. With nothing to claim the list starts at row 0, here at -463.
    if (fSavedOffset != 0) {
        view->setContentOffset(Vec2(0, fSavedOffset));
    } else if (iFirstClaimable >= 0) {
        view->setContentOffset(Vec2(0, float(kListHeight - (n - iFirstClaimable) * kRowHeight)));
    } else {
        view->setContentOffset(Vec2(0, float(kListHeight - n * kRowHeight)));
    }
}

// Recounts all categories from the held reply, so it must run after that reply has changed. Old
// badges go first, which lets a tab whose count fell to 0 lose its number.
void AchievementLayer::activityNumRemind() {
    auto* categories = static_cast<engine::ScrollView*>(getChildByTag(kTagBar));
    int total = 0;
    for (int i = 0; i < kCategories; ++i) {
        engine::Node* tab = categories->getContainer()->getChildByTag(kTagCategory + i);
        if (!tab) continue;
        tab->removeChildByTag(kTagBadge, true);
        const int count = claimableRows(i + 1);
        total += count;
        if (iMode != 1 || count < 1) continue;
        const engine::Size size = tab->getContentSize();
        if (engine::Sprite* badge = TeamPageSupport::sprite(tab, "home_mail_2.png", Vec2(size.width - 5, size.height - 5), 2,
                                                            kTagBadge)) {
            TeamPageSupport::label(badge, std::to_string(count), kFont, 20,
                                   Vec2(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
        }
    }
    // The container's badge is only ever hidden here, once no category has a reward left; showing
    // it is not done by this layer.
    if (iMode == 1 && total < 1 && getParent()) {
        if (engine::Node* badge = getParent()->getChildByTag(kTagContainerBadge)) badge->setVisible(false);
    }
}

void AchievementLayer::doClaim(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    // While a request is out, further taps are ignored; a second one would overwrite the row and
    // id that the pending reply still needs.
    if (!item || iMode != 1 || TeamPageSupport::waiting(this)) return;
    const int row = item->getTag() - kTagClaim;
    const engine::Value& rows = rowsOf(iCategory);
    if (row < 0 || row >= int(rows.count())) return;
    iClaimRow = row;
    doGet(rows.objectAtIndex(size_t(row)).objectForKey("id").intValue());
}

void AchievementLayer::doMenu(engine::RefCounted*) {
    // One page of categories: the arrows stay where they are.
}

// Tabs count from 0 and categories from 1, hence tab + 1. Tapping the current tab changes nothing,
// so its list keeps its position; a new tab clears the saved offset, which belonged to the old
// category's rows.
void AchievementLayer::chooseTab(int tab) {
    if (tab == iTab) return;
    auto* categories = static_cast<engine::ScrollView*>(getChildByTag(kTagBar));
    engine::Node* tabs = categories->getContainer();
    if (engine::Node* old = tabs->getChildByTag(kTagCategory + iTab)) old->removeChildByTag(kTagMark, true);
    iTab = tab;
    TeamPageSupport::markTab(tabs->getChildByTag(kTagCategory + tab), "ac_chose.png", kTagMark);
    fSavedOffset = 0;
    createAchievement(tab + 1);
}

bool AchievementLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    ptTouchBegan = touch->getLocation();
    return true;
}

void AchievementLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const Vec2 end = touch->getLocation();
    auto* categories = static_cast<engine::ScrollView*>(getChildByTag(kTagBar));
    // The bar's bounds are in this layer's coordinates, so the start point is converted first. A
    // touch that began outside the bar is no tab choice, wherever it ends.
    if (!categories->bounds().containsPoint(convertToNodeSpace(ptTouchBegan))) return;
    // A sideways move of kTapDistance or more counts as a drag: the single page glides back to its
    // start and no tab is chosen.
    if (std::fabs(end.x - ptTouchBegan.x) >= kTapDistance) {
        categories->setContentOffset(Vec2(0, 0), true);
        return;
    }
    engine::Node* tabs = categories->getContainer();
    const Vec2 at = tabs->convertToNodeSpace(end);
    for (engine::Node* tab : tabs->getChildren()) {
        const int tag = tab->getTag();
        // The tag range picks the tabs out of whatever else the container holds; the tag less
        // kTagCategory is then the tab number.
        if (tag < kTagCategory || tag > 9999 || !tab->bounds().containsPoint(at)) continue;
        SoundUtil::shareSoundUtil()->playEffectMusic("sound_btn.mp3");
        chooseTab(tag - kTagCategory);
        return;
    }
}
