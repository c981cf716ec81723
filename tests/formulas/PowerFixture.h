#pragma once

#include <memory>

#include "TableFixture.h"
#include "net/records/CardRecords.h"

// Models 101-107 of qualities 1-7 (ratios 80 + q, 60 + 2q, 70 - q), colours
// 1-7 (maxima 1000 + 137c, 900 + 121c, 800 + 113c) and two tags that add up
// to 12 % attack, 7 % defence and 3 % assist.
class PowerFixture : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        Value::Dictionary models;
        Value::Dictionary colours;
        for (int q = 1; q <= 7; ++q) {
            models[std::to_string(100 + q)] = D({{"quality", N(q)}, {"attack_r", N(80 + q)}, {"defense_r", N(60 + 2 * q)},
                                                 {"assist_r", N(70 - q)}, {"teamid", N(5)}, {"type", N(1)}});
            colours[std::to_string(q)] = D({{"attack_Max", N(1000 + 137 * q)}, {"defense_Max", N(900 + 121 * q)},
                                            {"assist_Max", N(800 + 113 * q)}, {"salary", N(q * 10)}});
        }
        models["3001"] = D({{"quality", N(3)}, {"attack_r", N(83)}, {"defense_r", N(66)}, {"assist_r", N(67)},
                            {"type", N(255)}, {"p_pos", N(1)}});
        writeTable("PlayerModel.plist", Value(models));
        writeTable("PlayerColorProperty.plist", Value(colours));
        writeTable("Player_Tag.plist",
                   D({{"1", D({{"id", N(1)}, {"attack_add", N(8)}, {"defense_add", N(4)}, {"assist_add", N(3)}})},
                      {"2", D({{"id", N(2)}, {"attack_add", N(4)}, {"defense_add", N(3)}, {"assist_add", N(0)}})}}));
    }

    // A card of model 100 + q and colour q with both tags and skill levels 3, 5, 7.
    static MSG_CARDINFO_RESPONSE card(int quality, int level, int strengthen) {
        MSG_CARDINFO_RESPONSE c;
        c.modelId = static_cast<uint16_t>(100 + quality);
        c.color = static_cast<uint8_t>(quality);
        c.iLevel = static_cast<uint16_t>(level);
        c.iStrengthenNum = static_cast<uint8_t>(strengthen);
        c.sk[0] = 3;
        c.sk[1] = 5;
        c.sk[2] = 7;
        c.tag = 2;
        c.tagId[0] = 1;
        c.tagId[1] = 2;
        return c;
    }

    // The career player (card id 77) of the quality-3 card at level 70, with
    // free points 10, 20 and 30: power 841 where the card alone has 837.
    static std::unique_ptr<MSG_CAREERPLAYER_INFO> careerRecord() {
        MSG_CARDINFO_RESPONSE c = card(3, 70, 3);
        auto record = std::make_unique<MSG_CAREERPLAYER_INFO>();
        MSG_CAREERPLAYER_INFO& career = *record;
        career.cardId = 77;
        career.modelId = c.modelId;
        career.color = c.color;
        career.iLevel = c.iLevel;
        career.iStrengthenNum = c.iStrengthenNum;
        for (int i = 0; i < 3; ++i) {
            career.sk[i] = c.sk[i];
        }
        career.tag = c.tag;
        career.tagId[0] = c.tagId[0];
        career.tagId[1] = c.tagId[1];
        career.iFreeatt = 10;
        career.iFreedef = 20;
        career.iFreeass = 30;
        return record;
    }
};
