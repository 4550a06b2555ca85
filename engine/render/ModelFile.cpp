/*
 * Turns the bytes of a binary glTF file into a Model of meshes, textures, nodes and a list of
 * shown nodes. parseGlb splits the container into a JSON chunk and a binary chunk, and Reader
 * walks the JSON, copying vertex and image data out of the binary chunk through range-checked
 * views. The stages run in a fixed order, since nodes are checked against the meshes already read
 * and the scene against the parent links already set. Geometry and node transforms are mirrored in
 * x on the way in, to match the engine's left-handed axes. The first failure stops the reading,
 * its message goes to the caller and the partly filled model is cleared.
 */
#include "engine/render/ModelFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::render {

namespace {

using Json = nlohmann::json;

// Compared with a word read by readU32, whose lowest byte is the first one in the file on a
// little-endian host, so the letters appear reversed in the constant.
constexpr std::uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;
constexpr int kByte = 5120;
constexpr int kUnsignedByte = 5121;
constexpr int kShort = 5122;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kFloat = 5126;
constexpr int kTriangles = 4;
constexpr int kNearest = 9728;
constexpr int kClampToEdge = 33071;
/// Larger accessors, and models reading more elements from all their accessors together (one
/// accessor can be used many times), are refused rather than read.
constexpr std::int64_t kMaxElements = 4'000'000;
// A budget for one Reader, 16,000,000 elements in total. An accessor of 4,000,000 elements can
// therefore be read four times, and a fifth read is refused.
constexpr std::int64_t kMaxModelElements = 4 * kMaxElements;
/// glTF's bounds on a vertex buffer view's byteStride (which must also be a multiple of 4).
constexpr std::int64_t kMinStride = 4;
constexpr std::int64_t kMaxStride = 252;
/// The top-level members that must be arrays when present.
constexpr const char* kLists[] = {"accessors", "bufferViews", "buffers",  "images", "materials",
                                  "meshes",    "nodes",       "samplers", "scenes", "textures"};

// Copies through memcpy because `at` may fall on any byte, where a cast pointer would be
// misaligned. The bytes are taken in host order, which matches glTF's little-endian words on a
// little-endian host. Nothing is checked here: the caller must ensure that at + 4 does not pass
// the end of `b`.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

/// `offset + stride * (count - 1) + element <= limit`, false on any overflow. `count` >= 1.
bool extentFits(std::size_t offset, std::size_t stride, std::size_t count, std::size_t element,
                std::size_t limit) {
    // The last element needs its own size and not a whole stride. With offset 8, stride 24, count
    // 3 and element 12 the end is 8 + 24 * 2 + 12 = 68, so a limit of 68 passes although three
    // full strides would reach 80. A count of 0 would wrap in count - 1, hence the precondition.
    std::size_t span = 0, end = 0;
    return !__builtin_mul_overflow(stride, count - 1, &span) &&
           !__builtin_add_overflow(span, element, &span) && !__builtin_add_overflow(offset, span, &end) &&
           end <= limit;
}

/// A JSON value for an error message, cut to a readable length.
std::string shown(const Json& v) {
    // Text of up to 40 characters stays whole. Longer text keeps 37 and gains three dots, so the
    // result never exceeds 40.
    std::string s = v.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Returns 0 for an unknown type, which accessor() reports as unsupported. The signed types have a
// size here although no AccessorKind accepts them, so they get the more helpful message that lists
// what is expected.
std::size_t componentSize(std::int64_t type) {
    switch (type) {
        case kByte:
        case kUnsignedByte:
            return 1;
        case kShort:
        case kUnsignedShort:
            return 2;
        case kUnsignedInt:
        case kFloat:
            return 4;
        default:
            return 0;
    }
}

/// The elements of an accessor, tightly packed, with any sparse substitution applied.
struct Elements {
    std::int64_t componentType = 0;
    bool normalized = false;
    std::size_t components = 0;
    std::size_t componentBytes = 0;
    std::size_t count = 0;
    std::vector<std::uint8_t> bytes;

    std::size_t elementSize() const { return components * componentBytes; }

    /// Component `k` of element `i` as a number (normalised integers scaled to 0..1).
    float component(std::size_t i, std::size_t k) const {
        // For float VEC3 data, component 1 of element 2 starts at 2 * 12 + 1 * 4 = byte 28.
        // Neither index is checked, so callers stay below `count` and `components`.
        const std::uint8_t* p = bytes.data() + i * elementSize() + k * componentBytes;
        switch (componentType) {
            case kFloat: {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case kUnsignedByte:
                // A normalised byte of 255 becomes 1.0 and 51 becomes 0.2. Without the flag the
                // number is passed through as it stands.
                return normalized ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
            case kUnsignedShort: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
            }
            default:
                // Not reached by the vertex readers: kFloatVec3 and kTexCoord admit just the
                // component types handled above.
                return 0.0f;
        }
    }

    // Meant for one-component elements, since it reads the first component of element `i`. A type
    // other than unsigned byte or short is read as four bytes, so callers must have admitted the
    // three unsigned types alone, as kIndex and sparse() do.
    std::uint32_t integer(std::size_t i) const {
        const std::uint8_t* p = bytes.data() + i * elementSize();
        if (componentType == kUnsignedByte) return *p;
        if (componentType == kUnsignedShort) {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
};

/// What an accessor must hold where it is used.
struct AccessorKind {
    const char* type;  ///< "SCALAR", "VEC2", ...
    std::size_t components;
    bool (*accepts)(std::int64_t, bool);  ///< component type, normalized
    const char* accepted;                 ///< what `accepts` takes, for errors
};

constexpr AccessorKind kFloatVec3{"VEC3", 3, [](std::int64_t c, bool n) { return c == kFloat && !n; },
                                  "float components (5126)"};
constexpr AccessorKind kTexCoord{"VEC2", 2,
                                 [](std::int64_t c, bool n) {
                                     // The normalized flag must agree with the type: floats must
                                     // not carry it, while bytes and shorts must, since otherwise
                                     // a coordinate of 255 would be taken as 255 instead of 1.
                                     return c == kFloat ? !n
                                                        : n && (c == kUnsignedByte || c == kUnsignedShort);
                                 },
                                 "float or normalised unsigned byte or short components"};
constexpr AccessorKind kIndex{"SCALAR", 1,
                              [](std::int64_t c, bool n) {
                                  return !n &&
                                         (c == kUnsignedByte || c == kUnsignedShort || c == kUnsignedInt);
                              },
                              "unsigned integers (5121, 5123 or 5125)"};

/// The bytes of a buffer view inside the binary chunk.
struct View {
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
    std::size_t stride = 0;  ///< 0: elements are tightly packed
};

/// Reads a glTF document. Every member is checked for its type and range before it is used;
/// a failure sets `error` to the file, the JSON path and what is wrong there.
class Reader {
public:
    // Keeps references to the document and the label and a span over the chunk. They must outlive
    // the reader, which is why parseGlb holds them as locals or parameters around it.
    Reader(const Json& doc, std::span<const std::uint8_t> bin, const std::string& label)
        : doc_(doc), bin_(bin), label_(label) {}

    // Set by the first failure that ends the reading; parseGlb copies it out when read() returns
    // false.
    std::string error;

    bool read(Model& model) {
        // The order matters. lists() must pass before list() is used, because later code treats
        // those members as arrays. nodes() checks mesh indices against the model.meshes filled by
        // meshes(), and scene() needs the parents set by nodes(). The && chain stops at the first
        // stage that fails, so its message is not overwritten.
        return asset() && extensions() && lists() && meshes(model) && nodes(model) && scene(model);
    }

private:
    // Returns false so that a check can report and leave in one statement. A later call replaces
    // the message, which accessor() uses to name the place of reference instead of the missing
    // entry.
    bool fail(const std::string& path, const std::string& what) {
        error = fmt::format("{} {}: {}", label_, path, what);
        return false;
    }

    // A member whose value is JSON null is still found, so it counts as present and fails the type
    // check that follows instead of being treated as absent.
    static const Json* find(const Json& object, const char* key) {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    /// `v` as an integer in [lo, hi].
    static bool toInteger(const Json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
        // Unsigned is tested first because the JSON library also reports unsigned numbers as
        // integers, and a value above the signed maximum would otherwise wrap to a negative one.
        // Numbers written with a fraction, such as 3.0, are floats to the parser and are refused.
        if (v.is_number_unsigned()) {
            const std::uint64_t u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
            out = static_cast<std::int64_t>(u);
        } else if (v.is_number_integer()) {
            out = v.get<std::int64_t>();
        } else {
            return false;
        }
        // `out` is already written when the range test fails, so callers must not use it after a
        // false result.
        return out >= lo && out <= hi;
    }

    /// Member `key` of `object` as an integer in [lo, hi]; `out` keeps its value when the member
    /// is absent and not `required`.
    bool integer(const Json& object, const char* key, const std::string& path, std::int64_t lo,
                 std::int64_t hi, std::int64_t& out, bool required = false) {
        const Json* v = find(object, key);
        if (!v) return required ? fail(path + "/" + key, "missing") : true;
        if (!toInteger(*v, lo, hi, out))
            return fail(path + "/" + key,
                        fmt::format("expected an integer from {} to {}, got {}", lo, hi, shown(*v)));
        return true;
    }

    /// Member `key` of `object` as an index into a list of `limit` entries.
    bool index(const Json& object, const char* key, const std::string& path, std::size_t limit,
               std::size_t& out) {
        // Unlike integer(), absence is an error here, so callers with an optional member test
        // find() first. With a limit of 0, as for a list that is not in the document, no index
        // passes.
        const Json* v = find(object, key);
        std::int64_t i = 0;
        if (!v || !toInteger(*v, 0, std::numeric_limits<std::int64_t>::max(), i))
            return fail(path + "/" + key,
                        v ? fmt::format("expected an index, got {}", shown(*v)) : "missing");
        if (static_cast<std::uint64_t>(i) >= limit)
            return fail(path + "/" + key, fmt::format("index {} out of range ({})", i, limit));
        out = static_cast<std::size_t>(i);
        return true;
    }

    // An absent member leaves `out` untouched, which is how default names such as "mesh3" survive
    // when the file gives none.
    bool string(const Json& object, const char* key, const std::string& path, std::string& out) {
        const Json* v = find(object, key);
        if (!v) return true;
        if (!v->is_string())
            return fail(path + "/" + key, fmt::format("expected a string, got {}", shown(*v)));
        out = v->get<std::string>();
        return true;
    }

    /// Member `key` of `object` as `n` finite numbers that fit a float; `out` keeps its values when
    /// the member is absent.
    bool numbers(const Json& object, const char* key, const std::string& path, float* out, std::size_t n) {
        const Json* v = find(object, key);
        if (!v) return true;
        if (!v->is_array() || v->size() != n)
            return fail(path + "/" + key, fmt::format("expected {} numbers", n));
        for (std::size_t i = 0; i < n; ++i) {
            const Json& e = (*v)[i];
            // Anything that is not a number becomes NaN, so one finiteness test rejects wrong
            // types too. The bound on the magnitude is applied to the double, because 1e39 is
            // finite there but does not fit a float.
            const double d = e.is_number() ? e.get<double>() : std::nan("");
            if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
                return fail(fmt::format("{}/{}/{}", path, key, i),
                            fmt::format("expected a number, got {}", shown(e)));
            out[i] = static_cast<float>(d);
        }
        return true;
    }

    /// Member `key` of `object`: null when absent, a failure when it is not an object.
    bool object(const Json& parent, const char* key, const std::string& path, const Json*& out) {
        // Absence returns true with `out` null, so callers must test the pointer after a
        // successful call.
        out = find(parent, key);
        if (out && !out->is_object()) return fail(path + "/" + key, "expected an object");
        return true;
    }

    // An absent list reads as an empty one, so loops over it do nothing and index checks against
    // its size fail. The shared empty array is static because a reference is returned.
    const Json& list(const char* key) const {
        static const Json empty = Json::array();
        const Json* v = find(doc_, key);
        return v ? *v : empty;
    }

    /// Entry `i` of top-level list `key`, which must be an object.
    bool entry(const char* key, std::size_t i, const Json*& out) {
        const Json& l = list(key);
        if (i >= l.size()) return fail(fmt::format("/{}/{}", key, i), "does not exist");
        out = &l[i];
        if (!out->is_object()) return fail(fmt::format("/{}/{}", key, i), "expected an object");
        return true;
    }

    bool asset() {
        const Json* a = nullptr;
        if (!object(doc_, "asset", "", a)) return false;
        if (!a) return fail("/asset", "missing");
        for (const char* key : {"version", "minVersion"}) {
            const Json* v = find(*a, key);
            if (!v) {
                if (std::strcmp(key, "version") == 0) return fail("/asset/version", "missing");
                continue;
            }
            // The trailing %c catches extra text: "2.0" converts two fields and passes, "2"
            // converts one and "2.0x" three, and both are refused.
            unsigned major = 0, minor = 0;
            char tail = 0;
            if (!v->is_string() ||
                std::sscanf(v->get<std::string>().c_str(), "%u.%u%c", &major, &minor, &tail) != 2)
                return fail(fmt::format("/asset/{}", key),
                            fmt::format("expected \"major.minor\", got {}", shown(*v)));
            // A file of version 2.1 is still read, because minor versions keep to the same major
            // format. When minVersion is given it must be exactly 2.0, as a higher one says that a
            // 2.0 reader is not enough.
            const bool readable = std::strcmp(key, "version") == 0 ? major == 2 : major == 2 && minor == 0;
            if (!readable)
                return fail(fmt::format("/asset/{}", key),
                            fmt::format("glTF {}.{} (this reader reads 2.0)", major, minor));
        }
        return true;
    }

    /// The reader implements no extension, so a file that requires one cannot be read as meant.
    bool extensions() {
        const Json* required = find(doc_, "extensionsRequired");
        if (!required) return true;
        if (!required->is_array()) return fail("/extensionsRequired", "expected a list of names");
        // The first name ends the loop either way, with a message about its type or about the
        // extension, so just an empty list gets through.
        for (std::size_t i = 0; i < required->size(); ++i) {
            const Json& name = (*required)[i];
            if (!name.is_string())
                return fail(fmt::format("/extensionsRequired/{}", i), "expected an extension name");
            return fail(fmt::format("/extensionsRequired/{}", i),
                        fmt::format("the file requires extension {}, which this reader does not have",
                                    name.get<std::string>()));
        }
        return true;
    }

    // Checks the container type alone; entry() checks the type of a single element when it is
    // used.
    bool lists() {
        for (const char* key : kLists) {
            const Json* v = find(doc_, key);
            if (v && !v->is_array()) return fail(fmt::format("/{}", key), "expected an array");
        }
        return true;
    }

    /// Buffer view `v` checked against the binary chunk.
    bool view(std::size_t v, View& out) {
        const std::string at = fmt::format("/bufferViews/{}", v);
        const Json* bv = nullptr;
        if (!entry("bufferViews", v, bv)) return false;
        std::size_t buffer = 0;
        if (!index(*bv, "buffer", at, list("buffers").size(), buffer)) return false;
        const Json* b = nullptr;
        if (!entry("buffers", buffer, b)) return false;
        // Just buffer 0 without a uri stands for the binary chunk. Other buffers would need data
        // from elsewhere, which this reader does not fetch.
        if (buffer != 0 || find(*b, "uri")) return fail(at + "/buffer", "only the binary chunk is read");
        const auto binSize = static_cast<std::int64_t>(bin_.size());
        // A stride of 0 can come only from an absent byteStride, since a given one must be at
        // least kMinStride. View uses that 0 to mean tightly packed.
        std::int64_t offset = 0, length = 0, stride = 0;
        if (!integer(*bv, "byteOffset", at, 0, binSize, offset) ||
            !integer(*bv, "byteLength", at, 1, std::numeric_limits<std::int64_t>::max(), length, true) ||
            !integer(*bv, "byteStride", at, kMinStride, kMaxStride, stride))
            return false;
        if (stride % 4 != 0)
            return fail(at + "/byteStride", fmt::format("{} is not a multiple of 4", stride));
        // Written as a subtraction because offset + length could overflow. The offset was limited
        // to binSize, so the difference is not negative: with a chunk of 150 bytes and offset 100,
        // a length of 50 fits and 51 does not.
        if (length > binSize - offset) return fail(at, "outside the binary chunk");
        out.data = bin_.data() + offset;
        out.length = static_cast<std::size_t>(length);
        out.stride = static_cast<std::size_t>(stride);
        return true;
    }

    /// Accessor `a` (referenced at `path`), which must be of `kind`, read into `out`.
    bool accessor(std::size_t a, const std::string& path, const AccessorKind& kind, Elements& out) {
        const std::string at = fmt::format("/accessors/{}", a);
        const Json* acc = nullptr;
        if (!entry("accessors", a, acc)) return fail(path, fmt::format("accessor {} does not exist", a));
        std::int64_t componentType = 0, count = 0;
        if (!integer(*acc, "componentType", at, 0, std::numeric_limits<std::int32_t>::max(), componentType,
                     true))
            return false;
        out.componentType = componentType;
        out.componentBytes = componentSize(componentType);
        if (out.componentBytes == 0)
            return fail(at + "/componentType", fmt::format("unsupported component type {}", componentType));
        if (const Json* n = find(*acc, "normalized")) {
            if (!n->is_boolean()) return fail(at + "/normalized", "expected true or false");
            out.normalized = n->get<bool>();
        }
        if (!kind.accepts(componentType, out.normalized))
            return fail(at + "/componentType",
                        fmt::format("{} is not read here: expected {}{}", componentType, kind.accepted,
                                    out.normalized ? " (normalized)" : ""));
        std::string actual;
        if (!string(*acc, "type", at, actual)) return false;
        if (actual != kind.type)
            return fail(at + "/type", fmt::format("expected {}, got \"{}\"", kind.type, actual));
        out.components = kind.components;
        if (!integer(*acc, "count", at, 1, kMaxElements, count, true)) return false;
        // Charged per read, not per accessor: ten primitives sharing one accessor of 1,000
        // elements use 10,000 of the budget, because each gets its own copy.
        if (count > elementsLeft_)
            return fail(at + "/count",
                        fmt::format("the model reads more than {} elements in all", kMaxModelElements));
        elementsLeft_ -= count;
        out.count = static_cast<std::size_t>(count);
        const std::size_t element = out.elementSize();
        out.bytes.assign(out.count * element, 0);  // an accessor without a view is all zeros
        if (find(*acc, "bufferView")) {
            std::size_t v = 0;
            View bv;
            if (!index(*acc, "bufferView", at, list("bufferViews").size(), v) || !view(v, bv)) return false;
            std::int64_t offset = 0;
            if (!integer(*acc, "byteOffset", at, 0, static_cast<std::int64_t>(bv.length), offset))
                return false;
            // In a view that interleaves float positions and normals, one element is 12 bytes and
            // the stride 24. Without a byteStride the stride falls back to the element size.
            const std::size_t stride = bv.stride ? bv.stride : element;
            // A stride shorter than an element would make neighbouring elements overlap.
            if (stride < element)
                return fail(
                    fmt::format("/bufferViews/{}/byteStride", v),
                    fmt::format("{} is smaller than one element of {} ({} bytes)", stride, at, element));
            if (!extentFits(static_cast<std::size_t>(offset), stride, out.count, element, bv.length))
                return fail(at, "outside its buffer view");
            // The extent check above covers the last copy, and so the earlier ones as well. memcpy
            // also means that the source offset need not be aligned.
            for (std::size_t i = 0; i < out.count; ++i)
                std::memcpy(out.bytes.data() + i * element, bv.data + offset + i * stride, element);
        }
        return sparse(*acc, at, out);
    }

    /// Applies an accessor's sparse substitution: `count` (index, value) pairs replace elements.
    bool sparse(const Json& acc, const std::string& at, Elements& out) {
        const Json* s = nullptr;
        if (!object(acc, "sparse", at, s)) return false;
        if (!s) return true;
        const std::string sp = at + "/sparse";
        std::int64_t count = 0;
        // Limited to the accessor's own count, since strictly increasing indices cannot name more
        // elements than there are.
        if (!integer(*s, "count", sp, 1, static_cast<std::int64_t>(out.count), count, true)) return false;
        const Json* indices = nullptr;
        const Json* values = nullptr;
        if (!object(*s, "indices", sp, indices) || !object(*s, "values", sp, values)) return false;
        if (!indices || !values) return fail(sp, "needs indices and values");
        std::int64_t indexType = 0;
        if (!integer(*indices, "componentType", sp + "/indices", 0, std::numeric_limits<std::int32_t>::max(),
                     indexType, true))
            return false;
        if (indexType != kUnsignedByte && indexType != kUnsignedShort && indexType != kUnsignedInt)
            return fail(sp + "/indices/componentType", "sparse indices must be unsigned integers");
        // Type, component count and element count must be set before packed() runs, as it derives
        // the byte length from them.
        Elements ids;
        ids.componentType = indexType;
        ids.componentBytes = componentSize(indexType);
        ids.components = 1;
        ids.count = static_cast<std::size_t>(count);
        if (!packed(*indices, sp + "/indices", ids)) return false;
        Elements replacements;
        // The new values have the same layout as the accessor, so an element can be copied over
        // another without conversion.
        replacements.componentType = out.componentType;
        replacements.componentBytes = out.componentBytes;
        replacements.components = out.components;
        replacements.count = ids.count;
        if (!packed(*values, sp + "/values", replacements)) return false;
        const std::size_t element = out.elementSize();
        for (std::size_t i = 0; i < ids.count; ++i) {
            const std::uint32_t target = ids.integer(i);
            // Indices must rise strictly, so an element is replaced at most once. The values 2, 5,
            // 5 fail at the third entry, and with a count of 8 the value 8 is out of range. The
            // range test also guards the write below.
            if (target >= out.count || (i > 0 && target <= ids.integer(i - 1)))
                return fail(sp + "/indices",
                            fmt::format("index {} (value {}) is out of range or not increasing", i, target));
            std::memcpy(out.bytes.data() + std::size_t{target} * element,
                        replacements.bytes.data() + i * element, element);
        }
        return true;
    }

    /// The tightly packed elements of a sparse part (`where` holds bufferView and byteOffset).
    bool packed(const Json& where, const std::string& path, Elements& out) {
        std::size_t v = 0;
        View bv;
        if (!index(where, "bufferView", path, list("bufferViews").size(), v) || !view(v, bv)) return false;
        std::int64_t offset = 0;
        if (!integer(where, "byteOffset", path, 0, static_cast<std::int64_t>(bv.length), offset))
            return false;
        const std::size_t element = out.elementSize();
        if (!extentFits(static_cast<std::size_t>(offset), element, out.count, element, bv.length))
            return fail(path, "outside its buffer view");
        out.bytes.assign(bv.data + offset, bv.data + offset + out.count * element);
        return true;
    }

    // Serves positions and normals alike, so both are mirrored in the same way and normals keep
    // pointing away from the surface.
    bool vec3s(std::size_t a, const std::string& path, std::vector<glm::vec3>& out) {
        Elements e;
        if (!accessor(a, path, kFloatVec3, e)) return false;
        out.resize(e.count);
        for (std::size_t i = 0; i < e.count; ++i)
            out[i] = glm::vec3(-e.component(i, 0), e.component(i, 1), e.component(i, 2));  // mirror x
        return true;
    }

    // Turns v over to fit textures whose row 0 is the bottom of the picture: a glTF v of 0.25,
    // measured from the top, becomes 0.75.
    bool vec2s(std::size_t a, const std::string& path, std::vector<glm::vec2>& out) {
        Elements e;
        if (!accessor(a, path, kTexCoord, e)) return false;
        out.resize(e.count);
        for (std::size_t i = 0; i < e.count; ++i)
            out[i] = glm::vec2(e.component(i, 0), 1.0f - e.component(i, 1));  // glTF's v grows downwards
        return true;
    }

    // Widens byte and short indices to 32 bits. Their range is not tested here; primitive() has
    // validateMeshData do that once the positions are known.
    bool indices(std::size_t a, const std::string& path, std::vector<std::uint32_t>& out) {
        Elements e;
        if (!accessor(a, path, kIndex, e)) return false;
        out.resize(e.count);
        for (std::size_t i = 0; i < e.count; ++i)
            out[i] = e.integer(i);
        return true;
    }

    /// Texture `t` decoded into `model.textures` (once); its index there goes to `out`.
    bool texture(std::size_t t, Model& model, int& out) {
        // The table is sized on first use. `t` must already be checked against the textures list,
        // as material() does, because it indexes the table directly.
        if (textureSlots_.empty()) textureSlots_.assign(list("textures").size(), -1);
        if (textureSlots_[t] >= 0) {
            out = textureSlots_[t];
            return true;
        }
        const std::string tp = fmt::format("/textures/{}", t);
        const Json* tex = nullptr;
        if (!entry("textures", t, tex)) return false;
        if (!find(*tex, "source")) return fail(tp + "/source", "missing (no image this reader can use)");
        std::size_t source = 0;
        if (!index(*tex, "source", tp, list("images").size(), source)) return false;
        // Built apart from the model and added once both image and sampler have been read. The
        // cache is keyed by texture and not by image, so two textures that share an image decode
        // it twice and can differ in their sampler.
        ModelTexture result;
        if (!image(source, result.image)) return false;
        if (find(*tex, "sampler")) {
            std::size_t s = 0;
            if (!index(*tex, "sampler", tp, list("samplers").size(), s) || !sampler(s, result)) return false;
        }
        // The slot takes the size before the push, which is the position the new texture will
        // have: the first one decoded gets 0 whatever its glTF index.
        out = textureSlots_[t] = static_cast<int>(model.textures.size());
        model.textures.push_back(std::move(result));
        return true;
    }

    // Decodes straight from the view's bytes under decodeImage's default pixel limit.
    bool image(std::size_t i, Image& out) {
        const std::string ip = fmt::format("/images/{}", i);
        const Json* img = nullptr;
        if (!entry("images", i, img)) return false;
        if (find(*img, "uri")) return fail(ip + "/uri", "only images stored in the binary chunk are read");
        std::string mime;
        if (!string(*img, "mimeType", ip, mime)) return false;
        if (mime != "image/png" && mime != "image/jpeg")
            return fail(ip + "/mimeType", fmt::format("expected image/png or image/jpeg, got \"{}\"", mime));
        std::size_t v = 0;
        View bv;
        if (!index(*img, "bufferView", ip, list("bufferViews").size(), v) || !view(v, bv)) return false;
        std::string problem;
        if (!decodeImage(bv.data, bv.length, fmt::format("{} {}", label_, ip), out, problem)) {
            // Taken as it is instead of through fail(), because the label passed to decodeImage
            // already names the file and the JSON path.
            error = problem;
            return false;
        }
        return true;
    }

    bool sampler(std::size_t s, ModelTexture& out) {
        const std::string sp = fmt::format("/samplers/{}", s);
        const Json* smp = nullptr;
        if (!entry("samplers", s, smp)) return false;
        // Zero stands for an absent member in the tests below.
        std::int64_t mag = 0, min = 0, wrapS = 0, wrapT = 0;
        constexpr std::int64_t kMaxEnum = std::numeric_limits<std::int32_t>::max();
        if (!integer(*smp, "magFilter", sp, 0, kMaxEnum, mag) ||
            !integer(*smp, "minFilter", sp, 0, kMaxEnum, min) ||
            !integer(*smp, "wrapS", sp, 0, kMaxEnum, wrapS) ||
            !integer(*smp, "wrapT", sp, 0, kMaxEnum, wrapT))
            return false;
        out.nearest = mag == kNearest;
        out.mipmaps = min == 0 || min >= 9984;  // absent, or one of the four mipmapped filters
        // One flag covers both axes, so clamping needs both of them to ask for it. A sampler that
        // clamps just one axis repeats on both, and a mirrored repeat is treated as a plain one.
        out.repeat = !(wrapS == kClampToEdge && wrapT == kClampToEdge);
        return true;
    }

    bool material(const Json& prim, const std::string& path, Model& model, ModelPrimitive& out) {
        // A primitive without a material keeps the defaults of ModelPrimitive. Likewise, members
        // missing from a material leave their defaults in place.
        if (!find(prim, "material")) return true;
        std::size_t m = 0;
        if (!index(prim, "material", path, list("materials").size(), m)) return false;
        const std::string mp = fmt::format("/materials/{}", m);
        const Json* mat = nullptr;
        if (!entry("materials", m, mat) || !string(*mat, "name", mp, out.material)) return false;
        const Json* pbr = nullptr;
        if (!object(*mat, "pbrMetallicRoughness", mp, pbr)) return false;
        if (pbr) {
            const std::string pp = mp + "/pbrMetallicRoughness";
            if (!numbers(*pbr, "baseColorFactor", pp, glm::value_ptr(out.baseColour), 4)) return false;
            const Json* info = nullptr;
            if (!object(*pbr, "baseColorTexture", pp, info)) return false;
            if (info) {
                const std::string tp = pp + "/baseColorTexture";
                std::size_t t = 0;
                std::int64_t texCoord = 0;
                if (!index(*info, "index", tp, list("textures").size(), t) ||
                    !integer(*info, "texCoord", tp, 0, std::numeric_limits<std::int32_t>::max(), texCoord))
                    return false;
                if (texCoord != 0)
                    return fail(tp + "/texCoord", "only texture coordinates 0 (TEXCOORD_0) are read");
                // Primitives that use the same texture receive the same index, because texture()
                // remembers what it has decoded.
                if (!texture(t, model, out.baseColourTexture)) return false;
            }
        }
        return numbers(*mat, "emissiveFactor", mp, glm::value_ptr(out.emissive), 3);
    }

    // Reads the geometry, then brings it to the engine's conventions, checks it and adds the
    // material. The order of the last steps is significant: triples are formed before corners are
    // swapped, validation precedes the use of indices by computeNormals, and normals are computed
    // from the swapped winding so that they point outwards.
    bool primitive(const Json& prim, const std::string& path, Model& model, const std::string& meshName,
                   ModelPrimitive& out) {
        if (!prim.is_object()) return fail(path, "expected an object");
        std::int64_t mode = kTriangles;
        if (!integer(prim, "mode", path, 0, 6, mode)) return false;
        if (mode != kTriangles) return fail(path + "/mode", "only triangle lists are read");
        const Json* attrs = nullptr;
        if (!object(prim, "attributes", path, attrs)) return false;
        if (!attrs) return fail(path + "/attributes", "missing");
        const std::string ap = path + "/attributes";
        const std::size_t accessorCount = list("accessors").size();
        std::size_t a = 0;
        MeshData& mesh = out.mesh;
        mesh.name = meshName;
        if (!index(*attrs, "POSITION", ap, accessorCount, a) || !vec3s(a, ap + "/POSITION", mesh.positions))
            return false;
        if (find(*attrs, "NORMAL") &&
            (!index(*attrs, "NORMAL", ap, accessorCount, a) || !vec3s(a, ap + "/NORMAL", mesh.normals)))
            return false;
        if (find(*attrs, "TEXCOORD_0") &&
            (!index(*attrs, "TEXCOORD_0", ap, accessorCount, a) || !vec2s(a, ap + "/TEXCOORD_0", mesh.uvs)))
            return false;
        if (find(prim, "indices")) {
            if (!index(prim, "indices", path, accessorCount, a) ||
                !indices(a, path + "/indices", mesh.indices))
                return false;
        } else {
            // Without indices the vertices form triangles in the order given, so six positions get
            // the indices 0 to 5.
            mesh.indices.resize(mesh.positions.size());
            for (std::size_t i = 0; i < mesh.indices.size(); ++i)
                mesh.indices[i] = static_cast<std::uint32_t>(i);
        }
        if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size())
            return fail(ap + "/NORMAL", "count differs from POSITION");
        if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.positions.size())
            return fail(ap + "/TEXCOORD_0", "count differs from POSITION");
        // The swap below touches t + 1 and t + 2, so it would run past the end on an incomplete
        // triple. The triangle 0, 1, 2 comes out of it as 0, 2, 1.
        if (mesh.indices.size() % 3 != 0) return fail(path + "/indices", "not a whole number of triangles");
        // Mirroring x reverses the winding: swap two corners to keep front faces in front.
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
            std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
        if (std::string bad = validateMeshData(mesh); !bad.empty()) return fail(path, bad);
        if (mesh.normals.empty()) computeNormals(mesh);
        return material(prim, path, model, out);
    }

    bool meshes(Model& model) {
        const Json& l = list("meshes");
        // Sized in advance so that an index into model.meshes equals the glTF mesh index, which
        // nodes() relies on, and so that the reference taken in the loop stays valid.
        model.meshes.resize(l.size());
        for (std::size_t m = 0; m < l.size(); ++m) {
            const std::string path = fmt::format("/meshes/{}", m);
            const Json* j = nullptr;
            if (!entry("meshes", m, j)) return false;
            ModelMesh& mesh = model.meshes[m];
            mesh.name = fmt::format("mesh{}", m);
            if (!string(*j, "name", path, mesh.name)) return false;
            const Json* prims = find(*j, "primitives");
            if (!prims || !prims->is_array() || prims->empty())
                return fail(path + "/primitives", "expected a list of primitives");
            mesh.primitives.resize(prims->size());
            for (std::size_t p = 0; p < prims->size(); ++p) {
                if (!primitive((*prims)[p], fmt::format("{}/primitives/{}", path, p), model, mesh.name,
                               mesh.primitives[p]))
                    return false;
            }
        }
        return true;
    }

    /// A node's transform: translation, rotation and scale, or a matrix (decomposed), in glTF
    /// axes turned into the engine's by mirroring x.
    bool transform(const Json& j, const std::string& path, ModelNode& node) {
        glm::vec3 t(0.0f), s(1.0f);
        glm::vec4 r(0.0f, 0.0f, 0.0f, 1.0f);  // x, y, z, w
        if (find(j, "matrix")) {
            // A matrix already holds the whole transform, so combining it with separate parts
            // would be ambiguous.
            if (find(j, "translation") || find(j, "rotation") || find(j, "scale"))
                return fail(path + "/matrix",
                            "a node has a matrix or translation, rotation and scale, not both");
            glm::mat4 matrix(1.0f);
            // The 16 numbers go directly into the matrix's memory, which works because glTF and
            // glm both store matrices column by column.
            if (!numbers(j, "matrix", path, glm::value_ptr(matrix), 16)) return false;
            if (!decompose(matrix, t, r, s))
                return fail(path + "/matrix", "not a rotation, scale and translation");
        } else if (!numbers(j, "translation", path, glm::value_ptr(t), 3) ||
                   !numbers(j, "rotation", path, glm::value_ptr(r), 4) ||
                   !numbers(j, "scale", path, glm::value_ptr(s), 3)) {
            return false;
        }
        const float length = glm::length(r);
        // Written as a negated comparison so that a NaN length fails as well. Huge components can
        // square to infinity, which the second test catches. Lengths other than 1 are accepted and
        // normalised, so (0, 0, 0, 2) becomes the identity.
        if (!(length > 1e-6f) || !std::isfinite(length))
            return fail(path + "/rotation", "not a unit quaternion");
        r /= length;
        node.translation = {-t.x, t.y, t.z};
        node.rotation =
            glm::quat(r.w, r.x, -r.y, -r.z);  // mirroring x turns (x, y, z, w) into (x, -y, -z, w)
        // The scale needs no change: mirroring applies a sign flip in x on both sides of the
        // transform, and the two cancel in a diagonal matrix.
        node.scale = s;
        return true;
    }

    /// Splits an affine matrix without shear into translation, rotation (x, y, z, w) and scale.
    static bool decompose(const glm::mat4& m, glm::vec3& t, glm::vec4& r, glm::vec3& s) {
        // The fourth row must be exactly 0, 0, 0, 1; anything else is a projection, which
        // translation, rotation and scale cannot express.
        if (m[0][3] != 0.0f || m[1][3] != 0.0f || m[2][3] != 0.0f || m[3][3] != 1.0f) return false;
        t = glm::vec3(m[3]);
        glm::mat3 basis(m);
        // The column lengths are the scale factors as long as there is no shear.
        s = {glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])};
        // A zero column would lead to a division by zero below and leaves the rotation undefined.
        if (!(s.x > 0.0f && s.y > 0.0f && s.z > 0.0f)) return false;
        // A negative determinant means a reflection, which no quaternion can hold, so it is moved
        // into the x scale. For the diagonal 1, 1, -1 this gives the scale (-1, 1, 1), and the
        // remaining basis -1, 1, -1 is a half turn about y.
        if (glm::determinant(basis) < 0.0f) s.x = -s.x;
        for (int c = 0; c < 3; ++c)
            basis[c] /= s[c];
        const glm::quat q = glm::quat_cast(basis);
        r = {q.x, q.y, q.z, q.w};
        // quat_cast gives a result even for columns that are not perpendicular. Turning the
        // quaternion back into a matrix and comparing columns, with 0.001 allowed for rounding,
        // exposes such a basis.
        const glm::mat3 rebuilt = glm::mat3_cast(q);
        for (int c = 0; c < 3; ++c)
            if (glm::length(rebuilt[c] - basis[c]) > 1e-3f) return false;  // sheared
        return true;
    }

    // Works in two passes. The first fills names, meshes and transforms and proves that every
    // entry is an object; the second links children to parents, which may lie later in the list. A
    // negative parent marks a root.
    bool nodes(Model& model) {
        const Json& l = list("nodes");
        model.nodes.resize(l.size());
        for (std::size_t n = 0; n < l.size(); ++n) {
            const std::string path = fmt::format("/nodes/{}", n);
            const Json* j = nullptr;
            if (!entry("nodes", n, j)) return false;
            ModelNode& node = model.nodes[n];
            node.name = fmt::format("node{}", n);
            if (!string(*j, "name", path, node.name)) return false;
            if (find(*j, "mesh")) {
                std::size_t m = 0;
                if (!index(*j, "mesh", path, model.meshes.size(), m)) return false;
                node.mesh = static_cast<int>(m);
            }
            if (!transform(*j, path, node)) return false;
        }
        for (std::size_t n = 0; n < l.size(); ++n) {
            const Json* children = find(l[n], "children");
            if (!children) continue;
            if (!children->is_array()) return fail(fmt::format("/nodes/{}/children", n), "expected an array");
            for (std::size_t c = 0; c < children->size(); ++c) {
                std::int64_t child = 0;
                // The parent test makes a second claim on a node an error, whether it comes from
                // another node or from a child listed twice. A node naming itself is caught here,
                // while longer loops are left to acyclic().
                if (!toInteger((*children)[c], 0, static_cast<std::int64_t>(l.size()) - 1, child) ||
                    model.nodes[static_cast<std::size_t>(child)].parent >= 0 ||
                    static_cast<std::size_t>(child) == n)
                    return fail(fmt::format("/nodes/{}/children/{}", n, c),
                                "not a node index, or a node with two parents");
                model.nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(n);
            }
        }
        return acyclic(model);
    }

    /// Every node reaches a root through its parents. Each node is walked once: a walk stops at a
    /// node already known to reach a root, and meeting a node of the current walk is a cycle.
    bool acyclic(const Model& model) {
        enum : std::uint8_t { kUnseen, kWalking, kRooted };
        std::vector<std::uint8_t> state(model.nodes.size(), kUnseen);
        std::vector<std::size_t> walk;
        for (std::size_t n = 0; n < model.nodes.size(); ++n) {
            walk.clear();
            int at = static_cast<int>(n);
            // For nodes 0 and 1 that are each other's parent, the walk marks 0, then 1, and comes
            // back to 0 while it is still marked as walking, which is the cycle. In a plain chain
            // the walk ends at a negative parent or at a node settled earlier.
            while (at >= 0 && state[static_cast<std::size_t>(at)] == kUnseen) {
                state[static_cast<std::size_t>(at)] = kWalking;
                walk.push_back(static_cast<std::size_t>(at));
                at = model.nodes[static_cast<std::size_t>(at)].parent;
            }
            if (at >= 0 && state[static_cast<std::size_t>(at)] == kWalking)
                return fail(fmt::format("/nodes/{}", at), "is its own ancestor (the node tree has a cycle)");
            // Settling the whole walk at once keeps the total work proportional to the number of
            // nodes, and ensures that a walking mark met later belongs to the current walk.
            for (std::size_t w : walk)
                state[w] = kRooted;
        }
        return true;
    }

    /// The nodes of the default scene and their descendants (every node without scenes).
    bool scene(Model& model) {
        const Json& scenes = list("scenes");
        // Without scenes every node starts as shown, so whichever root a walk ends at gives a
        // positive answer. The entries of nodes that have a parent are not consulted.
        std::vector<std::uint8_t> rootShown(model.nodes.size(), scenes.empty() ? 1 : 0);
        if (!scenes.empty()) {
            // When the document names no default scene, the first one is used.
            std::int64_t s = 0;
            if (!integer(doc_, "scene", "", 0, static_cast<std::int64_t>(scenes.size()) - 1, s)) return false;
            const std::string sp = fmt::format("/scenes/{}", s);
            const Json* j = nullptr;
            if (!entry("scenes", static_cast<std::size_t>(s), j)) return false;
            const Json* roots = find(*j, "nodes");
            if (roots && !roots->is_array()) return fail(sp + "/nodes", "expected an array");
            // A scene without a nodes list is valid and shows nothing.
            for (std::size_t i = 0; roots && i < roots->size(); ++i) {
                std::int64_t n = 0;
                // With no nodes the upper bound is -1, so any entry is refused. Nodes with a
                // parent are refused because they are reached through their root.
                if (!toInteger((*roots)[i], 0, static_cast<std::int64_t>(model.nodes.size()) - 1, n) ||
                    model.nodes[static_cast<std::size_t>(n)].parent >= 0)
                    return fail(fmt::format("{}/nodes/{}", sp, i), "not the index of a root node");
                rootShown[static_cast<std::size_t>(n)] = 1;
            }
        }
        // A node is shown when its root is; each node's answer is found once (the tree is acyclic).
        std::vector<std::int8_t> shownNode(model.nodes.size(), -1);
        std::vector<std::size_t> walk;
        for (std::size_t n = 0; n < model.nodes.size(); ++n) {
            walk.clear();
            std::size_t at = n;
            // Climbs until it meets a node whose answer is known or a root, then hands that answer
            // to the nodes passed on the way. This ends because nodes() has already rejected
            // cycles.
            while (shownNode[at] < 0 && model.nodes[at].parent >= 0) {
                walk.push_back(at);
                at = static_cast<std::size_t>(model.nodes[at].parent);
            }
            if (shownNode[at] < 0) shownNode[at] = static_cast<std::int8_t>(rootShown[at]);
            for (std::size_t w : walk)
                shownNode[w] = shownNode[at];
            // Nodes are appended in ascending index order, not in the order of the scene's list or
            // of the tree.
            if (shownNode[n]) model.shown.push_back(static_cast<int>(n));
        }
        return true;
    }

    const Json& doc_;
    std::span<const std::uint8_t> bin_;
    const std::string& label_;
    // Shared by the reads of one Reader and never refilled, so a Reader is good for a single
    // document.
    std::int64_t elementsLeft_ = kMaxModelElements;
    std::vector<int> textureSlots_;  ///< glTF texture index to Model::textures index, -1 not read yet
};

}  // namespace

