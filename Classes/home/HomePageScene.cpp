/*
 * Runs the hub screen: it loads the records the hub draws from, keeps them in the shared GameApp,
 * and rebuilds its views as they arrive. Loading is a chain with no central driver: update() polls
 * for a reply, handleReply() stores it, and the handler sends the request for whatever is still
 * missing. The order is career cooldown, role, career player, lineup, trainers, then mail, server
 * time and news where they are due. Because the records live in GameApp, a new hub skips what is
 * already cached and can draw at once in onEnter().
 */
#include "home/HomePageScene.h"

#include <memory>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "app/HostServices.h"
#include "base/Log.h"
#include "director/Director.h"
#include "home/HomePollingUi.h"
#include "login/LoginScene.h"
#include "net/CCQueue.h"
#include "net/FrameReader.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "node/Scene.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/HubRequests.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

namespace {

// The role record's guide byte 6 closes the first lessons: the hub then
// stands at the first level-gated lesson.
constexpr int kGuideByteDone = 6;
// The smallest step that passes the "guideStep > 6" test in valMail() and valHomeInfo(), so
// finishing the first lessons also opens the mail and news requests.
constexpr int kFirstGatedStep = 7;

}  // namespace

// Null only when the scene itself cannot be created. If the hub fails to build, the caller still
// gets a scene, but an empty one.
engine::Scene* HomePageScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (HomePageScene* hub = create()) scene->addChild(hub, 0, kTag);
    return scene;
}

// The hub is handed to the autorelease pool only after init() succeeds, so a failed one can be
// deleted directly. A caller that keeps the result must attach or retain it, as scene() does with
// addChild.
HomePageScene* HomePageScene::create() {
    auto* hub = new HomePageScene();
    if (hub->init()) {
        hub->autorelease();
        return hub;
    }
    delete hub;
    return nullptr;
}

// A function-local static is built on first use, so a setter may run before any hub exists, even
// during static initialization. The factory is shared by all hubs and outlives each of them.
HomePageScene::RechargeFactory& HomePageScene::rechargeFactoryRef() {
    static RechargeFactory factory;
    return factory;
}
HomePageScene::ProfileFactory& HomePageScene::profileFactoryRef() {
    static ProfileFactory factory;
    return factory;
}
void HomePageScene::setRechargePanel(RechargeFactory factory) { rechargeFactoryRef() = std::move(factory); }
void HomePageScene::setProfileScene(ProfileFactory factory) { profileFactoryRef() = std::move(factory); }

HomePageScene::HomePageScene() = default;
HomePageScene::~HomePageScene() = default;

bool HomePageScene::init() {
    if (!engine::Layer::init()) return false;
    app = GameApp::getInstance();
    noticeIndex = 0;
    buyEnergyError = 0;
    enteredOnce = false;
    actReward = actLimited = actNew = false;
    wheelSlots = 5;
    // The flag sits in GameApp and may still be set from an earlier screen; left alone, it would
    // trigger updateEnergy() on this hub's first update.
    app->energyDirty = false;
    app->careerModeFlag = 0;

    SoundUtil::shareSoundUtil()->loadEffectMusic();
    buildStaticViews();

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    setSwallowsTouches(false);
    setTouchEnabled(true);

    // Called once by hand so the first notice does not wait for the five-second timer.
    showNotice();
    schedule(&HomePageScene::showNotice, 5.0f);
    scheduleUpdate();
    return true;
}

void HomePageScene::onEnter() {
    engine::Layer::onEnter();
    // Every screen change replaces the scene: what the old one alone used can go.
    engine::FrameCache::getInstance()->purgeUnused();
    // Must follow the frame purge: a cached frame can hold the last reference to its texture,
    // which becomes unused only once the frame is gone.
    engine::TextureCache::getInstance()->purgeUnused();

    // Checked before any record is requested, so a hub that is about to give way to the login
    // screen sends nothing.
    if (app->accountPending) {
        engine::Director::getInstance()->replaceScene(LoginScene::scene());
        return;
    }
    if (app->roleInfo && app->careerPlayerInfo && app->lineList && app->trainerList) {
        // When this same hub is entered again its views already exist, so only the money is
        // refreshed below. On a first entry with records missing, the reply handlers do this
        // drawing instead.
        if (!enteredOnce) {
            showLineup();
            showTrainer();
            showRoleInfo();
            tailStep(true, false);
        }
    } else {
        loadFirstMissing();
    }
    showActivityStatus();
    if (enteredOnce) updateMoney();
    enteredOnce = true;
}

