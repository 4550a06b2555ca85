#pragma once
// Content reading of linked variables: the record's fields are read as usual, then, once the
// references of the file are resolved, a linked variable binds to its member. A member that does
// not exist is a load error at the variable's place in the file.

#include "engine/content/CodecJson.h"
#include "radar/LinkableVariable.h"

namespace engine {

template <>
struct Codec<Halden::Skirmish::Radar::LinkableVariable> {
    using Variable = Halden::Skirmish::Radar::LinkableVariable;
    static void read(const Json& j, Variable& out, ReadContext& ctx) {
        const TypeInfo* info = TypeRegistry::instance().ensureStruct<Variable>();
        out = Variable{};
        readFields(*info, &out, j, ctx);
        if (!out.isLinkedVariable) return;
        // Queued after the variable's own references, so its target component is known by then.
        ctx.defer([&out](ReadContext& c) {
            if (std::string why = out.bind(); !why.empty()) c.error(why);
        });
    }
    static Json write(const Variable& v, WriteContext& ctx) {
        return writeFields(*TypeRegistry::instance().ensureStruct<Variable>(), &v, ctx);
    }
};

}  // namespace engine
