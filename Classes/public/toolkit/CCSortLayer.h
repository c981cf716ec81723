#pragma once

#include "node/ColorLayer.h"

class CCSortDelegate;

// The chooser that narrows a card list (filter modes: quality, colour and
// limited-card toggles) or picks the challenge difficulty (mode 1: ten
// stages, those beyond the club's progress shown locked). Confirm writes the
// choice into the opener's CCSortDelegate and calls it back, then closes.
class CCSortLayer : public engine::ColorLayer {
public:
    static constexpr int kModeQuality = 0;     // four quality toggles
    static constexpr int kModeDifficulty = 1;
    static constexpr int kModeQualityColour = 2;  // ten toggles
    // Any other mode shows all eleven toggles.
    static constexpr int kStages = 10;
    static constexpr int kStagesPerTier = 30;

    static constexpr int kTagMenu = 1001;
    static constexpr int kTagConfirm = 1000;
    static constexpr int kTagFirstButton = 10000;  // + stage or toggle index

    // The opener then sets pDelegate, calls chgBtnStates and adds the layer.
    static CCSortLayer* createWithSort(int current, int mode);
    bool init(int current, int mode);
    const char* describe() const override { return "CCSortLayer"; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Shows the chosen stage, or switches on the toggles the delegate's flags hold.
    void chgBtnStates();

    int iSelect = 0;
    CCSortDelegate* pDelegate = nullptr;  // not owned
    int iSortMode = 0;

private:
    void buildDifficulty();
    void buildFilter();
    void doMenu(engine::RefCounted* sender);
    void confirm();
    // Toggles this mode shows.
    int toggleCount() const;
    // Flags the chooser walks: the delegate's count, within the toggles shown.
    int flagsWalked() const;
    engine::Node* menu() const;
};
