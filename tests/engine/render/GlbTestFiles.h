#pragma once
// Binary glTF files built in memory for the model reader's tests, in glTF's own conventions
// (right-handed, counter-clockwise front faces, v growing downwards).

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"

namespace engine::render::testing {

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

/// A .glb of `doc` and `bin`.
inline std::vector<std::uint8_t> glb(const nlohmann::json& doc, const std::vector<std::uint8_t>& bin) {
    std::string json = doc.dump();
    while (json.size() % 4)
        json += ' ';
    std::vector<std::uint8_t> padded = bin;
    while (padded.size() % 4)
        padded.push_back(0);
    std::vector<std::uint8_t> out;
    put32(out, 0x46546C67);
    put32(out, 2);
    put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + padded.size()));
    put32(out, static_cast<std::uint32_t>(json.size()));
    put32(out, 0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    put32(out, static_cast<std::uint32_t>(padded.size()));
    put32(out, 0x004E4942);
    out.insert(out.end(), padded.begin(), padded.end());
    return out;
}

/// A glTF document under construction with its binary chunk.
struct GlbFile {
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}},
                          {"buffers", nlohmann::json::array({nlohmann::json::object()})},
                          {"bufferViews", nlohmann::json::array()},
                          {"accessors", nlohmann::json::array()}};
    std::vector<std::uint8_t> bin;

    /// Appends `size` bytes as a buffer view; returns its index.
    int view(const void* data, std::size_t size) {
        while (bin.size() % 4)
            bin.push_back(0);
        const std::size_t offset = bin.size();
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        bin.insert(bin.end(), bytes, bytes + size);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}});
        doc["buffers"][0]["byteLength"] = bin.size();
        return static_cast<int>(doc["bufferViews"].size()) - 1;
    }

    /// Appends `values` as a new view and a tightly packed accessor over it; returns its index.
    template <class T>
    int accessor(const std::vector<T>& values, int componentType, std::size_t components, const char* type) {
        const int v = view(values.data(), values.size() * sizeof(T));
        doc["accessors"].push_back({{"bufferView", v},
                                    {"componentType", componentType},
                                    {"count", values.size() / components},
                                    {"type", type}});
        return static_cast<int>(doc["accessors"].size()) - 1;
    }

    std::vector<std::uint8_t> bytes() const { return glb(doc, bin); }
};

/// A cube of side 2 around the origin as glTF writes it: 24 corners with outward normals and
/// uvs, 12 counter-clockwise triangles with 16-bit indices, one material "Crate" (orange,
/// slightly emissive), one mesh "Cube" on node "Box" at (1, 2, 3).
inline GlbFile standardCube() {
    struct Face {
        glm::vec3 n, u, v;  // cross(u, v) == n
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint16_t> indices;
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint16_t>(positions.size() / 3);
        for (const auto& c : corners) {
            const glm::vec3 p = f.n + c[0] * f.u + c[1] * f.v;
            positions.insert(positions.end(), {p.x, p.y, p.z});
            normals.insert(normals.end(), {f.n.x, f.n.y, f.n.z});
            uvs.insert(uvs.end(), {(c[0] + 1) / 2, (1 - c[1]) / 2});
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<std::uint16_t>(base + i));
    }
    GlbFile f;
    const int pos = f.accessor(positions, 5126, 3, "VEC3");
    f.doc["accessors"][pos]["min"] = {-1, -1, -1};
    f.doc["accessors"][pos]["max"] = {1, 1, 1};
    const int nrm = f.accessor(normals, 5126, 3, "VEC3");
    const int uv = f.accessor(uvs, 5126, 2, "VEC2");
    const int idx = f.accessor(indices, 5123, 1, "SCALAR");
    f.doc["meshes"] = {{{"name", "Cube"},
                        {"primitives",
                         {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}},
                           {"indices", idx},
                           {"material", 0}}}}}};
    f.doc["materials"] = {{{"name", "Crate"},
                           {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.5, 0.25, 1.0}}}},
                           {"emissiveFactor", {0.0, 0.5, 0.0}}}};
    f.doc["nodes"] = {{{"name", "Box"}, {"mesh", 0}, {"translation", {1, 2, 3}}}};
    f.doc["scenes"] = {{{"nodes", {0}}}};
    f.doc["scene"] = 0;
    return f;
}

/// The bytes of a PNG of `image`, written to a file of its own under the temp folder.
inline std::vector<std::uint8_t> pngBytes(const Image& image) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("model_texture_" + std::to_string(::getpid()) + "_" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(&image)) + ".png");
    std::string error;
    if (!writePng(path.string(), image.width, image.height, image.rgba.data(), error)) return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(path);
    return bytes;
}

/// A 2 x 2 picture, rows bottom-up: bottom row red, green; top row blue, white.
inline Image checker() {
    Image img;
    img.width = 2;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return img;
}

/// Gives `file`'s first material the PNG `image` as its base-colour texture, drawn with
/// nearest sampling and clamped at the edges.
inline void addBaseColourTexture(GlbFile& file, const Image& image) {
    const std::vector<std::uint8_t> png = pngBytes(image);
    const int v = file.view(png.data(), png.size());
    file.doc["images"] = {{{"bufferView", v}, {"mimeType", "image/png"}}};
    file.doc["samplers"] = {{{"magFilter", 9728}, {"minFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}}};
    file.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
    file.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
}

}  // namespace engine::render::testing
