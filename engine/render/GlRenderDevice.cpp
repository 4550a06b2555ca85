// Sections: [resources] meshes and textures, [targets] shadow map and offscreen scene target,
// [frame] the per-frame flow, [meshes] visibility, sorting and instanced draws, [shadows],
// [sprites] lines and particles, [ui], [read-back].

#include "engine/render/GlApi.h"

#include "engine/render/GlRenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlShaders.h"
#include "engine/render/ShadowMath.h"
#include "engine/render/Window.h"

#include <glm/exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::render {

namespace {

// Mesh and sprite textures are bound on unit 0, so keeping the shadow map on unit 1 lets it stay
// bound while draws switch textures.
constexpr GLuint kShadowUnit = 1;

// Interleaved layout of a mesh's vertex buffer. createMesh hands its size and field offsets to GL,
// so a new or changed field also needs its attribute set up there.
struct PackedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// GL takes offsets into the bound buffer as pointers.
const void* offsetPointer(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr)
}

// Grows `buffer` (bound to `target`) to hold `bytes`, orphaning the old storage, then uploads `data`.
void streamUpload(GLenum target, std::size_t& capacity, std::size_t bytes, const void* data) {
    // Growth at least doubles the capacity, which keeps reallocations rare: with 100 bytes held, a
    // request for 120 gives 200. `capacity` must belong to the buffer bound to `target`.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Passing null gives the buffer fresh storage on every call, so the driver need not wait for
    // earlier draws that still read the old contents.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

GLuint makeTexture(int width, int height, const std::uint8_t* rgba, bool mipmaps, bool repeat, bool nearest) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
    // A filter that reads mip levels makes a texture without them incomplete, so the mipmap
    // filters are chosen under the same flag that runs glGenerateMipmap below.
    const GLint min = mipmaps ? (nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

// The inverse transpose keeps normals perpendicular to their surface under uneven scale: a model
// stretched by 2 along x scales the x part of a normal by 0.5. The result isn't normalised.
glm::mat3 normalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    const float det = glm::determinant(m);
    // A model flattened to zero on some axis has no inverse. The identity keeps infinities and NaN
    // out of the instance data.
    if (std::abs(det) < 1e-20f) return glm::mat3(1.0f);
    return glm::transpose(glm::inverse(m));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [targets]

struct GlRenderDevice::Targets {
    // The window size and quality tier these targets were built for. prepareTargets keeps the set
    // as long as both still match.
    glm::ivec2 drawable{0};
    int quality = -1;

    GLuint shadowFbo = 0, shadowTexture = 0;
    // Side length after clamping to the GPU limit, so it may be below what the tier asks for. The
    // shadow viewport, texel size and normal offset are derived from it.
    int shadowSize = 0;

    // When set, cameras draw into sceneFbo at sceneSize and render() copies the result to the
    // window. Otherwise they draw straight into framebuffer 0.
    bool offscreen = false;
    glm::ivec2 sceneSize{0};
    GLuint sceneFbo = 0, sceneColour = 0, sceneDepth = 0;
    // Made for multisampled scenes as a single-sample stage between sceneFbo and the window.
    GLuint resolveFbo = 0, resolveColour = 0;

    // GL ignores the name 0 in these calls, so targets that were not created, or were handed on by
    // prepareTargets, need no test. The device's context must be current.
    ~Targets() {
        const GLuint framebuffers[3] = {shadowFbo, sceneFbo, resolveFbo};
        glDeleteFramebuffers(3, framebuffers);
        const GLuint renderbuffers[3] = {sceneColour, sceneDepth, resolveColour};
        glDeleteRenderbuffers(3, renderbuffers);
        glDeleteTextures(1, &shadowTexture);
    }
};

namespace {

GLuint makeRenderbuffer(int samples, GLenum format, glm::ivec2 size) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    // Zero samples means plain storage, as used for the resolve buffer and for a scene that is
    // scaled down but not multisampled.
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return id;
}

// Tests whatever is bound to GL_FRAMEBUFFER, so callers must bind and attach first. On false,
// prepareTargets gives up that target and the frame still draws.
bool framebufferComplete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    log::warn("render: {} framebuffer is incomplete (status 0x{:x}); drawing without it", what, status);
    return false;
}

}  // namespace

// Called at the start of each drawn frame. It builds a new set beside the old one and swaps it in
// at the end, so targets_ stays usable until the replacement is ready.
void GlRenderDevice::prepareTargets(const glm::ivec2& drawable) {
    if (targets_ && targets_->drawable == drawable && targets_->quality == qualityIndex()) return;
    const bool shadowsUnchanged = targets_ && targets_->quality == qualityIndex();
    auto t = std::make_unique<Targets>();
    t->drawable = drawable;
    t->quality = qualityIndex();
    const QualityPreset& q = quality();
    useShadowFilter(q.shadowFilterRadius);

    if (shadowsUnchanged) {
        // Only the window size changed: keep the shadow map.
        std::swap(t->shadowFbo, targets_->shadowFbo);
        // The swap leaves zeros in the old set. Its destructor runs when targets_ is replaced
        // below and would otherwise delete the map that is still in use.
        std::swap(t->shadowTexture, targets_->shadowTexture);
        t->shadowSize = targets_->shadowSize;
    } else if (q.shadows && q.shadowMapSize > 0) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        // For example, a tier asking for 8192 on a GPU limited to 4096 gets a 4096 map.
        t->shadowSize = std::min(q.shadowMapSize, static_cast<int>(maxSize));
        glGenTextures(1, &t->shadowTexture);
        glBindTexture(GL_TEXTURE_2D, t->shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, t->shadowSize, t->shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a shadow-sampler lookup returns the outcome of "reference <= stored
        // depth" instead of the depth. Linear filtering can then blend the outcomes of
        // neighbouring texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &t->shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t->shadowTexture, 0);
        // This framebuffer has depth alone. Without turning off the colour draw and read buffers,
        // some GL versions report it as incomplete.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (!framebufferComplete("shadow map")) {
            glDeleteFramebuffers(1, &t->shadowFbo);
            glDeleteTextures(1, &t->shadowTexture);
            // renderShadowMap treats shadowFbo 0 as "no shadows". A later resize carries the zeros
            // over, so creation is tried again when the tier changes, not on every new window
            // size.
            t->shadowFbo = t->shadowTexture = 0;
        }
    }

    samples_ = std::min(q.msaaSamples, maxSamples_);
    // The scene can be drawn smaller than the window but not larger: a setting of 2 acts as 1, and
    // 0 acts as 0.1.
    const float scale = std::clamp(q.resolutionScale, 0.1f, 1.0f);
    t->offscreen = samples_ > 0 || scale < 1.0f;
    if (t->offscreen) {
        // A 1920x1080 window at scale 0.5 gives a 960x540 scene. The lower bound of 1 matters for
        // tiny windows, where rounding could reach 0 and leave nothing to attach.
        t->sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * scale)), glm::ivec2(1));
        t->sceneColour = makeRenderbuffer(samples_, GL_RGBA8, t->sceneSize);
        // Must use the same sample count as the colour buffer, or the framebuffer is incomplete.
        t->sceneDepth = makeRenderbuffer(samples_, GL_DEPTH24_STENCIL8, t->sceneSize);
        glGenFramebuffers(1, &t->sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->sceneColour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t->sceneDepth);
        bool ok = framebufferComplete("scene");
        // GL rejects a blit that resolves samples and changes size at once, so a multisampled
        // scene needs this second framebuffer even if it is scaled later anyway.
        if (ok && samples_ > 0) {
            // Multisampled pixels are resolved at scene size, then scaled into the window.
            t->resolveColour = makeRenderbuffer(0, GL_RGBA8, t->sceneSize);
            glGenFramebuffers(1, &t->resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, t->resolveFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      t->resolveColour);
            ok = framebufferComplete("resolve");
        }
        // Falls back to drawing straight into the window at full size. Whatever was created stays
        // owned by `t` and is freed with it.
        if (!ok) {
            t->offscreen = false;
            samples_ = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The old set is destroyed here, after the shadow map has been moved out of it. Until this
    // point both sets take up GPU memory.
    targets_ = std::move(t);
}

