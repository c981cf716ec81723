#include "app/GameApp.h"

#include "app/GameConstants.h"
#include "app/SecureSettings.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "login/LoginScene.h"
#include "login/WelcomeScene.h"
#include "net/CCQueue.h"
#include "net/NetSession.h"
#include "net/records/DevelopmentRecords.h"
#include "net/records/HomeRecords.h"
#include "net/records/LoginRecords.h"
#include "net/records/MSG_BASE.h"
#include "net/records/CardRecords.h"
#include "net/records/RawRecords.h"
#include "net/records/ModeRecords.h"
#include "net/records/StoreRecords.h"
#include "node/Scene.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/MessageBox.h"
#include "app/ResourcesDecode.h"
#include "platform/SettingsStore.h"
#include "public/GameUtil.h"
#include "public/PlayerAttributeUtils.h"
#include "widgets/OffscreenCanvas.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

std::unique_ptr<GameApp>& instanceSlot() {
    static std::unique_ptr<GameApp> slot;
    return slot;
}

constexpr int kFreeIntFirst = 100;
constexpr int kFreeIntLast = 110;

// The unread-mail record's six counts, in wire order: unread mail, mail
// reward, activity reward, cross server, claimable achievements, second
// activity reward. getInt 5 and 15 read the last two.
constexpr int kUnreadAchievements = 4;
constexpr int kUnreadSecondActivity = 5;

// Stored-int ids that setIntValue writes as they are (id 2 writes the slot
// getInt 6 reads; it is stored at index 2).
constexpr int kWritableStoredInts[] = {8, 9, 13, 14, 16, 17, 18, 19, 20, 21, 23, 24, 25};
// Stored ints that survive cleanCache.
constexpr int kKeptStoredInts[] = {2, 8, 9, 13};

constexpr int kSecondsPerDay = 86400;

// The resource folders, added one after the other at the front of the
// resolution order, so the last one is searched first. Spellings are the
// shipped folder names.
constexpr const char* kResourceFolders[] = {
    "achievement", "activity",   "alipay",     "anim",      "card_img",     "clothes",      "court",
    "createTeam",  "crossrealm", "division",   "dungeon",   "etTool",       "game",         "gg_anim",
    "homepage",    "image",      "lanuage",    "legendary", "login",        "Music",        "player",
    "player_tag",  "player_up",  "pvp",        "sign_game", "skills",       "store",        "teamlogo",
    "tempPic",     "train",      "trainer",    "cardDetail", "player_skill", "rob",         "title",
    "resist",      "realmatch",  "activitypromotion", "buff", "gamethree",  "ladder",       "career",
    "careernational", "careerbody",
};
static_assert(sizeof(kResourceFolders) / sizeof(kResourceFolders[0]) == 44, "44 resource folders");

// The resource key and sign are settings; the defaults match the shipped
// data files. Neither is ever logged.
constexpr const char* kResourceKeySetting = "kResourceKey";
constexpr const char* kResourceSignSetting = "kResourceSign";
constexpr const char* kDefaultResourceKey = "PlumCrateWord";
constexpr const char* kDefaultResourceSign = "HoopmasterSign";

constexpr int kSecondsPerEnergyPoint = 300;
// The match scenes carry this tag; the background music stays paused when
// the application returns to one.
constexpr int kTagMatchScene = 5555;

bool isFreeInt(int id) {
    return id >= kFreeIntFirst && id <= kFreeIntLast;
}

}  // namespace

GameApp* GameApp::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new GameApp());
    return slot.get();
}

void GameApp::destroyInstance() {
    instanceSlot().reset();
}

GameApp::GameApp() {
    resetAll();
}

GameApp::~GameApp() = default;

// ---- Start values ----

void GameApp::resetAll() {
    NetSession::setServer("", 0);
    NetSession::setKey(valToken ? valToken->sKey : std::string());
    serverId = 0;
    partnerLoginId = 0;
    newTeamFlag = false;
    accountPending = false;
    energyTime = -1;
    energyDirty = false;
    rechargeDone = false;
    deviceAddress.clear();
    m_storedInts.fill(0);
    m_storedFlag = false;
    resetSession();
}

