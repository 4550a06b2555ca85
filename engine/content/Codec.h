#pragma once
// How each field type is read from and written to content JSON, as seen by the code that
// describes types. A field's codec is a small table of functions (FieldCodec) chosen here from
// the field's C++ type; the JSON work itself lives in the content library's sources, so headers
// that describe components never parse the JSON library. Every codec reports a wrong value
// through the read context, naming the expected kind and the value found.
//
// Supported: bool, integers, floats, std::string, glm vec2/3/4 (vec4 also "#RRGGBB[AA]"),
// glm::quat (Euler degrees [x, y, z]), registered enums (by name or number), std::vector of any
// of these, registered structs (objects), Ref<Node> and Ref<Component type> (paths, resolved
// after the tree exists), identity assets (T* with T an Asset: "asset:teams/enemy"),
// TemplateRef ("template:projectiles/bullet") and Event<...> (lists of bindings).
//
// A type with its own content form specialises Codec<T> with static
//   void read(const Json&, T&, ReadContext&);  Json write(const T&, WriteContext&);
// declared in its header and defined in a source that includes "engine/content/CodecJson.h".
// A source describing a field of such a type includes CodecJson.h too (the write adapter
// needs the complete JSON type).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/CopyMap.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TemplateRef.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

struct Template;

/// Custom content forms: specialise for a type (see above).
template <class T, class Enable = void>
struct Codec;

/// Reads and writes one field value through type-erased pointers. `ops` holds what the family
/// of the type needs (the element codec of a vector, the accessors of a reference...).
struct FieldCodec {
    void (*read)(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx) = nullptr;
    void (*write)(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx) = nullptr;
    const void* ops = nullptr;
};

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
/// Loads an asset through the context's library, checking its type.
Asset* readAsset(const Json& j, ReadContext& ctx, const TypeInfo* expected);
const Template* readTemplate(const Json& j, ReadContext& ctx);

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
template <class T>
struct IsGlmVector : std::false_type {};
template <int N>
struct IsGlmVector<glm::vec<N, float, glm::defaultp>> : std::bool_constant<(N >= 2 && N <= 4)> {};

/// A record inside components, read field by field through its own describe().
template <class T>
concept DescribedStruct = std::is_class_v<T> && requires(Schema<T>& s) {
    T::describe(s);
} && !std::is_base_of_v<Component, T> && !std::is_base_of_v<Asset, T>;

/// Types whose codec this header builds itself.
template <class T>
inline constexpr bool kBuiltinCodec = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                      std::is_same_v<T, std::string> || IsGlmVector<T>::value ||
                                      std::is_same_v<T, glm::quat> || std::is_same_v<T, TemplateRef> ||
                                      IsVector<T>::value || IsRef<T>::value || IsEvent<T>::value ||
                                      (std::is_pointer_v<T> &&
                                       std::is_base_of_v<Asset, std::remove_pointer_t<T>>);

/// A type's own Codec<T> (the generic ones of CodecJson.h say so with `kGeneric`).
template <class T>
concept CustomCodec = requires(const Json& j, T& value, ReadContext& ctx) {
    Codec<T>::read(j, value, ctx);
}
&&!requires {
    Codec<T>::kGeneric;
};

// The codecs of the content library (defined in Codec.cpp).
const FieldCodec& boolCodec();
const FieldCodec& integerCodec(std::size_t size, bool isSigned);
const FieldCodec& realCodec(std::size_t size);
const FieldCodec& stringCodec();
const FieldCodec& vectorCodec(int components);  ///< glm::vec2/3/4
const FieldCodec& quatCodec();
const FieldCodec& nodeReferenceCodec();
const FieldCodec& templateCodec();
/// "#RRGGBB" or "#RRGGBBAA" into a colour.
void readHexColour(const std::string& text, glm::vec4& out, ReadContext& ctx);

struct EnumOps {
    std::type_index type;
    /// Reads a number in the range of the underlying type.
    void (*readNumber)(const Json& j, void* value, ReadContext& ctx);
    void (*store)(void* value, long long v);
    long long (*load)(const void* value);
};
void readEnum(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx);
void writeEnum(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx);

struct ListOps {
    const FieldCodec* element;
    std::size_t (*size)(const void* list);
    void (*resize)(void* list, std::size_t n);
    void* (*at)(void* list, std::size_t i);
};
void readList(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx);
void writeList(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx);

struct ComponentReferenceOps {
    bool (*matches)(Object* o);
    void (*set)(void* ref, Object* target);
    Component* (*get)(const void* ref);
};
void readComponentReference(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx);
void writeComponentReference(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx);

struct AssetOps {
    std::type_index type;
    void (*set)(void* field, Asset* asset);
    Asset* (*get)(const void* field);
};
void readAssetField(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx);
void writeAssetField(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx);

struct EventOps {
    const Signature* arguments;
    void (*clear)(void* event);
    void (*add)(void* event, PersistentCall call);
    const std::vector<PersistentCall>& (*calls)(const void* event);
};
void readEvent(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx);
void writeEvent(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx);

struct StructOps {
    const TypeInfo* (*info)();
};
void readStruct(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx);
void writeStruct(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx);

