#pragma once
// Draws an authored model (a .glb under content/) at its node: one named mesh of it, or with no
// "mesh" the whole model, every mesh placed by its node's transform in the file.
//
// Content: {"type": "ModelRenderer", "model": "models/scout.glb", "mesh": "Torso",
//           "material": {"_Color": "#D9822B"}}
// Each primitive keeps its model material's colour and base-colour texture, except primitives
// whose material name starts with "Paint": their colour is multiplied by the renderer's "_Color"
// (team and custom colours).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/RenderHandles.h"
#include "engine/render/scene/Material.h"

namespace engine {
class Runtime;
template <class T>
class Schema;
}  // namespace engine

namespace engine::render {

class RenderDevice;

class ModelRenderer : public Component {
public:
    std::string model;
    std::string mesh;  ///< "" draws the whole model
    MaterialSettings material;
    bool castShadows = true;

    void onEnable() override { live_.join(*this); }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<ModelRenderer>& s);

private:
    LiveEntry<ModelRenderer> live_;
};

/// Every model renderer below `root` (inactive ones too) whose colour is `from` takes `to`: a
/// robot's painted parts change colour while its metal, glass and lights keep theirs.
void repaintModels(Node& root, const glm::vec4& from, const glm::vec4& to);

/// The models drawn so far, uploaded once each. A model that cannot be read, or a mesh name it
/// does not have, is reported once and drawn as nothing.
class ModelLibrary {
public:
    struct Part {
        MeshHandle mesh;
        TextureHandle texture;      ///< the base-colour texture, empty for none
        glm::mat4 placement{1.0f};  ///< model space from the part's space
        glm::vec4 baseColour{1.0f};
        glm::vec3 emissive{0.0f};
        bool paint = false;
    };

    explicit ModelLibrary(RenderDevice& device) : device_(device) {}

    /// The parts of mesh `mesh` of the model at `path` (under the content folder), or with `mesh`
    /// "" those of the whole model placed by their nodes; null when there is no such model or mesh.
    const std::vector<Part>* parts(const std::string& path, const std::string& mesh);

private:
    struct Entry {
        bool loaded = false;
        std::map<std::string, std::vector<Part>, std::less<>> meshes;
        std::vector<Part> whole;
        std::vector<std::string> reportedMissing;
    };
    void load(const std::string& path, Entry& entry);

    RenderDevice& device_;
    std::map<std::string, Entry, std::less<>> models_;
};

/// Appends a draw item for every part of every enabled model renderer of the running scenes.
void describeModels(const Runtime& runtime, ModelLibrary& library, FrameDescription& frame);

}  // namespace engine::render
