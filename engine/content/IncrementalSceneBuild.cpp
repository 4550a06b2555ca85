/*
 * Moves a scene through the stages Read, Roots, Resolve and Done; advance() does one piece of work
 * and the piece picks the next stage. Both step() and finish() are loops over advance(), so
 * budgeted and blocking loads do the same work in the same order. Errors found in the roots gather
 * in ctx_ and reach errors_ in the resolve stage, and take() hands out a scene only when errors_
 * is empty.
 */
#include "engine/content/IncrementalSceneBuild.h"

#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

IncrementalSceneBuild::IncrementalSceneBuild(ContentLibrary& library, std::string name)
    : library_(library), name_(std::move(name)) {}

IncrementalSceneBuild::~IncrementalSceneBuild() = default;

bool IncrementalSceneBuild::step(const BuildBudget& budget) {
    // One piece runs before the budget is asked, so a call moves the build on even when the budget
    // is already spent.
    do {
        advance();
    } while (stage_ != Stage::Done && !budget.exhausted());
    return stage_ == Stage::Done;
}

void IncrementalSceneBuild::finish() {
    while (stage_ != Stage::Done)
        advance();
}

float IncrementalSceneBuild::progress() const {
    switch (stage_) {
        case Stage::Read:
            return 0.0f;
        case Stage::Done:
            return 1.0f;
        // With 3 roots the value is 1/5 after the read and 4/5 once the last root is built; the
        // resolve then brings it to 1.
        default:
            // The read and the resolve count as one piece each, like a root.
            return float(1 + roots_.size()) / float(rootTotal_ + 2);
    }
}

void IncrementalSceneBuild::advance() {
    switch (stage_) {
        case Stage::Read:
            return read();
        case Stage::Roots:
            return buildNextRoot();
        case Stage::Resolve:
            return resolve();
        case Stage::Done:
            return;
    }
}

void IncrementalSceneBuild::read() {
    const std::string relative = "scenes/" + name_ + ".json";
    std::string error;
    // Done is set first so that a bad name or unreadable file ends the build here, before a
    // context or builder exists.
    stage_ = Stage::Done;
    if (!ContentLibrary::safeName(name_) || !library_.readJson(relative, json_, error)) {
        errors_.push_back(error.empty() ? "invalid scene name \"" + name_ + "\"" : error);
        return;
    }
    ctx_ = std::make_unique<ReadContext>(&library_, library_.displayName(relative));
    builder_ = std::make_unique<NodeBuilder>(&library_);
    // From here on errors go to ctx_, and only resolve() copies them to errors_, so a malformed
    // scene must still pass through Resolve.
    stage_ = Stage::Resolve;
    if (!json_.is_object() || !json_.contains("nodes") || !json_["nodes"].is_array()) {
        ctx_->error("expected an object with a \"nodes\" array");
        return;
    }
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        if (it.key() == "nodes") continue;
        ReadContext::Step step(*ctx_, it.key());
        ctx_->error("unknown scene property '" + it.key() + "'");
    }
    rootTotal_ = json_["nodes"].size();
    roots_.reserve(rootTotal_);
    ctx_->sceneRoots.reserve(rootTotal_);
    if (rootTotal_ > 0) stage_ = Stage::Roots;
}

void IncrementalSceneBuild::buildNextRoot() {
    const std::size_t i = roots_.size();
    {
        ReadContext::Step nodes(*ctx_, "nodes");
        ReadContext::Step node(*ctx_, i);
        // A root with errors still comes back as a node, so the count advances and later roots get
        // to report their errors too.
        roots_.push_back(builder_->build(json_["nodes"][i], *ctx_));
    }
    ctx_->sceneRoots.push_back(roots_.back().get());
    if (roots_.size() == rootTotal_) stage_ = Stage::Resolve;
}

void IncrementalSceneBuild::resolve() {
    // References and bindings may point from any root to any other: resolved once all exist.
    ctx_->runDeferred();
    stage_ = Stage::Done;
    if (ctx_->failed()) errors_ = ctx_->errors();
}

std::unique_ptr<Scene> IncrementalSceneBuild::take(std::vector<std::string>& errors) {
    finish();
    if (!errors_.empty()) {
        errors = errors_;
        roots_.clear();
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name_);
    for (auto& r : roots_)
        scene->addRoot(std::move(r));
    roots_.clear();
    return scene;
}

std::unique_ptr<Scene> IncrementalSceneBuild::take() {
    std::vector<std::string> errors;
    std::unique_ptr<Scene> scene = take(errors);
    for (const auto& e : errors)
        log::error("{}", e);
    if (!scene) log::error("Scene '{}' was not loaded: {} error(s)", name_, errors.size());
    return scene;
}

}  // namespace engine
