/*
 * Turns the live components of a runtime into a FrameDescription and hands it to the render
 * device. present() drives the frame: describe() fills the stored frame_, the device renders it,
 * then the overlay draws and the window swaps. Meshes and textures are created on first use and
 * kept in maps on the service, so the describe steps pass around only handles. The UI is collected
 * before everything else because it decides whether the 3D steps run at all. saveScreenshot()
 * reuses the stored frame_, so it shows what was last described. registerRenderTypes() stands
 * apart and makes the components known to the type registry.
 */
#include "engine/render/scene/RenderService.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneOrder.h"
#include "engine/core/Screen.h"
#include "engine/render/Meshes.h"
#include "engine/render/UiCover.h"
#include "engine/render/Window.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::render {
namespace {

// The service constructed last. Each one remembers its predecessor in previous_, so nested
// services restore it as they are destroyed.
RenderService* g_current = nullptr;

}  // namespace

/// The UI draw context over the service's textures and font.
class RenderService::UiContext final : public ui::UiDrawContext {
public:
    // Quads go straight into the vector passed in, here the frame's ui list, so the frame must
    // outlive the context.
    UiContext(RenderService& service, std::vector<UiQuad>& quads) : UiDrawContext(quads), service_(service) {}
    TextureHandle texture(const std::string& path) override { return service_.textureFor(path); }
    const FontAtlas* font() const override { return service_.font_.get(); }
    TextureHandle fontTexture() const override { return service_.fontTexture_; }

private:
    RenderService& service_;
};

// The device must not be null: models_ binds to *device_ during member initialisation, which also
// requires device_ to stay declared before models_ in the class.
RenderService::RenderService(std::unique_ptr<RenderDevice> device, Window* window)
    : device_(std::move(device)), window_(window), previous_(g_current) {
    g_current = this;
    std::string error;
    font_ = FontAtlas::load(kDefaultFontPath, error);
    // A missing font is not fatal: font_ stays null, fontTexture_ stays empty, and the rest of the
    // service works.
    if (!font_) {
        log::error("Texts will not be drawn: {}", error);
    } else {
        TextureOptions options;
        options.label = "font atlas";
        options.mipmaps = false;
        options.repeat = false;
        fontTexture_ = device_->createTexture(font_->image(), options);
    }
}

RenderService::~RenderService() {
    // Only the service on top steps back; one destroyed out of order must not displace a newer
    // one.
    if (g_current == this) g_current = previous_;
}

// Asks the current runtime for its registered service and does not consult g_current, so a service
// that was built but not registered is not found here.
RenderService* RenderService::current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->service<RenderService>() : nullptr;
}

bool RenderService::setQuality(int index) {
    return device_->applyQuality(index);
}

// Creates one device mesh per shape on first request and returns the same handle afterwards. A new
// MeshShape value needs its own case in the switch, otherwise a default MeshData would be uploaded
// and cached for it.
MeshHandle RenderService::meshFor(MeshShape shape) {
    if (auto it = meshes_.find(shape); it != meshes_.end()) return it->second;
    // Unit meshes; renderers scale them by their size.
    MeshData data;
    switch (shape) {
        case MeshShape::Box:
            data = meshes::box(glm::vec3(1.0f));
            break;
        case MeshShape::Sphere:
            data = meshes::sphere(0.5f);
            break;
        case MeshShape::Cylinder:
            data = meshes::cylinder(0.5f, 1.0f);
            break;
        case MeshShape::Capsule:
            data = meshes::capsule(0.5f, 2.0f);
            break;
        case MeshShape::Cone:
            data = meshes::cone(0.5f, 1.0f);
            break;
        case MeshShape::Plane:
            data = meshes::plane(1.0f, 1.0f);
            break;
    }
    MeshHandle h = device_->createMesh(data);
    meshes_.emplace(shape, h);
    return h;
}

// Loads a texture once per path string. An empty path means no texture and returns before the
// cache, which also makes the front() call below valid.
TextureHandle RenderService::textureFor(const std::string& path) {
    if (path.empty()) return {};
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    TextureHandle h;
    // A leading slash is refused because joining an absolute path to the root would discard the
    // root. The ".." test matches anywhere in the string, so a name like "a..b.png" is refused as
    // well.
    if (path.find("..") == std::string::npos && path.front() != '/') {
        ContentLibrary* library = ContentLibrary::current();
        const auto root = library ? library->root() : ContentLibrary::defaultRoot();
        TextureOptions options;
        options.label = path;
        h = device_->loadTexture((root / path).string(), options);
    } else {
        log::error("Texture path \"{}\" must stay inside the content folder", path);
    }
    textures_.emplace(path, h);  // failures are remembered too: reported once
    return h;
}

