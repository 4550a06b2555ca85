// The generated people as the mission scripts meet them: every template makes a person the panic
// sphere can panic and hana_On can calm, with an animator whose "Speed" follows the walk.

#include <gtest/gtest.h>

#include <string>

#include "StreetFixture.h"
#include "app/Registration.h"
#include "engine/anim/Animator.h"
#include "mission/world/colision_detect.h"
#include "mission/world/hana_On.h"
#include "mission/world/phys_sphere_scr.h"
#include "traffic/pedestrians/PedestrianController.h"

namespace traffic::pedestrians {
namespace {

std::vector<engine::TemplateRef> peopleTemplates(engine::testing::Harness& h) {
    std::vector<engine::TemplateRef> out;
    for (int i = 0;; ++i) {
        std::string error;
        const engine::Template* t = h.content().findTemplate("people/person_" + std::to_string(i), error);
        if (!t) break;
        out.push_back(engine::TemplateRef{t});
    }
    return out;
}

TEST(PeopleTemplates, EveryPersonWalksWithItsAnimatorAndPanicsInTheSphereUntilHanaOnCalmsIt) {
    app::registerAllTypes();
    testing::Street street;
    const std::vector<engine::TemplateRef> templates = peopleTemplates(street.harness());
    ASSERT_GE(templates.size(), 6u);
    // A new manager with the templates: the fixture's has built its plain pool already.
    engine::Node* root = street.scene().createRoot("Crowd");
    PedestrianManager* manager = root->addComponent<PedestrianManager>();
    manager->people = templates;
    manager->pool = static_cast<int>(templates.size());
    manager->density = -1;
    manager->buildPool();
    for (int slot = 0; slot < manager->pool; ++slot) {
        const float x = -18.0f + 4.0f * static_cast<float>(slot);
        ASSERT_GE(manager->spawnAt({x, 0.0f, -12.0f}, {x, 0.0f, -25.0f}), 0);
    }
    street.harness().advance(2.0f);
    for (int slot = 0; slot < manager->pool; ++slot) {
        engine::Node* person = manager->person(slot);
        SCOPED_TRACE(person->name());
        EXPECT_TRUE(person->compareTag("Pedestrians"));
        EXPECT_EQ(person->layer(), PedestrianManager::kPedestrianLayer);
        ASSERT_NE(person->getComponent<hana_On>(), nullptr);
        EXPECT_FALSE(person->getComponent<hana_On>()->enabled());
        auto* animator = person->getComponent<engine::anim::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_GT(animator->getFloat("Speed"), 0.9f);
        EXPECT_LT(animator->getFloat("Speed"), 2.0f);
    }

    // The sphere with the first star due: everyone inside panics and runs.
    colision_detect::resetStarForTests();
    colision_detect::star_Active = true;
    engine::Node* sphereNode = street.scene().createRoot("Player");
    sphereNode->setLocalPosition(manager->person(2)->position());
    auto* sphere = sphereNode->addComponent<phys_sphere_scr>();
    sphere->radius = 60.0f;
    street.harness().step(3);
    sphere->setEnabled(false);
    for (int slot = 0; slot < manager->pool; ++slot) {
        engine::Node* person = manager->person(slot);
        SCOPED_TRACE(person->name());
        EXPECT_EQ(manager->moodOf(slot), Mood::Panicking);
        EXPECT_EQ(person->getComponent<engine::anim::Animator>()->getFloat("Speed"),
                  PedestrianManager::kRunAnimatorSpeed);
    }
    // hana_On's six seconds later they walk again, at walking pace.
    street.harness().advance(hana_On::kPanicSeconds + 1.0f);
    for (int slot = 0; slot < manager->pool; ++slot) {
        SCOPED_TRACE(manager->person(slot)->name());
        EXPECT_NE(manager->moodOf(slot), Mood::Panicking);
        EXPECT_LT(manager->person(slot)->getComponent<engine::anim::Animator>()->getFloat("Speed"), 2.0f);
    }
    colision_detect::resetStarForTests();
}

}  // namespace
}  // namespace traffic::pedestrians
