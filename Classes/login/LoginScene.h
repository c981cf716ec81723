#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/LoginTokenReceiver.h"
#include "login/CCLoginClubListDelegate.h"
#include "login/CCRegLayerDelegate.h"
#include "login/CCServerDelegate.h"
#include "login/LoginUpdateListener.h"
#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"

namespace engine {
class Scene;
class SettingsStore;
}

class GameApp;
struct MSG_HEAD;
struct MSG_SERVER_INFO;
struct MSG_SERVER_LIST;

// The login screen's layer, held by its scene under kTag. It fetches the
// server list from the gate, lets the user pick a server, has the host run
// the partner login, asks the chosen server for the user's clubs, lets the
// user pick one and validates the session (10000); then it opens team
// creation or the home hub. While it is on stage it is the receiver of the
// host's partner login result.
//
// The requests carry no session key; the partner token and the login token
// go on the wire as the servers expect them and are never logged.
class LoginScene : public engine::Layer,
                   public CCServerDelegate,
                   public CCDialogDelegate,
                   public CCLoginClubListDelegate,
                   public LoginTokenReceiver,
                   public CCRegLayerDelegate,
                   public LoginUpdateListener {
public:
    static constexpr int kTag = 10000;

    // Children and menu items found again by these tags.
    static constexpr int kTagStart = 1000;
    static constexpr int kTagServerButton = 1001;
    static constexpr int kTagLoginButton = 1002;
    static constexpr int kTagServerName = 1003;
    static constexpr int kTagMenu = 1004;
    static constexpr int kTagStatus = 1007;
    static constexpr int kTagClubPanel = 1011;
    static constexpr int kTagSwitchClub = 1012;
    static constexpr int kTagArmature = 3000;
    // The announcement dialog and the two list dialogs (inside their holder).
    static constexpr int kTagDialog = 20000;
    // The plain wait layer that holds a list dialog; a child of the layer.
    static constexpr int kTagListHolder = 20001;

    static constexpr int kServerListRequest = 60005;
    static constexpr int kClubListRequest = 62021;
    static constexpr int kSessionRequest = 10000;
    static constexpr int kClubPanelRequest = 1010;
    static constexpr float kRefreshSeconds = 60;
    static constexpr float kUpdateDelay = 0.5f;

    static engine::Scene* scene();
    static LoginScene* create();

    // Where a validated session goes: team creation for a user without a
    // club (the team-creation screen registers it), the home hub (through
    // the router's table) otherwise. Null: the screen stays.
    using SceneFactory = std::function<engine::Scene*()>;
    static void setTeamCreationScene(SceneFactory factory);

    ~LoginScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    const char* describe() const override { return "LoginScene"; }

    // The partner login result: user id, partner token, partner user name,
    // channel id. Stores them (the token in protected storage), flushes the
    // settings, sets "KEY_LOGIN" and asks the chosen server for the clubs.
    void setToken(const std::string& userId, const std::string& token, const std::string& userName,
                  const std::string& channelId) override;

    // A token that arrived while no login layer was running is kept here
    // (latest wins) and applied by the next login layer once its controls
    // are built.
    static void keepPendingToken(const std::string& userId, const std::string& token, const std::string& userName,
                                 const std::string& channelId);
    static bool hasPendingToken();
    static void dropPendingToken();
    // The receiver that keeps such a token (AppNatives' standby receiver).
    static LoginTokenReceiver* pendingTokenKeeper();

    // The update step (LoginUpdateStep, a child of this layer): brings the
    // resources up to date, then calls initLogin.
    void updateFiles(float dt);
    void initLogin() override;
    void getSer();
    void initSer();
    void upDateServer(float dt);
    void changeClubList();
    void valToken();
    void doMenu(engine::RefCounted* sender);
    // Whether the chosen server takes a start (false after its dialog).
    bool checkSerStates();
    void callKeldLogin();
    void showClubLogin();
    void doUpdateTokenInSer();
    void doLogout() override;

    void doChoseServer(int index) override;
    void doChoseLoginClub(uint32_t clubId) override;

    // The 16-bit version code of "CFBundleVersion" ("1.2" gives 10200).
    static unsigned versionCode(const std::string& version);
    // The opening-time dialog's text for a state (5, 6; "" for others).
    static std::string openingText(int state, uint32_t openTime);
    // The key the chosen club is remembered under for a server and account.
    static std::string clubKey(int serverId, uint32_t accountId);

    // State the screen's behaviour turns on (tests read it).
    int serverIndex() const { return iServerIndex; }
    uint32_t chosenClubId() const { return iChoseClubId; }
    uint8_t loginMode() const { return bLoginMode; }
    int serverListTime() const { return iServerListTime; }
    const MSG_SERVER_LIST* serverList() const { return pServerList.get(); }
    bool relabelPending() const { return m_relabel; }

private:
    const MSG_SERVER_INFO* chosenServer() const;
    // Points GameApp at the chosen entry; false without one.
    bool pointAtChosen();
    void pointAtGate();
    void showWaitLayer();
    void setLoginCaption(const char* text);
    void openListDialog(engine::Node* dialog);
    int pickServer() const;
    void showServerName();
    void handleServerList(std::unique_ptr<MSG_HEAD> reply);
    void handleClubList(std::unique_ptr<MSG_HEAD> reply);
    void handleSession(std::unique_ptr<MSG_HEAD> reply);
    void clearPartnerKeys();
    void applyTextureKey();
    void buildBackdrop();
    void applyPendingToken();

    int iServerIndex = 0;
    GameApp* pApp = nullptr;
    std::unique_ptr<MSG_SERVER_LIST> pServerList;
    engine::SettingsStore* pSettings = nullptr;
    std::string sStoragePath;
    uint8_t bLoginMode = 0;
    bool m_relabel = false;
    int iClubPanelRequest = 0;
    int iServerListTime = 0;
    uint32_t iChoseClubId = 0;

    bool m_arrived = false;
};
