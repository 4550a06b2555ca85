/*
 * Compares linked bool values with reference values and combines the results with And or Or.
 * Initialize binds the links; ConditionsMet keeps no result, so each call evaluates the conditions
 * again.
 */
#include "mechs/control/Conditions.h"

#include <algorithm>

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

bool Condition::IsMet() const {
    switch (boolEvaluationType) {
        case BoolEvaluationType::IsEqualTo:
            return condition.BoolValue() == boolReferenceValue;
    }
    // Reached only when the stored value is outside the enum; the condition then counts as not
    // met.
    return false;
}

void Condition::describe(engine::Schema<Condition>& s) {
    s.field("condition", &Condition::condition)
        .field("boolEvaluationType", &Condition::boolEvaluationType)
        .field("boolReferenceValue", &Condition::boolReferenceValue);
}

bool Conditions::Initialize() {
    bool ok = true;
    // The link call stands to the left of `&&`, so the remaining conditions are still bound after
    // one has failed.
    for (Condition& c : conditionsList)
        ok = c.condition.InitializeLinkDelegate() && ok;
    return ok;
}

bool Conditions::ConditionsMet() const {
    const auto met = [](const Condition& c) { return c.IsMet(); };
    // An empty Or list is never met. Both forms stop at the first condition that settles the
    // answer.
    switch (evaluationType) {
        case BooleanConditionsEvaluationType::And:
            return std::all_of(conditionsList.begin(), conditionsList.end(), met);
        case BooleanConditionsEvaluationType::Or:
            return std::any_of(conditionsList.begin(), conditionsList.end(), met);
    }
    return false;
}

void Conditions::describe(engine::Schema<Conditions>& s) {
    s.field("evaluationType", &Conditions::evaluationType)
        .field("conditionsList", &Conditions::conditionsList);
}

}  // namespace Halden::Skirmish
