// Reference resolution, event bindings, and asset/template fields.

#include "engine/content/Codec.h"
#include "engine/content/CodecJson.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"

namespace engine::detail {
namespace {

/// What a content binding calls: kept with the event so copies can write it out again.
struct Binding {
    const TypeInfo* type = nullptr;  ///< registered type of the target (Node for plain nodes)
    const OperationInfo* op = nullptr;
    // Made by the operation's prepare from the constant; stays null when useEventArguments is set.
    std::shared_ptr<const void> argument;
    Json argumentJson;               ///< null when the binding has no argument
    bool useEventArguments = false;  ///< pass the event's raised arguments instead of a constant
};

// The function stored in each PersistentCall made by readBindings, with `data` pointing at its
// Binding. Operations take an untyped object pointer, so the target first goes through its type's
// fromObject.
void callBinding(Object& target, const void* data, const void* const* eventArgs) {
    const auto* b = static_cast<const Binding*>(data);
    void* object = b->type->fromObject(&target);
    if (b->useEventArguments) {
        b->op->callWithEventArgs(*b->op, object, eventArgs);
    } else {
        b->op->call(object, b->argument.get());
    }
}

/// True when the operation can take the raised arguments of an event of this signature: the
/// same argument types, or (one-argument operations) the event's first argument.
bool takesEventArguments(const OperationInfo& op, const Signature& event) {
    // Operations without parameters are refused here and take the constant path in readBindings,
    // with no argument.
    if (!op.callWithEventArgs || op.arity == 0) return false;
    if (op.parameters == event) return true;
    // An event raising (float, int) can call an operation that takes one float; the int is
    // ignored.
    return op.arity == 1 && !event.types.empty() && event.types.front() == op.parameters.types.front();
}

/// The event field's name: the last step of the JSON path before the binding's index.
std::string eventName(const std::string& pointer) {
    // For "/nodes/0/onClick/2" the last slash stands before "2" and the one before it ahead of
    // "onClick", which is returned. With fewer than two slashes the result is "event". The check
    // for end == 0 matters because end - 1 would wrap round and search the whole string.
    const std::size_t end = pointer.rfind('/');
    const std::size_t start =
        end == std::string::npos || end == 0 ? std::string::npos : pointer.rfind('/', end - 1);
    return start == std::string::npos ? std::string("event") : pointer.substr(start + 1, end - start - 1);
}

struct Target {
    Object* object = nullptr;
    const TypeInfo* type = nullptr;
};

/// Resolves "path" (a node) or "path#Type" (a component of that type on the node).
Target resolveTarget(ReadContext& ctx, const std::string& text) {
    const std::size_t hash = text.find('#');
    // Without a '#', substr up to npos yields the whole text.
    const std::string path = text.substr(0, hash);
    Node* node = ctx.findNode(path, ctx.currentNode);
    if (!node) {
        ctx.error("no node at path \"" + path + "\"");
        return {};
    }
    if (hash == std::string::npos) return {node, &TypeRegistry::instance().nodeType()};
    const std::string typeName = text.substr(hash + 1);
    const TypeInfo* type = TypeRegistry::instance().find(typeName);
    // A registered type that is not a component gets the same error as an unknown name.
    if (!type || type->kind != TypeKind::Component) {
        ctx.error("unknown component type \"" + typeName + "\"");
        return {};
    }
    // When several components match, the first in the node's order wins.
    for (const auto& c : node->components()) {
        if (type->matches(c.get())) return {c.get(), type};
    }
    ctx.error("node \"" + path + "\" has no " + typeName + " component");
    return {};
}

}  // namespace

// Handles three forms: a node path when wantNode is set, "path#Type" for a named component type,
// and a bare path for the first component that `matches` accepts. A null `matches` accepts any
// component. Each failure reports an error and returns null.
Object* resolveReference(ReadContext& ctx, const std::string& text, bool (*matches)(Object*), bool wantNode) {
    const std::size_t hash = text.find('#');
    if (wantNode) {
        if (hash != std::string::npos) {
            ctx.error("expected a node path, got the component reference \"" + text + "\"");
            return nullptr;
        }
        Node* node = ctx.findNode(text, ctx.currentNode);
        if (!node) ctx.error("no node at path \"" + text + "\"");
        return node;
    }
    if (hash != std::string::npos) {
        Target t = resolveTarget(ctx, text);
        // A null object skips this check, since resolveTarget has already reported why.
        if (t.object && matches && !matches(t.object)) {
            ctx.error("\"" + text + "\" is not a component of the field's type");
            return nullptr;
        }
        return t.object;
    }
    Node* node = ctx.findNode(text, ctx.currentNode);
    if (!node) {
        ctx.error("no node at path \"" + text + "\"");
        return nullptr;
    }
    for (const auto& c : node->components()) {
        if (!matches || matches(c.get())) return c.get();
    }
    ctx.error("node \"" + text + "\" has no component of the field's type");
    return nullptr;
}

// Checks the shape of each entry at once but leaves the lookup of targets and operations to a
// deferred step. `add` is called at most once per entry, and a bad entry does not stop the others.
void readBindings(const Json& j, ReadContext& ctx, const Signature& eventArguments,
                  std::function<void(PersistentCall)> add) {
    if (!j.is_array()) return ctx.error("expected an array of bindings, got " + describeJson(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadContext::Step step(ctx, i);
        const Json& b = j[i];
        if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("call") ||
            !b["call"].is_string()) {
            ctx.error("expected a binding {\"target\": path, \"call\": operation[, \"arg\": value]}, got " +
                      describeJson(b));
            continue;
        }
        // An unknown property is reported, but the binding is still deferred and may be added.
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
                ReadContext::Step keyStep(ctx, it.key());
                ctx.error("unknown binding property '" + it.key() + "'");
            }
        }
        // Targets may come later in the file: resolve once the tree exists, in file order.
        ctx.defer([b, add, eventArguments](ReadContext& c) {
            // The captures are copies, because this may run after readBindings has returned and
            // its references are gone.
            Target t = resolveTarget(c, b["target"].get<std::string>());
            if (!t.object) return;
            const std::string opName = b["call"].get<std::string>();
            const OperationInfo* op = t.type->operation(opName);
            if (!op) {
                c.error("no operation '" + opName + "' on " + t.type->name);
                return;
            }
            auto binding = std::make_shared<Binding>();
            binding->type = t.type;
            binding->op = op;
            // A written "arg" counts as a constant even when its value is null; only a missing key
            // lets the event's own arguments through.
            const Json* arg = b.contains("arg") ? &b["arg"] : nullptr;
            if (!arg && takesEventArguments(*op, eventArguments)) {
                binding->useEventArguments = true;  // the event hands over its own arguments
                // argumentJson stays null here, so writeBindings leaves out "arg" and reading the
                // result for the same event takes this branch again.
                add(PersistentCall{t.object->id(), binding, &callBinding});
                return;
            }
            // An operation that needs arguments, bound without a constant to an event that has
            // some, can only mean the event's own: their types must match.
            if (!arg && op->arity > 0 && (op->arity > 1 || !eventArguments.types.empty())) {
                c.error("event '" + eventName(c.pointer()) + eventArguments.describe() + "' cannot call " +
                        t.type->name + "." + op->name + op->parameters.describe() + ": the arguments differ");
                return;
            }
            if (arg) binding->argumentJson = *arg;
            // The argument passed is null when "arg" is missing, which at this point means an
            // operation without parameters, or a one-parameter operation on an event that raises
            // nothing. A null result drops the binding.
            binding->argument = op->prepare(arg, c);
            if (!binding->argument) return;
            // The target is kept by id rather than by pointer, so it has to be resolved again at
            // each use and may be gone by then.
            add(PersistentCall{t.object->id(), binding, &callBinding});
        });
    }
}

