/*
 * Reads a tactic property list into leg times and roles, then copies them into the EditorSprites
 * that play them. load must succeed before applyTo has anything useful to copy. A role keeps its
 * index from file to script, so a broken entry still takes its place in the list, marked unusable.
 */
#include "game/replay/TacticFile.h"

#include <cstdio>

#include "base/Log.h"
#include "game/dev/EditorSprite.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "public/toolkit/TextFormat.h"

namespace {

constexpr size_t kRoleParts = 3;
constexpr size_t kPointNumbers = 8;

using textformat::formatted;

}  // namespace

std::string TacticFile::normalFile(int tacticId) {
    return formatted("Tactics%d.plist", tacticId);
}

std::string TacticFile::quickFile() {
    return "TacticsQuick1.plist";
}

std::string TacticFile::threeFile(int tacticId) {
    return formatted("Tactics3_%d.plist", tacticId);
}

bool TacticFile::load(const std::string& file) {
    // Cleared first, so a failed load leaves no roles of an earlier file; fTimes keeps its old
    // values in that case.
    roles.clear();
    const engine::Value root = engine::PlistReader::readDictionaryFromFile(file);
    const engine::Value& times = root.objectForKey("Times");
    // Without this check a file with fewer than three times would be read past its end below;
    // extra times are ignored.
    if (!times.isArray() || times.count() < size_t(kLegs)) {
        engine::logAt(engine::LogLevel::Debug, "战术文件%s没有三段时间", file.c_str());
        return false;
    }
    for (int i = 0; i < kLegs; ++i) fTimes[i] = times.objectAtIndex(size_t(i)).floatValue();

    const engine::Value& players = root.objectForKey("Player");
    for (size_t i = 0; i < players.count(); ++i) {
        const engine::Value& entry = players.objectAtIndex(i);
        Role role;
        const engine::Value& codes = entry.objectAtIndex(0);
        const engine::Value& delays = entry.objectAtIndex(1);
        const engine::Value& points = entry.objectAtIndex(2);
        role.usable = entry.isArray() && entry.count() >= kRoleParts && codes.isArray() && delays.isArray() &&
                      points.isArray() && points.count() >= kPointNumbers;
        if (!role.usable) {
            engine::logAt(engine::LogLevel::Debug, "战术文件%s的第%d个角色不完整", file.c_str(), int(i));
            // Pushed although unusable: dropping entry 2 would hand entry 3's codes to script 2.
            roles.push_back(role);
            continue;
        }
        // Every number is read as text and converted, so "12" and 12 agree.
        for (size_t c = 0; c < codes.count() && c < size_t(EditorSprite::kMaxCodes); ++c)
            role.codes.push_back(codes.objectAtIndex(c).intValue());
        // Codes and pauses past kMaxCodes are dropped here, which bounds the counts that applyTo
        // later writes into the script's arrays.
        for (size_t d = 0; d < delays.count() && d < size_t(EditorSprite::kMaxCodes); ++d)
            role.delays.push_back(delays.objectAtIndex(d).floatValue());
        // The eight numbers are x, y pairs: point 2 takes entries 4 and 5.
        for (size_t p = 0; p < 4; ++p)
            role.points[p] = engine::Vec2(points.objectAtIndex(2 * p).floatValue(),
                                          points.objectAtIndex(2 * p + 1).floatValue());
        roles.push_back(role);
    }
    return true;
}

void TacticFile::applyTo(EditorSprite* const* scripts, int count, float (&legTimes)[kLegs]) const {
    for (int i = 0; i < kLegs; ++i) legTimes[i] = fTimes[i];
    // Stops at the shorter of the two lists; scripts past the last role are left as they were.
    for (size_t i = 0; i < roles.size() && int(i) < count; ++i) {
        EditorSprite* script = scripts[i];
        const Role& role = roles[i];
        if (script == nullptr) continue;
        if (!role.usable) {
            script->reSetInfo();  // last possession's codes must not play again
            continue;
        }
        // The count is what limits the codes: entries of arrCode past it may still hold those of
        // an earlier tactic.
        script->iCodeNum = int(role.codes.size());
        for (size_t c = 0; c < role.codes.size(); ++c) script->arrCode[c] = role.codes[c];
        script->iDelayNum = int(role.delays.size());
        for (size_t d = 0; d < role.delays.size(); ++d) script->arrDelay[d] = role.delays[d];
        for (int p = 0; p < EditorSprite::kPoints; ++p) script->arrPoint[p] = role.points[p];
        script->bLoaded = true;
        // Called last, once the points and bLoaded are set, so the refresh works from the new
        // role.
        script->chgInfo();
    }
}
