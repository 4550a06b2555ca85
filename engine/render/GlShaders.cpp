/*
 * Holds the GLSL sources of the renderer and turns them into linked GL programs. buildProgram maps
 * a ShaderKind to a vertex body, a fragment body and a block of #defines, sends both stages
 * through compileStage behind the header from versionHeader, then links them. The lit, shadowed,
 * effect and unlit kinds share one mesh source pair that the defines cut into variants; sky, depth
 * and sprite have bodies of their own. Nothing is kept between calls, but a GL context must be
 * current. A failed compile or link yields 0 with the driver's log in `error`, and the objects
 * made so far are deleted.
 */
#include "engine/render/GlShaders.h"

#include <fmt/format.h>

#include <vector>

namespace engine::render::gl {

namespace {

// Mesh vertex shader: per-vertex position, normal, uv; per-instance model and normal matrices,
// colour, emissive and specular.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_colour;
layout(location = 11) in vec4 i_emissive;
layout(location = 12) in float i_shininess;

uniform mat4 u_viewProjection;
#ifdef SHADOWS
uniform mat4 u_lightViewProjection;
uniform float u_normalOffset;
out vec4 v_lightPosition;
#endif

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_emissive;
out float v_shininess;

void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_uv = a_uv;
#ifdef UNLIT
    v_colour = i_colour;
    v_emissive = i_emissive;
#else
    // Lit surfaces shade in linear space: decode the sRGB colours once per vertex.
    v_colour = vec4(i_colour.rgb * i_colour.rgb, i_colour.a);
    v_emissive = vec4(i_emissive.rgb * i_emissive.rgb, i_emissive.a);
#endif
    v_shininess = i_shininess;
#ifdef SHADOWS
    // Pushing the lookup point out along the normal keeps lit faces from shadowing themselves.
    vec3 offset = normalize(v_normal) * u_normalOffset;
    v_lightPosition = u_lightViewProjection * vec4(world.xyz + offset, 1.0);
#endif
    gl_Position = u_viewProjection * world;
}
)";

// Mesh fragment shader. Colours are authored in sRGB: base, emissive, light and ambient colours
// are lit in linear space, exposed and tone mapped (a filmic curve), faded into the fog colour
// with distance and written back as sRGB. Unlit surfaces keep their authored colour exactly.
// sRGB is taken as gamma 2 (square to decode, square root to encode): within a few levels of
// the exact curve and cheap enough for a phone GPU or a software rasteriser.
constexpr const char* kMeshFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_emissive;
in float v_shininess;
#ifdef SHADOWS
in vec4 v_lightPosition;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
#endif
#ifdef EFFECTS
const int kEffectSlots = 10;
uniform vec4 u_effectPositions[kEffectSlots];
uniform vec4 u_effectColours[kEffectSlots];
uniform int u_effectCount;
#endif

uniform sampler2D u_texture;
uniform vec3 u_toLight;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_exposure;
uniform vec3 u_fogColour;
uniform float u_fogDensity;

layout(location = 0) out vec4 o_colour;

vec3 toLinear(vec3 c) { return c * c; }
vec3 toSrgb(vec3 c) { return sqrt(clamp(c, 0.0, 1.0)); }
vec3 filmic(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

#ifdef SHADOWS
// Percentage-closer filtering with hardware-filtered taps (each already blends 2x2 texels),
// chosen when the program is built (SHADOW_FILTER): 0 is one tap; 1 four taps on a square 1.5
// texels wide (a 4x4 texel footprint); 2 and up a (2n - 1)^2 square of taps one texel apart.
float shadowVisibility(vec3 p) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_FILTER <= 0
    return texture(u_shadowMap, p);
#elif SHADOW_FILTER == 1
    vec2 d = vec2(0.75 * u_shadowTexel);
    return 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
#else
    const int r = SHADOW_FILTER - 1;
    float sum = 0.0;
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            sum += texture(u_shadowMap, vec3(p.xy + vec2(float(x), float(y)) * u_shadowTexel, p.z));
    return sum / float((2 * r + 1) * (2 * r + 1));
#endif
}
#endif

