// HomeCareerScene: construction, entering the stage, the load chain and
// the reply pump.

#include "career/HomeCareerScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/GameApp.h"
#include "base/Log.h"
#include "game/results/CCLevelupLayer.h"
#include "home/HomePollingUi.h"
#include "net/CCMutableData.h"
#include "net/CCQueue.h"
#include "net/FrameReader.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/MSG_BASE.h"
#include "node/Scene.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/HubRequests.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/SoundUtil.h"
#include "public/toolkit/TouchPriorities.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

namespace {

// The career notice slot that a level-up always lights, and where the
// notices start among GameApp's ints (ids 100-110).
constexpr size_t kLevelUpSlot = 10;

// The load chain's steps.
enum ChainStep {
    // The values rise in the order runChain's cases fall through, and a reply handler resumes at
    // the step after its own. A new step has to take its place both here and in that switch.
    kStepRole = 1,
    kStepCareerPlayer,
    kStepExp,
    kStepAllCards,
    kStepCareerCards,
    kStepBuffs,
    kStepPanel,
    kStepMail,
    kStepServerTime,
    kStepBadges,
};

}  // namespace

// The hub goes in under kTag so that other code can find it in its scene. If the hub can't be
// made, the caller still gets a scene, but an empty one; nullptr means that the scene itself
// failed.
engine::Scene* HomeCareerScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (HomeCareerScene* hub = create()) scene->addChild(hub, 0, kTag);
    return scene;
}

HomeCareerScene* HomeCareerScene::create() { return engine::createAutoreleased<HomeCareerScene>(); }

// A function-local static is built at its first use, so setSlotPicker can be called before any hub
// exists. All hubs share the one factory.
HomeCareerScene::SlotPickerFactory& HomeCareerScene::slotPickerRef() {
    static SlotPickerFactory factory;
    return factory;
}

void HomeCareerScene::setSlotPicker(SlotPickerFactory factory) { slotPickerRef() = std::move(factory); }

bool HomeCareerScene::showHelping(GameApp* game) { return game && game->getBool(22); }

HomeCareerScene::HomeCareerScene() {
    // The header's braces fill both arrays with 0, which is a valid card index, so they are set to
    // -1 here to mean an empty slot.
    lineCards.fill(-1);
    bestCards.fill(-1);
}

HomeCareerScene::~HomeCareerScene() = default;

// Prepares the views that need no records, the touch handling and the per-frame update. No request
// goes out from here; the load chain starts in onEnter. The career flag is set before any view is
// built.
bool HomeCareerScene::init() {
    if (!engine::Layer::init()) return false;
    app = GameApp::getInstance();
    blocked = false;
    // Every screen the router opens from here on is the career variant.
    app->careerModeFlag = 1;
    SoundUtil::shareSoundUtil()->loadEffectMusic();
    buildStaticViews();

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPriorityBlocker);
    // Touches are passed on, so other touch targets, such as the scroll views, still get the ones
    // this layer accepts.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void HomeCareerScene::onEnter() {
    engine::Layer::onEnter();
    // Every screen change replaces the scene: what the old one alone used can go.
    engine::FrameCache::getInstance()->purgeUnused();
    engine::TextureCache::getInstance()->purgeUnused();
    // Starts from the first step at each entry. Steps whose record GameApp already holds fall
    // through, so with nothing missing or due the panel and the badges are built within this one
    // call.
    runChain(kStepRole);
}

// ---- Requests -------------------------------------------------------------------

void HomeCareerScene::showWaitLayer() { HubRequests::showWaitLayer(this, kZWaitLayer); }

void HomeCareerScene::sendKeyOnly(int id) {
    showWaitLayer();
    SocketClient::sendInfoById(id);
}

void HomeCareerScene::sendWithWord(int id, uint32_t word) {
    showWaitLayer();
    HubRequests::sendWithWord(id, word);
}

// Both gates stamp the time whenever the interval has passed, as the home
// hub's do, and hold back during the normal mode's first lessons.
bool HomeCareerScene::expDue() {
    // The career test comes first, so outside career mode refreshDue isn't called and
    // careerExpTime stays as it was. refreshDue also comes before the guideStep test: at guideStep
    // 6 a due refresh stamps the time yet returns false, and the next chance is 300 seconds later.
    if (!app->roleInfo || app->roleInfo->iCareerModel != 1) return false;
    return HubRequests::refreshDue(app->careerExpTime, kRefreshGate) && app->guideStep > 6;
}

bool HomeCareerScene::mailDue() { return HubRequests::refreshDue(app->mailCheckTime, kRefreshGate) && app->guideStep > 6; }

