/*
 * Turns the optional settings JSON into the values a physics world is built from. worldSettingsOf
 * drives the whole path: load parses the JSON, fills a temporary through the fields registered in
 * describe, and has validate check it, then toWorldSettings translates the result. Problems gather
 * in one ReadContext, whose nested Step objects supply the key path for each message. Range checks
 * run only after the fields were read without error, and a single recorded error keeps the
 * caller's settings as they were.
 */
#include "engine/physics/scene/PhysicsSettings.h"

#include "engine/core/Log.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"

namespace engine {
namespace {

// Range checks the field codecs cannot express, reported at the offending key.
void validate(const PhysicsSettings& s, ReadContext& ctx) {
    if (!std::isfinite(s.gravity.x) || !std::isfinite(s.gravity.y) || !std::isfinite(s.gravity.z)) {
        ReadContext::Step step(ctx, "gravity");
        ctx.error("must be finite");
    }
    if (s.solverIterations < 1) {
        ReadContext::Step step(ctx, "solverIterations");
        ctx.error(fmt::format("must be at least 1, got {}", s.solverIterations));
    }
    // NaN fails the >= comparison, so the negated test catches it together with negatives;
    // isfinite is what turns away positive infinity.
    if (!(s.sleepLinearVelocity >= 0.0f) || !std::isfinite(s.sleepLinearVelocity)) {
        ReadContext::Step step(ctx, "sleepLinearVelocity");
        ctx.error(fmt::format("must be a finite number >= 0, got {}", s.sleepLinearVelocity));
    }
    if (!(s.sleepAngularVelocity >= 0.0f) || !std::isfinite(s.sleepAngularVelocity)) {
        ReadContext::Step step(ctx, "sleepAngularVelocity");
        ctx.error(fmt::format("must be a finite number >= 0, got {}", s.sleepAngularVelocity));
    }
    // An empty string means the material is fine, so the condition tests the first character
    // rather than the pointer.
    if (const char* problem = physics::materialProblem(s.defaultMaterial); *problem) {
        ReadContext::Step step(ctx, "defaultMaterial");
        ctx.error(problem);
    }
    if (s.threadCount < 0 || s.threadCount > 64) {
        ReadContext::Step step(ctx, "threadCount");
        ctx.error(fmt::format("must be 0..64 (0: the machine's cores, at most 4), got {}", s.threadCount));
    }
    // This step stays open until the function ends, so the item and layer steps nest inside it:
    // [[8, 9], [3, 40]] reports 40 under ignoreLayerCollisions, item 1, entry 1.
    ReadContext::Step list(ctx, "ignoreLayerCollisions");
    for (std::size_t i = 0; i < s.ignoreLayerCollisions.size(); ++i) {
        ReadContext::Step item(ctx, i);
        const std::vector<int>& pair = s.ignoreLayerCollisions[i];
        if (pair.size() != 2) {
            ctx.error(fmt::format("expected a pair of layers [a, b], got {} numbers", pair.size()));
            // The loop below indexes entries 0 and 1, which a shorter list does not have.
            continue;
        }
        for (std::size_t k = 0; k < 2; ++k) {
            if (pair[k] < 0 || pair[k] > 31) {
                ReadContext::Step layer(ctx, k);
                ctx.error(fmt::format("layer must be 0..31, got {}", pair[k]));
            }
        }
    }
}

}  // namespace

physics::WorldSettings PhysicsSettings::toWorldSettings() const {
    physics::WorldSettings w;
    w.gravity = gravity;
    w.queriesHitTriggers = queriesHitTriggers;
    w.solverIterations = solverIterations;
    w.sleepLinearVelocity = sleepLinearVelocity;
    w.sleepAngularVelocity = sleepAngularVelocity;
    w.defaultMaterial = defaultMaterial;
    w.threadCount = threadCount;
    for (const std::vector<int>& pair : ignoreLayerCollisions) {
        // Settings filled in by code may not have passed validate, so the size is checked again
        // before indexing.
        if (pair.size() == 2) w.collisionMatrix.setCollides(pair[0], pair[1], false);
    }
    return w;
}

bool PhysicsSettings::load(const ContentLibrary& content, PhysicsSettings& out,
                           std::vector<std::string>& errors) {
    std::error_code ec;
    if (!std::filesystem::exists(content.root() / kFile, ec)) return true;
    Json j;
    std::string error;
    if (!content.readJson(kFile, j, error)) {
        errors.push_back(error);
        return false;
    }
    const std::string file = content.displayName(kFile);
    ReadContext ctx(nullptr, file);
    if (!j.is_object()) {
        ctx.error("expected an object of physics settings, got " + describeJson(j));
    } else {
        // Starting from a fresh object means absent keys take the member defaults, not whatever
        // `out` held before.
        PhysicsSettings read;
        readFields(*TypeRegistry::instance().ensureStruct<PhysicsSettings>(), &read, j, ctx);
        if (!ctx.failed()) validate(read, ctx);
        if (!ctx.failed()) out = std::move(read);
    }
    // Appends, so messages the caller had already collected are kept.
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
    return !ctx.failed();
}

// These names are the JSON keys; validate repeats some of them in its steps, so a renamed key must
// change in both places.
void PhysicsSettings::describe(Schema<PhysicsSettings>& s) {
    s.field("gravity", &PhysicsSettings::gravity)
        .field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .field("solverIterations", &PhysicsSettings::solverIterations)
        .field("sleepLinearVelocity", &PhysicsSettings::sleepLinearVelocity)
        .field("sleepAngularVelocity", &PhysicsSettings::sleepAngularVelocity)
        .field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions)
        .field("defaultMaterial", &PhysicsSettings::defaultMaterial)
        .field("threadCount", &PhysicsSettings::threadCount);
}

physics::WorldSettings PhysicsSettings::worldSettingsOf(const ContentLibrary& content) {
    PhysicsSettings settings;
    std::vector<std::string> errors;
    if (!load(content, settings, errors)) {
        for (const auto& e : errors)
            log::error("{}", e);
        log::error("Physics runs with its default settings");
    }
    // After a failed load `settings` still holds its defaults, so one return serves every case.
    return settings.toWorldSettings();
}

}  // namespace engine
