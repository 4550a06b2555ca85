// Binary glTF reading: a standard glTF cube keeps its outward normals and front faces in the
// engine's axes, textures and node transforms arrive as authored, and damaged or type-confused
// files are refused with an error naming the file and the JSON path, never read out of bounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "GlbTestFiles.h"
#include "engine/render/ModelFile.h"

namespace engine::render {
namespace {

using testing::GlbFile;
using testing::standardCube;

// Converts a point between the file's axes and the engine's by negating x. It is its own inverse,
// so the tests use it in both directions: to turn an expected file-space point into engine axes,
// and to build the engine-space input for nodeToModel.
glm::vec3 mirrored(const glm::vec3& p) {
    return {-p.x, p.y, p.z};
}

// Serialises the cube at the moment of the call, so edits to doc or bin must come before it. The
// fixed name "cube.glb" is what the refusal test later looks for in the error text.
bool parse(const GlbFile& f, Model& model, std::string& error) {
    return parseGlb(f.bytes(), "cube.glb", model, error);
}

// Runs the same checks twice, once with the file's normals and once with the NORMAL attribute
// removed, so normals the reader computes must meet the same standard as authored ones.
TEST(GlbReader, StandardCubeKeepsOutwardNormalsAndFrontFacesInTheEngineAxes) {
    for (bool fileNormals : {true, false}) {
        SCOPED_TRACE(fileNormals ? "normals from the file" : "normals computed");
        GlbFile f = standardCube();
        if (!fileNormals) f.doc["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL");
        Model model;
        std::string error;
        ASSERT_TRUE(parse(f, model, error)) << error;
        const ModelMesh* cube = model.findMesh("Cube");
        ASSERT_NE(cube, nullptr);
        ASSERT_EQ(cube->primitives.size(), 1u);
        const MeshData& mesh = cube->primitives[0].mesh;
        // Six faces with four corners each give 24 vertices, and two triangles per face give 6 * 2
        // * 3 = 36 indices. These are ASSERTs because the loops below index the arrays and must
        // not run on a mesh of another size.
        ASSERT_EQ(mesh.positions.size(), 24u);
        ASSERT_EQ(mesh.indices.size(), 36u);
        EXPECT_EQ(mesh.positions[0], glm::vec3(-1, -1, -1));  // glTF (1, -1, -1), x mirrored
        // The engine's front faces: cross(b - a, c - a) points out of the cube.
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const glm::vec3 a = mesh.positions[mesh.indices[t]];
            const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
            const glm::vec3 c = mesh.positions[mesh.indices[t + 2]];
            // The cube is centred on the origin, so a + b + c, three times the triangle's centre,
            // points outward. Negating x alone flips the sign of this product, so it stays
            // positive only if the reader also reverses the order of each triangle's corners.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f)
                << "triangle " << t / 3 << " faces in";
        }
        // Computed normals must also come one per position, since the loop below pairs normals[i]
        // with positions[i].
        ASSERT_EQ(mesh.normals.size(), 24u);
        for (std::size_t i = 0; i < mesh.normals.size(); ++i) {
            const glm::vec3 n = mesh.normals[i];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
            // A corner such as (-1, -1, -1) dotted with an outward face normal such as (0, 0, -1)
            // gives 1, and an inward one gives -1. The bound of 0.9 leaves room for rounding only
            // on the outward side.
            EXPECT_GT(glm::dot(n, mesh.positions[i]), 0.9f) << "normal " << i << " points in";
        }
        EXPECT_EQ(cube->primitives[0].material, "Crate");
        EXPECT_EQ(cube->primitives[0].baseColour, glm::vec4(1, 0.5f, 0.25f, 1));
        EXPECT_EQ(cube->primitives[0].emissive, glm::vec3(0, 0.5f, 0));
        ASSERT_EQ(model.nodes.size(), 1u);
        EXPECT_EQ(model.nodes[0].translation, glm::vec3(-1, 2, 3));
        // Looking up a name the file does not contain must give null, not fall back to the one
        // mesh that exists.
        EXPECT_EQ(model.findMesh("Leg"), nullptr);
    }
}

/// Gives accessor `a` a sparse part replacing elements `targets` with `values`.
void addSparse(GlbFile& f, int a, const std::vector<std::uint16_t>& targets,
               const std::vector<float>& values) {
    // The data goes into two new buffer views, and the returned view numbers are what the sparse
    // part refers to. Targets take 2 bytes each and values 4 bytes per float.
    const int ids = f.view(targets.data(), targets.size() * 2);
    const int vals = f.view(values.data(), values.size() * 4);
    // The count is the number of replaced elements, not of floats, so `values` must hold one full
    // element per target: three floats each for positions, two for texture coordinates.
    f.doc["accessors"][a]["sparse"] = {{"count", targets.size()},
                                       {"indices", {{"bufferView", ids}, {"componentType", 5123}}},
                                       {"values", {{"bufferView", vals}}}};
}

// Covers both forms of a sparse accessor: one that patches existing data, and one with no buffer
// view whose elements are zero unless replaced. Replacement happens in file space, so the mirrored
// x and flipped v must apply to the replaced values as well.
TEST(GlbReader, SparseAccessorsReplaceTheirElements) {
    GlbFile f = standardCube();
    addSparse(f, 0, {0, 5}, {5, 5, 5, 6, 6, 6});
    // Texture coordinates without a view start as zeros: only element 3 is given.
    f.doc["accessors"][2].erase("bufferView");
    // One target with two floats: element 3 becomes (0.25, 0.75) in the file, and its v arrives as
    // 1 - 0.75 = 0.25.
    addSparse(f, 2, {3}, {0.25f, 0.75f});
    Model model;
    std::string error;
    ASSERT_TRUE(parse(f, model, error)) << error;
    const MeshData& mesh = model.meshes.at(0).primitives.at(0).mesh;
    EXPECT_EQ(mesh.positions[0], glm::vec3(-5, 5, 5));
    EXPECT_EQ(mesh.positions[5], glm::vec3(-6, 6, 6));
    // Element 1 is not among the targets, so it keeps its authored position. This catches a reader
    // that drops the base data once a sparse part is present.
    EXPECT_EQ(mesh.positions[1], mirrored(glm::vec3(1, 1, -1)));
    EXPECT_EQ(mesh.uvs[3], glm::vec2(0.25f, 0.25f));  // v flipped
    // An element left at zero still goes through the flip, so file (0, 0) arrives as (0, 1).
    EXPECT_EQ(mesh.uvs[2], glm::vec2(0.0f, 1.0f));
}

TEST(GlbReader, BaseColourTextureIsDecodedOnceWithItsSampler) {
    GlbFile f = standardCube();
    testing::addBaseColourTexture(f, testing::checker());
    // A second primitive with the same material shares the decoded picture.
    f.doc["meshes"][0]["primitives"].push_back(f.doc["meshes"][0]["primitives"][0]);
    Model model;
    std::string error;
    ASSERT_TRUE(parse(f, model, error)) << error;
    // Two primitives use the material, yet one texture is expected and both primitives refer to
    // index 0. Decoding per primitive would give two entries here.
    ASSERT_EQ(model.textures.size(), 1u);
    for (const ModelPrimitive& p : model.meshes.at(0).primitives)
        EXPECT_EQ(p.baseColourTexture, 0);
    const ModelTexture& texture = model.textures[0];
    // The pixels must match the source picture byte for byte, with no rows swapped. The change of
    // origin is carried by the texture coordinates alone; flipping the picture as well would
    // cancel it.
    EXPECT_EQ(texture.image.rgba, testing::checker().rgba);
    EXPECT_TRUE(texture.nearest);
    EXPECT_FALSE(texture.repeat);
    EXPECT_FALSE(texture.mipmaps);
    // glTF's uv (0, 0) is the picture's top-left corner; the engine samples it at (0, 1).
    const MeshData& mesh = model.meshes[0].primitives[0].mesh;
    EXPECT_EQ(mesh.uvs[3], glm::vec2(0, 1));  // glTF uv (0, 0): the blue texel
    EXPECT_EQ(mesh.uvs[0], glm::vec2(0, 0));  // glTF uv (0, 1): the red texel
}

// Builds a small node tree using both ways of giving a transform, separate translation, rotation
// and scale or a full matrix, then compares nodeToModel with the same products computed in file
// space.
TEST(GlbReader, NodeTransformsComposeAsInTheFileSeenInTheEngineAxes) {
    GlbFile f = standardCube();
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The scale of -1 on x makes this a mirroring matrix with a negative determinant, which a
    // rotation with positive scales cannot reproduce. The tilt and the offset make sure that the
    // whole matrix is carried over.
    const glm::mat4 lamp = glm::translate(glm::mat4(1.0f), {0, 0, 4}) *
                           glm::mat4_cast(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0))) *
                           glm::scale(glm::mat4(1.0f), {-1, 1, 1});
    // glm stores matrices by column and glTF lists them the same way, so the 16 floats are copied
    // straight through without a transpose.
    std::vector<float> lampMatrix(&lamp[0][0], &lamp[0][0] + 16);
    // glTF writes a quaternion as x, y, z, w, which is why w comes last here. "Base" owns nodes 1
    // and 2, while node 3, "Spare", is nobody's child.
    f.doc["nodes"] = {{{"name", "Base"},
                       {"translation", {1, 2, 3}},
                       {"rotation", {turn.x, turn.y, turn.z, turn.w}},
                       {"children", {1, 2}}},
                      {{"name", "Arm"}, {"mesh", 0}, {"translation", {0, 1, 0}}, {"scale", {2, 1, 1}}},
                      {{"name", "Lamp"}, {"mesh", 0}, {"matrix", lampMatrix}},
                      {{"name", "Spare"}, {"mesh", 0}}};
    // The scene names only node 0; nodes 1 and 2 are shown because they hang below it.
    f.doc["scenes"] = {{{"nodes", {0}}}};
    Model model;
    std::string error;
    ASSERT_TRUE(parse(f, model, error)) << error;
    EXPECT_EQ(model.shown, (std::vector<int>{0, 1, 2}));  // "Spare" is in no scene
    const glm::mat4 base = glm::translate(glm::mat4(1.0f), {1, 2, 3}) * glm::mat4_cast(turn);
    // Expected matrices in file axes, in node order, with the parent's matrix on the left so that
    // a child's own transform applies first.
    const glm::mat4 inFile[3] = {
        base, base * glm::translate(glm::mat4(1.0f), {0, 1, 0}) * glm::scale(glm::mat4(1.0f), {2, 1, 1}),
        base * lamp};
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(model.nodes[n].name);
        // The origin tests the offset alone, the point on x shows up a wrong turn or scale, and
        // the last point involves all three axes.
        for (const glm::vec3 p : {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0.5f, -2, 3)}) {
            // Mirroring after the file's transform must equal mirroring first and then applying
            // the engine's transform. For "Base", the point (1, 0, 0) turns to (0, 0, -1), moves
            // to (1, 2, 2) and is mirrored to (-1, 2, 2); nodeToModel(0) must take (-1, 0, 0) to
            // that same place.
            const glm::vec3 want = mirrored(glm::vec3(inFile[n] * glm::vec4(p, 1)));
            const glm::vec3 got = glm::vec3(model.nodeToModel(n) * glm::vec4(mirrored(p), 1));
            EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-4f) << p.x << " " << p.y << " " << p.z;
        }
    }
}

