/*
 * Gives inspector tests a content folder on disk that they can change and load again. The
 * constructor registers the types, then writes the JSON files under a new temporary directory,
 * which the destructor deletes. A test edits files with write, loads the scene from disk with
 * rebuild and picks a component out of it with probeAt; read gives back a file's raw text. File
 * paths passed to write and read are relative to root_.
 */
#pragma once
// A throw-away content folder with a scene, a placed template and an asset, and a component with
// a field of every kind the inspector can save.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine::testing {

enum class Mood { Calm, Angry };

struct TuningTeam : Asset {
    static void describe(Schema<TuningTeam>&) {}
};

struct TuningProbe : Component {
    float speed = 2.5f;
    int count = 3;
    bool armed = false;
    std::string label = "probe";
    glm::vec3 offset{0.0f};
    Mood mood = Mood::Calm;
    TuningTeam* team = nullptr;
    TemplateRef spawn;
    Ref<Node> target;

    static void describe(Schema<TuningProbe>& s) {
        s.field("speed", &TuningProbe::speed)
            .field("count", &TuningProbe::count)
            .field("armed", &TuningProbe::armed)
            .field("label", &TuningProbe::label)
            .field("offset", &TuningProbe::offset)
            .field("mood", &TuningProbe::mood)
            .field("team", &TuningProbe::team)
            .field("spawn", &TuningProbe::spawn)
            .field("target", &TuningProbe::target);
    }
};

// Runs for every fixture but registers once per process. TuningProbe goes in last, so finding it
// means the enum and the asset type are already there too.
inline void registerTuningTypes() {
    auto& r = TypeRegistry::instance();
    if (r.find("TuningProbe")) return;
    r.registerEnum<Mood>("TuningMood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    r.registerAsset<TuningTeam>("TuningTeam");
    r.registerComponent<TuningProbe>("TuningProbe");
}

class TuningFixture : public ::testing::Test {
protected:
    TuningFixture() {
        registerTuningTypes();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and
        // gives each fixture a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "ironstride-tuning-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        // Lamp carries two probes, told apart by count (the default 3, then 7). Post overrides the
        // speed of the template's Gun from 1 to 3. The two roots named Twin share a path, and only
        // the first has a probe.
        write("scenes/Yard.json", R"({"nodes": [
            {"name": "Yard", "children": [
                {"name": "Lamp", "components": [{"type": "TuningProbe"}, {"type": "TuningProbe", "count": 7}]},
                {"template": "guard", "name": "Post", "overrides": {"Gun#TuningProbe.speed": 3}}]},
            {"name": "Twin", "components": [{"type": "TuningProbe"}]},
            {"name": "Twin"}]})");
        write("templates/guard.json", R"({"name": "Guard", "components": [{"type": "TuningProbe"}],
            "children": [{"name": "Gun", "components": [{"type": "TuningProbe", "speed": 1}]}]})");
        write("assets/teams/red.json", R"({"type": "TuningTeam"})");
    }
    ~TuningFixture() override {
        // With an error code remove_all reports a failed delete instead of throwing, and a throw
        // out of a destructor would end the test run.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void write(const std::string& relative, const std::string& text) {
        const auto file = root_ / relative;
        // An ofstream does not create missing folders. It replaces the whole file, and as a
        // temporary it closes at the end of its statement, so a read right after sees the full
        // text.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string read(const std::string& relative) const {
        // A file that cannot be opened gives an empty string, not an error.
        std::ifstream in(root_ / relative);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// Builds a scene with a fresh library (nothing cached from before a save).
    std::unique_ptr<Scene> rebuild(const std::string& name, std::vector<std::string>& errors) {
        // The fixture owns the library and each call destroys the previous one, so setCurrent has
        // to follow before anything asks for the current library.
        fresh_ = std::make_unique<ContentLibrary>(root_);
        ContentLibrary::setCurrent(fresh_.get());
        return fresh_->buildScene(name, errors);
    }
    // Counts only TuningProbe components: index goes down just when the cast succeeds. For Lamp
    // with index 1, the first probe takes it to 0 and the second, with count 7, is returned. A
    // missing node or too high an index gives null.
    static TuningProbe* probeAt(Scene& scene, const std::string& path, std::size_t index = 0) {
        Node* node = scene.find(path);
        if (!node) return nullptr;
        for (const auto& c : node->components())
            if (auto* p = dynamic_cast<TuningProbe*>(c.get()); p && index-- == 0) return p;
        return nullptr;
    }

    std::filesystem::path root_;
    std::unique_ptr<ContentLibrary> fresh_;
};

}  // namespace engine::testing
