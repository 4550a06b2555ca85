// Any bytes as a model file (.glb): reading it either gives meshes whose indices stay inside
// their vertices or an error naming the file; it never throws or crashes.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/render/ModelFile.h"

namespace {

bool consistent(const engine::render::Model& model) {
    for (const engine::render::ModelMesh& mesh : model.meshes) {
        for (const engine::render::ModelPrimitive& p : mesh.primitives) {
            const std::size_t vertices = p.mesh.positions.size();
            if (!p.mesh.normals.empty() && p.mesh.normals.size() != vertices) return false;
            if (!p.mesh.uvs.empty() && p.mesh.uvs.size() != vertices) return false;
            if (p.mesh.indices.size() % 3 != 0) return false;
            for (const std::uint32_t i : p.mesh.indices)
                if (i >= vertices) return false;
        }
    }
    for (const engine::render::ModelNode& node : model.nodes) {
        if (node.mesh >= static_cast<int>(model.meshes.size())) return false;
        if (node.parent >= static_cast<int>(model.nodes.size())) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::render::Model model;
    std::string error;
    const bool ok = engine::render::parseGlb(std::span(data, size), "fuzz.glb", model, error);
    if (ok && !consistent(model)) std::abort();
    if (!ok && error.rfind("fuzz.glb", 0) != 0) std::abort();
    return 0;
}
