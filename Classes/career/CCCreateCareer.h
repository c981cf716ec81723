#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "career/CareerLinePickOwner.h"
#include "node/Layer.h"
#include "platform/Value.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "widgets/InputBox.h"

namespace engine {
class Scene;
class ScrollView;
}  // namespace engine
struct MSG_HEAD;
class CareerPlayerItem;
class GameApp;

// The career player wizard: creating the club's career player in three
// steps (look and name, position, team and shirt number), and later his
// face, position or name changed one page at a time from a career item.
// The pages edit the figure in the middle live; each request waits behind
// the wait layer, and a reply leaves for the career hub.
//
// One class in two files: this one holds the flow, the checks, the
// requests and the replies; CCCreateCareerPages.cpp the pages themselves.
class CCCreateCareer : public engine::Layer,
                       public CCDialogDelegate,
                       public CareerLinePickOwner,
                       public engine::InputBoxListener {
public:
    static constexpr int kModeCreate = 0;
    static constexpr int kModeChange = 1;
    static constexpr int kBodyParts = 11;
    static constexpr int kTeams = 30;
    static constexpr int kJumpCode = 2300;

    // Requests.
    static constexpr int kRequestCreate = 55000;
    static constexpr int kRequestRename = 55019;
    static constexpr int kRequestMove = 55020;
    static constexpr int kRequestFace = 55022;

    // The layer's own nodes.
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagRightPlate = 1001;
    static constexpr int kTagLeftPlate = 1002;
    static constexpr int kTagForward = 1003;
    static constexpr int kTagBack = 1004;
    static constexpr int kTagPageUp = 1005;
    static constexpr int kTagPageDown = 1006;
    static constexpr int kTagTitleText = 1008;
    static constexpr int kTagTitle = 1009;
    static constexpr int kTagRandomLook = 1011;
    static constexpr int kTagRandomName = 1012;
    static constexpr int kTagBottomBar = 1013;
    static constexpr int kTagRandomTeam = 1014;
    static constexpr int kTagFigure = 1016;
    static constexpr int kTagFillSlot = 1018;
    static constexpr int kTagConfirmMove = 1019;
    static constexpr int kTagConfirmRename = 1020;
    static constexpr int kTagConfirmFace = 1021;
    static constexpr int kTagSlotPicker = 3500;
    static constexpr int kTagWelcome = 654321;
    // The page and what it holds.
    static constexpr int kTagPage = 2110;
    static constexpr int kTagNumberBox = 2109;
    static constexpr int kTagTeamName = 2111;
    static constexpr int kTagRightBoard = 2112;
    static constexpr int kTagButtonBoard = 2113;
    static constexpr int kTagNameBox = 2114;
    static constexpr int kTagFirstPosition = 2115;
    static constexpr int kTagPositionLabel = 2120;
    static constexpr int kTagFirstBar = 2121;
    static constexpr int kTagAttributeBoard = 2124;
    static constexpr int kTagFirstBarValue = 2125;
    static constexpr int kTagPositionButtons = 2129;
    static constexpr int kTagLogoView = 3000;
    static constexpr int kTagPartView = 3002;
    static constexpr int kTagOptionView = 3003;
    static constexpr int kTagFirstPart = 3100;
    static constexpr int kTagFirstPartLabel = 3120;
    static constexpr int kTagFirstOptionDot = 3200;
    static constexpr int kTagFirstOption = 3300;
    static constexpr int kTagOptionMarker = 3390;
    static constexpr int kTagFirstLogo = 3400;
    static constexpr int kTagFirstLogoDot = 3450;
    static constexpr int kTagLogoMarker = 3490;
    static constexpr int kTagLogoButtons = 3900;
    static constexpr int kTagLogoBoard = 3901;

    static constexpr int kPartPage = 332;
    static constexpr int kPartPages = 3;
    static constexpr int kOptionPage = 300;
    static constexpr int kOptionsPerPage = 6;
    static constexpr int kLogoPage = 240;
    static constexpr int kLogosPerPage = 10;

    static engine::Scene* scene();
    static engine::Scene* sceneWithMode(int mode, int step);
    static CCCreateCareer* createWiteMode(int mode, int step);
    bool initWithMode(int mode, int step);
    const char* describe() const override { return "CCCreateCareer"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The slot picker's pick: the card that takes the player's old slot.
    void setValue(uint32_t cardId) override;
    void closeDialog(int button, int tag) override;

    void changeMenu(int step, int mode);
    void showLayer();
    void doMenu(engine::RefCounted* sender);

    // The name box's text: letters, digits and Chinese, 4-16 bytes as
    // GB2312 counts them. The number box's: one or two ASCII digits.
    bool valName();
    bool valNumber();
    static bool isName(const std::string& text);
    static bool isShirtNumber(const std::string& text);
    // Converts `text` in place between two encodings; 0, or -1 (the text
    // unchanged) when the conversion cannot be done.
    static int GBKToUTF8(std::string& text, const char* from, const char* to);

    void doCreate();
    void doChangeName(std::string name);
    void doChangePos(int position, int cardId);
    void doChangeFace();

    // ---- The pages (CCCreateCareerPages.cpp) ----
    void createChooseFace();
    void createChangeFace();
    void createChoosePos();
    void createChooseLogo();
    void createChangeName();
    void changeRightItem(int index);
    void touchRightFaceSelectItem(int option);
    void checkSaveBody(int part);
    void touchRightLogoSelectItem(int logo);
    void changeProgressBarValue(int bar, int to, int from);
    void doRandomName();
    void doRandomFace();
    void randomTeam();
    void turnToPage(int page);
    void doScroll(int delta);
    void doScrollFaceLeft(int delta);
    void doScrollFaceRight(int delta);
    void checkTouchSprite(const engine::Vec2& location);
    void doTouchSprite(engine::Node* node);

    void inputBoxEditingEnded(engine::InputBox* box) override;
    void inputBoxTextChanged(engine::InputBox* box, const std::string& text) override;
    void inputBoxReturned(engine::InputBox* box) override;

    // The number of options of a body part (the "none" option included).
    int optionCount(int part) const;

    // ---- State ----
    int iMode = kModeCreate;
    int iNowStep = 1;
    int arrBody[kBodyParts] = {};
    int arrBodySaved[kBodyParts] = {};
    int iTeamIndex = 0;
    int iPosIndex = 0;
    int iOldPosIndex = 0;
    std::string strChoseName;
    std::string strOldName;
    std::string strNumber;
    int iCardID = -1;
    // The pages' state.
    int iBodyIndex = -1;
    int iLeftIndex = -1;
    int iRightIndex = -1;
    int iFaceLeftNowPage = 0;
    int iFaceRightNowPage = 0;
    int iFaceRightPageNum = 1;
    int iLogoNowPage = 0;
    int iLogoPageNum = 1;
    int arrPosValue[5][3] = {};
    int arrBarValue[3] = {100, 100, 100};
    std::string arrTeamLogo[kTeams];

private:
    void fillEntryState();
    void goToStep(int step);
    bool requestOut() const;
    void showWait();
    void send(std::unique_ptr<class CCMutableData> request);
    void onReply(std::unique_ptr<MSG_HEAD> reply);
    void showResult(int block, int status, bool message);
    void message(const std::string& text, int z);
    void confirm(const std::string& text, int tag);
    CareerPlayerItem* figure() const;
    engine::Node* page() const;
    engine::InputBox* box(int tag) const;
    engine::InputBox* addBox(engine::Node* parent, const engine::Size& size, int maxLength, const char* placeholder, int tag);
    void addNamePlate(engine::Node* parent, float boxWidth);
    engine::Node* thumbnail(int part, int option) const;
    void selectPosition(int position);
    void selectPart(int part);
    void markOption(engine::Node* container, int tag, int markerTag, const char* image);
    void setDots(engine::Node* board, int firstTag, int pages, int current, float x);
    engine::ScrollView* view(int tag) const;
    bool insideView(int tag, const engine::Vec2& location) const;

    GameApp* app = nullptr;
    engine::Value m_body;
    engine::Value m_names;
    engine::Vec2 ptTouchBegan;
};
