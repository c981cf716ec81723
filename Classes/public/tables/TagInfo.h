#pragma once

#include <string>

// One player tag. The text is an owned copy, so a record kept by a screen
// stays valid after the table cache is dropped.
struct TagInfo {
    int tagId = 0;
    int att_add = 0;  // percent
    int def_add = 0;  // percent
    int ass_add = 0;  // percent
    std::string sName;
};
