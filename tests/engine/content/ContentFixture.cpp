/*
 * Gives each test its own temporary content folder, a library reading from it, and the reflected
 * test types. The constructor makes the folder, registers the types and sets the library as
 * current. Tests then write JSON and collect build errors, and the destructor unsets the library
 * before deleting the folder.
 */
#include "tests/engine/content/ContentFixture.h"

#include <fstream>
#include <random>

namespace engine::testing {

void registerTestTypes() {
    // The registry is a singleton that outlives a fixture, so the first fixture registers the
    // types and later ones skip it.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::instance();
    r.registerEnum<Gait>("Gait", {{"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Fly", Gait::Fly}});
    r.registerAsset<Faction>("Faction");
    r.registerStruct<Stride>("Stride");
    r.registerComponent<Walker>("Walker");
    r.registerComponent<BrokenDefaults>("BrokenDefaults");
}

namespace {
std::filesystem::path makeTempRoot() {
    std::random_device rd;
    // The random suffix keeps test processes running side by side out of one another's folders.
    auto p = std::filesystem::temp_directory_path() / ("ironstride-content-" + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}
}  // namespace

ContentFixture::ContentFixture() : root_(makeTempRoot()), library_(root_) {
    registerTestTypes();
    ContentLibrary::setCurrent(&library_);
}

ContentFixture::~ContentFixture() {
    ContentLibrary::setCurrent(nullptr);
    // The error_code overload reports a failed delete through ec instead of throwing out of a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void ContentFixture::write(const std::string& relative, const std::string& text) {
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // build reads it.
    std::ofstream(file) << text;
}

std::vector<std::string> ContentFixture::errorsOf(const std::string& name) {
    std::vector<std::string> errors;
    auto scene = library_.buildScene(name, errors);
    if (scene) {
        EXPECT_TRUE(errors.empty());
    }
    return errors;
}

}  // namespace engine::testing
