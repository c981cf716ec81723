/*
 * Keeps a fixed list of jump codes and a separate map of scene factories, which meet only when a
 * scene is asked for. Subsystems fill the map through setScene and setCareerScene; a caller finds
 * a row, picks one of its two screen numbers and has createScene build from it. A row may
 * therefore have no factory behind it, which shows as a null scene, or as false from replaceWith.
 */
#include "public/toolkit/JumpTable.h"

#include <algorithm>
#include <map>

#include "base/Log.h"
#include "director/Director.h"

namespace {

using Kind = JumpTable::Kind;

JumpTable::Route screen(int code) {
    return {code, Kind::Screen, code, code, nullptr, 0};
}
// For a code that opens other registrations than its own: 1027 opens 1026 normally and 1025 in
// career mode.
JumpTable::Route screenOf(int code, int normal, int career) {
    return {code, Kind::Screen, normal, career, nullptr, 0};
}
JumpTable::Route script(int code, const char* file, int taskTab = 0) {
    return {code, Kind::Script, 0, 0, file, taskTab};
}

// Codes 1011-1013, 1016 and 1023 are home buttons without a destination.
const std::vector<JumpTable::Route> kRoutes = {
    screenOf(-123, JumpTable::kHomeHub, JumpTable::kHomeHub),
    screen(1000),                          // warehouse and bag
    screen(1001),                          // player development
    screen(1002),                          // line-up
    screen(1003),                          // store; its career tabs in career mode
    script(1004, "TaskTabLayer.lua"),
    screen(1005),                          // menu
    screen(1006),                          // training mini-game
    screen(1007),                          // challenge map
    screen(1008),                          // mail
    script(1009, "TaskTabLayer.lua"),
    screen(1010),                          // club profile
    screen(1014),                          // ranked matches
    screen(1015),                          // league
    screen(1017),                          // dungeon
    screen(1018),                          // trainer development
    script(1019, "DivisionMain.lua"),
    script(1020, "CrossrealmScene.lua"),
    script(1021, "LegendaryMain.lua"),
    script(1022, "ChipRobScene.lua"),
    script(1024, "GameThree.lua"),
    screen(1025),                          // career home
    screen(1026),                          // home hub
    screenOf(1027, JumpTable::kHomeHub, JumpTable::kCareerHome),
    script(1028, "CareerSign.lua"),
    screen(2001),                          // career profile
    script(2101, "CareerMatchJump.lua"),
    script(2103, "CareerTagMatchJump.lua"),
    screen(2104),                          // career training match
    script(2105, "CareerNationalMatchJump.lua"),
    screen(2201),                          // career bag
    script(2202, "CareerTabLayer.lua"),
    screen(2203),                          // career card bag
    screen(2300),                          // career creation
    script(2310, "TaskTabLayer.lua", 100),
    script(2320, "TaskTabLayer.lua", 200),
    script(2330, "TaskTabLayer.lua", 300),
};

struct Registration {
    JumpTable::SceneFactory normal;
    JumpTable::SceneFactory career;
};

// Built on first use, so a registration made during static initialisation elsewhere still finds a
// constructed map.
std::map<int, Registration>& registrations() {
    static std::map<int, Registration> table;
    return table;
}

}  // namespace

const std::vector<JumpTable::Route>& JumpTable::routes() {
    return kRoutes;
}

const JumpTable::Route* JumpTable::find(int code) {
    // A binary search, so kRoutes must stay in ascending code order or rows can be missed. It
    // stops at the first row not below the code: 1011 lands on 1014, and the equality test turns
    // that into null.
    auto it = std::lower_bound(kRoutes.begin(), kRoutes.end(), code,
                               [](const Route& r, int c) { return r.code < c; });
    return it != kRoutes.end() && it->code == code ? &*it : nullptr;
}

// Creates the entry when needed and leaves the career factory alone, so the two setters can be
// called in either order.
void JumpTable::setScene(int screen, SceneFactory factory) {
    registrations()[screen].normal = std::move(factory);
}

void JumpTable::setCareerScene(int screen, SceneFactory factory) {
    registrations()[screen].career = std::move(factory);
}

void JumpTable::clearScenes() {
    registrations().clear();
}

engine::Scene* JumpTable::createScene(int screen, bool careerMode) {
    auto it = registrations().find(screen);
    if (it == registrations().end()) return nullptr;
    // A copy: a factory may register screens itself while it runs.
    SceneFactory factory = careerMode && it->second.career ? it->second.career : it->second.normal;
    // Empty when only a career factory is registered and the normal variant is wanted; calling an
    // empty std::function would throw.
    return factory ? factory() : nullptr;
}

bool JumpTable::replaceWith(int screen) {
    engine::Scene* next = createScene(screen, false);
    if (!next) {
        engine::log("JumpTable: no screen registered for %d", screen);
        return false;
    }
    engine::Director::getInstance()->replaceScene(next);
    return true;
}
