#pragma once
// The process-wide table of reflected types: components, plain structs, identity assets and
// enums, by name and by C++ type. Each module registers its types once at start-up
// (registerEngineTypes, registerShellTypes, ...).

#include <deque>
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/TypeInfo.h"

namespace engine {

template <class T>
class Schema;

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
    const long long* valueOf(std::string_view n) const {
        for (const auto& [k, v] : values) {
            if (k == n) return &v;
        }
        return nullptr;
    }
    const std::string* nameOf(long long v) const {
        for (const auto& [k, value] : values) {
            if (value == v) return &k;
        }
        return nullptr;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    /// Registers a component type under `name`; its static describe(Schema<T>&) lists fields.
    /// Registering the same C++ type again returns the first registration; a name already taken
    /// by another type throws std::logic_error naming both registrations.
    template <class T>
    const TypeInfo& registerComponent(std::string name,
                                      std::source_location at = std::source_location::current());
    /// Registers a plain record type (read as a JSON object inside components).
    template <class T>
    const TypeInfo& registerStruct(std::string name,
                                   std::source_location at = std::source_location::current());
    /// Registers an identity asset type (files under content/assets/ with "type": name).
    template <class T>
    const TypeInfo& registerAsset(std::string name,
                                  std::source_location at = std::source_location::current());
    template <class E>
    void registerEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values);

    /// Struct info, registering it on first use under its C++ name when nobody did.
    template <class T>
    const TypeInfo* ensureStruct();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;
    /// Info of the most derived registered type of a live object (component or node).
    const TypeInfo* typeOf(const Object& object) const;
    const TypeInfo* typeOfAsset(const Asset& asset) const;
    const TypeInfo& nodeType() const { return *nodeType_; }

private:
    TypeRegistry();
    TypeInfo& add(std::string name, std::type_index type, TypeKind kind, const std::source_location& at);

    std::deque<TypeInfo> types_;  // deque: pointers stay valid as types are added
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    TypeInfo* nodeType_ = nullptr;
};

/// Reads the fields of a JSON object into `object` (keys not listed by the type are errors;
/// `skip` names keys handled by the caller).
void readFields(const TypeInfo& type, void* object, const Json& j, ReadContext& ctx,
                std::initializer_list<std::string_view> skip = {});
Json writeFields(const TypeInfo& type, const void* object, WriteContext& ctx);

}  // namespace engine
