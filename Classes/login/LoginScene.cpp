/*
 * Runs the login screen from file update to the next scene. It asks the gate for the server list,
 * then asks the chosen server for the user's clubs, and finally requests a session for the
 * selected club. Replies arrive through update, which polls each frame and hands each one to its
 * handler; the handlers start the following step. The logged-in flag and partner keys live in the
 * settings stores, the club list in the app object, and the server list in this layer. The server
 * address is shared app state, so it must be set before each request.
 */
#include "login/LoginScene.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "app/AppNatives.h"
#include "app/GameApp.h"
#include "app/HostServices.h"
#include "app/SecureSettings.h"
#include "base/Log.h"
#include "director/Director.h"
#include "label/TextLabel.h"
#include "login/CCNoticeLayer.h"
#include "login/CCRegLayer.h"
#include "login/CCServerLayer.h"
#include "login/LoginClubList.h"
#include "login/LoginPollingUi.h"
#include "login/LoginUpdateStep.h"
#include "menu/Menu.h"
#include "net/CCMutableData.h"
#include "net/NetConfig.h"
#include "net/ReplyPoller.h"
#include "net/SocketClient.h"
#include "net/records/LoginRecords.h"
#include "node/Scene.h"
#include "platform/Clock.h"
#include "platform/PlistReader.h"
#include "platform/SettingsStore.h"
#include "public/toolkit/CCDialog.h"
#include "public/toolkit/GameUtil.h"
#include "public/toolkit/JumpTable.h"
#include "public/toolkit/LoadingLayer.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/toolkit/SoundUtil.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"
#include "sprite/TextureCache.h"
#include "widgets/Armature.h"
#include "widgets/ParticleSystem.h"

namespace {

constexpr const char* kLabelFont = "Arial-BoldMT";
constexpr int kZWaitLayer = 3;
constexpr int kZDialog = 5;
constexpr int kZListHolder = 3;
constexpr int kZAccountDialog = 3;
constexpr const char* kArmatureConfig = "denglu5.ExportJson";
// The compressed-texture key: a setting of the build (32 hexadecimal
// digits, four 32-bit parts), never a value in the sources, never logged.
constexpr const char* kTextureKeySetting = "kTextureKey";

struct PartnerToken {
    std::string userId;
    std::string token;
    std::string userName;
    std::string channelId;
};

// One slot for the whole program, holding a token that arrived while no login layer could take it.
// A newer token replaces the older one.
std::unique_ptr<PartnerToken>& pendingToken() {
    static std::unique_ptr<PartnerToken> pending;
    return pending;
}

// Starts out empty, so a caller has to test it before calling it.
LoginScene::SceneFactory& teamCreationScene() {
    static LoginScene::SceneFactory factory;
    return factory;
}

// Writes the length in two bytes and then the raw text with no terminator: "abc" goes out as the
// length 3 followed by three bytes. Empty text still writes its zero length, which keeps later
// fields in place.
void addText(CCMutableData& request, const std::string& text) {
    request.addBytes(static_cast<unsigned int>(text.size()), 2);
    request.addString(text.data(), static_cast<int>(text.size()));
}

// Must be the last step of building a request. The length is read before the head is added, so it
// counts the fields but not its own two bytes, and the request then passes to the socket client.
void send(std::unique_ptr<CCMutableData> request) {
    request->addHeadLength(static_cast<unsigned int>(request->getLength()), 2);
    SocketClient::sendData(std::move(request));
}

std::string readVersion() {
    const engine::Value info = engine::PlistReader::readDictionaryFromFile("Info.plist");
    return info.valueForKey("CFBundleVersion");
}

}  // namespace

engine::Scene* LoginScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoginScene* layer = LoginScene::create()) scene->addChild(layer, 0, kTag);
    return scene;
}

LoginScene* LoginScene::create() {
    return engine::createAutoreleased<LoginScene>();
}

void LoginScene::setTeamCreationScene(SceneFactory factory) {
    teamCreationScene() = std::move(factory);
}

LoginScene::~LoginScene() = default;

