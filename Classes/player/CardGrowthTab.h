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
// are consumed.
class CardGrowthTab : public DevelopmentTab {
public:
    static constexpr int kTagPanelMenu = 2100;  // the target slot and the submit button
    static constexpr int kNoLesson = -1;        // the guide step of a tab that walks none

    // The first warning that consuming or selling (`verb`) these cards asks
    // to confirm: blue or better, past level 30, grade A or better, in that
    // order; empty when none applies. Trainer cards are graded by the
    // trainer table and named "教练卡", player cards "球星卡".
    static std::string sacrificeWarning(const std::vector<const MSG_CARDINFO_RESPONSE*>& cards, bool trainers,
                                        const char* verb);

    const MSG_CARDINFO_RESPONSE* target() const { return m_target.get(); }
    void doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) override;
    // Reloads the tab's card list; its reply opens the pending picker.
    void getCardList();

protected:
    // The list the tab picks from, the request that reloads it, and the
    // store of that reply (false when it is not one): the player cards
    // unless a tab says otherwise.
    virtual MSG_CARDINFO_LIST* cards() const;
    virtual int cardListRequest() const { return kRequestCards; }
    virtual bool storeCards(std::unique_ptr<MSG_HEAD>& reply) { return storeCardList(reply); }
    // The arrow of the tab's lesson at its present step.
    virtual void showHelp() {}

    // The tab's pickers, set by its init.
    struct Picking {
        int targetMode = 0;
        int materialMode = 0;
        int showTurn = 0;           // passed to the target picker
        const char* noTarget = "";  // the toast for materials asked before a target
        int lesson = kNoLesson;     // the guide step whose arrows follow the pickers
    };
    Picking picking;

    std::vector<int> chosen() const;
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

    std::unique_ptr<MSG_CARDINFO_RESPONSE> m_target;
};
