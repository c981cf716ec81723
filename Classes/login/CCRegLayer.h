#pragma once

#include <memory>
#include <string>

#include "node/ColorLayer.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "widgets/InputBox.h"

class CCRegLayerDelegate;
class GameApp;
struct MSG_HEAD;

// The game's own account dialog: log in, register or complete an account
// with a user name and password; in its manager form log out, set a secret
// question, change or recover the password. Every request goes to the gate
// server without a session key. The password digest is kept only through
// the protected credential store; no password, digest or token is logged.
class CCRegLayer : public engine::ColorLayer, public engine::InputBoxListener, public CCDialogDelegate {
public:
    enum Mode { kModeLogin = 0, kModeRegister = 1, kModeSetSecret = 2, kModeChangePassword = 3, kModeRecover = 4 };

    static constexpr int kTagPanel = 2000;
    static constexpr int kTagMenu = 2001;
    static constexpr int kTagClose = 1000;
    static constexpr int kTagLink = 1002;
    static constexpr int kTagBoxFirst = 3000;
    static constexpr int kTagBoxSecond = 3001;
    static constexpr int kTagOk = 3003;
    static constexpr int kTagLogout = 4000;
    static constexpr int kTagSetSecret = 4001;
    static constexpr int kTagChangePassword = 4002;
    static constexpr int kTagRecover = 4003;
    static constexpr int kTagCancel = 4004;
    static constexpr int kTagUserOk = 4005;
    // The answers it shows (one at a time under this tag).
    static constexpr int kTagMessage = 5000;

    static CCRegLayer* create();
    static CCRegLayer* createWithManager();

    bool init() override;
    bool initWithManager();
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "CCRegLayer"; }

    void initLoginOrReg();
    void initManagerMain();
    void initManagerSetSecret();
    void initManagerInputUser();
    void initManagerChgPassWord();

    void doMenu(engine::RefCounted* sender);
    void doLogin();
    void doReg();
    void getSercetQuestion();
    void doSetSercet();
    void doChgPassWord();

    void closeDialog(int button, int source) override;
    void inputBoxReturned(engine::InputBox*) override {}

    // The opener's logout (the manager's "注销登录"); not owned, may stay null.
    CCRegLayerDelegate* pDelegate = nullptr;

    int iMode = kModeLogin;
    GameApp* pApp = nullptr;
    int iManagerPage = 1;
    std::string sSecretQuestion;
    std::string sUserName;

private:
    engine::Node* panel() const;
    engine::Node* resetPanel(const char* title, float titleY = 390);
    void addCaption(engine::Node* parent, const char* text, float x, float y, float size = 28);
    engine::InputBox* addBox(engine::Node* parent, int tag, float y, const char* placeholder, bool password);
    void addButton(const char* text, float x, float y, int tag, const char* image = "sort_btn.png");
    std::string boxText(int tag) const;
    void refuse(const char* text, int z = 5);
    void showWaitLayer();
    void sendToGate(int id, const std::string& name, const std::string& password);
    void handleReply(std::unique_ptr<MSG_HEAD> reply);

    std::string m_typedName;
    std::string m_digest;
};
