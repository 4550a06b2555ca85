#pragma once
// Shader sources of the forward renderer and their compilation. Bodies are shared by desktop GL 3.3
// and GLES 3.0; only the header line (and default precisions) differ. Internal to engine/render.

#include "engine/render/GlApi.h"

#include <string>
#include <string_view>

namespace engine::render::gl {

/// Vertex attribute locations shared by every mesh program.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kModel0 = 3,   // 4 columns: 3..6
    kNormal0 = 7,  // 3 columns: 7..9
    kColour = 10,
    kEmissive = 11,  // rgb emissive, a specular strength
    kShininess = 12,
    kAttributeCount = 13,
};

enum class ShaderKind { Lit, LitShadowed, LitEffects, LitShadowedEffects, Unlit, Depth, Sprite, Sky };

/// "#version 330 core" or "#version 300 es" with default precisions.
std::string_view versionHeader(bool gles);

/// Compiles and links one of the programs; `shadowFilter` picks the shadowed programs' filter
/// (see QualityPreset::shadowFilterRadius). On failure returns 0 and sets `error` to the stage,
/// the program name and the driver's log.
GLuint buildProgram(ShaderKind kind, bool gles, std::string& error, int shadowFilter = 0);

}  // namespace engine::render::gl
