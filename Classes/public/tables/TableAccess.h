#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/Value.h"
#include "public/tables/DesignTables.h"

// How the formula code reads the cached design tables: the text keys, the
// numbered field names and the "absent reads as 0 or empty" rule, in one
// place so every lookup answers a missing table, entry or field alike.
// For PlayerAttributeUtils, GameUtil and the team-training rules; screens
// go through those.
namespace tables {

// Entries are keyed by their id written in decimal.
inline std::string keyOf(int id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", id);
    return buf;
}

// One field of a numbered family: fieldName("addinfo%d", 3) is "addinfo3".
inline std::string fieldName(const char* format, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// The whole table of that index; a null value when it is missing.
inline const engine::Value& tableOf(int index) {
    const engine::Value* table = DesignTables::table(index);
    return table ? *table : engine::Value::null();
}

// The entry of that id in a table (the club table included); a null value
// when the table or the entry is missing.
inline const engine::Value& entryOf(int index, int id) {
    const engine::Value* table = DesignTables::table(index);
    return table ? table->objectForKey(keyOf(id)) : engine::Value::null();
}

inline int intField(const engine::Value& entry, const std::string& field) {
    return entry.objectForKey(field).intValue();
}

inline std::string textField(const engine::Value& entry, const std::string& field) {
    return entry.objectForKey(field).stringValue();
}

// Item `index` of an array field; 0 for a negative index or one beyond the end.
inline int arrayIntAt(const engine::Value& entry, const std::string& field, int index) {
    if (index < 0) {
        return 0;
    }
    return entry.objectForKey(field).objectAtIndex(static_cast<size_t>(index)).intValue();
}

}  // namespace tables
