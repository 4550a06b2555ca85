#pragma once
// Bullet's sequential impulse solver with its scratch pools sized ahead of need (internal to
// engine/physics). The solver sizes several pools to exactly the batch it solves, so every new high of
// contacts or bodies would reallocate them during the step; reserving with headroom once the counts are
// known keeps steady steps free of allocations.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics::detail {

class ReservingSolver : public btSequentialImpulseConstraintSolver {
public:
    /// Makes room for `contacts` contact points among `objects` collision objects; a pool that is short
    /// grows by half again, so a slowly rising count does not reallocate every step.
    void reserveFor(int contacts, int objects) {
        grow(m_tmpSolverBodyPool, objects + 1);
        grow(m_tmpSolverContactConstraintPool, contacts);
        // One friction row per point, two with SOLVER_USE_2_FRICTION_DIRECTIONS.
        grow(m_tmpSolverContactFrictionConstraintPool, 2 * contacts);
        grow(m_orderTmpConstraintPool, contacts);
        grow(m_orderFrictionConstraintPool, 2 * contacts);
    }

private:
    template <class Array>
    static void grow(Array& array, int needed) {
        if (array.capacity() < needed) array.reserve(needed + needed / 2 + 16);
    }
};

}  // namespace engine::physics::detail
