#pragma once
// A live object's reflected fields as the inspector shows and edits them: each field's value in
// its content form (JSON), read through the type registry, and written back through the field's
// own codec, so an edit takes exactly the values a content file could give.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
struct FieldInfo;
struct TypeInfo;

namespace inspector {

struct FieldValue {
    const FieldInfo* field = nullptr;
    nlohmann::json value;
};

/// The registered type of `object`, or null when it has none.
const TypeInfo* reflectedType(const Object& object);

/// Every field of `object` with its current value, in the order the type describes them; empty
/// for an object of no registered type. `out` is reused.
void readFields(Object& object, std::vector<FieldValue>& out);

/// Writes `value` into the field `name` of `object`. False with `error` naming the type, the
/// field and what was wrong (no such field, or the codec's complaint about the value); the field
/// keeps its value then.
bool writeField(Object& object, const std::string& name, const nlohmann::json& value, std::string& error);

}  // namespace inspector
}  // namespace engine
