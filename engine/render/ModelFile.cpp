/*
 * Turns a binary glTF file into a Model in two stages. loadModelFile reads the bytes and parseGlb
 * splits them into a JSON chunk and a binary chunk; a Reader then walks the JSON, meshes first and
 * nodes second, because a node's mesh index is checked against the meshes already read. Vertex
 * data is reached through accessor, which resolves a JSON accessor to a pointer, count and stride
 * for vec3s, vec2s and indices to copy from. A failed check stores its message in the reader and
 * returns false up the call chain, and parseGlb then empties the model.
 */
#include "engine/render/ModelFile.h"

#include <cstring>
#include <fstream>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::render {

namespace {

using Json = nlohmann::json;

constexpr std::uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;
// Component types as accessors give them in the JSON. The accessor method derives the byte size of
// a component from these values.
constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
// The primitive mode for separate triangles, also assumed when a primitive gives no mode.
constexpr int kTriangles = 4;
/// Larger models are refused rather than read.
constexpr std::size_t kMaxElements = 4'000'000;

// Copies four bytes in the host's byte order, with memcpy because the offset need not be aligned.
// Nothing is checked here, so the caller must make sure that at + 4 does not pass the end.
std::uint32_t readU32(std::span<const std::uint8_t> b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

/// Reads a glTF document: each getter checks its JSON path and fails with a message naming it.
class Reader {
public:
    // The document and the label are held by reference and the bytes as a span, so all three must
    // outlive the reader.
    Reader(const Json& doc, std::span<const std::uint8_t> bin, const std::string& label)
        : doc_(doc), bin_(bin), label_(label) {}

    // Message of the last failed check; it means something only after a method has returned false.
    std::string error;

    // Always returns false, so that a check can record its message and leave in one return
    // statement.
    bool fail(const std::string& path, const std::string& what) {
        error = fmt::format("{} {}: {}", label_, path, what);
        return false;
    }

    /// An integer member of `j` (at `path`) in [0, limit).
    bool index(const Json& j, const char* key, const std::string& path, std::size_t limit, std::size_t& out) {
        auto it = j.find(key);
        // Negative numbers and fractions such as 2.0 are not unsigned integers in the parsed JSON,
        // so they are refused here along with a missing key.
        if (it == j.end() || !it->is_number_unsigned()) return fail(path + "/" + key, "expected an index");
        out = it->get<std::size_t>();
        // A limit of 0, as for an absent list, refuses every index. The value is already in out at
        // this point, so callers must not use it after a failure.
        if (out >= limit)
            return fail(path + "/" + key, fmt::format("index {} out of range ({})", out, limit));
        return true;
    }

    const Json& array(const char* key) const {
        // A missing or mistyped list reads as empty, which lets callers loop over it or use its
        // size as a limit without a special case. It is static because the method returns a
        // reference.
        static const Json empty = Json::array();
        auto it = doc_.find(key);
        return it != doc_.end() && it->is_array() ? *it : empty;
    }

    /// The bytes of accessor `a` with `components` per element of `componentType`; the element
    /// count goes to `count`, the stride between elements to `stride`.
    bool accessor(std::size_t a, int componentType, int components, const std::string& path,
                  const std::uint8_t*& data, std::size_t& count, std::size_t& stride) {
        const Json& accessors = array("accessors");
        const std::string at = fmt::format("/accessors/{}", a);
        if (a >= accessors.size()) return fail(path, fmt::format("accessor {} does not exist", a));
        const Json& acc = accessors[a];
        if (acc.value("componentType", 0) != componentType)
            return fail(at + "/componentType", "unsupported component type");
        // Indexed by the number of components, so components must be 1 to 4; the empty entry only
        // fills slot 0.
        static const char* kTypes[] = {"", "SCALAR", "VEC2", "VEC3", "VEC4"};
        if (acc.value("type", std::string()) != kTypes[components])
            return fail(at + "/type", fmt::format("expected {}", kTypes[components]));
        count = acc.value("count", std::size_t{0});
        // Refusing 0 also keeps count - 1 below from wrapping around.
        if (count == 0 || count > kMaxElements) return fail(at + "/count", "empty or too large");
        std::size_t view = 0;
        const Json& views = array("bufferViews");
        if (!index(acc, "bufferView", at, views.size(), view)) return false;
        const Json& bv = views[view];
        const std::string vp = fmt::format("/bufferViews/{}", view);
        if (bv.value("buffer", 0) != 0) return fail(vp + "/buffer", "only the binary chunk is read");
        // Float and unsigned int both fall into the last case with 4 bytes.
        const std::size_t componentSize = componentType == kUnsignedByte    ? 1
                                          : componentType == kUnsignedShort ? 2
                                                                            : 4;
        const std::size_t elementSize = componentSize * static_cast<std::size_t>(components);
        // Without a byteStride the elements are tightly packed: a VEC3 of floats then advances by
        // 3 * 4 = 12 bytes. A larger stride lets several attributes be interleaved in one view.
        stride = bv.value("byteStride", elementSize);
        if (stride < elementSize) return fail(vp + "/byteStride", "smaller than one element");
        const std::size_t viewOffset = bv.value("byteOffset", std::size_t{0});
        const std::size_t viewLength = bv.value("byteLength", std::size_t{0});
        const std::size_t accOffset = acc.value("byteOffset", std::size_t{0});
        // The offset is tested first, so the subtraction cannot go below zero.
        if (viewOffset > bin_.size() || viewLength > bin_.size() - viewOffset)
            return fail(vp, "outside the binary chunk");
        // The last element needs only its own bytes, not a whole stride: three VEC3 floats at
        // stride 32 and offset 0 need 32 * 2 + 12 = 76 bytes, not 96.
        const std::size_t needed = accOffset + stride * (count - 1) + elementSize;
        if (accOffset > viewLength || needed > viewLength) return fail(at, "outside its buffer view");
        // Points into the binary chunk without copying, so it is valid only as long as the bytes
        // given to parseGlb.
        data = bin_.data() + viewOffset + accOffset;
        return true;
    }

    // Serves both positions and normals, which must be mirrored alike to stay consistent: (1, 2,
    // 3) becomes (-1, 2, 3).
    bool vec3s(std::size_t a, const std::string& path, std::vector<glm::vec3>& out) {
        const std::uint8_t* data = nullptr;
        std::size_t count = 0, stride = 0;
        if (!accessor(a, kFloat, 3, path, data, count, stride)) return false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            float v[3];
            // Elements are copied out because their address need not be aligned for a float.
            std::memcpy(v, data + i * stride, sizeof v);
            out[i] = glm::vec3(-v[0], v[1], v[2]);  // right-handed to the engine's axes
        }
        return true;
    }

    // Flips v while copying, so a stored (0.25, 0.25) comes out as (0.25, 0.75).
    bool vec2s(std::size_t a, const std::string& path, std::vector<glm::vec2>& out) {
        const std::uint8_t* data = nullptr;
        std::size_t count = 0, stride = 0;
        if (!accessor(a, kFloat, 2, path, data, count, stride)) return false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            float v[2];
            std::memcpy(v, data + i * stride, sizeof v);
            out[i] = glm::vec2(v[0], 1.0f - v[1]);  // glTF's v grows downwards
        }
        return true;
    }

