// Placing templates: "~/" paths to the outermost copy being built, rows of placements, and
// template parameters.

#include "engine/content/Instantiate.h"
#include "tests/engine/content/ContentFixture.h"

namespace engine::testing {
namespace {

// True when a single message contains all the parts. Parts scattered over several messages do not
// count, so a test cannot pass by mixing the path of one error with the text of another. An empty
// error list gives false.
bool mentions(const std::vector<std::string>& errors, const std::vector<std::string_view>& parts) {
    for (const auto& e : errors) {
        bool all = true;
        for (auto p : parts)
            all = all && e.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// Puts one message on a line, for showing the full list when an expectation fails.
std::string joined(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors)
        out += e + "\n";
    return out;
}

class PlacementTest : public ContentFixture {
protected:
    // The templates nest: squad places mech as "Lead", and mech places readout under "Controls".
    // Both squad and mech have their own Body and Flag, so a "~/" path resolved against the wrong
    // level would still find a node, and the tests must compare identities to notice.
    void SetUp() override {
        // A read-out that points at its host's body, placed under a mech's controls; a squad
        // places a mech and carries the flag the read-out may name.
        write(
            "templates/readout.json",
            R"({"name": "Readout", "components": [{"type": "Walker", "target": "~/Body", "buddy": "~/Body#Walker",
                  "waypoints": ["~", "/Dial", "~/Flag"]}],
                  "children": [{"name": "Dial"}]})");
        write(
            "templates/mech.json",
            R"({"name": "Mech", "children": [{"name": "Body", "components": [{"type": "Walker", "walkSpeed": 3}]},
                  {"name": "Flag"},
                  {"name": "Controls", "children": [{"template": "readout", "name": "Readout"}]}]})");
        write("templates/squad.json",
              R"({"name": "Squad", "children": [{"name": "Body", "components": [{"type": "Walker"}]},
                  {"name": "Flag"}, {"template": "mech", "name": "Lead"}]})");
        write("templates/crate.json",
              R"({"name": "Crate", "parameters": {"speed": "#Walker.walkSpeed", "lid": "Lid.active"},
                  "components": [{"type": "Walker", "walkSpeed": 1}], "children": [{"name": "Lid"}]})");
        library_.registerScenes(runtime_);
    }

    // Registers the scene by name here, because SetUp calls registerScenes before a test has
    // written its scene file. A failed load is recorded but does not stop the helper, and the path
    // may match nothing, so callers check the result for null.
    Node* loaded(const std::string& scene, const std::string& path) {
        runtime_.registerScene(scene, [this](std::string_view n) { return library_.buildScene(n); });
        EXPECT_TRUE(runtime_.loadScene(scene));
        return runtime_.find(path);
    }
};

// Follows the read-out's references through three situations: a mech placed directly in a scene, a
// mech inside a squad, and a mech copied at run time.
TEST_F(PlacementTest, HostPathsStartAtTheOutermostCopyBeingBuilt) {
    write("scenes/Mechs.json",
          R"({"nodes": [{"template": "mech", "name": "A"}, {"template": "mech", "name": "B"}]})");
    // Two copies of one template stand side by side, so a reference that leaked into the other
    // copy would be caught by the pointer comparisons.
    for (const char* name : {"/A", "/B"}) {
        Node* mech = loaded("Mechs", name);
        ASSERT_NE(mech, nullptr) << name;
        auto* w = mech->find("Controls/Readout")->getComponent<Walker>();
        EXPECT_EQ(w->target.get(), mech->find("Body")) << name;
        EXPECT_EQ(w->buddy.get(), mech->find("Body")->getComponent<Walker>()) << name;
        ASSERT_EQ(w->waypoints.size(), 3u);
        // A bare "~" is the root of the outermost copy itself, here the mech.
        EXPECT_EQ(w->waypoints[0].get(), mech);
        EXPECT_EQ(w->waypoints[1].get(), mech->find("Controls/Readout/Dial"))
            << "\"/\" stays the read-out's own root";
        EXPECT_EQ(w->waypoints[2].get(), mech->find("Flag"));
    }

    // Two levels down, "~/" is the squad, not the mech that placed the read-out.
    write("scenes/Squad.json", R"({"nodes": [{"template": "squad"}]})");
    // The scene node gives no name, so it is found under the template's root name, "Squad".
    Node* squad = loaded("Squad", "/Squad");
    ASSERT_NE(squad, nullptr);
    auto* w = squad->find("Lead/Controls/Readout")->getComponent<Walker>();
    // The mech "Lead" also has a Body. Expecting the squad's one proves that the outermost copy
    // wins over the nearest.
    EXPECT_EQ(w->target.get(), squad->find("Body"));
    EXPECT_EQ(w->waypoints[0].get(), squad);
    EXPECT_EQ(w->waypoints[2].get(), squad->find("Flag"));

    // Copies made at run time point into themselves.
    std::string error;
    const Template* mech = library_.findTemplate("mech", error);
    ASSERT_NE(mech, nullptr) << error;
    // glm::quat takes w first, so this is the identity rotation. The copy comes straight from the
    // template, with no scene file involved.
    Node* copy = instantiate(*mech, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->find("Controls/Readout")->getComponent<Walker>()->target.get(), copy->find("Body"));
}