bool LoginScene::init() {
    if (!engine::Layer::init()) return false;
    pApp = GameApp::getInstance();
    pSettings = engine::SettingsStore::getInstance();
    // Runs before buildBackdrop, so that the key is already set when the screen's pictures are
    // loaded.
    applyTextureKey();
    iServerListTime = 0;
    iClubPanelRequest = 0;
    bLoginMode = 0;
    m_relabel = false;
    iChoseClubId = 0;
    SoundUtil::shareSoundUtil()->playBgMusic(SoundUtil::kMenuMusic);
    pointAtGate();
    buildBackdrop();
    return true;
}

void LoginScene::applyTextureKey() {
    const std::string hex = pSettings->getStringForKey(kTextureKeySetting, "");
    // A missing or malformed setting leaves the texture cache as it was. The digit test is needed
    // because strtoul stops quietly at a bad character and would yield a wrong part instead of an
    // error.
    if (hex.size() != 32 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return;
    uint32_t parts[4];
    for (int i = 0; i < 4; ++i) {
        // Each part takes eight digits in order, so part 1 reads digits 8 to 15. Eight hexadecimal
        // digits fill exactly 32 bits.
        parts[i] = static_cast<uint32_t>(std::strtoul(hex.substr(size_t(i) * 8, 8).c_str(), nullptr, 16));
    }
    engine::TextureCache::getInstance()->setCompressedTextureKey(parts[0], parts[1], parts[2], parts[3]);
}

void LoginScene::buildBackdrop() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    // The large backdrop is opaque: 16 bits suffice, and the default comes back at once.
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGB565);
    engine::Sprite* back = engine::Sprite::create("login_bg.png");
    engine::Texture::setDefaultPixelFormat(engine::Texture::PixelFormat::RGBA8888);
    if (back) {
        back->setPosition(centre);
        addChild(back);
    }
    const struct {
        const char* file;
        float dx, dy;
    } particles[] = {{"load_piao.plist", -251, 218}, {"load_piao1.plist", -30, 255},
                     {"load_dian.plist", -230, -95}, {"load_light.plist", -525, 275}};
    for (const auto& p : particles) {
        if (engine::ParticleSystem* system = engine::ParticleSystem::create(p.file)) {
            system->setPosition(centre.x + p.dx, centre.y + p.dy);
            addChild(system);
        }
    }
    // The armature data has to be loaded before the figure is created by name. onExit unloads it
    // under the same config name.
    engine::ArmatureLibrary::getInstance()->loadArmature("denglu50.png", "denglu50.plist", kArmatureConfig);
    if (engine::Armature* figure = engine::Armature::create("denglu5")) {
        figure->setPosition(centre);
        figure->getAnimation()->playMovement(0, engine::ArmaturePlayer::kDefault, engine::ArmaturePlayer::kDefault, 1);
        addChild(figure, 0, kTagArmature);
    }
    if (engine::Sprite* logo = engine::Sprite::create("login_logo.png")) {
        logo->setPosition(win.width - 200, win.height - 180);
        addChild(logo, 1);
    }
    if (engine::TextLabel* status = engine::TextLabel::create("检查更新..", kLabelFont, 30)) {
        status->setPosition(getContentSize().width - 346, 80);
        addChild(status, 2, kTagStatus);
    }
}

void LoginScene::onEnter() {
    engine::Layer::onEnter();
    AppNatives::getInstance()->setTokenReceiver(this);
    scheduleUpdate();
    // Every arrival at the login screen starts from a clean session. Done on
    // the first entering, not when the scene is built, so the screen being
    // replaced still finds its records during its last frame; entering again
    // (after a pushed scene) keeps the session being built.
    if (!m_arrived) {
        m_arrived = true;
        pApp->cleanCache();
        sStoragePath.clear();
        scheduleOnce(&LoginScene::updateFiles, kUpdateDelay);
    }
}

void LoginScene::onExit() {
    AppNatives::getInstance()->withdrawTokenReceiver(this);
    unscheduleUpdate();
    // The figure goes first, so no node is still playing the armature data when it is unloaded.
    removeChildByTag(kTagArmature, true);
    engine::ArmatureLibrary::getInstance()->unloadArmature(kArmatureConfig);
    engine::Layer::onExit();
}

void LoginScene::updateFiles(float) {
    auto* step = dynamic_cast<LoginUpdateStep*>(getChildByTag(LoginUpdateStep::kTag));
    // The step node is looked up by tag and reused, so a repeated call does not add a second one.
    // If it cannot be made, the login screen is built at once.
    if (!step && (step = LoginUpdateStep::create(this, this))) addChild(step, 0, LoginUpdateStep::kTag);
    if (step) {
        step->updateFiles();
    } else {
        initLogin();
    }
}

