#pragma once

namespace engine {
class Value;
}
struct MSG_BUFFTEAM_LIST;
struct MSG_BUFFTEAM_ITEM;
struct MSG_BUFFPLAYER_ITEM;

// The look-ups over the three team-training tables and a club's training
// list that both the card formulas (the training percentage of a card) and
// the team-training screens need. They read the cached tables, send nothing
// and know no screen.
class TeamTrainingLookups {
public:
    TeamTrainingLookups() = delete;

    // The design group of a team id: "team3" below 1000, "team1" to 1999, "team2" from 2000.
    static const char* groupOf(int teamId);
    // The first team entry of that id in its design group, or null.
    static const engine::Value* teamEntryOf(int teamId);
    // That entry with the two numbers the training percentage reads from it.
    struct TeamDesign {
        const engine::Value* entry = nullptr;
        int addType = 3;  // addTypeOf(*entry)
        int related = 0;  // its "relate" field
    };
    static TeamDesign teamDesignOf(int teamId);
    // The bonus type of a team entry: which "addinfo%d" and "needlv%d"
    // fields apply to it; 3 when the entry names none.
    static int addTypeOf(const engine::Value& teamEntry);
    // The top team level: the entry count of the quality table.
    static int topTeamLevel();
    // The percentage a team at that level gives to the teams naming it as
    // related (the level capped at the top team level).
    static int relateAddByTeamLevel(int teamLevel);

    // The first entry of a team in a training list, and the first entry of a
    // member in a team; null without a list (team) or entry.
    static const MSG_BUFFTEAM_ITEM* findTeam(const MSG_BUFFTEAM_LIST* list, int teamId);
    static const MSG_BUFFPLAYER_ITEM* findMember(const MSG_BUFFTEAM_ITEM* team, int modelId);

    // The top training level of a member of that bonus type: its cap at the
    // top team level.
    static int memberTopLevel(int addType);
    // The training level a card's team-training bonus stands for, as the
    // card views badge it: the lowest level of the team's bonus type giving
    // that percentage, capped at memberTopLevel. A legend team (id 2000 and
    // up) counts without its related team's share until the club completed
    // all training. 0 without the club's training list, for a bonus below
    // 1, an unknown team or a percentage no level gives.
    static int memberLevelForBonus(int bonus, int teamId);

private:
    static const engine::Value* scanTeamEntry(int teamId);
};
