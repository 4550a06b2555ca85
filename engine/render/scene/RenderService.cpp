#include "engine/render/scene/RenderService.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/StableSort.h"
#include "engine/render/Meshes.h"
#include "engine/render/Window.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::render {
namespace {

RenderService* g_current = nullptr;

template <class T>
std::vector<T*>& scratch() {
    static std::vector<T*> v;
    v.clear();
    return v;
}

HAlign hAlignOf(ui::TextAnchor a) {
    switch (a) {
        case ui::TextAnchor::UpperLeft:
        case ui::TextAnchor::MiddleLeft:
        case ui::TextAnchor::LowerLeft:
            return HAlign::Left;
        case ui::TextAnchor::UpperRight:
        case ui::TextAnchor::MiddleRight:
        case ui::TextAnchor::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Centre;
    }
}

VAlign vAlignOf(ui::TextAnchor a) {
    switch (a) {
        case ui::TextAnchor::UpperLeft:
        case ui::TextAnchor::UpperCenter:
        case ui::TextAnchor::UpperRight:
            return VAlign::Top;
        case ui::TextAnchor::LowerLeft:
        case ui::TextAnchor::LowerCenter:
        case ui::TextAnchor::LowerRight:
            return VAlign::Bottom;
        default:
            return VAlign::Middle;
    }
}

/// A quad of `size` pixels whose centre sits `offset` (in the rect's unrotated frame) away from
/// `centre`, turned by `rotation` degrees.
UiQuad rotatedQuad(const glm::vec2& centre, const glm::vec2& offset, const glm::vec2& size, float rotation) {
    const float r = glm::radians(rotation), c = std::cos(r), s = std::sin(r);
    const glm::vec2 at = centre + glm::vec2(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    UiQuad q;
    q.rect = {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
    q.rotation = rotation;
    q.pivot = {0.5f, 0.5f};
    return q;
}

}  // namespace

RenderService::RenderService(std::unique_ptr<RenderDevice> device, Window* window)
    : device_(std::move(device)), window_(window), previous_(g_current) {
    g_current = this;
    std::string error;
    font_ = FontAtlas::load(kDefaultFontPath, error);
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
    if (g_current == this) g_current = previous_;
}

RenderService* RenderService::current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->service<RenderService>() : nullptr;
}

bool RenderService::setQuality(int index) {
    return device_->applyQuality(index);
}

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

TextureHandle RenderService::textureFor(const std::string& path) {
    if (path.empty()) return {};
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    TextureHandle h;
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
    describeWorld(runtime, frame);
    describeUi(runtime, frame);
}

void RenderService::describeWorld(Runtime& runtime, FrameDescription& frame) {
    auto& cameras = scratch<Camera>();
    runtime.findAll(cameras);
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    stableSortBy(cameras, [](const Camera* c) { return c->depth; });
    for (Camera* c : cameras) {
        CameraView v;
        v.view = c->view();
        v.projection = c->projection();
        v.viewport = {c->rect.x, c->rect.y, c->rect.z, c->rect.w};
        v.clearColour = c->backgroundColor;
        v.clearFlags = c->clearFlags == Camera::ClearFlags::Depth     ? kClearDepth
                       : c->clearFlags == Camera::ClearFlags::Nothing ? kClearNone
                                                                      : kClearAll;
        v.depth = c->depth;
        v.cullingMask = c->cullingMask;
        frame.cameras.push_back(v);
    }
    if (frame.cameras.empty()) {
        // Screens with only a canvas still get a cleared background.
        CameraView v;
        v.clearColour = {0.04f, 0.06f, 0.09f, 1.0f};
        v.cullingMask = 0;
        frame.cameras.push_back(v);
    }

    frame.light.enabled = false;
    if (auto* light = runtime.findFirst<Light>(); light && light->enabled()) {
        frame.light.enabled = true;
        frame.light.direction = light->node()->forward();
        frame.light.colour = light->color;
        frame.light.intensity = light->intensity;
        frame.light.shadowStrength = light->shadows ? light->shadowStrength : 0.0f;
        frame.ambient = light->ambient;
    }

    auto& renderers = scratch<MeshRenderer>();
    runtime.findAll(renderers);
    for (MeshRenderer* r : renderers) {
        if (!r->enabled()) continue;
        DrawItem item;
        item.mesh = meshFor(r->mesh);
        item.model = glm::scale(r->node()->localToWorld(), r->size);
        const MaterialSettings& m = r->material;
        item.material.baseColour = m.GetColor("_Color");
        item.material.emissive =
            m.HasColor("_EmissionColor") ? glm::vec3(m.GetColor("_EmissionColor")) : glm::vec3(0.0f);
        if (auto it = m.textures.find("_MainTex"); it != m.textures.end())
            item.material.texture = textureFor(it->second);
        item.material.specular = m.GetFloat("_Glossiness", 0.2f);
        item.material.unlit = m.unlit;
        item.material.transparent = m.transparent;
        item.layer = static_cast<std::uint8_t>(r->node()->layer());
        item.castShadows = r->castShadows;
        frame.items.push_back(item);
    }

    describeModels(runtime, models_, frame);

    auto& lines = scratch<LineRenderer>();
    runtime.findAll(lines);
    for (LineRenderer* l : lines) {
        if (!l->enabled() || l->positions.size() < 2) continue;
        scratchPoints_.clear();
        for (std::size_t i = 0; i < l->positions.size(); ++i)
            scratchPoints_.push_back(l->worldPoint(i));
        LineStrip& s = frame.addLineStrip(scratchPoints_, l->startWidth, l->startColor);
        s.endWidth = l->endWidth;
        s.endColour = l->endColor;
        s.loop = l->loop;
        s.layer = static_cast<std::uint8_t>(l->node()->layer());
    }
    auto& trails = scratch<TrailRenderer>();
    runtime.findAll(trails);
    for (TrailRenderer* t : trails) {
        if (!t->enabled() || t->points().size() < 2) continue;
        scratchPoints_.clear();
        for (auto it = t->points().rbegin(); it != t->points().rend(); ++it)
            scratchPoints_.push_back(it->position);
        LineStrip& s = frame.addLineStrip(scratchPoints_, t->startWidth, t->startColor);
        s.endWidth = t->endWidth;
        s.endColour = t->endColor;
        s.layer = static_cast<std::uint8_t>(t->node()->layer());
    }

    auto& systems = scratch<ParticleSystem>();
    runtime.findAll(systems);
    for (ParticleSystem* ps : systems) {
        if (ps->particles().empty()) continue;
        frame.beginParticles({}, ps->additive, static_cast<std::uint8_t>(ps->node()->layer()));
        const glm::mat4& toWorld = ps->node()->localToWorld();
        for (const auto& p : ps->particles()) {
            Particle out;
            out.position = ps->useWorldSpace ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            out.size = p.size;
            out.colour = ps->colorOf(p);
            frame.addParticle(out);
        }
    }
}

void RenderService::describeUi(Runtime& runtime, FrameDescription& frame) {
    for (ui::Graphic* g : ui_.collectGraphics(runtime)) {
        ui::RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const ui::ScreenQuad q = rt->screenQuad();
        const glm::vec4 colour = g->tintedColor();
        if (auto* text = dynamic_cast<ui::Text*>(g)) {
            if (!font_ || text->text.empty() || colour.a <= 0.0f) continue;
            const ui::Canvas* canvas = g->canvas();
            TextStyle style;
            style.size = text->fontSize * (canvas ? canvas->scaleFactor() : 1.0f);
            style.hAlign = hAlignOf(text->alignment);
            style.vAlign = vAlignOf(text->alignment);
            style.wrap = text->wrap;
            style.colour = colour;
            const Rect box{q.centre.x - q.size.x * 0.5f, q.centre.y - q.size.y * 0.5f, q.size.x, q.size.y};
            font_->layout(text->text, box, style, fontTexture_, frame.ui);
            continue;
        }
        if (colour.a <= 0.0f) continue;
        UiQuad quad = rotatedQuad(q.centre, {0, 0}, q.size, q.rotation);
        quad.colour = colour;
        if (auto* image = dynamic_cast<ui::Image*>(g)) {
            quad.texture = textureFor(image->sprite);
            if (image->type == ui::Image::Type::Filled && image->fillAmount < 1.0f) {
                const float f = glm::clamp(image->fillAmount, 0.0f, 1.0f);
                if (f <= 0.0f) continue;
                // Horizontal and vertical fills crop the quad from their origin side; radial fills
                // are drawn as a vertical fill from the bottom.
                const bool horizontal = image->fillMethod == ui::Image::FillMethod::Horizontal;
                const bool fromFar = image->fillMethod != ui::Image::FillMethod::Radial360 &&
                                     image->fillMethod != ui::Image::FillMethod::Radial90 &&
                                     image->fillMethod != ui::Image::FillMethod::Radial180 &&
                                     image->fillOrigin == 1;
                glm::vec2 size = q.size, offset(0.0f);
                Rect uv{0, 0, 1, 1};
                if (horizontal) {
                    size.x *= f;
                    offset.x = (fromFar ? 1.0f : -1.0f) * (q.size.x - size.x) * 0.5f;
                    uv = {fromFar ? 1.0f - f : 0.0f, 0.0f, f, 1.0f};
                } else {
                    size.y *= f;
                    offset.y = (fromFar ? 1.0f : -1.0f) * (q.size.y - size.y) * 0.5f;
                    uv = {0.0f, fromFar ? 1.0f - f : 0.0f, 1.0f, f};
                }
                const TextureHandle tex = quad.texture;
                quad = rotatedQuad(q.centre, offset, size, q.rotation);
                quad.colour = colour;
                quad.texture = tex;
                quad.uv = uv;
            }
        } else if (auto* raw = dynamic_cast<ui::RawImage*>(g)) {
            quad.texture = textureFor(raw->texture);
            quad.uv = {raw->uvRect.x, raw->uvRect.y, raw->uvRect.z, raw->uvRect.w};
        }
        frame.ui.push_back(quad);
    }
}

void RenderService::present(Runtime& runtime) {
    const glm::ivec2 target = device_->targetSize();
    if (target.x > 0 && target.y > 0) Screen::setSize(target.x, target.y);
    describe(runtime, frame_);
    device_->render(frame_);
    if (window_) window_->swap();
}

bool RenderService::saveScreenshot(const std::string& path, std::string& error) {
    device_->render(frame_);  // the last frame again, so its pixels are in the back buffer
    Image pixels;
    if (!device_->readPixels(pixels)) {
        error = "this renderer has no pixels to save (headless runs use the null renderer)";
        return false;
    }
    return writePng(path, pixels.width, pixels.height, pixels.rgba.data(), error);
}

void registerRenderTypes() {
    auto& r = TypeRegistry::instance();
    if (r.find("Camera")) return;
    r.registerEnum<Camera::ClearFlags>("CameraClearFlags", {{"Skybox", Camera::ClearFlags::Skybox},
                                                            {"SolidColor", Camera::ClearFlags::SolidColor},
                                                            {"Depth", Camera::ClearFlags::Depth},
                                                            {"Nothing", Camera::ClearFlags::Nothing}});
    r.registerEnum<MeshShape>("MeshShape", {{"Box", MeshShape::Box},
                                            {"Sphere", MeshShape::Sphere},
                                            {"Cylinder", MeshShape::Cylinder},
                                            {"Capsule", MeshShape::Capsule},
                                            {"Cone", MeshShape::Cone},
                                            {"Plane", MeshShape::Plane}});
    r.registerEnum<ParticleSystem::Shape>(
        "ParticleShape", {{"Sphere", ParticleSystem::Shape::Sphere}, {"Cone", ParticleSystem::Shape::Cone}});
    r.registerStruct<ParticleBurst>("ParticleBurst");
    r.registerComponent<Camera>("Camera");
    r.registerComponent<MeshRenderer>("MeshRenderer");
    r.registerComponent<ModelRenderer>("ModelRenderer");
    r.registerComponent<Light>("Light");
    r.registerComponent<LineRenderer>("LineRenderer");
    r.registerComponent<TrailRenderer>("TrailRenderer");
    r.registerComponent<ParticleSystem>("ParticleSystem");
}

}  // namespace engine::render