#ifdef EFFECTS
// Hit flashes: a bright core at each hit point with a ring that spreads as the flash fades.
vec3 effectGlow(out float alpha) {
    vec3 glow = vec3(0.0);
    alpha = 0.0;
    for (int i = 0; i < kEffectSlots; ++i) {
        if (i >= u_effectCount) break;
        float strength = clamp(u_effectPositions[i].w, 0.0, 1.0);
        float d = distance(v_worldPosition, u_effectPositions[i].xyz);
        float radius = mix(0.9, 0.25, strength);
        float ring = exp(-pow((d - radius) / 0.08, 2.0));
        float core = exp(-pow(d / 0.3, 2.0));
        float amount = strength * (ring + core);
        glow += toLinear(u_effectColours[i].rgb) * amount * 3.0;
        alpha = max(alpha, clamp(amount, 0.0, 1.0) * u_effectColours[i].a);
    }
    return glow;
}
#endif

void main() {
    vec4 tex = texture(u_texture, v_uv);
#ifdef UNLIT
    vec4 base = v_colour * tex;
    o_colour = vec4(base.rgb + v_emissive.rgb, base.a);
#else
    vec3 albedo = v_colour.rgb * toLinear(tex.rgb);
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_toLight), 0.0);
    vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
    vec3 halfway = normalize(u_toLight + toEye);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), v_shininess) * v_emissive.a : 0.0;
    float light = 1.0;
#ifdef SHADOWS
    // Faces turned away from the sun get no direct light to shadow: skip the lookups.
    if (diffuse > 0.0) {
        vec3 p = v_lightPosition.xyz / v_lightPosition.w * 0.5 + 0.5;
        light = 1.0 - u_shadowStrength * (1.0 - shadowVisibility(p));
    }
#endif
    vec3 colour = albedo * (u_ambient + u_lightColour * (diffuse * light)) + u_lightColour * (specular * light);
    colour += v_emissive.rgb;
    float alpha = v_colour.a * tex.a;
#ifdef EFFECTS
    float effectAlpha;
    colour += effectGlow(effectAlpha);
    alpha = max(alpha, effectAlpha);
#endif
    colour = filmic(colour * u_exposure);
    float distanceToEye = length(u_cameraPosition - v_worldPosition);
    float fogDepth = u_fogDensity * distanceToEye;
    float fog = 1.0 - exp(-fogDepth * fogDepth);
    colour = mix(colour, u_fogColour, fog);
    o_colour = vec4(toSrgb(colour), alpha);
#endif
}
)";

// The sky: a full-screen triangle at the far plane, drawn after the opaque meshes so that only
// pixels nothing covers are shaded, by the height of each pixel's view ray from the horizon
// colour (which is also the fog colour) up to the zenith colour.
constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);  // depth 1: passes only where the depth is still clear
}
)";

// Unprojects the pixel's far-plane point and takes the ray to it from the camera. The square root
// makes the blend climb fast near the horizon: direction.y = 0.25 is already half zenith colour,
// and rays at or below the horizon get pure fog colour. Both colours are mixed in linear space and
// encoded by the final square root without exposure or tone mapping. The mesh shader adds its fog
// after tone mapping too, so fully fogged meshes end in the same colour as the horizon.
constexpr const char* kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColour;
uniform vec3 u_skyColour;
layout(location = 0) out vec4 o_colour;
void main() {
    vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - u_cameraPosition);
    float up = clamp(direction.y, 0.0, 1.0);
    vec3 colour = mix(u_fogColour, u_skyColour, sqrt(up));
    o_colour = vec4(sqrt(clamp(colour, 0.0, 1.0)), 1.0);
}
)";

// Uses the mesh shader's locations for position (0) and model matrix (3 to 6), so the same vertex
// arrays can feed both; normals, uvs and colours are not read. Changing a location here means
// changing it in kMeshVertex as well.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_viewProjection;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";

// Depth comes from gl_Position through the fixed pipeline, so there is nothing to output. The
// empty stage still has to exist, because OpenGL ES does not link a program without a fragment
// shader.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// There is no model matrix: positions must already be in the space u_viewProjection expects.
// Location 1 is the uv here but the normal in the mesh shaders, so the two vertex layouts are not
// interchangeable.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Colours stay as authored, with no decoding, lighting, fog or tone mapping. Alpha multiplies too:
// a vertex alpha of 0.5 on a texel alpha of 0.5 gives 0.25. A plain white texture leaves the
// vertex colour unchanged.
constexpr const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_colour;
void main() {
    o_colour = v_colour * texture(u_texture, v_uv);
}
)";