TEST_F(PlacementTest, BadHostPathNamesTheFileTheFieldAndThePath) {
    // The template lost is placed by holder, so "~/Nowhere" starts at holder's root, which has no
    // such child. The error must name the file where the field is written, even though the path
    // fails because of where the template was placed.
    write("templates/lost.json",
          R"({"name": "Lost", "components": [{"type": "Walker", "target": "~/Nowhere"}]})");
    write("templates/holder.json", R"({"name": "Holder", "children": [{"template": "lost"}]})");
    write("scenes/Lost.json", R"({"nodes": [{"template": "holder"}]})");
    const auto errors = errorsOf("Lost");
    EXPECT_TRUE(mentions(errors, {"templates/lost.json", "/components/0/target", "\"~/Nowhere\""}))
        << joined(errors);
    EXPECT_TRUE(mentions(errors, {"scenes/Lost.json", "templates/holder.json", "in template \"lost\""}))
        << "the message leads from the scene down to the file: " << joined(errors);

    // A scene's own nodes are in no copy: "~/" has nothing to start from.
    write("scenes/NoHost.json",
          R"({"nodes": [{"name": "N", "components": [{"type": "Walker", "target": "~/N"}]}]})");
    // Node N does exist in the scene, so the failure comes from "~" having no copy to start at and
    // not from a missing name.
    EXPECT_TRUE(
        mentions(errorsOf("NoHost"), {"scenes/NoHost.json", "/nodes/0/components/0/target", "\"~/N\""}));
}

// The three rows grow step by step: position alone, then a turn, then parameters. The untouched
// first copy serves as the baseline for the others.
TEST_F(PlacementTest, RowsPlaceNamedCopiesWithPoseAndParameters) {
    write("scenes/Yard.json", R"({"nodes": [{"name": "Crates", "children": [{"name": "Sign"}],
        "placements": [["crate", [1, 0, 2]], ["crate", [3, 0, 4], 90], ["crate", [5, 0, 6], 0, {"speed": 7, "lid": false}]]}]})");
    Node* crates = loaded("Yard", "/Crates");
    ASSERT_NE(crates, nullptr);
    // Three rows plus the ordinary child "Sign", which shows that placements add to the listed
    // children instead of replacing them.
    ASSERT_EQ(crates->childCount(), 4u);
    // Numbering starts at 1 and follows row order, so the row at JSON index 0 becomes Crate1.
    Node* plain = crates->find("Crate1");
    Node* turned = crates->find("Crate2");
    Node* tuned = crates->find("Crate3");
    ASSERT_TRUE(plain && turned && tuned) << "rows are named after their template's root and their index";
    EXPECT_FLOAT_EQ(plain->position().z, 2.0f);
    EXPECT_NEAR(turned->forward().x, 1.0f, 1e-5f) << "the third entry turns the copy about y, in degrees";
    EXPECT_FLOAT_EQ(plain->getComponent<Walker>()->walkSpeed, 1.0f);
    // The parameter speed is mapped to "#Walker.walkSpeed" in the crate template, so the row's 7
    // replaces the template's 1. In the same way, lid is mapped to "Lid.active" and its false
    // switches that child off.
    EXPECT_FLOAT_EQ(tuned->getComponent<Walker>()->walkSpeed, 7.0f);
    EXPECT_FALSE(tuned->find("Lid")->activeSelf());
    // The first crate keeps its lid on, so the third row's parameters stay with that row's copy.
    EXPECT_TRUE(plain->find("Lid")->activeSelf());
}

