#pragma once
// The people of a level: a fixed pool of person nodes built once, kept at the level's density,
// walking the pavements on the pedestrian crowd of the navigation service.
//
// Each person walks to a random point on the pavement, sometimes stops for a while at a shop front
// (an edge of the mesh beside the destination), and goes on to the next. The road is never walked
// except on crossings; a person about to step onto a crossing showing don't-walk waits at the kerb
// until it shows walk. A crossing with someone on it is in use (crossingInUse), which the traffic asks
// before driving over it. A person whose PedestrianController is switched off panics: it runs away from
// the danger (the player, or the point given with setDanger) along the mesh, and walks on once the
// controller is on again. A moving body that walks into a person (a mech, a car) pushes it aside, or
// knocks it down when fast; it gets up a few seconds later.
//
// People appear and vanish only out of the player's sight: farther than `sightDistance` from the
// player, and a person straying farther than `keepDistance` is taken away and comes back elsewhere.
//
// Everyone is visited in slot order each frame, every random choice draws from the manager's own
// stream (seeded from the game's gameplay stream when the level starts), and every buffer is sized
// when the pool is built: a steady frame allocates nothing. One manager per scene: it steps the
// shared pedestrian crowd.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "traffic/pedestrians/WalkSignals.h"

class PedestrianController;

namespace engine {
template <class T>
class Schema;
class Collider;
namespace anim {
class Animator;
}
class NavigationService;
namespace nav {
class Crowd;
}
}  // namespace engine

namespace traffic::pedestrians {

enum class Mood { Walking, Waiting, Idling, Panicking, Down };

class PedestrianManager : public engine::Component {
public:
    /// The person templates, taken in turn as the pool is built. Without any, plain people are made (a
    /// trigger capsule and a controller, nothing drawn).
    std::vector<engine::TemplateRef> people;
    /// People kept in the level (at most `pool`). Below 0 the manager adds and takes away nobody: people
    /// come only from spawnAt (a scripted scene, tests).
    int density = 40;
    /// Person nodes built when the level starts.
    int pool = 60;
    float walkSpeed = 1.3f;       ///< m/s, varied by up to 15 % per person
    float runSpeed = 4.5f;        ///< m/s while panicking
    float sightDistance = 60.0f;  ///< m; people appear and vanish only farther than this from the player
    float keepDistance = 110.0f;  ///< m; people farther than this from the player are taken away
    float idleChance = 0.35f;     ///< of stopping at a shop front when a destination beside one is reached
    /// The level's road file (under the content root), for its crossings and their lights when no
    /// traffic hands them over with setCrossings.
    std::string roads;

    static constexpr float kRunAnimatorSpeed = 50.0f;
    static constexpr int kPedestrianLayer = 2;  ///< the layer the player's shots never hit

    PedestrianManager();
    ~PedestrianManager() override;

    void onStart() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    /// Where people may cross and their signals (the traffic of the level); null signals: always walk.
    /// `signals` must outlive the manager or be replaced.
    void setCrossings(std::vector<CrossingStrip> strips, const WalkSignals* signals);
    /// Whether someone stands on crossing `crossing` (road-graph index) as of the last update.
    bool crossingInUse(int crossing) const;

    /// Sets the pool up now (normally at the start); idempotent.
    void buildPool();
    /// A person placed now at `position` (a level's opening, tests); its slot, or -1 when the pool is
    /// full or not built. It walks to `destination`.
    int spawnAt(const glm::vec3& position, const glm::vec3& destination);
    /// Takes the person in `slot` away.
    void despawn(int slot);
    /// Sends a calm person to `destination` (its next walk).
    void sendTo(int slot, const glm::vec3& destination);
    /// People run from this point instead of the player while panicking.
    void setDanger(const glm::vec3& point);
    void clearDanger() { hasDanger_ = false; }

    int activeCount() const { return active_; }
    bool isActive(int slot) const;
    engine::Node* person(int slot) const;
    Mood moodOf(int slot) const;
    int slotOf(const engine::Node& person) const;
    /// A hash of every person's place and mood: equal for equal runs.
    std::uint64_t stateHash() const;

    static void describe(engine::Schema<PedestrianManager>& s);

private:
    struct Person;

    void ensureCrowd();
    engine::Node* makePerson(int slot);
    void think(int slot, float dt, double time);
    void walk(Person& p, int slot, double time);
    void startPanic(Person& p, int slot);
    void flee(Person& p, int slot);
    void calmDown(Person& p, int slot);
    void arrive(Person& p, int slot);
    void checkBumps(Person& p, int slot);
    void pose(Person& p, int slot, float dt);
    void keepDensity();
    void markCrossings();
    bool pickDestination(const glm::vec3& around, float minDistance, float maxDistance, glm::vec3& out);
    bool pickSpawnPoint(glm::vec3& out);
    bool walkable(const glm::vec3& point, glm::vec3& onMesh);
    int crossingAhead(const Person& p, int slot) const;
    glm::vec3 dangerPoint(const glm::vec3& from) const;
    void findPlayer();
    void loadRoads();
    /// The flow of the level's traffic manager on the same road file, once it has started.
    const TrafficFlow* levelTraffic() const;

    std::vector<Person> persons_;
    engine::nav::Crowd* crowd_ = nullptr;
    engine::NavigationService* nav_ = nullptr;
    std::unique_ptr<engine::nav::Crowd> ownCrowd_;  ///< when the scene has no navigation service
    std::vector<CrossingStrip> crossings_;
    std::vector<char> crossingUsed_;
    const WalkSignals* signals_ = nullptr;
    std::unique_ptr<TrafficFlow>
        roadsFlow_;  ///< the lights of `roads`, when no traffic of the level has them
    std::unique_ptr<FlowWalkSignals> roadsSignals_;
    std::vector<engine::Collider*> bumps_;
    engine::RandomStream random_;
    engine::Ref<engine::Node> player_;
    glm::vec3 playerPosition_{0.0f};
    bool hasPlayer_ = false;
    glm::vec3 danger_{0.0f};
    bool hasDanger_ = false;
    bool poolBuilt_ = false;
    bool filled_ = false;
    int active_ = 0;
    std::uint32_t frame_ = 0;
    float spawnWait_ = 0.0f;
    float playerSearchWait_ = 0.0f;
};

}  // namespace traffic::pedestrians