// ---------------------------------------------------------------------------------------------
// [resources]

GlRenderDevice::GlRenderDevice(Window& window) : window_(window), gles_(window.isGles()) {}

// The context has to be current before the first GL call. When init fails, `error` says why and
// the partly built device goes through the ordinary destructor before null is returned.
std::unique_ptr<GlRenderDevice> GlRenderDevice::create(Window& window, std::string& error) {
    window.makeCurrent();
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice(window));
    if (!device->init(error)) return nullptr;
    return device;
}

// Builds first and touches `p` after success, so a shader that fails to compile leaves the
// previous program in place. useShadowFilter relies on this when it swaps in programs at run time.
bool GlRenderDevice::loadProgram(Program& p, gl::ShaderKind kind, std::string& error, int shadowFilter) {
    const GLuint id = gl::buildProgram(kind, gles_, error, shadowFilter);
    if (!id) return false;
    glDeleteProgram(p.id);
    p = Program{};
    p.id = id;
    // A name the program doesn't use yields -1, which the glUniform calls silently ignore. That
    // lets setSceneUniforms send one set of values to several programs without asking which of
    // them each one reads.
    const auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = at("u_viewProjection");
    p.lightViewProjection = at("u_lightViewProjection");
    p.normalOffset = at("u_normalOffset");
    p.shadowMap = at("u_shadowMap");
    p.shadowStrength = at("u_shadowStrength");
    p.texture = at("u_texture");
    p.toLight = at("u_toLight");
    p.lightColour = at("u_lightColour");
    p.ambient = at("u_ambient");
    p.cameraPosition = at("u_cameraPosition");
    p.exposure = at("u_exposure");
    p.fogColour = at("u_fogColour");
    p.fogDensity = at("u_fogDensity");
    p.shadowTexel = at("u_shadowTexel");
    p.effectPositions = at("u_effectPositions");
    p.effectColours = at("u_effectColours");
    p.effectCount = at("u_effectCount");
    p.inverseViewProjection = at("u_inverseViewProjection");
    p.skyColour = at("u_skyColour");
    glUseProgram(p.id);
    // Sampler units are part of the program's own state, so setting them once after linking is
    // enough and the draw code doesn't repeat it.
    if (p.texture >= 0) glUniform1i(p.texture, 0);
    if (p.shadowMap >= 0) glUniform1i(p.shadowMap, static_cast<GLint>(kShadowUnit));
    // glUseProgram was called above without going through useProgram. Left alone, the cache could
    // match a program that is no longer bound and skip a bind that is needed.
    current_ = nullptr;
    return true;
}

void GlRenderDevice::useShadowFilter(int filter) {
    // The filter is compiled into the shadowed programs (a software rasteriser pays for every
    // branch), so a tier with another filter rebuilds them.
    filter = std::clamp(filter, 0, 3);
    // The comparison comes after the clamp, so a request for 5 while filter 3 is loaded compiles
    // nothing.
    if (filter == shadowFilter_) return;
    std::string error;
    if (!loadProgram(litShadowed_, gl::ShaderKind::LitShadowed, error, filter) ||
        !loadProgram(litShadowedEffects_, gl::ShaderKind::LitShadowedEffects, error, filter)) {
        log::error("render: shadow filter {} is not available, keeping filter {}: {}", filter, shadowFilter_,
                   error);
        return;
    }
    shadowFilter_ = filter;
}

// Compiles the programs first and stops at the first failure, with `error` filled in by
// loadProgram. The shared buffers, fallback textures and limits follow, and one GL error check at
// the end covers them.
bool GlRenderDevice::init(std::string& error) {
    const auto build = [&](Program& p, gl::ShaderKind kind) {
        return loadProgram(p, kind, error, shadowFilter_);
    };
    if (!build(lit_, gl::ShaderKind::Lit) || !build(litShadowed_, gl::ShaderKind::LitShadowed) ||
        !build(litEffects_, gl::ShaderKind::LitEffects) ||
        !build(litShadowedEffects_, gl::ShaderKind::LitShadowedEffects) ||
        !build(unlit_, gl::ShaderKind::Unlit) || !build(depth_, gl::ShaderKind::Depth) ||
        !build(sprite_, gl::ShaderKind::Sprite) || !build(sky_, gl::ShaderKind::Sky))
        return false;
    glUseProgram(0);
    glGenVertexArrays(1, &skyVao_);  // the sky's vertices come from gl_VertexID alone

    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &spriteBuffer_);
    glGenVertexArrays(1, &spriteVao_);
    // Attribute pointers refer to the buffer object rather than to its storage, so streamUpload
    // may reallocate spriteBuffer_ later without this setup being repeated. Each SpriteVertex
    // field must keep its attribute number here.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          offsetPointer(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          offsetPointer(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          offsetPointer(offsetof(SpriteVertex, colour)));
    glBindVertexArray(0);

    // A single white texel for meshes, lines and UI quads without a texture, so that they take the
    // same path as textured ones.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white, false, true, true);
    // A soft round dot for particles without a texture.
    constexpr int kDot = 32;
    // Every byte starts at 255, which makes the colour white throughout. The loop below writes
    // alpha alone.
    std::vector<std::uint8_t> dot(std::size_t{kDot} * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y) {
        for (int x = 0; x < kDot; ++x) {
            // Maps texel centres to -1..1, symmetric about the middle: x = 0 gives -0.96875 and x
            // = 31 gives +0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Smoothstep of the linear falloff, so the dot has no visible edge: halfway out, a =
            // 0.5 gives 255 * 0.25 * 2 = 127.5, stored as 128. Corners have a = 0 and are fully
            // transparent.
            dot[(y * kDot + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(255.0f * a * a * (3.0f - 2.0f * a)));
        }
    }
    dot_ = makeTexture(kDot, kDot, dot.data(), true, false, false);
    // The upper bound that prepareTargets applies to the tier's sample count.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = fmt::format("render: OpenGL error 0x{:x} while setting up the device", err);
        return false;
    }
    return true;
}

