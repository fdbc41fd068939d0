/*
 * Turns a property list into emitter settings, then simulates and draws the particles they
 * describe. create loads the settings and the picture, and createWithSettings makes an
 * autoreleased node that schedules its own update. Each update emits new particles, moves and ages
 * all of them, and erases the dead, so draw only reads a finished state. Positions stay in the
 * node's own space until draw applies nodeToWorld, which makes live particles follow the node when
 * it moves.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/base/FileNumber.h"
#include "engine/base/Log.h"
#include "engine/base/PropertyList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "engine/scene/TextureCache.h"

namespace eng {

bool loadParticleSettings(const std::string& file, ParticleSettings& s) {
    auto plist = loadPlist(file);
    return particleSettingsFrom(plist ? &*plist : nullptr, file, s);
}

bool particleSettingsFrom(const PlistValue* plist, const std::string& file, ParticleSettings& s) {
    if (!plist || !plist->isDict()) {
        log("unusable particle file: %s", file.c_str());
        return false;
    }
    const PlistValue& p = *plist;
    auto field = [&](const char* key) { return "particle file " + file + ": " + key; };
    auto num = [&](const char* key, float fallback) {
        return fileNumber(p[key].asNumber(fallback), -kFileFloatLimit, kFileFloatLimit, fallback, field(key));
    };
    s.duration = num("duration", -1);
    s.maxParticles = p["maxParticles"].asInt(1, 5000, 50, field("maxParticles"));  // bounded, whatever the file says
    // The life divides the default emission rate below and must not be zero. emitOne applies the
    // same floor again after its variance.
    s.life = std::max(0.01f, num("particleLifespan", 1));
    s.lifeVar = num("particleLifespanVariance", 0);
    // The default depends on maxParticles and life, so both must be read first: 50 particles
    // living 2 s give 25 per second, which roughly keeps the emitter full.
    s.emissionRate = num("emissionRate", s.maxParticles / s.life);
    s.speed = num("speed", 0);
    s.speedVar = num("speedVariance", 0);
    s.angle = num("angle", 90);
    s.angleVar = num("angleVariance", 0);
    s.gravity = {num("gravityx", 0), num("gravityy", 0)};
    s.positionVar = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};
    s.startSize = num("startParticleSize", 16);
    s.startSizeVar = num("startParticleSizeVariance", 0);
    s.endSize = num("finishParticleSize", -1);
    s.endSizeVar = num("finishParticleSizeVariance", 0);
    s.startSpin = num("rotationStart", 0);
    s.startSpinVar = num("rotationStartVariance", 0);
    s.endSpin = num("rotationEnd", 0);
    s.endSpinVar = num("rotationEndVariance", 0);
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        std::string c = channels[i];
        s.startColor[i] = num(("startColor" + c).c_str(), 1);
        s.startColorVar[i] = num(("startColorVariance" + c).c_str(), 0);
        // Without keys, only alpha changes over a particle's life: it fades to 0 while red, green
        // and blue stay at 1.
        s.endColor[i] = num(("finishColor" + c).c_str(), i == 3 ? 0 : 1);
        s.endColorVar[i] = num(("finishColorVariance" + c).c_str(), 0);
    }
    s.additive = p["blendAdditive"].asBool(false);
    std::string texture = p["textureFileName"].asString();
    std::string folder = std::filesystem::path(file).parent_path().string();
    // The picture name is relative to the particle file: "dot.png" in "fx/a.plist" becomes
    // "fx/dot.png". An empty name stays empty, which tells create to load no picture.
    s.texture = texture.empty() || folder.empty() ? texture : folder + "/" + texture;
    return true;
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleSettings settings;
    if (!loadParticleSettings(file, settings)) return nullptr;
    // An emitter without a picture is still made. It runs and finishes as usual, but draw shows
    // nothing.
    Texture* texture = settings.texture.empty() ? nullptr : Stage::instance().textures().addImage(settings.texture);
    return createWithSettings(settings, texture);
}

ParticleSystem* ParticleSystem::play(Node* parent, const std::string& file, Vec2 at, int z) {
    ParticleSystem* p = create(file);
    // Without a parent the emitter is returned unattached, with neither the position nor automatic
    // removal set.
    if (!p || !parent) return p;
    p->setPosition(at);
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p, z);
    return p;
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings, Texture* texture) {
    auto* p = new ParticleSystem();
    if (!p->initWithSettings(settings, texture)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ParticleSystem::initWithSettings(const ParticleSettings& settings, Texture* texture) {
    if (!Node::init()) return false;
    m_settings = settings;
    m_texture.reset(texture);
    // update never emits beyond maxParticles, so this one reservation is enough for the emitter's
    // whole life.
    m_particles.reserve(static_cast<size_t>(settings.maxParticles));
    scheduleUpdate();
    return true;
}

float ParticleSystem::vary(float base, float variance) {
    // No random number is drawn for a zero variance, so giving a setting a variance changes all
    // later draws of a seeded emitter.
    if (variance == 0) return base;
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    return base + variance * d(m_random);
}

// Draws start and end values once and turns their differences into rates per second, so update
// needs no settings except gravity to move a particle. A size going from 16 to 4 over 2 s gets a
// sizeDelta of -6. The order of the vary calls decides which random number each property receives.
void ParticleSystem::emitOne() {
    const ParticleSettings& s = m_settings;
    Particle p;
    p.life = std::max(0.01f, vary(s.life, s.lifeVar));
    p.pos = {vary(0, s.positionVar.x), vary(0, s.positionVar.y)};
    float angle = vary(s.angle, s.angleVar) * std::numbers::pi_v<float> / 180;
    float speed = vary(s.speed, s.speedVar);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.size = std::max(0.0f, vary(s.startSize, s.startSizeVar));
    // A negative end size means the size this particle actually started with: one drawn at 18 from
    // 16 ± 4 stays at 18, with a delta of 0.
    float end = s.endSize < 0 ? p.size : std::max(0.0f, vary(s.endSize, s.endSizeVar));
    p.sizeDelta = (end - p.size) / p.life;
    p.spin = vary(s.startSpin, s.startSpinVar);
    p.spinDelta = (vary(s.endSpin, s.endSpinVar) - p.spin) / p.life;
    for (int i = 0; i < 4; ++i) {
        p.color[i] = std::clamp(vary(s.startColor[i], s.startColorVar[i]), 0.0f, 1.0f);
        float to = std::clamp(vary(s.endColor[i], s.endColorVar[i]), 0.0f, 1.0f);
        p.colorDelta[i] = (to - p.color[i]) / p.life;
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    m_elapsed += dt;
    if (m_emitting) {
        float rate = m_settings.emissionRate;
        if (rate > 0) {
            // Fractions of a particle carry over between frames. At 50 per second and 60 frames a
            // second each frame adds about 0.83, so the first emits nothing and the second reaches
            // 1.67, emits one and keeps 0.67.
            m_emitDebt += dt * rate;
            while (m_emitDebt >= 1 && static_cast<int>(m_particles.size()) < m_settings.maxParticles) {
                emitOne();
                m_emitDebt -= 1;
            }
            // A full emitter drops what it still owes. Otherwise the debt would grow while it is
            // full and come out as a burst once particles die.
            if (static_cast<int>(m_particles.size()) >= m_settings.maxParticles) m_emitDebt = 0;
        }
        // Checked after emitting, so the frame that reaches the duration still emits. A negative
        // duration runs until stopSystem.
        if (m_settings.duration >= 0 && m_elapsed >= m_settings.duration) m_emitting = false;
    }
    // Particles emitted just above take part too and move by the whole dt in their first frame.
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += m_settings.gravity * dt;
        p.pos += p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        for (int i = 0; i < 4; ++i) p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * dt, 0.0f, 1.0f);
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
    // stopSystem leads here as well, once the remaining particles have died. Removal may release
    // the last reference to this node, so nothing may use its members afterwards.
    if (!m_emitting && m_particles.empty() && m_autoRemove) {
        unscheduleUpdate();
        removeFromParent(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToWorld) {
    if (!m_texture) return;
    Size picture = m_texture->getContentSize();
    float longest = std::max(picture.width, picture.height);
    if (longest <= 0) return;
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.0f;
    for (const Particle& p : m_particles) {
        // The size is that of the picture's longer side, and the proportions are kept: a 64 × 32
        // picture at size 16 is scaled by 0.25 to 16 × 8.
        float scale = p.size / longest;
        float radians = -p.spin * std::numbers::pi_v<float> / 180;
        float c = std::cos(radians) * scale, s = std::sin(radians) * scale;
        Affine local{c, s, -s, c, 0, 0};
        // With no translation set yet, this is where rotation and scale put the picture's centre.
        // Subtracting it from the position makes the particle turn about its centre instead of a
        // corner.
        Vec2 half = local.apply({picture.width / 2, picture.height / 2});
        local.tx = p.pos.x - half.x;
        local.ty = p.pos.y - half.y;
        Quad q;
        q.texture = m_texture.get();
        q.source = {0, 0, picture.width, picture.height};
        q.size = picture;
        q.transform = nodeToWorld * local;
        // Multiplies a channel from 0 … 1 by the node's tint from 0 … 255: 0.5 with a tint of 200
        // gives 100.
        auto ch = [](float v, uint8_t t) { return static_cast<uint8_t>(std::clamp(v * t, 0.0f, 255.0f)); };
        q.tint = {ch(p.color[0], tint.r), ch(p.color[1], tint.g), ch(p.color[2], tint.b),
                  static_cast<uint8_t>(std::clamp(p.color[3] * opacity * 255.0f, 0.0f, 255.0f))};
        q.additive = m_settings.additive;
        renderer.drawQuad(q);
    }
}

}  // namespace eng
