/*
 * Checks a single Damageable on its own node, apart from the vehicles and modules that would
 * normally surround it. The fixture turns the pool's four signals into strings in journal_, so a
 * test can compare the exact sequence of events as well as the resulting health. Most of the rules
 * sit in one table whose rows share the same pool, which is put back to a known state before each
 * row. The remaining tests cover what the table cannot express: event arguments, fractions,
 * capacity changes and collisions.
 */
#include <gtest/gtest.h>

#include "engine/physics/scene/Collision.h"

#include <functional>

#include "combat/Damageable.h"
#include "combat/HealthModifierType.h"
#include "tests/combat/CombatFixture.h"

namespace Halden::Skirmish::testing {
namespace {

using Journal = std::vector<std::string>;

// The signal handlers capture this and write to the journal_ inherited from the base fixture.
// Tests may connect further handlers of their own, which run in addition to these.
class DamageableTest : public CombatFixture {
public:
    DamageableTest() {
        pool_ = root("Pool")->addComponent<Damageable>();
        pool_->onDamaged.connect([this](float a, glm::vec3, HealthModifierType*, engine::Node*) {
            // The cast drops the fraction, so a hit of 12.5 would be logged as "damaged 12". Tests
            // that care about fractional amounts have to capture the float themselves.
            journal_.push_back("damaged " + std::to_string(int(a)));
        });
        pool_->onHealed.connect([this](float a, glm::vec3, HealthModifierType*, engine::Node*) {
            journal_.push_back("healed " + std::to_string(int(a)));
        });
        pool_->onDestroyed.connect([this] { journal_.push_back("destroyed"); });
        pool_->onRestored.connect([this] { journal_.push_back("restored"); });
        journal_.clear();
    }
    // Passes neither a type nor a source, which the pool must accept; the table relies on the
    // amount alone deciding the outcome.
    void hit(float amount) { pool_->Damage(amount, {}, nullptr, nullptr); }
    void heal(float amount) { pool_->Heal(amount, {}, nullptr, nullptr); }

    Damageable* pool_ = nullptr;
};

TEST_F(DamageableTest, EnablingStartsItFull) {
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 100.0f);
    EXPECT_FALSE(pool_->Destroyed());
    // Leaves 30 of 100, so the refill by the next enable is visible. Disabling adds nothing to the
    // journal, while enabling adds "restored".
    hit(70);
    pool_->setEnabled(false);
    pool_->setEnabled(true);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 100.0f);
    EXPECT_EQ(journal_, (Journal{"damaged 70", "restored"}));
}

