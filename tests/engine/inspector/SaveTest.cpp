// The inspector's Save: fields edited on live nodes are written as overrides of the content file
// each node came from and are there when the content loads again.

#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/inspector/ChangedFields.h"
#include "engine/inspector/FieldAccess.h"
#include "tests/engine/inspector/TuningFixture.h"

namespace engine::testing {
namespace {

// Joins a running scene, the content library it loads from and the list of edits, so a test can
// edit a live node, save, and load the content again.
class SaveTest : public TuningFixture {
protected:
    // `root_` belongs to the base class and so is ready when library_ is built from it. Scenes
    // must be registered before loadScene can find them by name.
    SaveTest() : library_(root_) {
        ContentLibrary::setCurrent(&library_);
        library_.registerScenes(runtime_);
    }
    // Runs before the members are destroyed, so the global pointer is cleared while library_ still
    // exists.
    ~SaveTest() override { ContentLibrary::setCurrent(nullptr); }

    /// Edits a field as the inspector does and records it for saving.
    void edit(TuningProbe& probe, const std::string& field, const Json& value) {
        std::string error;
        // Two steps, and both are needed: writeField changes the live probe and changes_ notes
        // what to save. A value the field refuses stops here and is not recorded.
        ASSERT_TRUE(inspector::writeField(probe, field, value, error)) << error;
        ASSERT_TRUE(changes_.record(probe, field, value, error)) << error;
    }
    std::size_t save(std::vector<std::string>& errors) { return changes_.save(library_, errors); }