// The fall-through does the work of a loop: a step with nothing to fetch runs into the next, and a
// step that sends returns at once, so one request is out at a time. For example, if buffTeamList
// alone is missing and no experience refresh is due, runChain(kStepRole) falls to kStepBuffs and
// sends 54000; handleReply stores the list and resumes at kStepPanel.
void HomeCareerScene::runChain(int step) {
    switch (step) {
    case kStepRole:
        if (!app->roleInfo) return sendKeyOnly(kValidateRequest);
        [[fallthrough]];
    case kStepCareerPlayer:
        if (!app->careerPlayerInfo) return sendWithWord(kCareerPlayerRequest, 0);
        [[fallthrough]];
    case kStepExp:
        if (expDue()) return sendKeyOnly(kExpRequest);
        [[fallthrough]];
    case kStepAllCards:
        if (!app->allCardList) return sendKeyOnly(kAllCardsRequest);
        [[fallthrough]];
    case kStepCareerCards:
        if (!app->allCareerCardList) return sendKeyOnly(kCareerCardsRequest);
        [[fallthrough]];
    case kStepBuffs:
        if (!app->buffTeamList) return sendWithWord(kBuffRequest, 0);
        [[fallthrough]];
    case kStepPanel:
        // By this step the role, career player, both card lists and the buffs have been loaded.
        // The panel is built before the two calls that fill it in.
        buildPanel();
        showCareerPlayer();
        showLineInfo();
        [[fallthrough]];
    case kStepMail:
        if (mailDue()) return sendKeyOnly(kMailRequest);
        [[fallthrough]];
    case kStepServerTime:
        // -1 in either field means that the clock has not been set yet; onServerTime fills both.
        if (app->serverTimeSync == -1 || app->syncLocalTime == -1) return sendKeyOnly(kServerTimeRequest);
        [[fallthrough]];
    case kStepBadges:
        showUnRead();
        showActivityStatus();
        showCD();
        return;
    default: return;
    }
}

// Goes through the records in the chain's order but sends at most one request per call. The reply
// goes through handleReply like any other, so the load chain carries on from there.
bool HomeCareerScene::requestMissing() {
    if (!app->roleInfo) {
        sendKeyOnly(kValidateRequest);
    } else if (!app->careerPlayerInfo) {
        sendWithWord(kCareerPlayerRequest, 0);
    } else if (!app->allCardList) {
        sendKeyOnly(kAllCardsRequest);
    } else if (!app->allCareerCardList) {
        sendKeyOnly(kCareerCardsRequest);
    } else if (!app->buffTeamList) {
        sendWithWord(kBuffRequest, 0);
    } else {
        return false;
    }
    return true;
}

// ---- Reply pump -----------------------------------------------------------------

void HomeCareerScene::update(float) {
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this,
                          {kValidateRequest, kRoleRequest, kCareerPlayerRequest, kExpRequest, kAllCardsRequest,
                           kCareerCardsRequest, kBuffRequest, kMailRequest, kServerTimeRequest, kSkillEndRequest,
                           kTrainingEndRequest},
                          HomePollingUi::hub());
    // The pointer is empty in a frame that brought no reply.
    if (reply) handleReply(std::move(reply));
    // Runs after the reply has been handled, so it works on the state that reply left behind.
    reportEndedCooldowns();
}

