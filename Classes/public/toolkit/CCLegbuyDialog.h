#pragma once

#include "node/ColorLayer.h"

class CCDialogDelegate;
struct MSG_LEGGAME_RESPONSE;

// The league's quantity dialog: how many pieces of an item to buy with the
// league's prestige. OK hands the count to the opener as closeDialog(count,
// kSource); cancel just closes.
class CCLegbuyDialog : public engine::ColorLayer {
public:
    static constexpr int kSource = 400;
    static constexpr int kMostPieces = 250;

    static constexpr int kTagBackground = 1007;
    static constexpr int kTagMenu = 2000;
    static constexpr int kTagMinus = 1000;
    static constexpr int kTagPlus = 1001;
    static constexpr int kTagCount = 1002;
    static constexpr int kTagStepPlus = 1003;
    static constexpr int kTagOk = 1004;
    static constexpr int kTagCancel = 1005;
    static constexpr int kTagTotal = 1006;
    static constexpr int kTagStepMinus = 1008;

    // The most the user may buy is the prestige / price, at most 250; a
    // price of 0 or less allows nothing. The opener checks that the prestige
    // covers one piece, sets pDelegate and adds the dialog.
    static CCLegbuyDialog* creatWithInfo(int price, const MSG_LEGGAME_RESPONSE* league);
    bool init(int price, const MSG_LEGGAME_RESPONSE* league);
    const char* describe() const override { return "CCLegbuyDialog"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    CCDialogDelegate* pDelegate = nullptr;  // not owned
    int iStepIndex = 0;
    int iMaxNum = 0;
    int iBuyNum = 0;
    int iPrice = 0;

private:
    void doMenu(engine::RefCounted* sender);
    void refresh();
    void relabelSteps();
    int step() const;
};
