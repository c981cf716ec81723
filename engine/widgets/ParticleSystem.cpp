/*
 * Loads an emitter's settings from a property list and simulates only the number and remaining
 * life of its particles. The file path leads from initWithFile through initWithDictionary to
 * initWithTotalParticles, which resets the state before the file's values are laid over it. After
 * that, update() does the work each frame: emit, check the duration, age the particles, and
 * perhaps leave the parent. lives_ holds one entry per live particle, and its size is the particle
 * count.
 */
#include "widgets/ParticleSystem.h"

#include <algorithm>

#include "platform/FileUtils.h"
#include "platform/PlistReader.h"
#include "platform/Value.h"
#include "sprite/TextureCache.h"

namespace engine {

namespace {

RgbaF colorFrom(const Value& dict, const std::string& prefix) {
    return RgbaF(dict.objectForKey(prefix + "Red").floatValue(), dict.objectForKey(prefix + "Green").floatValue(),
                   dict.objectForKey(prefix + "Blue").floatValue(), dict.objectForKey(prefix + "Alpha").floatValue());
}

float number(const Value& dict, const char* key) { return dict.objectForKey(key).floatValue(); }

}  // namespace

bool ParticleSystem::init() { return initWithTotalParticles(150); }

bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    // Leaves the emission rate alone: a fresh system made only from a count has rate 0 and emits
    // nothing until setLife or setEmissionRate gives it one.
    setTotalParticles(count);
    lives_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    blend_ = kBlendModeAlphaPremultiplied;
    positionType_ = PositionType::Free;
    emitterMode_ = EmitterMode::Gravity;
    // Frames drive the system once it runs (a node's timers wait until then).
    scheduleUpdate(1);
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    if (plistFile.empty() || !files->isFileExist(plistFile)) return false;
    const std::string fullPath = files->resolve(plistFile);
    const Value dict = PlistReader::readDictionaryFromFile(fullPath);
    const std::size_t slash = fullPath.find_last_of('/');
    // The trailing slash is kept so that a file name can be appended directly: "fx/fire.plist"
    // gives "fx/". A path without a slash gives an empty directory.
    const std::string directory = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    if (!initWithDictionary(dict, directory)) return false;
    plistFile_ = plistFile;
    return true;
}

bool ParticleSystem::initWithDictionary(const Value& dict, const std::string& directory) {
    if (!dict.isDictionary() || !dict.hasKey("maxParticles")) return false;
    // Must come before the fields are read, since it resets the blend, position type and emitter
    // mode, and sets the total that setLife divides below.
    if (!initWithTotalParticles(dict.objectForKey("maxParticles").intValue())) return false;

    angle_ = number(dict, "angle");
    duration_ = number(dict, "duration");
    blend_ = BlendMode{static_cast<unsigned>(dict.objectForKey("blendFuncSource").intValue()),
                       static_cast<unsigned>(dict.objectForKey("blendFuncDestination").intValue())};
    startColor_ = colorFrom(dict, "startColor");
    startColorVar_ = colorFrom(dict, "startColorVariance");
    endColor_ = colorFrom(dict, "finishColor");
    endColorVar_ = colorFrom(dict, "finishColorVariance");
    startSize_ = number(dict, "startParticleSize");
    endSize_ = number(dict, "finishParticleSize");
    sourcePosition_ = Vec2(number(dict, "sourcePositionx"), number(dict, "sourcePositiony"));
    posVar_ = Vec2(number(dict, "sourcePositionVariancex"), number(dict, "sourcePositionVariancey"));
    const int positionType = dict.objectForKey("positionType").intValue();
    // Any number other than 1 or 2 falls back to Free.
    positionType_ = positionType == 1 ? PositionType::Relative
                    : positionType == 2 ? PositionType::Grouped
                                        : PositionType::Free;
    emitterMode_ = dict.objectForKey("emitterType").intValue() == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    gravity_ = Vec2(number(dict, "gravityx"), number(dict, "gravityy"));
    speed_ = number(dict, "speed");
    lifeVar_ = number(dict, "particleLifespanVariance");
    setLife(number(dict, "particleLifespan"));

    textureFile_ = dict.valueForKey("textureFileName");
    if (!textureFile_.empty()) {
        // The picture sits next to the particle file unless the name says otherwise.
        std::string name = textureFile_;
        if (!FileUtils::isAbsolutePath(name) && !directory.empty() &&
            FileUtils::getInstance()->isFileExist(directory + name)) {
            name = directory + name;
        }
        // The result is not checked, so a picture that fails to load does not fail the whole
        // system.
        texture_.reset(TextureCache::getInstance()->addImage(name));
    }
    return true;
}

void ParticleSystem::setLife(float life) {
    life_ = life;
    // Spreads the full count over one lifetime: 100 particles living 2 seconds give 50 a second.
    // The total is read at this moment, so it has to be set first. A life of zero or less gives
    // rate 0, which also avoids the division.
    emissionRate_ = life > 0 ? static_cast<float>(totalParticles_) / life : 0;
}

void ParticleSystem::stopSystem() {
    // Ends emission only; live particles stay in lives_ and run out through update().
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    lives_.clear();
}

void ParticleSystem::update(float dt) {
    // The rate test also guards the division below. With no rate the clock still runs, so a
    // limited duration can end the system.
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        // Time is not banked while the system is full, so freed places are not filled by a burst
        // saved up over that period.
        if (!isFull()) emitCounter_ += dt;
        // The remainder carries over to the next frame. At 50 a second the interval is 0.02, so a
        // frame of 0.05 emits two particles and keeps about 0.01.
        while (!isFull() && emitCounter_ > interval) {
            lives_.push_back(life_);
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (duration_ != kUnlimitedDuration && duration_ < elapsed_) stopSystem();
    } else if (active_) {
        elapsed_ += dt;
        if (duration_ != kUnlimitedDuration && duration_ < elapsed_) stopSystem();
    }

    // Runs after emission, so a new particle loses this frame's time at once, and runs for stopped
    // systems too, letting their last particles die.
    for (float& left : lives_) left -= dt;
    lives_.erase(std::remove_if(lives_.begin(), lives_.end(), [](float left) { return left <= 0; }), lives_.end());

    if (!active_ && lives_.empty() && autoRemoveOnFinish_ && getParent() != nullptr) {
        unscheduleUpdate();
        // Has to stay the last step: the parent may hold the final reference, so no member may be
        // touched after it.
        getParent()->removeChild(this, true);
    }
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createInitialised<ParticleSystem>(
        [&](ParticleSystem* system) { return system->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createInitialised<ParticleSystem>(
        [&](ParticleSystem* system) { return system->initWithTotalParticles(count); });
}

}  // namespace engine