// Stores the record a reply carries and resumes the chain at the next step. When take yields
// nothing the handler returns before the clean call: the old record stays and the chain stops. A
// record that is still missing is then asked for by requestMissing at a later button press.
void HomeCareerScene::handleReply(std::unique_ptr<MSG_HEAD> reply) {
    switch (reply->getMsId()) {
    case kValidateRequest:
        // Its content is not read: the role record that follows carries it.
        sendKeyOnly(kRoleRequest);
        return;
    case kRoleRequest: {
        std::unique_ptr<MSG_ROLEINFO_RESPONSE> role = HubRequests::take<MSG_ROLEINFO_RESPONSE>(reply);
        if (!role) return;
        app->cleanRoleInfo();
        // iVip is worked out from iChongzhi before the record is handed to GameApp, so readers of
        // roleInfo find it filled in.
        role->iVip = PlayerAttributeUtils::getVipNum(role->iChongzhi);
        app->roleInfo = std::move(role);
        runChain(kStepCareerPlayer);
        return;
    }
    case kCareerPlayerRequest: {
        std::unique_ptr<MSG_CAREERPLAYER_INFO> player = HubRequests::take<MSG_CAREERPLAYER_INFO>(reply);
        if (!player) return;
        app->cleanCareerPlayerInfo();
        app->careerPlayerInfo = std::move(player);
        runChain(kStepExp);
        return;
    }
    case kExpRequest:
        onExpRefresh(*reply);
        // The chain goes on even when the refresh applied nothing, because the records the later
        // steps need don't depend on it.
        runChain(kStepAllCards);
        return;
    case kAllCardsRequest: {
        std::unique_ptr<MSG_CARDINFO_LIST> cards = HubRequests::take<MSG_CARDINFO_LIST>(reply);
        if (!cards) return;
        app->cleanCardList();
        app->allCardList = std::move(cards);
        runChain(kStepCareerCards);
        return;
    }
    case kCareerCardsRequest: {
        std::unique_ptr<MSG_CARDINFO_LIST> cards = HubRequests::take<MSG_CARDINFO_LIST>(reply);
        if (!cards) return;
        app->cleanCareerCardList();
        app->allCareerCardList = std::move(cards);
        runChain(kStepBuffs);
        return;
    }
    case kBuffRequest: {
        std::unique_ptr<MSG_BUFFTEAM_LIST> buffs = HubRequests::take<MSG_BUFFTEAM_LIST>(reply);
        if (!buffs) return;
        app->cleanBuffList();
        app->buffTeamList = std::move(buffs);
        runChain(kStepPanel);
        return;
    }
    case kMailRequest: {
        std::unique_ptr<MSG_UNREADMAIL_RESPONSE> unread = HubRequests::take<MSG_UNREADMAIL_RESPONSE>(reply);
        if (!unread) return;
        app->unreadInfo = std::move(unread);
        runChain(kStepServerTime);
        return;
    }
    case kSkillEndRequest:
    case kTrainingEndRequest:
        // These answer sendCDEnd and not a chain step, so the chain is not resumed.
        onCooldownReport(*reply);
        return;
    case kServerTimeRequest:
        onServerTime(*reply);
        showActivityStatus();
        runChain(kStepBadges);
        return;
    default: return;
    }
}

// The experience refresh: a status, the level-up notices, the experience as
// decimal text, a byte, the new level and a word, all read off the frame
// in that order; only what fits the notice slots is kept.
void HomeCareerScene::onExpRefresh(const MSG_HEAD& reply) {
    FrameReader reader = HubRequests::payloadOf(reply);
    if (reader.u8() != 0) return;
    const int count = reader.u8();
    uint8_t notices[MSG_ROLEINFO_RESPONSE::kRedSlots] = {};
    int kept = 0;
    for (int j = 0; j < count; ++j) {
        const uint8_t notice = reader.u8();
        // Each notice is read even when there is no room for it, because the experience text
        // starts right after the last one. With two more notices than kRedSlots, the last two are
        // read and dropped.
        if (kept < MSG_ROLEINFO_RESPONSE::kRedSlots) notices[kept++] = notice;
    }
    const std::string expText = reader.text8();
    const uint8_t expByte = reader.u8();
    const int newLevel = reader.u8();
    const uint32_t expWord = reader.u32();
    if (reader.cut()) return;  // a short frame applies nothing

    MSG_ROLEINFO_RESPONSE* role = app->roleInfo.get();
    MSG_CAREERPLAYER_INFO* player = app->careerPlayerInfo.get();
    if (role) {
        // The length stored is the number kept, not the number sent, so it matches the entries
        // copied. Entries past it keep their earlier values.
        role->iLen3 = static_cast<uint8_t>(kept);
        std::copy(notices, notices + kept, role->arrRedList);
        role->iCareerExpByte = expByte;
        role->iCareerExpWord = expWord;
    }
    if (!player) return;
    // Taken before the record is overwritten, since both the level-up test and the pop-up need the
    // level the player came from. Going from 4 to 5 opens the pop-up with 4; staying at 5 returns
    // before any notice is lit.
    const int oldLevel = player->iLevel;
    player->exp = std::strtod(expText.c_str(), nullptr);
    player->iLevel = static_cast<uint16_t>(newLevel);
    if (newLevel <= oldLevel) return;
    for (int j = 0; j < kept && size_t(j) < app->freeInts.size(); ++j) app->freeInts[size_t(j)] = notices[j];
    // Written after the loop, so a copied notice that lands in this slot can't undo it.
    app->freeInts[kLevelUpSlot] = 1;
    if (CCLevelupLayer* popUp = CCLevelupLayer::createWithCareerLv(oldLevel)) addChild(popUp, kZOverlay);
}

void HomeCareerScene::onServerTime(const MSG_HEAD& reply) {
    FrameReader reader = HubRequests::payloadOf(reply);
    app->serverTimeSync = static_cast<int>(reader.u32());
    app->elapsedSync = static_cast<int>(reader.u32());
    app->elapsedOff = reader.u8();
    // The local time of arrival is kept beside the server's time, so both fields leave -1 together
    // and kStepServerTime stops asking.
    app->syncLocalTime = GameUtil::getTimes();
}
