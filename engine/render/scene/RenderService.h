#pragma once
// The runtime's rendering: once per frame, after scene loading, it describes the running scenes
// to the render device (cameras by depth, the sun, mesh renderers, lines and trails, particles,
// then every canvas's images and texts on top) and presents the frame to the window, if any.
// It reads the lists of live components (LiveList), never the whole scene, so nodes that draw
// nothing cost nothing here.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Interaction.h"
#include "engine/core/Service.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FrameDescription.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine::render {

class Camera;
class Window;

/// Drawn over every presented frame, after the scene and its UI and before the swap (debug
/// overlays such as the live inspector).
class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;
    virtual void drawOverlay() = 0;
};

class RenderService final : public Service, public ScreenshotSource {
public:
    /// `window` may be null (offscreen or headless); it is not owned.
    RenderService(std::unique_ptr<RenderDevice> device, Window* window);
    ~RenderService() override;

    RenderDevice& device() { return *device_; }
    const FrameDescription& lastFrame() const { return frame_; }

    void present(Runtime& runtime) override;
    bool saveScreenshot(const std::string& path, std::string& error) override;

    /// Draws `overlay` over every later frame (null for none); it is not owned.
    void setOverlay(FrameOverlay* overlay) { overlay_ = overlay; }

    /// Applies a quality preset (0..5) to the device; false for an index out of range.
    bool setQuality(int index);
    /// The service of the running game, or nullptr.
    static RenderService* current();

    /// Describes the running scenes into `frame` (what present draws).
    void describe(Runtime& runtime, FrameDescription& frame);

private:
    MeshHandle meshFor(MeshShape shape);
    TextureHandle textureFor(const std::string& path);
    void describeCameras(const Runtime& runtime, FrameDescription& frame);
    /// A plain cleared background with nothing 3D in it.
    static void addBackground(FrameDescription& frame);
    void describeLight(const Runtime& runtime, FrameDescription& frame);
    void describeMeshes(const Runtime& runtime, FrameDescription& frame);
    std::int32_t describeEffects(const MaterialSettings& m, const glm::mat4& toWorld,
                                 FrameDescription& frame);
    void describeLines(const Runtime& runtime, FrameDescription& frame);
    void describeParticles(const Runtime& runtime, FrameDescription& frame);
    void describeUi(Runtime& runtime, FrameDescription& frame);

    class UiContext;
    friend class UiContext;

    std::unique_ptr<RenderDevice> device_;
    Window* window_;
    FrameOverlay* overlay_ = nullptr;
    FrameDescription frame_;
    std::map<MeshShape, MeshHandle> meshes_;
    ModelLibrary models_{*device_};
    std::map<std::string, TextureHandle, std::less<>> textures_;
    std::unique_ptr<FontAtlas> font_;
    TextureHandle fontTexture_;
    ui::UiSystem ui_;
    std::vector<glm::vec3> scratchPoints_;
    std::vector<Camera*> cameras_;
    RenderService* previous_ = nullptr;
};

/// Registers the render components for content (once).
void registerRenderTypes();

}  // namespace engine::render
