#pragma once
// State of one content load: where in which file we are (for error messages), the node that
// owns the component being read (for relative references), and the references and event
// bindings to resolve once the whole tree exists.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Node;
class ContentLibrary;
using Json = nlohmann::json;

/// Short description of a JSON value for error messages: `a number`, `"fast"`, `an array`...
std::string describeJson(const Json& j);

class ReadContext {
public:
    ReadContext(ContentLibrary* library, std::string file);

    ContentLibrary* library() const { return library_; }
    const std::string& file() const { return file_; }
    /// JSON pointer of the value being read ("/nodes/3/components/1/walkSpeed").
    const std::string& pointer() const { return pointer_; }

    /// Records an error at the current place: "<file> <pointer>: <message>".
    void error(std::string_view message);
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    /// Scoped step into a key or index of the JSON pointer.
    class Step {
    public:
        Step(ReadContext& ctx, std::string_view key);
        Step(ReadContext& ctx, std::size_t index);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& ctx_;
        std::size_t size_;
    };

    /// Scoped jump to a pointer recorded earlier (restores the current one on exit).
    class At {
    public:
        At(ReadContext& ctx, std::string pointer)
            : ctx_(ctx), saved_(std::exchange(ctx.pointer_, std::move(pointer))) {}
        ~At() { ctx_.pointer_ = std::move(saved_); }
        At(const At&) = delete;
        At& operator=(const At&) = delete;

    private:
        ReadContext& ctx_;
        std::string saved_;
    };

    // Reference resolution, run after the tree is built.
    Node* root = nullptr;           ///< "/" in paths: the scene (nullptr) or a template's root node
    Node* host = nullptr;           ///< "~/" in paths: the outermost template copy being built
    Node* currentNode = nullptr;    ///< owner of the component being read ("./" in paths)
    std::vector<Node*> sceneRoots;  ///< roots a scene path starts from when `root` is null
    /// Queues `resolve` to run after the tree exists; it is called with the context positioned at
    /// the place the reference was read.
    void defer(std::function<void(ReadContext&)> resolve);
    void runDeferred();
    /// Node by reference path: "/A/B" from the root, "~/A/B" from the host, "./A", "../A" or "A/B"
    /// from `from`.
    Node* findNode(std::string_view path, Node* from) const;

private:
    struct Deferred {
        std::string pointer;
        Node* node;
        std::function<void(ReadContext&)> resolve;
    };
    ContentLibrary* library_;
    std::string file_;
    std::string pointer_;
    std::vector<std::string> errors_;
    std::vector<Deferred> deferred_;
};

}  // namespace engine
