#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Retained.h"
#include "sprite/SpriteFrame.h"

namespace engine {

class Value;

// Named sprite frames, mostly from frame-sheet property lists.
//
// A sheet is a dictionary with "frames" (name -> frame dictionary) and an
// optional "metadata" dictionary. Frame dictionaries of every common layout
// are read: "frame" or "textureRect" as "{{x,y},{w,h}}", "rotated" or
// "textureRotated", "offset" or "spriteOffset" as "{x,y}", "sourceSize" or
// "spriteSourceSize" as "{w,h}", "aliases" (other names of the frame); or
// the oldest layout of plain numbers "x", "y", "width", "height", "offsetX",
// "offsetY", "originalWidth", "originalHeight". The texture is the
// metadata's "textureFileName" (then "realTextureFileName") beside the
// sheet, else the sheet's name with ".png" for ".plist"; when no candidate
// loads, the sheet adds nothing.
//
// A name already present keeps its first frame. A sheet counts as loaded
// (and a second add is skipped) until one of its frames is removed; adding
// it again then restores the missing frames.
class FrameCache {
public:
    static FrameCache* getInstance();
    static void destroyInstance();

    FrameCache() = default;
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    void loadSheet(const std::string& plist);
    void loadSheet(const std::string& plist, const std::string& textureFile);
    void loadSheet(const std::string& plist, Texture* texture);
    bool isSheetLoaded(const std::string& plist) const;

    void addFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or nullptr when no sheet defined that name.
    SpriteFrame* frameNamed(const std::string& name) const;

    void removeFrame(const std::string& name);
    void unloadSheet(const std::string& plist);
    // Drops the frames nothing but the cache holds.
    void purgeUnused();
    void removeAllFrames();
    std::size_t getFrameCount() const { return frames_.size(); }

private:
    void addFrames(const std::string& sheetKey, const Value& sheet, Texture* texture);
    void forgetFrame(const std::string& name);
    std::string sheetKey(const std::string& plist) const;

    std::map<std::string, Retained<SpriteFrame>> frames_;
    std::map<std::string, std::string> aliases_;             // alias -> frame name
    std::map<std::string, std::string> frameSheet_;          // frame name -> sheet it came from
    std::map<std::string, std::set<std::string>> sheets_;    // sheet -> its frame names
    std::set<std::string> loadedSheets_;
};

}  // namespace engine