// Puts the screen into its logged-out state and asks for the server list. The flag and keys are
// cleared before the kept token is applied further down; the other way round, that token would be
// wiped.
void LoginScene::initLogin() {
    for (int tag : {1006, 1007, 1005, 1008, 1009}) removeChildByTag(tag, true);

    pApp->loginClubList.reset();
    pSettings->setBoolForKey("KEY_LOGIN", false);
    pSettings->setStringForKey("KEY_USERNAME", "");
    clearPartnerKeys();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The menu is built once and kept when this runs again; otherwise there would be two sets of
    // buttons under the same tags.
    if (!getChildByTag(kTagMenu)) {
        engine::Menu* menu = engine::Menu::create();
        if (menu) {
            menu->setPosition(0, 0);
            addChild(menu, 2, kTagMenu);
            const engine::MenuHandler press = MENU_HANDLER(LoginScene::doMenu);
            if (MyMenuItem* login = MyMenuItem::createWithoutAnim("login_btn_blue.png", this, press)) {
                login->setPosition(100, 50);
                login->addString(pSettings->getBoolForKey("KEY_LOGIN", false) ? "注销登录" : "登录&注册", 20);
                menu->addChild(login, 0, kTagLoginButton);
            }
            if (MyMenuItem* start = MyMenuItem::createWithoutAnim("login_btn_yellow.png", this, press)) {
                start->setPosition(win.width - 200, 100);
                start->addString("开始游戏", 58);
                menu->addChild(start, 0, kTagStart);
            }
        }
    }
    // On the first run -1 marks that no server has been chosen, which makes pickServer go by the
    // servers' states.
    if (!pSettings->getBoolForKey("bNotFirst", false)) {
        pSettings->setBoolForKey("bNotFirst", true);
        pSettings->setIntegerForKey("server_id", -1);
    }
    pSettings->flush();
    char version[96];
    std::snprintf(version, sizeof version, "v%s", pSettings->getStringForKey("current-version-code", "").c_str());
    if (engine::TextLabel* label = engine::TextLabel::create(version, kLabelFont, 20)) {
        label->setColor(engine::Rgb(157, 159, 217));
        label->setPosition(win.width - 80, win.height - 45);
        addChild(label);
    }
    if (pApp->accountPending) {
        if (pApp->loginClubList) {
            if (CCRegLayer* account = CCRegLayer::create()) {
                account->pDelegate = this;
                addChild(account, kZAccountDialog, kTagDialog);
            }
        } else {
            pApp->accountPending = false;
        }
    }
    // A token that came before this layer was ready counts now, on the
    // logged-out state just built.
    applyPendingToken();
    // A token applied just above could not be used yet if there is no server list. The list
    // requested here lets initSer ask for the clubs with it.
    getSer();
}

void LoginScene::applyPendingToken() {
    // Moving the pointer out empties the slot before setToken runs, so a kept token is applied
    // once at most.
    if (std::unique_ptr<PartnerToken> pending = std::move(pendingToken())) {
        setToken(pending->userId, pending->token, pending->userName, pending->channelId);
    }
}

// Touches neither the logged-in flag nor the channel id, and does not flush. Both callers clear
// the flag and flush the settings themselves.
void LoginScene::clearPartnerKeys() {
    SecureSettings::setString(SecureSettings::kPassword, "");
    SecureSettings::setString(SecureSettings::kPartnerToken, "");
    pSettings->setStringForKey("KEY_USERNAME", "");
    pSettings->setStringForKey("KEY_USERID", "");
    pSettings->setStringForKey("mirlopusername", "");
}

// Needed before each server list request, because pointAtChosen redirects the same app-wide
// address to a game server.
void LoginScene::pointAtGate() {
    const NetConfig::Values net = NetConfig::get();
    pApp->setServer(net.gateHost, net.gatePort);
}

void LoginScene::showWaitLayer() {
    // The tag lookup keeps it to one wait layer, even when one request follows another before the
    // first layer is gone.
    if (getChildByTag(LoadingLayer::kTag)) return;
    if (LoadingLayer* wait = LoadingLayer::createLoading()) addChild(wait, kZWaitLayer, LoadingLayer::kTag);
}

