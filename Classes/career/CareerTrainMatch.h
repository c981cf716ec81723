#pragma once

#include <array>
#include <string>

#include "career/CareerTrainPollingUi.h"
#include "node/Layer.h"
#include "public/toolkit/CCDialogDelegate.h"

namespace engine {
class Armature;
class Scene;
class SpriteMenuItem;
}  // namespace engine
struct MSG_HEAD;

// The treadmill game of the training room. The career player runs through up
// to 30 rows of rising speed while the two buttons at the bottom corners
// light up in turn; a tap on the unlit one, or two switches in a row without
// any tap, ends the run. The client only counts the taps: the server turns
// the count into training points (55048 opens a run, 55049 ends it).
//
// All its timing is the layer's own scheduled steps on the director's clock:
// the 1 s countdown and row ticks, the row's switch interval and the 0.4 s
// star delay; taps arrive between steps, never during one.
//
// Every way the run can end shows a message whose closing goes back to the
// lobby; the screen has no back button of its own.
class CareerTrainMatch : public engine::Layer, public CCDialogDelegate {
public:
    static constexpr int kRequestPlayer = 20018;
    static constexpr int kRequestStart = 55048;
    static constexpr int kRequestEnd = 55049;
    static constexpr int kRows = 30;
    static constexpr int kDoubleSpeedLevel = 12;  // from this row (shown as 13) the runner runs twice as fast
    static constexpr int kCountdown = 3;
    // The tap count travels as a u16.
    static constexpr int kMostTaps = 0xFFFF;

    static constexpr int kTagLayer = 10000;  // the game in its scene
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagLeft = 1001;
    static constexpr int kTagRight = 1002;
    static constexpr int kTagRunner = 2000;
    static constexpr int kTagSpeed = 3000;
    static constexpr int kTagDistance = 3001;
    static constexpr int kTagCentre = 3003;  // the countdown and status picture
    static constexpr int kTagLevel = 3004;
    static constexpr int kTagProgress = 4000;
    static constexpr int kZWait = 3;
    static constexpr int kZDialog = 4;

    // The picture kinds of downCountSprite beyond the countdown's 1-3.
    static constexpr int kPictureAllDone = 4;
    static constexpr int kPictureRowDone = 5;
    static constexpr int kPictureFailed = 6;

    static constexpr const char* kHeadBone = "naodaig";
    static constexpr const char* kRightArmBone = "shou1111";
    static constexpr const char* kLeftArmBone = "shou22222222";
    static constexpr const char* kArmature = "paobudonghua";
    static constexpr const char* kNormalButton = "career_btn_normal.png";
    static constexpr const char* kPressedButton = "career_btn_right.png";
    static constexpr const char* kActiveButton = "career_btn_active.png";
    static constexpr const char* kWrongButton = "career_btn_wrong.png";
    static constexpr const char* kWonText = "您通过训练获得点%d训练点";
    static constexpr const char* kRefusedText = "数据验证错误！";
    static constexpr const char* kOtherStatusText = "数据验证错误%d";

    // One row of the level table: speed (km/h), how long a button stays lit,
    // and the row's length.
    struct MatchRow {
        float speed;
        float interval;
        float seconds;
    };
    static const std::array<MatchRow, kRows>& matchModel();

    static engine::Scene* scene();
    static CareerTrainMatch* create();
    bool init() override;
    void onExit() override;
    const char* describe() const override { return "CareerTrainMatch"; }

    void resetData();
    void showRunMan();
    void getCareerPlayerInfo();
    void requestStartGame();
    void requestEndGame();

    // The scheduled steps.
    void downCount(float dt);
    void playGame(float dt);
    void changeTouch(float dt);
    void showBoomStar(float dt);
    void downCountSprite(int kind);

    void doMenu(engine::RefCounted* sender);
    // Every dialog of the game leads back to the lobby.
    void closeDialog(int button, int source) override;
    // The reply poll, once a frame.
    void draw() override;

    // The run as it stands, for whoever watches it.
    int getLevel() const { return m_level; }
    int getTapCount() const { return m_tapCount; }
    int getLitSide() const { return m_litSide; }
    bool isInputOn() const { return m_inputOn; }
    float getDistance() const { return m_distance; }
    float getSpeedScale() const { return m_speedScale; }

private:
    void buildScreen();
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void showMessage(const std::string& text);
    // The run is over: input off, every step stopped, the values of a fresh run.
    void stopRun();
    void startCountdown();
    void refreshLabels();
    engine::SpriteMenuItem* button(int tag) const;
    static void setPicture(engine::SpriteMenuItem* item, const char* normal, const char* pressed);

    CareerTrainPollingUi m_pollingUi{this};

    float m_speed = 0;
    float m_interval = 0;
    float m_speedScale = 1;
    float m_distance = 0;
    float m_rowStartDistance = 0;
    int m_tapCount = 0;
    int m_level = 0;
    int m_secondsLeft = 0;
    int m_countdown = kCountdown;
    int m_misses = 0;
    int m_litSide = 0;  // 0 the left button is the one to tap, 1 the right one
    bool m_inputOn = false;
};
