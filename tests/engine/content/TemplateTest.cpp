/*
 * Checks that a template becomes independent copies: references inside it point into the new copy,
 * and references to other nodes stay as they are. SetUp writes one robot template and activates an
 * empty scene; tests then copy from the template, from a live node, or through a scene that places
 * the template with overrides. Copies are told apart by firing an event on one and checking that
 * the other's nodes did not change.
 */
#include "engine/content/Instantiate.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::testing {
namespace {

class TemplateTest : public ContentFixture {
protected:
    void SetUp() override {
        // Paths in a template start at its own root: "/Body/Muzzle" is the nested child, and
        // "/#Walker" is the Walker on the root node itself.
        write("templates/robot.json",
              R"({"name": "Robot", "components": [{"type": "Walker", "target": "/Body/Muzzle",
            "buddy": "/#Walker", "onArrived": [{"target": "/Body/Muzzle", "call": "setActive", "arg": false}]}],
          "children": [{"name": "Body", "children": [{"name": "Muzzle", "components": [{"type": "Walker", "walkSpeed": 9}]}]}]})");
        library_.registerScenes(runtime_);
        // instantiate() is given no scene, so an active one is set up before any test makes a
        // copy.
        runtime_.activate(std::make_unique<Scene>("T"));
    }
    const Template& robot() {
        std::string error;
        // The "templates/" prefix is optional: another test finds "strider" without it, and
        // templateNameOf reports this one as plain "robot".
        const Template* t = library_.findTemplate("templates/robot", error);
        EXPECT_NE(t, nullptr) << error;
        return *t;
    }
};

