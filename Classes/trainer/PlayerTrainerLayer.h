#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "player/DevelopmentTab.h"
#include "trainer/TacticsSelectDelegate.h"

namespace engine {
class Scene;
}
struct MSG_TRAINER_LIST;

// Tab 0 of the trainer hub: the club's head coach and its attack and
// defence tactics, saved together with one request. Until the save the
// choice lives here: the head-coach marks chosen in the cached trainer list
// are put back when the tab goes, and the list's tactic choice changes only
// on a successful save.
class PlayerTrainerLayer : public DevelopmentTab, public TacticsSelectDelegate {
public:
    static constexpr int kTagMenu = 1000;
    static constexpr int kTagSave = 1001;
    static constexpr int kTagBuy = 1002;
    static constexpr int kTagTrainerButton = 2000;
    static constexpr int kTagTrainerFrame = 2001;
    static constexpr int kTagAttackButton = 2002;
    static constexpr int kTagDefenceButton = 2003;
    static constexpr int kTagTrainerCard = 3000;
    // A tactic's panel: its button's tag + 1998.
    static constexpr int kPanelOffset = 1998;
    static constexpr int kTagAttackPanel = kTagAttackButton + kPanelOffset;
    static constexpr int kTagDefencePanel = kTagDefenceButton + kPanelOffset;
    static constexpr int kRequestSave = 23001;
    static constexpr const char* kRefusal = "验证失败教练不存在";

    static PlayerTrainerLayer* create();

    bool init() override;
    const char* describe() const override { return "PlayerTrainerLayer"; }
    void onEnter() override;
    void onExit() override;

    void doChosePlay(int index) override;
    void doChoseTacticsBack(int index) override;
    void doChoseTacticse(TrainerSkillDetail tactic);
    void closeDialog(int cancelled, int source) override;
    void doMenu(engine::RefCounted* sender) override;
    void doSure();
    void updateListToTemp();
    void updateTempToList();

    // What a save would send, for the tests' reading of the screen.
    struct Choice {
        int attackId = 0, defenceId = 0;
        int attackOwner = 0, defenceOwner = 0;
        int attackLevel = 0, defenceLevel = 0;
    };
    const Choice& pendingChoice() const { return m_choice; }
    bool changed() const { return bChanged; }
    int chosenTrainer() const { return iChosenTrainer; }

    // Opens the store's item tab; the store fills it at start-up.
    using StoreOpener = std::function<engine::Scene*()>;
    static void setStoreOpener(StoreOpener opener);

protected:
    std::vector<int> awaitedIds() const override { return {kRequestSave}; }
    void onReply(std::unique_ptr<MSG_HEAD> reply) override;
    void dropStaleCaches(int code) override;

private:
    MSG_TRAINER_LIST* list() const;
    void buildViews();
    void openTrainerPicker();
    void openTacticPicker(int kind);

    int iOpenedBy = 0;
    Choice m_choice;
    // The head-coach marks by card id as the server last agreed, and the
    // list they were taken from: written back only into that list.
    std::vector<std::pair<uint32_t, uint8_t>> m_mirror;
    const MSG_TRAINER_LIST* m_mirrorList = nullptr;  // not owned; compared only
    bool bChanged = false;
    int iChosenTrainer = -1;
};
