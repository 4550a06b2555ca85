// Overrides files as the loader reads them: applied on top of the content file, bad entries
// reported and skipped, names checked, and saves merged and written whole.

#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/content/Overrides.h"
#include "engine/core/Log.h"
#include "tests/engine/inspector/TuningFixture.h"

namespace engine::testing {
namespace {

using OverridesTest = TuningFixture;

// Builds an override for a TuningProbe; `index` tells apart several probes on one node, 0 being
// the first.
FieldOverride entry(std::string node, std::string field, Json value, std::size_t index = 0) {
    FieldOverride e;
    e.node = std::move(node);
    e.component = "TuningProbe";
    e.index = index;
    e.field = std::move(field);
    e.value = std::move(value);
    return e;
}

// Eleven entries, numbered from 0: 0 and 10 are good, 1 to 9 each have one fault. The good ones
// stand at the two ends, so loading must go on past the faults between them.
TEST_F(OverridesTest, BadEntriesAreNamedAndSkippedWhileTheRestLoads) {
    write("overrides/scenes/Yard.json", R"({"overrides": [
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "speed", "value": 6.5},
        {"node": "/Yard/Shed", "component": "TuningProbe", "field": "speed", "value": 1},
        {"node": "/Yard/Lamp", "component": "Lantern", "field": "speed", "value": 1},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "glow", "value": 1},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "count", "value": "many"},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "index": 2, "field": "count", "value": 1},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "target", "value": "/Twin"},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "target", "value": {"$object": [1, 1]}},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "label"},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "label", "value": "x", "colour": 1},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "index": 1, "field": "count", "value": 12}]})");
    log::Capture capture;
    std::vector<std::string> errors;
    auto scene = rebuild("Yard", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    EXPECT_FLOAT_EQ(probeAt(*scene, "/Yard/Lamp")->speed, 6.5f);
    EXPECT_EQ(probeAt(*scene, "/Yard/Lamp", 1)->count, 12);
    // Entry 4 is refused and entry 10 goes to the second probe, so the first keeps count 3. Entry
    // 9 has a usable value, but its unknown key makes the loader skip it whole, so label stays
    // "probe".
    EXPECT_EQ(probeAt(*scene, "/Yard/Lamp")->count, 3);
    EXPECT_EQ(probeAt(*scene, "/Yard/Lamp")->label, "probe");

    const std::string file = "content/overrides/scenes/Yard.json entry ";
    // The messages for entries 8 and 9 carry no target in brackets. Entry 5 has index 2 and is
    // reported as component number 3, because the message counts from 1.
    const std::pair<const char*, const char*> expected[] = {
        {"1 (/Yard/Shed#TuningProbe.speed)", "the scene has no node \"/Yard/Shed\""},
        {"2 (/Yard/Lamp#Lantern.speed)", "no component type \"Lantern\""},
        {"3 (/Yard/Lamp#TuningProbe.glow)", "TuningProbe has no field \"glow\""},
        {"4 (/Yard/Lamp#TuningProbe.count)", "expected"},
        {"5 (/Yard/Lamp#TuningProbe[2].count)", "lists no TuningProbe component number 3"},
        {"6 (/Yard/Lamp#TuningProbe.target)", "refers to a node or component"},
        {"7 (/Yard/Lamp#TuningProbe.target)", "handle to an object of the running game"},
        {"8: ", "no \"value\""},
        {"9: ", "unknown key \"colour\""},
    };
    for (const auto& [where, what] : expected) {
        // The message must begin with the file and entry number, so find has to return 0, while
        // the reason may stand anywhere in it.
        bool found = false;
        for (const log::Record& r : capture.records())
            found = found || (r.level == log::Level::Error && r.message.find(file + where) == 0 &&
                              r.message.find(what) != std::string::npos);
        EXPECT_TRUE(found) << "no error for entry " << where << " saying " << what;
    }
    // Equal counts show that no entry was reported twice and the good ones not at all.
    EXPECT_EQ(capture.countAtLeast(log::Level::Error), static_cast<int>(std::size(expected)));
}