// Another context may be current by now, and deleting names there would hit the wrong objects. The
// window must therefore outlive the device.
GlRenderDevice::~GlRenderDevice() {
    window_.makeCurrent();
    meshes_.forEach([](std::uint32_t, Mesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    });
    textures_.forEach([](std::uint32_t, Texture& t) { glDeleteTextures(1, &t.id); });
    targets_.reset();
    for (Program* p :
         {&lit_, &litShadowed_, &litEffects_, &litShadowedEffects_, &unlit_, &depth_, &sprite_, &sky_})
        glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &spriteBuffer_);
    glDeleteVertexArrays(1, &spriteVao_);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
}

// Invalid data is logged and gives an empty handle. Otherwise the mesh is copied into GPU buffers,
// and `data` is not needed afterwards.
MeshHandle GlRenderDevice::createMesh(const MeshData& data) {
    const std::string error = validateMeshData(data);
    if (!error.empty()) {
        log::error("createMesh: {}", error);
        return {};
    }
    std::vector<glm::vec3> computed;
    const std::vector<glm::vec3>* normals = &data.normals;
    if (data.normals.empty()) {
        // computeNormals fills in the mesh it is given, and `data` is const, so meshes without
        // normals pay for one temporary copy.
        MeshData copy = data;
        computeNormals(copy);
        computed = std::move(copy.normals);
        normals = &computed;
    }
    std::vector<PackedVertex> vertices(data.positions.size());
    // Normals and uvs are read with the position's index, so when present they must be at least as
    // long as the positions. Missing uvs become zero.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {data.positions[i], (*normals)[i], data.uvs.empty() ? glm::vec2(0.0f) : data.uvs[i]};

    Mesh m;
    m.indexCount = static_cast<int>(data.indices.size());
    m.bounds = computeBounds(data);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    // The vertex array has to be bound before the calls below, because it records the attribute
    // setup, the divisors and the index buffer.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          offsetPointer(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          offsetPointer(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          offsetPointer(offsetof(PackedVertex, uv)));
    // This binding is stored in the vertex array itself, so drawMeshRuns binds mesh.vao and
    // nothing else to get the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // A divisor of 1 makes these attributes advance once per instance instead of once per vertex.
    // The divisors stay in the vertex array, even while setConstantInstance has the arrays
    // disabled.
    for (GLuint a = gl::kModel0; a < gl::kAttributeCount; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Has to run while m.vao is bound and before `m` goes into meshes_, so that the stored
    // instanceArrays flag agrees with the state of the vertex array.
    bindInstanceArrays(m, 0);
    glBindVertexArray(0);
    return MeshHandle{meshes_.add(m)};
}

void GlRenderDevice::destroyMesh(MeshHandle handle) {
    Mesh* m = meshes_.find(handle.id);
    if (!m) return;
    // `m` points into meshes_, so its GL names are used before the entry is removed. A handle that
    // is not found is ignored.
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vertexBuffer);
    glDeleteBuffers(1, &m->indexBuffer);
    meshes_.remove(handle.id);
}

TextureHandle GlRenderDevice::createTexture(const Image& image, const TextureOptions& options) {
    std::string error = validateImage(image, options.label);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Checked after validation has passed, so an earlier error message isn't overwritten. Without
    // the check, glTexImage2D would fail for an oversized image and leave a texture with no
    // storage.
    if (error.empty() && (image.width > maxSize || image.height > maxSize))
        error = fmt::format("texture '{}': {}x{} exceeds the GPU limit of {} texels per side", options.label,
                            image.width, image.height, maxSize);
    if (!error.empty()) {
        log::error("createTexture: {}", error);
        return {};
    }
    Texture t;
    t.width = image.width;
    t.height = image.height;
    t.id = makeTexture(image.width, image.height, image.rgba.data(), options.mipmaps, options.repeat,
                       options.nearest);
    return TextureHandle{textures_.add(t)};
}

void GlRenderDevice::destroyTexture(TextureHandle handle) {
    Texture* t = textures_.find(handle.id);
    if (!t) return;
    glDeleteTextures(1, &t->id);
    textures_.remove(handle.id);
}

// There are three outcomes: an empty handle gives the fallback, a live one gives its GL name, and
// a handle that is set but not found gives the fallback with `missing` true. Callers skip and
// report the last case, so a stale handle isn't mistaken for "no texture".
unsigned GlRenderDevice::textureOr(TextureHandle handle, unsigned fallback, bool& missing) const {
    missing = false;
    if (!handle) return fallback;
    const Texture* t = textures_.find(handle.id);
    if (!t) {
        missing = true;
        return fallback;
    }
    return t->id;
}

glm::ivec2 GlRenderDevice::targetSize() const {
    glm::ivec2 size;
    // This is the size in pixels, which on high-DPI displays can be larger than the window's size
    // in screen units.
    SDL_GL_GetDrawableSize(window_.sdlWindow(), &size.x, &size.y);
    return size;
}

// ---------------------------------------------------------------------------------------------
// [frame]

