#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/ScriptWatch.h"

namespace engine {
class Value;
}

// Table indexes; scripts use the same numbers.
enum {
    PLIST_EXP = 0,
    PLIST_MODEL = 1,
    PLIST_COLOR = 2,
    PLIST_QUALITY = 3,
    PLIST_SKILL = 4,
    PLIST_TEAM = 5,
    PLIST_TOOL = 6,
    PLIST_STORE = 7,
    PLIST_CLUB = 8,
    PLIST_TIPS = 9,
    PLIST_TRAINER = 10,
    PLIST_TACTICS = 11,
    PLIST_TACTICSADD = 12,
    PLIST_TAG = 13,
    PLIST_TITLE = 14,
    PLIST_ACHIEVEMENT = 15,
    PLIST_BUFF = 16,
    PLIST_BUFFLVLADD = 17,
    PLIST_BUFFQUALITY = 18,
    PLIST_GAMETHREE = 19,
    PLIST_GAMETHREETEAM = 20,
    PLIST_GAMETHREETASK = 21,
    PLIST_TEAMLOGO = 22,
    PLIST_CAREERBODY = 23,
    PLIST_CAREERMATCH = 24,
    PLIST_CAREERMATCHREPORT = 25,
    PLIST_CAREERMATCHSCHEDULE = 26,
    PLIST_CAREERSKILL = 27,
    PLIST_CAREERSIGN = 28,
    PLIST_CAREEREXP = 29,
    PLIST_CAREERSTRENGTH = 30,
    PLIST_CAREERSTRREQUIRE = 31,
    PLIST_CAREERSKILLLIMIT = 32,
    PLIST_COUNT = 33
};

// The cache of the game's design tables: one property list per index, read
// through the file search paths (and so through the resource decoder) on
// first use and kept until clear(). A missing or unreadable file is no
// table, and is tried again on the next use. Render thread only.
//
// The formulas (PlayerAttributeUtils), the services (GameUtil) and the team
// training rules read the tables through TableAccess.h, which is built on this.
class DesignTables {
public:
    DesignTables() = delete;

    // The table of that index (the club table too), loaded on first use;
    // null for an index outside 0-32 or a file that gives no dictionary.
    static const engine::Value* table(int index);
    // The table of that index only when it is already loaded.
    static const engine::Value* loaded(int index);
    // Drops every table; the next use reloads from the files.
    static void clear();
    // Scripts' handles to a table and its entries are tied here, and go
    // empty when clear drops it.
    static engine::ScriptWatch& scriptWatch(int index);

    // Run-time keys: a screen that shows a table may mark its entries with
    // keys of its own and must take them out again when it closes. These two
    // are the only ways to change a cached table. The entry is reached from
    // the table by the keys of `path`; false when it is not a dictionary.
    static bool setRunTimeKey(int index, const std::vector<std::string>& path, const std::string& key,
                              const engine::Value& value);
    // Removes the key from every dictionary inside that table.
    static void removeRunTimeKey(int index, const std::string& key);

    // Typed values the formulas take from one table on every call, kept by
    // integer id so that a call parses no text and builds no text key. A
    // value is built from the loaded table on its first use and dropped with
    // the table (clear) and whenever setRunTimeKey or removeRunTimeKey
    // changes it. While the table is missing nothing is kept: the file is
    // tried again on the next use.
    enum class Derived {
        ModelRatios,
        ColorMaxima,
        TagPercents,
        TitleRewards,
        TrainerSteps,
        TeamEntry,
        LevelBonus,
        Count
    };
    // `build()` gives the value from the table `index`, and only from it.
    template <typename T, typename Build>
    static T derived(int index, Derived kind, int64_t id, Build&& build) {
        if (const void* kept = findDerived(index, kind, id)) {
            return *static_cast<const T*>(kept);
        }
        T value = build();
        if (loaded(index) != nullptr) keepDerived(index, kind, id, std::make_shared<const T>(value));
        return value;
    }

private:
    static const void* findDerived(int index, Derived kind, int64_t id);
    static void keepDerived(int index, Derived kind, int64_t id, std::shared_ptr<const void> value);
    static void dropDerived(int index);
};
