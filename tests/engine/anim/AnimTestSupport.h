#pragma once
// Small fixtures for the animation tests: controllers from JSON text, a live scene with a rig of
// nodes, and a throw-away content folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ReadContext.h"
#include "engine/core/Runtime.h"

namespace engine::anim::testing {

/// A compiled controller from JSON text; fails the running test when it has errors.
ControllerPtr controllerFrom(const std::string& json);
/// The errors of reading a controller from JSON text ("controller /states/0/clip: ...").
std::vector<std::string> controllerErrors(const std::string& json);

/// Reads `json` with Codec<T> and returns the errors ("test.json <pointer>: <message>").
template <class T, class Read>
std::vector<std::string> readErrors(const std::string& json, Read read) {
    ReadContext ctx(nullptr, "test.json");
    T value;
    read(Json::parse(json), value, ctx);
    return ctx.errors();
}

/// A live scene with one rig: /Mech with children Hips, Hips/LegL, Hips/LegR and Cockpit.
class AnimFixture : public ::testing::Test {
protected:
    AnimFixture();
    /// Adds an Animator with `controller` to /Mech.
    Animator* animate(const std::string& controllerJson);
    /// Runs `count` frames of `dt` seconds through the runtime.
    void frames(int count, float dt = 0.125f);
    Node* find(const std::string& path) const { return runtime_.find(path); }

    Runtime runtime_;
    Node* mech_ = nullptr;
    Node* hips_ = nullptr;
    Node* legL_ = nullptr;
    Node* legR_ = nullptr;
    Node* cockpit_ = nullptr;
};

/// A content folder under the temporary directory, current while it lives.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void write(const std::string& relative, const std::string& text);
    ContentLibrary& library() { return library_; }

private:
    std::filesystem::path root_;
    ContentLibrary library_;
    ContentLibrary* previous_;
};

}  // namespace engine::anim::testing
