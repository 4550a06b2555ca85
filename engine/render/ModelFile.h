#pragma once
// Authored models: binary glTF 2.0 files (.glb) read into named meshes with their materials.
//
// A model is a list of meshes (each a name and primitives, one per material) and the nodes that
// place them. Only what the game's models use is read: indexed or plain triangle lists with
// float positions, normals and texture coordinates, and per-material base colour and emission
// factors. Positions and normals are turned from glTF's right-handed axes into the engine's
// (x right, y up, z forward) by mirroring x, which also turns glTF's counter-clockwise front faces
// into the engine's winding.
//
// Every offset, count and index is checked against the file before use; a bad file gives an
// error naming the file and the JSON path or chunk that is wrong.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshData.h"

namespace engine::render {

/// The part of a mesh drawn with one material.
struct ModelPrimitive {
    MeshData mesh;
    std::string material;  ///< the glTF material's name ("" when it has none)
    glm::vec4 baseColour{1.0f};
    glm::vec3 emissive{0.0f};
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelNode {
    std::string name;
    int mesh = -1;    ///< index into Model::meshes, -1 for none
    int parent = -1;  ///< index into Model::nodes, -1 for a root
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

struct Model {
    std::vector<ModelMesh> meshes;
    std::vector<ModelNode> nodes;

    /// The mesh called `name`, or null.
    const ModelMesh* findMesh(std::string_view name) const;
};

/// Reads a .glb from memory; `label` names it in errors. False with `error` set on a bad file.
bool parseGlb(std::span<const std::uint8_t> bytes, const std::string& label, Model& out, std::string& error);

/// Reads a .glb file.
bool loadModelFile(const std::filesystem::path& path, Model& out, std::string& error);

}  // namespace engine::render
