/*
 * Reads and writes one animator parameter as a JSON object, checking the input as it goes. Reading
 * runs in a fixed order: unknown fields, then the name, then the type, and the default last,
 * because the type decides which JSON values the default may hold. Problems are reported through
 * the ReadContext and not returned, so a parameter can come back partly filled. Reader and writer
 * take the type names from one function, which keeps the two directions in step.
 */
#include "engine/anim/AnimatorParameter.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/content/Codec.h"
#include "engine/content/CodecJson.h"

namespace engine::anim {

const char* parameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

}  // namespace engine::anim

namespace engine {

using anim::AnimatorParameter;
using anim::AnimatorParameterType;

namespace {

bool readType(const Json& j, AnimatorParameterType& out, ReadContext& ctx) {
    ReadContext::Step step(ctx, "type");
    for (auto t : {AnimatorParameterType::Float, AnimatorParameterType::Int, AnimatorParameterType::Bool,
                   AnimatorParameterType::Trigger}) {
        // The is_string test has to come first, since get<std::string> throws on other JSON types.
        // The match is exact, so "float" is rejected.
        if (j.is_string() && j.get<std::string>() == anim::parameterTypeName(t)) {
            out = t;
            return true;
        }
    }
    ctx.error("expected Float, Int, Bool or Trigger, got " + describeJson(j));
    return false;
}

// Relies on p.type being set already. It stores into the one default field that belongs to that
// type; after an error that field keeps the value it had.
void readDefault(const Json& j, AnimatorParameter& p, ReadContext& ctx) {
    ReadContext::Step step(ctx, "default");
    switch (p.type) {
        case AnimatorParameterType::Float:
            if (!j.is_number())
                return ctx.error("expected a number for a Float parameter, got " + describeJson(j));
            p.defaultFloat = j.get<float>();
            return;
        case AnimatorParameterType::Int:
            // A number passes when it has no fractional part, however it is written: 3.0 is stored
            // as 3, while 2.5 fails because its floor is 2.
            if (!j.is_number() || std::floor(j.get<double>()) != j.get<double>()) {
                return ctx.error("expected a whole number for an Int parameter, got " + describeJson(j));
            }
            p.defaultInt = static_cast<int>(j.get<double>());
            return;
        case AnimatorParameterType::Bool:
            if (!j.is_boolean())
                return ctx.error("expected true or false for a Bool parameter, got " + describeJson(j));
            p.defaultBool = j.get<bool>();
            return;
        case AnimatorParameterType::Trigger:
            return ctx.error("a Trigger parameter has no default (it starts unset), got " + describeJson(j));
    }
}

}  // namespace

void Codec<AnimatorParameter, void>::read(const Json& j, AnimatorParameter& out, ReadContext& ctx) {
    // Clears values left from an earlier use of `out`, so an absent field ends up with the
    // struct's default.
    out = AnimatorParameter();
    if (!j.is_object()) {
        return ctx.error("expected a parameter {\"name\": ..., \"type\": ...}, got " + describeJson(j));
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "name" && it.key() != "type" && it.key() != "default") {
            ReadContext::Step step(ctx, it.key());
            ctx.error(fmt::format("AnimatorParameter has no field '{}'", it.key()));
        }
    }
    if (!j.contains("name")) {
        ctx.error("a parameter needs a \"name\"");
    } else {
        ReadContext::Step step(ctx, "name");
        Codec<std::string>::read(j["name"], out.name, ctx);
    }
    if (!j.contains("type")) return ctx.error("a parameter needs a \"type\": Float, Int, Bool or Trigger");
    // Without a valid type the default cannot be judged: `out.type` would still be Float, and a
    // correct Bool default would draw a second, misleading error.
    if (!readType(j["type"], out.type, ctx)) return;
    if (j.contains("default")) readDefault(j["default"], out, ctx);
}

Json Codec<AnimatorParameter, void>::write(const AnimatorParameter& p, WriteContext&) {
    Json out = Json::object();
    out["name"] = p.name;
    out["type"] = anim::parameterTypeName(p.type);
    // Only the field matching the type is written. A Trigger gets no "default" because readDefault
    // reports an error for one, so the output would not read back.
    switch (p.type) {
        case AnimatorParameterType::Float:
            out["default"] = p.defaultFloat;
            break;
        case AnimatorParameterType::Int:
            out["default"] = p.defaultInt;
            break;
        case AnimatorParameterType::Bool:
            out["default"] = p.defaultBool;
            break;
        case AnimatorParameterType::Trigger:
            break;
    }
    return out;
}

}  // namespace engine
