#pragma once
// The builder a type's `static void describe(Schema<T>& s)` fills in:
//
//   static void describe(Schema<Vehicle>& s) {
//       s.field("team", &Vehicle::team)
//        .event("onDestroyed", &Vehicle::onDestroyed)
//        .operation("Destroy", &Vehicle::Destroy);
//   }
//
// Loading, copying, the QA scripts' `call` and event bindings all go through it.

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/content/Codec.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

namespace detail {
/// The error for a constant given to an operation that takes none; false when there is none.
bool refuseArgument(const std::string& operation, const Json* argument, ReadContext& ctx);
}  // namespace detail

template <class T>
class Schema {
public:
    using Adjust = T* (*)(void*);

    explicit Schema(TypeInfo& info, std::function<T*(void*)> adjust = {})
        : info_(info), adjust_(adjust ? std::move(adjust) : [](void* p) { return static_cast<T*>(p); }) {}

    /// A field read from and written to content. Works for members of base classes too.
    template <class M, class C>
    requires std::is_base_of_v<C, T> Schema& field(const char* name, M C::*member) {
        FieldInfo f;
        f.name = name;
        auto adjust = adjust_;
        f.codec = &codecOf<M>();
        f.valueType = typeid(M);
        f.address = [member, adjust](const void* o) -> const void* {
            return &(static_cast<C*>(adjust(const_cast<void*>(o)))->*member);
        };
        struct Bound {
            M C::*member;
            std::function<T*(void*)> adjust;
        };
        f.member = std::make_shared<Bound>(Bound{member, adjust_});
        f.copy = [](const FieldInfo& self, void* target, const void* source, const CopyMap& map) {
            const auto* b = static_cast<const Bound*>(self.member.get());
            const C* from = static_cast<const C*>(b->adjust(const_cast<void*>(source)));
            C* to = static_cast<C*>(b->adjust(target));
            detail::copyValue(from->*(b->member), to->*(b->member), map);
        };
        put(std::move(f));
        return *this;
    }

    /// An event field: content binds its calls to operations of other objects.
    template <class C, class... A>
    requires std::is_base_of_v<C, T> Schema& event(const char* name, Event<A...> C::*member) {
        return field(name, member);
    }

    /// An operation content may bind or a QA script may call, with no argument.
    template <class R, class C>
    requires std::is_base_of_v<C, T> Schema& operation(const char* name, R (C::*fn)()) {
        OperationInfo op;
        op.name = name;
        op.arity = 0;
        std::string opName = name;
        op.prepare = [opName](const Json* arg, ReadContext& ctx) -> std::shared_ptr<const void> {
            if (detail::refuseArgument(opName, arg, ctx)) return nullptr;
            return std::make_shared<int>(0);
        };
        auto adjust = adjust_;
        op.call = [fn, adjust](void* o, const void*) { (static_cast<C*>(adjust(o))->*fn)(); };
        putOp(std::move(op));
        return *this;
    }

    /// An operation with one argument; content gives it as the binding's constant "arg", or an
    /// event of the same argument type hands over its own.
    template <class R, class C, class A>
    requires std::is_base_of_v<C, T> Schema& operation(const char* name, R (C::*fn)(A)) {
        using D = std::remove_cvref_t<A>;
        OperationInfo op;
        op.name = name;
        op.arity = 1;
        op.argumentType = typeid(D);
        std::string opName = name;
        if constexpr (kReadable<D>) {
            op.prepare = [opName](const Json* arg, ReadContext& ctx) -> std::shared_ptr<const void> {
                if (!arg) {
                    ctx.error("operation '" + opName + "' needs an argument");
                    return nullptr;
                }
                auto value = std::make_shared<D>();
                const std::size_t before = ctx.errors().size();
                const FieldCodec& codec = codecOf<D>();
                codec.read(codec, *arg, value.get(), ctx);
                if (ctx.errors().size() != before) return nullptr;
                return value;
            };
            auto adjust = adjust_;
            op.call = [fn, adjust](void* o, const void* arg) {
                const D& bound = *static_cast<const D*>(arg);
                C* target = static_cast<C*>(adjust(o));
                if constexpr (std::is_same_v<A, const D&>) {
                    (target->*fn)(bound);  // cannot change the bound value: no copy (a clip name, say)
                } else {
                    D copy = bound;  // the operation may change its argument; the binding's stays
                    (target->*fn)(copy);
                }
            };
        } else {
            // No content form for the argument (a hit record, say): only an event can supply it.
            op.prepare = [opName](const Json*, ReadContext& ctx) -> std::shared_ptr<const void> {
                ctx.error("operation '" + opName + "' takes its arguments from an event, not a constant");
                return nullptr;
            };
            op.call = [](void*, const void*) {};  // never reached: prepare refuses every constant
        }
        takeEventArguments<R, C, A>(op, fn);
        putOp(std::move(op));
        return *this;
    }

