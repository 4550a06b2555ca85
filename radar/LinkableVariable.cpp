/*
 * Lets a named variable either hold its own value or read a member of another component. Binding
 * looks first among the component's reflected fields, then in a list of registered computed
 * members, and keeps a pointer to what it finds. The value readers then go through readLinked,
 * which fetches the current value on each call. An unbound link yields zero values, so binding has
 * to come before reading.
 */
#include "radar/LinkableVariable.h"

#include <fmt/format.h>

#include <typeindex>
#include <vector>

#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Halden::Skirmish::Radar {
namespace {

// Bound variables hold pointers into this vector, and growing it can move its elements, so new
// members must be registered before variables bind.
std::vector<LinkableMember>& members() {
    static std::vector<LinkableMember> list;
    return list;
}

std::type_index storedType(LinkableVariableType t) {
    switch (t) {
        case LinkableVariableType::Object:
            return typeid(engine::Ref<engine::Node>);
        case LinkableVariableType::Bool:
            return typeid(bool);
        case LinkableVariableType::Int:
            return typeid(int);
        case LinkableVariableType::Float:
            return typeid(float);
        case LinkableVariableType::String:
            return typeid(std::string);
        case LinkableVariableType::Vector3:
            return typeid(glm::vec3);
    }
    // A number outside the enum ends here; void matches no field's type, so bind rejects it
    // instead of reading a wrong one.
    return typeid(void);
}

const LinkableMember* findMember(const engine::Component& c, const std::string& name,
                                 LinkableVariableType type) {
    auto& registry = engine::TypeRegistry::instance();
    for (const LinkableMember& m : members()) {
        // The value type is part of the match, so a member with the right name but another type is
        // reported by bind as missing.
        if (name != m.name || m.valueType != type) continue;
        const engine::TypeInfo* info = registry.find(m.componentType);
        if (info && info->matches && info->matches(const_cast<engine::Component*>(&c))) return &m;
    }
    return nullptr;
}

}  // namespace

void registerLinkableMember(const LinkableMember& member) {
    for (LinkableMember& m : members()) {
        // Compared as text, since equal names may sit at different addresses. The value type is
        // not compared, so a float member replaces a vector one of the same name. Overwriting in
        // place keeps the pointers of bound variables valid.
        if (std::string_view(m.componentType) == member.componentType &&
            std::string_view(m.name) == member.name) {
            m = member;
            return;
        }
    }
    members().push_back(member);
}

std::string LinkableVariable::bind() {
    if (!isLinkedVariable || bound()) return {};
    engine::Component* c = targetComponent.get();
    if (!c) return fmt::format("linked variable '{}' has no targetComponent", key);
    const engine::TypeInfo* info = engine::TypeRegistry::instance().typeOf(*c);
    const std::string typeName = info ? info->name : std::string("an unregistered component");
    if (numArgs != 0) {
        return fmt::format("linked variable '{}': {} has no member '{}' taking {} argument(s) of type '{}'",
                           key, typeName, methodInfoName, numArgs, arg0Type);
    }
    if (info) {
        if (const engine::FieldInfo* f = info->field(methodInfoName); f && f->address) {
            // A reflected field of this name settles the search: on a type mismatch bind fails
            // without trying the computed members. This check is also what readLinked's cast
            // relies on.
            if (f->valueType != storedType(variableType)) {
                return fmt::format(
                    "linked variable '{}': member '{}' of {} does not hold a value of the variable's type",
                    key, methodInfoName, typeName);
            }
            field_ = f;
            return {};
        }
    }
    if ((member_ = findMember(*c, methodInfoName, variableType))) return {};
    return fmt::format("linked variable '{}': {} has no member '{}'", key, typeName, methodInfoName);
}

bool LinkableVariable::InitializeLinkDelegate() {
    if (!isLinkedVariable || bound()) return true;
    // The detailed reason from bind is dropped here; callers who need it should call bind
    // themselves.
    if (bind().empty()) return true;
    engine::log::error(
        "Linkable variable with key {} is set as a Linked Variable but has no function assigned. Assign a "
        "function to this linked variable in the inspector.",
        key);
    return false;
}

