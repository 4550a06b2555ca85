#pragma once
// Authored models: binary glTF 2.0 files (.glb) read into named meshes with their materials,
// base-colour textures and the nodes that place them.
//
// Read: indexed or plain triangle lists with float positions and normals, float or normalised
// integer texture coordinates (TEXCOORD_0), sparse accessors, per-material base colour and
// emission factors and a base-colour texture (PNG or JPEG in the binary chunk), and a node
// tree with TRS or matrix transforms. Refused, with an error naming the file and the JSON path:
// any member of the wrong type or out of range, a file that requires an extension, a node
// cycle, an asset version other than 2.x, data outside the binary chunk.
//
// glTF is right-handed with counter-clockwise front faces; the engine is left-handed (x right,
// y up, z forward) with clockwise front faces. Positions, normals and node transforms are
// mirrored in x and two indices of every triangle are swapped, so a face that is a front face
// in the file is a front face in the game.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Image.h"
#include "engine/render/MeshData.h"

namespace engine::render {

/// A decoded texture of a model with the way its sampler wants it drawn.
struct ModelTexture {
    Image image;  ///< rows bottom-up, as textures are uploaded
    bool repeat = true;
    bool mipmaps = true;
    bool nearest = false;
};

/// The part of a mesh drawn with one material.
struct ModelPrimitive {
    MeshData mesh;
    std::string material;  ///< the glTF material's name ("" when it has none)
    glm::vec4 baseColour{1.0f};
    glm::vec3 emissive{0.0f};
    int baseColourTexture = -1;  ///< index into Model::textures, -1 for none
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

/// A node in the engine's axes; its transform is relative to its parent.
struct ModelNode {
    std::string name;
    int mesh = -1;    ///< index into Model::meshes, -1 for none
    int parent = -1;  ///< index into Model::nodes, -1 for a root
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 localMatrix() const;
};

struct Model {
    std::vector<ModelMesh> meshes;
    std::vector<ModelNode> nodes;
    std::vector<ModelTexture> textures;
    /// The nodes the model shows when drawn as a whole (those of its default scene and their
    /// children; every node when the file has no scene).
    std::vector<int> shown;

    /// The mesh called `name`, or null.
    const ModelMesh* findMesh(std::string_view name) const;
    /// Model space from node `node`'s space (its transform and its parents').
    glm::mat4 nodeToModel(std::size_t node) const;
};

/// Reads a .glb from memory; `label` names it in errors. Safe on any bytes. False with `error`
/// set (and `out` empty) on a bad file.
bool parseGlb(std::span<const std::uint8_t> bytes, const std::string& label, Model& out, std::string& error);

/// Reads a .glb file.
bool loadModelFile(const std::filesystem::path& path, Model& out, std::string& error);

}  // namespace engine::render
