// Generated content files name their generator in a top-level "generatedBy"; the loader takes
// that one key and nothing more.

#include "tests/engine/content/ContentFixture.h"

namespace engine::testing {
namespace {

class GeneratedByTest : public ContentFixture {};

// Puts the key in all three kinds of file and then follows the chain from scene to template to
// asset. The final displayName check shows that the key was accepted at each step and that the
// remaining content was still read.
TEST_F(GeneratedByTest, SceneTemplateAndAssetMayNameTheirGenerator) {
    write("assets/factions/red.json",
          R"({"generatedBy": "tools/content/a.py", "type": "Faction", "displayName": "Red"})");
    write("templates/shot.json", R"({"generatedBy": "tools/content/b.py", "name": "Shot",
        "components": [{"type": "Walker", "faction": "asset:factions/red"}]})");
    write("scenes/Yard.json",
          R"({"generatedBy": "tools/content/c.py", "nodes": [{"name": "A", "template": "shot"}]})");
    // Comes after the scene file has been written, so that "Yard" is there to be registered.
    library_.registerScenes(runtime_);
    ASSERT_TRUE(runtime_.loadScene("Yard"));
    Node* shot = runtime_.find("/A");
    ASSERT_NE(shot, nullptr);
    const auto* walker = shot->getComponent<Walker>();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->faction, nullptr);
    EXPECT_EQ(walker->faction->displayName, "Red");
}

// Covers a wrong type, an empty string, a different key, and the right key placed too deep: in a
// node, in a component and in a template's child.
TEST_F(GeneratedByTest, OnlyATopLevelStringIsTaken) {
    struct Case {
        const char* scene;
        const char* expected;
    };
    // In the last case the message starts at the scene node that placed the template and continues
    // with the template's own file and path, so the faulty key can be found from the scene.
    const Case cases[] = {
        {R"({"generatedBy": 3, "nodes": []})",
         "content/scenes/X.json /generatedBy: expected the generator's path, got 3"},
        {R"({"generatedBy": "", "nodes": []})",
         "content/scenes/X.json /generatedBy: expected the generator's path, got \"\""},
        {R"({"generator": "tools/content/c.py", "nodes": []})",
         "content/scenes/X.json /generator: unknown scene property 'generator'"},
        {R"({"nodes": [{"name": "A", "generatedBy": "tools/content/c.py"}]})",
         "content/scenes/X.json /nodes/0/generatedBy: unknown node property 'generatedBy'"},
        {R"({"nodes": [{"components": [{"type": "Walker", "generatedBy": "tools/content/c.py"}]}]})",
         "content/scenes/X.json /nodes/0/components/0/generatedBy: Walker has no field 'generatedBy'"},
        {R"({"nodes": [{"template": "nested"}]})",
         "content/scenes/X.json /nodes/0: in template \"nested\": content/templates/nested.json "
         "/children/0/generatedBy: unknown node property 'generatedBy'"},
    };
    // Written once, ahead of the loop, since the last case alone places it.
    write("templates/nested.json", R"({"name": "N", "children": [{"generatedBy": "tools/content/c.py"}]})");
    for (const Case& c : cases) {
        write("scenes/X.json", c.scene);
        const auto errors = errorsOf("X");
        // Stops here when the list is empty, because front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.scene;
        EXPECT_EQ(errors.front(), c.expected) << c.scene;
    }
}

}  // namespace
}  // namespace engine::testing