// Packs the version into 16 bits, splitting at the last dot: "1.25" gives 1 * 10000 + 25 * 100 =
// 12500. In "1.2.3" the first number stops at its dot, giving 10300. Without a dot the second
// number is 0, and larger results wrap: "7.0" gives 70000 - 65536 = 4464.
unsigned LoginScene::versionCode(const std::string& version) {
    const size_t dot = version.rfind('.');
    const std::string major = dot == std::string::npos ? version : version.substr(0, dot);
    const std::string minor = dot == std::string::npos ? std::string() : version.substr(dot + 1);
    const unsigned long a = std::strtoul(major.c_str(), nullptr, 10);
    const unsigned long b = std::strtoul(minor.c_str(), nullptr, 10);
    return static_cast<unsigned>((a * 10000 + b * 100) & 0xFFFF);
}

void LoginScene::getSer() {
    pointAtGate();
    showWaitLayer();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kServerListRequest, 2);
    request->addBytes(versionCode(readVersion()), 2);
    send(std::move(request));
}

// The entry belongs to pServerList, so the pointer must not be kept past the next server list
// reply, which replaces the list. Callers have to expect null.
const MSG_SERVER_INFO* LoginScene::chosenServer() const {
    return pServerList ? pServerList->getServer(iServerIndex) : nullptr;
}

// Moves the address, partner login id and server id together, so that they describe the same
// server. On false none of them has changed.
bool LoginScene::pointAtChosen() {
    const MSG_SERVER_INFO* entry = chosenServer();
    if (!entry) return false;
    pApp->setServer(entry->sAddress, entry->iPort);
    pApp->partnerLoginId = static_cast<int>(entry->iLoginId);
    pApp->serverId = entry->iServerId;
    return true;
}

// Prefers the saved index, then the first server in state 4, then index 0. A saved 12 with only 10
// servers falls through to the state search. The result is 0 for an empty list too, so it is not
// proof that an entry exists.
int LoginScene::pickServer() const {
    const int count = pServerList ? static_cast<int>(pServerList->arrServer.size()) : 0;
    const int saved = pSettings->getIntegerForKey("server_id", -1);
    if (saved >= 0 && saved < count) return saved;
    for (int i = 0; i < count; ++i) {
        if (pServerList->arrServer[size_t(i)].iState == 4) return i;
    }
    return 0;
}

void LoginScene::showServerName() {
    auto* name = dynamic_cast<engine::TextLabel*>(getChildByTag(kTagServerName));
    const MSG_SERVER_INFO* entry = chosenServer();
    if (name) name->setString(entry ? entry->sName : "");
}

// Meant for the first list only: it adds the server panel, name and button without looking for
// earlier ones. Later lists reuse these nodes through showServerName.
void LoginScene::initSer() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    constexpr float kPanelY = 220;
    if (engine::Sprite* panel = engine::Sprite::create("login_server_bg.png")) {
        panel->setPosition(win.width - 200, kPanelY);
        addChild(panel, 1);
    }
    iServerIndex = pickServer();
    const MSG_SERVER_INFO* entry = chosenServer();
    if (engine::TextLabel* name = engine::TextLabel::create(entry ? entry->sName : "", kLabelFont, 30)) {
        name->setPosition(win.width - 280, kPanelY);
        addChild(name, 2, kTagServerName);
    }
    engine::Node* menu = getChildByTag(kTagMenu);
    if (menu) {
        if (MyMenuItem* pick = MyMenuItem::createWithFileName("login_btn_yellow.png", this,
                                                              MENU_HANDLER(LoginScene::doMenu))) {
            pick->setPosition(win.width - 90, kPanelY);
            // Hides the button's own picture, so the caption appears over the panel placed behind
            // it.
            if (engine::Node* image = pick->getNormalImage()) image->setOpacity(0);
            pick->addString("点击选区", 30);
            menu->addChild(pick, 0, kTagServerButton);
        }
    }
    changeClubList();
}

void LoginScene::upDateServer(float) {
    const int elapsed = GameUtil::getTimes() - iServerListTime;
    // Asks again only if the list is older than the interval, no socket is in use and no child
    // carries the dialog tag. If a condition fails, nothing is queued; the next scheduled call
    // tests again.
    if (elapsed > kRefreshSeconds && !SocketClient::sockClient() && !getChildByTag(kTagDialog)) getSer();
}

