/*
 * Gathers the records of one club and draws its page from them a single time. onEnter starts the
 * chain: another club is requested by id, while the own club uses GameApp's records and asks just
 * for lists that are missing. update() polls for replies, and handleReply either waits for a
 * further record or calls show(). role(), strip() and career() hide whether a record belongs to
 * GameApp or to the page. m_entries and m_views run in parallel, which lets a tapped view be
 * traced back to its card.
 */
#include "team/RoleInfoScene.h"

#include <algorithm>
#include <string>

#include "app/GameApp.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/Touch.h"
#include "label/TextLabel.h"
#include "menu/Menu.h"
#include "modes/ModeRequests.h"
#include "more/MoreSceneFrame.h"
#include "net/CCMutableData.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/CareerPlayerInfo.h"
#include "public/cards/PlayerCardDetailListLayerNew.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TitleInfo.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"
#include "team/TeamCache.h"
#include "widgets/ProgressNode.h"
#include "widgets/ScrollView.h"

using engine::Rgb;
using engine::Vec2;
using namespace cardview;

namespace {

constexpr int kCareerType = 255;
// The detail screens read a coach model of -1 as the own head coach.
constexpr int kOwnCoach = -1;
constexpr int kNoBonusMode = -1;
constexpr float kViewHeight = 180;
constexpr float kPageGap = 5;
constexpr float kCardStep = 115;
constexpr float kFirstCardX = 50;
constexpr float kCardY = 80;
constexpr float kDotStep = 30;
constexpr float kLogoScale = 0.3f;
// Starter positions in screen order: point guard, shooting guard, centre,
// power forward, small forward; then the bench 6-10.
constexpr int kScreenOrder[RoleInfoScene::kMostEntries] = {1, 2, 5, 4, 3, 6, 7, 8, 9, 10};
const Rgb kNameColour(166, 220, 254);
const Rgb kBalanceColour(255, 228, 0);

RoleInfoScene::CareerProfile& careerProfile() {
    static RoleInfoScene::CareerProfile factory;
    return factory;
}

// A career card is recognised by the type of its model id; it needs the separate record from
// career() to be drawn or opened.
bool isCareerCard(const MSG_CARDINFO_RESPONSE& c) {
    return PlayerAttributeUtils::getPlayerTypeByModleId(c.modelId) == kCareerType;
}

// Puts the anchor at the middle of the left edge, so text starts at the given point and grows
// rightwards whatever its length. Returns null if no label was made, so callers that use the
// result must check it.
engine::TextLabel* leftLabel(engine::Node* parent, const std::string& text, float size, const Vec2& at,
                             const Rgb& colour = Rgb::WHITE, int tag = engine::kInvalidTag) {
    engine::TextLabel* label = addLabel(parent, text, "Arial-BoldMT", size, at, colour, tag);
    if (label) label->setAnchorPoint(Vec2(0, 0.5f));
    return label;
}

}  // namespace

void RoleInfoScene::setCareerProfile(CareerProfile factory) { careerProfile() = std::move(factory); }

// In own mode onEnter requests nothing by club id, so the id stays 0.
RoleInfoScene* RoleInfoScene::createWithSelf() { return engine::createAutoreleased<RoleInfoScene>(kModeOwn, 0, false); }
RoleInfoScene* RoleInfoScene::createWithId(int id) { return engine::createAutoreleased<RoleInfoScene>(kModeOther, id, false); }
// The last flag sends getRoleInfo through the cross-server gate and makes experienceOf return
// zeros.
RoleInfoScene* RoleInfoScene::createWithIdToGate(int id) {
    return engine::createAutoreleased<RoleInfoScene>(kModeOther, id, true);
}

// Defined here because the header only forward-declares the records held by unique_ptr, and
// deleting them needs the complete types.
RoleInfoScene::~RoleInfoScene() = default;

