/*
 * Declares the fixture shared by the content tests, together with reflected types that cover the
 * kinds of field, event and operation a content file can set. Tests write JSON files, build or
 * load a scene through the library and runtime, then inspect the resulting Walker components.
 * Walker operations leave their arguments in plain members, so a test can tell which binding ran
 * and with what.
 */
#pragma once
// A throw-away content folder written from strings, and a few reflected test types.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/core/Runtime.h"

namespace engine::testing {

// An asset whose rivals are pointers to other assets of the same type, which lets two files refer
// to each other in a cycle.
struct Faction : Asset {
    std::string displayName;
    std::vector<Faction*> rivals;
    static void describe(Schema<Faction>& s) {
        s.field("displayName", &Faction::displayName).field("rivals", &Faction::rivals);
    }
};

enum class Gait { Walk, Run, Fly };

// A plain struct nested in Walker's strides list. It holds a node reference, so references inside
// list elements have to be resolved too, and it is also the by-reference argument of onStep.
struct Stride {
    float length = 1.0f;
    Ref<Node> foot;
    static void describe(Schema<Stride>& s) {
        s.field("length", &Stride::length).field("foot", &Stride::foot);
    }
};

struct Walker : Component {
    float walkSpeed = 2.0f;
    int legs = 2;
    unsigned ammo = 0;
    std::string label;
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    Gait gait = Gait::Walk;
    Ref<Node> target;
    Ref<Walker> buddy;
    std::vector<Ref<Node>> waypoints;
    std::vector<Stride> strides;
    Faction* faction = nullptr;
    TemplateRef projectile;
    Event<> onArrived;
    Event<float> onHit;
    Event<float, glm::vec3, Node*> onStruck;
    Event<const Stride&> onStep;
    // The members from here to targetResolvedAtCreate are left out of describe(): they record what
    // operations and hooks did, and content cannot set them.
    int boosts = 0;
    float struckAmount = 0.0f;
    glm::vec3 struckAt{0.0f};
    Node* struckBy = nullptr;
    float lastStride = 0.0f;
    float lastBoost = 0.0f;
    bool targetResolvedAtCreate = false;

    void Boost() { ++boosts; }
    void BoostBy(float amount) { lastBoost = amount; }
    void Struck(float amount, glm::vec3 point, Node* by) {
        struckAmount = amount;
        struckAt = point;
        struckBy = by;
    }
    void Step(const Stride& stride) { lastStride = stride.length; }
    // Records whether target already pointed at a node when the create hook ran, which a check
    // made after loading could not tell.
    void onCreate() override { targetResolvedAtCreate = bool(target); }

    // The strings are the exact keys used in JSON and in error messages. Matching is
    // case-sensitive: "walkSpeed" is a field, while "walkspeed" is rejected as unknown.
    static void describe(Schema<Walker>& s) {
        s.field("walkSpeed", &Walker::walkSpeed)
            .field("legs", &Walker::legs)
            .field("ammo", &Walker::ammo)
            .field("label", &Walker::label)
            .field("offset", &Walker::offset)
            .field("tint", &Walker::tint)
            .field("gait", &Walker::gait)
            .field("target", &Walker::target)
            .field("buddy", &Walker::buddy)
            .field("waypoints", &Walker::waypoints)
            .field("strides", &Walker::strides)
            .field("faction", &Walker::faction)
            .field("projectile", &Walker::projectile)
            .event("onArrived", &Walker::onArrived)
            .event("onHit", &Walker::onHit)
            .event("onStruck", &Walker::onStruck)
            .event("onStep", &Walker::onStep)
            .operation("Boost", &Walker::Boost)
            .operation("BoostBy", &Walker::BoostBy)
            .operation("Struck", &Walker::Struck)
            .operation("Step", &Walker::Step);
    }
};

/// A component whose authoring defaults throw: content builds and copies must survive it.
struct BrokenDefaults : Component {
    int resets = 0;
    void reset() override {
        // Counted before the throw, so a test can see that reset ran even though it failed.
        ++resets;
        throw std::runtime_error("broken defaults");
    }
    static void describe(Schema<BrokenDefaults>&) {}
};

/// Registers the test types once.
void registerTestTypes();

class ContentFixture : public ::testing::Test {
protected:
    ContentFixture();
    ~ContentFixture() override;
    /// Writes `text` to <content>/<relative>.
    void write(const std::string& relative, const std::string& text);
    /// Builds scenes/<name>.json and returns its errors.
    std::vector<std::string> errorsOf(const std::string& name);

    // Declared before library_ because members are initialised in declaration order and library_
    // is constructed from this path. Destruction runs in reverse, so library_ goes before
    // runtime_.
    std::filesystem::path root_;
    Runtime runtime_;
    ContentLibrary library_;
};

}  // namespace engine::testing
