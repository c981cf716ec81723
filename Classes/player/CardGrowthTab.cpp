#include "player/CardGrowthTab.h"

#include <algorithm>

#include "app/GameApp.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "net/records/CardRecords.h"
#include "public/cards/CardViewSupport.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/toolkit/MyMenuItem.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr int kZPicker = 10;
// What a sacrifice or sale asks about: blue or better, past level 30, grade A or better.
constexpr int kBlue = 2;
constexpr int kHighLevel = 30;
constexpr int kGradeA = 2;
const Vec2 kTargetAt(0, 30);
const Vec2 kSubmitAt(314, -271);

}  // namespace

std::string CardGrowthTab::sacrificeWarning(const std::vector<const MSG_CARDINFO_RESPONSE*>& cards, bool trainers,
                                            const char* verb) {
    bool colour = false, level = false, grade = false;
    for (const MSG_CARDINFO_RESPONSE* c : cards) {
        if (!c) continue;
        colour = colour || c->color > kBlue;
        level = level || c->iLevel > kHighLevel;
        const int quality = trainers ? PlayerAttributeUtils::getTrainerQualityByModelId(c->modelId)
                                     : PlayerAttributeUtils::getQualityByModleId(c->modelId);
        grade = grade || quality > kGradeA;
    }
    const char* noun = trainers ? "教练卡" : "球星卡";
    if (colour) return cardview::fmt("将有蓝色以上的%s被%s,是否继续?", noun, verb);
    if (level) return cardview::fmt("将有超过三十级的%s被%s,是否继续?", noun, verb);
    if (grade) return cardview::fmt("将有档次A以上的%s被%s,是否继续?", noun, verb);
    return "";
}

MSG_CARDINFO_LIST* CardGrowthTab::cards() const { return pApp ? pApp->allCardList.get() : nullptr; }

void CardGrowthTab::doChosePlayByMsg(MSG_CARDINFO_RESPONSE* card) {
    m_target.reset(card);
    doChosePlay(-1);
}

void CardGrowthTab::getCardList() { sendList(cardListRequest()); }

std::vector<int> CardGrowthTab::chosen() const {
    return std::vector<int>(arrChosenIndex, arrChosenIndex + std::clamp(iChosenNum, 0, kMaxChosen));
}

const MSG_CARDINFO_RESPONSE* CardGrowthTab::material(int n) const {
    if (!cards() || n < 0 || n >= std::min(iChosenNum, int(kMaxChosen))) return nullptr;
    return cards()->getCard(arrChosenIndex[n]);
}

std::vector<const MSG_CARDINFO_RESPONSE*> CardGrowthTab::materials() const {
    std::vector<const MSG_CARDINFO_RESPONSE*> out;
    for (int n = 0; n < iChosenNum; ++n) {
        if (const MSG_CARDINFO_RESPONSE* card = material(n)) out.push_back(card);
    }
    return out;
}

bool CardGrowthTab::copyTarget(int index) {
    if (index != -1) {
        const MSG_CARDINFO_RESPONSE* card = cards() ? cards()->getCard(index) : nullptr;
        if (!card) return false;
        if (m_target) {
            *m_target = *card;
        } else {
            m_target = std::make_unique<MSG_CARDINFO_RESPONSE>(*card);
        }
    }
    return m_target != nullptr;
}

void CardGrowthTab::buildTargetFrame(const char* submitCaption) {
    cardview::addSprite(this, "renwukuang_4.png", centre + kTargetAt);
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
}

void CardGrowthTab::openCardPicker(int mode, const MSG_CARDINFO_RESPONSE* refCard, int tag, int showTurn) {
    PlayerSelectLayer* picker = PlayerSelectLayer::createWithInfo(cards(), mode, this, refCard, showTurn);
    if (!picker) return;
    picker->selectDelegate = this;
    picker->setPosition(engine::Director::getInstance()->getWinSize().width, 0);
    addChild(picker, kZPicker, tag);
}

void CardGrowthTab::openTargetPicker() { openCardPicker(picking.targetMode, nullptr, kTagPicker, picking.showTurn); }

void CardGrowthTab::openMaterialPicker() { openExpPicker(picking.materialMode, m_target.get(), kTagPicker, cards()); }

bool CardGrowthTab::inLesson() const { return picking.lesson != kNoLesson && pApp->guideStep == picking.lesson; }

bool CardGrowthTab::handlePanelButton(int tag) {
    switch (tag) {
    case kTagTargetSlot:
        iPendingAction = kTagTargetSlot;
        if (!cards()) {
            getCardList();
            return true;
        }
        openTargetPicker();
        return true;
    case kTagMaterialSlot:
        if (!m_target) {
            toast(picking.noTarget);
            return true;
        }
        if (!cards()) {
            iPendingAction = kTagMaterialSlot;
            getCardList();
            return true;
        }
        openMaterialPicker();
        if (inLesson() && iHelpStep == 1) {
            iHelpStep = 2;
            showHelp();
        }
        return true;
    case kTagPageBack: scrollPageTurn(-1); return true;
    case kTagPageOn: scrollPageTurn(1); return true;
    default: return false;
    }
}

bool CardGrowthTab::takeCardList(std::unique_ptr<MSG_HEAD>& reply) {
    if (reply->getMsId() != cardListRequest()) return false;
    if (!storeCards(reply)) return true;
    if (iPendingAction == kTagTargetSlot) {
        openTargetPicker();
        if (inLesson() && iHelpStep == 0) {
            iHelpStep = 1;
            showHelp();
        }
    } else if (iPendingAction == kTagMaterialSlot) {
        openMaterialPicker();
    }
    return true;
}
