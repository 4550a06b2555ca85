/*
 * Moves field values between content JSON and C++ memory through type-erased pointers. Each codec
 * accessor returns a static table whose read and write functions cast the void pointer back to the
 * type the table was chosen for, so a table must only be used with a field of that type. Enums,
 * lists, references, assets, events and records get their accessors from self.ops instead. Readers
 * return no status: a wrong value is reported to the ReadContext. Path references are queued with
 * ctx.defer along with the field's address, so the object being filled must not move until those
 * callbacks have run.
 */
#include "engine/content/Codec.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/content/CodecJson.h"
#include "engine/content/Template.h"
#include "engine/core/MathUtil.h"

namespace engine::detail {
namespace {

/// Reads a JSON number into an integer field; a fraction or a value outside the field's range
/// is an error naming the value and the range.
template <class T>
void readInteger(const Json& j, T& out, ReadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    const auto outOfRange = [&] {
        ctx.error(fmt::format("{} does not fit an integer field ({} to {})", describeJson(j), Limits::min(),
                              Limits::max()));
    };
    // The unsigned test has to come first, because is_number_integer is also true for unsigned
    // numbers and a value above the int64 maximum would not survive get<std::int64_t>. For a uint8
    // field, 300 exceeds 255 and is reported, leaving the field as it was.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        // The sign is tested before the cast: for a uint64 field, -1 would become the largest
        // uint64 and pass the comparison with the maximum.
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<std::uint64_t>(v) > Limits::max()) return outOfRange();
        } else {
            if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max()))
                return outOfRange();
        }
        out = static_cast<T>(v);
    } else if (j.is_number_float()) {
        // Whole-valued floats are accepted, so 3.0 reads as 3 while 2.5 is an error. Adding 1.0 to
        // the maximum makes the bound exclusive: a uint8 field takes 255.0 and refuses 256.0. For
        // int64 the maximum already becomes 2^63 as a double, where adding 1.0 changes nothing, so
        // 2^63 itself is refused.
        const double v = j.get<double>();
        if (!std::isfinite(v) || v != std::floor(v))
            return ctx.error("expected an integer, got " + describeJson(j));
        // Compare in double: the limits of 64-bit types round up, so `>=` for the maximum.
        if (v < static_cast<double>(Limits::min()) || v >= static_cast<double>(Limits::max()) + 1.0)
            return outOfRange();
        // The range check must precede this cast, since converting an out-of-range double to an
        // integer is undefined behaviour.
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
    // The value is read as a double and compared with the limit of T before narrowing. A float
    // field therefore reports 1e39 instead of storing infinity, while digits beyond float
    // precision are simply rounded away.
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.error(fmt::format("{} does not fit a number field (magnitude up to {:g})", describeJson(j),
                              static_cast<double>(std::numeric_limits<T>::max())));
        // The result lets readVector stop at its first bad element; the scalar codec ignores it
        // because the error has already been reported.
        return false;
    }
    out = static_cast<T>(v);
    return true;
}

// There is one table per integer type, built on first use and alive until the program ends, so
// callers may keep the reference. The lambdas capture nothing, which is what lets them convert to
// the plain function pointers of FieldCodec.
template <class T>
const FieldCodec& integerCodecOf() {
    static const FieldCodec codec{[](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
                                      readInteger(j, *static_cast<T*>(value), ctx);
                                  },
                                  [](const FieldCodec&, const void* value, Json& out, WriteContext&) {
                                      out = *static_cast<const T*>(value);
                                  }};
    return codec;
}

template <class T>
const FieldCodec& realCodecOf() {
    static const FieldCodec codec{[](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
                                      readReal(j, *static_cast<T*>(value), ctx);
                                  },
                                  [](const FieldCodec&, const void* value, Json& out, WriteContext&) {
                                      out = *static_cast<const T*>(value);
                                  }};
    return codec;
}

