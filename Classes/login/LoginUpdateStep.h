#pragma once

#include <memory>

#include "login/ScriptUpdater.h"
#include "node/Node.h"
#include "public/toolkit/CCDialogDelegate.h"

class LoginUpdateListener;

// The login screen's update step: drives the resource updater, shows its
// progress views on the login layer and hands over to the login controls.
// It is a child of the login layer (kTag), so it goes with it: leaving
// cancels the run and drops its messages.
//
// No outcome leaves the screen stuck: a failed check or run shows the
// network box, takes the progress views down and tries again after
// kRetryDelay; a second check that is not 0 acts as its code does.
class LoginUpdateStep : public engine::Node, public ScriptUpdaterDelegate, public CCDialogDelegate {
public:
    static constexpr int kTag = 1020;
    // Views on the login layer.
    static constexpr int kTagBar = 1005;
    static constexpr int kTagBackground = 1006;
    static constexpr int kTagStatusLabel = 1007;  // made by the login layer
    static constexpr int kTagFigure = 1008;
    static constexpr int kTagDunk = 1009;
    static constexpr float kRetryDelay = 5;
    static constexpr const char* kNetworkText = "检查更新错误,请检查网络连接";
    static constexpr const char* kNetworkTitle = "提示";
    static constexpr const char* kTooOldText = "为能正常游戏,请更新最新版本";

    // `views` is the login layer the views go on (this step's parent to be);
    // `listener` builds the login controls. Neither is owned.
    static LoginUpdateStep* create(engine::Node* views, LoginUpdateListener* listener);
    const char* describe() const override { return "LoginUpdateStep"; }

    // A check of the update server; its outcome decides the next step.
    void updateFiles();
    void addUpdatePro();

    void onError(int errorCode) override;
    void onProgress(int percent) override;
    void onSuccess() override;
    void onChecked(int code) override;
    void onPartial() override;
    void closeDialog(int button, int source) override;

    void onEnter() override;
    void onExit() override;

    ScriptUpdater* updater() const { return m_updater.get(); }

private:
    bool initWith(engine::Node* views, LoginUpdateListener* listener);
    void retryLater();
    void dropProgressViews();
    void finish();

    engine::Node* m_views = nullptr;              // the login layer; outlives this child
    LoginUpdateListener* m_listener = nullptr;    // the login layer too
    std::unique_ptr<ScriptUpdater> m_updater;
    bool m_running = false;                       // a download run was started
    bool m_finished = false;                      // the login controls were asked for
    bool m_interrupted = false;                   // left before the step ended
};