void RenderService::describe(Runtime& runtime, FrameDescription& frame) {
    frame.clear();
    // The UI first: under a full-screen opaque panel the 3D scene is neither described nor drawn.
    describeUi(runtime, frame);
    // The quads just collected are measured against the device's target size, so this test has to
    // follow describeUi().
    if (uiHidesScene(frame.ui, device_->targetSize())) {
        // The frame still needs one camera entry to clear the target behind the panel.
        addBackground(frame);
        return;
    }
    describeCameras(runtime, frame);
    describeLight(runtime, frame);
    describeMeshes(runtime, frame);
    describeModels(runtime, models_, frame);
    describeLines(runtime, frame);
    describeParticles(runtime, frame);
}

void RenderService::describeCameras(const Runtime& runtime, FrameDescription& frame) {
    cameras_.clear();
    // cameras_ is a member only to reuse its storage; its pointers are meant for this call and are
    // replaced on the next one.
    LiveList<Camera>::forEachIn(runtime, [this](Camera& c) { cameras_.push_back(&c); });
    // By depth; equal depths in scene order.
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        // std::sort is not stable, so without the scene-order tie-break cameras of equal depth
        // could change places between frames. Depths 1, 0, 0 come out as the two zeros in scene
        // order, then the 1.
        if (a->depth != b->depth) return a->depth < b->depth;
        return precedesInScene(*a->node(), *b->node());
    });
    for (const Camera* c : cameras_) {
        CameraView v;
        v.view = c->view();
        v.projection = c->projection();
        v.viewport = {c->rect.x, c->rect.y, c->rect.z, c->rect.w};
        v.clearColour = c->backgroundColor;
        // Skybox and SolidColor both end in kClearAll; what tells them apart is the sky flag set
        // below.
        v.clearFlags = c->clearFlags == Camera::ClearFlags::Depth     ? kClearDepth
                       : c->clearFlags == Camera::ClearFlags::Nothing ? kClearNone
                                                                      : kClearAll;
        v.depth = c->depth;
        v.cullingMask = c->cullingMask;
        v.sky = c->clearFlags == Camera::ClearFlags::Skybox;
        frame.cameras.push_back(v);
    }
    // Screens with only a canvas still get a cleared background.
    if (frame.cameras.empty()) addBackground(frame);
}

void RenderService::addBackground(FrameDescription& frame) {
    CameraView v;
    v.clearColour = {0.04f, 0.06f, 0.09f, 1.0f};
    // A mask of 0 shares no bit with any layer, so no item is selected for this view.
    v.cullingMask = 0;
    frame.cameras.push_back(v);
}

void RenderService::describeLight(const Runtime& runtime, FrameDescription& frame) {
    // The first light in scene order is the sun.
    const Light* sun = nullptr;
    // A single pass keeps the earliest light found so far, so the result does not depend on the
    // order in which the live list is walked.
    LiveList<Light>::forEachIn(runtime, [&](const Light& l) {
        if (!sun || precedesInScene(*l.node(), *sun->node())) sun = &l;
    });
    frame.light.enabled = sun != nullptr;
    // Without a sun the environment is reset explicitly, while the remaining light fields and the
    // ambient stay as clear() left them.
    if (!sun) {
        frame.environment = Environment{};
        return;
    }
    frame.light.direction = sun->node()->forward();
    frame.light.colour = sun->color;
    frame.light.intensity = sun->intensity;
    // Shadows switched off are expressed as strength 0.
    frame.light.shadowStrength = sun->shadows ? sun->shadowStrength : 0.0f;
    frame.ambient = sun->ambient;
    frame.environment.skyColour = sun->skyColor;
    frame.environment.horizonColour = sun->horizonColor;
    frame.environment.fogDensity = sun->fogDensity;
    frame.environment.exposure = sun->exposure;
}