void HomePageScene::onExit() {
    engine::Layer::onExit();
}

// ---- Requests ---------------------------------------------------------------

void HomePageScene::showWaitLayer(int z) { HubRequests::showWaitLayer(this, z); }

void HomePageScene::removeWaitLayer() { removeChildByTag(LoadingLayer::kTag, true); }

void HomePageScene::sendKeyOnly(int id) {
    showWaitLayer();
    SocketClient::sendInfoById(id);
}

void HomePageScene::updateCareerCD() { sendKeyOnly(kCareerCdRequest); }
void HomePageScene::getRoleInfo() { sendKeyOnly(kRoleRequest); }
void HomePageScene::getCardList() { sendKeyOnly(kLineupRequest); }
void HomePageScene::getTrainerList() { sendKeyOnly(kTrainerRequest); }
void HomePageScene::getMailInfo() { sendKeyOnly(kMailRequest); }
void HomePageScene::getServerTime() { sendKeyOnly(kServerTimeRequest); }
void HomePageScene::getHomeInfo() { sendKeyOnly(kNewsRequest); }

void HomePageScene::getCareerPlayerInfo() {
    showWaitLayer();
    HubRequests::sendWithWord(kCareerPlayerRequest, 0);  // the club's own career player
}

// Puts the wait layer on the given node rather than on the hub, and not twice. The request goes
// out even if a layer is already there, but a null node sends nothing. The answer comes back
// through update() to onGuideAdvance().
void HomePageScene::setHelp(engine::Node* node) {
    if (!node) return;
    if (!node->getChildByTag(LoadingLayer::kTag)) {
        if (LoadingLayer* wait = LoadingLayer::createLoading()) node->addChild(wait, kZWaitLayer, LoadingLayer::kTag);
    }
    SocketClient::sendInfoById(kGuideRequest);
}

// A gate answers at most once per kRefreshGate seconds, across hub
// instances, and never during the first lessons.
bool HomePageScene::valMail() { return HubRequests::refreshDue(app->mailCheckTime, kRefreshGate) && app->guideStep > 6; }

bool HomePageScene::valHomeInfo() {
    return HubRequests::refreshDue(app->homeInfoTime, kRefreshGate) && app->guideStep > 6;
}

// More than a query: it also sends the request for the first gap, so calling it again before the
// reply arrives sends that request again. A missing role starts at the career cooldown, whose
// reply asks for the role.
bool HomePageScene::recordsMissing() {
    if (!app->roleInfo) {
        updateCareerCD();
    } else if (!app->careerPlayerInfo) {
        getCareerPlayerInfo();
    } else if (!app->lineList) {
        getCardList();
    } else if (!app->trainerList) {
        getTrainerList();
    } else {
        return false;
    }
    return true;
}

void HomePageScene::loadFirstMissing() {
    if (!app->roleInfo) {
        updateCareerCD();
    } else if (!app->careerPlayerInfo) {
        getCareerPlayerInfo();
    } else if (!app->lineList) {
        getCardList();
    } else if (!app->trainerList) {
        // The trainer reply draws only the role and the trainers, so the lineup has to be drawn
        // before that request goes out.
        showLineup();
        getTrainerList();
    }
}

// The end of the chain, once the four main records are cached. It stops at the first request it
// sends, and that reply resumes it: mail returns here with withMail false, while onServerTime()
// does the remaining steps itself. A -1 in either time field counts as not yet known and holds
// back the unread badges and the news.
void HomePageScene::tailStep(bool withMail, bool fromReply) {
    if (withMail) {
        if (valMail()) {
            getMailInfo();
            return;
        }
        if (fromReply) removeWaitLayer();
    }
    if (app->serverTimeSync == -1 || app->elapsedSync == -1) {
        getServerTime();
        return;
    }
    showUnRead();
    if (valHomeInfo()) getHomeInfo();
}

