#pragma once
// How each field type is read from and written to content JSON. Every codec reports a wrong
// value through the read context, naming the expected kind and the value found.
//
// Supported: bool, integers, floats, std::string, glm vec2/3/4 (vec4 also "#RRGGBB[AA]"),
// glm::quat (Euler degrees [x, y, z]), registered enums (by name or number), std::vector of any
// of these, registered structs (objects), Ref<Node> and Ref<Component type> (paths, resolved
// after the tree exists), identity assets (T* with T an Asset: "asset:teams/enemy"),
// TemplateRef ("template:projectiles/bullet") and Event<...> (lists of bindings).

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/CopyMap.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Event.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T, class Enable = void>
struct Codec;

namespace detail {
template <class>
inline constexpr bool kAlwaysFalse = false;

/// Resolves a "path" or "path#Type" reference found at the context's current place.
/// `matches` (for component references) tells whether a component has the field's type.
Object* resolveReference(ReadContext& ctx, const std::string& text, bool (*matches)(Object*), bool wantNode);
/// Reads the bindings of an event field and adds them as persistent calls. `eventArguments`
/// are the event's argument types: a binding with no "arg" to an operation taking exactly those
/// (or, for a one-argument operation, the event's first) receives them when the event is raised.
void readBindings(const Json& j, ReadContext& ctx, const Signature& eventArguments,
                  std::function<void(PersistentCall)> add);
Json writeBindings(const std::vector<PersistentCall>& calls, WriteContext& ctx);
/// Name of a type in messages: registered types by their registered name, pointers with "*".
template <class D>
std::string typeLabel() {
    if constexpr (std::is_pointer_v<D>) {
        return typeLabel<std::remove_cv_t<std::remove_pointer_t<D>>>() + "*";
    } else if constexpr (std::is_same_v<D, bool>) {
        return "bool";
    } else if constexpr (std::is_same_v<D, float>) {
        return "float";
    } else if constexpr (std::is_same_v<D, double>) {
        return "double";
    } else if constexpr (std::is_same_v<D, int>) {
        return "int";
    } else if constexpr (std::is_same_v<D, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<D, glm::vec3>) {
        return "glm::vec3";
    } else if constexpr (std::is_same_v<D, glm::vec4>) {
        return "glm::vec4";
    } else if constexpr (std::is_same_v<D, glm::quat>) {
        return "glm::quat";
    } else if constexpr (std::is_same_v<D, Node>) {
        return "Node";
    } else {
        const TypeInfo* info = TypeRegistry::instance().find(typeid(D));
        return info && info->name.find(' ') == std::string::npos ? info->name : std::string(typeid(D).name());
    }
}

template <class... A>
Signature signatureOf() {
    return Signature{{std::type_index(typeid(std::remove_cvref_t<A>))...},
                     {&typeLabel<std::remove_cvref_t<A>>...}};
}

/// Loads an asset through the context's library, checking its type.
Asset* readAsset(const Json& j, ReadContext& ctx, const TypeInfo* expected);
const Template* readTemplate(const Json& j, ReadContext& ctx);
}  // namespace detail

template <>
struct Codec<bool> {
    static void read(const Json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.error("expected true or false, got " + describeJson(j));
        out = j.get<bool>();
    }
    static Json write(const bool& v, WriteContext&) { return v; }
};

namespace detail {
/// Reads a JSON number into an integer field; a fraction or a value outside the field's range
/// is an error naming the value and the range.
template <class T>
void readInteger(const Json& j, T& out, ReadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    const auto outOfRange = [&] {
        ctx.error(fmt::format("{} does not fit an integer field ({} to {})", describeJson(j), Limits::min(),
                              Limits::max()));
    };
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > Limits::max()) return outOfRange();
        } else {
            if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max()))
                return outOfRange();
        }
        out = static_cast<T>(v);
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        if (!std::isfinite(v) || v != std::floor(v))
            return ctx.error("expected an integer, got " + describeJson(j));
        // Compare in double: the limits of 64-bit types round up, so `>=` for the maximum.
        if (v < static_cast<double>(Limits::min()) || v >= static_cast<double>(Limits::max()) + 1.0)
            return outOfRange();
        out = static_cast<T>(v);
    } else {
        ctx.error("expected an integer, got " + describeJson(j));
    }
}