void RenderService::describeMeshes(const Runtime& runtime, FrameDescription& frame) {
    LiveList<MeshRenderer>::forEachIn(runtime, [&](MeshRenderer& r) {
        // The reference stays valid through the lambda because none of the helpers called below
        // appends to frame.items; describeEffects() grows frame.effects instead.
        DrawItem& item = frame.items.emplace_back();
        item.mesh = meshFor(r.mesh);
        const glm::mat4& toWorld = r.node()->localToWorld();
        // glm::scale multiplies on the right, so the size acts in local space before the node's
        // transform: with size (2, 1, 1) a mesh point at x 0.5 moves to 1.0 first and is then
        // placed in the world.
        item.model = glm::scale(toWorld, r.size);
        const MaterialSettings& m = r.material;
        item.material.baseColour = m.GetColor(property::color());
        item.material.emissive = m.HasColor(property::emissionColor())
                                     ? glm::vec3(m.GetColor(property::emissionColor()))
                                     : glm::vec3(0.0f);
        if (const std::string* path = m.GetTexture(property::mainTex()))
            item.material.texture = textureFor(*path);
        item.material.specular = m.GetFloat(property::glossiness(), 0.2f);
        item.material.unlit = m.unlit;
        item.material.transparent = m.transparent;
        // Takes the node's transform and not item.model, so the renderer's size does not shift the
        // effect positions.
        item.material.effects = describeEffects(m, toWorld, frame);
        item.layer = static_cast<std::uint8_t>(r.node()->layer());
        item.castShadows = r.castShadows;
    });
}

// Returns the index of the new entry in frame.effects, or -1 when no slot is active. The first
// material with effects in a frame gets 0, the next one 1.
std::int32_t RenderService::describeEffects(const MaterialSettings& m, const glm::mat4& toWorld,
                                            FrameDescription& frame) {
    // Hit flashes: slots set on the material, positions in the renderer node's local space.
    EffectSlots slots;
    for (std::size_t i = 0; i < kEffectSlots; ++i) {
        const MaterialPropertyId id = property::effectPosition(i);
        if (!m.HasColor(id)) continue;
        const glm::vec4 local = m.GetColor(id);
        // A w of 0.001 or less marks the slot as off.
        if (local.w <= 0.001f) continue;
        const glm::vec4 colour =
            m.HasColor(property::effectColor(i)) ? m.GetColor(property::effectColor(i)) : glm::vec4(1.0f);
        // Active slots are packed to the front: if only slots 0 and 2 are set, they land at 0 and
        // 1 and count becomes 2. The position is transformed as a point, so translation applies,
        // and the original w is carried over unscaled.
        slots.positions[slots.count] =
            glm::vec4(glm::vec3(toWorld * glm::vec4(glm::vec3(local), 1.0f)), local.w);
        slots.colours[slots.count] = colour;
        ++slots.count;
    }
    if (slots.count == 0) return -1;
    frame.effects.push_back(slots);
    return static_cast<std::int32_t>(frame.effects.size() - 1);
}

void RenderService::describeLines(const Runtime& runtime, FrameDescription& frame) {
    LiveList<LineRenderer>::forEachIn(runtime, [&](const LineRenderer& l) {
        // A strip needs at least two points to form a segment.
        if (l.positions.size() < 2) return;
        // Clearing keeps the capacity, so the shared buffer stops allocating once it has held the
        // longest strip.
        scratchPoints_.clear();
        for (std::size_t i = 0; i < l.positions.size(); ++i)
            scratchPoints_.push_back(l.worldPoint(i));
        LineStrip& s = frame.addLineStrip(scratchPoints_, l.startWidth, l.startColor);
        s.endWidth = l.endWidth;
        s.endColour = l.endColor;
        s.loop = l.loop;
        s.layer = static_cast<std::uint8_t>(l.node()->layer());
    });
    LiveList<TrailRenderer>::forEachIn(runtime, [&](const TrailRenderer& t) {
        if (t.points().size() < 2) return;
        scratchPoints_.clear();
        // Trail points are walked from last to first, so the start width and colour belong to the
        // point stored last.
        for (auto it = t.points().rbegin(); it != t.points().rend(); ++it)
            scratchPoints_.push_back(it->position);
        LineStrip& s = frame.addLineStrip(scratchPoints_, t.startWidth, t.startColor);
        s.endWidth = t.endWidth;
        s.endColour = t.endColor;
        s.layer = static_cast<std::uint8_t>(t.node()->layer());
    });
}

