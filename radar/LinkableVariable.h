#pragma once

#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
struct FieldInfo;
}  // namespace engine

namespace Halden::Skirmish::Radar {

enum class LinkableVariableType : int { Object = 0, Bool = 1, Int = 2, Float = 3, String = 4, Vector3 = 5 };

struct LinkableMember;

/// A named value a trackable carries for displays and other components (a pilot's label, the
/// velocity a lead computation uses). A stored variable returns its own value; a linked one
/// reads the member `methodInfoName` of `targetComponent` every time it is read. Content files
/// bind linked variables when they load (a missing member is a load error naming the file, the
/// JSON path and the member); variables built in code bind in InitializeLinkDelegate.
struct LinkableVariable {
    int listIndex = 0;
    std::string key;
    Radar::LinkableVariableType variableType = Radar::LinkableVariableType::Object;
    bool isLinkedVariable = false;

    engine::Ref<engine::Node> objectValue;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    glm::vec3 vector3Value{0.0f};

    engine::Ref<engine::Node> targetObject;
    engine::Ref<engine::Component> targetComponent;
    std::string methodInfoName;
    int numArgs = 0;
    std::string arg0Type;
    bool arg0BoolValue = false;
    int arg0IntValue = 0;
    float arg0FloatValue = 0.0f;
    std::string arg0StringValue;
    engine::Ref<engine::Node> arg0ObjectValue;

    const std::string& Key() const { return key; }
    Radar::LinkableVariableType LinkableVariableType() const { return variableType; }

    /// Binds a linked variable to its member (nothing for a stored one, or one bound already).
    /// Logs the missing-function error and returns false when no member fits.
    bool InitializeLinkDelegate();
    /// Binds a linked variable; on failure returns why (the member and component it looked for).
    std::string bind();
    bool bound() const { return field_ != nullptr || member_ != nullptr; }

    // Values: a linked variable reads its member (the type's zero value while unbound or once
    // the component is gone); writes to a linked variable are ignored.
    engine::Node* ObjectValue() const;
    bool BoolValue() const;
    int IntValue() const;
    float FloatValue() const;
    std::string StringValue() const;
    glm::vec3 Vector3Value() const;
    void SetObjectValue(engine::Node* v);
    void SetBoolValue(bool v);
    void SetIntValue(int v);
    void SetFloatValue(float v);
    void SetStringValue(std::string v);
    void SetVector3Value(const glm::vec3& v);

    static void describe(engine::Schema<LinkableVariable>& s);

private:
    template <class T>
    T readLinked() const;

    const engine::FieldInfo* field_ = nullptr;  ///< a reflected field of the target component
    const LinkableMember* member_ = nullptr;    ///< a computed value registered for radar links
};

/// A computed value of a component type that linked variables may name (a body's velocity is
/// not a stored field). Registered once at start-up beside the reflected fields.
struct LinkableMember {
    const char* componentType;  ///< registered type name, e.g. "Rigidbody"
    const char* name;
    Radar::LinkableVariableType valueType;
    glm::vec3 (*vector3)(const engine::Component&) = nullptr;
    float (*number)(const engine::Component&) = nullptr;
};

/// Adds a computed member; later registrations of the same type and name replace earlier ones.
void registerLinkableMember(const LinkableMember& member);

}  // namespace Halden::Skirmish::Radar