TEST_F(TemplateTest, CopiesHaveReferencesIntoThemselves) {
    // glm's quaternion constructor takes w first, so 1, 0, 0, 0 is no rotation.
    Node* a = instantiate(robot(), {1, 0, 0}, glm::quat(1, 0, 0, 0));
    Node* b = instantiate(robot(), {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    auto* wa = a->getComponent<Walker>();
    auto* wb = b->getComponent<Walker>();
    EXPECT_EQ(wa->target.get(), a->find("Body/Muzzle"));
    EXPECT_EQ(wb->target.get(), b->find("Body/Muzzle"));
    EXPECT_EQ(wa->buddy.get(), wa);
    EXPECT_TRUE(wa->targetResolvedAtCreate);
    EXPECT_FLOAT_EQ(b->position().x, 5.0f);
    EXPECT_EQ(templateNameOf(*a), "robot");
    // Fires the event on b alone. If its binding pointed at the template or at the first copy, a's
    // Muzzle would be switched off or b's would stay on.
    wb->onArrived.invoke();
    EXPECT_TRUE(a->find("Body/Muzzle")->activeSelf());
    EXPECT_FALSE(b->find("Body/Muzzle")->activeSelf());
}

TEST_F(TemplateTest, LiveCopyRemapsInsideAndKeepsOutsideReferences) {
    Node* outside = runtime_.activeScene()->createRoot("Outside");
    Node* a = instantiate(robot(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* wa = a->getComponent<Walker>();
    wa->walkSpeed = 42.0f;  // live state of described fields is copied
    auto* muzzle = a->find("Body/Muzzle")->getComponent<Walker>();
    // Outside is not below a, so the copy has no counterpart for it and must keep pointing at this
    // same node.
    muzzle->target = Ref<Node>(outside);

    // This overload copies a live node instead of a template, including values changed since it
    // was created, such as the 42 above.
    Node* copy = instantiate(*a, {0, 3, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* wc = copy->getComponent<Walker>();
    EXPECT_FLOAT_EQ(wc->walkSpeed, 42.0f);
    EXPECT_EQ(wc->target.get(), copy->find("Body/Muzzle"));
    EXPECT_EQ(wc->buddy.get(), wc);
    EXPECT_EQ(copy->find("Body/Muzzle")->getComponent<Walker>()->target.get(), outside);
    EXPECT_EQ(templateNameOf(*copy), "robot");
    wc->onArrived.invoke();  // the binding was copied and points into the copy
    EXPECT_FALSE(copy->find("Body/Muzzle")->activeSelf());
    EXPECT_TRUE(a->find("Body/Muzzle")->activeSelf());
}

// Copies clone the template's prototype: records inside lists are copied with their references
// pointed into the copy, code listeners stay with the original, and the prototype itself can be
// read without making a copy.
TEST_F(TemplateTest, CopiesCloneThePrototypeDeeply) {
    write("templates/strider.json", R"({"name": "Strider", "components": [{"type": "Walker",
        "strides": [{"length": 2, "foot": "/Foot"}], "waypoints": ["/Foot", "/"]}], "children": [{"name": "Foot"}]})");
    std::string error;
    const Template* t = library_.findTemplate("strider", error);
    ASSERT_NE(t, nullptr) << error;
    const Node* prototype = templatePrototype(*t);
    ASSERT_NE(prototype, nullptr);
    // Read straight from the prototype, before any copy has been made.
    EXPECT_EQ(prototype->getComponent<Walker>()->strides[0].length, 2.0f);
    EXPECT_EQ(prototype->parent(), nullptr);

    Node* a = instantiate(*t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    auto* w = a->getComponent<Walker>();
    ASSERT_EQ(w->strides.size(), 1u);
    EXPECT_EQ(w->strides[0].foot.get(), a->find("Foot"));
    EXPECT_EQ(w->waypoints[0].get(), a->find("Foot"));
    // The path "/" is the template's root, which in this copy is a itself.
    EXPECT_EQ(w->waypoints[1].get(), a);

    int heard = 0;
    // Connected from code, not described in the template, so copying a must not carry it over:
    // firing b's event leaves heard at 0.
    w->onArrived.connect([&] { ++heard; });
    Node* b = instantiate(*a, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    b->getComponent<Walker>()->onArrived.invoke();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(b->getComponent<Walker>()->strides[0].foot.get(), b->find("Foot"));

    write("templates/broken.json",
          R"({"name": "Broken", "components": [{"type": "Walker", "legs": "many"}]})");
    const Template* broken = library_.findTemplate("broken", error);
    // The file is valid JSON with a wrong field value, so the template is still found. The fault
    // shows once templatePrototype() tries to build it: that returns null and fills
    // prototypeErrors, which is why the errors are read after that call.
    ASSERT_NE(broken, nullptr) << error;
    EXPECT_EQ(templatePrototype(*broken), nullptr);
    ASSERT_EQ(broken->prototypeErrors.size(), 1u);
    EXPECT_EQ(broken->prototypeErrors[0],
              "content/templates/broken.json /components/0/legs: expected an integer, got \"many\"");
    EXPECT_EQ(instantiate(*broken, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(TemplateTest, PlacementsApplyOverridesAndOwnProperties) {
    // An override key is a node path, then "#Component.field" or ".property" of the node.
    // "#Walker.legs" has an empty path and means the template's root, while "Body.active" sets the
    // node itself.
    write("scenes/Placed.json",
          R"({"nodes": [{"template": "templates/robot", "name": "Enemy", "position": [0, 0, 7],
        "overrides": {"#Walker.legs": 6, "Body/Muzzle#Walker.walkSpeed": 1.5, "Body.active": false}}]})");
    // registerScenes already ran in SetUp, before this file was written, so the scene is
    // registered by hand.
    runtime_.registerScene("Placed", [this](std::string_view n) { return library_.buildScene(n); });
    ASSERT_TRUE(runtime_.loadScene("Placed"));
    Node* enemy = runtime_.find("/Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_FLOAT_EQ(enemy->position().z, 7.0f);
    EXPECT_EQ(enemy->getComponent<Walker>()->legs, 6);
    EXPECT_FALSE(enemy->find("Body")->activeSelf());
    EXPECT_FLOAT_EQ(enemy->find("Body/Muzzle")->getComponent<Walker>()->walkSpeed, 1.5f);
    EXPECT_EQ(enemy->getComponent<Walker>()->target.get(), enemy->find("Body/Muzzle"));

    write("scenes/BadOverride.json",
          R"({"nodes": [{"template": "robot", "overrides": {"Legs#Walker.legs": 1}}]})");
    const auto errors = errorsOf("BadOverride");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("the template has no node \"Legs\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace engine::testing
