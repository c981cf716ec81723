#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "public/cards/CareerPlayerInfo.h"
#include "public/tables/DesignTables.h"
#include "public/tables/ModelSkillInfo.h"
#include "public/tables/PlayerAttribute.h"
#include "public/tables/SkillDes.h"
#include "public/tables/StoreItem.h"
#include "public/tables/TacticsInfo.h"
#include "public/tables/TagInfo.h"
#include "public/tables/ToolInfo.h"
#include "public/tables/TrainerSkillInfo.h"
#include "public/tables/TrainerStrengthADD.h"

namespace engine {
class Value;
}
struct MSG_CARDINFO_RESPONSE;
struct MSG_CARDINFO_LIST;
struct MSG_CAREERPLAYER_INFO;
struct MSG_BUFFTEAM_LIST;
struct MSG_GAMECARD_INFO;

// The design tables and the card formulas built on them. Static members only.
//
// Tables load on first use through the file search paths (and so through the
// resource decoder) and stay cached until destoryPlist. A missing file is an
// empty table; a missing entry or field reads as 0 or as an empty text unless
// a lookup names its own default. Every text a record carries is an owned copy.
//
// Float formulas are evaluated in single precision, left to right, truncating
// where the design says: the numbers must match what other clients show.
class PlayerAttributeUtils {
public:
    PlayerAttributeUtils() = delete;

    // ---- Table cache ----
    // The cached table of that index (0-32), null for any other index. Index 8
    // loads the club table yet always answers null: read it with clubPlist().
    static const engine::Value* sharePlist(int index);
    static const engine::Value* clubPlist();
    // Drops every cached table; the next use reloads from the files.
    static void destoryPlist();

    // Run-time keys: a screen that shows a table may mark its entries with keys
    // of its own (team training writes "teamlvl" and "finish" into the team
    // entries) and must take them out of every entry when it closes. These two
    // are the only ways to change a cached table. The entry is reached from the
    // table by the keys of `path`; false when it is not a dictionary.
    static bool setRunTimeKey(int index, const std::vector<std::string>& path, const std::string& key,
                              const engine::Value& value);
    // Removes the key from every dictionary inside that table.
    static void removeRunTimeKey(int index, const std::string& key);

    // ---- Model lookups ----
    static int getQualityByModleId(int modelId);      // 1 when the model is absent
    static int getPlayerTypeByModleId(int modelId);   // 0 when the model is absent
    static int getTypeByModelId(int modelId);
    static int getResolveType(int modelId);
    static std::string getNameByModelId(int modelId);
    static std::string getNameByModel(const engine::Value* model);
    static int getPosByModelId(int modelId);
    static std::pair<int, int> getPositionByModelId(int modelId);  // (p_pos, s_pos)
    static std::pair<int, int> getPositionByModel(const engine::Value* model);
    static ModelSkillInfo getSkillByModelId(int modelId, const engine::Value* model = nullptr);
    static bool comparePlayerSame(int modelIdA, int modelIdB);

    // ---- Colour, team, trainer, item, store, tag, skill and tactic lookups ----
    static int getSalaryByColor(int color);
    struct EtNeed {
        int arr[3] = {};
    };
    static EtNeed getEtNeedByColor(int color);
    static int getTeamCostEnergy(int teamId);
    static std::string getTrainerNameByModelId(int trainerModelId);
    static int getTrainerQualityByModelId(int trainerModelId);
    static ToolInfo getToolInfoById(int toolId);
    static StoreItem getStoreInfo(int storeId);
    static TagInfo getPlayerTagById(int tagId);
    static SkillDes getSkNameBySkillId(int skillId, int level);
    static int getUseIdBySkillId(int skillId, int level);
    static TacticsInfo getTacticsInfo(int tacticId);
    static TrainerSkillInfo getTrainerSkillInfo(int trainerModelId, const MSG_CARDINFO_RESPONSE* card);
    static TrainerStrengthADD getTrainerStrengthAddByModelId(int trainerModelId, int step);
    static CareerPlayerInfo getCareerPlayerInfo(const MSG_CAREERPLAYER_INFO* career);
    // A match card of a career player: no experience; its three free values
    // are the career player's free points.
    static CareerPlayerInfo getCareerPlayerInfo(const MSG_GAMECARD_INFO* matchCard);
    // A new career record (the caller owns it).
    static std::unique_ptr<MSG_CAREERPLAYER_INFO> getCareerPlayerMsg(const MSG_CARDINFO_RESPONSE* card, const std::string& name,
                                                                     const std::string& number,
                                                                     const CareerPlayerInfo& info);

