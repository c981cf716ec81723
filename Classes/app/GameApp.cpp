#include "app/GameApp.h"

#include "app/GameConstants.h"
#include "app/ScreenRoutes.h"
#include "app/SecureSettings.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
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
#include "public/toolkit/DialogPollingUi.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/TitleBanner.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "widgets/OffscreenCanvas.h"

#include <algorithm>
#include <utility>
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
    static_cast<KeptValues&>(*this) = KeptValues();
    m_storedInts.fill(0);
    m_storedFlag = false;
    resetSession();
}

void GameApp::resetSession() {
    static_cast<SessionValues&>(*this) = SessionValues();
    std::array<int, kStoredInts> kept{};
    for (int id : kKeptStoredInts) kept[id] = m_storedInts[id];
    m_storedInts = kept;
}

// ---- Cached records ----

const std::vector<GameApp::CachedRecord>& GameApp::cachedRecords() {
    using G = CacheGroup;
    // A record held in one field of the given kind; dropping it deletes it.
#define CACHED(name, group, field, Record)                                                  \
    CachedRecord {                                                                          \
        name, group, [](const GameApp& app) { return app.field != nullptr; },               \
            [](GameApp& app) { app.field.reset(); },                                        \
            [](GameApp& app) { app.field = std::make_unique<Record>(); }                    \
    }
    static const std::vector<CachedRecord> records = {
        CACHED("role", G::Role, roleInfo, MSG_ROLEINFO_RESPONSE),
        CACHED("line-up", G::LineUp, lineList, MSG_CARDINFO_LIST),
        CACHED("handbook", G::Cards, cardBookInfo, MSG_HANDBOOK_RESPONSE),
        // The guide card points into the list and the companion is kept
        // beside it: both go with it.
        CachedRecord{"all cards", G::Cards, [](const GameApp& app) { return app.allCardList != nullptr; },
                     [](GameApp& app) {
                         app.guideCard = nullptr;
                         app.allCardCompanion.reset();
                         app.allCardList.reset();
                     },
                     [](GameApp& app) { app.allCardList = std::make_unique<MSG_CARDINFO_LIST>(); }},
        CACHED("career cards", G::CareerCards, allCareerCardList, MSG_CARDINFO_LIST),
        CACHED("career player", G::CareerPlayer, careerPlayerInfo, MSG_CAREERPLAYER_INFO),
        CACHED("trainers", G::Trainers, trainerList, MSG_TRAINER_LIST),
        CACHED("three-a-side teams", G::None, arrThreeTeam, MSG_THREETEAMINFO_LIST),
        CACHED("ranking 0", G::None, rankingList[0], MSG_RANKING_LIST),
        CACHED("ranking 1", G::None, rankingList[1], MSG_RANKING_LIST),
        CACHED("ranking 2", G::None, rankingList[2], MSG_RANKING_LIST),
        CACHED("ranking 3", G::None, rankingList[3], MSG_RANKING_LIST),
        CACHED("items", G::Items, propsList, MSG_TOOLINFO_LIST),
        CACHED("skill cards", G::SkillCards, skillList, MSG_TOOLINFO_LIST),
        CACHED("fragments", G::Fragments, jokerList, MSG_TOOLINFO_LIST),
        CACHED("career items", G::CareerItems, propsCareerList, MSG_TOOLINFO_LIST),
        CACHED("career skills", G::CareerSkills, skillCareerList, MSG_TOOLINFO_LIST),
        CACHED("team list", G::TeamList, teamInfo, MSG_TEAMLIST_RESPONSE),
        CACHED("activity", G::Activity, actInfo, MSG_ACTIVITY_INFO),
        CACHED("login club list", G::LoginClubs, loginClubList, MSG_LOGINCLUBLIST),
        // The requests stop carrying the key with the session record.
        CachedRecord{"session", G::None, [](const GameApp& app) { return app.valToken != nullptr; },
                     [](GameApp& app) { app.storeSession(nullptr); },
                     [](GameApp& app) { app.storeSession(std::make_unique<MSG_VALTOKEN>()); }},
        CACHED("team training", G::TrainingTeams, buffTeamList, MSG_BUFFTEAM_LIST),
        CACHED("home news", G::None, homeInfoList, MSG_HOMEINFO_LIST),
        CACHED("unread mail", G::None, unreadInfo, MSG_UNREADMAIL_RESPONSE),
    };
#undef CACHED
    return records;
}

