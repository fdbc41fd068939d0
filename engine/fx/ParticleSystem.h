// A particle emitter read from a particle file (a property list of emitter
// settings). It emits and moves its particles every frame, in its own node
// space, and can remove itself once its emission time is over and the last
// particle has died.
//
// Keys (each number may have a "...Variance" partner, ± uniformly):
//   duration (s, -1 forever), emissionRate (per s; default maxParticles / life),
//   maxParticles, particleLifespan, speed, angle (degrees, 0 = right, 90 = up),
//   gravityx, gravityy, sourcePositionVariancex/y, startParticleSize,
//   finishParticleSize (-1: same as start), rotationStart, rotationEnd,
//   startColorRed/Green/Blue/Alpha, finishColorRed/Green/Blue/Alpha (0 … 1),
//   textureFileName (beside the particle file), blendAdditive (bool).
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

class PlistValue;

struct ParticleSettings {
    float duration = -1, emissionRate = 0, life = 1, lifeVar = 0;
    int maxParticles = 50;
    float speed = 0, speedVar = 0, angle = 90, angleVar = 0;
    Vec2 gravity, positionVar;
    float startSize = 16, startSizeVar = 0, endSize = -1, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
    float endColor[4] = {1, 1, 1, 0}, endColorVar[4] = {0, 0, 0, 0};
    std::string texture;
    bool additive = false;
};

class ParticleSystem : public Node {
 public:
    // Null (logged) when the file is missing or not a particle file.
    static ParticleSystem* create(const std::string& particleFile);
    static ParticleSystem* createWithSettings(const ParticleSettings& settings, Texture* texture);
    // A one-off effect added to `parent` at `at`; it removes itself when finished. Null when the file is unusable.
    static ParticleSystem* play(Node* parent, const std::string& particleFile, Vec2 at, int z = 0);
    bool initWithSettings(const ParticleSettings& settings, Texture* texture);

    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    // Seeds this emitter's random numbers (every emitter starts from the same seed otherwise).
    void seed(unsigned value) { m_random.seed(value); }
    void stopSystem() { m_emitting = false; }
    bool isActive() const { return m_emitting; }
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    const ParticleSettings& settings() const { return m_settings; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
    struct Particle {
        Vec2 pos, velocity;
        float life, age = 0;
        float size, sizeDelta, spin, spinDelta;
        float color[4], colorDelta[4];
    };
    float vary(float base, float variance);
    void emitOne();

    ParticleSettings m_settings;
    RefPtr<Texture> m_texture;
    std::vector<Particle> m_particles;
    std::mt19937 m_random{12345};
    float m_elapsed = 0, m_emitDebt = 0;
    bool m_emitting = true, m_autoRemove = false;
};

// Reads a particle file's settings; false (logged) when it cannot be used.
bool loadParticleSettings(const std::string& particleFile, ParticleSettings& out);
// The same from a parsed property list (null: it could not be read); `file` names it in log lines.
bool particleSettingsFrom(const PlistValue* plist, const std::string& file, ParticleSettings& out);

}  // namespace eng
