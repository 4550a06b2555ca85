/*
 * Keeps one TypeInfo per registered type and finds it by name, by C++ type or from a live object,
 * then uses its field list to turn JSON into objects and back. Registration goes through add,
 * which fills the table and both indexes; the constructor uses it to enter the node type with its
 * two bindable operations. readFields and writeFields walk a TypeInfo and hand each value to the
 * field's codec through FieldInfo::read and FieldInfo::write. Problems in content are reported
 * through ReadContext, while a duplicate type name throws.
 */
#include "engine/content/TypeRegistry.h"

#include <fmt/format.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/content/Asset.h"
#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

/// Readable C++ name of a type for messages.
std::string cppName(std::type_index type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter; if it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Operations content may bind on plain nodes (targets without "#Type").
void describeNode(TypeInfo& info) {
    OperationInfo setActive;
    setActive.name = "setActive";
    setActive.arity = 1;
    setActive.argumentType = typeid(bool);
    setActive.prepare = [](const Json* arg, ReadContext& ctx) -> std::shared_ptr<const void> {
        // Only a real JSON boolean passes, so 1 or "true" is reported as an error.
        if (!arg || !arg->is_boolean()) {
            ctx.error("operation 'setActive' needs true or false, got " +
                      (arg ? describeJson(*arg) : "nothing"));
            return nullptr;
        }
        return std::make_shared<bool>(arg->get<bool>());
    };
    setActive.call = [](void* o, const void* arg) {
        static_cast<Node*>(o)->setActive(*static_cast<const bool*>(arg));
    };
    setActive.parameters = detail::signatureOf<bool>();
    setActive.callWithEventArgs = [](const OperationInfo&, void* o, const void* const* args) {
        static_cast<Node*>(o)->setActive(*static_cast<const bool*>(args[0]));
    };
    info.operations.push_back(std::move(setActive));

    OperationInfo destroy;
    destroy.name = "destroy";
    destroy.prepare = [](const Json* arg, ReadContext& ctx) -> std::shared_ptr<const void> {
        if (arg && !arg->is_null()) {
            ctx.error("operation 'destroy' takes no argument");
            return nullptr;
        }
        // No argument is needed, but nullptr would mean an error was reported, so a dummy value
        // stands for success.
        return std::make_shared<int>(0);
    };
    destroy.call = [](void* o, const void*) { static_cast<Node*>(o)->destroy(); };
    info.operations.push_back(std::move(destroy));
}

}  // namespace

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry() {
    nodeType_ = &add("Node", typeid(Node), TypeKind::Node, std::source_location::current());
    nodeType_->fromObject = [](Object* o) -> void* { return static_cast<Node*>(o); };
    nodeType_->matches = [](Object* o) { return dynamic_cast<Node*>(o) != nullptr; };
    describeNode(*nodeType_);
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type, TypeKind kind,
                            const std::source_location& at) {
    std::string site = std::string(at.file_name()) + ":" + std::to_string(at.line());
    // Checked before anything is stored, so a throw leaves the table and indexes unchanged.
    if (const auto it = byName_.find(name); it != byName_.end()) {
        throw std::logic_error(fmt::format("type name \"{}\" registered twice: for {} at {} and for {} at {}",
                                           name, cppName(it->second->type), it->second->registeredAt,
                                           cppName(type), site));
    }
    TypeInfo& info = types_.emplace_back();
    info.registeredAt = std::move(site);
    info.name = std::move(name);
    info.type = type;
    info.kind = kind;
    // The key comes from info.name because the parameter has been moved from.
    byName_[info.name] = &info;
    byType_[type] = &info;
    return info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::typeOf(const Object& object) const {
    // typeid on the reference gives the object's dynamic type; the match is exact, so an
    // unregistered subclass yields nullptr even if its base is registered.
    return find(typeid(object));
}

const TypeInfo* TypeRegistry::typeOfAsset(const Asset& asset) const {
    return find(typeid(asset));
}

void FieldInfo::read(void* object, const Json& value, ReadContext& ctx) const {
    // address returns a const pointer for reading and writing alike; the cast is needed because
    // the codec fills the field in place.
    codec->read(*codec, value, const_cast<void*>(address(object)), ctx);
}

Json FieldInfo::write(const void* object, WriteContext& ctx) const {
    Json out;
    codec->write(*codec, address(object), out, ctx);
    return out;
}

void readFields(const TypeInfo& type, void* object, const Json& j, ReadContext& ctx,
                std::initializer_list<std::string_view> skip) {
    if (!j.is_object()) return ctx.error("expected an object, got " + describeJson(j));
    // An unknown key is reported and skipped, so one pass can report several errors; fields absent
    // from the JSON keep their current values.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skipped = false;
        for (std::string_view s : skip)
            skipped = skipped || s == key;
        if (skipped) continue;
        ReadContext::Step step(ctx, key);
        const FieldInfo* f = type.field(key);
        if (!f) {
            ctx.error(fmt::format("{} has no field '{}'", type.name, key));
            continue;
        }
        f->read(object, it.value(), ctx);
    }
}

Json writeFields(const TypeInfo& type, const void* object, WriteContext& ctx) {
    // Starts as an object so that a type without fields gives {} rather than null.
    Json out = Json::object();
    for (const auto& f : type.fields)
        out[f.name] = f.write(object, ctx);
    return out;
}

}  // namespace engine