    // ---- Attributes and power ----
    // mode: 255 the card alone; -1 lineup bonuses with the card's stored
    // team-training percentage; other values lineup bonuses with a percentage
    // computed now.
    static constexpr int kModeAlone = 255;
    static constexpr int kModeStored = -1;
    // The stored percentage of a card whose percentage is not known yet.
    static constexpr int kBuffUnknown = 10000;

    static PlayerAttribute getAttributeUtils(int modelId, int color, int level, int strengthenCount);
    static PlayerAttribute getAttributeUtilsByModel(const engine::Value* model, int color, int level,
                                                    int strengthenCount, int modelId, int mode, int buffAdd);
    static int getPower(const MSG_CARDINFO_RESPONSE* card, int mode);
    static int getPower(const MSG_CARDINFO_RESPONSE* card, int mode, int titleId, int trainerModelId,
                        int trainerStrengthenCount);
    static int getCareerPower(const MSG_CAREERPLAYER_INFO* career, int mode);
    static int getCareerPower(const MSG_CAREERPLAYER_INFO* career, int mode, int titleId, int trainerModelId,
                              int trainerStrengthenCount);
    static int getAbilityCompare(const MSG_CARDINFO_RESPONSE* oldCard, const MSG_CARDINFO_RESPONSE* newCard);
    static int getCareerAbilityCompare(const MSG_CARDINFO_RESPONSE* a, const MSG_CARDINFO_RESPONSE* b);
    static int getAllAbByList(const MSG_CARDINFO_LIST* list, int mode);
    static int getCareerAllAbByList(const MSG_CARDINFO_LIST* list = nullptr,
                                    const MSG_CAREERPLAYER_INFO* career = nullptr);
    static int getAddAbByTrainer();
    static int getTrainerSkillAbByLv(int base, int level, int quality);
    static int getBuffAddByID(int teamId, int modelId, const MSG_BUFFTEAM_LIST* list, int mode);
    static int getBuffTeamLevelByID(int teamId, const MSG_BUFFTEAM_LIST* list);
    static int getBuffPlayerLevelByID(int teamId, int modelId, const MSG_BUFFTEAM_LIST* list);

    // ---- Experience and levels ----
    static int getNeedExp(int level);
    static int getLevelByExp(double exp, int level, int color, int strengthenCount);
    static int getTrainerLevelByExp(double exp, int level, int color, int strengthenCount);
    static int getLevelExp(int n);
    static int getMaxLevel(int color, int strengthenCount);
    static int getMaxColorByQuality(int quality);
    static int getEatExp(int color, double exp, int modelId);
    static int getTrainerEatExp(int color, double exp, int modelId);
    static int getMoneyByLevel(int level);
    static int getTrainerMoneyByLevel(int level);

    // ---- Evolution, tactics, selling ----
    static int getEtMoneyByColor(int color);
    static int getTrainerEtMoneyByColor(int color);
    static int getTacticOpenByColor(int color);
    static int getTacticStudyCostByQuality(int quality, int trainerLevel);
    static int getTrainerSkillUpMoney(int level, int quality);
    static int getSkillPotentialityByQuality(const MSG_CARDINFO_RESPONSE* card);
    static int getSellMoney(int modelId, int level);
    static int getTrainerSellMoney(const MSG_CARDINFO_RESPONSE* trainerCard);
    static std::pair<int, int> getResolveInfo(int modelId, int color);  // (fragment item id, count)

    // ---- Strengthening (players and trainers) ----
    // The points one material gives: its colour - 4, a red card 4 unless it
    // is the wildcard card.
    static int getStrengthenPoints(int color, int modelId);
    static constexpr int kStrengthenGoldCap = 21000000;
    struct StrengthenCost {
        int points = 0;
        int gold = 0;
    };
    // The points and gold of these materials for a target at strengthen
    // level s: (s + 1) x 10000 a card; a player's levels past +20 each add
    // 2^(level - 20) x 10000, the total then at most kStrengthenGoldCap.
    static StrengthenCost getStrengthenCost(int strengthenCount, const std::vector<const MSG_CARDINFO_RESPONSE*>& materials,
                                            bool player);
    // The highest level of the skill in slot i of a card at strengthen
    // level s: 19 for a skill of quality 4, else 7; one more while i < s / 3.
    static int getSkillLevelCap(int skillQuality, int slot, int strengthenCount);

    // ---- Club and role ----
    static int getClubLvByExp(int exp);
    static int getUpExpByLevel(int level);
    static int getBaseExpByLevel(int level);
    static int getSalaryCapByLevel(int level);
    static int getAllSalary(const MSG_CARDINFO_LIST* list);
    static int getVipNum(int rechargeTotal);
    static int getAutoPlayerCountMax(int vip, int clubLevel);
    static int getAutoPlayerCount(int remaining, int oldVip, int newVip, int clubLevel);

    // ---- Career ----
    static double getCareerLevelExp(int level);
    static double getCareerNeedExp(int level);
};
