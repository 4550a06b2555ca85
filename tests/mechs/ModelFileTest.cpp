// Binary glTF reading: a small hand-made file reads into the engine's axes, and damaged files
// are refused with an error that names the file and the place, never read out of bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/ModelFile.h"

namespace {

using engine::render::Model;
using engine::render::parseGlb;

// Writes the low byte first whatever the host's byte order: 44 becomes 2C 00 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Packs a document and its data into one GLB: a 12-byte header, then a JSON and a binary chunk,
// each behind an 8-byte head of length and type. bin goes in unpadded, so the caller keeps its
// size a multiple of four.
std::vector<std::uint8_t> glb(const nlohmann::json& doc, const std::vector<std::uint8_t>& bin) {
    std::string json = doc.dump();
    // Chunks end on a four-byte boundary. Spaces keep the JSON valid, and padding comes before the
    // lengths are taken so that they include it.
    while (json.size() % 4)
        json += ' ';
    std::vector<std::uint8_t> out;
    put32(out, 0x46546C67);
    put32(out, 2);
    // The total counts the header too: 400 bytes of JSON and 44 of data give 12 + 8 + 400 + 8 + 44
    // = 472.
    put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    put32(out, static_cast<std::uint32_t>(json.size()));
    put32(out, 0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    put32(out, static_cast<std::uint32_t>(bin.size()));
    put32(out, 0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

/// One triangle (glTF axes, counter-clockwise seen from +z) with 16-bit indices and a red
/// "PaintHull" material.
struct Triangle {
    // Kept as parsed JSON so a test can change one value before glb() serialises it.
    nlohmann::json doc;
    std::vector<std::uint8_t> bin;

    Triangle() {
        const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const std::uint16_t indices[3] = {0, 1, 2};
        // 36 bytes of positions and 6 of indices, plus 2 zero bytes that round the buffer up to
        // 44. The offsets used here must agree with the bufferViews below.
        bin.resize(sizeof positions + 8);
        std::memcpy(bin.data(), positions, sizeof positions);
        std::memcpy(bin.data() + sizeof positions, indices, sizeof indices);
        doc = nlohmann::json::parse(R"({
          "asset": {"version": "2.0"},
          "nodes": [{"name": "Arm", "mesh": 0, "translation": [1, 2, 3]}],
          "meshes": [{"name": "Arm", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
          "materials": [{"name": "PaintHull", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]},
                         "emissiveFactor": [0, 0.5, 0]}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
          "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                          {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
          "buffers": [{"byteLength": 44}]})");
    }
};

TEST(ModelFile, ReadsMeshesMaterialsAndNodesIntoTheEngineAxes) {
    Triangle t;
    Model model;
    std::string error;
    ASSERT_TRUE(parseGlb(glb(t.doc, t.bin), "arm.glb", model, error)) << error;
    const auto* arm = model.findMesh("Arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->primitives.size(), 1u);
    const auto& p = arm->primitives[0];
    EXPECT_EQ(p.material, "PaintHull");
    EXPECT_EQ(p.baseColour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(p.emissive, glm::vec3(0, 0.5f, 0));
    ASSERT_EQ(p.mesh.positions.size(), 3u);
    EXPECT_EQ(p.mesh.positions[1], glm::vec3(-1, 0, 0));  // x mirrored
    EXPECT_EQ(p.mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
    // Normals computed from the triangle face the viewer on -z in glTF, which stays -z.
    ASSERT_EQ(p.mesh.normals.size(), 3u);
    // With x mirrored, the edges from corner 0 are (-1, 0, 0) and (0, 1, 0); their cross product
    // is (0, 0, -1).
    EXPECT_NEAR(p.mesh.normals[0].z, -1.0f, 1e-5f);
    // Node translations are mirrored in x like the vertices.
    EXPECT_EQ(model.nodes.at(0).translation, glm::vec3(-1, 2, 3));
    EXPECT_EQ(model.findMesh("Leg"), nullptr);
}

// Each case spoils one value of a fresh triangle, so the refusal can be pinned on that value. A
// count of 4 needs 48 bytes of a 36-byte view, byte 36 is the low byte of the first index, and the
// bad child makes node 0 its own child.
TEST(ModelFile, DamagedFilesAreRefusedWithTheirPlace) {
    struct Case {
        const char* name;
        void (*damage)(Triangle&);
        // Text the error must contain, in most cases the JSON path of the offending element.
        const char* where;
    };
    const std::vector<Case> cases{
        {"positions past the buffer view", [](Triangle& t) { t.doc["accessors"][0]["count"] = 4; },
         "/accessors/0"},
        {"view past the binary chunk", [](Triangle& t) { t.doc["bufferViews"][1]["byteOffset"] = 4000; },
         "/bufferViews/1"},
        {"index out of range", [](Triangle& t) { t.bin[36] = 9; }, "out of range"},
        {"missing accessor", [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["indices"] = 7; },
         "/meshes/0/primitives/0/indices"},
        {"not triangles", [](Triangle& t) { t.doc["meshes"][0]["primitives"][0]["mode"] = 1; }, "/mode"},
        {"float indices", [](Triangle& t) { t.doc["accessors"][1]["componentType"] = 5126; },
         "/accessors/1/componentType"},
        {"huge stride", [](Triangle& t) { t.doc["bufferViews"][0]["byteStride"] = 1 << 30; }, "/accessors/0"},
        {"bad child", [](Triangle& t) { t.doc["nodes"][0]["children"] = {0}; }, "/nodes/0/children/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Triangle t;
        c.damage(t);
        Model model;
        std::string error;
        EXPECT_FALSE(parseGlb(glb(t.doc, t.bin), "arm.glb", model, error));
        EXPECT_NE(error.find("arm.glb"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        // A refused file must leave no meshes behind in the model.
        EXPECT_TRUE(model.meshes.empty());
    }
}

TEST(ModelFile, TruncatedOrForeignBytesAreRefused) {
    Triangle t;
    const std::vector<std::uint8_t> good = glb(t.doc, t.bin);
    // Cuts at nothing, one byte short of the header, right after the first chunk's head, halfway,
    // and one byte short of the end.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{11}, std::size_t{20}, good.size() / 2, good.size() - 1}) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        Model model;
        std::string error;
        EXPECT_FALSE(parseGlb(cut, "cut.glb", model, error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
    std::vector<std::uint8_t> version1 = good;
    // Byte 4 is the low byte of the version field, so 2 becomes 1 while the rest of the file stays
    // as it was.
    version1[4] = 1;
    Model model;
    std::string error;
    EXPECT_FALSE(parseGlb(version1, "old.glb", model, error));
    EXPECT_NE(error.find("version 1"), std::string::npos) << error;
}

}  // namespace