void RenderService::describeParticles(const Runtime& runtime, FrameDescription& frame) {
    LiveList<ParticleSystem>::forEachIn(runtime, [&](const ParticleSystem& ps) {
        // Skipping empty systems avoids opening a batch with no particles in it.
        if (ps.particles().empty()) return;
        // Must come before the addParticle() calls, which fill the batch opened here.
        frame.beginParticles({}, ps.additive, static_cast<std::uint8_t>(ps.node()->layer()));
        const glm::mat4& toWorld = ps.node()->localToWorld();
        for (const auto& p : ps.particles()) {
            Particle out;
            // Local positions follow the node; world-space ones are already final. The size is
            // copied as it is, so the node's scale does not affect it.
            out.position = ps.useWorldSpace ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            out.size = p.size;
            out.colour = ps.colorOf(p);
            frame.addParticle(out);
        }
    });
}

void RenderService::describeUi(Runtime& runtime, FrameDescription& frame) {
    UiContext context(*this, frame.ui);
    // Quads are appended in the order collectGraphics() returns the graphics. Emitting may load
    // textures through the context.
    for (const ui::Graphic* g : ui_.collectGraphics(runtime))
        g->emitQuads(context);
}

void RenderService::present(Runtime& runtime) {
    const glm::ivec2 target = device_->targetSize();
    // Set before describing, so that code reading Screen during the description sees this frame's
    // size. A target with a zero side leaves the previous size in place.
    if (target.x > 0 && target.y > 0) Screen::setSize(target.x, target.y);
    describe(runtime, frame_);
    device_->render(frame_);
    if (overlay_) overlay_->drawOverlay();
    if (window_) window_->swap();
}

bool RenderService::saveScreenshot(const std::string& path, std::string& error) {
    // Nothing is described again and no swap follows, so the scene may have moved on since without
    // changing the image.
    device_->render(frame_);  // the last frame again, so its pixels are in the back buffer
    if (overlay_) overlay_->drawOverlay();
    Image pixels;
    if (!device_->readPixels(pixels)) {
        error = "this renderer has no pixels to save (headless runs use the null renderer)";
        return false;
    }
    return writePng(path, pixels.width, pixels.height, pixels.rgba.data(), error);
}

void registerRenderTypes() {
    auto& r = TypeRegistry::instance();
    // "Camera" stands for the whole set: once it is registered, a repeated call returns without
    // registering anything twice.
    if (r.find("Camera")) return;
    r.registerEnum<Camera::ClearFlags>("CameraClearFlags", {{"Skybox", Camera::ClearFlags::Skybox},
                                                            {"SolidColor", Camera::ClearFlags::SolidColor},
                                                            {"Depth", Camera::ClearFlags::Depth},
                                                            {"Nothing", Camera::ClearFlags::Nothing}});
    r.registerEnum<Light::Preset>(
        "LightPreset",
        {{"Custom", Light::Preset::Custom}, {"Day", Light::Preset::Day}, {"Dusk", Light::Preset::Dusk}});
    r.registerEnum<MeshShape>("MeshShape", {{"Box", MeshShape::Box},
                                            {"Sphere", MeshShape::Sphere},
                                            {"Cylinder", MeshShape::Cylinder},
                                            {"Capsule", MeshShape::Capsule},
                                            {"Cone", MeshShape::Cone},
                                            {"Plane", MeshShape::Plane}});
    r.registerEnum<ParticleSystem::Shape>(
        "ParticleShape", {{"Sphere", ParticleSystem::Shape::Sphere}, {"Cone", ParticleSystem::Shape::Cone}});
    r.registerStruct<ParticleBurst>("ParticleBurst");
    // These strings are the type names content refers to, so renaming one breaks content that uses
    // it.
    r.registerComponent<Camera>("Camera");
    r.registerComponent<MeshRenderer>("MeshRenderer");
    r.registerComponent<ModelRenderer>("ModelRenderer");
    r.registerComponent<Light>("Light");
    r.registerComponent<LineRenderer>("LineRenderer");
    r.registerComponent<TrailRenderer>("TrailRenderer");
    r.registerComponent<ParticleSystem>("ParticleSystem");
}

}  // namespace engine::render
