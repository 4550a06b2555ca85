/*
 * Builds what the animation tests stand on: controllers compiled from JSON text, a live scene
 * holding a small rig, and a temporary content folder. The fixture registers the animation types
 * and activates its scene before it creates nodes, so a test can add an animator at once and drive
 * it by frames. The content folder puts its own library in place as the current one and hands the
 * previous one back when it goes.
 */
#include "tests/engine/anim/AnimTestSupport.h"

#include <fstream>
#include <random>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Scene.h"

namespace engine::anim::testing {

ControllerPtr controllerFrom(const std::string& json) {
    std::vector<std::string> errors;
    ControllerPtr c = AnimatorController::fromJson(Json::parse(json), errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return c;
}

std::vector<std::string> controllerErrors(const std::string& json) {
    std::vector<std::string> errors;
    ControllerPtr c = AnimatorController::fromJson(Json::parse(json), errors);
    // A controller comes back exactly when there are no errors; a null with no message, or a
    // controller beside errors, fails the test.
    EXPECT_EQ(c == nullptr, !errors.empty());
    return errors;
}

AnimFixture::AnimFixture() {
    registerAnimTypes();
    Scene& scene = runtime_.activate(std::make_unique<Scene>("Anim"));
    mech_ = scene.createRoot("Mech");
    hips_ = mech_->createChild("Hips");
    legL_ = hips_->createChild("LegL");
    legR_ = hips_->createChild("LegR");
    cockpit_ = mech_->createChild("Cockpit");
    hips_->setLocalPosition({0.0f, 1.0f, 0.0f});
    legL_->setLocalPosition({-0.5f, 0.0f, 0.0f});
    legR_->setLocalPosition({0.5f, 0.0f, 0.0f});
}

Animator* AnimFixture::animate(const std::string& controllerJson) {
    auto* a = mech_->addComponent<Animator>();
    a->setController(controllerFrom(controllerJson));
    return a;
}

void AnimFixture::frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        runtime_.frame(dt);
}

namespace {
// The random suffix keeps test processes that run at the same time out of each other's folders.
std::filesystem::path makeRoot() {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / ("ironstride-anim-" + std::to_string(rd()));
    std::filesystem::create_directories(p / "scenes");
    return p;
}
}  // namespace

TempContent::TempContent() : root_(makeRoot()), library_(root_), previous_(ContentLibrary::current()) {
    ContentLibrary::setCurrent(&library_);
}

TempContent::~TempContent() {
    // The previous library is restored before library_ is destroyed, and the error_code overload
    // keeps a failed removal from throwing out of the destructor.
    ContentLibrary::setCurrent(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempContent::write(const std::string& relative, const std::string& text) {
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace engine::anim::testing