    // Widens 8-bit and 16-bit indices to 32 bits. Their order is kept, since mirroring x in vec3s
    // already reverses the winding; swapping indices as well would turn the faces back.
    bool indices(std::size_t a, const std::string& path, std::vector<std::uint32_t>& out) {
        const Json& accessors = array("accessors");
        if (a >= accessors.size()) return fail(path, fmt::format("accessor {} does not exist", a));
        // Three types are allowed, so the type is looked up first and then handed to accessor,
        // which uses it for the element size. That is why the accessor's existence is tested here
        // too.
        const int type = accessors[a].value("componentType", 0);
        if (type != kUnsignedByte && type != kUnsignedShort && type != kUnsignedInt)
            return fail(fmt::format("/accessors/{}/componentType", a), "indices must be unsigned integers");
        const std::uint8_t* data = nullptr;
        std::size_t count = 0, stride = 0;
        if (!accessor(a, type, 1, path, data, count, stride)) return false;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = data + i * stride;
            if (type == kUnsignedByte) {
                out[i] = *p;
            } else if (type == kUnsignedShort) {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                out[i] = v;
            } else {
                std::memcpy(&out[i], p, 4);
            }
        }
        return true;
    }

    // Copies the material's name and factors into the primitive. Whatever is absent keeps the
    // ModelPrimitive default: no name, a base colour of all ones and no emission.
    bool material(const Json& prim, const std::string& path, ModelPrimitive& out) {
        if (!prim.contains("material")) return true;
        std::size_t m = 0;
        const Json& materials = array("materials");
        if (!index(prim, "material", path, materials.size(), m)) return false;
        const Json& mat = materials[m];
        out.material = mat.value("name", std::string());
        const std::string mp = fmt::format("/materials/{}", m);
        if (auto pbr = mat.find("pbrMetallicRoughness"); pbr != mat.end()) {
            if (auto c = pbr->find("baseColorFactor"); c != pbr->end()) {
                if (!c->is_array() || c->size() != 4)
                    return fail(mp + "/pbrMetallicRoughness/baseColorFactor", "expected 4 numbers");
                for (int i = 0; i < 4; ++i)
                    out.baseColour[i] = (*c)[static_cast<std::size_t>(i)].get<float>();
            }
        }
        if (auto e = mat.find("emissiveFactor"); e != mat.end()) {
            if (!e->is_array() || e->size() != 3) return fail(mp + "/emissiveFactor", "expected 3 numbers");
            for (int i = 0; i < 3; ++i)
                out.emissive[i] = (*e)[static_cast<std::size_t>(i)].get<float>();
        }
        return true;
    }

    // Fills one primitive in a fixed order: positions first, since generated indices take their
    // number from them, then the optional attributes, then the checks across arrays, and the
    // material last.
    bool primitive(const Json& prim, const std::string& path, const std::string& meshName,
                   ModelPrimitive& out) {
        if (prim.value("mode", kTriangles) != kTriangles)
            return fail(path + "/mode", "only triangle lists are read");
        auto attrs = prim.find("attributes");
        if (attrs == prim.end() || !attrs->is_object()) return fail(path + "/attributes", "missing");
        const std::size_t accessorCount = array("accessors").size();
        std::size_t a = 0;
        if (!index(*attrs, "POSITION", path + "/attributes", accessorCount, a)) return false;
        MeshData& mesh = out.mesh;
        mesh.name = meshName;
        if (!vec3s(a, path + "/attributes/POSITION", mesh.positions)) return false;
        if (attrs->contains("NORMAL")) {
            if (!index(*attrs, "NORMAL", path + "/attributes", accessorCount, a)) return false;
            if (!vec3s(a, path + "/attributes/NORMAL", mesh.normals)) return false;
        }
        if (attrs->contains("TEXCOORD_0")) {
            if (!index(*attrs, "TEXCOORD_0", path + "/attributes", accessorCount, a)) return false;
            if (!vec2s(a, path + "/attributes/TEXCOORD_0", mesh.uvs)) return false;
        }
        if (prim.contains("indices")) {
            if (!index(prim, "indices", path, accessorCount, a)) return false;
            if (!indices(a, path + "/indices", mesh.indices)) return false;
        } else {
            // Without an index list the vertices are used in file order, so six positions give the
            // triangles 0, 1, 2 and 3, 4, 5.
            mesh.indices.resize(mesh.positions.size());
            for (std::size_t i = 0; i < mesh.indices.size(); ++i)
                mesh.indices[i] = static_cast<std::uint32_t>(i);
        }
        // An empty array means that the attribute was absent, which is allowed; one that is
        // present must have an entry for each vertex.
        if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size())
            return fail(path + "/attributes/NORMAL", "count differs from POSITION");
        if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.positions.size())
            return fail(path + "/attributes/TEXCOORD_0", "count differs from POSITION");
        if (mesh.indices.size() % 3 != 0) return fail(path + "/indices", "not a whole number of triangles");
        // Comes before computeNormals, so that normals are worked out only for a mesh that has
        // passed validation.
        if (std::string bad = validateMeshData(mesh); !bad.empty()) return fail(path, bad);
        if (mesh.normals.empty()) computeNormals(mesh);
        return material(prim, path, out);
    }

    // Keeps the file's order, so a glTF mesh index is also an index into model.meshes; nodes
    // relies on this. Unnamed meshes are called mesh0, mesh1 and so on by position.
    bool meshes(Model& model) {
        const Json& list = array("meshes");
        model.meshes.resize(list.size());
        for (std::size_t m = 0; m < list.size(); ++m) {
            const std::string path = fmt::format("/meshes/{}", m);
            ModelMesh& mesh = model.meshes[m];
            mesh.name = list[m].value("name", fmt::format("mesh{}", m));
            auto prims = list[m].find("primitives");
            if (prims == list[m].end() || !prims->is_array() || prims->empty())
                return fail(path + "/primitives", "expected a list of primitives");
            mesh.primitives.resize(prims->size());
            for (std::size_t p = 0; p < prims->size(); ++p) {
                if (!primitive((*prims)[p], fmt::format("{}/primitives/{}", path, p), mesh.name,
                               mesh.primitives[p]))
                    return false;
            }
        }
        return true;
    }

    // Must run after meshes, because model.meshes.size() is the limit for mesh references. The
    // first pass fills in each node, and the second turns the glTF child lists into parent
    // indices.
    bool nodes(Model& model) {
        const Json& list = array("nodes");
        model.nodes.resize(list.size());
        for (std::size_t n = 0; n < list.size(); ++n) {
            const Json& j = list[n];
            const std::string path = fmt::format("/nodes/{}", n);
            ModelNode& node = model.nodes[n];
            node.name = j.value("name", fmt::format("node{}", n));
            if (j.contains("mesh")) {
                std::size_t m = 0;
                if (!index(j, "mesh", path, model.meshes.size(), m)) return false;
                node.mesh = static_cast<int>(m);
            }
            // Moves the node by the mirrored x, to match the mirrored vertices. The default stays
            // unless there is an array of exactly three entries.
            if (auto t = j.find("translation"); t != j.end() && t->is_array() && t->size() == 3)
                node.translation = {-(*t)[0].get<float>(), (*t)[1].get<float>(), (*t)[2].get<float>()};
            // glTF stores x, y, z, w, but the glm constructor takes w first. A turn about y of (0,
            // 0.707, 0, 0.707) becomes (0, -0.707, 0, 0.707), the same angle the other way.
            if (auto r = j.find("rotation"); r != j.end() && r->is_array() && r->size() == 4) {
                // Mirroring x turns a rotation (x, y, z, w) into (x, -y, -z, w).
                node.rotation = glm::quat((*r)[3].get<float>(), (*r)[0].get<float>(), -(*r)[1].get<float>(),
                                          -(*r)[2].get<float>());
            }
            // Scale needs no sign change, since stretching along x is the same before and after
            // mirroring x.
            if (auto s = j.find("scale"); s != j.end() && s->is_array() && s->size() == 3)
                node.scale = {(*s)[0].get<float>(), (*s)[1].get<float>(), (*s)[2].get<float>()};
        }
        for (std::size_t n = 0; n < list.size(); ++n) {
            auto children = list[n].find("children");
            if (children == list[n].end()) continue;
            for (std::size_t c = 0; c < children->size(); ++c) {
                const Json& child = (*children)[c];
                // The order of the tests matters: the value is converted only once it is known to
                // be unsigned, and used as a subscript only once it is in range. A parent already
                // set means a second claim on the child, so listing it twice under one node fails
                // too.
                if (!child.is_number_unsigned() || child.get<std::size_t>() >= model.nodes.size() ||
                    model.nodes[child.get<std::size_t>()].parent >= 0 || child.get<std::size_t>() == n)
                    return fail(fmt::format("/nodes/{}/children/{}", n, c),
                                "not a node index, or a node with two parents");
                model.nodes[child.get<std::size_t>()].parent = static_cast<int>(n);
            }
        }
        return true;
    }