template <class T>
void readCustom(const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
    Codec<T>::read(j, *static_cast<T*>(value), ctx);
}
/// Defined in CodecJson.h: returning the JSON value needs the complete type.
template <class T>
void writeCustom(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx);
}  // namespace detail

/// True when content can give a value of type D (it has a codec).
template <class D>
inline constexpr bool kReadable =
    detail::kBuiltinCodec<D> || detail::CustomCodec<D> || detail::DescribedStruct<D>;

/// The codec of fields of type T.
template <class T>
const FieldCodec& codecOf() {
    using namespace detail;
    // A type's own codec comes first, as for enums with a content form of their own (key codes).
    if constexpr (CustomCodec<T>) {
        static const FieldCodec codec{&readCustom<T>, &writeCustom<T>, nullptr};
        return codec;
    } else if constexpr (std::is_same_v<T, bool>) {
        return boolCodec();
    } else if constexpr (std::is_integral_v<T>) {
        return integerCodec(sizeof(T), std::is_signed_v<T>);
    } else if constexpr (std::is_floating_point_v<T>) {
        static_assert(sizeof(T) == sizeof(float) || sizeof(T) == sizeof(double),
                      "float or double fields only");
        return realCodec(sizeof(T));
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        static const EnumOps ops{
            typeid(T),
            [](const Json& j, void* value, ReadContext& ctx) {
                U raw{};
                const FieldCodec& number = codecOf<U>();
                number.read(number, j, &raw, ctx);
                *static_cast<T*>(value) = static_cast<T>(raw);
            },
            [](void* value, long long v) { *static_cast<T*>(value) = static_cast<T>(v); },
            [](const void* value) { return static_cast<long long>(*static_cast<const T*>(value)); }};
        static const FieldCodec codec{&readEnum, &writeEnum, &ops};
        return codec;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return stringCodec();
    } else if constexpr (IsGlmVector<T>::value) {
        return vectorCodec(T::length());
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return quatCodec();
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return templateCodec();
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        static_assert(!std::is_same_v<E, bool>, "lists of bool are not addressable: use a list of int");
        static const ListOps ops{&codecOf<E>(),
                                 [](const void* l) { return static_cast<const T*>(l)->size(); },
                                 [](void* l, std::size_t n) { static_cast<T*>(l)->resize(n); },
                                 [](void* l, std::size_t i) -> void* { return &(*static_cast<T*>(l))[i]; }};
        static const FieldCodec codec{&readList, &writeList, &ops};
        return codec;
    } else if constexpr (std::is_same_v<T, Ref<Node>>) {
        return nodeReferenceCodec();
    } else if constexpr (IsRef<T>::value) {
        using C = std::remove_cvref_t<decltype(*std::declval<T>().get())>;
        static_assert(std::is_base_of_v<Component, C>, "references name nodes or components");
        static const ComponentReferenceOps ops{
            [](Object* o) { return dynamic_cast<C*>(o) != nullptr; },
            [](void* r, Object* o) { *static_cast<T*>(r) = T(o ? dynamic_cast<C*>(o) : nullptr); },
            [](const void* r) -> Component* { return static_cast<const T*>(r)->get(); }};
        static const FieldCodec codec{&readComponentReference, &writeComponentReference, &ops};
        return codec;
    } else if constexpr (IsEvent<T>::value) {
        static const Signature arguments = []<class... A>(const Event<A...>*) {
            return signatureOf<A...>();
        }(static_cast<const T*>(nullptr));
        static const EventOps ops{
            &arguments, [](void* e) { static_cast<T*>(e)->clearPersistent(); },
            [](void* e, PersistentCall call) { static_cast<T*>(e)->addPersistent(std::move(call)); },
            [](const void* e) -> const std::vector<PersistentCall>& {
                return static_cast<const T*>(e)->persistentCalls();
            }};
        static const FieldCodec codec{&readEvent, &writeEvent, &ops};
        return codec;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_pointer_t<T>>) {
        using A = std::remove_pointer_t<T>;
        static const AssetOps ops{typeid(std::remove_cv_t<A>),
                                  [](void* f, Asset* a) { *static_cast<T*>(f) = dynamic_cast<A*>(a); },
                                  [](const void* f) -> Asset* {
                                      return const_cast<std::remove_cv_t<A>*>(*static_cast<const T*>(f));
                                  }};
        static const FieldCodec codec{&readAssetField, &writeAssetField, &ops};
        return codec;
    } else if constexpr (DescribedStruct<T>) {
        static const StructOps ops{[] { return TypeRegistry::instance().ensureStruct<T>(); }};
        static const FieldCodec codec{&readStruct, &writeStruct, &ops};
        return codec;
    } else {
        static_assert(kAlwaysFalse<T>, "no content form for this field type: give it a Codec or describe()");
    }
}

namespace detail {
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
    } else if constexpr (DescribedStruct<M>) {
        const TypeInfo* info = TypeRegistry::instance().ensureStruct<M>();
        for (const FieldInfo& f : info->fields)
            f.copy(f, &target, &source, map);
    } else {
        target = source;
    }
}
}  // namespace detail

}  // namespace engine