void LoginScene::doChoseServer(int index) {
    const int count = pServerList ? static_cast<int>(pServerList->arrServer.size()) : 0;
    // The list may have been replaced while the dialog was open, so the reported index is checked
    // against the current one.
    if (index < 0 || index >= count) return;
    iServerIndex = index;
    // What is saved is the position in the list, which is also how pickServer and the server
    // dialog read it back.
    pSettings->setIntegerForKey("server_id", index);
    pSettings->flush();
    showServerName();
    changeClubList();
}

// Does nothing while logged out. Otherwise it fetches the clubs for display: the request mark
// makes handleClubList fill the club panel instead of going straight on to a session.
void LoginScene::changeClubList() {
    if (!pSettings->getBoolForKey("KEY_LOGIN", false)) return;
    iClubPanelRequest = kClubPanelRequest;
    bLoginMode = 1;
    valToken();
}

void LoginScene::valToken() {
    // Without a server list there is nowhere to ask yet: the list's arrival
    // asks (initSer calls changeClubList).
    if (!pointAtChosen()) return;
    showWaitLayer();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kClubListRequest, 2);
    // The fields go out in a fixed order after the request number: token, user id, device id,
    // channel id. Each carries its own length, so an unset one is sent as empty text rather than
    // skipped.
    addText(*request, SecureSettings::getString(SecureSettings::kPartnerToken));
    addText(*request, pSettings->getStringForKey("KEY_USERID", ""));
    addText(*request, HostServices::getInstance()->getUUID());
    addText(*request, pSettings->getStringForKey("KEY_CHANNELID", ""));
    send(std::move(request));
}

void LoginScene::openListDialog(engine::Node* dialog) {
    if (!dialog) return;
    // Removing the previous holder first keeps at most one list dialog open.
    removeChildByTag(kTagListHolder, true);
    LoadingLayer* holder = LoadingLayer::create();
    if (!holder) return;
    // The dialog sits inside a LoadingLayer, which logindialog::close recognises as the parent and
    // removes together with it.
    holder->addChild(dialog, 0, kTagDialog);
    addChild(holder, kZListHolder, kTagListHolder);
}

void LoginScene::doMenu(engine::RefCounted* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // Until a server list exists every button just requests one, since each action below depends
    // on a chosen server.
    if (!pServerList) {
        getSer();
        return;
    }
    switch (item->getTag()) {
    case kTagStart:
        if (!checkSerStates()) return;
        if (pSettings->getBoolForKey("KEY_LOGIN", false)) {
            bLoginMode = 1;
            // With a club list at hand, the selected club can ask for its session directly.
            // Without one the clubs are fetched first, and the reply carries on from there.
            if (pApp->loginClubList) {
                doUpdateTokenInSer();
            } else {
                valToken();
            }
        } else {
            callKeldLogin();
        }
        break;
    case kTagServerButton:
        if (CCServerLayer* dialog = CCServerLayer::createWithInfo(pServerList.get())) {
            dialog->pDelegate = this;
            openListDialog(dialog);
        }
        break;
    case kTagLoginButton:
        if (pSettings->getBoolForKey("KEY_LOGIN", false)) {
            doLogout();
        } else {
            callKeldLogin();
        }
        break;
    case kTagSwitchClub:
        if (LoginClubList* dialog = LoginClubList::createWithInfo(pApp->loginClubList.get())) {
            dialog->pDelegate = this;
            dialog->setPosition(0, 0);
            openListDialog(dialog);
        }
        break;
    default:
        break;
    }
}

// States 5 and 6 yield a text and any other state an empty string, which checkSerStates takes as
// open. Day 3 at 9:05 local time is written as "3日09:05".
std::string LoginScene::openingText(int state, uint32_t openTime) {
    const char* format = state == 5 ? "服务器正在维护中,预计开放时间%s" : state == 6 ? "服务器尚未开放,预计开放时间%s" : nullptr;
    if (!format) return "";
    const std::tm local = engine::Clock::localTime(openTime);
    char when[48];
    std::snprintf(when, sizeof when, "%d日%02d:%02d", local.tm_mday, local.tm_hour, local.tm_min);
    char text[160];
    std::snprintf(text, sizeof text, format, when);
    return text;
}

