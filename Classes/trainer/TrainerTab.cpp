/*
 * Hands the card growth frame the trainer list cached on pApp, so the shared pickers and panels
 * work on trainers. list() and cards() return that list, or null without an app or a loaded list,
 * and storeTrainerList() replaces it.
 */
#include "trainer/TrainerTab.h"

#include "app/GameApp.h"
#include "net/records/CardRecords.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

std::string TrainerTab::sacrificeWarning(const MSG_CARDINFO_LIST* list, const std::vector<int>& chosen, const char* verb) {
    // Without a list, each chosen index still yields a null entry.
    std::vector<const MSG_CARDINFO_RESPONSE*> cards;
    for (int index : chosen) cards.push_back(list ? list->getCard(index) : nullptr);
    return CardGrowthTab::sacrificeWarning(cards, true, verb);
}

MSG_TRAINER_LIST* TrainerTab::list() const { return pApp ? pApp->trainerList.get() : nullptr; }

MSG_CARDINFO_LIST* TrainerTab::cards() const { return list(); }

// On false the reply stays with the caller, who can try it as something else. On true the caller's
// pointer is empty: release() gives the record up before reset() takes it, so it has one owner.
bool TrainerTab::storeTrainerList(std::unique_ptr<MSG_HEAD>& reply) {
    auto* trainers = dynamic_cast<MSG_TRAINER_LIST*>(reply.get());
    if (!trainers) return false;
    pApp->cleanTrainerCard();
    reply.release();
    pApp->trainerList.reset(trainers);
    return true;
}

void TrainerTab::openTrainerPicker(int mode, const MSG_CARDINFO_RESPONSE* refCard, int tag) {
    openCardPicker(mode, refCard, tag, 0);
}

void TrainerTab::openTrainerMaterials(int mode) { openExpPicker(mode, m_target.get(), kTagPicker, list()); }

void TrainerTab::buildTargetPanel(const char* submitCaption) {
    addPanelBackdrop(this);
    buildTargetFrame(submitCaption);
    addPageButtons();
    buildMaterialRow(nullptr, kMaterialFace);
    if (pScrollView) pScrollView->setBounceable(false);
}

engine::Node* TrainerTab::replaceTargetFace(const Vec2& at, float scale, int z) {
    return showTargetFace(kTargetFace, at, scale, z);
}
