/*
 * Spends chosen trainer cards to raise the strengthen count of one target trainer. A change of
 * target redraws its face, step bonuses and caps, while a change of materials rebuilds their row
 * and shows the points and gold they give. A submit checks target, materials, limit and balance in
 * that order, then goes through the base tab to the request. On success the target held here is
 * raised by the points computed from the materials still chosen, the labels are redrawn and the
 * trainer list is fetched anew. The gold label is also state: the balance check reads the price
 * back from it.
 */
#include "trainer/TrainerStrengthenLayer.h"

#include <cstdio>

#include "app/GameApp.h"
#include "label/TextLabel.h"
#include "net/CCMutableData.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "player/DevelopmentHub.h"
#include "public/cards/PlayerExpLayer.h"
#include "public/cards/PlayerSelectLayer.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TrainerStrengthADD.h"
#include "public/toolkit/GameUtil.h"
#include "public/cards/CardViewSupport.h"
#include "sprite/Sprite.h"

using engine::Vec2;

namespace {

constexpr int kZFace = 2;
constexpr uint8_t kDimmed = 100;
const Vec2 kTargetAt(0, 30);
const engine::Rgb kYellow{255, 255, 0};
const engine::Rgb kWhite{255, 255, 255};
const engine::Rgb kOver{255, 0, 0};

const char* const kPickTarget = "请选择强化对象！";

std::string number(int value) { return cardview::fmt("%d", value); }

}  // namespace

// The two arrays pair by index, and index i stands for strengthen 2 * (i + 1): index 3 is the +8
// step with labels 1015 and 1016. The tags are listed rather than computed because 1011 to 1014
// belong to the cap labels.
const int TrainerStrengthenLayer::kStepName[kSteps] = {1005, 1007, 1009, 1015, 1017};
const int TrainerStrengthenLayer::kStepValue[kSteps] = {1006, 1008, 1010, 1016, 1018};

const std::vector<const char*>& TrainerStrengthenLayer::errorTable() {
    static const std::vector<const char*> table = {
        "材料不符合要求", "您的金币不足", "超出教练强化上限", "教练不属于当前玩家", "材料颜色不符合要求", "教练在阵容中",
    };
    return table;
}

TrainerStrengthenLayer* TrainerStrengthenLayer::create() { return engine::createAutoreleased<TrainerStrengthenLayer>(); }

bool TrainerStrengthenLayer::init() {
    if (!DevelopmentTab::init()) return false;
    picking.targetMode = PlayerSelectLayer::kModeTrainerStrengthen;
    picking.materialMode = PlayerExpLayer::kModeTrainerStrengthen;
    picking.noTarget = kPickTarget;
    // A new target starts without materials.
    picking.newTargetDropsMaterials = true;
    buildTargetPanel("强化");
    if (engine::Sprite* line = engine::Sprite::create("line.png")) {
        line->setScaleX(180);
        line->setPosition(centre + Vec2(-225, -50));
        addChild(line);
    }
    // The left-middle anchor makes a caption start at the given point whatever its length.
    // Captions that are not looked up later pass -1 as tag.
    auto caption = [this](const char* text, const Vec2& at, int tag) {
        engine::TextLabel* l = engine::TextLabel::create(text, "Helvetica", 20);
        if (!l) return;
        l->setAnchorPoint(Vec2(0, 0.5f));
        l->setPosition(centre + at);
        addChild(l, 2, tag);
    };
    caption("消耗金币:", {-231, -70}, -1);
    addLabel(kTagGold, "", {-135, -70}, 20, true, kYellow);
    const struct {
        const char* text;
        float y;
        int value, gain;
    } rows[] = {{"教练强化:", 122, kTagNow, kTagPoints},
                {"等级上限:", 82, kTagCap, kTagCapGain},
                {"战术上限:", 42, kTagTacticCap, kTagTacticGain}};
    for (const auto& r : rows) {
        caption(r.text, {216, r.y}, -1);
        addLabel(r.value, "", {285, r.y}, 22, true, kWhite);
        addLabel(r.gain, "", {300, r.y}, 22, true, kYellow);
    }
    const char* steps[kSteps] = {"强2:", "强4:", "强6:", "强8:", "强10:"};
    const float ys[kSteps] = {122, 84, 46, 8, -30};
    for (int i = 0; i < kSteps; ++i) {
        caption(steps[i], {i == kSteps - 1 ? -268.0f : -280.0f, ys[i]}, kTagFirstStepCaption + i);
        addLabel(kStepName[i], "", {-190, ys[i]}, 20, true, kWhite);
        addLabel(kStepValue[i], "", {-134, ys[i]}, 20, true, kYellow);
    }
    return true;
}

void TrainerStrengthenLayer::onEnter() {
    DevelopmentTab::onEnter();
    if (hub) hub->createTopInfo(true, false, false, true);
}

// Works the cost out afresh from the current target and materials, counting from 0 when there is
// no target. The target's count is an input, so a caller that wants the cost of a finished request
// must ask before raising that count.
PlayerAttributeUtils::StrengthenCost TrainerStrengthenLayer::chosenCost() const {
    return PlayerAttributeUtils::getStrengthenCost(m_target ? m_target->iStrengthenNum : 0, materials(), false);
}

void TrainerStrengthenLayer::doMenu(engine::RefCounted* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (button->getTag() == kTagSubmit) {
        submit();
    } else {
        handlePanelButton(button->getTag());
    }
}