// True lets the start go ahead. A closed server shows its text and returns false, as does a
// missing entry, though without a dialog.
bool LoginScene::checkSerStates() {
    const MSG_SERVER_INFO* entry = chosenServer();
    if (!entry) return false;
    const std::string text = openingText(entry->iState, entry->iOpenTime);
    if (text.empty()) return true;
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) addChild(dialog, kZDialog);
    // Fetches a fresh list if the current one is old enough, so that a server opened since can be
    // recognised.
    upDateServer(0);
    return false;
}

void LoginScene::callKeldLogin() {
    // Comes first because it also sets the partner login id that is passed to the host's login
    // below.
    if (!pointAtChosen()) return;
    HostServices* host = HostServices::getInstance();
    if (host->rtnActivity()) host->login(pApp->partnerLoginId);
}

void LoginScene::setToken(const std::string& userId, const std::string& token, const std::string& userName,
                          const std::string& channelId) {
    // All values are stored before changeClubList runs, because valToken reads the token and ids
    // back from the stores instead of taking them as arguments.
    SecureSettings::setString(SecureSettings::kPartnerToken, token);
    pSettings->setStringForKey("KEY_USERID", userId);
    pSettings->setStringForKey("mirlopusername", userName);
    pSettings->setStringForKey("KEY_CHANNELID", channelId);
    pSettings->setBoolForKey("KEY_LOGIN", true);
    pSettings->flush();
    // The caption is not changed here but in the next update, which replaces the button's text and
    // clears this mark.
    m_relabel = true;
    changeClubList();
}

void LoginScene::keepPendingToken(const std::string& userId, const std::string& token, const std::string& userName,
                                  const std::string& channelId) {
    // Nothing is written to the settings yet; that happens when applyPendingToken hands the values
    // to setToken.
    pendingToken() = std::make_unique<PartnerToken>(PartnerToken{userId, token, userName, channelId});
}

bool LoginScene::hasPendingToken() {
    return pendingToken() != nullptr;
}

void LoginScene::dropPendingToken() {
    pendingToken().reset();
}

namespace {

// A token receiver that needs no login layer: it puts the token in the pending slot and starts no
// request.
class PendingTokenKeeper : public LoginTokenReceiver {
public:
    void setToken(const std::string& userId, const std::string& token, const std::string& userName,
                  const std::string& channelId) override {
        LoginScene::keepPendingToken(userId, token, userName, channelId);
    }
};

}  // namespace

LoginTokenReceiver* LoginScene::pendingTokenKeeper() {
    // The static object lives until the program ends, so the returned pointer stays valid and the
    // caller must not delete it.
    static PendingTokenKeeper keeper;
    return &keeper;
}

// One setting per server and account: server 3 with account 42 gives "bMirlopChoose_3_42". Ids
// above 2147483647 print as negative numbers but still give distinct keys.
std::string LoginScene::clubKey(int serverId, uint32_t accountId) {
    char key[64];
    std::snprintf(key, sizeof key, "%s_%d_%d", "bMirlopChoose", serverId, static_cast<int>(accountId));
    return key;
}

