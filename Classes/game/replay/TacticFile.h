#pragma once

#include <string>
#include <vector>

#include "base/Types.h"

class EditorSprite;

// A tactic file: a property-list dictionary with "Times" (the three leg
// durations) and "Player" (one entry per role: [codes, pauses, the eight
// numbers of the four way points]). Numbers may be stored as numbers or as
// numeric text.
//
// A file without its three "Times" does not load. A role entry without its
// three arrays or without eight way-point numbers is a content error: that
// role stays unloaded (a log line says which), so no player runs it, and the
// other roles play.
class TacticFile {
public:
    static constexpr int kLegs = 3;

    struct Role {
        bool usable = false;
        std::vector<int> codes;     // at most EditorSprite::kMaxCodes
        std::vector<float> delays;  // at most EditorSprite::kMaxCodes
        engine::Vec2 points[4];
    };

    // "Tactics%d.plist", "TacticsQuick1.plist", "Tactics3_%d.plist".
    static std::string normalFile(int tacticId);
    static std::string quickFile();
    static std::string threeFile(int tacticId);

    // Reads the file through the search paths and the decode hook; false when
    // it is missing or has no three "Times".
    bool load(const std::string& file);

    // Loads role i into scripts[i] (codes, pauses, points, bLoaded and the
    // point labels) and the durations into legTimes; roles beyond the scripts
    // given, and null scripts, are skipped. A script whose role is unusable
    // is left unloaded (its earlier codes forgotten).
    void applyTo(EditorSprite* const* scripts, int count, float (&legTimes)[kLegs]) const;

    float fTimes[kLegs] = {};
    std::vector<Role> roles;
};