    /// An operation of several arguments: bound only to an event with the same argument types,
    /// whose raised arguments it receives.
    template <class R, class C, class A0, class A1, class... A>
    requires std::is_base_of_v<C, T> Schema& operation(const char* name, R (C::*fn)(A0, A1, A...)) {
        OperationInfo op;
        op.name = name;
        op.arity = static_cast<int>(2 + sizeof...(A));
        op.argumentType = typeid(std::remove_cvref_t<A0>);
        std::string opName = name;
        op.prepare = [opName](const Json*, ReadContext& ctx) -> std::shared_ptr<const void> {
            ctx.error("operation '" + opName + "' takes its arguments from an event, not a constant");
            return nullptr;
        };
        op.call = [](void*, const void*) {};  // never reached: prepare refuses every constant
        takeEventArguments<R, C, A0, A1, A...>(op, fn);
        putOp(std::move(op));
        return *this;
    }

    /// Includes the fields and operations a base class describes.
    template <class B>
    requires std::is_base_of_v<B, T> Schema& base() {
        auto adjust = adjust_;
        Schema<B> s(info_, [adjust](void* o) -> B* { return static_cast<B*>(adjust(o)); });
        B::describe(s);
        return *this;
    }

private:
    /// Lets the operation receive an event's arguments: `args[i]` points to the i-th raised value.
    template <class R, class C, class... A>
    void takeEventArguments(OperationInfo& op, R (C::*fn)(A...)) {
        struct Bound {
            R (C::*fn)(A...);
            std::function<T*(void*)> adjust;
        };
        op.parameters = detail::signatureOf<A...>();
        op.target = std::make_shared<Bound>(Bound{fn, adjust_});
        op.callWithEventArgs = [](const OperationInfo& self, void* o, const void* const* args) {
            const auto* b = static_cast<const Bound*>(self.target.get());
            C* object = static_cast<C*>(b->adjust(o));
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (object->*(b->fn))(*static_cast<const std::remove_cvref_t<A>*>(args[I])...);
            }
            (std::index_sequence_for<A...>{});
        };
    }

    void put(FieldInfo f) {
        for (auto& existing : info_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        info_.fields.push_back(std::move(f));
    }
    void putOp(OperationInfo op) {
        for (auto& existing : info_.operations) {
            if (existing.name == op.name) {
                existing = std::move(op);
                return;
            }
        }
        info_.operations.push_back(std::move(op));
    }

    TypeInfo& info_;
    std::function<T*(void*)> adjust_;
};

template <class T>
const TypeInfo& TypeRegistry::registerComponent(std::string name, std::source_location at) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    if (const TypeInfo* existing = find(typeid(T))) return *existing;
    TypeInfo& info = add(std::move(name), typeid(T), TypeKind::Component, at);
    info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
    info.fromObject = [](Object* o) -> void* { return static_cast<T*>(static_cast<Component*>(o)); };
    info.matches = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
    declareStepHooks<T>();
    // A member pointer's type names the class that declares the member: Component's own are no-ops.
    info.contactHooks =
        !std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&T::onCollisionStay), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&T::onCollisionExit), void (Component::*)(const Collision&)> ||
        !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>;
    Schema<T> s(info);
    T::describe(s);
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::registerStruct(std::string name, std::source_location at) {
    if (const TypeInfo* existing = find(typeid(T))) return *existing;
    TypeInfo& info = add(std::move(name), typeid(T), TypeKind::Struct, at);
    Schema<T> s(info);
    T::describe(s);
    return info;
}

template <class T>
const TypeInfo& TypeRegistry::registerAsset(std::string name, std::source_location at) {
    static_assert(std::is_base_of_v<Asset, T>, "identity assets derive from engine::Asset");
    if (const TypeInfo* existing = find(typeid(T))) return *existing;
    TypeInfo& info = add(std::move(name), typeid(T), TypeKind::Asset, at);
    info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
    info.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
    Schema<T> s(info);
    T::describe(s);
    return info;
}

template <class E>
void TypeRegistry::registerEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    EnumInfo info;
    info.name = std::move(name);
    for (const auto& [n, v] : values)
        info.values.emplace_back(n, static_cast<long long>(v));
    enums_[typeid(E)] = std::move(info);
}

template <class T>
const TypeInfo* TypeRegistry::ensureStruct() {
    if (const TypeInfo* existing = find(typeid(T))) return existing;
    return &registerStruct<T>(typeid(T).name());
}

}  // namespace engine