// Compiles one stage and returns its shader object, which the caller must delete, or 0 with
// `error` set. `error` is left alone on success.
GLuint compileStage(GLenum stage, std::string_view header, std::string_view defines, const char* body,
                    std::string_view name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // The order matters: #version has to come before any other code, and the defines must precede
    // the body whose #ifdef lines test them.
    const char* parts[3] = {header.data(), defines.data(), body};
    // The header and defines are views, so their lengths are passed explicitly; -1 tells GL that
    // the body is null-terminated.
    const GLint lengths[3] = {static_cast<GLint>(header.size()), static_cast<GLint>(defines.size()), -1};
    glShaderSource(shader, 3, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A driver without a log reports length 0. The vector is zero-filled and at least one byte
    // long, so log.data() is then a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = fmt::format("shader '{}' ({} stage) does not compile: {}", name,
                        stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// The result must stay the first text of a shader. GLSL ES gives fragment shaders no default
// precision for float, nor any stage one for sampler2DShadow, so the ES header declares them;
// desktop GLSL needs none of this. The views point at string literals and so never dangle.
std::string_view versionHeader(bool gles) {
    if (gles)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Returns a linked program that the caller owns, or 0 with `error` naming the shader.
// `shadowFilter` matters just to the two shadowed kinds and is ignored for the rest.
GLuint buildProgram(ShaderKind kind, bool gles, std::string& error, int shadowFilter) {
    const char* vertex = kMeshVertex;
    const char* fragment = kMeshFragment;
    std::string_view defines = "\n";
    // Owns the formatted text that `defines` views in the shadowed cases, so it must live,
    // unmodified, until both stages are compiled.
    std::string shadowDefines;
    std::string_view name;
    switch (kind) {
        case ShaderKind::Lit:
            name = "lit";
            break;
        case ShaderKind::LitShadowed:
            name = "lit-shadowed";
            // The filter becomes a constant in the source, so another value needs a new program.
            // Cost grows quickly: 2 gives r = 1 and 9 taps, 3 gives r = 2 and 25 taps.
            shadowDefines = fmt::format("#define SHADOWS 1\n#define SHADOW_FILTER {}\n", shadowFilter);
            defines = shadowDefines;
            break;
        case ShaderKind::LitEffects:
            name = "lit-effects";
            defines = "#define EFFECTS 1\n";
            break;
        case ShaderKind::LitShadowedEffects:
            name = "lit-shadowed-effects";
            shadowDefines =
                fmt::format("#define SHADOWS 1\n#define SHADOW_FILTER {}\n#define EFFECTS 1\n", shadowFilter);
            defines = shadowDefines;
            break;
        case ShaderKind::Sky:
            name = "sky";
            vertex = kSkyVertex;
            fragment = kSkyFragment;
            break;
        case ShaderKind::Unlit:
            name = "unlit";
            // UNLIT compiles out the lighting, exposure and fog code, so those uniforms are
            // inactive in this program and their location lookups return -1.
            defines = "#define UNLIT 1\n";
            break;
        case ShaderKind::Depth:
            name = "depth";
            vertex = kDepthVertex;
            fragment = kDepthFragment;
            break;
        case ShaderKind::Sprite:
            name = "sprite";
            vertex = kSpriteVertex;
            fragment = kSpriteFragment;
            break;
    }
    // Both stages get the same header and defines. A define such as SHADOWS adds v_lightPosition
    // to the vertex outputs and the fragment inputs together; giving it to the fragment stage
    // alone would break the link.
    const std::string_view header = versionHeader(gles);
    const GLuint vs = compileStage(GL_VERTEX_SHADER, header, defines, vertex, name, error);
    if (!vs) return 0;
    const GLuint fs = compileStage(GL_FRAGMENT_SHADER, header, defines, fragment, name, error);
    if (!fs) {
        // The vertex stage has compiled by now and belongs to no program yet, so it has to be
        // freed here.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots are fixed by the layout qualifiers in the sources, so none need binding
    // before the link.
    glLinkProgram(program);
    // Deleting an attached shader just marks it; GL frees it along with the program. Doing this
    // before the status check covers the success and failure paths alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // Zero-filled and never empty, as in compileStage, so a missing log reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = fmt::format("shader '{}' does not link: {}", name, log.data());
    glDeleteProgram(program);
    return 0;
}

}  // namespace engine::render::gl
