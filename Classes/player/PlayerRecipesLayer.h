#pragma once

#include <memory>
#include <vector>

#include "node/Layer.h"
#include "player/RecipesSelectDelegate.h"
#include "public/toolkit/CCDialogDelegate.h"
#include "public/toolkit/MyScrollTool.h"

struct MSG_CARDINFO_RESPONSE;
struct MSG_HEAD;
struct MSG_SYNT_FORMULA_RESPONSE;
class GameApp;

// The day's four synthesis recipes, on two pages inside the synthesis tab:
// each names up to four players that, with any fifth, give its result. For
// each recipe player the layer shows whether the club owns a matching card
// free to use; a recipe whose four players are all found gets a row button
// that hands those four cards back to the tab.
class PlayerRecipesLayer : public engine::Layer, public CCDialogDelegate, public MyScrollTool {
public:
    static constexpr int kTagMenu = 2000;
    static constexpr int kTagBack = 2500;
    static constexpr int kTagScroll = 3000;
    static constexpr int kTagPageMenu = 2100;     // + page
    static constexpr int kTagPlayerFrame = 2500;  // + 10 page + 5 row + i, in the container
    static constexpr int kTagResultFrame = 2800;  // + 2 page + row
    static constexpr int kTagCard = 3500;         // + 10 page + 5 row + i; results + recipe
    static constexpr int kTagLastCard = 3520;
    static constexpr int kTagStatus = 4000;       // + 10 page + 5 row + i, in the container
    static constexpr int kTagColourName = 5000;
    static constexpr int kTagRowButton = 4101;    // + recipe
    static constexpr int kTagQuestion = 1;        // the question mark on a frame
    static constexpr int kPages = 2;
    static constexpr int kPageWidth = 830;
    static constexpr int kOrange = 5, kBlue = 3;
    static constexpr int kRequestCards = 20000;
    static constexpr int kRequestFormula = 20007;

    // `owner` is the synthesis tab the layer is added to; not owned.
    static PlayerRecipesLayer* create(RecipesSelectDelegate* owner);
    bool init() override;
    const char* describe() const override { return "PlayerRecipesLayer"; }
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;
    void adjustScrollView() override;

    void doMenu(engine::RefCounted* sender);
    void getCardList();
    void getFormula();
    void initFormula(const MSG_SYNT_FORMULA_RESPONSE& formula);
    void removeSelf();

    // The colour a recipe's players and result have.
    static int colourOf(int recipe) { return recipe < 2 ? kOrange : kBlue; }
    // The colour's name as a recipe of that colour shows it ("" for others).
    static const char* colourName(int recipeColour, int colour);
    // The found card of recipe n's player i (an allCardList index), -1 when none.
    int found(int recipe, int player) const;
    const int* rows() const { return &arrRows[0][0]; }

private:
    void buildPage(int page);
    void showLabels(engine::Node* container, const engine::Vec2& at, int tag, int recipeColour,
                    const MSG_CARDINFO_RESPONSE& card, bool inLineup);
    void addCard(engine::Node* menu, const MSG_CARDINFO_RESPONSE& card, const engine::Vec2& at, int tag);
    void leave(int recipe);
    void enablePageMenus();
    void showWait();
    engine::Node* owner() const;

    GameApp* pApp = nullptr;
    RecipesSelectDelegate* pOwner = nullptr;
    int arrRows[4][RecipesSelectDelegate::kRowWidth] = {};
    bool bFound[4][4] = {};
    bool bLeaving = false;
    engine::Vec2 centre;
};