template <class T>
T LinkableVariable::readLinked() const {
    engine::Component* c = targetComponent.get();
    // The component may have gone since binding while field_ and member_ stay set, so bound()
    // alone does not promise a real value.
    if (!c) return T{};
    if (field_) {
        const engine::TypeInfo* info = engine::TypeRegistry::instance().typeOf(*c);
        if (!info || !info->fromObject) return T{};
        // fromObject turns the component pointer into the one that address expects. Callers must
        // use the reader that fits variableType, because bind checked the field against that type
        // and not against T.
        return *static_cast<const T*>(field_->address(info->fromObject(c)));
    }
    if (member_) {
        // Computed members carry getters for vectors and floats; for another T this block compiles
        // to nothing and the zero value below is returned.
        if constexpr (std::is_same_v<T, glm::vec3>) {
            if (member_->vector3) return member_->vector3(*c);
        } else if constexpr (std::is_same_v<T, float>) {
            if (member_->number) return member_->number(*c);
        }
    }
    return T{};
}

engine::Node* LinkableVariable::ObjectValue() const {
    return isLinkedVariable ? readLinked<engine::Ref<engine::Node>>().get() : objectValue.get();
}
bool LinkableVariable::BoolValue() const {
    return isLinkedVariable ? readLinked<bool>() : boolValue;
}
int LinkableVariable::IntValue() const {
    return isLinkedVariable ? readLinked<int>() : intValue;
}
float LinkableVariable::FloatValue() const {
    return isLinkedVariable ? readLinked<float>() : floatValue;
}
std::string LinkableVariable::StringValue() const {
    return isLinkedVariable ? readLinked<std::string>() : stringValue;
}
glm::vec3 LinkableVariable::Vector3Value() const {
    return isLinkedVariable ? readLinked<glm::vec3>() : vector3Value;
}

void LinkableVariable::SetObjectValue(engine::Node* v) {
    if (!isLinkedVariable) objectValue = v;
}
void LinkableVariable::SetBoolValue(bool v) {
    if (!isLinkedVariable) boolValue = v;
}
void LinkableVariable::SetIntValue(int v) {
    if (!isLinkedVariable) intValue = v;
}
void LinkableVariable::SetFloatValue(float v) {
    if (!isLinkedVariable) floatValue = v;
}
void LinkableVariable::SetStringValue(std::string v) {
    if (!isLinkedVariable) stringValue = std::move(v);
}
void LinkableVariable::SetVector3Value(const glm::vec3& v) {
    if (!isLinkedVariable) vector3Value = v;
}

// field_ and member_ are left out, so a variable filled from these fields starts unbound and needs
// bind before its link can be read.
void LinkableVariable::describe(engine::Schema<LinkableVariable>& s) {
    s.field("listIndex", &LinkableVariable::listIndex)
        .field("key", &LinkableVariable::key)
        .field("variableType", &LinkableVariable::variableType)
        .field("isLinkedVariable", &LinkableVariable::isLinkedVariable)
        .field("objectValue", &LinkableVariable::objectValue)
        .field("boolValue", &LinkableVariable::boolValue)
        .field("intValue", &LinkableVariable::intValue)
        .field("floatValue", &LinkableVariable::floatValue)
        .field("stringValue", &LinkableVariable::stringValue)
        .field("vector3Value", &LinkableVariable::vector3Value)
        .field("targetObject", &LinkableVariable::targetObject)
        .field("targetComponent", &LinkableVariable::targetComponent)
        .field("methodInfoName", &LinkableVariable::methodInfoName)
        .field("numArgs", &LinkableVariable::numArgs)
        .field("arg0Type", &LinkableVariable::arg0Type)
        .field("arg0BoolValue", &LinkableVariable::arg0BoolValue)
        .field("arg0IntValue", &LinkableVariable::arg0IntValue)
        .field("arg0FloatValue", &LinkableVariable::arg0FloatValue)
        .field("arg0StringValue", &LinkableVariable::arg0StringValue)
        .field("arg0ObjectValue", &LinkableVariable::arg0ObjectValue);
}

}  // namespace Halden::Skirmish::Radar