TEST_F(OverridesTest, AnUnreadableOverridesFileIsAnErrorAndTheContentLoadsWithoutIt) {
    // Cut-off JSON, a list that is an object, a top level that is no object, and an unknown
    // top-level key. In each case the whole file is set aside, with one error and not one per
    // entry.
    for (const char* text :
         {R"({"overrides": [)", R"({"overrides": {}})", R"([1, 2])", R"({"overrides": [], "note": 1})"}) {
        write("overrides/scenes/Yard.json", text);
        log::Capture capture;
        std::vector<std::string> errors;
        auto scene = rebuild("Yard", errors);
        ASSERT_TRUE(scene) << text;
        EXPECT_FLOAT_EQ(probeAt(*scene, "/Yard/Lamp")->speed, 2.5f);
        EXPECT_EQ(capture.countContaining(log::Level::Error, "content/overrides/scenes/Yard.json"), 1)
            << text;
    }
}

TEST_F(OverridesTest, NodesInsidePlacedTemplatesAndTemplateCopiesTakeOverrides) {
    write("overrides/scenes/Yard.json", R"({"overrides": [
        {"node": "/Yard/Post/Gun", "component": "TuningProbe", "field": "speed", "value": 8},
        {"node": "/Yard/Post", "component": "TuningProbe", "field": "count", "value": 5}]})");
    // Paths in a template's overrides start at the template's own root, so "/" is the guard itself
    // and "/Gun" its child; in the scene the same two nodes are /Yard/Post and /Yard/Post/Gun.
    write("overrides/templates/guard.json", R"({"overrides": [
        {"node": "/", "component": "TuningProbe", "field": "label", "value": "sentry"},
        {"node": "/Gun", "component": "TuningProbe", "field": "armed", "value": true}]})");
    log::Capture capture;
    std::vector<std::string> errors;
    auto scene = rebuild("Yard", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(capture.countAtLeast(log::Level::Error), 0);
    // The scene's override wins over the placement's own and the template's.
    EXPECT_FLOAT_EQ(probeAt(*scene, "/Yard/Post/Gun")->speed, 8.0f);
    // Overrides combine field by field: the scene set speed on the Gun, and armed still comes from
    // the template's file.
    EXPECT_TRUE(probeAt(*scene, "/Yard/Post/Gun")->armed);
    EXPECT_EQ(probeAt(*scene, "/Yard/Post")->count, 5);
    EXPECT_EQ(probeAt(*scene, "/Yard/Post")->label, "sentry");

    std::string error;
    const Template* guard = fresh_->findTemplate("guard", error);
    ASSERT_NE(guard, nullptr) << error;
    const Node* prototype = templatePrototype(*guard);
    ASSERT_NE(prototype, nullptr);
    // The template's prototype carries its overrides too, and not only the placement in the scene.
    EXPECT_EQ(prototype->getComponent<TuningProbe>()->label, "sentry");
    EXPECT_TRUE(prototype->find("Gun")->getComponent<TuningProbe>()->armed);
}

