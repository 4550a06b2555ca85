#pragma once

#include <vector>

#include "radar/LinkableVariable.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

enum class BooleanConditionsEvaluationType { And = 0, Or = 1 };
enum class BoolEvaluationType { IsEqualTo = 0 };

/// A linked value read as a bool, compared with a reference value.
struct Condition {
    Radar::LinkableVariable condition;
    BoolEvaluationType boolEvaluationType = BoolEvaluationType::IsEqualTo;
    bool boolReferenceValue = true;

    bool IsMet() const;
    static void describe(engine::Schema<Condition>& s);
};

/// A group of conditions: all of them (And; an empty list is satisfied) or any of them (Or).
struct Conditions {
    BooleanConditionsEvaluationType evaluationType = BooleanConditionsEvaluationType::And;
    std::vector<Condition> conditionsList;

    /// Binds the linked values; false (after logging) when one cannot be bound.
    bool Initialize();
    bool ConditionsMet() const;
    static void describe(engine::Schema<Conditions>& s);
};

}  // namespace Halden::Skirmish
