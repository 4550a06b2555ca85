// Every scene, template and asset under content/ loads with every game type registered, with no
// error and no warning.

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/NodeBuilder.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

// Walks the content library and loads what it finds through the engine's own loaders, turning each
// reported error into a test failure that names its source. Setup registers the game's types and
// makes the fixture's library the current one, since content can only be built once its types are
// known. Teardown clears that pointer before the library is destroyed with the fixture. Scenes are
// also activated, while templates are only built.
struct ContentFiles : ::testing::Test {
    ContentLibrary library{ContentLibrary::defaultRoot()};
    void SetUp() override {
        app::registerAllTypes();
        ContentLibrary::setCurrent(&library);
    }
    void TearDown() override { ContentLibrary::setCurrent(nullptr); }
};

TEST_F(ContentFiles, EverySceneBuildsCleanly) {
    const auto names = library.sceneNames();
    // Without this check an empty or misplaced content folder would pass, as the loop would have
    // nothing to test.
    ASSERT_FALSE(names.empty()) << "no scenes under " << library.root();
    for (const auto& name : names) {
        // Declared before the runtime and the build, so it records messages from both building and
        // activation, separately for each scene.
        log::Capture capture;
        Runtime rt;
        std::vector<std::string> errors;
        auto scene = library.buildScene(name, errors);
        EXPECT_TRUE(scene) << name;
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        // Going live runs the create and enable hooks, which must not complain either.
        if (scene) rt.activate(std::move(scene));
        EXPECT_EQ(capture.countAtLeast(log::Level::Warn), 0)
            << name << ": " << (capture.records().empty() ? "" : capture.records().front().message);
    }
}

/// Whether a template reads the copy it is placed in ("~/" paths): it builds only where placed.
bool namesItsHost(const Template& t) {
    // Searches the template's JSON text for a string that begins with ~/. The leading quote
    // matters: "~/Hull" matches, while "a~/b" does not.
    return t.root.dump().find("\"~/") != std::string::npos;
}

TEST_F(ContentFiles, EveryTemplateBuildsCleanly) {
    for (const auto& name : library.templateNames()) {
        std::string error;
        const Template* t = library.findTemplate(name, error);
        // An assertion, not an expectation, because the pointer is dereferenced just below; the
        // test stops at the first template that can't be found.
        ASSERT_TRUE(t) << error;
        // Checked where it is placed: the templates placing it build in this loop too.
        if (namesItsHost(*t)) continue;
        ReadContext ctx(&library, t->file);
        NodeBuilder builder(&library);
        std::unique_ptr<Node> node = builder.buildInstance(t->root, ctx);
        // Errors collect in the context during the build, so they are read only after
        // buildInstance returns.
        for (const auto& e : ctx.errors())
            ADD_FAILURE() << e;
    }
}

TEST_F(ContentFiles, EveryAssetLoadsCleanly) {
    for (const auto& name : library.assetNames()) {
        std::string error;
        EXPECT_TRUE(library.findAsset(name, nullptr, error)) << error;
    }
}

TEST_F(ContentFiles, EverySoundDecodes) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(library.root() / "audio")) {
        if (!entry.is_regular_file()) continue;
        const engine::audio::ClipResult r = engine::audio::loadAudioClip(entry.path());
        EXPECT_TRUE(r) << r.error;
        ++count;
    }
    // Guards against an audio folder that exists but holds no files. A missing folder already
    // fails earlier, when the iterator throws.
    EXPECT_GT(count, 0);
}

TEST_F(ContentFiles, EveryAnimatorControllerCompiles) {
    const auto dir = library.root() / "anim";
    // Unlike audio, the animation folder is optional, and the test passes without it.
    if (!std::filesystem::exists(dir)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Controllers are loaded by their path below anim, without extension and with forward
        // slashes on every platform: anim/mech/walk.json becomes mech/walk.
        const std::string name =
            std::filesystem::relative(entry.path(), dir).replace_extension().generic_string();
        std::vector<std::string> errors;
        EXPECT_TRUE(engine::anim::AnimatorController::load(name, library, errors)) << name;
        for (const auto& e : errors)
            ADD_FAILURE() << e;
    }
}

}  // namespace
