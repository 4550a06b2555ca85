// The gameplay levels' city, however its file is written (pieces inline or placed from templates),
// builds the same world: the same nodes with the same names, world poses and components, and the
// same renderer and collider settings. The fingerprint was taken from the scene with every piece
// inline. The robots that fight in the levels are left out: they change with the fight.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/Registration.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;

// Taken from the city as it was written before its pieces became templates (the same figures come
// from that file and from today's). When a change to the
// levels is meant to change the world (a new lamp), take both from this test's failure message.
constexpr std::size_t kNodes = 1648;
constexpr std::uint64_t kFingerprint = 12974351614415352084ull;

long long millimetres(float v) {
    return std::llround(static_cast<double>(v) * 1000.0);
}

bool settingsMatter(const std::string& type) {
    return type.find("Renderer") != std::string::npos || type.find("Collider") != std::string::npos;
}

/// One line per node: name, active flag, world pose, and every component (with the settings of
/// renderers and colliders).
void describe(const Node& n, const Node& root, std::vector<std::string>& lines) {
    const glm::vec3 p = n.position();
    const glm::quat q = n.rotation();
    const float sign = q.w < 0 ? -1.0f : 1.0f;
    std::string line =
        fmt::format("{} {} [{} {} {}] [{} {} {} {}]", n.name(), n.activeSelf(), millimetres(p.x),
                    millimetres(p.y), millimetres(p.z), millimetres(sign * q.x), millimetres(sign * q.y),
                    millimetres(sign * q.z), millimetres(sign * q.w));
    WriteContext writer(&root);
    for (const auto& c : n.components()) {
        const TypeInfo* type = TypeRegistry::instance().find(std::type_index(typeid(*c)));
        const std::string name = type ? type->name : typeid(*c).name();
        line += " " + name;
        if (type && settingsMatter(name))
            line += writeFields(*type, type->fromObject(c.get()), writer).dump();
    }
    lines.push_back(std::move(line));
    for (std::size_t i = 0; i < n.childCount(); ++i)
        describe(*n.child(i), root, lines);
}

/// The city of every level: each level's pieces, without the robots that fight in it, the
/// traffic that drives in it and the people who walk it (they change with the fight, the traffic
/// and the crowd, not with how the city is written).
void describeCity(const Node& levels, std::vector<std::string>& lines) {
    for (std::size_t l = 0; l < levels.childCount(); ++l) {
        const Node& level = *levels.child(l);
        for (std::size_t i = 0; i < level.childCount(); ++i) {
            const Node& group = *level.child(i);
            static const std::set<std::string> kNotTheCity{"Enemies", "Autopilot", "Traffic", "TrafficLights",
                                                           "People"};
            if (!kNotTheCity.count(group.name())) describe(group, group, lines);
        }
    }
}

std::uint64_t fnv1a(const std::vector<std::string>& lines) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& line : lines) {
        for (unsigned char c : line + "\n") {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(GameplayScene, BuildsTheSameCityAsBeforeItsPiecesBecameTemplates) {
    app::registerAllTypes();
    ContentLibrary library{ContentLibrary::defaultRoot()};
    ContentLibrary::setCurrent(&library);
    std::vector<std::string> errors;
    const auto started = std::chrono::steady_clock::now();
    auto scene = library.buildScene("ZN_Gameplay", errors);
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
        if (scene->root(i)->name() == "Levels") describeCity(*scene->root(i), lines);
    std::sort(lines.begin(), lines.end());
    RecordProperty("buildMilliseconds", static_cast<int>(took.count()));
    std::printf("ZN_Gameplay: %zu nodes built in %.0f ms\n", lines.size(), took.count());
    EXPECT_EQ(lines.size(), kNodes);
    EXPECT_EQ(fnv1a(lines), kFingerprint) << "first nodes: " << lines[0] << "\n" << lines[1];
    ContentLibrary::setCurrent(nullptr);
}

}  // namespace
