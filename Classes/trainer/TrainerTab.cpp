#include "trainer/TrainerTab.h"

#include "app/GameApp.h"
#include "game/results/TitleGetLayer.h"
#include "net/records/CardRecords.h"
#include "public/cards/PlayerCardItem.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr int kZBurst = 3;

}  // namespace

std::string TrainerTab::sacrificeWarning(const MSG_CARDINFO_LIST* list, const std::vector<int>& chosen, const char* verb) {
    std::vector<const MSG_CARDINFO_RESPONSE*> cards;
    for (int index : chosen) cards.push_back(list ? list->getCard(index) : nullptr);
    return CardGrowthTab::sacrificeWarning(cards, true, verb);
}

MSG_TRAINER_LIST* TrainerTab::list() const { return pApp ? pApp->trainerList.get() : nullptr; }

MSG_CARDINFO_LIST* TrainerTab::cards() const { return list(); }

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
    removeChildByTag(kTagTargetFace, true);
    if (!m_target) return nullptr;
    PlayerCardItem* face = PlayerCardItem::createWithInfo(m_target.get(), kTargetFace);
    if (!face) return nullptr;
    face->setScale(scale);
    face->setPosition(at);
    addChild(face, z, kTagTargetFace);
    return face;
}

void TrainerTab::addBurst(engine::Node* face, int tag, float duration) {
    if (!face) return;
    engine::ParticleSystem* burst = engine::ParticleSystem::create("Forst_blink.plist");
    if (!burst) return;
    if (duration >= 0) burst->setDuration(duration);
    burst->setPosition(face->getPosition().x + 10,
                       face->getPosition().y - face->getContentSize().height * face->getScale() / 2 + 35);
    addChild(burst, kZBurst, tag);
}

void TrainerTab::showTitles(const std::string& titles) {
    if (titles.size() <= 2) return;
    if (TitleGetLayer* layer = TitleGetLayer::createWithID(titles)) addChild(layer, kTitlesZ);
}