// The reverse of readBindings: rebuilds each entry from the Binding kept with the call. The cast
// relies on every non-null binding being a Binding, as those made above are.
Json writeBindings(const std::vector<PersistentCall>& calls, WriteContext& ctx) {
    Json out = Json::array();
    for (const PersistentCall& call : calls) {
        const auto* b = static_cast<const Binding*>(call.binding.get());
        Object* target = Object::resolve(call.target);
        // Calls without a Binding, or whose target no longer resolves, are left out, so the array
        // can be shorter than `calls`.
        if (!b || !target) continue;
        Json j;
        // The type recorded by resolveTarget decides which downcast is valid for the target.
        if (b->type->kind == TypeKind::Node) {
            j["target"] = ctx.nodeReference(static_cast<Node*>(target));
        } else {
            auto* c = static_cast<Component*>(target);
            j["target"] = ctx.componentReference(c, c->node(), b->type->name);
        }
        j["call"] = b->op->name;
        if (!b->argumentJson.is_null()) j["arg"] = b->argumentJson;
        out.push_back(std::move(j));
    }
    return out;
}

Asset* readAsset(const Json& j, ReadContext& ctx, const TypeInfo* expected) {
    // rfind with position 0 can match only at the start, so this is a prefix test; the string
    // check must come first because get would throw on other JSON types.
    if (!j.is_string() || j.get<std::string>().rfind("asset:", 0) != 0) {
        ctx.error("expected \"asset:<name>\", got " + describeJson(j));
        return nullptr;
    }
    if (!ctx.library()) {
        ctx.error("no content library to load " + describeJson(j));
        return nullptr;
    }
    std::string error;
    // Drops the six characters of "asset:", so "asset:teams/enemy" looks up "teams/enemy".
    Asset* a = ctx.library()->findAsset(j.get<std::string>().substr(6), expected, error);
    // findAsset only fills in the message; reporting it through ctx ties it to the field being
    // read.
    if (!a) ctx.error(error);
    return a;
}

const Template* readTemplate(const Json& j, ReadContext& ctx) {
    if (!j.is_string() || j.get<std::string>().rfind("template:", 0) != 0) {
        ctx.error("expected \"template:<name>\", got " + describeJson(j));
        return nullptr;
    }
    if (!ctx.library()) {
        ctx.error("no content library to load " + describeJson(j));
        return nullptr;
    }
    std::string error;
    // Same steps as readAsset, with the nine characters of "template:" removed and no expected
    // type to pass.
    const Template* t = ctx.library()->findTemplate(j.get<std::string>().substr(9), error);
    if (!t) ctx.error(error);
    return t;
}

}  // namespace engine::detail
