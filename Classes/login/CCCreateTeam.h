#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/records/CardRecords.h"
#include "node/Layer.h"
#include "platform/Value.h"
#include "public/toolkit/MyScrollTool.h"
#include "widgets/InputBox.h"

namespace engine {
class Scene;
}

// First team creation, for a user whose session reports no club yet: a
// three-step wizard (seven random starting players, a club logo, a club
// name), then request 10003 and, on success, the home hub.
//
// The carousel of logos is paged through MyScrollTool's fields: iCurPage is
// the chosen logo, pScrollView the carousel.
class CCCreateTeam : public engine::Layer, public MyScrollTool, public engine::InputBoxListener {
public:
    // In its scene, the current scene's main layer.
    static constexpr int kTag = 10000;

    // Children found again by these tags.
    static constexpr int kTagMenu = 1001;
    static constexpr int kTagNext = 1002;
    static constexpr int kTagBack = 1003;
    static constexpr int kTagNextBase = 1004;
    static constexpr int kTagBackBase = 1005;
    static constexpr int kTagRandom = 1006;  // re-roll on the players step, random name on the name step
    static constexpr int kTagNameBox = 1007;
    static constexpr int kTagPlayerPanel = 1008;
    static constexpr int kTagStep = 2000;
    static constexpr int kTagStepMenu = 2001;
    static constexpr int kTagCarousel = 3001;
    static constexpr int kTagFirstLogo = 10000;
    static constexpr int kZDialog = 5;

    enum Step { kStepPlayers = 0, kStepLogo = 1, kStepName = 2 };

    static constexpr int kCreateRequest = 10003;
    static constexpr int kCardCount = 7;
    static constexpr int kLogoCount = 8;
    // The logos offered, in carousel order ("team_logo%d.png").
    static constexpr std::array<int, kLogoCount> kLogoIds = {24, 21, 17, 30, 29, 18, 27, 14};
    // Carousel geometry: the distance between logos and the offset that
    // centres the first one.
    static constexpr float kLogoSpacing = 179.75f;
    static constexpr float kFirstLogoOffset = 359.5f;
    static constexpr float kLogoRise = 100;
    static constexpr float kSwipeDistance = 20;

    static engine::Scene* scene();
    static CCCreateTeam* create();

    // Converts a text between character sets in place (0 on success, the
    // text unchanged otherwise); the name rule measures names in GB2312.
    static int GBKToUTF8(std::string& text, const char* fromCharset, const char* toCharset);

    ~CCCreateTeam() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The draw step: the 10003 answer, the end of the session, a failed request.
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    const char* describe() const override { return "CCCreateTeam"; }

    void showLayer();
    void createChosePlayer();
    void createChoseLogo();
    void createChoseName();
    void doRandomPlayer();
    // One logo back (-1) or on (+1).
    void doScroll(int direction);
    void doRandomName();
    // Whether the name in the box is one the servers take: 4 to 16 GB2312
    // bytes of Latin letters, digits and CJK ideographs.
    bool valName();
    void doMenu(engine::RefCounted* sender);
    void doCreate();

    void inputBoxEditingEnded(engine::InputBox* box) override;
    void inputBoxReturned(engine::InputBox*) override {}

    // State the screen's behaviour turns on (tests read it).
    int step() const { return iStep; }
    const std::string& clubName() const { return sClubName; }
    int logoIndex() const { return iCurPage; }
    const std::array<MSG_CARDINFO_RESPONSE, kCardCount>& cards() const { return arrCard; }

    // The result texts of a refused creation, by result code (1 and up).
    static const char* resultText(int result);

private:
    engine::Node* stepLayer() const;
    engine::InputBox* nameBox() const;
    void addStepButton(engine::Node* stepLayer, const char* image, float x, float y, const char* text, int size);
    void addTitle(engine::Node* stepLayer, const char* text);
    // A random model of a tier at a position key 1-5; 0 when the list is empty or missing.
    int randomModel(int tier, int position) const;
    void fillCard(MSG_CARDINFO_RESPONSE& card, int model, int colour) const;
    void handleCreate(int result);
    float logoOffset(int index) const;

    int iStep = kStepPlayers;
    std::string sClubName;
    std::array<MSG_CARDINFO_RESPONSE, kCardCount> arrCard{};
    engine::Value m_nameTable;
    engine::Value m_playerTable;
};