void GameApp::resetSession() {
    loginClubId = -1;
    guideStep = 0;
    lastChallengeTeam = -1;
    entryTeam = -1;
    careerModeFlag = 0;
    mailCheckTime = 0;
    homeInfoTime = 0;
    roleInfoTime = 0;
    actNewSeen = false;
    actLimitedSeen = false;
    crossSeen = false;
    energyRemain = 0;
    luaScreenRunning = false;
    loginExpiredInLua = false;
    payAmount = 0;
    serverTimeSync = -1;
    elapsedSync = -1;
    syncLocalTime = -1;
    elapsedOff = 0;
    iCareerRedraw = 0;
    lastDungeonLevel = 0;
    ladderCdTime = 0;
    payNotice = false;
    scriptParam = 0;
    careerGuideTrigger = 0;
    careerExpTime = 0;
    freeInts.fill(0);
    arrCareerItemUsed.fill(0);
    arrCareerItem.fill(nullptr);

    std::array<int, kStoredInts> kept{};
    for (int id : kKeptStoredInts) kept[id] = m_storedInts[id];
    m_storedInts = kept;
}

// ---- Cached records ----

void GameApp::cleanRoleInfo() {
    roleInfo.reset();
}

void GameApp::cleanLineList() {
    lineList.reset();
}

void GameApp::cleanCardList() {
    // The guide card points into the list: it goes with it.
    guideCard = nullptr;
    allCardCompanion.reset();
    allCardList.reset();
    cardBookInfo.reset();
}

void GameApp::cleanCareerCardList() {
    allCareerCardList.reset();
}

void GameApp::cleanCareerPlayerInfo() {
    careerPlayerInfo.reset();
}

void GameApp::cleanTrainerCard() {
    trainerList.reset();
}

void GameApp::cleanPropsList() {
    propsList.reset();
}

void GameApp::cleanSkillList() {
    skillList.reset();
}

void GameApp::cleanJokerList() {
    jokerList.reset();
}

void GameApp::cleamCareerPropsList() {
    propsCareerList.reset();
}

void GameApp::cleanCareerSkillList() {
    skillCareerList.reset();
}

void GameApp::cleanBuffList() {
    buffTeamList.reset();
}

void GameApp::cleanTeamInfo() {
    teamInfo.reset();
}

void GameApp::cleanActInfo() {
    actInfo.reset();
}

void GameApp::cleanLoginRes() {
    loginClubList.reset();
}

void GameApp::cleanCache() {
    cleanRoleInfo();
    cleanLineList();
    cleanCardList();
    cleanCareerCardList();
    cleanCareerPlayerInfo();
    cleanTrainerCard();
    arrThreeTeam.reset();
    for (auto& ranking : rankingList) ranking.reset();
    cleanPropsList();
    cleanSkillList();
    cleanJokerList();
    cleamCareerPropsList();
    cleanCareerSkillList();
    cleanTeamInfo();
    cleanActInfo();
    valToken.reset();
    NetSession::setKey("");
    cleanBuffList();
    homeInfoList.reset();
    unreadInfo.reset();

    CCQueue::shareCCQueue()->removeAllMsg();
    resetSession();
    PlayerAttributeUtils::destoryPlist();
}

// ---- Typed accessors ----

int GameApp::getMoney() const {
    return roleInfo ? roleInfo->iMoney : 0;
}

int GameApp::getDiamond() const {
    return roleInfo ? roleInfo->iDiamond : 0;
}

int GameApp::getChongzhi() const {
    return roleInfo ? roleInfo->iChongzhi : 0;
}

int GameApp::getLoginDays() const {
    return roleInfo ? roleInfo->iLoginDays : 0;
}

int GameApp::getLv() const {
    return roleInfo ? roleInfo->iLevel : 0;
}

void GameApp::chgMoney(int delta) {
    if (roleInfo) roleInfo->iMoney += delta;
}

void GameApp::chgDiamond(int delta) {
    if (roleInfo) roleInfo->iDiamond += delta;
}

MSG_TOOLINFO_LIST* GameApp::getAnyInfo(int id) const {
    return id == 1 ? propsList.get() : nullptr;
}

// ---- Value tables ----

int GameApp::getInt(int id) {
    if (isFreeInt(id)) return freeInts[size_t(id - kFreeIntFirst)];
    const MSG_ROLEINFO_RESPONSE* role = roleInfo.get();
    switch (id) {
    case 0: return role ? role->iLoginDays : 0;
    case 1: return role ? role->iVip : 0;
    case 2: return serverId;
    case 3: return role ? role->iMonthCardDays : 0;
    case 4: return role ? role->bMonthCard : 0;
    case 5: return unreadInfo ? unreadInfo->arrUnread[kUnreadAchievements] : 0;
    case 6: return m_storedInts[2];
    case 7: return GameUtil::getTimes();
    case 8: case 9: case 13: case 23: case 25: return m_storedInts[size_t(id)];
    case 12: return elapsedOff;
    case 10:
        // Server now: the absolute server time of the last sync moved on by
        // the local seconds since (summed in that order: a real server time
        // plus a real local time does not fit an int).
        return serverTimeSync + (GameUtil::getTimes() - syncLocalTime);
    case 11: return role ? role->iLevel : 0;
    case 14: return role ? int(role->iRoleValue12) : 0;
    case 15: return unreadInfo ? unreadInfo->arrUnread[kUnreadSecondActivity] : 0;
    case 16: return m_storedInts[16];
    case 17: return screenRatioFlag;
    case 18: return 2;
    case 19: {
        // A hand-over value: read once.
        const int value = m_storedInts[20];
        m_storedInts[20] = 0;
        return value;
    }
    case 20: {
        const int now = GameUtil::getNowServerTime();
        m_storedInts[21] = now;
        return now;
    }
    case 22: return role ? role->iCareerHelpStep : 0;
    default: return 0;
    }
}

