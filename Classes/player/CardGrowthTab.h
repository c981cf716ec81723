#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/DevelopmentTab.h"

struct MSG_CARDINFO_RESPONSE;

// What the tabs share that grow one target card by consuming material cards
// taken from a card list (the player cards here, the trainers in the
// trainer hub): the private copy of the target, the target frame with its
// slot and submit button, the two slots that load the list first when it is
// not cached, the pickers on that list, and the warning before good cards
// are consumed; and the experience bar, the gain preview and the count of
// the level-up tabs.
class CardGrowthTab : public DevelopmentTab {
public:
    static constexpr int kTagPanelMenu = 2100;  // the target slot and the submit button
    static constexpr int kNoLesson = -1;        // the guide step of a tab that walks none
    static constexpr int kTagExpBar = 2006, kTagExpBarText = 2007;
    static constexpr int kLevelStep = 100;      // the most experience a frame of the level-up count moves

    // The first warning that consuming or selling (`verb`) these cards asks
    // to confirm: blue or better, past level 30, grade A or better, in that
    // order; empty when none applies. Trainer cards are graded by the
    // trainer table and named "教练卡", player cards "球星卡".
    static std::string sacrificeWarning(const std::vector<const MSG_CARDINFO_RESPONSE*>& cards, bool trainers,
                                        const char* verb);

    // Where a level-up tab shows the experience its materials give and the
    // gold they cost, and the title types whose bonuses raise the one and
    // cut the other (an arrow beside a label that has a bonus).
    struct GainLabels {
        int gain, gold;
        int gainArrow, goldArrow;
        int gainTitle, goldTitle;
        float arrowGap;
    };
    // The formulas a level-up tab counts with: the level an experience
    // reaches, and the experience that completes a level.
    struct LevelFormulas {
        int (*levelByExp)(double exp, int level, int color, int strengthenCount);
        double (*needExp)(int level);
    };

    // What a level-up tab says before it sends: no target and no material
    // as toasts, short of gold and at the level cap as toasts or dialogs as
    // the tab has them.
    struct LevelUpRefusals {
        const char* noTarget;
        const char* noMaterial;
        const char* noGold;
        const char* atCap;
        bool goldAndCapAsToasts;
    };

    const MSG_CARDINFO_RESPONSE* target() const { return m_target.get(); }
    // Entry `index` of the list becomes the target (-1: the one kept): it
    // is shown and the chosen materials previewed against it again, or
    // dropped where a new target starts without any.
    void doChosePlay(int index) override;
    void doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) override;
    // Reloads the tab's card list; its reply opens the pending picker.
    void getCardList();
    // Sends the growth request for the chosen materials; a tab whose
    // dialogs send nothing keeps this.
    virtual void subUpInfo() {}
    // A refusal's dialog closed goes home; a warning confirmed sends.
    void closeDialog(int cancelled, int tag) override;

protected:
    // The list the tab picks from, the request that reloads it, and the
    // store of that reply (false when it is not one): the player cards
    // unless a tab says otherwise.
    virtual MSG_CARDINFO_LIST* cards() const;
    virtual int cardListRequest() const { return kRequestCards; }
    virtual bool storeCards(std::unique_ptr<MSG_HEAD>& reply) { return storeCardList(reply); }
    // The arrow of the tab's lesson at its present step.
    virtual void showHelp() {}
    // The target's face and what it has now.
    virtual void showTarget() {}

    // The tab's pickers, set by its init.
    struct Picking {
        int targetMode = 0;
        int materialMode = 0;
        int showTurn = 0;           // passed to the target picker
        const char* noTarget = "";  // the toast for materials asked before a target
        int lesson = kNoLesson;     // the guide step whose arrows follow the pickers
        bool newTargetDropsMaterials = false;
    };
    Picking picking;

    // Chosen material n, or none when the list went or the index is stale.
    const MSG_CARDINFO_RESPONSE* material(int n) const;
    // The chosen materials still in the list.
    std::vector<const MSG_CARDINFO_RESPONSE*> materials() const;
    // Copies entry `index` of the list into the target (-1 keeps the
    // target); false when there is nothing to show.
    bool copyTarget(int index);

    // The target frame, its slot and the submit button under kTagPanelMenu.
    void buildTargetFrame(const char* submitCaption);
    // The single-card picker on the list, this tab its owner.
    void openCardPicker(int mode, const MSG_CARDINFO_RESPONSE* refCard, int tag, int showTurn);
    void openTargetPicker();
    void openMaterialPicker();
    // The target and material slots and the page buttons; false for any
    // other button.
    bool handlePanelButton(int tag);
    // A card-list reply stored and the picker that waited for it opened;
    // false when the reply is not the card list.
    bool takeCardList(std::unique_ptr<MSG_HEAD>& reply);
    bool inLesson() const;
    // Sends at once, or asks first when good cards would be consumed.
    void sendOrConfirm(bool trainers);
    // After a success: the gold shown is paid and the material row empties.
    void settleGrowth(int goldTag, int materialFace);

    // The target's face of that type under kTagTargetFace, or none without
    // target.
    engine::Node* showTargetFace(int faceType, const engine::Vec2& at, float scale, int z);
    // The level-up tabs' face: with its level, shaking while a success is
    // counted up.
    void showLevelledFace(int faceType, const engine::Vec2& at, int z);
    // The endless shake of a face while its growth is counted up.
    static engine::Action* shake();
    // "Forst_blink.plist" at the foot of `face`; a duration below 0 runs it
    // as the particle's own.
    void addBurst(engine::Node* face, int tag, float duration);
    // The titles a success earned, when the reply names any.
    void showTitles(const std::string& titles);

    // The experience bar of the level-up tabs: built once at `at`, then
    // filled to e of span with the numbers on it.
    void addExpBar(const engine::Vec2& at);
    void showExpBar(int e, int span);

    // Shows gain and gold, with the title bonuses when `withTitle`, or
    // neither when the gain is below 1; returns the gain shown.
    int showGainAndGold(const GainLabels& labels, int gain, int gold, bool withTitle);

    // One frame of the level-up count: up to kLevelStep of the gain still
    // to count (`rest`) goes into the target's experience and the gold
    // still shown drops by the same share; at the level cap the experience
    // stops there and both go to 0.
    void countLevelUp(const LevelFormulas& formulas, int& rest, int& gold);
    // Whether a level-up may go with the gold shown under `goldTag`; the
    // first refusal that applies is shown when not.
    bool readyToLevelUp(const LevelUpRefusals& refusals, int goldTag);
    // A success: the face shakes over a burst while the gain is counted in.
    void beginLevelUp();
    // The count is over: the face stops shaking back at `faceAt` and the
    // burst goes.
    void endLevelUp(const engine::Vec2& faceAt);

    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_target;
};
