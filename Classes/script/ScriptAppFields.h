#pragma once

struct lua_State;

// GameApp's cached records for scripts: `allCardList`, `allCareerCardList`,
// `arrThreeTeam`, `roleInfo`, `careerPlayerInfo`, `skillList`,
// `propsCareerList`, `skillCareerList` read as the record GameApp holds
// (nil when none is cached), and `getAnyInfo`. The records stay GameApp's:
// assigning one of these fields is refused, since GameApp would later free
// whatever a script put there.
class ScriptAppFields {
public:
    static void registerInto(lua_State* L);

private:
    static int getAnyInfo(lua_State* L);
};
