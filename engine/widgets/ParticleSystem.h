#pragma once

#include <string>
#include <vector>

#include "base/Retained.h"
#include "node/Node.h"
#include "sprite/Sprite.h"
#include "sprite/Texture.h"

namespace engine {

class Value;

// A particle emitter read from a particle property list. Headless no
// particle is drawn or moved: the system keeps the file's properties and
// counts its particles over time, each living `life` seconds (the variance
// of the file is kept but not drawn from), so its timing is exact:
//
//   - it emits totalParticles / life particles a second while active, never
//     more than totalParticles at once;
//   - a duration of -1 (kUnlimitedDuration) emits until stopSystem(); any
//     other duration stops the emission when that many seconds have passed;
//   - once stopped and its last particle has died, a system that removes
//     itself on finish (the default) leaves its parent, with clean-up.
//
// Time comes from the director's frames (a per-frame update while running).
class ParticleSystem : public Node {
public:
    static constexpr float kUnlimitedDuration = -1;
    // Where particles live: in the world (free), relative to the emitter's
    // parent, or moving with the emitter (grouped).
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    enum class EmitterMode { Gravity = 0, Radius = 1 };

    // nullptr when the file is missing or is not a particle file.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);

    ParticleSystem() = default;
    bool init() override;
    // nullptr-free form: false when the file is missing or holds no
    // particle dictionary.
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const Value& dictionary, const std::string& directory);
    bool initWithTotalParticles(int count);
    const char* describe() const override { return "ParticleSystem"; }

    void update(float dt) override;

    void stopSystem();
    // Starts afresh: emission on, time zero, no particles.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return static_cast<int>(lives_.size()) >= totalParticles_; }
    int getParticleCount() const { return static_cast<int>(lives_.size()); }
    float getElapsed() const { return elapsed_; }

    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }

    const std::string& getPlistFile() const { return plistFile_; }
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    EmitterMode getEmitterMode() const { return emitterMode_; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int count) { totalParticles_ = count > 0 ? count : 0; }
    float getLife() const { return life_; }
    void setLife(float life);
    float getLifeVar() const { return lifeVar_; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate; }

    const RgbaF& getStartColor() const { return startColor_; }
    void setStartColor(const RgbaF& color) { startColor_ = color; }
    const RgbaF& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const RgbaF& color) { startColorVar_ = color; }
    const RgbaF& getEndColor() const { return endColor_; }
    void setEndColor(const RgbaF& color) { endColor_ = color; }
    const RgbaF& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const RgbaF& color) { endColorVar_ = color; }
    float getStartSize() const { return startSize_; }
    void setStartSize(float size) { startSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float size) { endSize_ = size; }
    float getAngle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& posVar) { posVar_ = posVar; }

    const BlendMode& blendMode() const { return blend_; }
    void setBlendMode(const BlendMode& blend) { blend_ = blend; }
    // The particle picture named by the file (nullptr when it is missing).
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture) { texture_.reset(texture); }
    const std::string& getTextureFileName() const { return textureFile_; }

private:
    std::string plistFile_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::vector<float> lives_;  // time left of each live particle

    float duration_ = kUnlimitedDuration;
    PositionType positionType_ = PositionType::Free;
    EmitterMode emitterMode_ = EmitterMode::Gravity;
    int totalParticles_ = 0;
    float life_ = 0;
    float lifeVar_ = 0;
    float emissionRate_ = 0;
    RgbaF startColor_;
    RgbaF startColorVar_ = RgbaF(0, 0, 0, 0);
    RgbaF endColor_;
    RgbaF endColorVar_ = RgbaF(0, 0, 0, 0);
    float startSize_ = 0;
    float endSize_ = 0;
    float angle_ = 0;
    float speed_ = 0;
    Vec2 gravity_;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    BlendMode blend_ = kBlendModeAlphaPremultiplied;
    Retained<Texture> texture_;
    std::string textureFile_;
};

}  // namespace engine
