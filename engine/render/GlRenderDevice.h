#pragma once
// The OpenGL forward renderer. Draws a FrameDescription into the window's default framebuffer:
// per camera (by depth) an optional shadow map pass for the directional light, opaque meshes grouped
// by mesh and texture into instanced calls, line ribbons, transparent meshes far to near, billboard
// particles; then UI quads in submission order. MSAA and resolution scale render the 3D part into an
// offscreen target that is resolved into the window before the UI.

#include "engine/render/HandleTable.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteGeometry.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::render {

class Window;
namespace gl {
enum class ShaderKind;
}

class GlRenderDevice final : public RenderDevice {
public:
    /// Builds the device on `window`'s current context: compiles the shaders and creates the default
    /// textures. On failure returns null and sets `error` (a shader error names the shader and carries
    /// the driver's log). The window must outlive the device.
    static std::unique_ptr<GlRenderDevice> create(Window& window, std::string& error);
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    MeshHandle createMesh(const MeshData& mesh) override;
    void destroyMesh(MeshHandle mesh) override;
    bool hasMesh(MeshHandle mesh) const override { return meshes_.find(mesh.id) != nullptr; }

    TextureHandle createTexture(const Image& image, const TextureOptions& options = {}) override;
    void destroyTexture(TextureHandle texture) override;
    bool hasTexture(TextureHandle texture) const override { return textures_.find(texture.id) != nullptr; }

    void render(const FrameDescription& frame) override;
    glm::ivec2 targetSize() const override;
    bool readPixels(Image& out) override;

    /// Blocks until the GPU has executed everything submitted so far (for timing and benchmarks).
    void finish();

    /// MSAA samples the 3D pass uses now (the tier's value clamped to the driver's maximum).
    int msaaSamples() const { return samples_; }

private:
    struct Mesh {
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        MeshBounds bounds;
        bool instanceArrays = true;  // whether the per-instance attributes read arrays
    };
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
    };
    // Per-item data resolved once per frame and shared by every camera.
    struct Resolved {
        Mesh* mesh;  // null: skipped (missing mesh or texture)
        unsigned texture;
        glm::vec4 sphere;  // world bounding sphere
        int meshSlot, textureSlot;
    };
    // What the mesh shaders read per instance (see gl::Attribute).
    struct Instance {
        glm::mat4 model;
        glm::vec3 normal0, normal1, normal2;
        glm::vec4 colour;
        glm::vec4 emissiveSpecular;
        float shininess;
    };
    struct Program {
        unsigned id = 0;
        int viewProjection = -1, lightViewProjection = -1, normalOffset = -1, shadowMap = -1,
            shadowStrength = -1, texture = -1, toLight = -1, lightColour = -1, ambient = -1,
            cameraPosition = -1, exposure = -1, fogColour = -1, fogDensity = -1, shadowTexel = -1,
            effectPositions = -1, effectColours = -1, effectCount = -1, inverseViewProjection = -1,
            skyColour = -1;
    };
    struct Targets;  // offscreen framebuffers, rebuilt when size or quality change
    struct SpriteRun {
        int first, count;  // vertices in sprites_
        unsigned texture;
        bool additive;
    };

    explicit GlRenderDevice(Window& window);
    bool init(std::string& error);
    bool loadProgram(Program& program, gl::ShaderKind kind, std::string& error, int shadowFilter);
    void useShadowFilter(int filter);
    void resolveItems(const FrameDescription& frame);
    void renderCamera(const FrameDescription& frame, const CameraView& camera, const glm::ivec2& target);
    bool renderShadowMap(const FrameDescription& frame, const CameraView& camera,
                         glm::mat4& lightViewProjection, float& normalOffset);
    void collectVisible(const FrameDescription& frame, const CameraView& camera);
    void drawMeshRuns(const FrameDescription& frame, const std::vector<std::uint32_t>& order, bool depthOnly);
    const Program& meshProgram(const Material& material) const;
    void setEffects(const Program& program, const EffectSlots& slots);
    void setSceneUniforms(const FrameDescription& frame, const CameraView& camera);
    void drawSky(const FrameDescription& frame, const CameraView& camera);
    void buildSprites(const FrameDescription& frame, const CameraView& camera);
    void drawSpriteRange(const glm::mat4& viewProjection, int first, int count, unsigned texture,
                         bool additive);
    void reportBadLine(const FrameDescription& frame, const LineStrip& strip);
    void drawUi(const FrameDescription& frame, const glm::ivec2& target);
    void uploadInstances(const std::vector<std::uint32_t>& order);
    void bindInstanceArrays(Mesh& mesh, std::size_t firstInstance);
    void setConstantInstance(Mesh& mesh, const Instance& instance);
    void uploadSprites();
    void useProgram(const Program& program);
    unsigned textureOr(TextureHandle handle, unsigned fallback, bool& missing) const;
    void prepareTargets(const glm::ivec2& drawable);

    Window& window_;
    bool gles_ = false;
    HandleTable<Mesh> meshes_;
    HandleTable<Texture> textures_;
    Program lit_, litShadowed_, litEffects_, litShadowedEffects_, unlit_, depth_, sprite_, sky_;
    unsigned skyVao_ = 0;
    int shadowFilter_ = 0;  ///< the filter compiled into the shadowed programs
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned spriteVao_ = 0, spriteBuffer_ = 0;
    std::size_t spriteCapacity_ = 0;
    unsigned white_ = 0, dot_ = 0;
    int maxSamples_ = 0;
    int samples_ = 0;
    std::unique_ptr<Targets> targets_;

    // Reused every frame.
    std::vector<Resolved> resolved_;
    std::vector<Instance> instances_;  // one per item, in frame order
    std::vector<Instance> upload_;     // in draw order
    std::vector<std::uint32_t> opaque_, transparent_, casters_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sortOpaque_;  // (batch key, item)
    std::vector<std::pair<float, std::uint32_t>> sortTransparent_;     // (distance, item)
    std::vector<SpriteVertex> sprites_;
    std::vector<SpriteRun> particleRuns_;  // also the UI's texture runs
    int lineVertices_ = 0;
    std::vector<std::uint32_t> cameraOrder_;
    const Program* current_ = nullptr;
    bool shadowsActive_ = false;
    bool warnedBadLine_ = false;
    bool warnedNonFinite_ = false;
};

}  // namespace engine::render
