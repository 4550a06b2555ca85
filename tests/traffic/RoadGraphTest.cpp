/*
 * Checks that road files become a graph with the right links, and that faulty ones give errors and
 * no graph. Most checks start from the JSON of the small T junction, turned into text and passed
 * through the real reader, either whole or with one fault put in. The last test loads the city's
 * own file from the content folder and checks its counts and the gaps between joined lanes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "tests/traffic/TeeJunction.h"
#include "traffic/RoadGraphFile.h"

using namespace traffic;
using nlohmann::json;
using traffic::testing::teeJunction;

namespace {

// The name passed here is the prefix that the expected messages below begin with.
RoadGraphRead read(const json& file) {
    return readRoadGraph(file.dump(), "roads/test.json");
}

}  // namespace

TEST(RoadGraph, AGoodFileGivesTheGraphWithItsWaysOn) {
    const RoadGraphRead result = read(teeJunction());
    ASSERT_TRUE(result.graph) << (result.errors.empty() ? "" : result.errors.front());
    const RoadGraph& g = *result.graph;
    EXPECT_EQ(g.lanes.size(), 6u);
    const int wj = g.findLane("WJ");
    const auto exits = g.exitsOf(wj);
    // WJ has two connections in the file, to JE and then to JN with a left turn; the checks below
    // rely on that order.
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(g.lanes[exits[0]->toLane].id, "JE");
    EXPECT_EQ(exits[1]->turn, Turn::Left);
    EXPECT_TRUE(g.exitsOf(g.findLane("JE")).empty()) << "a lane to the map's edge leads off the map";
    // WJ, EJ and NJ are the lanes that start at an edge point.
    EXPECT_EQ(g.entryLanes().size(), 3u);
    // JE runs along z = 2 from x = 8 to 50, so this point is 0.5 m from it and 4.5 m from EJ at z
    // = -2. The next point, at z = 30, is 28 m from JE, beyond the 3 m limit.
    EXPECT_EQ(g.nearestLane({20, 0, 2.5f}, 3.0f), g.findLane("JE"));
    EXPECT_EQ(g.nearestLane({20, 0, 30}, 3.0f), -1);
    EXPECT_EQ(g.crossings.at(0).junction, 0);
    EXPECT_EQ(g.parking.at(0).lane, g.findLane("JE"));
    // WJ is 42 m long, from x = -50 to -8, so 100 m lies past its end.
    EXPECT_FLOAT_EQ(g.lanes[wj].pointAt(100.0f).x, -8.0f) << "points along a lane stop at its end";
}

TEST(RoadGraph, EveryFaultIsAnErrorNamingTheFileAndTheElementAndGivesNoGraph) {
    struct Case {
        const char* fault;
        void (*spoil)(json&);
        const char* expected;
    };
    // Each entry holds a description, a function that puts one fault into a good file, and a piece
    // of the message it must cause. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const Case cases[] = {
        {"a lane that leads nowhere",
         [](json& f) {
             auto& c = f["junctions"][0]["connections"];
             // Connections 4 and 5 are the two that leave NJ; the four kept ones still serve WJ
             // and EJ.
             c.erase(c.begin() + 4, c.end());
         },
         "roads/test.json: lane \"NJ\" leads nowhere"},
        {"a junction without exits", [](json& f) { f["junctions"][0]["connections"] = json::array(); },
         "roads/test.json: junction at \"J\" has no exits"},
        {"a crossing off the road",
         [](json& f) {
             // Moves the crossing to z = 20, while the eastern arm's lanes lie at z = 2 and z =
             // -2.
             f["crossings"][0]["a"] = {30, 0, 20};
             f["crossings"][0]["b"] = {40, 0, 20};
         },
         "roads/test.json: crossing \"C1\" is off the road"},
        {"an unknown point", [](json& f) { f["lanes"][0]["from"] = "X"; },
         "roads/test.json: lane \"WJ\" names point \"X\" in \"from\", which does not exist"},
        {"an unknown lane", [](json& f) { f["junctions"][0]["phases"][1][0] = "ZZ"; },
         "roads/test.json: junction at \"J\" names lane \"ZZ\" in \"phases\""},
        {"a connection between lanes that do not meet",
         [](json& f) { f["junctions"][0]["connections"][0]["to"] = "EJ"; },
         "connects lane \"WJ\" to lane \"EJ\", which do not meet there"},
        {"a negative speed", [](json& f) { f["lanes"][1]["speed"] = -3; }, "lane \"JE\" has \"speed\" -3"},
        {"a twice-listed point", [](json& f) { f["points"].push_back(f["points"][0]); },
         "point \"W\" is listed twice"},
        {"an unknown key", [](json& f) { f["roads"] = 1; }, "key \"roads\" is not a road-file key"},
    };
    for (const Case& c : cases) {
        // A fresh file for each case keeps one fault from leaking into the next.
        json file = teeJunction();
        c.spoil(file);
        const RoadGraphRead result = read(file);
        EXPECT_FALSE(result.graph) << c.fault;
        bool named = false;
        // One fault may give several errors, so a match anywhere in the list counts.
        for (const std::string& e : result.errors)
            named = named || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(named) << c.fault << ": got "
                           << (result.errors.empty() ? "no error" : result.errors.front());
    }
}

TEST(RoadGraph, BrokenTextAndMissingFilesAreErrors) {
    EXPECT_EQ(readRoadGraph("{\"points\": [", "roads/cut.json").errors.at(0),
              "roads/cut.json: is not valid JSON");
    const RoadGraphRead missing = loadRoadGraph("/nonexistent/roads.json");
    EXPECT_FALSE(missing.graph);
    EXPECT_EQ(missing.errors.at(0), "/nonexistent/roads.json: cannot be read");
}

TEST(RoadGraph, TheCitysRoadFileIsWholeAndEveryJunctionHasLightsAndCrossings) {
    const char* content = std::getenv("IRONSTRIDE_CONTENT");
    // Building a std::string from a null pointer is undefined, so the test ends here when the
    // variable is not set.
    ASSERT_NE(content, nullptr);
    const RoadGraphRead city = loadRoadGraph(std::string(content) + "/roads/city.json");
    ASSERT_TRUE(city.graph) << (city.errors.empty() ? "" : city.errors.front());
    const RoadGraph& g = *city.graph;
    EXPECT_EQ(g.junctions.size(), 9u);
    EXPECT_EQ(g.entryLanes().size(), 24u) << "two lanes in at each of the twelve road ends";
    for (const Junction& j : g.junctions) {
        EXPECT_EQ(j.phases.size(), 2u);
        EXPECT_EQ(j.connections.size(), 16u) << "four arms: two straight, a left and a right each";
    }
    // Four for each of the nine junctions.
    EXPECT_EQ(g.crossings.size(), 36u);
    // From any lane a car can always drive on, and every way on starts where the lane ends.
    for (std::size_t i = 0; i < g.lanes.size(); ++i)
        for (const Connection* c : g.exitsOf(static_cast<int>(i)))
            EXPECT_LT(glm::length(g.lanes[c->toLane].start - g.lanes[i].end), 25.0f) << g.lanes[i].id;
}
