// Frames between physics steps: at a 60 Hz display over 50 Hz steps, interpolated bodies and
// InterpolatedNodes are drawn between their last two step poses, while game code and the world
// see the step poses; placements by code are drawn at once, never smeared; the per-body modes.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PhysicsSceneFixture.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/physics/scene/InterpolatedNode.h"

namespace engine::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Records where one node stands while each frame is presented.
class DrawnAt final : public Service {
public:
    Ref<Node> node;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    void present(Runtime&) override {
        if (!node) return;
        position = node->position();
        rotation = node->rotation();
    }
};

/// Runs game code in the hooks a test asks for.
struct Script : Component {
    std::function<void()> onPhysicsStep;
    std::function<void()> onUpdate;
    void physicsStep() override {
        if (onPhysicsStep) onPhysicsStep();
    }
    void update() override {
        if (onUpdate) onUpdate();
    }
};

class Interpolation : public PhysicsScene {
protected:
    Interpolation() { drawn_ = runtime().addService(std::make_unique<DrawnAt>()); }

    /// A body without gravity sliding along +x at `speed` from `x`.
    Rigidbody* slider(const std::string& name, float x, float speed = 6.0f) {
        Node* n = node(name, {x, 5, 0});
        auto* rb = n->addComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setNeverSleeps(true);
        n->addComponent<SphereCollider>()->setRadius(0.5f);
        rb->setVelocity({speed, 0, 0});
        return rb;
    }
    void draw(Node& n) { drawn_->node = Ref<Node>(&n); }
    void frame60() { runtime().frame(kFrame); }
    /// Frames until two steps have been taken since the thing drawn appeared.
    void settle() {
        for (int f = 0; f < 3; ++f)
            frame60();
    }
    float fraction() { return runtime().time().fixedStepFraction; }
    glm::vec3 drawn() const { return drawn_->position; }

    DrawnAt* drawn_ = nullptr;
};

TEST_F(Interpolation, ABodyIsDrawnBetweenItsLastTwoStepPosesWhileGameCodeSeesTheStepPose) {
    Rigidbody* rb = slider("Ball", 0.0f);
    Node& n = *rb->node();
    draw(n);
    int stale = 0;
    auto* script = n.addComponent<Script>();
    script->onUpdate = [&] { stale += n.position() != rb->position(); };
    settle();
    const float perStep = 6.0f * kStep;
    float last = drawn().x;
    for (int i = 0; i < 60; ++i) {
        frame60();
        SCOPED_TRACE(i);
        // The step pose is where game code, queries and the world have it, bit for bit.
        EXPECT_EQ(n.position(), rb->position());
        // Drawn the stepping fraction of the way from the step before the last one.
        EXPECT_NEAR(drawn().x, n.position().x - perStep * (1.0f - fraction()), 1e-4f);
        // So every frame moves it by the same 6 m/s over 1/60 s, stepped or not.
        EXPECT_NEAR(drawn().x - last, 6.0f * kFrame, 1e-4f);
        last = drawn().x;
    }
    EXPECT_EQ(stale, 0) << "update saw a drawn pose";
}

TEST_F(Interpolation, TheFractionIsWhatTheAccumulatorHoldsOverTheFixedStep) {
    // 1/60 s frames over 0.02 s steps: 5/6, 4/6, ... 0 of a step left after each frame.
    for (int i = 1; i <= 12; ++i) {
        frame60();
        const float expected = float(5 * i % 6) / 6.0f;
        EXPECT_NEAR(fraction(), expected < 1e-6f ? 0.0f : expected, 1e-4f) << i;
        EXPECT_EQ(Time::fixedStepFraction(), fraction());
    }
    // Paused, nothing steps and the drawn pose holds still.
    Rigidbody* rb = slider("Ball", 0.0f);
    draw(*rb->node());
    frame60();
    frame60();
    Time::setTimeScale(0.0f);
    frame60();
    const float held = fraction();
    const glm::vec3 at = drawn();
    frame60();
    EXPECT_EQ(fraction(), held);
    EXPECT_EQ(drawn(), at);
    Time::setTimeScale(1.0f);
    // A stall runs at most eight steps and keeps the fraction within a step.
    runtime().frame(0.3f);
    EXPECT_GE(fraction(), 0.0f);
    EXPECT_LE(fraction(), 1.0f);
}