    Runtime runtime_;
    ContentLibrary library_;
    inspector::ChangedFields changes_;
};

TEST_F(SaveTest, EditedFieldsOfEveryKindAreThereAfterTheNextLoad) {
    ASSERT_TRUE(runtime_.loadScene("Yard"));
    auto* lamp = runtime_.find("/Yard/Lamp")->getComponent<TuningProbe>();
    TuningProbe* second = probeAt(*runtime_.activeScene(), "/Yard/Lamp", 1);
    auto* gun = runtime_.find("/Yard/Post/Gun")->getComponent<TuningProbe>();
    edit(*lamp, "speed", 0.5);
    edit(*lamp, "speed", 4.25);  // the later edit of a field is the one saved
    edit(*lamp, "count", 9);
    edit(*lamp, "armed", true);
    edit(*lamp, "label", "hot");
    edit(*lamp, "offset", {1.0, -2.0, 3.5});
    edit(*lamp, "mood", "Angry");
    edit(*lamp, "team", "asset:teams/red");
    edit(*lamp, "spawn", "template:guard");
    edit(*second, "count", 11);
    edit(*gun, "speed", 6.0);
    // Eleven edits but ten fields, because the second edit of speed replaced the first.
    EXPECT_EQ(changes_.size(), 10u);

    std::vector<std::string> errors;
    // save returns how many changes were written, and what it wrote is no longer pending.
    EXPECT_EQ(save(errors), 10u);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(changes_.empty());

    auto scene = rebuild("Yard", errors);
    ASSERT_TRUE(scene) << errors.front();
    const TuningProbe& loaded = *probeAt(*scene, "/Yard/Lamp");
    EXPECT_FLOAT_EQ(loaded.speed, 4.25f);
    EXPECT_EQ(loaded.count, 9);
    EXPECT_TRUE(loaded.armed);
    EXPECT_EQ(loaded.label, "hot");
    EXPECT_EQ(loaded.offset, glm::vec3(1.0f, -2.0f, 3.5f));
    EXPECT_EQ(loaded.mood, Mood::Angry);
    ASSERT_NE(loaded.team, nullptr);
    EXPECT_EQ(loaded.team->assetName(), "teams/red");
    EXPECT_EQ(loaded.spawn.name(), "guard");
    EXPECT_EQ(probeAt(*scene, "/Yard/Lamp", 1)->count, 11);
    EXPECT_FLOAT_EQ(probeAt(*scene, "/Yard/Post/Gun")->speed, 6.0f);
    // Generated content is never written: the tuning lives in the overrides file.
    EXPECT_EQ(read("scenes/Yard.json").find("4.25"), std::string::npos);
}

TEST_F(SaveTest, ACopyMadeAtRunTimeSavesIntoItsTemplate) {
    // An empty scene named like the real one. The copy under it comes from a template, and the
    // origin of the node decides where its edits go, not the scene it stands in, so no overrides
    // file for Yard appears.
    runtime_.activate(std::make_unique<Scene>("Yard"));
    std::string error;
    const Template* guard = library_.findTemplate("guard", error);
    ASSERT_NE(guard, nullptr) << error;
    Node* copy = instantiate(*guard, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    edit(*copy->find("Gun")->getComponent<TuningProbe>(), "speed", 2.75);
    edit(*copy->getComponent<TuningProbe>(), "count", 4);
    std::vector<std::string> errors;
    EXPECT_EQ(save(errors), 2u);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(std::filesystem::exists(root_ / "overrides/scenes/Yard.json"));

    ContentLibrary fresh(root_);
    ContentLibrary::setCurrent(&fresh);
    const Template* reloaded = fresh.findTemplate("guard", error);
    ASSERT_NE(reloaded, nullptr) << error;
    const Node* prototype = templatePrototype(*reloaded);
    ASSERT_NE(prototype, nullptr);
    EXPECT_FLOAT_EQ(prototype->find("Gun")->getComponent<TuningProbe>()->speed, 2.75f);
    EXPECT_EQ(prototype->getComponent<TuningProbe>()->count, 4);
}

TEST_F(SaveTest, NodesWithoutAPlainContentOriginAreRefused) {
    ASSERT_TRUE(runtime_.loadScene("Yard"));
    std::string error;
    auto* twin = runtime_.find("/Twin")->getComponent<TuningProbe>();
    // Two nodes at the root share the name Twin, so the path /Twin does not say which one is
    // meant, and a saved override could land on the wrong one.
    EXPECT_FALSE(changes_.record(*twin, "speed", 1.0, error));
    EXPECT_NE(error.find("sibling of the same name"), std::string::npos) << error;

    const std::pair<const char*, const char*> scenes[] = {{"../../outside", "not a plain content name"},
                                                          {"", "comes from no scene or template file"}};
    // The scene's name becomes part of the file path, so one that climbs out of the content folder
    // is refused, and so is a scene with no file behind it.
    for (const auto& [name, why] : scenes) {
        Scene scene(name);
        auto* probe = scene.createRoot("Lamp")->addComponent<TuningProbe>();
        EXPECT_FALSE(changes_.record(*probe, "speed", 1.0, error)) << name;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    EXPECT_TRUE(changes_.empty());
}

TEST_F(SaveTest, ChangesTheFileCannotTakeAreReportedAndTheRestSaved) {
    ASSERT_TRUE(runtime_.loadScene("Yard"));
    auto* lamp = runtime_.find("/Yard/Lamp")->getComponent<TuningProbe>();
    // This node is made at run time and Yard's file does not know it. record still takes the edit,
    // since the scene has a file, and the missing node comes to light when save compares with that
    // file.
    Node* spawned = runtime_.activeScene()->createRoot("Spawned");
    edit(*lamp, "target", "/Yard");  // a reference: resolved live, but a file override cannot hold it
    edit(*spawned->addComponent<TuningProbe>(), "count", 2);
    edit(*lamp, "count", 5);
    std::vector<std::string> errors;
    EXPECT_EQ(save(errors), 1u);
    // One of three changes is saved; the two errors stand in the order of the edits.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/Yard/Lamp#TuningProbe.target"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("the scene has no node \"/Spawned\""), std::string::npos) << errors[1];

    log::Capture capture;
    auto scene = rebuild("Yard", errors);
    ASSERT_TRUE(scene);
    // No load error means that neither refused change found its way into the file.
    EXPECT_EQ(capture.countAtLeast(log::Level::Error), 0);
    EXPECT_EQ(probeAt(*scene, "/Yard/Lamp")->count, 5);
}

}  // namespace
}  // namespace engine::testing