void GameApp::setIntValue(int id, int value) {
    if (isFreeInt(id)) {
        freeInts[size_t(id - kFreeIntFirst)] = value;
        return;
    }
    switch (id) {
    case 0:
        if (roleInfo) roleInfo->bMonthCard = uint8_t(value);
        return;
    case 1:
        if (unreadInfo) unreadInfo->arrUnread[kUnreadAchievements] = uint8_t(value);
        return;
    case 2: m_storedInts[2] = value; return;
    case 3: cleanJokerList(); return;
    case 12: elapsedOff = value; return;
    case 22:
        if (roleInfo) roleInfo->iCareerHelpStep = uint8_t(value);
        return;
    default: break;
    }
    if (std::find(std::begin(kWritableStoredInts), std::end(kWritableStoredInts), id) !=
        std::end(kWritableStoredInts)) {
        m_storedInts[size_t(id)] = value;
    }
}

int GameApp::storedInt(int id) const {
    if (id == 12) return elapsedOff;
    if (id < 0 || id >= kStoredInts) return 0;
    return m_storedInts[size_t(id)];
}

bool GameApp::getBool(int id) const {
    switch (id) {
    case 1: return m_storedFlag;
    case 2:
        // The 51048 reply's elapsed seconds, moved on by the local seconds
        // since it arrived, while the event counter is switched on.
        if (elapsedSync < 0 || elapsedOff != 0) return false;
        return elapsedSync + (GameUtil::getTimes() - syncLocalTime) < kSecondsPerDay;
    case 3: {
        if (serverTimeSync < 0) return false;
        const int hour = engine::Clock::localTime(int64_t(serverTimeSync) + (GameUtil::getTimes() - syncLocalTime)).tm_hour;
        return hour == 20 || hour == 21;
    }
    case 4: return engine::SettingsStore::getInstance()->getBoolForKey("bEffShow", false);
    case 22: return roleInfo && roleInfo->iCareerHelpStep < 9;
    default: return false;
    }
}

void GameApp::setBoolValue(int id, bool flag) {
    switch (id) {
    case 0: accountPending = true; return;
    case 1: m_storedFlag = flag; return;
    case 2: cleanActInfo(); return;
    default: return;
    }
}

std::string GameApp::getString(int id) const {
    switch (id) {
    case 0: return valToken ? valToken->sKey : std::string();
    case 1: return deviceAddress;
    default: return std::string();
    }
}

void GameApp::setStringValue(int id, const std::string& text) {
    // Id 2 opens the title-won pop-up of the match result screens, which
    // are not part of this build yet; no other id does anything.
    (void)id;
    (void)text;
}

// ---- Purchases ----

void GameApp::doPaySuccess() {
    if (!roleInfo) return;
    MSG_ROLEINFO_RESPONSE& role = *roleInfo;
    if (payAmount == 30) {
        role.bMonthCard = 0;
        role.iMonthCardDays = 30;
        role.iDiamond += 300;
        role.iChongzhi += 300;
    } else {
        role.iDiamond += payAmount;
        role.iChongzhi += payAmount;
    }
    const int oldVip = role.iVip;
    role.iVip = PlayerAttributeUtils::getVipNum(role.iChongzhi);
    role.iAutoCount = decltype(role.iAutoCount)(
        PlayerAttributeUtils::getAutoPlayerCount(role.iAutoCount, oldVip, role.iVip, role.iLevel));
    payAmount = 0;
}

// ---- Current game server ----

void GameApp::setServer(const std::string& host, int port) {
    NetSession::setServer(host, port);
}

std::string GameApp::getServerHost() const {
    return NetSession::get().host;
}

int GameApp::getServerPort() const {
    return NetSession::get().port;
}

void GameApp::setSessionKey(const std::string& key) {
    if (!valToken) valToken = std::make_unique<MSG_VALTOKEN>();
    valToken->sKey = key;
    valToken->iKeyLen = uint8_t(std::min<size_t>(key.size(), 255));
    NetSession::setKey(key);
}