void GlRenderDevice::render(const FrameDescription& frame) {
    // Cleared before the early return, so a frame with no drawable area reports zeros instead of
    // the previous frame's figures.
    stats_ = RenderStats{};
    // The program binding may have changed since the last frame, so the first useProgram has to
    // bind for real.
    current_ = nullptr;
    const glm::ivec2 drawable = targetSize();
    if (drawable.x <= 0 || drawable.y <= 0) return;
    // Comes before anything that reads targets_, which is empty until the first call. It can also
    // replace the shadowed programs.
    prepareTargets(drawable);
    stats_.itemsSubmitted = static_cast<int>(frame.items.size());
    resolveItems(frame);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // left-handed world: front faces are clockwise on screen
    glCullFace(GL_BACK);
    // Scissoring also crops glClear and glBlitFramebuffer, so a rectangle left enabled would cut
    // off the shadow clear and the copy to the window.
    glDisable(GL_SCISSOR_TEST);

    // Cameras draw by increasing depth; equal depths keep their submission order.
    cameraOrder_.clear();
    for (std::uint32_t i = 0; i < frame.cameras.size(); ++i)
        cameraOrder_.push_back(i);
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    for (std::size_t i = 1; i < cameraOrder_.size(); ++i)
        for (std::size_t j = i;
             j > 0 && frame.cameras[cameraOrder_[j]].depth < frame.cameras[cameraOrder_[j - 1]].depth; --j)
            std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
    if (cameraOrder_.empty()) {
        // Nothing clears the window this frame: give the UI a defined (black) background.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Camera viewports are worked out in these pixels, so they shrink together with a scaled-down
    // scene.
    const glm::ivec2 sceneSize = targets_->offscreen ? targets_->sceneSize : drawable;
    for (std::uint32_t index : cameraOrder_)
        renderCamera(frame, frame.cameras[index], sceneSize);

    // Without cameras the scene target holds nothing from this frame, and copying it would cover
    // the black background cleared above.
    if (targets_->offscreen && !cameraOrder_.empty()) {
        GLuint source = targets_->sceneFbo;
        // The resolve copies pixel for pixel at equal size. The scaling, if there is any, is left
        // to the second blit below.
        if (targets_->resolveFbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_->sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_->resolveFbo);
            glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, sceneSize.x, sceneSize.y,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            source = targets_->resolveFbo;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                          sceneSize == drawable ? GL_NEAREST : GL_LINEAR);
    }
    // Drawn after the copy and straight into the window, so text and widgets stay at full
    // resolution whatever the scene's scale.
    drawUi(frame, drawable);

    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
#ifndef NDEBUG
    // Each glGetError call returns one recorded error, so it is repeated until none is left.
    // Release builds skip the query, which can make the CPU wait for the driver.
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError())
        log::error("render: OpenGL error 0x{:x} during the frame", err);
#endif
}

// Looks up meshes and textures once per frame, for use by each camera and shadow pass. resolved_
// and instances_ run parallel to frame.items. A null `mesh` marks an item to skip: later passes
// must test it before reading the other fields, since resize keeps old entries and those may date
// from an earlier frame.
void GlRenderDevice::resolveItems(const FrameDescription& frame) {
    resolved_.resize(frame.items.size());
    instances_.resize(frame.items.size());
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        Resolved& r = resolved_[i];
        // Points into meshes_, so meshes must not be added or removed while the frame is being
        // drawn.
        r.mesh = meshes_.find(item.mesh.id);
        if (!r.mesh) {
            reportMissing("mesh", item.mesh.id);
            continue;
        }
        bool missing = false;
        r.texture = textureOr(item.material.texture, white_, missing);
        if (missing) {
            reportMissing("texture", item.material.texture.id);
            r.mesh = nullptr;
            continue;
        }
        r.meshSlot = meshes_.slotOf(item.mesh.id);
        // 0 stands for "no texture", so real slots are shifted up by one. The value is used for
        // sorting; drawing uses r.texture.
        r.textureSlot = item.material.texture ? textures_.slotOf(item.material.texture.id) + 1 : 0;
        r.sphere = transformSphere(item.model, r.mesh->bounds.centre, r.mesh->bounds.radius);
        // One test covers all four numbers, because a NaN or infinity in any of them makes the sum
        // non-finite, even when opposite infinities meet.
        if (!std::isfinite(r.sphere.x + r.sphere.y + r.sphere.z + r.sphere.w)) {
            // NaN would also break the far-to-near sort of transparent items.
            if (!warnedNonFinite_)
                log::warn("render: draw item {} has a non-finite model matrix; skipped", i);
            warnedNonFinite_ = true;
            r.mesh = nullptr;
            continue;
        }

        Instance& inst = instances_[i];
        const glm::mat3 n = normalMatrix(item.model);
        inst.model = item.model;
        inst.normal0 = n[0];
        inst.normal1 = n[1];
        inst.normal2 = n[2];
        inst.colour = item.material.baseColour;
        inst.emissiveSpecular = glm::vec4(item.material.emissive, item.material.specular);
        // Zero and negative exponents are raised to 1.
        inst.shininess = std::max(item.material.shininess, 1.0f);
    }
}

// Compares the address of the Program, not its GL name. Code that binds or replaces a program in
// another way must clear current_, as loadProgram and render do.
void GlRenderDevice::useProgram(const Program& program) {
    if (current_ == &program) return;
    glUseProgram(program.id);
    current_ = &program;
}