/// Reads a JSON number into a floating-point field; a value too large for the field is an error.
template <class T>
bool readReal(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_number()) {
        ctx.error("expected a number, got " + describeJson(j));
        return false;
    }
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.error(fmt::format("{} does not fit a number field (magnitude up to {:g})", describeJson(j),
                              static_cast<double>(std::numeric_limits<T>::max())));
        return false;
    }
    out = static_cast<T>(v);
    return true;
}
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const Json& j, T& out, ReadContext& ctx) { detail::readInteger(j, out, ctx); }
    static Json write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const Json& j, T& out, ReadContext& ctx) { detail::readReal(j, out, ctx); }
    static Json write(const T& v, WriteContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static void read(const Json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) return ctx.error("expected a string, got " + describeJson(j));
        out = j.get<std::string>();
    }
    static Json write(const std::string& v, WriteContext&) { return v; }
};

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void read(const Json& j, V& out, ReadContext& ctx) {
        if constexpr (N == 4) {
            if (j.is_string()) return readHex(j.get<std::string>(), out, ctx);
        }
        if (!j.is_array() || j.size() != N) {
            return ctx.error(fmt::format("expected an array of {} numbers, got {}", N, describeJson(j)));
        }
        for (int i = 0; i < N; ++i) {
            ReadContext::Step step(ctx, static_cast<std::size_t>(i));
            if (!detail::readReal(j[i], out[i], ctx)) return;
        }
    }
    static void readHex(const std::string& s, V& out, ReadContext& ctx) {
        unsigned v = 0;
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok)
            return ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describeJson(Json(s)));
        v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
        if (s.size() == 7) v = (v << 8) | 0xFFu;
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<float>((v >> (24 - 8 * i)) & 0xFFu) / 255.0f;
    }
    static Json write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
};

template <>
struct Codec<glm::quat> {
    static void read(const Json& j, glm::quat& out, ReadContext& ctx) {
        glm::vec3 e{0.0f};
        Codec<glm::vec3>::read(j, e, ctx);
        out = quatFromEuler(e);
    }
    static Json write(const glm::quat& q, WriteContext& ctx) {
        return Codec<glm::vec3>::write(eulerFromQuat(q), ctx);
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json& j, E& out, ReadContext& ctx) {
        const EnumInfo* info = TypeRegistry::instance().findEnum(typeid(E));
        if (j.is_number_integer()) {
            std::underlying_type_t<E> raw{};
            detail::readInteger(j, raw, ctx);
            out = static_cast<E>(raw);
            return;
        }
        if (j.is_string() && info) {
            if (const long long* v = info->valueOf(j.get<std::string>())) {
                out = static_cast<E>(*v);
                return;
            }
            return ctx.error(fmt::format("unknown {} value {}", info->name, describeJson(j)));
        }
        ctx.error("expected an enumeration name or number, got " + describeJson(j));
    }
    static Json write(const E& v, WriteContext&) {
        const EnumInfo* info = TypeRegistry::instance().findEnum(typeid(E));
        if (info) {
            if (const std::string* n = info->nameOf(static_cast<long long>(v))) return *n;
        }
        return static_cast<long long>(v);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return ctx.error("expected an array, got " + describeJson(j));
        // Size first, then read in place: references into elements must not move afterwards.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Step step(ctx, i);
            Codec<T>::read(j[i], out[i], ctx);
        }
    }
    static Json write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(Codec<T>::write(e, ctx));
        return a;
    }
};