TEST_F(DamageableTest, TransitionsAndTheirEvents) {
    // One row of the table. setup brings the pool into its starting state and may be empty; act is
    // the step under test, and events lists only what act raised.
    struct Case {
        const char* name;
        std::function<void(Damageable&)> setup;
        std::function<void(DamageableTest&)> act;
        float health;
        bool destroyed;
        Journal events;
    };
    const Case cases[] = {
        {"damage leaving it alive", {}, [](DamageableTest& t) { t.hit(30); }, 70, false, {"damaged 30"}},
        {"damage equal to the remaining health",
         {},
         [](DamageableTest& t) { t.hit(100); },
         0,
         true,
         {"destroyed"}},
        {"damage beyond the remaining health",
         {},
         [](DamageableTest& t) { t.hit(250); },
         0,
         true,
         {"destroyed"}},
        {"damage on a destroyed pool",
         [](Damageable& d) { d.Destroy(); },
         [](DamageableTest& t) { t.hit(10); },
         100,
         true,
         {}},
        {"damage on a pool that is not damageable",
         [](Damageable& d) { d.SetDamageable(false); },
         [](DamageableTest& t) { t.hit(10); },
         100,
         false,
         {}},
        {"negative damage is not limited",
         {},
         [](DamageableTest& t) { t.hit(-20); },
         120,
         false,
         {"damaged -20"}},
        {"heal on a full pool", {}, [](DamageableTest& t) { t.heal(15); }, 100, false, {"healed 15"}},
        {"heal clamped to the capacity",
         [](Damageable& d) { d.Damage(10, {}, nullptr, nullptr); },
         [](DamageableTest& t) { t.heal(25); },
         100,
         false,
         {"healed 25"}},
        {"heal on a pool that is not healable",
         [](Damageable& d) {
             // The pool must be below capacity here. On a full pool the clamp would hide a heal
             // that slipped through, whereas from 90 it would show as 95.
             d.Damage(10, {}, nullptr, nullptr);
             d.SetHealable(false);
         },
         [](DamageableTest& t) { t.heal(5); },
         90,
         false,
         {}},
        {"heal after destruction when not allowed",
         [](Damageable& d) { d.Damage(100, {}, nullptr, nullptr); },
         [](DamageableTest& t) { t.heal(40); },
         0,
         true,
         {}},
        {"heal after destruction when allowed",
         [](Damageable& d) {
             // The flag has to be set before the heal, since the loop resets it to false for every
             // row. From 0, a heal of 40 clears the destroyed state, and "restored" is announced
             // ahead of "healed 40".
             d.canHealAfterDestroyed = true;
             d.Damage(100, {}, nullptr, nullptr);
         },
         [](DamageableTest& t) { t.heal(40); },
         40,
         false,
         {"restored", "healed 40"}},
        {"zero heal after destruction keeps it destroyed",
         [](Damageable& d) {
             // Permission to heal is not enough to revive the pool: health stays at 0, so it
             // remains destroyed and no "restored" is raised, yet the heal itself is still
             // announced.
             d.canHealAfterDestroyed = true;
             d.Damage(100, {}, nullptr, nullptr);
         },
         [](DamageableTest& t) { t.heal(0); },
         0,
         true,
         {"healed 0"}},
        {"destroy twice",
         {},
         [](DamageableTest& t) {
             // The second call is silent. Health stays at 100 because Destroy sets the state
             // without emptying the pool, so a destroyed pool can still report health.
             t.pool_->Destroy();
             t.pool_->Destroy();
         },
         100,
         true,
         {"destroyed"}},
        {"restore without reset at zero health",
         [](Damageable& d) { d.Damage(100, {}, nullptr, nullptr); },
         [](DamageableTest& t) { t.pool_->Restore(false); },
         0,
         false,
         {"restored"}},
        {"restore of a live pool still announces",
         [](Damageable& d) { d.Damage(10, {}, nullptr, nullptr); },
         [](DamageableTest& t) { t.pool_->Restore(false); },
         90,
         false,
         {"restored"}},
    };
    for (const Case& c : cases) {
        // Rows share one pool, so flags changed by an earlier setup must be put back first.
        // Restore(true) then clears the destroyed state and refills to capacity, giving every row
        // 100 to start from.
        pool_->isDamageable = true;
        pool_->isHealable = true;
        pool_->canHealAfterDestroyed = false;
        pool_->Restore(true);
        if (c.setup) c.setup(*pool_);
        // Must come between setup and act: it discards the "restored" of the reset and whatever
        // setup raised, such as the "damaged 10" before a clamped heal.
        journal_.clear();
        c.act(*this);
        EXPECT_FLOAT_EQ(pool_->CurrentHealth(), c.health) << c.name;
        EXPECT_EQ(pool_->Destroyed(), c.destroyed) << c.name;
        EXPECT_EQ(journal_, c.events) << c.name;
    }
}

TEST_F(DamageableTest, DamageEventCarriesTheFullSignature) {
    HealthModifierType bullet;
    engine::Node* shooter = root("Shooter");
    float amount = 0;
    glm::vec3 point{0.0f};
    HealthModifierType* type = nullptr;
    engine::Node* source = nullptr;
    // Captures locals by reference, so the pool must not be damaged once this test's body has
    // ended. The three different coordinates would expose swapped components.
    pool_->onDamaged.connect([&](float a, glm::vec3 p, HealthModifierType* t, engine::Node* s) {
        amount = a;
        point = p;
        type = t;
        source = s;
    });
    pool_->Damage(12.5f, {1, 2, 3}, &bullet, shooter);
    EXPECT_FLOAT_EQ(amount, 12.5f);
    EXPECT_EQ(point, glm::vec3(1, 2, 3));
    EXPECT_EQ(type, &bullet);
    EXPECT_EQ(source, shooter);
}

