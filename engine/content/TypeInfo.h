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

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the field of `object` (a pointer to the registered type).
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
    /// Writes the field's value as JSON (copies of live nodes use this).
    std::function<Json(const void* object, WriteContext& ctx)> write;
    /// The C++ type of the field and the address of its value inside `object`, for code that
    /// reads a named field directly (linked values) without going through JSON.
    std::type_index valueType = typeid(void);
    std::function<const void*(const void* object)> address;
};

struct OperationInfo {
    std::string name;
    int arity = 0;                                ///< 0 or 1 argument
    std::type_index argumentType = typeid(void);  ///< the argument's type without const and reference
    /// Converts a constant argument once, at bind time; returns nullptr after reporting an error.
    std::function<std::shared_ptr<const void>(const Json* argument, ReadContext& ctx)> prepare;
    /// Runs the operation on `object` with the prepared argument (nullptr for none).
    std::function<void(void* object, const void* argument)> call;
};

enum class TypeKind { Component, Struct, Asset, Node };

struct TypeInfo {
    std::string name;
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