// Turns total experience into progress within the level. If the level starts at 1000 and spans
// 400, a total of 1100 shows 100 of 400 and a bar at 25 percent. A club of another server gets 0,
// 0 and an empty bar.
RoleInfoScene::Experience RoleInfoScene::experienceOf(int level, uint32_t total, bool other) {
    Experience e;
    if (other) return e;
    e.span = PlayerAttributeUtils::getUpExpByLevel(level);
    // This branch also keeps the division below from running with a zero span.
    if (e.span == 0) {
        // The top level: the bar is full.
        e.shown = int(std::min<uint32_t>(total, uint32_t(INT32_MAX)));
        e.percent = 100;
        return e;
    }
    // Computed in signed 64 bits so that a total below the level's base goes negative instead of
    // wrapping: 900 against a base of 1000 shows -100, while the percentage is held at 0.
    const long long above = (long long)total - PlayerAttributeUtils::getBaseExpByLevel(level);
    e.shown = int(std::clamp<long long>(above, INT32_MIN, INT32_MAX));
    e.percent = std::clamp(float(above) / float(e.span) * 100, 0.f, 100.f);
    return e;
}

// Returns indices into arrCard, not positions. With bUsed values 3, 0, 5, 1 the result is 3, 2, 0:
// position 1 is at index 3, position 5 at index 2, position 3 at index 0. Cards whose bUsed is not
// in kScreenOrder are left out, as are empty positions.
std::vector<int> RoleInfoScene::entriesOf(const MSG_CARDINFO_LIST& list) {
    std::vector<int> entries;
    // One card a position: a second card claiming a taken place is left out.
    for (int position : kScreenOrder) {
        for (size_t i = 0; i < list.arrCard.size(); ++i) {
            if (list.arrCard[i].bUsed == position) {
                entries.push_back(int(i));
                break;
            }
        }
    }
    return entries;
}

// Builds only the parts that need no club record; the rest waits for show().
bool RoleInfoScene::init(int mode, int id, bool other) {
    if (!engine::Layer::init()) return false;
    profileMode = mode;
    clubId = id;
    otherServer = other;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    addSprite(this, profileMode == kModeOwn ? "dialog_bg1.png" : "player_bg1.png", Vec2(win.width / 2, win.height / 2 - 60));
    if (engine::Sprite* line = addSprite(this, "line.png", Vec2(win.width / 2, win.height / 2 + 8))) line->setScaleX(770);
    addSprite(this, "image_info_head.png", GameUtil::getPointByMid(128, 440));
    if (engine::TextLabel* caption = engine::TextLabel::create("球队球员", GameUtil::getTTF(), 30)) {
        caption->setPosition(GameUtil::getPointByMid(480, 295));
        addChild(caption, 1, kTagCaption);
        GameUtil::createStroke(caption, Rgb::BLACK, false, 2);
    }
    // showLineup fills this pager's container through pScrollView, so it has to exist before
    // onEnter can lead to show().
    MoreSceneFrame::addPager(this, this, kPageWidth, kViewHeight, GameUtil::getPointByMid(85, 105), kTagScroll);
    return true;
}

// ---- Entering, leaving, touches ----

void RoleInfoScene::onEnter() {
    // Registered before the scroll view inside, so that it is served after
    // it and its snap has the last word on a drag's end.
    MoreSceneFrame::takeTouches(this, false);
    Layer::onEnter();
    scheduleUpdate();
    // Entering again resumes touches and polling, but does not repeat the requests.
    if (entered) return;
    entered = true;
    if (profileMode == kModeOther) {
        getRoleInfo(clubId);
        return;
    }
    // The own club needs the line-up list first and the training list second. When
    // askTrainingListIfMissing returns true, drawing is left to the training reply.
    if (!GameApp::getInstance()->lineList) {
        getCardList();
    } else if (!TeamCache::askTrainingListIfMissing(this)) {
        show();
    }
}

void RoleInfoScene::onExit() {
    unscheduleUpdate();
    unschedule(&RoleInfoScene::updateEnergy);
    setTouchEnabled(false);
    Layer::onExit();
}

// Must return true: a touch not claimed here would never reach onTouchEnded, and the list touch
// begun here would not be finished.
bool RoleInfoScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    beginListTouch(touch->getLocation());
    return true;
}

void RoleInfoScene::onTouchEnded(engine::Touch* touch, engine::Event*) { endListTouch(touch->getLocation()); }