void GameApp::cleanGroup(CacheGroup group) {
    for (const CachedRecord& record : cachedRecords()) {
        if (record.group == group) record.drop(*this);
    }
}

void GameApp::cleanRoleInfo() { cleanGroup(CacheGroup::Role); }
void GameApp::cleanLineList() { cleanGroup(CacheGroup::LineUp); }
void GameApp::cleanCardList() { cleanGroup(CacheGroup::Cards); }
void GameApp::cleanCareerCardList() { cleanGroup(CacheGroup::CareerCards); }
void GameApp::cleanCareerPlayerInfo() { cleanGroup(CacheGroup::CareerPlayer); }
void GameApp::cleanTrainerCard() { cleanGroup(CacheGroup::Trainers); }
void GameApp::cleanPropsList() { cleanGroup(CacheGroup::Items); }
void GameApp::cleanSkillList() { cleanGroup(CacheGroup::SkillCards); }
void GameApp::cleanJokerList() { cleanGroup(CacheGroup::Fragments); }
void GameApp::cleamCareerPropsList() { cleanGroup(CacheGroup::CareerItems); }
void GameApp::cleanCareerSkillList() { cleanGroup(CacheGroup::CareerSkills); }
void GameApp::cleanBuffList() { cleanGroup(CacheGroup::TrainingTeams); }
void GameApp::cleanTeamInfo() { cleanGroup(CacheGroup::TeamList); }
void GameApp::cleanActInfo() { cleanGroup(CacheGroup::Activity); }
void GameApp::cleanLoginRes() { cleanGroup(CacheGroup::LoginClubs); }

