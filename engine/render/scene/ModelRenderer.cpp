/*
 * Loads model files into device meshes and textures, and adds their parts to a frame's draw list.
 * describeModels goes through a runtime's live renderers and asks the ModelLibrary for the parts
 * each one names. The library loads a path on first request and keeps the result, failed or not,
 * so later calls only look it up. Materials are read afresh on each call, so a colour changed by
 * repaintModels shows in the next frame described.
 */
#include "engine/render/scene/ModelRenderer.h"

#include "engine/content/CodecJson.h"
#include "engine/render/scene/MaterialPropertyId.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/ModelFile.h"
#include "engine/render/RenderDevice.h"

namespace engine::render {

// Colours are compared exactly, so `from` must equal the stored value to the last bit. A material
// with no base colour counts as white.
void repaintModels(Node& root, const glm::vec4& from, const glm::vec4& to) {
    std::vector<ModelRenderer*> renderers;
    root.getComponentsInChildren(renderers, true);
    for (ModelRenderer* r : renderers) {
        if (r->material.color() == from) r->material.setColor(to);
    }
}

void ModelRenderer::describe(Schema<ModelRenderer>& s) {
    s.field("model", &ModelRenderer::model)
        .field("mesh", &ModelRenderer::mesh)
        .field("material", &ModelRenderer::material)
        .field("castShadows", &ModelRenderer::castShadows);
}

// An empty mesh name means the whole model with its nodes placed. Returns null when the model
// failed to load or has no such mesh.
const std::vector<ModelLibrary::Part>* ModelLibrary::parts(const std::string& path, const std::string& mesh) {
    auto it = models_.find(path);
    if (it == models_.end()) {
        // The entry is stored before loading, so a file that fails is reported once and not tried
        // again on every call.
        it = models_.emplace(path, Entry{}).first;
        load(path, it->second);
    }
    Entry& entry = it->second;
    if (!entry.loaded) return nullptr;
    if (mesh.empty()) return &entry.whole;
    if (auto m = entry.meshes.find(mesh); m != entry.meshes.end()) return &m->second;
    // Each missing name is logged once per model, as describeModels repeats the request on every
    // call.
    if (std::find(entry.reportedMissing.begin(), entry.reportedMissing.end(), mesh) ==
        entry.reportedMissing.end()) {
        log::error("Model \"{}\" has no mesh named \"{}\"", path, mesh);
        entry.reportedMissing.push_back(mesh);
    }
    return nullptr;
}

void ModelLibrary::load(const std::string& path, Entry& entry) {
    // The empty test comes first because front() needs a character. Any ".." is refused, even
    // inside a name such as "a..b".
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
    // Kept in file order, because primitives refer to textures by index.
    std::vector<TextureHandle> textures;
    for (std::size_t t = 0; t < model.textures.size(); ++t) {
        const ModelTexture& texture = model.textures[t];
        TextureOptions options;
        options.label = fmt::format("{} texture {}", path, t);
        options.mipmaps = texture.mipmaps;
        options.repeat = texture.repeat;
        options.nearest = texture.nearest;
        textures.push_back(device_.createTexture(texture.image, options));
    }
    std::vector<std::vector<Part>> meshParts(model.meshes.size());
    for (std::size_t m = 0; m < model.meshes.size(); ++m) {
        for (const ModelPrimitive& p : model.meshes[m].primitives) {
            Part& part = meshParts[m].emplace_back();
            part.mesh = device_.createMesh(p.mesh);
            // A negative index means the primitive has no texture.
            if (p.baseColourTexture >= 0)
                part.texture = textures[static_cast<std::size_t>(p.baseColourTexture)];
            part.baseColour = p.baseColour;
            part.emissive = p.emissive;
            // A prefix test: "PaintRed" matches, "RedPaint" does not.
            part.paint = p.material.rfind("Paint", 0) == 0;
        }
        // Meshes sharing a name pool their parts. No node placement is applied to parts fetched by
        // mesh name.
        std::vector<Part>& named = entry.meshes[model.meshes[m].name];
        named.insert(named.end(), meshParts[m].begin(), meshParts[m].end());
    }
    for (int n : model.shown) {
        const int mesh = model.nodes[static_cast<std::size_t>(n)].mesh;
        if (mesh < 0) continue;
        const glm::mat4 placement = model.nodeToModel(static_cast<std::size_t>(n));
        // Copied by value, since each node needs its own placement: a wheel mesh used by four
        // nodes gives four sets of parts sharing the same device meshes.
        for (Part part : meshParts[static_cast<std::size_t>(mesh)]) {
            part.placement = placement;
            entry.whole.push_back(part);
        }
    }
    // Set last, so every early return above leaves the model marked as unusable.
    entry.loaded = true;
}

void describeModels(const Runtime& runtime, ModelLibrary& library, FrameDescription& frame) {
    LiveList<ModelRenderer>::forEachIn(runtime, [&](const ModelRenderer& r) {
        const std::vector<ModelLibrary::Part>* parts = library.parts(r.model, r.mesh);
        if (!parts) return;
        const MaterialSettings& m = r.material;
        const glm::vec4 tint = m.GetColor(property::color());
        // GetColor falls back to white, which would make every material without an emission colour
        // glow, hence the check.
        const glm::vec3 emission = m.HasColor(property::emissionColor())
                                       ? glm::vec3(m.GetColor(property::emissionColor()))
                                       : glm::vec3(0.0f);
        const float specular = m.GetFloat(property::glossiness(), 0.35f);
        for (const ModelLibrary::Part& part : *parts) {
            DrawItem& item = frame.items.emplace_back();
            item.mesh = part.mesh;
            // Placement applies first, taking the part into model space; the node then takes it
            // into the world.
            item.model = r.node()->localToWorld() * part.placement;
            item.material.texture = part.texture;
            // Only paint parts take the renderer's colour; the others keep the file's own.
            item.material.baseColour = part.paint ? part.baseColour * tint : part.baseColour;
            item.material.emissive = part.emissive + emission;
            item.material.specular = specular;
            item.layer = static_cast<std::uint8_t>(r.node()->layer());
            item.castShadows = r.castShadows;
        }
    });
}

}  // namespace engine::render
