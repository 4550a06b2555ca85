// Reading and editing a live component's reflected fields as the inspector does.

#include <gtest/gtest.h>

#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/inspector/FieldAccess.h"

namespace engine::inspector {
namespace {

// Content refers to these values by the names registered in the fixture, not by number.
enum class Mood { Calm, Angry };

// A component with one field of each kind under test. The defaults are the values the read test
// expects and the failed edits must preserve.
struct Probe : Component {
    float speed = 2.5f;
    int count = 3;
    bool armed = false;
    std::string label = "probe";
    glm::vec3 offset{1.0f, 2.0f, 3.0f};
    Mood mood = Mood::Calm;
    Ref<Node> target;

    // The order of these calls is the order readFields() returns, and the tests rely on it: target
    // is entry 6.
    static void describe(Schema<Probe>& s) {
        s.field("speed", &Probe::speed)
            .field("count", &Probe::count)
            .field("armed", &Probe::armed)
            .field("label", &Probe::label)
            .field("offset", &Probe::offset)
            .field("mood", &Probe::mood)
            .field("target", &Probe::target);
    }
};

struct FieldAccess : ::testing::Test {
    FieldAccess() {
        auto& r = TypeRegistry::instance();
        // The registry is shared by the whole process while the fixture is built anew for each
        // test, so the types are registered only the first time.
        if (!r.find("InspectorProbe")) {
            r.registerEnum<Mood>("InspectorProbeMood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
            r.registerComponent<Probe>("InspectorProbe");
        }
    }
    // These initialisers run before the constructor body and in this order. The scene must come
    // first because the nodes are made from it, and the first probe exists before its type is
    // registered; fields are looked up only later, in the tests.
    Scene scene{"Inspected"};
    Node* node = scene.createRoot("Robot");
    Node* other = scene.createRoot("Target");
    Probe* probe = node->addComponent<Probe>();
};

TEST_F(FieldAccess, ReadsEveryFieldInItsContentForm) {
    std::vector<FieldValue> fields;
    readFields(*probe, fields);
    ASSERT_EQ(fields.size(), 7u);
    // Values are compared as JSON: an enum appears as its name, a vector as an array and an unset
    // reference as null. 2.5 has an exact float form, so plain equality holds.
    const std::vector<std::pair<std::string, nlohmann::json>> expected{{"speed", 2.5},
                                                                       {"count", 3},
                                                                       {"armed", false},
                                                                       {"label", "probe"},
                                                                       {"offset", {1.0, 2.0, 3.0}},
                                                                       {"mood", "Calm"},
                                                                       {"target", nullptr}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fields[i].field->name, expected[i].first);
        EXPECT_EQ(fields[i].value, expected[i].second) << expected[i].first;
    }
}

// The reference is pointed elsewhere between the read and the write, so the test passes only if
// the saved value really restores it.
TEST_F(FieldAccess, AReadReferenceWritesBackToTheSameNode) {
    probe->target = other;
    std::vector<FieldValue> fields;
    readFields(*probe, fields);
    probe->target = node;
    std::string error;
    EXPECT_TRUE(writeField(*probe, "target", fields[6].value, error)) << error;
    EXPECT_EQ(probe->target.get(), other);
}

// Values arrive as JSON and are converted to the member's type: whole numbers fill a float vector,
// a name selects the enum value, and a path such as "/Target" finds the root node of that name.
TEST_F(FieldAccess, WritesGoThroughTheFieldsCodec) {
    std::string error;
    EXPECT_TRUE(writeField(*probe, "speed", 7.25, error)) << error;
    EXPECT_TRUE(writeField(*probe, "count", 11, error)) << error;
    EXPECT_TRUE(writeField(*probe, "armed", true, error)) << error;
    EXPECT_TRUE(writeField(*probe, "label", "renamed", error)) << error;
    EXPECT_TRUE(writeField(*probe, "offset", nlohmann::json{4, 5, 6}, error)) << error;
    EXPECT_TRUE(writeField(*probe, "mood", "Angry", error)) << error;
    EXPECT_TRUE(writeField(*probe, "target", "/Target", error)) << error;
    EXPECT_FLOAT_EQ(probe->speed, 7.25f);
    EXPECT_EQ(probe->count, 11);
    EXPECT_TRUE(probe->armed);
    EXPECT_EQ(probe->label, "renamed");
    EXPECT_EQ(probe->offset, glm::vec3(4, 5, 6));
    EXPECT_EQ(probe->mood, Mood::Angry);
    EXPECT_EQ(probe->target.get(), other);
}

TEST_F(FieldAccess, BadEditsNameTheFieldAndLeaveTheValue) {
    // Set beforehand so that a failed lookup of "/Nowhere" must also leave an existing reference
    // alone.
    probe->target = other;
    // Each row is an edit that must fail, with a text its error has to contain: a wrong type, an
    // unknown enum name, two numbers for three components, a path to no node and a field that does
    // not exist.
    const struct {
        const char* field;
        nlohmann::json value;
        const char* mentions;
    } cases[] = {
        {"speed", "fast", "InspectorProbe.speed"},
        {"mood", "Sleepy", "Sleepy"},
        {"offset", nlohmann::json{1, 2}, "InspectorProbe.offset"},
        {"target", "/Nowhere", "/Nowhere"},
        {"wings", 2, "no field \"wings\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(writeField(*probe, c.field, c.value, error)) << c.field;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.field << ": " << error;
    }
    // Checked after all the failures, so none of them may have changed a field.
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->mood, Mood::Calm);
    EXPECT_EQ(probe->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(probe->target.get(), other);
}

TEST_F(FieldAccess, AnUnregisteredComponentHasNoFields) {
    struct Plain : Component {};
    auto* plain = node->addComponent<Plain>();
    // Starts with a dummy entry to show that readFields() empties the list even when it has
    // nothing to add.
    std::vector<FieldValue> fields{{nullptr, 1}};
    readFields(*plain, fields);
    EXPECT_TRUE(fields.empty());
    std::string error;
    EXPECT_FALSE(writeField(*plain, "x", 1, error));
    // The caller gets a reason as well as the failure, even for a type without a schema.
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::inspector