// Rebuilds the club panel from the current club list and can be called repeatedly, as it first
// removes what it added before. With no clubs the chosen id stays 0, and a single club is chosen
// without a panel.
void LoginScene::showClubLogin() {
    removeChildByTag(kTagClubPanel, true);
    if (engine::Node* menu = getChildByTag(kTagMenu)) menu->removeChildByTag(kTagSwitchClub, true);
    iChoseClubId = 0;
    const MSG_LOGINCLUBLIST* list = pApp->loginClubList.get();
    if (!list || list->arrClub.empty()) return;
    if (list->arrClub.size() == 1) {
        iChoseClubId = list->arrClub[0].iClubId;
        return;
    }
    const MSG_SERVER_INFO* entry = chosenServer();
    const std::string key = clubKey(entry ? entry->iServerId : 0, list->iUserId);
    // Club ids are unsigned but the settings hold signed integers; casting both ways brings the
    // same 32 bits back. Club ids are compared with 0 when nothing was saved.
    const uint32_t remembered = static_cast<uint32_t>(pSettings->getIntegerForKey(key, 0));
    const MSG_LOGINCLUB_INFO* chosen = nullptr;
    for (const MSG_LOGINCLUB_INFO& club : list->arrClub) {
        if (club.iClubId == remembered) {
            chosen = &club;
            break;
        }
    }
    // Nothing remembered, or a club no longer in the list: the first club is taken and saved, so
    // the next call finds it.
    if (!chosen) {
        chosen = &list->arrClub[0];
        pSettings->setIntegerForKey(key, static_cast<int>(chosen->iClubId));
        pSettings->flush();
    }
    iChoseClubId = chosen->iClubId;

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    constexpr float kPanelY = 300;
    engine::Sprite* panel = engine::Sprite::create("login_server_bg.png");
    if (panel) {
        panel->setPosition(win.width - 200, kPanelY);
        addChild(panel, 1, kTagClubPanel);
        const engine::Size size = panel->getContentSize();
        if (engine::TextLabel* name = engine::TextLabel::create(chosen->sName, kLabelFont, 24)) {
            name->setPosition(size.width / 2 - 80, size.height / 2);
            panel->addChild(name);
        }
    }
    if (engine::Node* menu = getChildByTag(kTagMenu)) {
        if (MyMenuItem* change = MyMenuItem::createWithFileName("login_btn_yellow.png", this,
                                                                MENU_HANDLER(LoginScene::doMenu))) {
            change->setPosition(win.width - 90, kPanelY);
            if (engine::Node* image = change->getNormalImage()) image->setOpacity(0);
            change->addString("切换球队", 30);
            menu->addChild(change, 0, kTagSwitchClub);
        }
    }
}

void LoginScene::doChoseLoginClub(uint32_t clubId) {
    const MSG_LOGINCLUBLIST* list = pApp->loginClubList.get();
    const MSG_SERVER_INFO* entry = chosenServer();
    if (list) {
        // The choice reaches showClubLogin through this setting, so it has to be written before
        // that call. Picking a club updates the panel but sends no request.
        pSettings->setIntegerForKey(clubKey(entry ? entry->iServerId : 0, list->iUserId), static_cast<int>(clubId));
        pSettings->flush();
    }
    showClubLogin();
}

void LoginScene::doUpdateTokenInSer() {
    const MSG_LOGINCLUBLIST* list = pApp->loginClubList.get();
    // The && order matters: without a club list the app's server address is left alone.
    if (!list || !pointAtChosen()) return;
    pApp->loginClubId = static_cast<int>(iChoseClubId);
    showWaitLayer();
    auto request = std::make_unique<CCMutableData>();
    request->addBytes(kSessionRequest, 2);
    // Unlike the texts sent by addText, the token has a fixed width and no length of its own. The
    // numbers that follow take 4, 4, 1 and 4 bytes.
    request->addFixedString(list->sToken, MSG_LOGINCLUBLIST::kTokenBytes);
    request->addBytes(list->iUserId, 4);
    request->addBytes(list->iLoginTime, 4);
    request->addBytes(bLoginMode, 1);
    request->addBytes(iChoseClubId, 4);
    addText(*request, HostServices::getInstance()->getUUID());
    send(std::move(request));
}

void LoginScene::setLoginCaption(const char* text) {
    engine::Node* menu = getChildByTag(kTagMenu);
    auto* login = menu ? dynamic_cast<MyMenuItem*>(menu->getChildByTag(kTagLoginButton)) : nullptr;
    if (login) login->addString(text, 20);
}

void LoginScene::doLogout() {
    // Dropped before showClubLogin is called below, which then finds no list, removes the club
    // panel and its switch button, and resets the chosen club to 0.
    pApp->loginClubList.reset();
    pSettings->setBoolForKey("KEY_LOGIN", false);
    setLoginCaption("登录&注册");
    clearPartnerKeys();
    pSettings->flush();
    showClubLogin();
}

void LoginScene::update(float) {
    if (m_relabel) {
        setLoginCaption("注销登录");
        m_relabel = false;
    }
    // Takes at most one reply per frame, and only of the three kinds this screen requests. The
    // polling dialogs are placed by the scene form of LoginPollingUi.
    std::unique_ptr<MSG_HEAD> reply =
        ReplyPoller::poll(this, {kServerListRequest, kClubListRequest, kSessionRequest}, LoginPollingUi::scene());
    if (!reply) return;
    switch (reply->getMsId()) {
    case kServerListRequest: handleServerList(std::move(reply)); break;
    case kClubListRequest: handleClubList(std::move(reply)); break;
    case kSessionRequest: handleSession(std::move(reply)); break;
    default: break;
    }
}