void GameApp::cleanCache() {
    for (const CachedRecord& record : cachedRecords()) {
        if (record.group != CacheGroup::LoginClubs) record.drop(*this);
    }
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

namespace {

template <size_t Slot>
int freeRead(GameApp& app) {
    return app.freeInts[Slot];
}

template <size_t Slot>
void freeWrite(GameApp& app, int value) {
    app.freeInts[Slot] = value;
}

template <size_t... Slots>
void addFreeSlots(std::vector<GameApp::IntValue>& rows, std::index_sequence<Slots...>) {
    (rows.push_back({kFreeIntFirst + int(Slots), &freeRead<Slots>, &freeWrite<Slots>}), ...);
}

}  // namespace

const std::vector<GameApp::IntValue>& GameApp::intValues() {
    // Reads and writes of the role record and the unread counts do nothing
    // while the record is missing.
    static const std::vector<IntValue> values = [] {
        std::vector<IntValue> rows = {
            {0, [](GameApp& a) { return a.roleInfo ? int(a.roleInfo->iLoginDays) : 0; },
             [](GameApp& a, int v) {
                 if (a.roleInfo) a.roleInfo->bMonthCard = uint8_t(v);
             }},
            {1, [](GameApp& a) { return a.roleInfo ? int(a.roleInfo->iVip) : 0; },
             [](GameApp& a, int v) {
                 if (a.unreadInfo) a.unreadInfo->arrUnread[kUnreadAchievements] = uint8_t(v);
             }},
            // Id 2 writes the slot id 6 reads.
            {2, [](GameApp& a) { return a.serverId; }, [](GameApp& a, int v) { a.m_storedInts[2] = v; }},
            {3, [](GameApp& a) { return a.roleInfo ? int(a.roleInfo->iMonthCardDays) : 0; },
             [](GameApp& a, int) { a.cleanJokerList(); }},
            {4, [](GameApp& a) { return a.roleInfo ? int(a.roleInfo->bMonthCard) : 0; }, nullptr},
            {5, [](GameApp& a) { return a.unreadInfo ? int(a.unreadInfo->arrUnread[kUnreadAchievements]) : 0; },
             nullptr},
            {6, [](GameApp& a) { return a.m_storedInts[2]; }, nullptr},
            {7, [](GameApp&) { return GameUtil::getTimes(); }, nullptr},
            {8, storedRead<8>, storedWrite<8>},
            {9, storedRead<9>, storedWrite<9>},
            // Server now: the absolute server time of the last sync moved on
            // by the local seconds since (summed in that order: a real server
            // time plus a real local time does not fit an int).
            {10, [](GameApp& a) { return a.serverTimeSync + (GameUtil::getTimes() - a.syncLocalTime); }, nullptr},
            {11, [](GameApp& a) { return a.roleInfo ? int(a.roleInfo->iLevel) : 0; }, nullptr},
            {12, [](GameApp& a) { return a.elapsedOff; }, [](GameApp& a, int v) { a.elapsedOff = v; }},
            {13, storedRead<13>, storedWrite<13>},
            {14, [](GameApp& a) { return a.roleInfo ? int(a.roleInfo->iRoleValue12) : 0; }, storedWrite<14>},
            {15, [](GameApp& a) { return a.unreadInfo ? int(a.unreadInfo->arrUnread[kUnreadSecondActivity]) : 0; },
             nullptr},
            {16, storedRead<16>, storedWrite<16>},
            {17, [](GameApp& a) { return a.screenRatioFlag; }, storedWrite<17>},
            {18, [](GameApp&) { return 2; }, storedWrite<18>},
            // A hand-over value: read once.
            {19,
             [](GameApp& a) {
                 const int value = a.m_storedInts[20];
                 a.m_storedInts[20] = 0;
                 return value;
             },
             storedWrite<19>},
            {20,
             [](GameApp& a) {
                 const int now = GameUtil::getNowServerTime();
                 a.m_storedInts[21] = now;
                 return now;
             },
             storedWrite<20>},
            {21, nullptr, storedWrite<21>},
            {22, [](GameApp& a) { return a.roleInfo ? int(a.roleInfo->iCareerHelpStep) : 0; },
             [](GameApp& a, int v) {
                 if (a.roleInfo) a.roleInfo->iCareerHelpStep = uint8_t(v);
             }},
            {23, storedRead<23>, storedWrite<23>},
            {24, nullptr, storedWrite<24>},
            {25, storedRead<25>, storedWrite<25>},
        };
        // Ids 100-110: free slots the scripts keep their own numbers in.
        addFreeSlots(rows, std::make_index_sequence<kFreeIntLast - kFreeIntFirst + 1>());
        return rows;
    }();
    return values;
}

const std::vector<GameApp::BoolValue>& GameApp::boolValues() {
    static const std::vector<BoolValue> values = {
        // The flag written is ignored: the account must be completed.
        {0, nullptr, [](GameApp& a, bool) { a.accountPending = true; }},
        {1, [](const GameApp& a) { return a.m_storedFlag; }, [](GameApp& a, bool flag) { a.m_storedFlag = flag; }},
        // The 51048 reply's elapsed seconds, moved on by the local seconds
        // since it arrived, while the event counter is switched on.
        {2,
         [](const GameApp& a) {
             if (a.elapsedSync < 0 || a.elapsedOff != 0) return false;
             return a.elapsedSync + (GameUtil::getTimes() - a.syncLocalTime) < kSecondsPerDay;
         },
         [](GameApp& a, bool) { a.cleanActInfo(); }},
        {3,
         [](const GameApp& a) {
             if (a.serverTimeSync < 0) return false;
             const int hour =
                 engine::Clock::localTime(int64_t(a.serverTimeSync) + (GameUtil::getTimes() - a.syncLocalTime)).tm_hour;
             return hour == 20 || hour == 21;
         },
         nullptr},
        {4, [](const GameApp&) { return engine::SettingsStore::getInstance()->getBoolForKey("bEffShow", false); },
         nullptr},
        {22, [](const GameApp& a) { return a.roleInfo && a.roleInfo->iCareerHelpStep < 9; }, nullptr},
    };
    return values;
}

const std::vector<GameApp::TextValue>& GameApp::textValues() {
    static const std::vector<TextValue> values = {
        {0, [](const GameApp& a) { return a.valToken ? a.valToken->sKey : std::string(); }, nullptr},
        {1, [](const GameApp& a) { return a.deviceAddress; }, nullptr},
        // Id 2 shows the title banner over the running scene: scripts hand
        // over the title text a reply of theirs carried.
        {2, nullptr,
         [](GameApp&, const std::string& text) {
             TitleBanner::showOver(engine::Director::getInstance()->getRunningScene(), text);
         }},
    };
    return values;
}

namespace {

template <typename Row>
const Row* rowOf(const std::vector<Row>& rows, int id) {
    auto found = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace

int GameApp::getInt(int id) {
    const IntValue* row = rowOf(intValues(), id);
    return row && row->get ? row->get(*this) : 0;
}

void GameApp::setIntValue(int id, int value) {
    const IntValue* row = rowOf(intValues(), id);
    if (row && row->set) row->set(*this, value);
}

int GameApp::storedInt(int id) const {
    if (id == 12) return elapsedOff;
    if (id < 0 || id >= kStoredInts) return 0;
    return m_storedInts[size_t(id)];
}

bool GameApp::getBool(int id) const {
    const BoolValue* row = rowOf(boolValues(), id);
    return row && row->get ? row->get(*this) : false;
}

void GameApp::setBoolValue(int id, bool flag) {
    const BoolValue* row = rowOf(boolValues(), id);
    if (row && row->set) row->set(*this, flag);
}

std::string GameApp::getString(int id) const {
    const TextValue* row = rowOf(textValues(), id);
    return row && row->get ? row->get(*this) : std::string();
}

void GameApp::setStringValue(int id, const std::string& text) {
    const TextValue* row = rowOf(textValues(), id);
    if (row && row->set) row->set(*this, text);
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

void GameApp::storeSession(std::unique_ptr<MSG_VALTOKEN> record) {
    valToken = std::move(record);
    NetSession::setKey(valToken ? valToken->sKey : std::string());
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
    // The folder of the anchor picture goes first; without the picture there
    // is no folder to add (its bare name is no folder).
    const std::string anchor = files->resolve("tempbg.png");
    const size_t slash = anchor.rfind('/');
    if (slash != std::string::npos && files->isFileExist(anchor)) files->addSearchPath(anchor.substr(0, slash + 1), true);
    for (const char* folder : kResourceFolders) files->addResolutionFolder(folder, true);

    resetAll();
    writeFirstRunSettings();

    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    const std::string key = settings->getStringForKey(kResourceKeySetting, kDefaultResourceKey);
    const std::string sign = settings->getStringForKey(kResourceSignSetting, kDefaultResourceSign);
    ResourcesDecode::sharedDecode()->setXXTeaKey(key.data(), int(key.size()), sign.data(), int(sign.size()));

    applyHostSettings();
    // Every screen's reply polling shows its dialogs as the toolkit draws them.
    DialogPollingUi::install();
    registerScreenRoutes();

    if (engine::Scene* welcome = JumpTable::createScene(JumpTable::kWelcomeScreen, false)) director->runWithScene(welcome);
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
                JumpTable::replaceWith(JumpTable::kLoginScreen);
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
