#pragma once

#include <string>
#include <vector>

#include "platform/Value.h"

namespace engine {

// Reads XML and binary property lists into Values.
//
// Files are found through FileUtils and pass through the process's decode
// hook before parsing. Whatever the bytes, reading ends in a Value or a
// refusal: a missing file, a failing hook or bytes that are not a property
// list give a null Value (with one log line for the file forms). Entries
// nested deeper than 256 levels read as null; a document nested deeper
// than 1024 levels, one that declares entities, or a binary one whose
// shared objects would expand far beyond its own size is refused whole
// (PlistLimits.h).
//
// Dates read as integer seconds since 1970-01-01 UTC, data blocks as text
// holding the raw bytes, keyed-archive uids as integers.
class PlistReader {
public:
    static Value readFile(const std::string& filename);
    // A file whose root must be a dictionary; anything else gives an empty
    // dictionary, so callers can chain lookups.
    static Value readDictionaryFromFile(const std::string& filename);
    static Value readArrayFromFile(const std::string& filename);
    // Bytes already decoded (the hook is not applied).
    static Value readBytes(const std::vector<unsigned char>& bytes);
    static Value readBytes(const std::string& bytes);

    // XML property-list text of a value, read back equal by readBytes:
    // a text XML cannot hold as it stands is written as a data block, which
    // reads back as the same text. Nulls have no property-list form: inside
    // a container they are left out, as the root they give "". A key that
    // canStoreKey() refuses is left out with a log line.
    static std::string toXml(const Value& value);
    // Whether a dictionary key can be stored (no NUL, no control
    // characters but tab and line feed, valid UTF-8).
    static bool canStoreKey(const std::string& key);
};

}  // namespace engine