private:
    const Json& doc_;
    std::span<const std::uint8_t> bin_;
    const std::string& label_;
};

}  // namespace

// Compares names exactly and returns the first match when several meshes share a name. The pointer
// refers into meshes and is lost when that vector reallocates.
const ModelMesh* Model::findMesh(std::string_view name) const {
    for (const ModelMesh& m : meshes) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

// The model is emptied at the start, so a failure never leaves the previous contents in out.
bool parseGlb(std::span<const std::uint8_t> bytes, const std::string& label, Model& out, std::string& error) {
    out = Model{};
    // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk.
    if (bytes.size() < 20 || readU32(bytes, 0) != kMagic) {
        error = label + ": not a binary glTF file";
        return false;
    }
    if (readU32(bytes, 4) != 2) {
        error = fmt::format("{}: glTF version {} (2 is read)", label, readU32(bytes, 4));
        return false;
    }
    // Takes the smaller of the declared length and the real size, so bytes after the declared end
    // are ignored and a declared length that is too large cannot lead past the buffer.
    const std::size_t total = std::min<std::size_t>(readU32(bytes, 8), bytes.size());
    std::span<const std::uint8_t> json, bin;
    // Each chunk is a length, a type and then its data. A chunk at byte 12 with length 40 puts the
    // next header at 12 + 8 + 40 = 60. Fewer than 8 bytes left over end the loop.
    for (std::size_t at = 12; at + 8 <= total;) {
        const std::size_t length = readU32(bytes, at);
        const std::uint32_t type = readU32(bytes, at + 4);
        // The loop condition guarantees at + 8 <= total, so the subtraction cannot wrap.
        if (length > total - at - 8) {
            error = fmt::format("{}: chunk at byte {} runs past the end of the file", label, at);
            return false;
        }
        const auto chunk = bytes.subspan(at + 8, length);
        // The first non-empty chunk of each kind counts; later ones and unknown types are skipped.
        if (type == kChunkJson && json.empty()) json = chunk;
        if (type == kChunkBin && bin.empty()) bin = chunk;
        at += 8 + length;
    }
    if (json.empty()) {
        error = label + ": no JSON chunk";
        return false;
    }
    // The last argument turns exceptions off, so a syntax error yields a discarded value that is
    // tested next.
    const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = label + ": the JSON chunk is not a JSON object";
        return false;
    }
    Reader reader(doc, bin, label);
    if (!reader.meshes(out) || !reader.nodes(out)) {
        error = reader.error;
        out = Model{};
        return false;
    }
    return true;
}

// Binary mode keeps the bytes free of newline translation. If the file cannot be opened, out is
// left as it was; an empty file is opened and then refused by parseGlb as too short.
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