template <>
struct Codec<Ref<Node>> {
    static void read(const Json& j, Ref<Node>& out, ReadContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        ObjectId id;
        if (readObjectHandle(j, id)) {
            out = Ref<Node>(static_cast<Node*>(Object::resolve(id)));
            return;
        }
        if (!j.is_string()) return ctx.error("expected a node path, got " + describeJson(j));
        std::string text = j.get<std::string>();
        Ref<Node>* target = &out;
        ctx.defer([target, text](ReadContext& c) {
            *target = Ref<Node>(static_cast<Node*>(detail::resolveReference(c, text, nullptr, true)));
        });
    }
    static Json write(const Ref<Node>& r, WriteContext& ctx) { return ctx.nodeReference(r.get()); }
};

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        out.reset();
        if (j.is_null()) return;
        ObjectId id;
        if (readObjectHandle(j, id)) {
            out = Ref<T>(dynamic_cast<T*>(Object::resolve(id)));
            return;
        }
        if (!j.is_string()) return ctx.error("expected a component reference, got " + describeJson(j));
        std::string text = j.get<std::string>();
        Ref<T>* target = &out;
        ctx.defer([target, text](ReadContext& c) {
            auto matches = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
            Object* o = detail::resolveReference(c, text, matches, false);
            *target = Ref<T>(o ? dynamic_cast<T*>(o) : nullptr);
        });
    }
    static Json write(const Ref<T>& r, WriteContext& ctx) {
        T* c = r.get();
        if (!c) return nullptr;
        const TypeInfo* info = TypeRegistry::instance().find(typeid(*c));
        return ctx.componentReference(c, c->node(), info ? info->name : std::string());
    }
};

template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void read(const Json& j, T*& out, ReadContext& ctx) {
        out = nullptr;
        if (j.is_null()) return;
        out = dynamic_cast<T*>(detail::readAsset(j, ctx, TypeRegistry::instance().find(typeid(T))));
    }
    static Json write(T* const& v, WriteContext&) {
        return v ? Json("asset:" + v->assetName()) : Json(nullptr);
    }
};

template <>
struct Codec<TemplateRef> {
    static void read(const Json& j, TemplateRef& out, ReadContext& ctx) {
        out.tmpl = j.is_null() ? nullptr : detail::readTemplate(j, ctx);
    }
    static Json write(const TemplateRef& v, WriteContext&) {
        return v.tmpl ? Json("template:" + v.tmpl->name) : Json(nullptr);
    }
};

template <class... A>
struct Codec<Event<A...>> {
    static void read(const Json& j, Event<A...>& out, ReadContext& ctx) {
        out.clearPersistent();
        static const Signature arguments = detail::signatureOf<A...>();
        detail::readBindings(j, ctx, arguments,
                             [&out](PersistentCall call) { out.addPersistent(std::move(call)); });
    }
    static Json write(const Event<A...>& v, WriteContext& ctx) {
        return detail::writeBindings(v.persistentCalls(), ctx);
    }
};

namespace detail {
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class Alloc>
struct IsVector<std::vector<T, Alloc>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

/// Copies one field value for a clone: references into the copied tree are remapped, event
/// bindings are copied with remapped targets (code listeners stay with the original), records
/// are copied field by field, everything else by assignment.
template <class M>
void copyValue(const M& source, M& target, const CopyMap& map) {
    if constexpr (IsRef<M>::value) {
        using T = std::remove_cvref_t<decltype(*source.get())>;
        target = M(static_cast<T*>(dynamic_cast<T*>(Object::resolve(map.remap(source.id())))));
    } else if constexpr (IsVector<M>::value) {
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            copyValue(source[i], target[i], map);
    } else if constexpr (IsEvent<M>::value) {
        target.clearPersistent();
        for (PersistentCall call : source.persistentCalls()) {
            call.target = map.remap(call.target);
            target.addPersistent(std::move(call));
        }
    } else if constexpr (std::is_class_v<M> && requires(Schema<M> & s) { M::describe(s); } &&
                         !std::is_base_of_v<Component, M> && !std::is_base_of_v<Asset, M>) {
        const TypeInfo* info = TypeRegistry::instance().ensureStruct<M>();
        for (const FieldInfo& f : info->fields)
            f.copy(f, &target, &source, map);
    } else {
        target = source;
    }
}
}  // namespace detail

/// Registered plain structs (records inside components), read field by field.
template <class T>
    struct Codec < T,
    std::enable_if_t < std::is_class_v<T>&& requires(Schema<T>& s) {
    T::describe(s);
} && !std::is_base_of_v<Component, T> && !std::is_base_of_v < Asset,
    T >>> {static void read(const Json& j, T& out, ReadContext& ctx){
              const TypeInfo* info = TypeRegistry::instance().ensureStruct<T>();
readFields(*info, &out, j, ctx);
}  // namespace engine
static Json write(const T& v, WriteContext& ctx) {
    const TypeInfo* info = TypeRegistry::instance().ensureStruct<T>();
    return writeFields(*info, &v, ctx);
}
}
;

}  // namespace engine
