#pragma once
// A named value an animator's transitions test: float, integer, bool, or trigger (a bool that
// the transition using it clears).
//
// Content form: {"name": "Forward", "type": "Float", "default": 0}; "default" is a number for
// Float, a whole number for Int, true or false for Bool, and absent (false) for Trigger.

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine::anim {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// Content name of a parameter type ("Float", "Int", "Bool", "Trigger").
const char* parameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

}  // namespace engine::anim

namespace engine {

class ReadContext;
class WriteContext;
template <class T, class Enable>
struct Codec;

template <>
struct Codec<anim::AnimatorParameter, void> {
    static void read(const nlohmann::json& j, anim::AnimatorParameter& out, ReadContext& ctx);
    static nlohmann::json write(const anim::AnimatorParameter& p, WriteContext& ctx);
};

}  // namespace engine