// ---- Lifecycle ----

bool GameApp::launch() {
    engine::Director* director = engine::Director::getInstance();

    // Screen fit: wider than 3:2 keeps the full height, anything else the
    // full width (compared in integers, so exactly 1.5 is not "wider").
    engine::Surface* view = director->getSurface();
    // Before a design size is set the visible area is the whole frame.
    const engine::Size frame = view->getFrameSize();
    const bool wide = frame.width * 2 > frame.height * 3;
    view->setDesignSize(960, 640,
                                  wide ? engine::ResolutionPolicy::FixedHeight : engine::ResolutionPolicy::FixedWidth);
    screenRatioFlag = wide ? 0 : 1;

    director->setFrameInterval(1.0 / 60);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string anchor = files->resolve("tempbg.png");
    const size_t slash = anchor.rfind('/');
    files->addSearchPath(slash == std::string::npos ? anchor : anchor.substr(0, slash + 1), true);
    for (const char* folder : kResourceFolders) files->addResolutionFolder(folder, true);

    resetAll();
    writeFirstRunSettings();

    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    const std::string key = settings->getStringForKey(kResourceKeySetting, kDefaultResourceKey);
    const std::string sign = settings->getStringForKey(kResourceSignSetting, kDefaultResourceSign);
    ResourcesDecode::sharedDecode()->setXXTeaKey(key.data(), int(key.size()), sign.data(), int(sign.size()));

    applyHostSettings();

    director->runWithScene(WelcomeScene::scene());
    return true;
}

void GameApp::writeFirstRunSettings() {
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    if (!settings->getBoolForKey("b109First", false)) {
        settings->setBoolForKey("KEY_LOGIN", false);
        settings->setStringForKey("KEY_USERNAME", "");
        SecureSettings::setString(SecureSettings::kPassword, "");
        settings->setBoolForKey("b109First", true);
    }
    if (!settings->getBoolForKey("bFirst", false)) {
        for (const char* key : {"bAudio", "bMusic", "bMessage", "bCardDetailNew", "bEffShow"}) {
            settings->setBoolForKey(key, true);
        }
        settings->setBoolForKey("bFirst", true);
    }
    settings->flush();
}

void GameApp::enterBackground() {
    // Career figures rebuild their recoloured parts on return.
    for (size_t i = 0; i < arrCareerItem.size(); ++i) {
        if (arrCareerItemUsed[i] && arrCareerItem[i]) arrCareerItem[i]->removeAllChildren(true);
    }
    engine::OffscreenCanvas::setInBackground(true);
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApp::enterForeground() {
    engine::OffscreenCanvas::setInBackground(false);
    iCareerRedraw = 2;

    engine::Director* director = engine::Director::getInstance();
    if (roleInfo) {
        energyDirty = true;
        const int now = GameUtil::getTimes();
        const std::tm today = engine::Clock::localTime(now);
        const std::tm stamped = engine::Clock::localTime(energyTime);
        const bool sameDay = today.tm_year == stamped.tm_year && today.tm_mon == stamped.tm_mon &&
                             today.tm_mday == stamped.tm_mday;
        if (sameDay) {
            creditEnergyOnReturn(now);
        } else {
            engine::MessageBox::show("您的登录已过期,请重新登录", "提醒");
            if (luaScreenRunning) {
                // The native screen entered when the script closes shows the
                // message again and opens the login scene.
                loginExpiredInLua = true;
            } else {
                director->replaceScene(LoginScene::scene());
            }
        }
    }

    director->startAnimation();
    engine::Scene* running = director->getRunningScene();
    if (!running || running->getTag() != kTagMatchScene) {
        engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    }
}

void GameApp::creditEnergyOnReturn(int now) {
    // A clock set back gives nothing; the stamp follows it so the next
    // update counts from here.
    const int away = std::max(0, now - energyTime);
    // The remainder comes from the server's seconds to the next point; one
    // out of range must not take points away.
    const int elapsed = std::max(0, energyRemain) + away;
    energyTime = now;
    energyRemain = elapsed % kSecondsPerEnergyPoint;
    const int gained = elapsed / kSecondsPerEnergyPoint;

    // Energy above the maximum (bought or granted) is never lowered.
    const int maximum = GameUtil::getMaxEnergy();
    const int energy = roleInfo->iEnergy;
    using Energy = decltype(roleInfo->iEnergy);
    if (energy < maximum) {
        const int64_t raised = std::min<int64_t>(int64_t(energy) + gained, maximum);
        roleInfo->iEnergy = Energy(std::min<int64_t>(raised, std::numeric_limits<Energy>::max()));
    }
}
