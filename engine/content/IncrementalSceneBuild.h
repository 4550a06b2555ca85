#pragma once
// Builds a content scene a piece at a time: the file is read, then its roots are built one by
// one, then the references and bindings between them are resolved. Blocking loads run every
// piece at once; background loads a few per frame. The scene comes out whole or not at all.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/NodeBuilder.h"
#include "engine/content/ReadContext.h"
#include "engine/core/SceneBuild.h"

namespace engine {

class ContentLibrary;
class Node;

class IncrementalSceneBuild final : public SceneBuild {
public:
    /// Builds content/scenes/<name>.json of `library`, which must outlive the build.
    IncrementalSceneBuild(ContentLibrary& library, std::string name);
    ~IncrementalSceneBuild() override;

    bool step(const BuildBudget& budget) override;
    float progress() const override;
    /// Logs the errors (each, then a summary) when there are any.
    std::unique_ptr<Scene> take() override;

    /// Runs every piece left.
    void finish();
    /// The scene, or nullptr with `errors` set.
    std::unique_ptr<Scene> take(std::vector<std::string>& errors);
    /// Roots built so far.
    std::size_t rootsBuilt() const { return roots_.size(); }

private:
    enum class Stage { Read, Roots, Resolve, Done };

    /// Runs the next piece of work.
    void advance();
    void read();
    void buildNextRoot();
    void resolve();

    ContentLibrary& library_;
    std::string name_;
    Stage stage_ = Stage::Read;
    Json json_;
    std::unique_ptr<ReadContext> ctx_;
    std::unique_ptr<NodeBuilder> builder_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::string> errors_;
    std::size_t rootTotal_ = 0;
};

}  // namespace engine
