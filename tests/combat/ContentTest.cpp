// The combat content proves its wiring through files: the test scene loads, its vehicles
// assemble from their mount and module templates, and hits through receivers reach the pools
// and the bindings written in the templates.

#include <gtest/gtest.h>

#include "combat/DamageReceiver.h"
#include "combat/Damageable.h"
#include "combat/EnergyShieldController.h"
#include "combat/Health.h"
#include "combat/HealthModifier.h"
#include "combat/HealthType.h"
#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "combat/Team.h"
#include "combat/Vehicle.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/NodeBuilder.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

// Selects names by their leading folder. The content test skips a name outside these folders
// without a word, so a new combat folder has to be added here before its files are checked.
bool isCombatContent(const std::string& name) {
    for (const char* prefix : {"combat/", "templates/combat/", "teams/", "health_types/",
                               "health_modifier_types/", "module_types/", "vehicle_classes/"}) {
        // Searching backwards from position 0 can match only at position 0, so this is a
        // starts-with test: "teams/player" passes, while "old/teams/player" does not.
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// Works in two passes: first each asset and template alone, so a failure names the file, then the
// whole scene run for one frame, which also catches problems that show up only as log messages.
TEST(CombatContentFiles, LoadWithoutErrorsOrWarnings) {
    registerCombatTypes();
    engine::ContentLibrary library(engine::ContentLibrary::defaultRoot());
    engine::ContentLibrary::setCurrent(&library);
    // Every combat file loads and every reference in it resolves (assets name assets, templates
    // name assets, templates and nodes of their own).
    bool checkedSome = false;
    for (const auto& name : library.assetNames()) {
        if (!isCombatContent(name)) continue;
        checkedSome = true;
        std::string error;
        // A non-fatal check, so one broken asset does not hide the errors of those after it.
        EXPECT_TRUE(library.findAsset(name, nullptr, error)) << name << ": " << error;
    }
    for (const auto& name : library.templateNames()) {
        if (!isCombatContent(name)) continue;
        std::string error;
        const engine::Template* t = library.findTemplate(name, error);
        // Fatal, unlike the asset check, because the template is dereferenced on the next lines.
        ASSERT_TRUE(t) << error;
        engine::ReadContext ctx(&library, t->file);
        engine::NodeBuilder builder(&library);
        std::unique_ptr<engine::Node> node = builder.build(t->root, ctx);
        // The order matters: the tree is built first, then named as the context's root, and only
        // then does the deferred work run, which can refer to nodes anywhere in that tree. Errors
        // are read last so that those raised by the deferred work are included.
        ctx.root = node.get();
        ctx.runDeferred();
        for (const auto& e : ctx.errors())
            ADD_FAILURE() << e;
    }
    // Guards against an empty pass: with a wrong content root the loops above would find nothing
    // and report nothing. The asset loop alone sets the flag, so templates without any asset still
    // fail here.
    ASSERT_TRUE(checkedSome) << "no combat content under " << library.root();
    {
        // The capture starts before the runtime exists, so messages from building, activating and
        // the first frame are all counted.
        engine::log::Capture capture;
        engine::Runtime rt;
        std::vector<std::string> errors;
        auto scene = library.buildScene("CombatTest", errors);
        ASSERT_TRUE(scene);
        for (const auto& e : errors)
            ADD_FAILURE() << e;
        rt.activate(std::move(scene));
        rt.frame(1.0f / 60.0f);
        EXPECT_EQ(capture.countAtLeast(engine::log::Level::Warn), 0)
            << (capture.records().empty() ? "" : capture.records().front().message);
    }
    engine::ContentLibrary::setCurrent(nullptr);
}

/// Builds a detached tree from node JSON as a content load does.
std::unique_ptr<engine::Node> buildFromJson(const char* text) {
    // No library is given and the text is parsed in place, so this needs no content on disk;
    // "test.json" is just the file name handed to the context.
    engine::ReadContext ctx(nullptr, "test.json");
    engine::NodeBuilder builder(nullptr);
    std::unique_ptr<engine::Node> node = builder.build(engine::Json::parse(text), ctx);
    ctx.root = node.get();
    ctx.runDeferred();
    // Errors fail the calling test but do not stop it; the node is still returned.
    for (const auto& e : ctx.errors())
        ADD_FAILURE() << e;
    return node;
}

// Reset runs once the node sits in its tree and its listed siblings exist, so content-built
// objects start from the same defaults as code-built ones.
TEST(ContentReset, SeesTheTreeAndTheSiblingsAsCodeBuiltObjectsDo) {
    // The JSON below names its components by type string, so the types must be registered before
    // anything is built.
    registerCombatTypes();
    engine::Node codeMech("Mech");
    auto* codeMount = codeMech.createChild("Arm")->createChild("Mount")->addComponent<ModuleMount>();
    // No frame has run and the tree is in no scene, so the root was found while the component was
    // being added: the topmost ancestor, two levels up.
    ASSERT_EQ(codeMount->RootTransform(), &codeMech);

    const auto mech = buildFromJson(
        R"({"name": "Mech", "children": [{"name": "Arm", "children": [{"name": "Mount", "components": [{"type": "ModuleMount"}]}]}]})");
    // A default taken before the Mount node was attached to its parents would give Mount or Arm
    // here instead of Mech.
    EXPECT_EQ(mech->find("Arm/Mount")->getComponent<ModuleMount>()->RootTransform(), mech.get());

    // The controller finds the renderer listed after it on the same node.
    const auto shield = buildFromJson(
        R"({"name": "Shield", "components": [{"type": "EnergyShieldController"}, {"type": "MeshRenderer"}]})");
    EXPECT_EQ(shield->getComponent<EnergyShieldController>()->EnergyShieldMeshRenderer(),
              shield->getComponent<engine::render::MeshRenderer>());

    // Content values still win over what reset set.
    const auto pinned = buildFromJson(
        R"({"name": "Mech", "children": [{"name": "Mount", "components": [{"type": "ModuleMount", "rootTransform": "/Mount"}]}]})");
    // "/Mount" is a path from the top of the built tree, so it names the mount's own node. The
    // default would be Mech, so this result shows that the content value was applied after the
    // reset.
    EXPECT_EQ(pinned->find("Mount")->getComponent<ModuleMount>()->RootTransform(), pinned->find("Mount"));
}

// Runs the CombatTest scene from content in a harness of its own. The loading sits in SetUp rather
// than in a constructor because a fatal assertion needs a void function, and a fatal failure there
// makes gtest skip the test body.
class CombatScene : public ::testing::Test {
protected:
    void SetUp() override {
        registerCombatTypes();
        ASSERT_TRUE(h_.load("CombatTest"));
        // One frame lets the loaded components start, so the tests find modules already mounted.
        h_.step();
        // Health is queried by HealthType pointer, so the tests need the very instances held by
        // the harness's content, not new objects.
        armor_ = asset<HealthType>("health_types/armor");
        shield_ = asset<HealthType>("health_types/shield");
    }
    // Returns null both for a missing asset and for one of another type, since the cast fails in
    // either case. The failure is non-fatal, so a caller that dereferences the result should check
    // it first.
    template <class T>
    T* asset(const char* name) {
        std::string error;
        auto* a = dynamic_cast<T*>(h_.content().findAsset(name, nullptr, error));
        EXPECT_NE(a, nullptr) << error;
        return a;
    }
    // A missing node is reported here with its path, but a missing component just comes back as
    // null, which is left to the caller to check.
    template <class T>
    T* at(const std::string& path) {
        engine::Node* n = h_.find(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? n->getComponent<T>() : nullptr;
    }
    ModuleMount* mount(const std::string& vehicle, const char* name) {
        return at<ModuleMount>("/" + vehicle + "/" + name);
    }
    /// A hit on the receiver of `node`, as a ray cast would report it.
    engine::RaycastHit hitOn(engine::Node* node) {
        auto* collider = node->getComponent<engine::Collider>();
        // A node without a collider gets a sphere, which stays on it, so a second hit on the same
        // node reuses it. The collider is what ties the hit to the node; fields other than the
        // point keep their defaults.
        if (!collider) collider = node->addComponent<engine::SphereCollider>();
        engine::RaycastHit hit;
        hit.collider = collider;
        hit.point = node->position();
        return hit;
    }

    engine::testing::Harness h_;
    HealthType* armor_ = nullptr;
    HealthType* shield_ = nullptr;
};

TEST_F(CombatScene, VehiclesAssembleFromTheirTemplates) {
    auto* vehicle = at<Vehicle>("/Player");
    ASSERT_NE(vehicle, nullptr);
    const auto& mounts = vehicle->ModuleMounts();
    // Fatal because both entries are indexed next. The order of the mounts is part of the
    // expectation.
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0]->ID(), "weapon");
    EXPECT_EQ(mounts[1]->ID(), "utility");

    ModuleMount* weapon = mount("Player", "WeaponMount");
    ModuleMount* utility = mount("Player", "UtilityMount");
    ASSERT_EQ(weapon->MountableModules().size(), 1u);
    EXPECT_EQ(weapon->Module()->Label(), "Test Gun");
    ASSERT_EQ(utility->MountableModules().size(), 2u);
    EXPECT_EQ(utility->Module()->Label(), "Test Shield");
    // The candidate that is not mounted has been created as well, but its node is switched off.
    EXPECT_FALSE(utility->MountableModules()[1].createdModule->node()->activeSelf());

    // The vehicle's root reached the damage source inside the mounted gun.
    auto* muzzle = weapon->Module()->node()->find("Muzzle")->getComponent<HealthModifier>();
    EXPECT_EQ(muzzle->RootTransform(), h_.find("/Player"));

    auto* health = at<Health>("/Player");
    EXPECT_FLOAT_EQ(health->GetMaxHealthByType(armor_), 450.0f);  // hull and the mounted gun
    EXPECT_FLOAT_EQ(health->GetMaxHealthByType(shield_), 150.0f);
    // Moves the utility mount from the shield to its second candidate. The shield's 150 leaves the
    // totals with its module, and armour rises from 450 to 500, so the new module brings 50.
    utility->Cycle(true);
    EXPECT_FLOAT_EQ(health->GetMaxHealthByType(armor_), 500.0f);
    EXPECT_FLOAT_EQ(health->GetMaxHealthByType(shield_), 0.0f);
}

TEST_F(CombatScene, GunHitsReachPoolsThroughReceiversButNeverTheirOwnVehicle) {
    auto* enemyGun =
        mount("Enemy", "WeaponMount")->Module()->node()->find("Muzzle")->getComponent<HealthModifier>();
    auto* playerGun =
        mount("Player", "WeaponMount")->Module()->node()->find("Muzzle")->getComponent<HealthModifier>();
    engine::Node* hull = h_.find("/Player/Hull");
    auto* hullPool = at<Damageable>("/Player");

    // The gun's root is the Player node, and the hull belongs to the same vehicle, so the hit is
    // ignored and the pool keeps its full 400.
    playerGun->RaycastHitDamage(hitOn(hull));
    EXPECT_FLOAT_EQ(hullPool->CurrentHealth(), 400.0f);
    // The same hit from the other vehicle's gun counts and takes 20, from 400 to 380.
    enemyGun->RaycastHitDamage(hitOn(hull));
    EXPECT_FLOAT_EQ(hullPool->CurrentHealth(), 380.0f);

    // The shield override falls off with distance: 10 x (1 - 0.5 x 28.8 / 200).
    Module* shieldModule = mount("Player", "UtilityMount")->Module();
    enemyGun->RaycastHitDamage(hitOn(shieldModule->node()));
    // In numbers: 28.8 / 200 is 0.144, half of that is 0.072, so the hit deals 10 x 0.928 = 9.28
    // and leaves 140.72 of 150.
    const float expected = 150.0f - 10.0f * (1.0f - 0.5f * 28.8f / 200.0f);
    EXPECT_NEAR(shieldModule->node()->getComponent<Damageable>()->CurrentHealth(), expected, 1e-3f);
    // The fraction is about 0.938. The tiny excess in the divisor shifts it by far less than the
    // tolerance.
    EXPECT_NEAR(at<Health>("/Player")->GetCurrentHealthFractionByType(shield_), expected / 150.00001f, 1e-5f);
}

TEST_F(CombatScene, TemplateBindingsReactToDestruction) {
    auto* vehicle = at<Vehicle>("/Player");
    int vehicleDestroyed = 0;
    vehicle->onDestroyed.connect([&] { ++vehicleDestroyed; });
    auto* hull = at<DamageReceiver>("/Player/Hull");
    // Exactly the hull pool's 400. The test goes in through the receiver and looks at the vehicle,
    // so both the receiver's link to the pool and the pool's link to the vehicle come from the
    // template.
    hull->Damage(400, {}, nullptr, nullptr);
    EXPECT_TRUE(vehicle->Destroyed());
    EXPECT_EQ(vehicleDestroyed, 1);
    at<Damageable>("/Player")->Restore(true);
    EXPECT_FALSE(vehicle->Destroyed());

    Module* gun = mount("Player", "WeaponMount")->Module();
    // The gun has its own pool of 50, the share it adds to the vehicle's 450 armour, so this
    // destroys the module and not the vehicle.
    gun->node()->getComponent<DamageReceiver>()->Damage(50, {}, nullptr, nullptr);
    EXPECT_EQ(gun->ModuleActivationState(), ModuleActivationState::Destroyed);

    auto* crate = at<DamageReceiver>("/Crate");
    crate->Damage(30, {}, nullptr, nullptr);
    EXPECT_FALSE(h_.find("/Crate/Wreck")->activeSelf());
    // The first 30 leaves the crate standing and the second brings the total to 60, which swaps
    // the intact model for the wreck.
    crate->Damage(30, {}, nullptr, nullptr);
    EXPECT_TRUE(h_.find("/Crate/Wreck")->activeSelf());
    EXPECT_FALSE(h_.find("/Crate/Intact")->activeSelf());

    Module* shield = mount("Player", "UtilityMount")->Module();
    // Leaves 70 of 150, a fraction of about 0.47: low enough for the sparks while the shield is
    // still alive.
    shield->node()->getComponent<DamageReceiver>()->Damage(80, {}, nullptr, nullptr);
    EXPECT_TRUE(shield->node()->find("Sparks")->activeSelf());
}

// The shield module's pool is bound to its controller in the template: a hit lights an effect
// slot of the bubble's material at the hit's local position.
TEST_F(CombatScene, AHitOnTheShieldLightsAnEffectSlot) {
    Module* shield = mount("Player", "UtilityMount")->Module();
    auto* bubble = shield->node()->find("Bubble")->getComponent<engine::render::MeshRenderer>();
    ASSERT_NE(bubble, nullptr);
    // The setup frame wrote no effect colour, so the colour read below must come from the hit.
    EXPECT_FALSE(bubble->material.HasColor("_EffectColor0"));
    // Damage takes a world position. Starting from a known local point lets the test check that
    // the controller converts it back, with z at 1.2 again.
    const glm::vec3 hitPoint = shield->node()->transformPoint({0, 0, 1.2f});
    shield->node()->getComponent<DamageReceiver>()->Damage(30, hitPoint, nullptr, nullptr);
    // The colour reaches the material at once, whereas the position is read only after the next
    // frame has written it.
    EXPECT_EQ(bubble->material.GetColor("_EffectColor0"), glm::vec4(0.25f, 0.25f, 1.0f, 1.0f));
    h_.step();
    const glm::vec4 slot = bubble->material.GetColor("_EffectPosition0");
    EXPECT_NEAR(slot.z, 1.2f, 1e-4f);
    EXPECT_NEAR(slot.w, 3.0f, 1e-4f);  // 0.1 x 30, written before this frame's fade

    // Healing at the same spot merges into the lit slot instead of taking a new one, so slot 0
    // changes colour.
    shield->node()->getComponent<Damageable>()->Heal(10, hitPoint, nullptr, nullptr);
    EXPECT_NE(bubble->material.GetColor("_EffectColor0"), glm::vec4(0.25f, 0.25f, 1.0f, 1.0f));  // blended
}

TEST_F(CombatScene, TeamsNameTheirHostileSides) {
    auto* player = asset<Team>("teams/player");
    auto* enemy = asset<Team>("teams/enemy");
    ASSERT_TRUE(player && enemy);
    EXPECT_EQ(player->HostileTeams(), (std::vector<Team*>{enemy}));
    // The colour is given as bytes and compared as fractions: 0x2E is 46, and 46 / 255 is about
    // 0.18. The comparison is exact, so the content must be converted by the same division.
    EXPECT_EQ(player->DefaultColor(), glm::vec4(0x2E, 0x7D, 0xFF, 0xFF) / 255.0f);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
