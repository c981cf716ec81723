/*
 * Reads the design property lists on demand and keeps, per table index, the parsed table, its
 * script watch and the typed values derived from it. Reads go through loadTable, which fills a
 * slot once. Whatever changes or drops a table drops its derived values first, so findDerived
 * cannot answer from an older state. The arrays are shared by all callers without a lock.
 */
#include "public/tables/DesignTables.h"

#include <memory>
#include <unordered_map>

#include "platform/PlistReader.h"
#include "platform/Value.h"

using engine::Value;

namespace {

// The position in this list is the table index, so it must follow the enum in the header entry by
// entry: PLIST_TEAM is 5 and reads the sixth name.
const char* const kTableFiles[PLIST_COUNT] = {
    "Exp.plist",
    "PlayerModel.plist",
    "PlayerColorProperty.plist",
    "QualityProperty.plist",
    "Skill.plist",
    "Team.plist",
    "Tool.plist",
    "Store.plist",
    "ClubExp.plist",
    "Tips.plist",
    "Trainer.plist",
    "Trainer_Tactic.plist",
    "Trainer_TacticsAdd.plist",
    "Player_Tag.plist",
    "TitleModel.plist",
    "Achievement.plist",
    "BuffInfo.plist",
    "BuffLvlAdd.plist",
    "Buffquality.plist",
    "Gamethree.plist",
    "GameThreeTeam.plist",
    "TaskDescription.plist",
    "TeamLogo.plist",
    "Body.plist",
    "CareerMatch.plist",
    "CareerMatchReport.plist",
    "CareerMatchSchedule.plist",
    "CareerSkill.plist",
    "CareerSign.plist",
    "CareerExp.plist",
    "CareerStrengthPlayer.plist",
    "CareerStrengthRequire.plist",
    "CareerSkillLimit.plist",
};

// The cache: one owned dictionary per table, empty until first use.
std::unique_ptr<Value> g_tables[PLIST_COUNT];
engine::ScriptWatch g_scriptWatches[PLIST_COUNT];

// The typed values taken from each table, by kind and id.
constexpr int kDerivedKinds = static_cast<int>(DesignTables::Derived::Count);
// The pointer forgets the type but still destroys the value correctly. Readers cast it back
// unchecked, so one kind must hold one type within a table.
std::unordered_map<int64_t, std::shared_ptr<const void>> g_derived[PLIST_COUNT][kDerivedKinds];

Value* loadTable(int index) {
    if (index < 0 || index >= PLIST_COUNT) {
        return nullptr;
    }
    if (!g_tables[index]) {
        Value table = engine::PlistReader::readFile(kTableFiles[index]);
        // The slot stays empty after a failed read, which is what makes the next call try the file
        // again.
        if (!table.isDictionary()) {
            return nullptr;
        }
        g_tables[index] = std::make_unique<Value>(std::move(table));
    }
    return g_tables[index].get();
}

}  // namespace

const Value* DesignTables::table(int index) {
    return loadTable(index);
}

// Never touches the files; derived relies on this to tell whether a value was built from a real
// table.
const Value* DesignTables::loaded(int index) {
    if (index < 0 || index >= PLIST_COUNT) {
        return nullptr;
    }
    return g_tables[index].get();
}

// Derived values and script handles end before the table they came from. Pointers handed out by
// table are dangling afterwards.
void DesignTables::clear() {
    for (int index = 0; index < PLIST_COUNT; ++index) {
        dropDerived(index);
        g_scriptWatches[index].end();
        g_tables[index].reset();
    }
}

engine::ScriptWatch& DesignTables::scriptWatch(int index) {
    static engine::ScriptWatch none;
    // All invalid indexes share one spare watch, which clear does not end.
    return index >= 0 && index < PLIST_COUNT ? g_scriptWatches[index] : none;
}

const void* DesignTables::findDerived(int index, Derived kind, int64_t id) {
    const int k = static_cast<int>(kind);
    if (index < 0 || index >= PLIST_COUNT || k < 0 || k >= kDerivedKinds) {
        return nullptr;
    }
    const auto& kept = g_derived[index][k];
    auto found = kept.find(id);
    // The pointer lives only until the value is replaced or dropped, so derived copies from it at
    // once.
    return found == kept.end() ? nullptr : found->second.get();
}

void DesignTables::keepDerived(int index, Derived kind, int64_t id, std::shared_ptr<const void> value) {
    const int k = static_cast<int>(kind);
    if (index < 0 || index >= PLIST_COUNT || k < 0 || k >= kDerivedKinds) {
        return;
    }
    g_derived[index][k][id] = std::move(value);
}

void DesignTables::dropDerived(int index) {
    if (index < 0 || index >= PLIST_COUNT) {
        return;
    }
    for (auto& kept : g_derived[index]) {
        kept.clear();
    }
}

// Loads the table if needed. An empty path means the table itself, and a path that leads nowhere
// returns false before anything has changed.
bool DesignTables::setRunTimeKey(int index, const std::vector<std::string>& path, const std::string& key,
                                 const Value& value) {
    Value* node = loadTable(index);
    if (!node) {
        return false;
    }
    // Walk down through the dictionaries; the cast is sound because the cache
    // owns the table and nothing else holds it mutable.
    for (const std::string& step : path) {
        if (!node->isDictionary() || !node->hasKey(step)) {
            return false;
        }
        node = const_cast<Value*>(&node->objectForKey(step));
    }
    if (!node->isDictionary()) {
        return false;
    }
    dropDerived(index);
    node->setObject(key, value);
    return true;
}

namespace {
void removeKeyEverywhere(Value& node, const std::string& key) {
    if (!node.isDictionary()) {
        return;
    }
    // Removed before the walk, so the loop neither enters the key's own subtree nor has this
    // dictionary change under it. Values that are not dictionaries, arrays included, are not
    // entered.
    node.removeObjectForKey(key);
    for (const auto& entry : node.asDictionary()) {
        removeKeyEverywhere(const_cast<Value&>(entry.second), key);
    }
}
}  // namespace

void DesignTables::removeRunTimeKey(int index, const std::string& key) {
    // A table that is not loaded cannot hold a run-time key, so it is not read just for this.
    if (index < 0 || index >= PLIST_COUNT || !g_tables[index]) {
        return;
    }
    dropDerived(index);
    removeKeyEverywhere(*g_tables[index], key);
}