TEST_F(DamageableTest, FullRestoreUsesCapacityAndFractionUsesStartingHealth) {
    pool_->healthCapacity = 120;
    pool_->startingHealth = 80;
    pool_->Restore(true);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 120.0f);
    EXPECT_FLOAT_EQ(pool_->CurrentHealthFraction(), 1.5f);
    hit(120);
    pool_->Restore(false);
    EXPECT_FLOAT_EQ(pool_->CurrentHealthFraction(), 0.0f);
    EXPECT_FALSE(pool_->Destroyed());
}

// Both values matter, because a plain division would give NaN for 0 / 0 and infinity for 40 / 0.
// The expected answer is exactly 0 in either case.
TEST_F(DamageableTest, FractionOfAZeroStartingHealthIsZero) {
    for (float current : {0.0f, 40.0f}) {
        pool_->startingHealth = 0;
        pool_->currentHealth = current;
        EXPECT_EQ(pool_->CurrentHealthFraction(), 0.0f) << current;
    }
}

// Lowering the capacity to 60 cuts health from 100 to 60, raising it to 200 gives nothing back,
// and -5 is stored as 0, which takes the remaining health with it.
TEST_F(DamageableTest, CapacityIsNeverNegativeAndCutsCurrentHealth) {
    pool_->SetHealthCapacity(60);
    EXPECT_FLOAT_EQ(pool_->HealthCapacity(), 60.0f);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 60.0f);
    pool_->SetHealthCapacity(200);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 60.0f);  // not raised
    pool_->SetHealthCapacity(-5);
    EXPECT_FLOAT_EQ(pool_->HealthCapacity(), 0.0f);
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 0.0f);
}

TEST_F(DamageableTest, CollisionDealsOneHitPerContactUntilDestroyed) {
    HealthModifierType crash;
    pool_->collisionHealthModifierType = &crash;
    std::vector<glm::vec3> points;
    std::vector<HealthModifierType*> types;
    // Records what the journal leaves out: the point of each contact and the type. A collision
    // names no source node, hence the null check.
    pool_->onDamaged.connect([&](float, glm::vec3 p, HealthModifierType* t, engine::Node* s) {
        points.push_back(p);
        types.push_back(t);
        EXPECT_EQ(s, nullptr);
    });
    const engine::ContactPoint contacts[] = {
        {.point = {1, 0, 0}}, {.point = {2, 0, 0}}, {.point = {3, 0, 0}}};
    const engine::Collision collision{.relativeVelocity = {6, 8, 0},
                                      .contacts = contacts};  // relative speed 10

    pool_->OnCollision(collision);
    EXPECT_EQ(journal_, (Journal{"damaged 25", "damaged 25", "damaged 25"}));
    EXPECT_EQ(points, (std::vector<glm::vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    EXPECT_EQ(types, (std::vector<HealthModifierType*>{&crash, &crash, &crash}));
    EXPECT_FLOAT_EQ(pool_->CurrentHealth(), 25.0f);

    // The refill to 100 comes before the cut to 60, so the pool starts at 60. Two hits of 25 leave
    // 10, which the third exceeds. A further collision on the destroyed pool must then raise
    // nothing.
    pool_->Restore(true);
    pool_->SetHealthCapacity(60);
    journal_.clear();
    pool_->OnCollision(collision);  // 25, 25, then the third destroys it
    EXPECT_EQ(journal_, (Journal{"damaged 25", "damaged 25", "destroyed"}));
    journal_.clear();
    pool_->OnCollision(collision);
    EXPECT_TRUE(journal_.empty());
}

}  // namespace
}  // namespace Halden::Skirmish::testing
