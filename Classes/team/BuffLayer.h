#pragma once

namespace engine {
class Value;
}
struct MSG_BUFFTEAM_LIST;
struct MSG_BUFFTEAM_ITEM;
struct MSG_BUFFPLAYER_ITEM;

// Team training. This class holds the shared rules over the three training
// tables and the club's training list; the training tab's screen builds on
// it. The look-ups the card formulas share live in TeamTrainingLookups; the
// ones below that carry the same words answer as those do. Every rule reads the cached tables and sends nothing. "The own list" is
// GameApp's cached training list.
class BuffLayer {
public:
    // Wildcard material models: one per team below 2000, one shared by the
    // legend teams above 2000.
    static constexpr int kWildcardBase = 11000;
    static constexpr int kLegendWildcard = 13000;

    // The level cap of a player while his team stands at that level; 0 above
    // the top team level.
    static int getPlayerLvlLimit(int teamLevel, int addType);
    // The top training level of a player of that bonus type.
    static int getPlayerMaxLvl(int addType);
    // The percentage a team at that level gives to the teams naming it as
    // related (the level capped at the top team level).
    static int getRelateAddByTeamLvl(int teamLevel);
    // The player's stage, which chooses the colour his material must have.
    static int getTeamLvlByPlayerLvl(int playerLevel, int addType, int teamLevel);
    // 0 not yet, 1 the team may advance, 2 the top level is reached. A level
    // count of 0 or less means the top team level. Reads the own list.
    static int getTeamIsCanUp(int teamId, int teamLevel, int levelCount, int addType);
    // The own cards that may be fed to that player now; a negative player
    // level is taken from the own list.
    static int getCanUpPlayerNum(int teamId, int teamLevel, int modelId, int playerLevel, int addType);
    // The finished flag of the team in the given list; 0 without a list or entry.
    static int getTeamFinishByID(int teamId, const MSG_BUFFTEAM_LIST* list);
    // The first entry of a team in a training list, and the first entry of a
    // member in a team; null without a list (team) or entry.
    static const MSG_BUFFTEAM_ITEM* findTeam(const MSG_BUFFTEAM_LIST* list, int teamId);
    static const MSG_BUFFPLAYER_ITEM* findMember(const MSG_BUFFTEAM_ITEM* team, int modelId);
    // The training level a card's training percentage stands for.
    static int getMyBuffPlayerLevelByAdd(int bonus, int teamId);
    // The club's completion rate in percent over every team of the design;
    // 100 or more: every player of every team at the top level.
    static float getFinishRate(const MSG_BUFFTEAM_LIST* list);

    // The wildcard model of a team, 0 when it has none (team 2000).
    static int wildcardModelOf(int teamId);
    // The design group of a team id: "team3" below 1000, "team1" to 1999, "team2" from 2000.
    static const char* groupOf(int teamId);
    // The first team entry of that id in its design group, or null.
    static const engine::Value* teamEntryOf(int teamId);
    // The bonus type of a team entry: which "addinfo%d" and "needlv%d"
    // fields apply to it; 3 when the entry names none.
    static int addTypeOf(const engine::Value& teamEntry);
};