// Finds the card by the view's place: the third view belongs to m_entries[2]. A cell that is not
// one of the strip's views is ignored.
void RoleInfoScene::doTouchSprite(engine::Node* cell) {
    const auto at = std::find(m_views.begin(), m_views.end(), cell);
    const MSG_CARDINFO_LIST* list = strip();
    const MSG_ROLEINFO_RESPONSE* r = role();
    if (at == m_views.end() || !list || !r) return;
    const MSG_CARDINFO_RESPONSE* card = list->getCard(m_entries[size_t(at - m_views.begin())]);
    if (!card) return;
    // The own record carries no head coach: the detail reads the own one.
    const bool own = profileMode == kModeOwn;
    const int coach = own ? kOwnCoach : int(r->iRoleValue20);
    const int strengthen = own ? 0 : int(r->iRoleValue21);
    const int title = int(r->iRoleValue13);
    PlayerCardDetailListLayerNew* detail = nullptr;
    if (isCareerCard(*card)) {
        // The career detail is built from this record, so without it a tap on the card opens
        // nothing.
        if (!career()) return;
        detail = PlayerCardDetailListLayerNew::createPlayerDetailWithMsg(card, career(), false, false, title, coach,
                                                                          strengthen, kNoBonusMode);
    } else {
        detail = PlayerCardDetailListLayerNew::createWithListOther(card, false, false, title, coach, strengthen,
                                                                   kNoBonusMode);
    }
    if (detail) addChild(detail, kZDetail);
}

// ---- Requests ----

void RoleInfoScene::addWait() {
    // The tag check allows one loading layer at a time, however many requests are waiting.
    if (!getChildByTag(LoadingLayer::kTag)) addChild(LoadingLayer::createLoading(), ModeRequests::kZWait, LoadingLayer::kTag);
}

// The same club id goes out by one of two routes, and the reply comes back under a different
// message id for each. handleReply has a case for both.
void RoleInfoScene::getRoleInfo(int id) {
    if (!otherServer) {
        std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestRole);
        request->addBytes(unsigned(id), 4);
        ModeRequests::send(this, std::move(request));
        return;
    }
    // The cross-server gate takes no session key.
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(unsigned(kRequestRemote), 2);
    request->addBytes(unsigned(id), 4);
    // Comes last because it takes the length of what has been written so far: 2 bytes of message
    // id and 4 of club id make 6. Fields added after it would not be counted.
    request->addHeadLength(unsigned(request->getLength()));
    addWait();
    SocketClient::sendKfDataToGate(std::move(request));
}

// Sent once a role record with a non-zero iRoleValue22 has arrived; the page stays undrawn until
// the answer is in.
void RoleInfoScene::getCareerPlayerInfo() {
    std::unique_ptr<CCMutableData> request = ModeRequests::start(kRequestCareer);
    request->addBytes(unsigned(clubId), 4);
    ModeRequests::send(this, std::move(request));
}

void RoleInfoScene::getCardList() {
    addWait();
    SocketClient::sendInfoById(kRequestLineList);
}

// ---- Replies ----

void RoleInfoScene::update(float) {
    // Handles at most one reply per frame. An id handled in handleReply must also stand in this
    // list, or its reply is not polled for here.
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kRequestRole, kRequestRemote, kRequestCareer, kRequestLineList, TeamCache::kRequestTraining});
    if (reply) handleReply(std::move(reply));
    GameApp* app = GameApp::getInstance();
    // Only an own-club page consumes the flag; another club's page leaves it set. It is cleared
    // before the refresh, so one change causes one update.
    if (profileMode == kModeOwn && app->energyDirty) {
        app->energyDirty = false;
        updateEnergy();
    }
}

