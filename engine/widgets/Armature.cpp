/*
 * Keeps an in-memory record of skeletal armatures: which file sets are registered, which displays
 * hang on which bone, and which movements were asked for. Nothing here advances an animation. An
 * Armature can be built only while the library holds at least one file set, so loadArmature has to
 * come before Armature::create. Bones then appear as children on first lookup, and a bone's chosen
 * display becomes that bone's child. Accepted play requests pass through one private step that
 * overwrites the current settings and appends to a log.
 */
#include "widgets/Armature.h"

#include <algorithm>

#include "platform/FileUtils.h"
#include "sprite/FrameCache.h"
#include "sprite/TextureCache.h"

namespace engine {

namespace {

std::unique_ptr<ArmatureLibrary>& managerSlot() {
    static std::unique_ptr<ArmatureLibrary> instance;
    return instance;
}

}  // namespace

// Built on the first call, and built anew and empty after destroyInstance, so a pointer kept
// across destroyInstance is dangling.
ArmatureLibrary* ArmatureLibrary::getInstance() {
    if (!managerSlot()) managerSlot().reset(new ArmatureLibrary());
    return managerSlot().get();
}

void ArmatureLibrary::destroyInstance() { managerSlot().reset(); }

void ArmatureLibrary::loadArmature(const std::string& image, const std::string& plist,
                                              const std::string& config) {
    // The config alone is the key: a second call with the same config but another image or plist
    // changes nothing and loads no sheet.
    if (isRegistered(config)) return;
    // Recorded before the sheet is looked for, so a set whose plist is empty or absent still
    // counts as registered and still lets armatures be created.
    fileSets_.push_back(FileSet{image, plist, config});
    if (!plist.empty() && FileUtils::getInstance()->isFileExist(plist)) {
        FrameCache::getInstance()->loadSheet(plist, image);
    }
}

void ArmatureLibrary::unloadArmature(const std::string& config) {
    fileSets_.erase(std::remove_if(fileSets_.begin(), fileSets_.end(),
                                   [&](const FileSet& set) { return set.config == config; }),
                    fileSets_.end());
}

bool ArmatureLibrary::isRegistered(const std::string& config) const {
    return std::any_of(fileSets_.begin(), fileSets_.end(), [&](const FileSet& set) { return set.config == config; });
}

BoneSkin* BoneSkin::create(const std::string& file) {
    return createInitialised<BoneSkin>([&](BoneSkin* skin) { return skin->initWithFile(file); });
}

BoneSkin* BoneSkin::createWithFrameName(const std::string& frameName) {
    return createInitialised<BoneSkin>([&](BoneSkin* skin) { return skin->initWithFrameName(frameName); });
}

Bone* Bone::create(const std::string& name) { return createAutoreleased<Bone>(name); }

bool Bone::init(const std::string& name) {
    if (!Node::init()) return false;
    name_ = name;
    return true;
}

void Bone::addDisplay(Node* display, int index) {
    if (display == nullptr) return;
    // With two displays present, -1 becomes index 2, the next free slot.
    if (index < 0) index = static_cast<int>(displays_.size());
    const bool shown = index == displayIndex_;
    // The old display must leave while its slot still points to it; once the slot is overwritten,
    // shownDisplay() would return the new node and the old one would stay behind as a child.
    if (shown) showDisplay(-1, true);
    // Index 3 on an empty list gives four slots, with 0 to 2 holding nullptr.
    if (static_cast<std::size_t>(index) >= displays_.size()) displays_.resize(static_cast<std::size_t>(index) + 1);
    displays_[static_cast<std::size_t>(index)].reset(display);
    // This also covers an index chosen before its display existed: showDisplay(1, false) on an
    // empty bone shows nothing, and a later addDisplay(node, 1) shows the node at once.
    if (shown) showDisplay(index, true);
}

void Bone::showDisplay(int index, bool force) {
    if (index < -1) return;
    if (index == displayIndex_ && !force) return;
    if (Node* old = shownDisplay()) {
        // The display may have been moved under another parent since it was shown; then it is left
        // where it is.
        if (old->getParent() == this) removeChild(old, true);
    }
    displayIndex_ = index;
    if (Node* shown = shownDisplay()) {
        // The node may still sit under another parent, for instance another bone holding the same
        // display, so it leaves that one first.
        if (shown->getParent() != nullptr) shown->removeFromParent(false);
        addChild(shown);
    }
}

Node* Bone::getDisplayAt(std::size_t index) const {
    return index < displays_.size() ? displays_[index].get() : nullptr;
}

Node* Bone::shownDisplay() const {
    return displayIndex_ < 0 ? nullptr : getDisplayAt(static_cast<std::size_t>(displayIndex_));
}

// The callers set movementName_ and movementIndex_ first, because the log entry copies them from
// the fields. A new request also lifts a pause.
void ArmaturePlayer::started(int durationTo, int durationTween, int loop, int tweenEasing) {
    durationTo_ = durationTo;
    durationTween_ = durationTween;
    loop_ = loop;
    tweenEasing_ = tweenEasing;
    ++plays_;
    playing_ = true;
    paused_ = false;
    log_.push_back(PlayRequest{movementIndex_, movementName_, durationTo, durationTween, loop, tweenEasing});
}

std::vector<int> ArmaturePlayer::playedIndices() const {
    std::vector<int> indices;
    indices.reserve(log_.size());
    for (const PlayRequest& request : log_) indices.push_back(request.movementIndex);
    return indices;
}

void ArmaturePlayer::play(const std::string& movementName, int durationTo, int durationTween, int loop,
                             int tweenEasing) {
    movementName_ = movementName;
    movementIndex_ = -1;
    started(durationTo, durationTween, loop, tweenEasing);
}

void ArmaturePlayer::playMovement(int movementIndex, int durationTo, int durationTween, int loop,
                                      int tweenEasing) {
    // Refused before any field changes, so the previous movement, the count and the log stay as
    // they were.
    if (movementIndex < 0) return;
    movementName_.clear();
    movementIndex_ = movementIndex;
    started(durationTo, durationTween, loop, tweenEasing);
}

Armature* Armature::create(const std::string& name) { return createAutoreleased<Armature>(name); }

bool Armature::init(const std::string& name) {
    // The name is not compared with the registered sets: any non-empty name passes as soon as one
    // set is there.
    if (name.empty() || ArmatureLibrary::getInstance()->getFileSets().empty()) return false;
    if (!Node::init()) return false;
    name_ = name;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    animation_.reset(new ArmaturePlayer());
    animation_->release();  // the Retained holds the only reference
    return true;
}

Bone* Armature::getBone(const std::string& name) {
    if (name.empty()) return nullptr;
    for (Node* child : getChildren()) {
        // Children that are not bones are passed over, so other nodes can be attached to the
        // armature too.
        auto* bone = dynamic_cast<Bone*>(child);
        if (bone != nullptr && bone->getName() == name) return bone;
    }
    Bone* bone = Bone::create(name);
    addChild(bone);
    return bone;
}

// Asks without the side effect of getBone, which would create the missing bone.
bool Armature::hasBone(const std::string& name) const {
    for (Node* child : getChildren()) {
        auto* bone = dynamic_cast<Bone*>(child);
        if (bone != nullptr && bone->getName() == name) return true;
    }
    return false;
}

}  // namespace engine