TEST_F(Interpolation, APlacedBodyIsDrawnThereAtOnceNeverOnTheWay) {
    struct Case {
        const char* name;
        /// Places the body at x = 100 (moving on along +x) from the hook or between frames.
        std::function<void(Rigidbody&, Script&)> place;
    };
    const glm::vec3 far(100, 5, 0);
    const Case cases[] = {
        {"setPosition in update",
         [&](Rigidbody& rb, Script& s) { s.onUpdate = [&] { rb.setPosition(far); }; }},
        {"node moved in update",
         [&](Rigidbody& rb, Script& s) { s.onUpdate = [&] { rb.node()->setPosition(far); }; }},
        {"node moved in a physics step",
         [&](Rigidbody& rb, Script& s) { s.onPhysicsStep = [&] { rb.node()->setPosition(far); }; }},
        {"setPosition between frames", [&](Rigidbody& rb, Script&) { rb.setPosition(far); }},
        {"taken back from a pool",
         [&](Rigidbody& rb, Script&) {
             rb.node()->setActive(false);
             rb.node()->setPosition(far);
             rb.node()->setActive(true);
             rb.setVelocity({6, 0, 0});
         }},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = slider("Ball" + std::to_string(i++), 0.0f);
        auto* script = rb->node()->addComponent<Script>();
        draw(*rb->node());
        for (int f = 0; f < 10; ++f)
            frame60();
        const float before = drawn().x;
        c.place(*rb, *script);
        for (int f = 0; f < 10; ++f) {
            frame60();
            script->onUpdate = nullptr;
            script->onPhysicsStep = nullptr;
            EXPECT_TRUE(drawn().x < before + 0.2f || drawn().x >= far.x - 1e-3f)
                << "frame " << f << " drawn at x = " << drawn().x << " on the way to " << far.x;
            if (rb->node()->position().x >= far.x) {
                EXPECT_GE(drawn().x, far.x - 1e-3f) << "frame " << f << ": there, but drawn where it was";
            }
        }
        EXPECT_GT(drawn().x, far.x) << "drawn moving on from there";
        rb->node()->setActive(false);
    }
}

TEST_F(Interpolation, APoseSetInAPhysicsStepIsThatStepsMotion) {
    // A character motor keeps its body on the ground by setting its position every step.
    Node* n = node("Walker", {0, 5, 0});
    auto* rb = n->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    n->addComponent<SphereCollider>()->setRadius(0.5f);
    auto* script = n->addComponent<Script>();
    script->onPhysicsStep = [&] { rb->setPosition(rb->position() + glm::vec3(0.1f, 0, 0)); };
    draw(*n);
    settle();
    float last = drawn().x;
    for (int f = 0; f < 30; ++f) {
        frame60();
        EXPECT_NEAR(drawn().x - last, 0.1f * 50.0f / 60.0f, 1e-4f) << f;
        last = drawn().x;
    }
}

TEST_F(Interpolation, EachBodyIsDrawnAsItsModeAndItsKindSay) {
    struct Case {
        const char* name;
        RigidbodyInterpolation mode;
        bool kinematic;
        /// Where the frame draws the body, from its step pose x, the step before xPrev and the fraction.
        std::function<float(float x, float xPrev, float t)> expected;
    };
    const Case cases[] = {
        {"None", RigidbodyInterpolation::None, false, [](float x, float, float) { return x; }},
        {"Interpolate", RigidbodyInterpolation::Interpolate, false,
         [](float x, float xPrev, float t) { return xPrev + (x - xPrev) * t; }},
        {"Extrapolate", RigidbodyInterpolation::Extrapolate, false,
         [](float x, float xPrev, float t) { return x + (x - xPrev) * t; }},
        {"kinematic, moved by MovePosition in a physics step", RigidbodyInterpolation::Interpolate, true,
         [](float x, float xPrev, float t) { return xPrev + (x - xPrev) * t; }},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = slider("Body" + std::to_string(i++), 0.0f);
        rb->setInterpolation(c.mode);
        if (c.kinematic) {
            rb->setIsKinematic(true);
            auto* script = rb->node()->addComponent<Script>();
            script->onPhysicsStep = [rb] {
                rb->MovePosition(rb->position() + glm::vec3(6.0f * kStep, 0, 0));
            };
        }
        draw(*rb->node());
        settle();
        for (int f = 0; f < 12; ++f) {
            frame60();
            const float x = rb->node()->position().x;
            EXPECT_NEAR(drawn().x, c.expected(x, x - 6.0f * kStep, fraction()), 1e-4f) << f;
        }
        rb->node()->setActive(false);
    }
    // Switched off for the whole service, every body is drawn at its step pose.
    Rigidbody* rb = slider("Plain", 0.0f);
    draw(*rb->node());
    physics().setInterpolationEnabled(false);
    for (int f = 0; f < 6; ++f) {
        frame60();
        EXPECT_EQ(drawn(), rb->node()->position());
    }
}

