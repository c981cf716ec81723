/*
 * Builds one player's cell for the training panel out of sprites, labels and a card. Creation
 * fixes the team and related team, then setLvlShow clears the node and lays out everything again,
 * so the panel calls that same method when a level changes. The colour and the percentages come
 * from the cached tables, while the finished and related parts of the bonus row are read from the
 * training list passed in.
 */
#include "team/BuffPlayerItem.h"

#include <vector>

#include "actions/CompositeActions.h"
#include "actions/IntervalActions.h"
#include "label/TextLabel.h"
#include "net/records/CardRecords.h"
#include "net/records/DevelopmentRecords.h"
#include "public/cards/PlayerCardItem.h"
#include "public/tables/PlayerAttributeUtils.h"
#include "public/tables/TableAccess.h"
#include "team/BuffLayer.h"
#include "team/TeamPageSupport.h"
#include "public/toolkit/TextFormat.h"

using engine::Vec2;

namespace {

constexpr int kAllCompleteEntry = 20000;
constexpr int kCardFace = 3006;
constexpr uint8_t kUntrainedOpacity = 30;
constexpr uint8_t kHintFade = 70;
constexpr const char* kFont = "Arial-BoldMT";
const engine::Rgb kYellow{255, 252, 0};
const engine::Rgb kOrange{255, 138, 0};

// The table row is a training level, or kAllCompleteEntry for a completed club; the bonus type
// picks the column, so type 2 reads "addinfo2".
int bonusEntry(int key, int addType) {
    return tables::intField(tables::entryOf(PLIST_BUFFLVLADD, key), tables::fieldName("addinfo%d", addType));
}

}  // namespace

// Club completion overrides the level, so even an untrained player shows the kAllCompleteEntry
// bonus. Otherwise level 0 has no row to read and gives 0.
int BuffPlayerItem::bonusAt(int level, int addType, int allComplete) {
    if (allComplete == 1) return bonusEntry(kAllCompleteEntry, addType);
    return level >= 1 ? bonusEntry(level, addType) : 0;
}

// The test against the top level keeps level + 1 from asking for a row past the last one that
// applies to this type.
int BuffPlayerItem::nextBonusAt(int level, int addType) {
    return level < BuffLayer::getPlayerMaxLvl(addType) ? bonusEntry(level + 1, addType) : 0;
}

// The team ids are stored before setLvlShow runs because it reads both from the members, not from
// its arguments.
BuffPlayerItem* BuffPlayerItem::createWithInfo(int model, int level, int teamId, int teamLevel, int addType,
                                               const MSG_BUFFTEAM_LIST* list, bool ownClub, int allComplete,
                                               int relatedTeamId) {
    if (model == 0) return nullptr;
    auto* cell = engine::createAutoreleased<BuffPlayerItem>();
    if (!cell || !cell->init()) return nullptr;
    cell->setContentSize(engine::Size(kWidth, kHeight));
    cell->setAnchorPoint(Vec2(0.5f, 0.5f));
    cell->iTeamId = teamId;
    cell->iRelatedTeamId = relatedTeamId;
    cell->setLvlShow(model, level, teamLevel, addType, list, ownClub, allComplete);
    return cell;
}

// Clearing the children also drops the arrow hint the panel hangs on the cell, so a caller that
// still wants it has to add it again afterwards.
void BuffPlayerItem::setLvlShow(int model, int level, int teamLevel, int addType, const MSG_BUFFTEAM_LIST* list,
                                bool ownClub, int allComplete) {
    removeAllChildren();
    iModel = model;
    iLevel = level;
    iTeamLevel = teamLevel;
    iTopLevel = BuffLayer::getPlayerMaxLvl(addType);
    const int quality = PlayerAttributeUtils::getQualityByModleId(model);
    const int stage = BuffLayer::getTeamLvlByPlayerLvl(level, addType, teamLevel);
    // Two look-ups in one: the stage picks the row and the player's own quality picks the column,
    // so quality 3 reads "needcolor3".
    const int colour =
        tables::intField(tables::entryOf(PLIST_BUFFQUALITY, stage), tables::fieldName("needcolor%d", quality));

    const Vec2 face(90, 192);
    TeamPageSupport::sprite(this, "renwukuang_4.png", face);
    MSG_CARDINFO_RESPONSE shown;
    shown.modelId = uint16_t(model);
    shown.color = uint8_t(colour);
    shown.iLevel = uint16_t(level);
    PlayerCardItem* card = PlayerCardItem::createWithInfo(&shown, kCardFace);
    if (card) {
        card->setPosition(face);
        addChild(card, 1, kTagCard);
    }
    if (level < 1) {
        if (card) card->setOpt(kUntrainedOpacity);
        if (ownClub) {
            if (engine::Sprite* add = TeamPageSupport::sprite(this, "btn_add.png", Vec2(90, 187), 2, kTagAdd)) {
                add->runAction(engine::Forever::create(engine::Sequence::create(engine::FadeTo::create(1, kHintFade),
                                                                                engine::FadeTo::create(1, 255))));
            }
        }
    }

    const int bonus = bonusAt(level, addType, allComplete);
    const std::string text = "能力 +" + std::to_string(bonus) + "%";
    if (allComplete == 1) {
        TeamPageSupport::label(this, text, kFont, 22, Vec2(90, 46), 0.5f, kYellow, 1, kTagBonus);
    } else {
        // One row centred on the cell: the bonus, the finished team's part and the related team's.
        std::vector<engine::TextLabel*> row;
        row.push_back(TeamPageSupport::label(this, text, kFont, 22, Vec2(0, 46), 0, engine::Rgb::WHITE, 1, kTagBonus));
        if (BuffLayer::getTeamFinishByID(iTeamId, list) == 1)
            row.push_back(TeamPageSupport::label(this, " +20%", kFont, 22, Vec2(0, 46), 0, kYellow, 1, kTagFinished));
        // A related team at level 1 adds nothing to the row; the part appears from level 2.
        const int related = iRelatedTeamId > 0 ? PlayerAttributeUtils::getBuffTeamLevelByID(iRelatedTeamId, list) : 0;
        if (iRelatedTeamId > 0 && related > 1) {
            row.push_back(TeamPageSupport::label(this, " +" + std::to_string(BuffLayer::getRelateAddByTeamLvl(related)) + "%",
                                                 kFont, 22, Vec2(0, 46), 0, kOrange, 1, kTagRelated));
        }
        float width = 0;
        for (engine::TextLabel* l : row)
            if (l) width += l->getContentSize().width;
        // The parts are left-anchored, so the row starts half its total width left of x 90. Widths
        // of 100 and 50 give a start at 15, the second part at 115 and the end at 165.
        float x = 90 - width / 2;
        for (engine::TextLabel* l : row) {
            if (!l) continue;
            l->setPosition(x, 46);
            x += l->getContentSize().width;
        }
    }
    // A result of 0 means the player is at the top level, and the line is left out.
    const int next = nextBonusAt(level, addType);
    if (next > 0)
        TeamPageSupport::label(this, "下一级  能力+" + std::to_string(next) + "%", kFont, 18, Vec2(90, 18), 0.5f, kYellow, 1,
                               kTagNext);
}