// Elements are written straight into the output, so an error at index 2 leaves indices 0 and 1
// already replaced. The length must match exactly: three numbers are not accepted for a vec4. Only
// the four-component form also takes a string, which is read as a hex colour.
template <int N>
void readVector(const Json& j, glm::vec<N, float, glm::defaultp>& out, ReadContext& ctx) {
    if constexpr (N == 4) {
        if (j.is_string()) return readHexColour(j.get<std::string>(), out, ctx);
    }
    if (!j.is_array() || j.size() != N) {
        return ctx.error(fmt::format("expected an array of {} numbers, got {}", N, describeJson(j)));
    }
    for (int i = 0; i < N; ++i) {
        ReadContext::Step step(ctx, static_cast<std::size_t>(i));
        if (!readReal(j[i], out[i], ctx)) return;
    }
}

// A vec4 that was read from a hex colour is written as four numbers too; readVector accepts both
// forms.
template <int N>
Json writeVector(const glm::vec<N, float, glm::defaultp>& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i)
        a.push_back(v[i]);
    return a;
}

template <int N>
const FieldCodec& vectorCodecOf() {
    using V = glm::vec<N, float, glm::defaultp>;
    static const FieldCodec codec{[](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
                                      readVector<N>(j, *static_cast<V*>(value), ctx);
                                  },
                                  [](const FieldCodec&, const void* value, Json& out, WriteContext&) {
                                      out = writeVector<N>(*static_cast<const V*>(value));
                                  }};
    return codec;
}

}  // namespace

void readHexColour(const std::string& s, glm::vec4& out, ReadContext& ctx) {
    // The size is tested before s[0] is touched. Every character after the '#' must be a hex digit
    // because std::stoul alone would accept a leading sign or blanks and stop quietly at the first
    // bad character.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) return ctx.error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describeJson(Json(s)));
    auto v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
    // Six digits get an opaque alpha appended, so both forms unpack alike from the top byte down.
    // "#FF8000" gives 0xFF8000, then 0xFF8000FF, whose bytes 255, 128, 0, 255 become about 1.0,
    // 0.502, 0.0, 1.0.
    if (s.size() == 7) v = (v << 8) | 0xFFu;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>((v >> (24 - 8 * i)) & 0xFFu) / 255.0f;
}

const FieldCodec& boolCodec() {
    static const FieldCodec codec{[](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
                                      if (!j.is_boolean())
                                          return ctx.error("expected true or false, got " + describeJson(j));
                                      *static_cast<bool*>(value) = j.get<bool>();
                                  },
                                  [](const FieldCodec&, const void* value, Json& out, WriteContext&) {
                                      out = *static_cast<const bool*>(value);
                                  }};
    return codec;
}

// Choosing by width and sign lets distinct C++ types of the same size, such as long and long long
// where both have eight bytes, share a codec. Sizes other than 1, 2 and 4 are handled as eight
// bytes, so the argument must be the sizeof of a standard integer type.
const FieldCodec& integerCodec(std::size_t size, bool isSigned) {
    switch (size) {
        case 1:
            return isSigned ? integerCodecOf<std::int8_t>() : integerCodecOf<std::uint8_t>();
        case 2:
            return isSigned ? integerCodecOf<std::int16_t>() : integerCodecOf<std::uint16_t>();
        case 4:
            return isSigned ? integerCodecOf<std::int32_t>() : integerCodecOf<std::uint32_t>();
        default:
            return isSigned ? integerCodecOf<std::int64_t>() : integerCodecOf<std::uint64_t>();
    }
}

// Whatever is not float-sized is treated as double; codecOf rejects other floating-point sizes at
// compile time.
const FieldCodec& realCodec(std::size_t size) {
    return size == sizeof(float) ? realCodecOf<float>() : realCodecOf<double>();
}

const FieldCodec& stringCodec() {
    static const FieldCodec codec{[](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
                                      if (!j.is_string())
                                          return ctx.error("expected a string, got " + describeJson(j));
                                      *static_cast<std::string*>(value) = j.get<std::string>();
                                  },
                                  [](const FieldCodec&, const void* value, Json& out, WriteContext&) {
                                      out = *static_cast<const std::string*>(value);
                                  }};
    return codec;
}

const FieldCodec& vectorCodec(int components) {
    switch (components) {
        case 2:
            return vectorCodecOf<2>();
        case 3:
            return vectorCodecOf<3>();
        default:
            return vectorCodecOf<4>();
    }
}

