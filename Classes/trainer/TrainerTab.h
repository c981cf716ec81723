#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/CardGrowthTab.h"

struct MSG_TRAINER_LIST;

// What the growth tabs of the trainer hub share over the card growth frame:
// the cached trainer list and its reload (23000) as the list they pick
// from, and the warnings before trainer cards are consumed or sold.
class TrainerTab : public CardGrowthTab {
public:
    static constexpr int kRequestTrainers = 23000;
    static constexpr int kTargetFace = 3003;    // big trainer card
    static constexpr int kMiddleFace = 3004;
    static constexpr int kMaterialFace = 3005;  // small trainer card

    // The first warning that consuming ("吞噬") or selling ("出售") these
    // trainers asks to confirm: blue or better, past level 30, grade A or
    // better, in that order; empty when none applies.
    static std::string sacrificeWarning(const MSG_CARDINFO_LIST* list, const std::vector<int>& chosen, const char* verb);

protected:
    MSG_TRAINER_LIST* list() const;
    MSG_CARDINFO_LIST* cards() const override;
    int cardListRequest() const override { return kRequestTrainers; }
    bool storeCards(std::unique_ptr<MSG_HEAD>& reply) override { return storeTrainerList(reply); }
    // Replaces the cached trainer list by a 23000 reply; false when it is not one.
    bool storeTrainerList(std::unique_ptr<MSG_HEAD>& reply);
    // The single-card picker on the trainer list, this tab its owner.
    void openTrainerPicker(int mode, const MSG_CARDINFO_RESPONSE* refCard, int tag);
    void openTrainerMaterials(int mode);
    // The target frame, the blinking target slot and the submit button of
    // the level-up and strengthening tabs, with the page buttons and the
    // empty material row.
    void buildTargetPanel(const char* submitCaption);
    // The target's big face under kTagTargetFace, or none without target.
    engine::Node* replaceTargetFace(const engine::Vec2& at, float scale, int z);
};