TEST_F(OverridesTest, OnlyPlainSceneAndTemplateNamesHaveAnOverridesFile) {
    // The rule: a file below scenes/ or templates/, subfolders allowed, whose path has no "..", no
    // ".", no empty part, no backslash and a name before .json. Other files get no overrides file.
    const std::pair<const char*, const char*> cases[] = {
        {"scenes/ZN_Gameplay.json", "overrides/scenes/ZN_Gameplay.json"},
        {"templates/combat/bullet.json", "overrides/templates/combat/bullet.json"},
        {"scenes/../secrets.json", ""},
        {"templates/a/../../b.json", ""},
        {"templates/a//b.json", ""},
        {"templates/./b.json", ""},
        {"scenes/a\\b.json", ""},
        {"scenes/.json", ""},
        {"assets/teams/red.json", ""},
        {"physics.json", ""},
    };
    for (const auto& [file, expected] : cases)
        EXPECT_EQ(overridesFileFor(file), expected) << file;

    ContentLibrary library(root_);
    std::string error;
    // Resolved against the root, this name would end up beside the content folder, so the test
    // looks there as well. The missing overrides folder shows that the name is checked before
    // anything is created.
    EXPECT_FALSE(saveOverrides(library, "scenes/../../escaped.json", {entry("/Yard", "speed", 1)}, error));
    EXPECT_NE(error.find("not a plain scene or template name"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(root_.parent_path() / "escaped.json"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "overrides"));
}

TEST_F(OverridesTest, SavingMergesWithTheEntriesAlreadyThere) {
    // An entry the loader would skip is still the designer's: a merge keeps it as it stands.
    write("overrides/scenes/Yard.json", R"({"overrides": [
        {"node": "/Yard/Lamp", "component": "TuningProbe", "field": "speed", "value": 4},
        {"node": "/Gone", "component": "TuningProbe", "field": "speed", "value": 9},
        {"node": "/Yard/Lamp", "component": "TuningProbe", "index": 1, "field": "count", "value": 20}]})");
    ContentLibrary library(root_);
    std::string error;
    // An entry is matched by node, component, index and field. The first of these matches the
    // third entry in the file and replaces its value in place, 20 to 30; the second matches none
    // and is added at the end: 3 + 1 = 4 entries, in the old order.
    ASSERT_TRUE(saveOverrides(library, "scenes/Yard.json",
                              {entry("/Yard/Lamp", "count", 30, 1), entry("/Yard/Lamp", "label", "new")},
                              error))
        << error;
    std::vector<FieldOverride> saved;
    std::vector<std::string> problems;
    ASSERT_TRUE(parseOverrides(read("overrides/scenes/Yard.json"), "saved", saved, problems));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0].value, 4);
    EXPECT_EQ(saved[1].node, "/Gone");
    EXPECT_EQ(saved[2].value, 30);
    EXPECT_EQ(saved[2].index, 1u);
    EXPECT_EQ(saved[3].value, "new");

    // A file that cannot be parsed cannot be merged with, and overwriting it would lose the
    // entries in it. So the save fails and leaves the file as it was, byte for byte.
    write("overrides/scenes/Yard.json", "{\"overrides\": [");
    EXPECT_FALSE(saveOverrides(library, "scenes/Yard.json", {entry("/Yard/Lamp", "speed", 1)}, error));
    EXPECT_NE(error.find("nothing was saved"), std::string::npos) << error;
    EXPECT_EQ(read("overrides/scenes/Yard.json"), "{\"overrides\": [");
}

TEST_F(OverridesTest, ALeftoverTemporaryFileFromAKilledSaveChangesNothing) {
    ContentLibrary library(root_);
    std::string error;
    ASSERT_TRUE(saveOverrides(library, "scenes/Yard.json", {entry("/Yard/Lamp", "speed", 7)}, error))
        << error;
    // What a writer killed mid-save leaves: its half-written temporary file beside the real one.
    write("overrides/scenes/Yard.json.tmp-a1b2c3", R"({"overrides": [{"node": "/Yard/La)");
    // This save must neither read the leftover nor trip over it. It merges with the real file, so
    // speed 7 from the first save and count 8 are both there after loading.
    ASSERT_TRUE(saveOverrides(library, "scenes/Yard.json", {entry("/Yard/Lamp", "count", 8)}, error))
        << error;

    log::Capture capture;
    std::vector<std::string> errors;
    auto scene = rebuild("Yard", errors);
    ASSERT_TRUE(scene);
    EXPECT_EQ(capture.countAtLeast(log::Level::Error), 0);
    EXPECT_FLOAT_EQ(probeAt(*scene, "/Yard/Lamp")->speed, 7.0f);
    EXPECT_EQ(probeAt(*scene, "/Yard/Lamp")->count, 8);
    // The saves left no temporary file of their own.
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(root_ / "overrides/scenes"))
        files.push_back(f.path().filename().string());
    // A directory is listed in no set order, so the names are sorted before they are compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Yard.json", "Yard.json.tmp-a1b2c3"}));
}

}  // namespace
}  // namespace engine::testing