// Content holds three Euler angles while the field holds a quaternion. The angles start at zero
// and the field is assigned even after an error, so [90, "x", 0] reports the string and stores the
// rotation for (90, 0, 0).
const FieldCodec& quatCodec() {
    static const FieldCodec codec{
        [](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
            glm::vec3 e{0.0f};
            readVector<3>(j, e, ctx);
            *static_cast<glm::quat*>(value) = quatFromEuler(e);
        },
        [](const FieldCodec&, const void* value, Json& out, WriteContext&) {
            // The field keeps no angles, so they are computed back from the quaternion and need
            // not be the numbers that were read.
            out = writeVector<3>(eulerFromQuat(*static_cast<const glm::quat*>(value)));
        }};
    return codec;
}

const FieldCodec& nodeReferenceCodec() {
    static const FieldCodec codec{
        [](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
            auto& out = *static_cast<Ref<Node>*>(value);
            // Clearing first means that null or a value of the wrong kind leaves an empty
            // reference, not the previous target.
            out.reset();
            if (j.is_null()) return;
            ObjectId id;
            if (readObjectHandle(j, id)) {
                out = Ref<Node>(static_cast<Node*>(Object::resolve(id)));
                return;
            }
            if (!j.is_string()) return ctx.error("expected a node path, got " + describeJson(j));
            // A path may name a node that is not built yet, so its lookup waits. The callback owns
            // a copy of the text but only points at the field. The cast to Node relies on passing
            // true for wantNode.
            ctx.defer([target = &out, text = j.get<std::string>()](ReadContext& c) {
                *target = Ref<Node>(static_cast<Node*>(resolveReference(c, text, nullptr, true)));
            });
        },
        [](const FieldCodec&, const void* value, Json& out, WriteContext& ctx) {
            out = ctx.nodeReference(static_cast<const Ref<Node>*>(value)->get());
        }};
    return codec;
}

// Only the template's name is written, never its contents: a template named projectiles/bullet
// becomes "template:projectiles/bullet", and an empty reference becomes null.
const FieldCodec& templateCodec() {
    static const FieldCodec codec{[](const FieldCodec&, const Json& j, void* value, ReadContext& ctx) {
                                      static_cast<TemplateRef*>(value)->tmpl =
                                          j.is_null() ? nullptr : readTemplate(j, ctx);
                                  },
                                  [](const FieldCodec&, const void* value, Json& out, WriteContext&) {
                                      const auto& v = *static_cast<const TemplateRef*>(value);
                                      out = v.tmpl ? Json("template:" + v.tmpl->name) : Json(nullptr);
                                  }};
    return codec;
}

// Integers are tried before names, so they work for an enum that is not registered, and they are
// not checked against the registered values. A float such as 2.0 is refused here, although a plain
// integer field takes it. valueOf returns a pointer so that an unknown name differs from a name
// whose value is 0.
void readEnum(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx) {
    const auto& ops = *static_cast<const EnumOps*>(self.ops);
    const EnumInfo* info = TypeRegistry::instance().findEnum(ops.type);
    if (j.is_number_integer()) return ops.readNumber(j, value, ctx);
    if (j.is_string() && info) {
        if (const long long* v = info->valueOf(j.get<std::string>())) {
            ops.store(value, *v);
            return;
        }
        return ctx.error(fmt::format("unknown {} value {}", info->name, describeJson(j)));
    }
    ctx.error("expected an enumeration name or number, got " + describeJson(j));
}

void writeEnum(const FieldCodec& self, const void* value, Json& out, WriteContext&) {
    const auto& ops = *static_cast<const EnumOps*>(self.ops);
    const long long v = ops.load(value);
    const EnumInfo* info = TypeRegistry::instance().findEnum(ops.type);
    if (info) {
        if (const std::string* n = info->nameOf(v)) {
            out = *n;
            return;
        }
    }
    // A value without a registered name goes out as a number, which readEnum accepts: 3 is written
    // as 3 when only 1 and 2 have names.
    out = v;
}

