/*
 * Runs a named operation on a live node or component. callOperation splits the target text, finds
 * the object and its type, and turns the argument text into JSON. The operation then prepares its
 * argument through a ReadContext, and the call is made only if neither that nor the queued work
 * reported an error.
 */
#include "engine/content/Operations.h"

#include "engine/content/CodecJson.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/core/Runtime.h"

namespace engine {

// Returns true when an argument was refused, with the error already on `ctx`. A JSON null counts
// as no argument.
bool detail::refuseArgument(const std::string& operation, const Json* argument, ReadContext& ctx) {
    if (!argument || argument->is_null()) return false;
    ctx.error("operation '" + operation + "' takes no argument, got " + describeJson(*argument));
    return true;
}

bool callOperation(Runtime& runtime, std::string_view target, const std::optional<std::string>& argument,
                   std::string& error) {
    const std::size_t hash = target.find('#');
    // The last dot splits off the operation, so node names may hold dots: "A.b/Lamp.toggle" is
    // "toggle" on "A.b/Lamp". A last dot before the '#' means no operation was given.
    const std::size_t dot = target.rfind('.');
    if (dot == std::string_view::npos || (hash != std::string_view::npos && dot < hash)) {
        error = "expected PATH#Type.operation or PATH.operation, got \"" + std::string(target) + "\"";
        return false;
    }
    const std::string path(target.substr(0, hash == std::string_view::npos ? dot : hash));
    const std::string opName(target.substr(dot + 1));
    Node* node = runtime.find(path);
    if (!node) {
        error = "no node at path \"" + path + "\"";
        return false;
    }
    const TypeRegistry& registry = TypeRegistry::instance();
    const TypeInfo* type = &registry.nodeType();
    Object* object = node;
    if (hash != std::string_view::npos) {
        const std::string typeName(target.substr(hash + 1, dot - hash - 1));
        type = registry.find(typeName);
        if (!type || type->kind != TypeKind::Component) {
            error = "unknown component type \"" + typeName + "\"";
            return false;
        }
        object = nullptr;
        for (const auto& c : node->components()) {
            if (type->matches(c.get())) {
                object = c.get();
                break;
            }
        }
        if (!object) {
            error = "node \"" + path + "\" has no " + typeName + " component";
            return false;
        }
    }
    const OperationInfo* op = type->operation(opName);
    if (!op) {
        error = "no operation '" + opName + "' on " + type->name;
        return false;
    }
    Json arg;
    if (argument) {
        // Text that does not parse is used as a string: open becomes "open", while 5 stays a
        // number.
        arg = Json::parse(*argument, nullptr, false);
        if (arg.is_discarded()) arg = *argument;
    }
    ReadContext ctx(ContentLibrary::current(), "call " + std::string(target));
    ctx.currentNode = node;
    // The scene's roots give references in the argument something to resolve against.
    if (Scene* s = runtime.activeScene()) {
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            ctx.sceneRoots.push_back(s->root(i));
    }
    std::shared_ptr<const void> prepared = op->prepare(argument ? &arg : nullptr, ctx);
    // Queued work has to run before the call, and its errors also stop the call.
    ctx.runDeferred();
    if (!prepared || ctx.failed()) {
        error = ctx.errors().empty() ? "bad argument" : ctx.errors().front();
        return false;
    }
    op->call(type->fromObject(object), prepared.get());
    return true;
}

}  // namespace engine