TEST(GlbReader, BlenderExportLoadsWithItsWindingTextureAndChildNode) {
    Model model;
    std::string error;
    // The path is relative, so the test has to run from the directory that contains tests/.
    ASSERT_TRUE(loadModelFile("tests/engine/render/fixtures/blender_crate.glb", model, error)) << error;
    for (const ModelMesh& mesh : model.meshes) {
        SCOPED_TRACE(mesh.name);
        ASSERT_EQ(mesh.primitives.size(), 1u);
        const ModelPrimitive& p = mesh.primitives[0];
        const MeshData& m = p.mesh;
        ASSERT_EQ(m.indices.size(), 36u);
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]];
            const glm::vec3 b = m.positions[m.indices[t + 1]];
            const glm::vec3 c = m.positions[m.indices[t + 2]];
            // The unnormalised face normal is enough, since only its sign matters in the two
            // checks: against the direction from the origin to the triangle, and against the
            // stored normal of its first corner. The second catches normals and winding that
            // disagree with each other.
            const glm::vec3 face = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(face, a + b + c), 0.0f) << "triangle " << t / 3 << " faces in";
            EXPECT_GT(glm::dot(face, m.normals[m.indices[t]]), 0.0f) << "triangle " << t / 3;
        }
        EXPECT_EQ(p.material, "Crate");
        EXPECT_EQ(p.baseColourTexture, 0);
        // Flipping v as 1 - v keeps coordinates within 0 to 1, whereas a plain negation would push
        // them outside.
        for (const glm::vec2& uv : m.uvs)
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
    }
    ASSERT_EQ(model.textures.size(), 1u);
    EXPECT_EQ(model.textures[0].image.rgba, testing::checker().rgba);  // as painted in Blender
    EXPECT_TRUE(model.textures[0].nearest);
    // "Lid" is 3 up from "Crate" and turned 90 degrees about the up axis (glTF's y).
    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.nodes[0].name, "Lid");
    // The child is stored before its parent here, so code that walks the nodes must not assume
    // that a parent has the lower index.
    EXPECT_EQ(model.nodes[0].parent, 1);
    // The shown nodes are expected in index order, although a walk from the root would meet node 1
    // first.
    EXPECT_EQ(model.shown, (std::vector<int>{0, 1}));
    // Only the lid's own transform is used, so the check relies on the "Crate" node adding no
    // transform of its own in the fixture.
    const glm::mat4 inFile = glm::translate(glm::mat4(1.0f), {0, 3, 0}) *
                             glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Both points reveal a turn in the wrong direction. File point (0, 0, 0.5) lands at (0.5, 3,
    // 0), mirrored to (-0.5, 3, 0); a rotation copied over without mirroring would give (0.5, 3,
    // 0).
    for (const glm::vec3 p : {glm::vec3(0.5f, 0, 0), glm::vec3(0, 0, 0.5f)}) {
        const glm::vec3 want = mirrored(glm::vec3(inFile * glm::vec4(p, 1)));
        const glm::vec3 got = glm::vec3(model.nodeToModel(0) * glm::vec4(mirrored(p), 1));
        EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-5f);
    }
}

