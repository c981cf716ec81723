#include "trainer/TrainerTab.h"

#include <algorithm>

#include "app/GameApp.h"
#include "director/Director.h"
#include "game/results/TitleGetLayer.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "public/cards/PlayerCardItem.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/MyMenuItem.h"
#include "public/cards/CardViewSupport.h"
#include "sprite/Sprite.h"
#include "widgets/ParticleSystem.h"
#include "widgets/ScrollView.h"

using engine::Vec2;

namespace {

constexpr int kZPicker = 10;
constexpr int kZBurst = 3;
// What a sacrifice or sale asks about: blue or better, past level 30, grade A or better.
constexpr int kBlue = 2;
constexpr int kHighLevel = 30;
constexpr int kGradeA = 2;
const Vec2 kTargetAt(0, 30);
const Vec2 kSubmitAt(314, -271);

}  // namespace

std::string TrainerTab::sacrificeWarning(const MSG_CARDINFO_LIST* list, const std::vector<int>& chosen, const char* verb) {
    bool colour = false, level = false, grade = false;
    for (int index : chosen) {
        const MSG_CARDINFO_RESPONSE* c = list ? list->getCard(index) : nullptr;
        if (!c) continue;
        colour = colour || c->color > kBlue;
        level = level || c->iLevel > kHighLevel;
        grade = grade || PlayerAttributeUtils::getTrainerQualityByModelId(c->modelId) > kGradeA;
    }
    if (colour) return cardview::fmt("将有蓝色以上的教练卡被%s,是否继续?", verb);
    if (level) return cardview::fmt("将有超过三十级的教练卡被%s,是否继续?", verb);
    if (grade) return cardview::fmt("将有档次A以上的教练卡被%s,是否继续?", verb);
    return "";
}

MSG_TRAINER_LIST* TrainerTab::list() const { return pApp ? pApp->trainerList.get() : nullptr; }

std::vector<int> TrainerTab::chosen() const {
    return std::vector<int>(arrChosenIndex, arrChosenIndex + std::clamp(iChosenNum, 0, kMaxChosen));
}

const MSG_CARDINFO_RESPONSE* TrainerTab::material(int n) const {
    if (!list() || n < 0 || n >= std::min(iChosenNum, int(kMaxChosen))) return nullptr;
    return list()->getCard(arrChosenIndex[n]);
}

bool TrainerTab::copyTarget(int index) {
    if (index != -1) {
        const MSG_CARDINFO_RESPONSE* card = list() ? list()->getCard(index) : nullptr;
        if (!card) return false;
        if (m_target) {
            *m_target = *card;
        } else {
            m_target = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
        }
    }
    return m_target != nullptr;
}

void TrainerTab::doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) {
    m_target.reset(card);
    doChosePlay(-1);
}

void TrainerTab::getCardList() { sendList(kRequestTrainers); }

bool TrainerTab::storeTrainerList(std::unique_ptr<MSG_HEAD>& reply) {
    auto* trainers = dynamic_cast<MSG_TRAINER_LIST*>(reply.get());
    if (!trainers) return false;
    pApp->cleanTrainerCard();
    reply.release();
    pApp->trainerList.reset(trainers);
    return true;
}

void TrainerTab::openTrainerPicker(int mode, const MSG_CARDINFO_RESPONSE* refCard, int tag) {
    PlayerSelectLayer* picker = PlayerSelectLayer::createWithInfo(list(), mode, this, refCard, 0);
    if (!picker) return;
    picker->selectDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZPicker, tag);
}

void TrainerTab::openTrainerMaterials(int mode) { openExpPicker(mode, m_target.get(), kTagPicker, list()); }

void TrainerTab::buildTargetPanel(const char* submitCaption) {
    addPanelBackdrop(this);
    if (engine::Sprite* frame = engine::Sprite::create("renwukuang_4.png")) {
        frame->setPosition(centre + kTargetAt);
        addChild(frame);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagPanelMenu);
    if (MyMenuItem* slot = MyMenuItem::createWithFileName("btn_add.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        slot->setPosition(centre + kTargetAt);
        menu->addChild(slot, 0, kTagTargetSlot);
    }
    if (MyMenuItem* submit = MyMenuItem::createWithFileName("btn_yellow.png", this, MENU_HANDLER(DevelopmentTab::doSlot))) {
        submit->setPosition(centre + kSubmitAt);
        submit->addString(submitCaption);
        menu->addChild(submit, 0, kTagSubmit);
    }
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