// Owns the reply. Where a record is kept, the cast comes first and release() only after it
// succeeds, so a reply of an unexpected type is still freed on return.
void RoleInfoScene::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    switch (reply->getMsId()) {
    case kRequestRole: {
        auto* record = dynamic_cast<MSG_ROLEINFOWITHCARD_RESPONSE*>(reply.get());
        if (!record || profileMode != kModeOther) return;
        reply.release();
        m_other.reset(record);
        // show() draws only once and a career card cannot be drawn without its record, so drawing
        // is put off until that second reply.
        if (m_other->roleInfo->iRoleValue22 != 0) {
            getCareerPlayerInfo();
        } else {
            show();
        }
        return;
    }
    // This reply brings the career data with it, so no second request follows. The record is built
    // only if the flag, the career part and the career card are all there; otherwise m_career
    // stays empty and the rest of the page is still drawn.
    case kRequestRemote: {
        auto* record = dynamic_cast<MSG_ROLEINFOWITHCARD_RESPONSE*>(reply.get());
        if (!record || profileMode != kModeOther) return;
        reply.release();
        m_other.reset(record);
        const MSG_CARDINFO_RESPONSE* careerCard = m_other->cardList->getCareerCard();
        if (m_other->bHasCareer != 0 && m_other->careerInfo && careerCard) {
            const MSG_CAREERPLAYER_INFO& part = *m_other->careerInfo;
            CareerPlayerInfo info;
            info.iFreeatt = part.iFreeatt;
            info.iFreedef = part.iFreedef;
            info.iFreeass = part.iFreeass;
            m_career = PlayerAttributeUtils::getCareerPlayerMsg(careerCard, part.sName, part.sLook, info);
        }
        show();
        return;
    }
    case kRequestCareer: {
        auto* record = dynamic_cast<MSG_CAREERPLAYER_INFO*>(reply.get());
        if (!record) return;
        reply.release();
        m_career.reset(record);
        show();
        return;
    }
    case kRequestLineList:
        // The order counts: the training list is asked for only after the line-up list has been
        // taken, and show() runs at once only if that request was not needed.
        if (TeamCache::takeLineList(reply) && !TeamCache::askTrainingListIfMissing(this)) show();
        return;
    case TeamCache::kRequestTraining:
        if (TeamCache::takeTrainingList(reply)) show();
        return;
    default:
        return;
    }
}

// ---- What is shown ----

const MSG_ROLEINFO_RESPONSE* RoleInfoScene::role() const {
    // The pointer is borrowed, and null for another club until its reply has arrived. strip() and
    // career() follow the same pattern, so callers check for null.
    if (profileMode == kModeOwn) return GameApp::getInstance()->roleInfo.get();
    return m_other ? m_other->roleInfo.get() : nullptr;
}

const MSG_CARDINFO_LIST* RoleInfoScene::strip() const {
    if (profileMode == kModeOwn) return GameApp::getInstance()->lineList.get();
    return m_other ? m_other->cardList.get() : nullptr;
}

const MSG_CAREERPLAYER_INFO* RoleInfoScene::career() const {
    if (profileMode == kModeOwn) return GameApp::getInstance()->careerPlayerInfo.get();
    return m_career.get();
}

// Draws once, since showRoleInfo adds its nodes without removing earlier ones and a second run
// would double them. With no role record shown stays false, so a later reply can still draw. The
// line-up goes first because showRoleInfo sums the salary over m_entries.
void RoleInfoScene::show() {
    if (shown || !role()) return;
    shown = true;
    showLineup();
    showRoleInfo();
}

void RoleInfoScene::showLineup() {
    engine::Node* content = pScrollView->getContainer();
    content->removeAllChildren();
    m_views.clear();
    const MSG_CARDINFO_LIST* list = strip();
    // A missing list gives no entries, so the loop below never touches the null pointer.
    m_entries = list ? entriesOf(*list) : std::vector<int>();
    for (size_t k = 0; k < m_entries.size(); ++k) {
        const MSG_CARDINFO_RESPONSE* card = list->getCard(m_entries[k]);
        PlayerCardItem* view = nullptr;
        if (isCareerCard(*card)) {
            // Without its record a career card keeps its place empty.
            if (career())
                view = PlayerCardItem::createWithCareerInfo(card, career(), PlayerCardItem::PLAYERITEM_MODEL_CARDMID);
        } else {
            view = PlayerCardItem::createWithInfo(card, PlayerCardItem::PLAYERITEM_MODEL_CARDMID);
        }
        // A null view is stored too. Skipping it would shift m_views against m_entries, and taps
        // on later cards would open the wrong player.
        m_views.push_back(view);
        if (!view) continue;
        // Entry 8 is on page 1 at place 1, so its x is 1 * (792 + 5) + 1 * 115 + 50 = 962.
        const int page = int(k) / kCardsPerPage, place = int(k) % kCardsPerPage;
        view->setPosition(float(page) * (kPageWidth + kPageGap) + float(place) * kCardStep + kFirstCardX, kCardY);
        content->addChild(view, 1, kTagCard);
    }
    // Rounds up to whole pages: 10 cards give (10 + 6) / 7 = 2 and 7 cards give 13 / 7 = 1. An
    // empty strip would give 0 and is raised to one page.
    iPageNum = std::max(1, (int(m_entries.size()) + kCardsPerPage - 1) / kCardsPerPage);
    iCurPage = 0;
    content->setContentSize(engine::Size(float(kPageWidth * iPageNum), kViewHeight));
    // A single page gets no dots. The row is centred on the window: two pages put the dots 15 left
    // and 15 right of the middle.
    for (int i = 0; i < iPageNum && iPageNum > 1; ++i) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        const float x = win.width / 2 + (float(i) - float(iPageNum - 1) / 2) * kDotStep;
        if (engine::Sprite* dot = addSprite(this, i == 0 ? "img_point_2_1.png" : "img_point_1_1.png", Vec2(x, win.height / 2 - 275)))
            dot->setTag(kTagFirstDot + i);
    }
}

