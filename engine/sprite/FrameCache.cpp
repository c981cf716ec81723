/*
 * Fills a map from names to frames out of sheet files and keeps side tables that say which sheet a
 * name came from. The loadSheet variants settle on a texture, then addFrames turns the entries
 * into frames; lookups try names first and aliases second. The tables must agree with each other,
 * so removals go through removeFrame and forgetFrame, or clear everything at once. Sheets are
 * keyed by resolved path, not by the name the caller passed.
 */
#include "sprite/FrameCache.h"

#include <cstdlib>
#include <memory>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "sprite/TextureCache.h"

namespace engine {

namespace {

std::unique_ptr<FrameCache>& instanceSlot() {
    static std::unique_ptr<FrameCache> instance;
    return instance;
}

// The numbers of "{{x,y},{w,h}}", "{x,y}" or "{w,h}" in order; fewer than
// `count` numbers gives zeros, so a damaged entry makes an empty frame
// instead of garbage.
std::vector<float> parseNumbers(const std::string& text, std::size_t count) {
    std::vector<float> out;
    const char* p = text.c_str();
    // Braces, commas, spaces and tabs are skipped alike, so "{{2,4},{30,16}}" with count 4 gives
    // 2, 4, 30, 16.
    while (*p != '\0' && out.size() < count) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // strtof consumed nothing, so p would stand still and the loop would not end.
        if (end == p) break;
        out.push_back(v);
        p = end;
    }
    // All or nothing: "{5}" with count 2 gives 0, 0 and not 5, 0.
    if (out.size() != count) out.assign(count, 0.0f);
    return out;
}

Rect parseRect(const std::string& text) {
    auto n = parseNumbers(text, 4);
    return Rect(n[0], n[1], n[2], n[3]);
}

Vec2 parsePoint(const std::string& text) {
    auto n = parseNumbers(text, 2);
    return Vec2(n[0], n[1]);
}

Size parseSize(const std::string& text) {
    auto n = parseNumbers(text, 2);
    return Size(n[0], n[1]);
}

// When both keys exist, a wins: an entry with "frame" and "textureRect" is read from "frame".
const Value& firstOf(const Value& dict, const char* a, const char* b) {
    return dict.hasKey(a) ? dict.objectForKey(a) : dict.objectForKey(b);
}

// The slash is kept so that a file name can be appended directly: "ui/hero.plist" gives "ui/", and
// a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "hero.plist" gives "hero.png"; a name without that ending, such as "hero.xml", gives
// "hero.xml.png".
std::string withPngExtension(const std::string& plist) {
    const std::string ext = ".plist";
    if (plist.size() >= ext.size() && plist.compare(plist.size() - ext.size(), ext.size(), ext) == 0)
        return plist.substr(0, plist.size() - ext.size()) + ".png";
    return plist + ".png";
}

// A sheet that is missing altogether was reported by the file look-up, once;
// only one that exists and holds no frames is worth a line of its own.
void reportNoFrames(const std::string& plist) {
    if (FileUtils::getInstance()->isFileExist(plist)) log("sprite frames: %s has no frames", plist.c_str());
}

}  // namespace

FrameCache* FrameCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<FrameCache>();
    return slot.get();
}

void FrameCache::destroyInstance() { instanceSlot().reset(); }

std::string FrameCache::sheetKey(const std::string& plist) const {
    // Two spellings that resolve to one path share one key, so the second does not load the sheet
    // again.
    return FileUtils::getInstance()->resolve(plist);
}

bool FrameCache::isSheetLoaded(const std::string& plist) const {
    return loadedSheets_.count(sheetKey(plist)) != 0;
}

void FrameCache::loadSheet(const std::string& plist) {
    const std::string key = sheetKey(plist);
    if (loadedSheets_.count(key)) return;
    Value sheet = PlistReader::readDictionaryFromFile(plist);
    // Returning without marking the sheet as loaded lets a later call read the file again.
    if (!sheet.objectForKey("frames").isDictionary()) {
        reportNoFrames(plist);
        return;
    }
    std::vector<std::string> candidates;
    const Value& metadata = sheet.objectForKey("metadata");
    for (const char* field : {"textureFileName", "realTextureFileName"}) {
        std::string name = metadata.valueForKey(field);
        // directoryOf takes the resolved key, so a relative texture name is looked up next to the
        // sheet that was actually found.
        if (!name.empty()) candidates.push_back(FileUtils::isAbsolutePath(name) ? name : directoryOf(key) + name);
    }
    // The guessed name comes last, so names from the metadata are tried before it.
    candidates.push_back(withPngExtension(plist));
    for (const std::string& candidate : candidates) {
        if (Texture* texture = TextureCache::getInstance()->addImage(candidate)) {
            addFrames(key, sheet, texture);
            return;
        }
    }
    log("sprite frames: no texture for %s", plist.c_str());
}

void FrameCache::loadSheet(const std::string& plist, const std::string& textureFile) {
    Texture* texture = TextureCache::getInstance()->addImage(textureFile);
    if (texture == nullptr) {
        log("sprite frames: no texture %s for %s", textureFile.c_str(), plist.c_str());
        return;
    }
    loadSheet(plist, texture);
}

