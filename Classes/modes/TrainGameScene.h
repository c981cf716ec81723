#pragma once

#include <memory>

#include "modes/TrainGamePollingUi.h"
#include "node/Layer.h"

namespace engine {
class Scene;
}
struct MSG_HEAD;
struct MSG_SHOOTINFO_RESPONSE;

// The shooting training's entry ("训练赛"): today's tries left out of 10 and
// the best score, the featured player, and the two ways to spend a try: the
// shooting game (40000 fetches its target table) or auto-training (40002,
// the server's average reward at once). It asks for the tries (40003) on
// entering; the buttons need that answer, and ask for it again while it is
// missing.
class TrainGameScene : public engine::Layer {
public:
    static constexpr int kTries = 10;
    static constexpr int kRequestInfo = 40003;
    static constexpr int kRequestGame = 40000;
    static constexpr int kRequestAuto = 40002;

    static constexpr int kTagScreen = 10000;
    static constexpr int kTagMenu = 1005;
    static constexpr int kTagBack = 1000;
    static constexpr int kTagTrain = 1001;
    static constexpr int kTagAuto = 1002;
    static constexpr int kTagTries = 1003;
    static constexpr int kTagBest = 1004;
    static constexpr int kTagCard = 1006;

    static constexpr const char* kNoTriesText = "今日次数已经用完！";
    // Auto-training that won nothing says it without the mark.
    static constexpr const char* kNoRewardText = "今日次数已经用完";

    static engine::Scene* scene();
    static TrainGameScene* create();
    TrainGameScene();
    ~TrainGameScene() override;
    bool init() override;
    const char* describe() const override { return "TrainGameScene"; }

    void onEnter() override;
    // The reply poll, once a frame.
    void draw() override;

    void getTrainInfo();
    void sendByAuto();
    void chgTrainInfo();
    void doMenu(engine::RefCounted* sender);

    // The latest 40003 record, or null before it came.
    const MSG_SHOOTINFO_RESPONSE* trainInfo() const { return pInfo.get(); }

private:
    void buildScreen();
    void addFeaturedCard();
    void showWait(int z);
    void showToast(const char* text);
    void onReply(std::unique_ptr<MSG_HEAD> reply);

    TrainGamePollingUi pollingUi;
    std::unique_ptr<MSG_SHOOTINFO_RESPONSE> pInfo;
};
