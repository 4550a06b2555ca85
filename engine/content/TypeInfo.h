#pragma once
// What reflection knows about one registered type: its fields, events and the operations that
// content may bind. Built once per type by its static `describe(Schema<T>&)`.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ReadContext.h"

namespace engine {

class Component;
class Object;
class Asset;
class WriteContext;
class CopyMap;
struct FieldCodec;

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the field of `object` (a pointer to the registered type).
    void read(void* object, const Json& value, ReadContext& ctx) const;
    /// Writes the field's value as JSON.
    Json write(const void* object, WriteContext& ctx) const;
    /// How values of the field's type are read and written (see Codec.h).
    const FieldCodec* codec = nullptr;
    /// The C++ type of the field and the address of its value inside `object`, for code that
    /// reads a named field directly (linked values) without going through JSON.
    std::type_index valueType = typeid(void);
    std::function<const void*(const void* object)> address;
    /// Copies the field from `source` into `target` (both the registered type), pointing
    /// references into the copied tree at their counterparts (copies and templates use this).
    void (*copy)(const FieldInfo& self, void* target, const void* source, const CopyMap& map) = nullptr;
    /// The member behind `copy`, type-erased.
    std::shared_ptr<const void> member;
};

/// How a type is named in messages ("float", "glm::vec3", "HealthModifierType*").
using TypeLabel = std::string (*)();

/// The argument types of an event or an operation, in order.
struct Signature {
    std::vector<std::type_index> types;
    std::vector<TypeLabel> labels;
    bool operator==(const Signature& o) const { return types == o.types; }
    /// "(float, glm::vec3)".
    std::string describe() const {
        std::string out = "(";
        for (std::size_t i = 0; i < labels.size(); ++i)
            out += (i ? ", " : "") + labels[i]();
        return out + ")";
    }
};

struct OperationInfo {
    std::string name;
    int arity = 0;                                ///< number of arguments
    std::type_index argumentType = typeid(void);  ///< the first argument's type without const and reference
    /// Every argument's type without const and reference, in order.
    Signature parameters;
    /// Converts a constant argument once, at bind time; returns nullptr after reporting an error.
    /// Operations of two or more arguments take them only from an event.
    std::function<std::shared_ptr<const void>(const Json* argument, ReadContext& ctx)> prepare;
    /// Runs the operation on `object` with the prepared argument (nullptr for none).
    std::function<void(void* object, const void* argument)> call;
    /// Runs the operation with an event's raised arguments (`parameters` tells their types).
    void (*callWithEventArgs)(const OperationInfo& self, void* object, const void* const* args) = nullptr;
    /// The member function behind callWithEventArgs, type-erased.
    std::shared_ptr<const void> target;
};

enum class TypeKind { Component, Struct, Asset, Node };

struct TypeInfo {
    std::string name;
    /// Where the type was registered ("combat/CombatTypes.cpp:52"), for duplicate-name errors.
    std::string registeredAt;
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Struct;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
    /// Pointer to the registered type inside a live object (components and nodes).
    std::function<void*(Object*)> fromObject;
    /// Pointer to the registered type inside an asset.
    std::function<void*(Asset*)> fromAsset;
    /// True when a live object is (or derives from) this type.
    std::function<bool(Object*)> matches;
    /// Components: the class overrides a collision or trigger hook (physics reports contacts to it).
    bool contactHooks = false;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view n) const {
        for (const auto& f : fields) {
            if (f.name == n) return &f;
        }
        return nullptr;
    }
    const OperationInfo* operation(std::string_view n) const {
        for (const auto& o : operations) {
            if (o.name == n) return &o;
        }
        return nullptr;
    }
};

}  // namespace engine