void FrameCache::loadSheet(const std::string& plist, Texture* texture) {
    const std::string key = sheetKey(plist);
    if (texture == nullptr || loadedSheets_.count(key)) return;
    Value sheet = PlistReader::readDictionaryFromFile(plist);
    if (!sheet.objectForKey("frames").isDictionary()) {
        reportNoFrames(plist);
        return;
    }
    addFrames(key, sheet, texture);
}

void FrameCache::addFrames(const std::string& key, const Value& sheet, Texture* texture) {
    for (const auto& [name, entry] : sheet.objectForKey("frames").asDictionary()) {
        // Skipping names already present is what lets a reload fill the gaps while frames already
        // handed out stay in place.
        if (!entry.isDictionary() || frames_.count(name)) continue;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (entry.hasKey("frame") || entry.hasKey("textureRect")) {
            rect = parseRect(firstOf(entry, "frame", "textureRect").stringValue());
            rotated = firstOf(entry, "rotated", "textureRotated").boolValue();
            offset = parsePoint(firstOf(entry, "offset", "spriteOffset").stringValue());
            original = parseSize(firstOf(entry, "sourceSize", "spriteSourceSize").stringValue());
        } else {
            rect = Rect(entry.objectForKey("x").floatValue(), entry.objectForKey("y").floatValue(),
                        entry.objectForKey("width").floatValue(), entry.objectForKey("height").floatValue());
            offset = Vec2(entry.objectForKey("offsetX").floatValue(), entry.objectForKey("offsetY").floatValue());
            // The sign is dropped here, so an original width of -32 is read as 32.
            original = Size(std::abs(entry.objectForKey("originalWidth").floatValue()),
                            std::abs(entry.objectForKey("originalHeight").floatValue()));
        }
        // A source size that is missing or unreadable falls back to the size of the frame's own
        // rectangle.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        if (frame == nullptr) continue;
        frames_[name].reset(frame);
        frameSheet_[name] = key;
        sheets_[key].insert(name);
        for (const Value& alias : entry.objectForKey("aliases").asArray()) {
            std::string a = alias.stringValue();
            // The first frame to claim an alias keeps it.
            if (!a.empty() && !aliases_.count(a)) aliases_[a] = name;
        }
    }
    // Marked even when entries were skipped, so a sheet whose names were all taken still counts as
    // loaded.
    loadedSheets_.insert(key);
}

void FrameCache::addFrame(SpriteFrame* frame, const std::string& name) {
    if (frame == nullptr || name.empty()) return;
    // Cuts the name's ties to its old sheet first; otherwise unloadSheet would later remove the
    // new frame along with that sheet's names. Aliases of the old frame go too.
    forgetFrame(name);
    frames_[name].reset(frame);
}

SpriteFrame* FrameCache::frameNamed(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        auto alias = aliases_.find(name);
        // An alias is followed one step, to a frame name and not to another alias.
        if (alias != aliases_.end()) it = frames_.find(alias->second);
    }
    return it == frames_.end() ? nullptr : it->second.get();
}

void FrameCache::forgetFrame(const std::string& name) {
    auto sheet = frameSheet_.find(name);
    if (sheet != frameSheet_.end()) {
        // The sheet is no longer complete: adding it again restores the frame.
        loadedSheets_.erase(sheet->second);
        // The lines around this one read the sheet key through the iterator, so the frameSheet_
        // entry has to go last.
        sheets_[sheet->second].erase(name);
        frameSheet_.erase(sheet);
    }
    for (auto it = aliases_.begin(); it != aliases_.end();) {
        if (it->second == name)
            it = aliases_.erase(it);
        else
            ++it;
    }
}

void FrameCache::removeFrame(const std::string& name) {
    std::string real = name;
    auto alias = aliases_.find(name);
    // A frame stored under the name itself wins over an alias. Removing by alias removes the
    // frame, and with it the other aliases that point to it.
    if (!frames_.count(name) && alias != aliases_.end()) real = alias->second;
    auto it = frames_.find(real);
    if (it == frames_.end()) return;
    Retained<SpriteFrame> keep = std::move(it->second);  // released after the maps are consistent
    frames_.erase(it);
    forgetFrame(real);
}

void FrameCache::unloadSheet(const std::string& plist) {
    const std::string key = sheetKey(plist);
    auto sheet = sheets_.find(key);
    if (sheet != sheets_.end()) {
        // removeFrame erases from this very set through forgetFrame, so the loop runs over a copy.
        std::set<std::string> names = sheet->second;
        for (const std::string& name : names) removeFrame(name);
        sheets_.erase(key);
    }
    // Still needed for a sheet that was loaded but gave no frames, since it has no entry in
    // sheets_.
    loadedSheets_.erase(key);
}

void FrameCache::purgeUnused() {
    // Names are collected first because removeFrame erases from frames_ and would invalidate the
    // running iterator. A reference count of 1 is the cache's own.
    std::vector<std::string> unused;
    for (const auto& [name, frame] : frames_)
        if (frame->getReferenceCount() == 1) unused.push_back(name);
    for (const std::string& name : unused) removeFrame(name);
}

void FrameCache::removeAllFrames() {
    std::map<std::string, Retained<SpriteFrame>> all;
    // The frames move to a local and are released on return, when the tables are already empty.
    all.swap(frames_);
    aliases_.clear();
    frameSheet_.clear();
    sheets_.clear();
    loadedSheets_.clear();
}

}  // namespace engine