void HomePageScene::SendStartGame() {
    HostSessionStart session;
    session.accountId = std::to_string(app->loginClubList ? app->loginClubList->iUserId : 0u);
    if (app->roleInfo) {
        session.clubName = app->roleInfo->sName;
        session.level = app->roleInfo->iLevel;
        session.vip = app->roleInfo->iVip;
        session.diamonds = app->roleInfo->iDiamond;
    }
    session.partnerId = app->partnerLoginId;
    const int now = GameUtil::getNowServerTime();
    const int start = app->serverTimeSync - app->elapsedSync;
    // The start is the synced server time less the elapsed part: 1000 and 400 give 600. With 100
    // and 400 the result is -300, so the current server time is used instead.
    session.startTime = start < 0 ? now : start;
    session.serverTime = now;
    HostServices::getInstance()->startgame(session);
}

void HomePageScene::updateEnergy(float) { GameUtil::updateEnergy(this); }

// ---- Reply pump ---------------------------------------------------------------

void HomePageScene::update(float) {
    // At most one reply is handled per update. An id must stand both in this list and in the
    // switch of handleReply(): one missing here is not polled for, one missing there is dropped.
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this,
                          {kCareerCdRequest, kRoleRequest, kCareerPlayerRequest, kLineupRequest, kTrainerRequest,
                           kMailRequest, kServerTimeRequest, kNewsRequest, kEnergyBuyRequest, kGuideRequest},
                          HomePollingUi::hub());
    if (reply) handleReply(std::move(reply));
    if (app->energyDirty) {
        // Cleared before the call, so a request raised while updateEnergy() runs is kept for the
        // next update.
        app->energyDirty = false;
        updateEnergy();
    }
}

void HomePageScene::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    switch (reply->getMsId()) {
    case kCareerCdRequest:
        // Its content is not read: the role record that follows carries it.
        getRoleInfo();
        return;
    case kRoleRequest: onRoleInfo(std::move(reply)); return;
    case kCareerPlayerRequest: {
        std::unique_ptr<MSG_CAREERPLAYER_INFO> career = HubRequests::take<MSG_CAREERPLAYER_INFO>(reply);
        // Leaving before the clean call keeps the cached record when the reply does not yield the
        // expected type. The other record handlers follow the same order.
        if (!career) return;
        app->cleanCareerPlayerInfo();
        app->careerPlayerInfo = std::move(career);
        if (!app->lineList) {
            getCardList();
        } else if (!app->trainerList) {
            showLineup();
            getTrainerList();
        } else {
            showRoleInfo();
            showLineup();
            showTrainer();
            tailStep(true, true);
        }
        return;
    }
    case kLineupRequest: {
        std::unique_ptr<MSG_CARDINFO_LIST> list = HubRequests::take<MSG_CARDINFO_LIST>(reply);
        if (!list) return;
        app->cleanLineList();
        app->lineList = std::move(list);
        showLineup();
        if (!app->trainerList) {
            getTrainerList();
        } else {
            showRoleInfo();
            showTrainer();
            tailStep(true, true);
        }
        return;
    }
    case kTrainerRequest: {
        std::unique_ptr<MSG_TRAINER_LIST> trainers = HubRequests::take<MSG_TRAINER_LIST>(reply);
        if (!trainers) return;
        app->cleanTrainerCard();
        app->trainerList = std::move(trainers);
        showRoleInfo();
        showTrainer();
        tailStep(true, true);
        return;
    }
    case kMailRequest: {
        std::unique_ptr<MSG_UNREADMAIL_RESPONSE> unread = HubRequests::take<MSG_UNREADMAIL_RESPONSE>(reply);
        if (!unread) return;
        app->unreadInfo = std::move(unread);
        // Passing false keeps the chain from asking for mail a second time and moves on to the
        // server time.
        tailStep(false, true);
        return;
    }
    case kServerTimeRequest: onServerTime(std::move(reply)); return;
    case kNewsRequest: {
        std::unique_ptr<MSG_HOMEINFO_LIST> news = HubRequests::take<MSG_HOMEINFO_LIST>(reply);
        if (!news) return;
        app->homeInfoList = std::move(news);
        showNotice();
        return;
    }
    case kEnergyBuyRequest: onEnergyBought(std::move(reply)); return;
    case kGuideRequest: onGuideAdvance(std::move(reply)); return;
    default: return;
    }
}

