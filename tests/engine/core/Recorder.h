/*
 * Turns hooks into "label.hook" strings, so a test can check the order across several components
 * with a single vector comparison.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, for lifecycle tests.

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    // Not owned, and it must outlive the component because disable and destroy hooks still write
    // during teardown. Null records nothing.
    Journal* journal = nullptr;
    std::string label;

    void note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void reset() override { note("reset"); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void physicsStep() override { note("physics"); }
    void update() override { note("update"); }
    void afterUpdate() override { note("after"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
};

inline Recorder* addRecorder(Node& node, Journal& journal, std::string label) {
    auto r = std::make_unique<Recorder>();
    // Set before attach, which already runs reset and, on an active node, create and enable.
    r->journal = &journal;
    r->label = std::move(label);
    return static_cast<Recorder*>(node.attach(std::move(r)));
}

}  // namespace engine::testing