// Dereferences role() without a check, so it relies on show() having made sure of the record and
// on showLineup having filled m_entries.
void RoleInfoScene::showRoleInfo() {
    const MSG_ROLEINFO_RESPONSE& r = *role();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const bool own = profileMode == kModeOwn;
    engine::Node* menu = getChildByTag(kTagMenu);
    // 1. Another club's career player opens in the career profile.
    if (!own && r.iRoleValue22 != 0 && menu) {
        if (MyMenuItem* button = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(RoleInfoScene::doMenu))) {
            button->setPosition(win.width / 2 + 314, win.height / 2 - 271);
            button->addString("生涯球员", 30);
            // The button shares the value 3001 with kTagScroll. Tag lookups search direct children
            // only, so the two stay apart as long as the button lives in the menu and the pager on
            // the page.
            menu->addChild(button, 0, kTagCareerButton);
        }
    }
    // 2. Salary and strength.
    const MSG_CARDINFO_LIST* list = strip();
    int salary = 0;
    // Counts just the cards on the strip, bench included; a second card claiming a taken position
    // adds nothing. With a null list m_entries is empty and the sum stays 0.
    for (int index : m_entries) salary += PlayerAttributeUtils::getSalaryByColor(list->getCard(index)->color);
    // The own strength is worked out from the list, while another club's is the value sent with
    // its record. m_other is set here, because role() is non-null in that mode only through it.
    const int strength = own ? PlayerAttributeUtils::getAllAbByList(list, 1) : int(m_other->iClubValue);
    // 3. Logo and name.
    engine::Sprite* logo = engine::Sprite::create(fmt("team_logo%d.png", r.iRoleValue4));
    // Falls back to a fixed logo when the one numbered by the record cannot be created.
    if (!logo) logo = engine::Sprite::create("team_logo24.png");
    if (logo) {
        logo->setPosition(GameUtil::getPointByMid(128, 440));
        logo->setScale(kLogoScale);
        addChild(logo, 1);
    }
    engine::TextLabel* name = leftLabel(this, r.sName, 40, GameUtil::getPointByMid(188, 460), kNameColour, kTagName);
    // 4. The equipped title under the name.
    if (r.iRoleValue13 != 0 && name) {
        const TitleInfo title = GameUtil::getTitleInfoByID(int(r.iRoleValue13));
        if (engine::Sprite* back = engine::Sprite::create("titlequality_bg.png")) {
            back->setAnchorPoint(Vec2(0, 1));
            // Anchored by its top left corner, the plate hangs from a point 22 below the name's
            // middle and lines up with the name's left edge. That is why the title needs the name
            // label.
            back->setPosition(name->getPositionX(), name->getPositionY() - 22);
            addChild(back, 1);
            const engine::Size s = back->getContentSize();
            addSprite(back, fmt("title_quality%d.png", title.quality), Vec2(s.width / 2, s.height / 2));
            addLabel(back, title.name, "Arial-BoldMT", 26, Vec2(s.width / 2, s.height / 2));
        }
    }
    // 5. Level and experience.
    const Vec2 expAt = GameUtil::getPointByMid(560, 465);
    if (engine::Sprite* badge = addSprite(this, "teaminfo_exp.png", expAt)) {
        addLabel(badge, fmt("Lv.%d", int(r.iLevel)), "Arial-BoldMT", 20,
                 Vec2(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
    }
    const Experience e = experienceOf(r.iLevel, r.iRoleValue1, otherServer);
    const Vec2 barAt = expAt + Vec2(40, 0);
    engine::Size barSize;
    if (engine::Sprite* back = engine::Sprite::create("teaminfo_pro_bg.png")) {
        back->setAnchorPoint(Vec2(0, 0.5f));
        back->setPosition(barAt);
        addChild(back, 1);
        barSize = back->getContentSize();
    }
    if (engine::ProgressNode* bar = engine::ProgressNode::create(engine::Sprite::create("teaminfo_exp_top.png"))) {
        bar->setType(engine::ProgressNode::Type::Bar);
        bar->setAnchorPoint(Vec2(0, 0.5f));
        // With the midpoint at the left edge and change along x only, the bar grows from left to
        // right at full height.
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPosition(barAt);
        bar->setPercentage(e.percent);
        addChild(bar, 1, kTagExpBar);
    }
    // Centred on the bar by the width of its background. A club of another server reads 0/0 here.
    addLabel(this, fmt("%d/%d", e.shown, e.span), "Arial-BoldMT", 20, barAt + Vec2(barSize.width / 2, 0), Rgb::WHITE,
             kTagExpText);
    // 6. The own club's energy, refreshed every 20 s.
    if (own) {
        const Vec2 energyAt = GameUtil::getPointByMid(560, 415);
        if (engine::Sprite* icon = addSprite(this, "teaminfo_xingdong.png", energyAt)) {
            addLabel(icon, "行动力", "Arial-BoldMT", 20,
                     Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
        }
        GameUtil::createEnergyBar(this, nullptr, nullptr, energyAt + Vec2(40, 0), false);
        // The timer works alongside the energyDirty check in update(), which refreshes between
        // ticks.
        schedule(&RoleInfoScene::updateEnergy, kEnergySeconds);
    }
    // 7. Strength and salary.
    const Vec2 figuresAt = GameUtil::getPointByMid(300, 361);
    addSprite(this, "teaminfo_bg_1.png", figuresAt);
    leftLabel(this, "实力", 28, figuresAt + Vec2(-160, 0));
    leftLabel(this, std::to_string(strength), 28, figuresAt + Vec2(-100, 0), Rgb::WHITE, kTagStrength);
    leftLabel(this, "工资", 28, figuresAt + Vec2(10, 0));
    leftLabel(this, fmt("%d万", salary), 28, figuresAt + Vec2(70, 0));
    // 8. The own club's balances.
    if (own) {
        addSprite(this, "teaminfo_bg_2.png", GameUtil::getPointByMid(698, 361));
        const Vec2 diamondAt = GameUtil::getPointByMid(535, 361);
        addSprite(this, "home_diamond.png", diamondAt);
        leftLabel(this, std::to_string(r.iDiamond), 24, diamondAt + Vec2(25, 0), kBalanceColour);
        const Vec2 goldAt = diamondAt + Vec2(170, 0);
        addSprite(this, "home_gold.png", goldAt);
        leftLabel(this, std::to_string(r.iMoney), 24, goldAt + Vec2(25, 0), kBalanceColour);
    }
}

// The unused float gives the signature the scheduler expects; its default value lets update() call
// this directly.
void RoleInfoScene::updateEnergy(float) { GameUtil::updateEnergy(this); }

void RoleInfoScene::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Acts on the career button alone; any other sender is ignored.
    if (!button || button->getTag() != kTagCareerButton) return;
    if (!careerProfile()) {
        engine::log("RoleInfoScene: no career profile registered");
        return;
    }
    // The factory may return null, in which case nothing opens. Its layer order of 6 puts the
    // profile above a card detail, which is added at 2.
    if (engine::Node* profile = careerProfile()(clubId)) addChild(profile, kZCareerProfile);
}