void TrainerStrengthenLayer::submit() {
    if (!m_target) {
        toast(kPickTarget);
        return;
    }
    // Without chosen materials the press is ignored silently, unlike the other checks, which tell
    // the player why.
    if (iChosenNum <= 0) return;
    // Reaching the limit exactly is allowed: +8 with 2 points makes 10 and passes, +8 with 3 makes
    // 11 and is refused.
    if (chosenCost().points + m_target->iStrengthenNum > kMaxStrengthen) {
        toast("超过教练强化上限");
        return;
    }
    // The balance is the record's signed value: a negative one buys nothing.
    if (labelValue(kTagGold) > pApp->getMoney()) {
        message("金币不足");
        return;
    }
    sendOrConfirm(true);
}

// Writes the target id in 4 bytes, the material count in 2 and then 4 bytes per material id, so
// three materials add 18 bytes. The count must match the ids that follow, which is why both come
// from the same vector.
void TrainerStrengthenLayer::subUpInfo() {
    if (!m_target) return;
    const std::vector<const MSG_CARDINFO_RESPONSE*> chosen = materials();
    std::unique_ptr<CCMutableData> request = newRequest(kRequestStrengthen);
    request->addBytes(m_target->cardId, 4);
    request->addBytes(unsigned(chosen.size()), 2);
    for (const MSG_CARDINFO_RESPONSE* card : chosen) {
        std::printf("trainer strengthen material %u\n", card->cardId);
        request->addBytes(card->cardId, 4);
    }
    send(std::move(request));
}

void TrainerStrengthenLayer::showTarget() {
    chgSelectCard();
    chgSelectCardInfo();
}

void TrainerStrengthenLayer::chgSelectCard() { replaceTargetFace(centre + kTargetAt, 1, kZFace); }

void TrainerStrengthenLayer::chgSelectCardInfo() {
    if (!m_target) return;
    const MSG_CARDINFO_RESPONSE& t = *m_target;
    setLabel(kTagNow, cardview::fmt("+%d", t.iStrengthenNum));
    // Integer division lights a step once its full two points are reached: +5 gives 2, so steps 2
    // and 4 are bright and 6, 8 and 10 are dimmed.
    const int lit = t.iStrengthenNum / 2;
    for (int i = 0; i < kSteps; ++i) {
        const TrainerStrengthADD add = PlayerAttributeUtils::getTrainerStrengthAddByModelId(t.modelId, 2 * (i + 1));
        setLabel(kStepName[i], add.sNowPosName);
        setLabel(kStepValue[i], cardview::fmt("+%d%s", add.iValue, "%"));
        for (int tag : {kStepName[i], kStepValue[i]}) {
            if (engine::Node* label = getChildByTag(tag)) label->setOpacity(i < lit ? 255 : kDimmed);
        }
    }
    // One limit, taken from colour and strengthen count, serves both the level and the tactic
    // label.
    const std::string cap = number(PlayerAttributeUtils::getMaxLevel(t.color, t.iStrengthenNum));
    setLabel(kTagCap, cap);
    setLabel(kTagTacticCap, cap);
}

void TrainerStrengthenLayer::doChoseExp() {
    buildMaterialRow(list(), kMaterialFace);
    const PlayerAttributeUtils::StrengthenCost cost = chosenCost();
    chgSelectExpInfo(cost.points, cost.gold);
}

void TrainerStrengthenLayer::chgSelectExpInfo(int points, int gold) {
    // The text must stay a bare number, because submit() parses this label as the price. A cost
    // below 1 leaves it blank.
    setLabel(kTagGold, gold >= 1 ? number(gold) : "");
    const bool shown = points >= 1;
    // Both caps grow by 3 a point, so 2 points show +6 on each. With no points the gain labels are
    // emptied rather than showing +0.
    setLabel(kTagCapGain, shown ? cardview::fmt("+%d", 3 * points) : "");
    setLabel(kTagTacticGain, shown ? cardview::fmt("+%d", 3 * points) : "");
    setLabel(kTagPoints, shown ? cardview::fmt("+%d", points) : "");
    // As on the player screen the warning colour stays once shown.
    if (m_target && points + m_target->iStrengthenNum > kMaxStrengthen) {
        if (engine::Node* label = getChildByTag(kTagPoints)) label->setColor(kOver);
    }
}

void TrainerStrengthenLayer::onReply(std::unique_ptr<MSG_HEAD> reply) {
    // A card list is dealt with by the base tab first; once it reports the reply as taken, the
    // pointer is not used again here.
    if (takeCardList(reply)) return;
    const int id = reply->getMsId();
    if (id != kRequestStrengthen) return;
    if (auto* result = dynamic_cast<MSG_CARDSELL_RESPONSE*>(reply.get())) strengthened(result->iResult, result->sText);
}

void TrainerStrengthenLayer::strengthened(int result, const std::string& titles) {
    if (result != 0) {
        showRefusal(result, errorTable());
        return;
    }
    // Must be read before the target's count goes up and before the growth is settled, since the
    // cost depends on the target and the chosen materials.
    const int points = chosenCost().points;
    addBurst(getChildByTag(kTagTargetFace), -1, 0.2f);
    // The new count is computed here from the points, not taken from the reply. The limit checked
    // in submit() keeps the sum far inside a byte.
    if (m_target) m_target->iStrengthenNum = uint8_t(m_target->iStrengthenNum + points);
    chgSelectCard();
    settleGrowth(kTagGold, kMaterialFace);
    chgSelectExpInfo(0, 0);
    chgSelectCardInfo();
    // The cached list predates the strengthening, so it is dropped before a new one is requested.
    pApp->cleanTrainerCard();
    iPendingAction = 0;
    getCardList();
    showTitles(titles);
}

void TrainerStrengthenLayer::dropStaleCaches(int code) {
    if (code == 1) {
        pApp->cleanRoleInfo();
        return;
    }
    pApp->cleanTrainerCard();
    pApp->cleanLineList();
}
