#include "public/tables/PlayerAttributeUtils.h"

#include "platform/Value.h"
#include "public/tables/DesignTables.h"

// The card formulas live in the files of their own sections:
// PlayerAttributeLookups.cpp (models, items, skills, tactics, trainers,
// career figures), PlayerAttributePower.cpp (attributes, power, team
// training) and PlayerAttributeCosts.cpp (experience, levels, costs, club).
// This one is the table cache's face for screens and scripts.

using engine::Value;

const Value* PlayerAttributeUtils::sharePlist(int index) {
    const Value* table = DesignTables::table(index);
    // The club table is reached through clubPlist() only.
    return index == PLIST_CLUB ? nullptr : table;
}

const Value* PlayerAttributeUtils::clubPlist() {
    return DesignTables::loaded(PLIST_CLUB);
}

void PlayerAttributeUtils::destoryPlist() {
    DesignTables::clear();
}

bool PlayerAttributeUtils::setRunTimeKey(int index, const std::vector<std::string>& path, const std::string& key,
                                         const Value& value) {
    return DesignTables::setRunTimeKey(index, path, key, value);
}

void PlayerAttributeUtils::removeRunTimeKey(int index, const std::string& key) {
    DesignTables::removeRunTimeKey(index, key);
}
