#pragma once
// Walkers sharing one navigation mesh, steered together: each follows its own corridor to its
// target, keeps out of the others' way and stays on the mesh (DetourCrowd).
//
// Capacity is fixed when the crowd is made; slots are ours and stay put while a walker lives, so
// callers may index their own arrays by slot. Updates visit walkers in slot order and allocate
// nothing. When the mesh is rebuilt (a new serial), useMesh re-creates the crowd on it and puts every
// walker back at its last position, in slot order, with its target. Without a mesh walkers go in a
// straight line to their targets, as on open ground.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

class dtCrowd;

namespace engine::nav {

class NavMesh;

struct CrowdWalker {
    float radius = 0.35f;
    float height = 1.8f;
    float maxSpeed = 1.4f;         ///< m/s
    float maxAcceleration = 8.0f;  ///< m/s²
};

class Crowd {
public:
    explicit Crowd(int capacity);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    int capacity() const { return static_cast<int>(slots_.size()); }
    int count() const { return count_; }
    bool hasMesh() const { return mesh_ != nullptr; }

    /// Walks `mesh` from now on (null: none). Nothing happens when it is the mesh already in use.
    void useMesh(NavMesh* mesh);

    /// A new walker at `position` (moved onto the mesh); its slot, or -1 when the crowd is full.
    int add(const glm::vec3& position, const CrowdWalker& walker = {});
    void remove(int slot);
    bool active(int slot) const { return slot >= 0 && slot < capacity() && slots_[slot].active; }

    /// Sends the walker to the walkable point nearest `target`; false when there is none near it (the
    /// walker then stands).
    bool moveTo(int slot, const glm::vec3& target);
    /// Stops where it is (keeps being pushed by the others).
    void stop(int slot);
    void setMaxSpeed(int slot, float speed);
    /// Puts the walker at `position` (a mech knocked it aside), keeping its target.
    void place(int slot, const glm::vec3& position);

    /// One step of `dt` seconds for every walker.
    void update(float dt);

    glm::vec3 position(int slot) const { return slots_[slot].position; }
    glm::vec3 velocity(int slot) const { return slots_[slot].velocity; }
    glm::vec3 target(int slot) const { return slots_[slot].target; }
    bool hasTarget(int slot) const { return slots_[slot].hasTarget; }

private:
    struct Slot {
        bool active = false;
        bool hasTarget = false;
        int agent = -1;  ///< the walker's index in the Detour crowd; -1 without a mesh
        CrowdWalker walker;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 target{0.0f};
    };
    int addAgent(Slot& slot);
    bool requestTarget(Slot& slot);
    void updateWithoutMesh(float dt);

    std::vector<Slot> slots_;
    int count_ = 0;
    NavMesh* mesh_ = nullptr;
    unsigned long long meshSerial_ = 0;
    dtCrowd* crowd_ = nullptr;
};

}  // namespace engine::nav
