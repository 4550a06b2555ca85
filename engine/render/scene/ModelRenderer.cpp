/*
 * Turns model renderers into draw items, loading each model file the first time it is asked for.
 * describeModels asks ModelLibrary for the parts of each live renderer's mesh; the library loads
 * the file, creates the device meshes and keeps them for later frames. Failures are kept as well,
 * so a bad path costs one log line and not one per frame.
 */
#include "engine/render/scene/ModelRenderer.h"

#include "engine/render/scene/MaterialPropertyId.h"

#include <algorithm>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/ModelFile.h"
#include "engine/render/RenderDevice.h"

namespace engine::render {

void repaintModels(Node& root, const glm::vec4& from, const glm::vec4& to) {
    std::vector<ModelRenderer*> renderers;
    root.getComponentsInChildren(renderers, true);
    for (ModelRenderer* r : renderers) {
        // The colours are compared exactly, so `from` must be the very value that was set. A
        // renderer without "_Color" counts as white.
        if (r->material.color() == from) r->material.setColor(to);
    }
}

void ModelRenderer::describe(Schema<ModelRenderer>& s) {
    s.field("model", &ModelRenderer::model)
        .field("mesh", &ModelRenderer::mesh)
        .field("material", &ModelRenderer::material)
        .field("castShadows", &ModelRenderer::castShadows);
}

const std::vector<ModelLibrary::Part>* ModelLibrary::parts(const std::string& path, const std::string& mesh) {
    auto it = models_.find(path);
    if (it == models_.end()) {
        // The entry is stored before loading, so a failed load stays behind with loaded == false
        // and is not tried again. Map entries do not move, so returned pointers survive later
        // additions.
        it = models_.emplace(path, Entry{}).first;
        load(path, it->second);
    }
    Entry& entry = it->second;
    if (!entry.loaded) return nullptr;
    if (auto m = entry.meshes.find(mesh); m != entry.meshes.end()) return &m->second;
    if (std::find(entry.reportedMissing.begin(), entry.reportedMissing.end(), mesh) ==
        entry.reportedMissing.end()) {
        log::error("Model \"{}\" has no mesh named \"{}\"", path, mesh);
        entry.reportedMissing.push_back(mesh);
    }
    return nullptr;
}

void ModelLibrary::load(const std::string& path, Entry& entry) {
    // The empty test must come first, since front() needs at least one character. Any ".." is
    // refused, even inside a file name such as "a..b.glb".
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
        log::error("Model path \"{}\" must name a file inside the content folder", path);
        return;
    }
    ContentLibrary* library = ContentLibrary::current();
    const auto root = library ? library->root() : ContentLibrary::defaultRoot();
    Model model;
    std::string error;
    if (!loadModelFile(root / path, model, error)) {
        log::error("Model \"{}\" is not drawn: {}", path, error);
        return;
    }
    for (const ModelMesh& mesh : model.meshes) {
        // Meshes that share a name end up in one list and are drawn together.
        std::vector<Part>& parts = entry.meshes[mesh.name];
        for (const ModelPrimitive& p : mesh.primitives) {
            // rfind with position 0 is a prefix test: "PaintRed" is paint, "RedPaint" is not.
            parts.push_back(
                {device_.createMesh(p.mesh), p.baseColour, p.emissive, p.material.rfind("Paint", 0) == 0});
        }
    }
    entry.loaded = true;
}

void describeModels(const Runtime& runtime, ModelLibrary& library, FrameDescription& frame) {
    LiveList<ModelRenderer>::forEachIn(runtime, [&](const ModelRenderer& r) {
        const std::vector<ModelLibrary::Part>* parts = library.parts(r.model, r.mesh);
        if (!parts) return;
        const MaterialSettings& m = r.material;
        const glm::vec4 tint = m.GetColor(property::color());
        // GetColor gives white for an unset property, so without the HasColor test every model
        // without an emission colour would glow white.
        const glm::vec3 emission = m.HasColor(property::emissionColor())
                                       ? glm::vec3(m.GetColor(property::emissionColor()))
                                       : glm::vec3(0.0f);
        const float specular = m.GetFloat(property::glossiness(), 0.35f);
        for (const ModelLibrary::Part& part : *parts) {
            DrawItem& item = frame.items.emplace_back();
            item.mesh = part.mesh;
            item.model = r.node()->localToWorld();
            // Only painted parts take the tint, while the emission below is added to every part.
            item.material.baseColour = part.paint ? part.baseColour * tint : part.baseColour;
            item.material.emissive = part.emissive + emission;
            item.material.specular = specular;
            item.layer = static_cast<std::uint8_t>(r.node()->layer());
            item.castShadows = r.castShadows;
        }
    });
}

}  // namespace engine::render