// Applied to a point from right to left: scale first, then rotation, then translation.
glm::mat4 ModelNode::localMatrix() const {
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// When names repeat, the first mesh wins; null means that none matched. The pointer refers into
// `meshes` and becomes invalid when that vector is changed or the model is destroyed.
const ModelMesh* Model::findMesh(std::string_view name) const {
    for (const ModelMesh& m : meshes) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

// Parents are multiplied on the left, so for a node with parent P and grandparent G the result is
// G * P * node. The climb ends because parseGlb accepts no cycles; a model linked by hand must
// keep that rule. An index past the end makes at() throw std::out_of_range.
glm::mat4 Model::nodeToModel(std::size_t node) const {
    glm::mat4 m = nodes.at(node).localMatrix();
    for (int p = nodes[node].parent; p >= 0; p = nodes[static_cast<std::size_t>(p)].parent)
        m = nodes[static_cast<std::size_t>(p)].localMatrix() * m;
    return m;
}

bool parseGlb(std::span<const std::uint8_t> bytes, const std::string& label, Model& out, std::string& error) {
    // Cleared at the start, so a failure in the container checks cannot leave an earlier model in
    // `out`.
    out = Model{};
    // 20 bytes are the 12-byte file header plus the 8-byte header of a first chunk. The size is
    // tested first because readU32 does no checking itself.
    if (bytes.size() < 20 || readU32(bytes, 0) != kMagic) {
        error = label + ": not a binary glTF file";
        return false;
    }
    if (readU32(bytes, 4) != 2) {
        error = fmt::format("{}: glTF version {} (2 is read)", label, readU32(bytes, 4));
        return false;
    }
    // The smaller of the declared and the real length bounds the chunk loop, so bytes after the
    // declared end are ignored and an overstated length cannot lead past the buffer.
    const std::size_t total = std::min<std::size_t>(readU32(bytes, 8), bytes.size());
    std::span<const std::uint8_t> json, bin;
    // Chunks start after the 12-byte header, and each has a length and a type in front of its
    // data. A chunk of 100 bytes at 12 puts the next header at 12 + 8 + 100 = 120. Fewer than 8
    // bytes left over end the loop quietly.
    for (std::size_t at = 12; at + 8 <= total;) {
        const std::size_t length = readU32(bytes, at);
        const std::uint32_t type = readU32(bytes, at + 4);
        // The loop condition guarantees at + 8 <= total, so the subtraction cannot wrap.
        if (length > total - at - 8) {
            error = fmt::format("{}: chunk at byte {} runs past the end of the file", label, at);
            return false;
        }
        const auto chunk = bytes.subspan(at + 8, length);
        // The first chunk of a kind that holds data is kept. Later ones and unknown types are
        // skipped, and without a binary chunk `bin` stays empty, so any buffer view is then
        // refused.
        if (type == kChunkJson && json.empty()) json = chunk;
        if (type == kChunkBin && bin.empty()) bin = chunk;
        at += 8 + length;
    }
    if (json.empty()) {
        error = label + ": no JSON chunk";
        return false;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested next.
    const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = label + ": the JSON chunk is not a JSON object";
        return false;
    }
    Reader reader(doc, bin, label);
    if (!reader.read(out)) {
        error = reader.error;
        // Meshes and textures read before the failure are dropped, so the caller never sees a
        // partial model.
        out = Model{};
        return false;
    }
    return true;
}

// Reads the whole file into memory before parsing. The buffer can go when this function returns,
// because the model keeps its own copies of vertex data and decoded pixels. The path serves as the
// label in parse errors.
bool loadModelFile(const std::filesystem::path& path, Model& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseGlb(bytes, path.string(), out, error);
}

}  // namespace engine::render