void LoginScene::handleServerList(std::unique_ptr<MSG_HEAD> reply) {
    auto* list = dynamic_cast<MSG_SERVER_LIST*>(reply.get());
    if (!list) return;
    // Ownership is given up only after the cast succeeded, so a reply of the wrong type is still
    // freed by its pointer. The list is then taken over by pServerList.
    reply.release();
    // Must be read before the reset on the next line, after which there is a list in either case.
    const bool first = !pServerList;
    pServerList.reset(list);
    if (first) {
        // The notice carries the dialog tag, which makes upDateServer hold back its refreshes
        // while the notice is open.
        if (CCNoticeLayer* notice = CCNoticeLayer::create()) addChild(notice, kZDialog, kTagDialog);
        initSer();
        schedule(&LoginScene::upDateServer, kRefreshSeconds);
    } else if (iServerIndex >= static_cast<int>(pServerList->arrServer.size())) {
        // The list grew shorter: the chosen entry is gone, so choose again.
        iServerIndex = pickServer();
        showServerName();
    }
    // Stamped for first and later lists alike; upDateServer measures the list's age from here.
    iServerListTime = GameUtil::getTimes();
}

void LoginScene::handleClubList(std::unique_ptr<MSG_HEAD> reply) {
    // The old clubs go before the reply is looked at, so a failed or unexpected answer leaves no
    // club list for the start button to use.
    pApp->loginClubList.reset();
    auto* list = dynamic_cast<MSG_LOGINCLUBLIST*>(reply.get());
    if (!list) return;
    if (list->iResult == 0) {
        reply.release();
        pApp->loginClubList.reset(list);
        // A display request ends at the club panel. Otherwise the user was starting the game:
        // several clubs open the choice dialog, while one club or none goes straight on to the
        // session request.
        if (iClubPanelRequest == kClubPanelRequest) {
            showClubLogin();
        } else if (list->arrClub.size() > 1) {
            if (LoginClubList* dialog = LoginClubList::createWithInfo(list)) {
                dialog->pDelegate = this;
                dialog->setPosition(0, 0);
                openListDialog(dialog);
            }
        } else {
            iChoseClubId = list->arrClub.empty() ? 0 : list->arrClub[0].iClubId;
            doUpdateTokenInSer();
        }
        iClubPanelRequest = 0;
    } else if (list->iResult == 1) {
        if (CCDialog* dialog = CCDialog::creatWithModel("登录验证错误,请重新登录", CCDialog::DIALOG_SHOWMODE_WARN)) {
            addChild(dialog, kZDialog);
        }
        doLogout();
    }
}

void LoginScene::handleSession(std::unique_ptr<MSG_HEAD> reply) {
    auto* session = dynamic_cast<MSG_VALTOKEN*>(reply.get());
    if (!session) return;
    if (session->iResult == 0) {
        reply.release();
        // The app takes ownership here, yet the raw pointer is still read below. storeSession
        // therefore has to keep this same object alive.
        pApp->storeSession(std::unique_ptr<MSG_VALTOKEN>(session));
        engine::Scene* next = nullptr;
        // 0 leads to team creation, if a factory was set, and 1 to the home hub. With any other
        // value the session is stored but the screen stays.
        if (session->bHasTeam == 0) {
            if (teamCreationScene()) next = teamCreationScene()();
        } else if (session->bHasTeam == 1) {
            next = JumpTable::createScene(JumpTable::kHomeHub, false);
        } else {
            return;
        }
        if (next) {
            engine::Director::getInstance()->replaceScene(next);
        } else {
            engine::log("login: the next screen is not there yet");
        }
        return;
    }
    const char* text = session->iResult == 1 ? "您的登录已过期,请重新登录"
                       : session->iResult == 2 ? "登录验证错误,请重新登录"
                                               : nullptr;
    // Results other than 1 and 2 have no text and end here, which also keeps them from logging the
    // user out.
    if (!text) return;
    if (CCDialog* dialog = CCDialog::creatWithModel(text, CCDialog::DIALOG_SHOWMODE_WARN)) addChild(dialog, kZDialog);
    doLogout();
}