TEST(GlbReader, DamagedAndTypeConfusedFilesAreRefusedWithTheirPlace) {
    // A case is one edit to an otherwise valid cube and the text the error must contain. The edit
    // is a plain function pointer, so its lambda cannot capture anything.
    struct Case {
        const char* name;
        void (*damage)(GlbFile&);
        const char* where;
    };
    using J = nlohmann::json;
    // The expected text is matched as a substring: usually the JSON path of the faulty member, but
    // a phrase such as "cycle" or "out of range" where no path is checked.
    const std::vector<Case> cases{
        // Extents: every offset, stride and count is bounded before it is multiplied or added.
        {"stride of 2^63 + 8 wraps the extent",
         [](GlbFile& f) {
             // With three elements the last one starts at 2 * (2^63 + 8) = 2^64 + 16, which wraps
             // to 16 in 64 bits. The extent would then seem to fit the view, so the stride must be
             // refused before it is multiplied.
             f.doc["bufferViews"][0]["byteStride"] = 9223372036854775816ull;
             f.doc["accessors"][0]["count"] = 3;
         },
         "/bufferViews/0/byteStride"},
        {"negative stride", [](GlbFile& f) { f.doc["bufferViews"][0]["byteStride"] = -1; },
         "/bufferViews/0/byteStride"},
        {"stride over 252", [](GlbFile& f) { f.doc["bufferViews"][0]["byteStride"] = 256; },
         "/bufferViews/0/byteStride"},
        {"stride not a multiple of 4", [](GlbFile& f) { f.doc["bufferViews"][0]["byteStride"] = 14; },
         "/bufferViews/0/byteStride"},
        {"stride under one element", [](GlbFile& f) { f.doc["bufferViews"][0]["byteStride"] = 8; },
         "/bufferViews/0/byteStride"},
        {"positions past the view", [](GlbFile& f) { f.doc["accessors"][0]["count"] = 25; }, "/accessors/0"},
        {"accessor offset past the view", [](GlbFile& f) { f.doc["accessors"][0]["byteOffset"] = 1ll << 40; },
         "/accessors/0/byteOffset"},
        {"negative accessor offset", [](GlbFile& f) { f.doc["accessors"][0]["byteOffset"] = -4; },
         "/accessors/0/byteOffset"},
        {"view past the binary chunk", [](GlbFile& f) { f.doc["bufferViews"][3]["byteOffset"] = 4000; },
         "/bufferViews/3"},
        {"view length of 2^64 - 1",
         [](GlbFile& f) { f.doc["bufferViews"][3]["byteLength"] = 18446744073709551615ull; },
         "/bufferViews/3"},
        {"view in another buffer", [](GlbFile& f) { f.doc["bufferViews"][0]["buffer"] = 1; },
         "/bufferViews/0/buffer"},
        {"index out of range",
         [](GlbFile& f) { f.bin[f.doc["bufferViews"][3]["byteOffset"].get<std::size_t>()] = 99; },
         "out of range"},
        {"missing accessor", [](GlbFile& f) { f.doc["meshes"][0]["primitives"][0]["indices"] = 7; },
         "/meshes/0/primitives/0/indices"},
        {"not triangles", [](GlbFile& f) { f.doc["meshes"][0]["primitives"][0]["mode"] = 1; }, "/mode"},
        {"float indices", [](GlbFile& f) { f.doc["accessors"][3]["componentType"] = 5126; },
         "/accessors/3/componentType"},
        {"component type 5e26", [](GlbFile& f) { f.doc["accessors"][0]["componentType"] = 5e26; },
         "/accessors/0/componentType"},
        {"count of 1.2e21", [](GlbFile& f) { f.doc["accessors"][0]["count"] = 1.2e21; },
         "/accessors/0/count"},
        // Members of the wrong type.
        {"mesh name is a number", [](GlbFile& f) { f.doc["meshes"][0]["name"] = 5; }, "/meshes/0/name"},
        {"count is a string", [](GlbFile& f) { f.doc["accessors"][0]["count"] = "24"; },
         "/accessors/0/count"},
        {"material name is a number", [](GlbFile& f) { f.doc["materials"][0]["name"] = 7; },
         "/materials/0/name"},
        {"node name is an object", [](GlbFile& f) { f.doc["nodes"][0]["name"] = J::object(); },
         "/nodes/0/name"},
        {"colour holds a string",
         [](GlbFile& f) { f.doc["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"][1] = "red"; },
         "/materials/0/pbrMetallicRoughness/baseColorFactor/1"},
        {"emission of one number", [](GlbFile& f) { f.doc["materials"][0]["emissiveFactor"] = {1}; },
         "/materials/0/emissiveFactor"},
        {"translation is a string", [](GlbFile& f) { f.doc["nodes"][0]["translation"] = "up"; },
         "/nodes/0/translation"},
        {"translation beyond a float",
         [](GlbFile& f) {
             // 1e300 is a valid JSON number and fits a double, but it is beyond the range of a
             // float, so the check has to come before narrowing.
             f.doc["nodes"][0]["translation"] = {1e300, 0, 0};
         },
         "/nodes/0/translation/0"},
        {"accessor type is a number", [](GlbFile& f) { f.doc["accessors"][0]["type"] = 3; },
         "/accessors/0/type"},
        {"normalized is a string", [](GlbFile& f) { f.doc["accessors"][2]["normalized"] = "yes"; },
         "/accessors/2/normalized"},
        {"attributes is a list", [](GlbFile& f) { f.doc["meshes"][0]["primitives"][0]["attributes"] = {0}; },
         "/meshes/0/primitives/0/attributes"},
        {"primitive is a number", [](GlbFile& f) { f.doc["meshes"][0]["primitives"] = {4}; },
         "/meshes/0/primitives/0"},
        {"meshes is an object", [](GlbFile& f) { f.doc["meshes"] = J::object(); }, "/meshes"},
        {"mesh index is a string", [](GlbFile& f) { f.doc["nodes"][0]["mesh"] = "0"; }, "/nodes/0/mesh"},
        {"sparse count is a string",
         [](GlbFile& f) {
             addSparse(f, 0, {1}, {0, 0, 0});
             f.doc["accessors"][0]["sparse"]["count"] = "1";
         },
         "/accessors/0/sparse/count"},
        // What the file needs that the reader does not do, and broken structure.
        {"sparse indices out of order",
         [](GlbFile& f) {
             // Both targets exist among the 24 positions and the values are complete, so the
             // descending order is the only thing wrong.
             addSparse(f, 0, {5, 2}, {0, 0, 0, 0, 0, 0});
         },
         "/accessors/0/sparse/indices"},
        {"sparse index past the accessor",
         [](GlbFile& f) {
             // The cube has 24 positions, so 23 is the last valid target and 24 is just past the
             // end.
             addSparse(f, 0, {24}, {0, 0, 0});
         },
         "/accessors/0/sparse/indices"},
        {"requires Draco",
         [](GlbFile& f) {
             // glTF expects a required extension to be listed as used too; filling in both lists
             // leaves the unsupported extension as the only reason to refuse.
             f.doc["extensionsUsed"] = {"KHR_draco_mesh_compression"};
             f.doc["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         },
         "extension KHR_draco_mesh_compression"},
        {"no asset", [](GlbFile& f) { f.doc.erase("asset"); }, "/asset"},
        {"asset version 1.0", [](GlbFile& f) { f.doc["asset"]["version"] = "1.0"; }, "/asset/version"},
        {"asset version is a number", [](GlbFile& f) { f.doc["asset"]["version"] = 2; }, "/asset/version"},
        {"needs glTF 2.1", [](GlbFile& f) { f.doc["asset"]["minVersion"] = "2.1"; }, "/asset/minVersion"},
        {"node is its own child", [](GlbFile& f) { f.doc["nodes"][0]["children"] = {0}; },
         "/nodes/0/children/0"},
        {"two nodes in a cycle",
         [](GlbFile& f) {
             // Nodes 0 and 1 become each other's child, so neither is a root and a walk up the
             // parents would never end.
             f.doc["nodes"][0]["children"] = {1};
             f.doc["nodes"].push_back({{"name", "Loop"}, {"children", {0}}});
         },
         "cycle"},
        {"scene lists a child node",
         [](GlbFile& f) {
             f.doc["nodes"][0]["children"] = {1};
             f.doc["nodes"].push_back({{"name", "Child"}});
             // Node 1 exists but already has node 0 as its parent, and a scene may list only root
             // nodes.
             f.doc["scenes"][0]["nodes"] = {1};
         },
         "/scenes/0/nodes/0"},
        {"second texture coordinate set",
         [](GlbFile& f) {
             // The texture itself is added intact, so the refusal must come from asking for
             // coordinate set 1.
             testing::addBaseColourTexture(f, testing::checker());
             f.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["texCoord"] = 1;
         },
         "/materials/0/pbrMetallicRoughness/baseColorTexture/texCoord"},
        {"image in another file",
         [](GlbFile& f) {
             testing::addBaseColourTexture(f, testing::checker());
             // Replacing the whole entry also removes its buffer view, leaving the outside file as
             // the image's only source.
             f.doc["images"][0] = {{"uri", "crate.png"}};
         },
         "/images/0/uri"},
        {"image bytes are not a picture",
         [](GlbFile& f) {
             testing::addBaseColourTexture(f, testing::checker());
             // View 0 is a valid range of the cube's own data, so the view checks pass and the
             // refusal must come from decoding the picture.
             f.doc["images"][0]["bufferView"] = 0;
         },
         "/images/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cube for each case keeps one edit from hiding or causing the failure of the
        // next.
        GlbFile f = standardCube();
        c.damage(f);
        Model model;
        std::string error;
        EXPECT_FALSE(parse(f, model, error));
        EXPECT_NE(error.find("cube.glb"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        // A refused file must leave nothing half-filled in the model, even when the fault lies in
        // a part read late.
        EXPECT_TRUE(model.meshes.empty() && model.nodes.empty() && model.textures.empty());
    }
}

TEST(GlbReader, TruncatedOrForeignBytesAreRefused) {
    const std::vector<std::uint8_t> good = standardCube().bytes();
    // The cuts fall at an empty file, one byte short of the 12-byte GLB header, right after the
    // first chunk's 8-byte header, in the middle, and one byte before the end.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{11}, std::size_t{20}, good.size() / 2, good.size() - 1}) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        Model model;
        std::string error;
        EXPECT_FALSE(parseGlb(cut, "cut.glb", model, error)) << size;
        EXPECT_NE(error.find("cut.glb"), std::string::npos) << size;
    }
    std::vector<std::uint8_t> version1 = good;
    // The version follows the four magic bytes as a little-endian number, so byte 4 is its lowest
    // byte. Everything else stays valid, which makes the version the only reason to refuse.
    version1[4] = 1;
    Model model;
    std::string error;
    EXPECT_FALSE(parseGlb(version1, "old.glb", model, error));
    EXPECT_NE(error.find("version 1"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::render