void HomePageScene::onRoleInfo(std::unique_ptr<MSG_HEAD> reply) {
    std::unique_ptr<MSG_ROLEINFO_RESPONSE> taken = HubRequests::take<MSG_ROLEINFO_RESPONSE>(reply);
    if (!taken) return;
    app->cleanRoleInfo();
    // The raw pointer stays valid after the move below, because GameApp then owns the same object.
    // It must not be used once roleInfo is replaced.
    MSG_ROLEINFO_RESPONSE* role = taken.get();
    app->roleInfo = std::move(taken);

    app->guideStep = role->iRoleValue3 == kGuideByteDone ? kFirstGatedStep : role->iRoleValue3;
    if (app->guideStep < kFirstGatedStep && !app->unreadInfo) {
        // During the first lessons the event button shows its reward badge
        // although no unread record was asked for.
        auto blank = std::make_unique<MSG_UNREADMAIL_RESPONSE>();
        blank->arrUnread[2] = 1;
        app->unreadInfo = std::move(blank);
    }
    // Overwrites the iVip that came with the reply by one derived from iChongzhi. It has to happen
    // before showRoleInfo() and SendStartGame(), which reads the field.
    role->iVip = PlayerAttributeUtils::getVipNum(role->iChongzhi);
    const int now = GameUtil::getTimes();
    app->energyTime = now;
    // An iRoleValue5 of 120 leaves 180. The figure belongs with energyTime, taken from the local
    // clock just above.
    app->energyRemain = 300 - role->iRoleValue5;
    app->roleInfoTime = now;
    // The length comes from the reply, so it is capped by the record's array here and by freeInts
    // in the loop. A shorter list leaves the later freeInts entries at their old values, and a
    // count of zero copies nothing.
    const int count = std::min<int>(role->iLen3, MSG_ROLEINFO_RESPONSE::kRedSlots);
    for (int i = 0; i < count && i < static_cast<int>(app->freeInts.size()); ++i) {
        app->freeInts[static_cast<size_t>(i)] = role->arrRedList[i];
    }

    if (!app->careerPlayerInfo) {
        getCareerPlayerInfo();
    } else if (!app->lineList) {
        getCardList();
    } else if (!app->trainerList) {
        showLineup();
        getTrainerList();
    } else {
        showLineup();
        showTrainer();
        showRoleInfo();
        tailStep(true, true);
    }
    // Sent as soon as the role is known, without waiting for the rest of the chain; onServerTime()
    // reports again with the synced clock.
    SendStartGame();
}

void HomePageScene::onServerTime(std::unique_ptr<MSG_HEAD> reply) {
    auto* record = dynamic_cast<MSG_BASE*>(reply.get());
    if (!record) return;
    // The fields are read straight from the payload, so the order and widths of these reads are
    // the message layout. The reply is released only after the last read.
    FrameReader reader = HubRequests::payloadOf(*record);
    app->serverTimeSync = static_cast<int>(reader.u32());
    app->elapsedSync = static_cast<int>(reader.u32());
    app->elapsedOff = reader.u8();
    // Notes the local clock at the moment of the sync, so that the server time can later be
    // related to it.
    app->syncLocalTime = GameUtil::getTimes();
    reply.reset();
    showActivityStatus();
    showUnRead();
    if (valHomeInfo()) getHomeInfo();
    SendStartGame();
}

void HomePageScene::onGuideAdvance(std::unique_ptr<MSG_HEAD> reply) {
    auto* record = dynamic_cast<MSG_BASE*>(reply.get());
    if (!record) return;
    FrameReader reader = HubRequests::payloadOf(*record);
    // Stored as received, without the 6 to 7 step of onRoleInfo(). A 9 opens the league screen,
    // while a 12 is only remembered and the hub stays.
    app->guideStep = reader.u8();
    reply.reset();
    switch (app->guideStep) {
    case 8: jump(kLadder); return;
    case 9: jump(kLeague); return;
    case 10: jump(kRob); return;
    case 11: jump(kCoach); return;
    case 14: jump(kDivision); return;
    default: return;
    }
}

// Null until the wheel has been built, so callers must check; the two accessors below behave the
// same way.
engine::Node* HomePageScene::wheelContent() const { return m_wheel ? m_wheel->getContainer() : nullptr; }
engine::Node* HomePageScene::barContent() const { return m_bar ? m_bar->getContainer() : nullptr; }
engine::Node* HomePageScene::pagesContent() const { return pScrollView ? pScrollView->getContainer() : nullptr; }
engine::Menu* HomePageScene::topMenu() const { return m_topMenu; }