TEST_F(Interpolation, AKinematicBodyPlacedEveryFrameIsDrawnWhereItWasPlaced) {
    Node* n = node("Platform", {0, 5, 0});
    n->addComponent<Rigidbody>()->setIsKinematic(true);
    n->addComponent<BoxCollider>();
    auto* script = n->addComponent<Script>();
    float x = 0.0f;
    script->onUpdate = [&] { n->setPosition({x += 0.1f, 5, 0}); };
    draw(*n);
    for (int f = 0; f < 12; ++f) {
        frame60();
        EXPECT_EQ(drawn(), n->position()) << f;
    }
}

TEST_F(Interpolation, AnInterpolatedNodeMovedInPhysicsStepsGlidesAndIsPlacedAtOnceWhenItSaysSo) {
    Node* rig = node("Rig", {0, 0, 0});
    auto* interpolated = rig->addComponent<InterpolatedNode>();
    auto* script = rig->addComponent<Script>();
    script->onPhysicsStep = [&] { rig->setPosition(rig->position() + glm::vec3(0.1f, 0, 0)); };
    draw(*rig);
    settle();
    float last = drawn().x;
    for (int f = 0; f < 12; ++f) {
        frame60();
        EXPECT_NEAR(drawn().x - last, 0.1f * 50.0f / 60.0f, 1e-4f) << f;
        last = drawn().x;
    }
    // A cut inside a physics step, announced: drawn at the new place, not on the way there.
    script->onPhysicsStep = [&] {
        rig->setPosition({50, 0, 0});
        interpolated->restart();
        script->onPhysicsStep = [&] { rig->setPosition(rig->position() + glm::vec3(0.1f, 0, 0)); };
    };
    for (int f = 0; f < 6; ++f) {
        frame60();
        EXPECT_TRUE(drawn().x < last + 0.2f || drawn().x >= 50.0f) << f << ": " << drawn().x;
    }
    // Moved in update, it is drawn where it was put.
    script->onPhysicsStep = nullptr;
    script->onUpdate = [&] { rig->setPosition(rig->position() + glm::vec3(0, 0.1f, 0)); };
    frame60();
    for (int f = 0; f < 6; ++f) {
        frame60();
        EXPECT_EQ(drawn(), rig->position()) << f;
    }
}

TEST_F(Interpolation, TheWorldNeverTakesTheDrawnDetourForAMove) {
    // A box pushed across the ground with friction, under a parent-child body pair: interpolation
    // on or off, every step pose after every frame is the same bit for bit.
    const auto run = [this](bool interpolate, const std::string& tag) {
        physics().setInterpolationEnabled(interpolate);
        Node* g = ground();
        Node* box = node("Box" + tag, {0, 0.5f, 0});
        auto* rb = box->addComponent<Rigidbody>();
        box->addComponent<BoxCollider>();
        Node* rider = node("Rider", {0, 1.5f, 0}, box);
        rider->addComponent<Rigidbody>();
        rider->addComponent<SphereCollider>()->setRadius(0.4f);
        std::vector<glm::vec3> path;
        for (int f = 0; f < 90; ++f) {
            if (f % 20 == 0) rb->AddForce({8, 0, 3}, ForceMode::VelocityChange);
            frame60();
            path.push_back(box->position());
            path.push_back(rider->position());
            path.push_back(glm::eulerAngles(rider->rotation()));
        }
        g->setActive(false);
        box->setActive(false);
        return path;
    };
    const std::vector<glm::vec3> on = run(true, "On");
    const std::vector<glm::vec3> off = run(false, "Off");
    ASSERT_EQ(on.size(), off.size());
    for (std::size_t i = 0; i < on.size(); ++i)
        ASSERT_EQ(on[i], off[i]) << "sample " << i;
    EXPECT_GT(glm::distance(on.front(), on[on.size() - 3]), 1.0f) << "the box slid";
}

}  // namespace
}  // namespace engine::testing