// Emptying the list before sizing it gives freshly constructed elements, so nothing of the old
// contents shows through where the JSON leaves a record's field out. A list of three read from two
// entries goes from 3 to 0 to 2 elements. An empty array gives an empty list, and anything but an
// array leaves the list untouched.
void readList(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx) {
    const auto& ops = *static_cast<const ListOps*>(self.ops);
    if (!j.is_array()) return ctx.error("expected an array, got " + describeJson(j));
    // Size first, then read in place: references into elements must not move afterwards.
    ops.resize(value, 0);
    ops.resize(value, j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::Step step(ctx, i);
        ops.element->read(*ops.element, j[i], ops.at(value, i), ctx);
    }
}

void writeList(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx) {
    const auto& ops = *static_cast<const ListOps*>(self.ops);
    out = Json::array();
    const std::size_t n = ops.size(value);
    for (std::size_t i = 0; i < n; ++i) {
        Json element;
        // The at accessor exists only in a non-const form, hence the const_cast; the element is
        // passed on as const and is not changed.
        ops.element->write(*ops.element, ops.at(const_cast<void*>(value), i), element, ctx);
        out.push_back(std::move(element));
    }
}

void readComponentReference(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx) {
    const auto& ops = *static_cast<const ComponentReferenceOps*>(self.ops);
    // The reference is emptied before anything else, so null and values of the wrong kind leave it
    // empty. The set accessor casts dynamically, so an object of another component type also ends
    // up as an empty reference.
    ops.set(value, nullptr);
    if (j.is_null()) return;
    ObjectId id;
    if (readObjectHandle(j, id)) return ops.set(value, Object::resolve(id));
    if (!j.is_string()) return ctx.error("expected a component reference, got " + describeJson(j));
    // The callback keeps a reference to the ops table, which must therefore outlive the read;
    // codecOf makes it static. The matches function lets the lookup tell components of the field's
    // type from others.
    ctx.defer([&ops, value, text = j.get<std::string>()](ReadContext& c) {
        ops.set(value, resolveReference(c, text, ops.matches, false));
    });
}

void writeComponentReference(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx) {
    const auto& ops = *static_cast<const ComponentReferenceOps*>(self.ops);
    Component* c = ops.get(value);
    // This test must come before typeid, which throws when applied to a dereferenced null pointer
    // of a polymorphic type.
    if (!c) {
        out = nullptr;
        return;
    }
    // The lookup uses the object's dynamic type, so a reference declared to a base class is
    // written with the name of the derived component it holds. An unregistered type passes an
    // empty name.
    const TypeInfo* info = TypeRegistry::instance().find(typeid(*c));
    out = ctx.componentReference(c, c->node(), info ? info->name : std::string());
}

void readAssetField(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx) {
    const auto& ops = *static_cast<const AssetOps*>(self.ops);
    // The field is null while the asset loads. The set accessor casts dynamically, so an asset of
    // another class leaves it null.
    ops.set(value, nullptr);
    if (j.is_null()) return;
    ops.set(value, readAsset(j, ctx, TypeRegistry::instance().find(ops.type)));
}

void writeAssetField(const FieldCodec& self, const void* value, Json& out, WriteContext&) {
    const Asset* a = static_cast<const AssetOps*>(self.ops)->get(value);
    out = a ? Json("asset:" + a->assetName()) : Json(nullptr);
}

void readEvent(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx) {
    const auto& ops = *static_cast<const EventOps*>(self.ops);
    // The bindings in the content replace those already on the event, so reading the same content
    // twice does not double its calls.
    ops.clear(value);
    readBindings(j, ctx, *ops.arguments,
                 [&ops, value](PersistentCall call) { ops.add(value, std::move(call)); });
}

// Only persistent calls are written; listeners added from code have no content form.
void writeEvent(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx) {
    out = writeBindings(static_cast<const EventOps*>(self.ops)->calls(value), ctx);
}

// The type info is fetched through a function at each read, not stored in the table, so a record
// type is described when its first value is read or written and not when its codec is created.
void readStruct(const FieldCodec& self, const Json& j, void* value, ReadContext& ctx) {
    readFields(*static_cast<const StructOps*>(self.ops)->info(), value, j, ctx);
}

void writeStruct(const FieldCodec& self, const void* value, Json& out, WriteContext& ctx) {
    out = writeFields(*static_cast<const StructOps*>(self.ops)->info(), value, ctx);
}

}  // namespace engine::detail
