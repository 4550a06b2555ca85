// Background loads build a content scene over several frames within the per-frame budget, move
// their progress up steadily, and end with the same scene a blocking load builds.

#include <sstream>

#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::testing {
namespace {

/// Counts how many of its kind were built (reset) and went live (created).
struct Tally : Component {
    // Static, so the counts span all instances and carry over from test to test until the
    // fixture's constructor zeroes them. In these scenes only roots carry a Tally, so resets is
    // also the number of roots built.
    static inline int resets = 0;
    static inline int creates = 0;
    int weight = 0;
    void reset() override { ++resets; }
    void onCreate() override { ++creates; }
    static void describe(Schema<Tally>& s) { s.field("weight", &Tally::weight); }
};

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRoots = 40;

/// Roots with children, poses, fields, and references and bindings from each root to the next.
std::string bigScene(const std::string& badField = "") {
    std::ostringstream s;
    s << R"({"nodes": [)";
    for (int i = 0; i < kRoots; ++i) {
        // Links form a ring: R0 points to R1, and (39 + 1) % 40 sends R39 back to R0. Whatever the
        // build order, some link names a root that does not exist yet, so links can be resolved
        // only after their targets are built.
        const int next = (i + 1) % kRoots;
        if (i) s << ",";
        s << R"({"name": "R)" << i << R"(", "position": [)" << i << R"(, 1, 2], "components": [)"
          << R"({"type": "Tally", "weight": )" << i * 3 << R"(},)"
          << R"({"type": "Walker", "walkSpeed": )" << i << R"(.5, "target": "/R)" << next << R"(/Arm",)"
          << R"("buddy": "/R)" << next << R"(#Walker", "onHit": [{"target": "/R)" << next
          << R"(#Walker", "call": "BoostBy"}])";
        // The bad field lands in the Walker of the last root, which is /nodes/39/components/1, so
        // a loader working in order has built the other roots by the time it meets the error.
        if (i == kRoots - 1 && !badField.empty()) s << ", " << badField;
        s << R"(}], "children": [{"name": "Arm", "rotation": [0, )" << i << R"(, 0]}]})";
    }
    s << "]}";
    return s.str();
}

/// A line per node: path, pose and the fields and references of its components.
std::string describeScene(const Runtime& rt) {
    std::ostringstream out;
    rt.forEachSceneNode([&](Node& n) {
        out << n.path() << " p=" << n.position().x << "," << n.position().y << " r=" << n.eulerAngles().y;
        if (auto* t = n.getComponent<Tally>()) out << " weight=" << t->weight;
        if (auto* w = n.getComponent<Walker>()) {
            // An unresolved reference prints as "-", so a lost link shows up as a difference
            // between two descriptions.
            out << " speed=" << w->walkSpeed << " target=" << (w->target ? w->target->path() : "-")
                << " buddy=" << (w->buddy ? w->buddy->node()->path() : "-")
                << " bindings=" << w->onHit.persistentCalls().size();
        }
        out << "\n";
    });
    return out.str();
}

class BackgroundLoadTest : public ContentFixture {
protected:
    BackgroundLoadTest() {
        // The registry is shared by the whole process while a fixture is constructed for each
        // test, so the type is registered on the first construction only.
        static bool registered = false;
        if (!registered) TypeRegistry::instance().registerComponent<Tally>("Tally");
        registered = true;
        Tally::resets = Tally::creates = 0;
        // Each look at the clock takes a millisecond: a 4 ms budget allows a handful of pieces.
        runtime_.setLoadClock([this] { return clock_ += 0.001; });
        write("scenes/Start.json", R"({"nodes": [{"name": "Lobby"}]})");
    }

    /// Runs frames until `op` is done; returns the roots built in each frame.
    std::vector<int> framesUntilDone(SceneLoadOperation& op, std::vector<float>& progress) {
        std::vector<int> perFrame;
        // The cap of 1000 frames ends the loop if a load never finishes; callers find that out by
        // checking op or the active scene afterwards.
        for (int frame = 0; frame < 1000 && !op.isDone(); ++frame) {
            // Taking the difference keeps the per-frame figure right even when an earlier load has
            // already raised the counter.
            const int before = Tally::resets;
            runtime_.frame(kFrame);
            perFrame.push_back(Tally::resets - before);
            progress.push_back(op.progress());
        }
        return perFrame;
    }

    // Fake time in seconds, moved forward only by reads through the load clock, so the number of
    // frames does not depend on the speed of the machine.
    double clock_ = 0.0;
};

TEST_F(BackgroundLoadTest, BuildsOverSeveralFramesWithinTheBudgetAndRisesSteadily) {
    write("scenes/Big.json", bigScene());
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Start"));
    auto op = runtime_.loadSceneAsync("Big");
    // Set before the first frame, so the load stops at 0.9 and the building phase can be watched
    // on its own.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    std::vector<int> perFrame;
    for (int frame = 0; frame < 1000 && op->progress() < 0.9f; ++frame) {
        const int before = Tally::resets;
        runtime_.frame(kFrame);
        perFrame.push_back(Tally::resets - before);
        progress.push_back(op->progress());
        EXPECT_EQ(runtime_.activeSceneName(), "Start") << "frame " << frame;
        EXPECT_EQ(Tally::creates, 0) << "nothing of the scene goes live while it is built";
    }
    // Also guards progress.back() below, since both vectors are filled in the same loop.
    ASSERT_FALSE(perFrame.empty());
    // With at most 5 roots in a frame, 40 roots need at least 40 / 5 = 8 frames.
    EXPECT_GE(perFrame.size(), std::size_t(kRoots / 5));
    int total = 0;
    for (std::size_t f = 0; f < perFrame.size(); ++f) {
        EXPECT_LE(perFrame[f], 5) << "frame " << f << " overran its budget";
        total += perFrame[f];
    }
    EXPECT_EQ(total, kRoots);
    for (std::size_t f = 1; f < progress.size(); ++f)
        EXPECT_GT(progress[f], progress[f - 1]) << "frame " << f;
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);

    // Held at 0.9 until allowed; then the scene goes live in one piece.
    runtime_.frame(kFrame);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    runtime_.frame(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(runtime_.activeSceneName(), "Big");
    // The count was 0 throughout the build and reaches 40 within the single frame that activates
    // the scene.
    EXPECT_EQ(Tally::creates, kRoots);
}

