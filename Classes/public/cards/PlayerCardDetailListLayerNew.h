#pragma once

#include "node/ColorLayer.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/cards/PlayerCardDetailOwner.h"
#include "public/cards/PlayerEvaluationLayerDelegate.h"

struct MSG_CARDINFO_RESPONSE;
struct MSG_CAREERPLAYER_INFO;
class CareerHubDelegate;
class GameApp;
class MyMenuItem;
class PlayerCardDetailLayer;

// The overlay a screen opens when the user taps a card: the card detail
// panel embedded, and for the user's own cards a fan-out action menu that
// leads to the development, lineup and trainer screens, and for the career
// player to the career screens and the move between career mode and the
// club (request 55027). Other clubs' cards get the panel alone.
//
// Destinations that take arguments go through DetailFactories; the career
// hub's own actions only through CareerHubDelegate, offered only when the
// screen sits on a parent that implements it.
class PlayerCardDetailListLayerNew : public engine::ColorLayer,
                                     public PlayerEvaluationLayerDelegate,
                                     public CCDialogDelegate,
                                     public PlayerCardDetailOwner {
public:
    static constexpr int kTagMenu = 3000;
    static constexpr int kTagToggle = 3001;
    static constexpr int kTagArrow = 4000;
    static constexpr int kTagBackdrop = 5000;
    static constexpr int kTagReviews = 9000;
    static constexpr int kRequestCareerMove = 55027;
    static constexpr int kCareerJumpCode = 2202;
    static constexpr int kCareerTabValue = 25;

    enum Variant { kNormal = 0, kCareerDetail = 1, kCareerBag = 2 };

    static PlayerCardDetailListLayerNew* createWithList(const MSG_CARDINFO_RESPONSE* card, bool own, bool inLineup);
    static PlayerCardDetailListLayerNew* createWithListOther(const MSG_CARDINFO_RESPONSE* card, bool own,
                                                             bool inLineup, int titleId, int trainerModel,
                                                             int trainerStrength, int bonusMode);
    static PlayerCardDetailListLayerNew* createPlayerDetailWithMsg(const MSG_CARDINFO_RESPONSE* card,
                                                                   const MSG_CAREERPLAYER_INFO* career, bool own,
                                                                   bool inLineup, int titleId, int trainerModel,
                                                                   int trainerStrength, int bonusMode);
    static PlayerCardDetailListLayerNew* createInCareer(const MSG_CARDINFO_RESPONSE* card, bool own);
    static PlayerCardDetailListLayerNew* createCareerDetail(const MSG_CARDINFO_RESPONSE* card,
                                                            const MSG_CAREERPLAYER_INFO* career, bool withMenu);

    const char* describe() const override { return "PlayerCardDetailListLayerNew"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    void closeEvaluationLayer() override;
    void closeDialog(int button, int source) override;
    void setDetailPanel(PlayerCardDetailLayer* panel) override { this->panel = panel; }

    // Menu buttons (the toggle and the actions).
    void doMenu(engine::RefCounted* sender);
    void doToggle(engine::RefCounted* sender);
    void showMenu(bool open, int count);
    void changeCareerPosAlert();
    void changeCareerPos();

    PlayerCardDetailLayer* getPanel() const { return panel; }
    int getButtonCount() const { return buttonCount; }
    int getMenuKind() const { return menuKind; }
    bool isMenuOpen() const { return menuOpen; }
    int getErrorState() const { return errorState; }
    int getVariant() const { return variant; }

private:
    bool initWithPanel(PlayerCardDetailLayer* panel, int variant);
    void initWithList(bool own);
    void initCareerDetail();
    void initCareerBag();
    MyMenuItem* addButton(int tag, const char* caption, int size);
    void addToggle();
    MyMenuItem* button(int tag) const;
    const char* careerMoveCaption() const;
    int careerMoveButton() const;
    CareerHubDelegate* hub() const;
    void toast(const char* text);
    void dialog(const char* text, int model, bool answered);
    void openScene(int destination, int a, int b);
    void handleCareerMove(int result);
    void close();

    PlayerCardDetailLayer* panel = nullptr;  // a child
    GameApp* app = nullptr;
    int buttonCount = 0;
    int menuKind = 0;
    bool menuOpen = false;
    engine::Node* menuArrow = nullptr;  // a child of the toggle
    int errorState = 0;
    int variant = kNormal;
};
