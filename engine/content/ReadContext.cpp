/*
 * Tracks where a content load stands by growing and shrinking one shared JSON pointer string,
 * which error() stamps on its messages. A Step appends to that string and cuts it back when it
 * goes out of scope. References can't be resolved while nodes are still missing, so defer() stores
 * the current pointer and node with each callback, and runDeferred() restores both before calling
 * it. findNode() reads root, host and sceneRoots, so they must be set before a callback looks up
 * paths.
 */
#include "engine/content/ReadContext.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

namespace engine {

std::string describeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return j.dump();
        case Json::value_t::string: {
            std::string s = j.dump();
            if (s.size() > 60) s = s.substr(0, 57) + "...";
            return s;
        }
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

ReadContext::ReadContext(ContentLibrary* library, std::string file)
    : library_(library), file_(std::move(file)) {}

void ReadContext::error(std::string_view message) {
    errors_.push_back(fmt::format("{} {}: {}", file_, pointer_.empty() ? "/" : pointer_, message));
}

// Escapes the key as JSON Pointer requires, so a slash inside it can't pass for a separator:
// "a/b~c" adds "/a~1b~0c".
ReadContext::Step::Step(ReadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer_.size()) {
    ctx_.pointer_ += '/';
    for (char c : key) {
        if (c == '~') {
            ctx_.pointer_ += "~0";
        } else if (c == '/') {
            ctx_.pointer_ += "~1";
        } else {
            ctx_.pointer_ += c;
        }
    }
}

ReadContext::Step::Step(ReadContext& ctx, std::size_t index) : ctx_(ctx), size_(ctx.pointer_.size()) {
    ctx_.pointer_ += '/';
    ctx_.pointer_ += std::to_string(index);
}

ReadContext::Step::~Step() {
    // Truncating to the saved length is enough only because nested steps end in reverse order.
    ctx_.pointer_.resize(size_);
}

void ReadContext::defer(std::function<void(ReadContext&)> resolve) {
    deferred_.push_back({pointer_, currentNode, std::move(resolve)});
}

void ReadContext::runDeferred() {
    const std::string saved = pointer_;
    Node* savedNode = currentNode;
    // Indexed, with the size reread each pass, because a callback may defer more work, which then
    // runs in this same loop.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        pointer_ = deferred_[i].pointer;
        currentNode = deferred_[i].node;
        // Moved out first: a defer() inside the call can reallocate the queue and would destroy
        // the running function.
        auto resolve = std::move(deferred_[i].resolve);
        resolve(*this);
    }
    deferred_.clear();
    pointer_ = saved;
    currentNode = savedNode;
}

Node* ReadContext::findNode(std::string_view path, Node* from) const {
    if (path.empty()) return nullptr;
    if (path == "~" || path.starts_with("~/")) {
        path.remove_prefix(path.size() == 1 ? 1 : 2);
        if (!host) return nullptr;
        return path.empty() ? host : host->find(path);
    }
    if (path.front() == '/') {
        path.remove_prefix(1);
        if (root) return path.empty() ? root : root->find(path);
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (Node* r : sceneRoots) {
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return r;
            // On a miss the search goes on, since a later root may share the name.
            if (Node* n = r->find(path.substr(slash + 1))) return n;
        }
        return nullptr;
    }
    if (!from) return nullptr;
    if (path == ".") return from;
    return from->find(path);
}

}  // namespace engine
