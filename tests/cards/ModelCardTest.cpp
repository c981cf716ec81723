// The card of a model no club owns, as previews, rewards, the card book and
// the first team show it.
#include <gtest/gtest.h>

#include <vector>

#include "CardsFixture.h"
#include "public/cards/ModelCard.h"

namespace {

class ModelCardTest : public cardstest::CardsTest {};

TEST_F(ModelCardTest, AModelsCardHasItsSkillsAtLevelOneAndNothingElse) {
    models.push_back({"150", "<key>name</key><string>技</string><key>quality</key><integer>2</integer>"
                             "<key>skill1</key><integer>7</integer><key>skill2</key><integer>8</integer>"});
    writeModels();
    open();
    struct Row {
        int model;
        int previewColour;
        int skills;
        std::vector<int> skillIds;
    };
    const Row rows[] = {
        {102, 1, 0, {0, 0, 0}},  // quality 1
        {100, 2, 0, {0, 0, 0}},  // quality 3
        {101, 3, 0, {0, 0, 0}},  // quality 4
        {150, 2, 2, {7, 8, 0}},  // quality 2, two innate skills
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        EXPECT_EQ(ModelCard::previewColour(row.model), row.previewColour);
        for (const MSG_CARDINFO_RESPONSE& c : {ModelCard::preview(row.model), ModelCard::create(row.model, 6)}) {
            EXPECT_EQ(c.modelId, row.model);
            EXPECT_EQ(c.iLevel, 1);
            EXPECT_EQ(c.iSkNum, row.skills);
            EXPECT_EQ(std::vector<int>(c.skId, c.skId + 3), row.skillIds);
            EXPECT_EQ(std::vector<int>(c.sk, c.sk + 3), (std::vector<int>{1, 1, 1}));
            // No training percentage to work out, and no owner's state.
            EXPECT_EQ(c.iBuffAdd, 0);
            EXPECT_EQ(c.iBuffAdd2, 0);
            EXPECT_EQ(c.cardId, 0u);
            EXPECT_EQ(c.exp, 0);
            EXPECT_EQ(c.bUsed, 0);
            EXPECT_EQ(c.tag, 0);
            EXPECT_EQ(c.iStrengthenNum, 0);
            EXPECT_EQ(c.iModel, 0);
        }
        EXPECT_EQ(ModelCard::preview(row.model).color, row.previewColour);
        EXPECT_EQ(ModelCard::create(row.model, 6).color, 6);
    }
}

}  // namespace