// Draws one camera in a fixed order: shadow map, clear, opaque meshes, sky, lines, transparent
// meshes, particles. The opaque passes fill the depth buffer that the blended ones are then tested
// against.
void GlRenderDevice::renderCamera(const FrameDescription& frame, const CameraView& camera,
                                  const glm::ivec2& target) {
    const Rect vp = pixelViewport(camera.viewport, glm::vec2(target));
    // Rounds the edges, not the width, so neighbouring viewports leave no gap or overlap: if two
    // of them meet at 50.5, both use 51. The clamp keeps the rectangle inside the target, and an
    // empty one skips the camera.
    const int x0 = std::clamp(static_cast<int>(std::lround(vp.x)), 0, target.x);
    const int y0 = std::clamp(static_cast<int>(std::lround(vp.y)), 0, target.y);
    const int x1 = std::clamp(static_cast<int>(std::lround(vp.x + vp.width)), 0, target.x);
    const int y1 = std::clamp(static_cast<int>(std::lround(vp.y + vp.height)), 0, target.y);
    if (x1 <= x0 || y1 <= y0) return;
    ++stats_.cameras;

    glm::mat4 lightViewProjection(1.0f);
    float normalOffset = 0.0f;
    // Runs before the scene framebuffer is bound because it binds its own and changes the
    // viewport, culling, blending and program. The lines below set again what the scene needs.
    const bool shadows = renderShadowMap(frame, camera, lightViewProjection, normalOffset);

    glBindFramebuffer(GL_FRAMEBUFFER, targets_->offscreen ? targets_->sceneFbo : 0);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    if (camera.clearFlags != kClearNone) {
        // glClear ignores the viewport but obeys the scissor, so this confines the clear to this
        // camera's rectangle and keeps what other cameras drew. The depth mask must be on, or the
        // depth clear writes nothing.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        glDepthMask(GL_TRUE);
        glClearColor(camera.clearColour.r, camera.clearColour.g, camera.clearColour.b, camera.clearColour.a);
        GLbitfield bits = 0;
        if (camera.clearFlags & kClearColour) bits |= GL_COLOR_BUFFER_BIT;
        if (camera.clearFlags & kClearDepth) bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    const glm::mat4 viewProjection = camera.projection * camera.view;
    setSceneUniforms(frame, camera);
    // meshProgram reads this to pick shadowed or plain programs, so it must be set before the
    // first drawMeshRuns for the scene.
    shadowsActive_ = shadows;
    if (shadows) {
        const float strength = std::clamp(frame.light.shadowStrength, 0.0f, 1.0f);
        const float texel = 1.0f / static_cast<float>(std::max(targets_->shadowSize, 1));
        const int radius = shadowFilter_;
        for (const Program* p : {&litShadowed_, &litShadowedEffects_}) {
            useProgram(*p);
            glUniformMatrix4fv(p->lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
            // renderShadowMap returns an offset of 1.5 shadow texels. Filters above 0 widen it by
            // half again, to 2.25 texels.
            glUniform1f(p->normalOffset, normalOffset * (radius > 0 ? 1.5f : 1.0f));
            glUniform1f(p->shadowStrength, strength);
            glUniform1f(p->shadowTexel, texel);
        }
        // Unit 0 is made active again straight away, because later glBindTexture calls act on the
        // active unit and would otherwise replace the shadow map.
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, targets_->shadowTexture);
        glActiveTexture(GL_TEXTURE0);
    }

    collectVisible(frame, camera);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    drawMeshRuns(frame, opaque_, false);
    // A camera that keeps earlier colour or depth is layered over another picture, which the sky
    // would paint over. Drawing it after the opaque meshes lets the depth test reject covered
    // pixels.
    if (camera.sky && (camera.clearFlags & kClearColour) && (camera.clearFlags & kClearDepth))
        drawSky(frame, camera);

    buildSprites(frame, camera);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of ONE so that coverage adds up properly: alpha 0.5 over an empty
    // target gives 0.5, where SRC_ALPHA would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against depth but don't write it, so one of them can't
    // hide another that is drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    drawSpriteRange(viewProjection, 0, lineVertices_, white_, false);
    glEnable(GL_CULL_FACE);
    drawMeshRuns(frame, transparent_, false);
    glDisable(GL_CULL_FACE);
    for (const SpriteRun& run : particleRuns_)
        drawSpriteRange(viewProjection, run.first, run.count, run.texture, run.additive);
    // An additive particle run may have been the last to set the blend function, so the normal one
    // is put back.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace {

// Colours are authored in sRGB; lighting adds and multiplies them in linear space. The shaders
// take sRGB as gamma 2, and so does this.
glm::vec3 toLinear(const glm::vec3& srgb) {
    // Negative parts are cut off first, because squaring would turn -0.5 into a positive 0.25.
    const glm::vec3 c = glm::max(srgb, glm::vec3(0.0f));
    return c * c;
}

}  // namespace

// Uniforms belong to a program, so the values are sent to each of the five mesh programs. The
// depth, sprite and sky programs get theirs where they are used.
void GlRenderDevice::setSceneUniforms(const FrameDescription& frame, const CameraView& camera) {
    const glm::mat4 viewProjection = camera.projection * camera.view;
    const glm::vec3 eye = cameraPosition(camera.view);
    const DirectionalLight& light = frame.light;
    const float lightLength = glm::length(light.direction);
    // light.direction is the way the light travels, so it is negated. A zero direction can't be
    // normalised and becomes straight up.
    const glm::vec3 toLight = lightLength > 0.0f ? -light.direction / lightLength : glm::vec3(0, 1, 0);
    // A disabled light is sent as black, so it needs no program of its own and ambient light still
    // applies.
    const glm::vec3 lightColour =
        light.enabled ? toLinear(light.colour) * std::max(light.intensity, 0.0f) : glm::vec3(0.0f);
    const glm::vec3 ambient = toLinear(frame.ambient);
    const Environment& env = frame.environment;
    // drawSky uses the same horizon colour, so distant fogged meshes fade towards the colour
    // behind them.
    const glm::vec3 fogColour = toLinear(env.horizonColour);
    const float fogDensity = std::max(env.fogDensity, 0.0f);
    const float exposure = std::max(env.exposure, 0.0f);
    for (const Program* p : {&lit_, &litShadowed_, &litEffects_, &litShadowedEffects_, &unlit_}) {
        useProgram(*p);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(p->toLight, 1, glm::value_ptr(toLight));
        glUniform3fv(p->lightColour, 1, glm::value_ptr(lightColour));
        glUniform3fv(p->ambient, 1, glm::value_ptr(ambient));
        glUniform3fv(p->cameraPosition, 1, glm::value_ptr(eye));
        glUniform1f(p->exposure, exposure);
        glUniform3fv(p->fogColour, 1, glm::value_ptr(fogColour));
        glUniform1f(p->fogDensity, fogDensity);
    }
}

void GlRenderDevice::drawSky(const FrameDescription& frame, const CameraView& camera) {
    const glm::mat4 inverse = glm::inverse(camera.projection * camera.view);
    const glm::vec3 eye = cameraPosition(camera.view);
    const glm::vec3 horizon = toLinear(frame.environment.horizonColour);
    const glm::vec3 zenith = toLinear(frame.environment.skyColour);
    useProgram(sky_);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(sky_.fogColour, 1, glm::value_ptr(horizon));
    glUniform3fv(sky_.skyColour, 1, glm::value_ptr(zenith));
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Puts back the depth mask and culling that renderCamera set for the opaque pass.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// ---------------------------------------------------------------------------------------------
// [meshes]

void GlRenderDevice::collectVisible(const FrameDescription& frame, const CameraView& camera) {
    // Fills opaque_ and transparent_ with item indices in drawing order for this camera. It relies
    // on resolveItems having run for this frame.
    const Frustum frustum(camera.projection * camera.view);
    const glm::vec3 eye = cameraPosition(camera.view);
    const float drawDistance = quality().drawDistance;
    sortOpaque_.clear();
    sortTransparent_.clear();
    for (std::uint32_t i = 0; i < frame.items.size(); ++i) {
        const Resolved& r = resolved_[i];
        if (!r.mesh) continue;
        const DrawItem& item = frame.items[i];
        const glm::vec3 centre(r.sphere);
        const float distance = glm::length(centre - eye);
        // Masking the layer with 31 keeps the shift in range, so layer 33 counts as layer 1. The
        // draw distance is measured to the near side of the sphere: at a limit of 100, an item 110
        // away with radius 15 stays, as 95 is within it. A limit of 0 turns the test off.
        if (!((camera.cullingMask >> (item.layer & 31u)) & 1u) ||
            (drawDistance > 0.0f && distance - r.sphere.w > drawDistance) ||
            !frustum.intersectsSphere(centre, r.sphere.w)) {
            ++stats_.itemsCulled;
            continue;
        }
        // Counted per camera, so an item seen by two cameras adds two.
        ++stats_.itemsDrawn;
        if (item.material.transparent) {
            sortTransparent_.emplace_back(distance, i);
        } else {
            // Packs the state changes into one number, with the most significant first: unlit in
            // bit 63, effects in bit 62, the texture slot in bits 40 to 59 and the mesh slot in
            // bits 20 to 39. Slots past 20 bits wrap round, which can cost some batching but not
            // correctness, since drawMeshRuns compares the real mesh and texture.
            const std::uint64_t key = (static_cast<std::uint64_t>(item.material.unlit) << 63) |
                                      (static_cast<std::uint64_t>(item.material.effects >= 0) << 62) |
                                      (static_cast<std::uint64_t>(r.textureSlot & 0xFFFFF) << 40) |
                                      (static_cast<std::uint64_t>(r.meshSlot & 0xFFFFF) << 20);
            sortOpaque_.emplace_back(key, i);
        }
    }
    // Brings items with the same program, texture and mesh next to each other, which is what lets
    // drawMeshRuns merge them. Equal keys fall back to the item index, so the order is repeatable.
    std::sort(sortOpaque_.begin(), sortOpaque_.end());
    // Far to near; ties by submission order so the result is repeatable.
    std::sort(sortTransparent_.begin(), sortTransparent_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    opaque_.clear();
    for (const auto& entry : sortOpaque_)
        opaque_.push_back(entry.second);
    transparent_.clear();
    for (const auto& entry : sortTransparent_)
        transparent_.push_back(entry.second);
}

// Points the per-instance attributes at the part of instanceBuffer_ that begins at
// `firstInstance`, so a run can start anywhere without a base-instance draw call. mesh.vao must
// already be bound, as the pointers are stored in it.
void GlRenderDevice::bindInstanceArrays(Mesh& mesh, std::size_t firstInstance) {
    if (!mesh.instanceArrays) {
        for (GLuint a = gl::kModel0; a < gl::kAttributeCount; ++a)
            glEnableVertexAttribArray(a);
        mesh.instanceArrays = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = firstInstance * sizeof(Instance);
    const GLsizei stride = sizeof(Instance);
    // A 4x4 matrix takes up four attribute locations, one for each column.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(gl::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              offsetPointer(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
    glVertexAttribPointer(gl::kNormal0, 3, GL_FLOAT, GL_FALSE, stride,
                          offsetPointer(base + offsetof(Instance, normal0)));
    glVertexAttribPointer(gl::kNormal0 + 1, 3, GL_FLOAT, GL_FALSE, stride,
                          offsetPointer(base + offsetof(Instance, normal1)));
    glVertexAttribPointer(gl::kNormal0 + 2, 3, GL_FLOAT, GL_FALSE, stride,
                          offsetPointer(base + offsetof(Instance, normal2)));
    glVertexAttribPointer(gl::kColour, 4, GL_FLOAT, GL_FALSE, stride,
                          offsetPointer(base + offsetof(Instance, colour)));
    glVertexAttribPointer(gl::kEmissive, 4, GL_FLOAT, GL_FALSE, stride,
                          offsetPointer(base + offsetof(Instance, emissiveSpecular)));
    glVertexAttribPointer(gl::kShininess, 1, GL_FLOAT, GL_FALSE, stride,
                          offsetPointer(base + offsetof(Instance, shininess)));
}

// Counterpart of bindInstanceArrays for drawing without instancing, also with mesh.vao bound. The
// current attribute values belong to the context and not to the vertex array, so they are sent
// again for each draw.
void GlRenderDevice::setConstantInstance(Mesh& mesh, const Instance& inst) {
    // instanceArrays mirrors the enabled state held in the vertex array, so the switch costs GL
    // calls only when the mode changes.
    if (mesh.instanceArrays) {
        for (GLuint a = gl::kModel0; a < gl::kAttributeCount; ++a)
            glDisableVertexAttribArray(a);
        mesh.instanceArrays = false;
    }
    // With the arrays disabled the shader reads these current attribute values instead.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4fv(gl::kModel0 + c, glm::value_ptr(inst.model[static_cast<int>(c)]));
    glVertexAttrib3fv(gl::kNormal0, glm::value_ptr(inst.normal0));
    glVertexAttrib3fv(gl::kNormal0 + 1, glm::value_ptr(inst.normal1));
    glVertexAttrib3fv(gl::kNormal0 + 2, glm::value_ptr(inst.normal2));
    glVertexAttrib4fv(gl::kColour, glm::value_ptr(inst.colour));
    glVertexAttrib4fv(gl::kEmissive, glm::value_ptr(inst.emissiveSpecular));
    glVertexAttrib1f(gl::kShininess, inst.shininess);
}

// Copies the instances in drawing order, so that a run at positions i to j of `order` is one
// contiguous block in the buffer. Each pass uploads its own order over the last one.
void GlRenderDevice::uploadInstances(const std::vector<std::uint32_t>& order) {
    upload_.clear();
    for (std::uint32_t index : order)
        upload_.push_back(instances_[index]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    streamUpload(GL_ARRAY_BUFFER, instanceCapacity_, upload_.size() * sizeof(Instance), upload_.data());
}

// Splits `order` into runs that can share one draw call. With instancing, items using meshes A, A,
// B give two draws, with counts 2 and 1; without it each item is drawn alone. Only neighbours are
// merged, so the caller's sorting decides how well this works, and transparent items keep their
// far-to-near order.
void GlRenderDevice::drawMeshRuns(const FrameDescription& frame, const std::vector<std::uint32_t>& order,
                                  bool depthOnly) {
    if (order.empty()) return;
    const bool instanced = instancing();
    if (instanced) uploadInstances(order);
    const auto sameRun = [&](std::uint32_t a, std::uint32_t b) {
        const Resolved& ra = resolved_[a];
        const Resolved& rb = resolved_[b];
        if (ra.mesh != rb.mesh) return false;
        // A depth pass uses neither textures nor materials, so the same mesh is enough to share a
        // draw.
        if (depthOnly) return true;
        const Material& ma = frame.items[a].material;
        const Material& mb = frame.items[b].material;
        // An item with hit flashes sets its own uniforms, so it is drawn on its own.
        return ra.texture == rb.texture && ma.unlit == mb.unlit && ma.effects < 0 && mb.effects < 0;
    };
    std::size_t i = 0;
    while (i < order.size()) {
        std::size_t j = i + 1;
        if (instanced)
            while (j < order.size() && sameRun(order[i], order[j]))
                ++j;
        const Resolved& r = resolved_[order[i]];
        Mesh& mesh = *r.mesh;
        if (!depthOnly) {
            const Material& material = frame.items[order[i]].material;
            const Program& program = meshProgram(material);
            // Has to come before setEffects, because glUniform calls write to the program in use.
            useProgram(program);
            const auto effects = static_cast<std::size_t>(material.effects);
            if (material.effects >= 0 && !material.unlit && effects < frame.effects.size())
                setEffects(program, frame.effects[effects]);
            glBindTexture(GL_TEXTURE_2D, r.texture);
        }
        glBindVertexArray(mesh.vao);
        const GLsizei count = static_cast<GLsizei>(j - i);
        if (instanced) {
            // `i` is also the position of the run's first instance in the buffer, because
            // uploadInstances kept the order.
            bindInstanceArrays(mesh, i);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
            if (count > 1) ++stats_.instancedBatches;
        } else {
            setConstantInstance(mesh, instances_[order[i]]);
            glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        ++stats_.drawCalls;
        // Shadow passes count as draw calls but add no triangles.
        if (!depthOnly) stats_.triangles += static_cast<std::int64_t>(count) * (mesh.indexCount / 3);
        i = j;
    }
}

// Unlit wins over effects, matching the test in drawMeshRuns that keeps setEffects away from the
// unlit program. Shadowed variants are chosen after renderCamera has set shadowsActive_ for the
// current camera.
const GlRenderDevice::Program& GlRenderDevice::meshProgram(const Material& material) const {
    if (material.unlit) return unlit_;
    if (material.effects >= 0) return shadowsActive_ ? litShadowedEffects_ : litEffects_;
    return shadowsActive_ ? litShadowed_ : lit_;
}

void GlRenderDevice::setEffects(const Program& program, const EffectSlots& slots) {
    // Limits the upload to kEffectSlots entries, even if `slots.count` claims more. `program` must
    // be the one in use.
    const auto count = static_cast<GLsizei>(std::min<std::size_t>(slots.count, kEffectSlots));
    glUniform4fv(program.effectPositions, count, glm::value_ptr(slots.positions[0]));
    glUniform4fv(program.effectColours, count, glm::value_ptr(slots.colours[0]));
    glUniform1i(program.effectCount, count);
}

// ---------------------------------------------------------------------------------------------
// [shadows]

bool GlRenderDevice::renderShadowMap(const FrameDescription& frame, const CameraView& camera,
                                     glm::mat4& lightViewProjection, float& normalOffset) {
    const QualityPreset& q = quality();
    // On false the outputs are left alone and nothing is drawn; the caller then uses the
    // unshadowed programs.
    if (!q.shadows || !camera.shadows || !frame.light.enabled || !targets_->shadowFbo) return false;
    if (glm::length(frame.light.direction) <= 0.0f) return false;
    const int size = targets_->shadowSize;
    const ShadowFit fit =
        fitDirectionalShadow(camera.view, camera.projection, frame.light.direction, q.shadowDistance, size);
    // Casters: anything whose sphere overlaps the map's square, however far towards the light it is.
    casters_.clear();
    // Light-space z grows away from the light. The near limit starts at the edge of the covered
    // volume and moves towards the light as casters outside it are found.
    float nearZ = -fit.radius;
    for (std::uint32_t i = 0; i < frame.items.size(); ++i) {
        const Resolved& r = resolved_[i];
        const DrawItem& item = frame.items[i];
        if (!r.mesh || !item.castShadows || item.material.transparent) continue;
        if (!((camera.cullingMask >> (item.layer & 31u)) & 1u)) continue;
        const glm::vec3 p = glm::vec3(fit.lightView * glm::vec4(glm::vec3(r.sphere), 1.0f));
        const float radius = r.sphere.w;
        // Compares the sphere with the map's square sideways. One that merely touches the edge is
        // kept, as its shadow may reach inside.
        if (std::abs(p.x) - radius > fit.radius || std::abs(p.y) - radius > fit.radius) continue;
        if (p.z - radius > fit.radius) continue;  // beyond everything the map covers
        nearZ = std::min(nearZ, p.z - radius);
        casters_.push_back(i);
    }
    // Grouped by mesh, so that repeated meshes draw as one instanced call each.
    std::sort(casters_.begin(), casters_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int ma = resolved_[a].meshSlot, mb = resolved_[b].meshSlot;
        return ma != mb ? ma < mb : a < b;
    });
    // Fits the depth range to the casters found: with fit.radius 50 and a caster of radius 5 at z
    // = -80, nearZ is -85 and the near plane -86. The extra unit keeps the closest caster from
    // being clipped.
    lightViewProjection = shadowProjection(fit, nearZ - 1.0f, fit.radius) * fit.lightView;
    // One and a half texels in world units. The map spans twice the radius, so radius 50 at size
    // 2048 gives 150 / 2048, about 0.073.
    normalOffset = 1.5f * 2.0f * fit.radius / static_cast<float>(size);

    glBindFramebuffer(GL_FRAMEBUFFER, targets_->shadowFbo);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // With culling off both sides of a triangle cast, so open or single-sided meshes also leave a
    // shadow.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more so on steep slopes, to keep
    // surfaces from shadowing themselves.
    glPolygonOffset(1.5f, 4.0f);
    useProgram(depth_);
    glUniformMatrix4fv(depth_.viewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    drawMeshRuns(frame, casters_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.shadowCasters += static_cast<int>(casters_.size());
    return true;
}

// ---------------------------------------------------------------------------------------------
// [sprites]

void GlRenderDevice::buildSprites(const FrameDescription& frame, const CameraView& camera) {
    // Collects everything in one array for a single upload: line vertices come first, up to
    // lineVertices_, and then one block per particle group, described by particleRuns_.
    // renderCamera draws these ranges with the transparent meshes in between.
    sprites_.clear();
    particleRuns_.clear();
    const glm::vec3 eye = cameraPosition(camera.view);
    const auto visible = [&](std::uint8_t layer) {
        return ((camera.cullingMask >> (layer & 31u)) & 1u) != 0;
    };
    for (const LineStrip& strip : frame.lines) {
        // Checked before visibility, so a bad strip is counted for each camera even if its layer
        // is hidden.
        if (!lineStripInRange(frame, strip)) {
            reportBadLine(frame, strip);
            continue;
        }
        if (!visible(strip.layer)) continue;
        const int segments = appendLineStrip(frame, strip, eye, sprites_);
        if (segments > 0) {
            ++stats_.lineStrips;
            stats_.lineSegments += segments;
        }
    }
    lineVertices_ = static_cast<int>(sprites_.size());

    // The first two rows of the view rotation are the camera's right and up axes in world space.
    // Spanning particles along them makes the quads face the camera.
    const glm::vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    const glm::vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    // The budget starts afresh for each camera and is spent in group order: with 1000 allowed,
    // groups of 800 and 500 draw 800 and 200, and 300 are dropped.
    int budget = quality().particleBudget;
    for (const ParticleGroup& group : frame.particleGroups) {
        bool missing = false;
        const GLuint texture = textureOr(group.texture, dot_, missing);
        if (missing) {
            reportMissing("texture", group.texture.id);
            continue;
        }
        if (!visible(group.layer)) continue;
        // The sum is done in std::size_t so that it doesn't wrap at 32 bits, then cut to the
        // particles present: first 90 and count 20 with 100 particles ends at 100 and leaves 10.
        const std::size_t end =
            std::min<std::size_t>(std::size_t(group.first) + group.count, frame.particles.size());
        // A group that starts past the end gives 0; subtracting unsigned values there would wrap
        // to a huge count.
        const int available = end > group.first ? static_cast<int>(end - group.first) : 0;
        const int drawn = std::min(available, budget);
        budget -= drawn;
        stats_.particlesDrawn += drawn;
        // Covers both causes, particles beyond the end of the array and those over the budget.
        stats_.particlesDropped += static_cast<int>(group.count) - drawn;
        if (drawn == 0) continue;
        const int first = static_cast<int>(sprites_.size());
        for (int k = 0; k < drawn; ++k)
            appendParticle(frame.particles[group.first + k], right, up, sprites_);
        // Each particle is two triangles, so the count relies on appendParticle adding six
        // vertices.
        particleRuns_.push_back({first, drawn * 6, texture, group.additive});
    }
    if (!sprites_.empty()) uploadSprites();
}

void GlRenderDevice::reportBadLine(const FrameDescription& frame, const LineStrip& strip) {
    // Each bad strip is counted, but the log gets one message, so a mistake repeated every frame
    // doesn't flood it.
    ++stats_.invalidReferences;
    if (warnedBadLine_) return;
    warnedBadLine_ = true;
    log::warn("render: a line strip uses points {}..{} but the frame has {} line points; skipped",
              strip.firstPoint, static_cast<std::size_t>(strip.firstPoint) + strip.pointCount,
              frame.linePoints.size());
}

// Cameras and the UI share this buffer and each upload replaces its contents, so the draws of one
// must be issued before the next is uploaded.
void GlRenderDevice::uploadSprites() {
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    streamUpload(GL_ARRAY_BUFFER, spriteCapacity_, sprites_.size() * sizeof(SpriteVertex), sprites_.data());
}

// Draws a range of the vertices uploaded last. Blending, depth and culling are up to the caller;
// this sets the blend function, which stays in force afterwards.
void GlRenderDevice::drawSpriteRange(const glm::mat4& viewProjection, int first, int count, unsigned texture,
                                     bool additive) {
    if (count <= 0) return;
    useProgram(sprite_);
    glUniformMatrix4fv(sprite_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Additive runs add their colour times alpha to what is there. The ZERO, ONE pair leaves the
    // target's alpha unchanged.
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(spriteVao_);
    glDrawArrays(GL_TRIANGLES, first, count);
    ++stats_.drawCalls;
}

// ---------------------------------------------------------------------------------------------
// [ui]

void GlRenderDevice::drawUi(const FrameDescription& frame, const glm::ivec2& target) {
    if (frame.ui.empty()) return;
    // Reuses the camera passes' arrays, whose draws have been issued by now.
    sprites_.clear();
    particleRuns_.clear();
    for (const UiQuad& quad : frame.ui) {
        bool missing = false;
        const GLuint texture = textureOr(quad.texture, white_, missing);
        if (missing) {
            reportMissing("texture", quad.texture.id);
            continue;
        }
        // Merges neighbouring quads with the same texture but doesn't sort them, because later
        // quads must cover earlier ones: textures A, A, B, A give three runs.
        if (particleRuns_.empty() || particleRuns_.back().texture != texture)
            particleRuns_.push_back({static_cast<int>(sprites_.size()), 0, texture, false});
        appendUiQuad(quad, sprites_);
        // appendUiQuad must add exactly six vertices per quad for the runs to line up.
        particleRuns_.back().count += 6;
        ++stats_.uiQuads;
    }
    if (sprites_.empty()) return;
    uploadSprites();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, target.x, target.y);
    // Without the depth test, quads are painted purely in submission order over the finished
    // scene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // One unit is one window pixel, with the origin at the bottom left and y pointing up.
    const glm::mat4 projection =
        glm::ortho(0.0f, static_cast<float>(target.x), 0.0f, static_cast<float>(target.y));
    for (const SpriteRun& run : particleRuns_)
        drawSpriteRange(projection, run.first, run.count, run.texture, false);
    stats_.uiBatches = static_cast<int>(particleRuns_.size());
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------------------------------------
// [read-back]

void GlRenderDevice::finish() {
    // Blocks until the GPU has completed the commands issued so far, not merely received them.
    glFinish();
}

bool GlRenderDevice::readPixels(Image& out) {
    const glm::ivec2 size = targetSize();
    if (size.x <= 0 || size.y <= 0) return false;
    out.width = size.x;
    out.height = size.y;
    // Widening the first factor makes the whole product std::size_t, so large sizes don't overflow
    // int.
    out.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Reads the frame that hasn't been presented yet. The back buffer's contents are undefined
    // after a swap, so call this between render and the swap.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL returns the bottom row first, and the rows are stored in that order.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        log::error("readPixels: OpenGL error 0x{:x}", err);
        return false;
    }
    return true;
}

}  // namespace engine::render