TEST_F(PlacementTest, BadRowsAndParametersAreErrorsWhereTheyStand) {
    struct Case {
        const char* placements;
        std::vector<std::string_view> expected;
    };
    // Path numbers are zero-based positions in the row: 0 is the template name, 1 the position, 2
    // the turn and 3 the parameter object. So /placements/0/3/colour is the key "colour" in the
    // first row's parameters. A value of the wrong type for a known parameter is instead expected
    // under the template file and the field it maps to.
    const Case cases[] = {
        {R"([["crate"]])", {"/nodes/0/placements/0:", "expected a placement"}},
        {R"([["crate", [0, 0, 0], "left"]])", {"/nodes/0/placements/0/2:", "expected a turn"}},
        {R"([["crate", [0, 0]]])", {"/nodes/0/placements/0/1"}},
        {R"([["nothing", [0, 0, 0]]])", {"/nodes/0/placements/0/0:", "nothing"}},
        {R"([["crate", [0, 0, 0], 0, {"colour": 1}]])",
         {"/nodes/0/placements/0/3/colour:", "no parameter \"colour\" (it has lid, speed)"}},
        {R"([["crate", [0, 0, 0], 0, {"speed": "fast"}]])",
         {"templates/crate.json", "walkSpeed", "\"fast\""}},
    };
    // Rows.json is overwritten for each case, so the build must read the file afresh.
    for (const Case& c : cases) {
        write("scenes/Rows.json",
              std::string(R"({"nodes": [{"name": "G", "placements": )") + c.placements + "}]}");
        const auto errors = errorsOf("Rows");
        EXPECT_TRUE(mentions(errors, c.expected)) << c.placements << "\n" << joined(errors);
    }
    write("templates/badparams.json", R"({"name": "B", "parameters": {"a.b": "#Walker.legs"}})");
    write("scenes/BadParams.json", R"({"nodes": [{"template": "badparams"}]})");
    // A bad parameter declaration is reported against the template that declares it, at the
    // parameter's own key.
    EXPECT_TRUE(mentions(errorsOf("BadParams"), {"templates/badparams.json", "/parameters/a.b"}));
}

// The list accepts a child node, a component written as node#Type, and a deeper path that reaches
// into a nested template.
TEST_F(PlacementTest, PlacementsSwitchOffListedParts) {
    write("scenes/Display.json",
          R"({"nodes": [{"template": "mech", "name": "Shown", "disable": ["Flag", "Body#Walker",
        "Controls/Readout"]}, {"template": "mech", "name": "Whole"}]})");
    Node* shown = loaded("Display", "/Shown");
    // Looked up in the scene that is already loaded. This second mech has no disable list and
    // shows that the shared template was left unchanged.
    Node* whole = runtime_.find("/Whole");
    ASSERT_TRUE(shown && whole);
    EXPECT_FALSE(shown->find("Flag")->activeSelf());
    EXPECT_FALSE(shown->find("Body")->getComponent<Walker>()->enabled());
    EXPECT_TRUE(shown->find("Body")->activeSelf()) << "switching a component off leaves its node on";
    EXPECT_FALSE(shown->find("Controls/Readout")->activeSelf());
    EXPECT_TRUE(whole->find("Flag")->activeSelf()) << "the list belongs to its placement, not the template";
    EXPECT_TRUE(whole->find("Body")->getComponent<Walker>()->enabled());

    // The index in the path is that of the bad entry: "Flag" at 0 is valid, so the error for
    // "Wings" stands at 1. When the value is not an array at all, the path ends at the list
    // itself.
    const std::pair<const char*, std::vector<std::string_view>> bad[] = {
        {R"(["Flag", "Wings"])", {"scenes/Bad.json", "/nodes/0/disable/1:", "\"mech\"", "\"Wings\""}},
        {R"(["Body#Rotor"])", {"/nodes/0/disable/0:", "\"Body\"", "Rotor"}},
        {R"([7])", {"/nodes/0/disable/0:", "7"}},
        {R"("Flag")", {"/nodes/0/disable:", "array"}},
    };
    for (const auto& [list, expected] : bad) {
        write("scenes/Bad.json",
              std::string(R"({"nodes": [{"template": "mech", "disable": )") + list + "}]}");
        const auto errors = errorsOf("Bad");
        EXPECT_TRUE(mentions(errors, expected)) << list << "\n" << joined(errors);
    }
}

}  // namespace
}  // namespace engine::testing