TEST_F(BackgroundLoadTest, EndsWithTheSceneABlockingLoadBuilds) {
    write("scenes/Big.json", bigScene());
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Big"));  // a blocking load builds at once
    EXPECT_EQ(Tally::creates, kRoots);
    // Kept as text, because the second load replaces the scene it describes.
    const std::string blocking = describeScene(runtime_);

    auto op = runtime_.loadSceneAsync("Big");
    std::vector<float> progress;
    // More than two frames shows that this load was spread out, so the comparison really is
    // between two ways of building.
    EXPECT_GT(framesUntilDone(*op, progress).size(), 2u);
    ASSERT_TRUE(op->isDone());
    ASSERT_FALSE(op->failed());
    EXPECT_EQ(describeScene(runtime_), blocking);
    // Bindings reach across roots built in different frames.
    runtime_.find("/R3")->getComponent<Walker>()->onHit.invoke(2.5f);
    // The binding on R3 targets R4's Walker, so the value passed to invoke has to arrive there.
    EXPECT_FLOAT_EQ(runtime_.find("/R4")->getComponent<Walker>()->lastBoost, 2.5f);
}

TEST_F(BackgroundLoadTest, BudgetSettingSetsHowMuchIsBuiltPerFrame) {
    write("scenes/Big.json", bigScene());
    library_.registerScenes(runtime_);
    struct Case {
        double budget;
        int maxPerFrame;
        std::size_t minFrames;
    };
    // Budgets are in seconds against a clock that ticks 1 ms per read. 2 ms allows up to 3 roots a
    // frame, so at least 40 / 3 = 13 building frames; 10 ms allows 11, so at least 3; 10 s may
    // build all 40 in one.
    for (const Case c : {Case{0.002, 3, kRoots / 3}, Case{0.010, 11, kRoots / 11}, Case{10.0, kRoots, 1}}) {
        SCOPED_TRACE(c.budget);
        // Going back to Start gives the active-scene check below a meaning, since Big is still
        // active from the case before.
        ASSERT_TRUE(runtime_.loadScene("Start"));
        runtime_.setSceneLoadBudget(c.budget);
        auto op = runtime_.loadSceneAsync("Big");
        std::vector<float> progress;
        const std::vector<int> perFrame = framesUntilDone(*op, progress);
        int building = 0;
        for (int n : perFrame) {
            EXPECT_LE(n, c.maxPerFrame);
            // Adds 1 only for frames that built a root, so frames spent on other steps do not help
            // reach the minimum.
            building += n > 0;
        }
        EXPECT_GE(std::size_t(building), c.minFrames);
        EXPECT_EQ(runtime_.activeSceneName(), "Big");
    }
}

TEST_F(BackgroundLoadTest, SceneWithAnErrorNeverGoesLive) {
    write("scenes/Big.json", bigScene(R"("legs": "many")"));
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Start"));
    log::Capture capture;
    auto op = runtime_.loadSceneAsync("Big");
    std::vector<float> progress;
    // The load runs for several frames before it fails, so the checks below cover a scene that was
    // already partly built.
    EXPECT_GT(framesUntilDone(*op, progress).size(), 2u);
    EXPECT_TRUE(op->failed());
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_EQ(runtime_.activeSceneName(), "Start");
    EXPECT_NE(runtime_.find("/Lobby"), nullptr);
    EXPECT_EQ(runtime_.find("/R0"), nullptr);
    // Roots were built, but none went live: a failed load leaves Start and its Lobby in place, and
    // onCreate is not called on the abandoned components.
    EXPECT_EQ(Tally::creates, 0);
    EXPECT_EQ(
        capture.countContaining(log::Level::Error, "content/scenes/Big.json /nodes/39/components/1/legs"), 1);
    EXPECT_EQ(capture.countContaining(log::Level::Error, "Scene 'Big' was not loaded: 1 error(s)"), 1);
}

TEST_F(BackgroundLoadTest, MissingSceneFileFailsInItsFirstFrame) {
    write("scenes/Gone.json", "{}");
    library_.registerScenes(runtime_);
    // The order matters: the file exists while scenes are registered, so the name is known, and is
    // gone when the load tries to read it.
    std::filesystem::remove(root_ / "scenes/Gone.json");
    log::Capture capture;
    auto op = runtime_.loadSceneAsync("Gone");
    runtime_.frame(kFrame);
    // A failed operation also counts as done, so code waiting on isDone must check failed as well.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(capture.countContaining(log::Level::Error, "content/scenes/Gone.json: cannot be read"), 1);
}

}  // namespace
}  // namespace engine::testing
