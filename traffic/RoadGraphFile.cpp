/*
 * Turns road-file JSON into a RoadGraph, or into a list of errors. loadRoadGraph fetches the text
 * and hands it to readRoadGraph, which parses it and runs a Reader over the result. The Reader
 * works through the file kind by kind, because later kinds refer by id to earlier ones, and turns
 * those ids into vector indices. A faulty element is reported and left out while reading goes on,
 * so one mistake can bring follow-up errors from elements that name it. The graph is handed over
 * only if the error list stays empty.
 */
#include "traffic/RoadGraphFile.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace traffic {
namespace {

using nlohmann::json;

/// Reads one file's elements into a graph, collecting every error instead of stopping at the
/// first, so a designer sees all that is wrong at once.
class Reader {
public:
    Reader(const std::string& file, RoadGraph& graph, std::vector<std::string>& errors)
        : file_(file), graph_(graph), errors_(errors) {}

    void read(const json& root) {
        if (!root.is_object()) return fail("the file", "is not a JSON object");
        // A misspelt key would otherwise go unnoticed, as a missing list is taken for an empty
        // one. generatedBy is accepted but not read.
        for (const auto& [key, value] : root.items())
            if (key != "generatedBy" && key != "points" && key != "lanes" && key != "junctions" &&
                key != "crossings" && key != "parking")
                fail(fmt::format("key \"{}\"", key), "is not a road-file key");
        // The order matters: lanes look up points, junctions look up points and lanes, and
        // crossings look up lanes and junctions. Lane changes wait until the whole lane list is
        // in, since a lane may name one listed after it. The last check asks exitsOf, which needs
        // the tables from index().
        forEach(root, "points", [&](const json& p, const std::string& where) { readPoint(p, where); });
        forEach(root, "lanes", [&](const json& l, const std::string& where) { readLane(l, where); });
        resolveLaneChanges(root);
        forEach(root, "junctions", [&](const json& j, const std::string& where) { readJunction(j, where); });
        forEach(root, "crossings", [&](const json& c, const std::string& where) { readCrossing(c, where); });
        forEach(root, "parking", [&](const json& s, const std::string& where) { readParking(s, where); });
        graph_.index();
        checkEveryLaneLeadsOn();
    }

private:
    template <class F>
    void forEach(const json& root, const char* key, F&& readOne) {
        const auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_array()) return fail(fmt::format("\"{}\"", key), "is not a list");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& element = (*it)[i];
            // Errors name an element by its place, such as lanes[3], unless it has a text id; then
            // it is lane "a1".
            std::string where = fmt::format("{}[{}]", key, i);
            // contains() comes first because [] with an absent key is undefined on a const object.
            if (element.is_object() && element.contains("id") && element["id"].is_string())
                where = fmt::format("{} \"{}\"", singular(key), element["id"].get<std::string>());
            if (!element.is_object()) {
                fail(where, "is not an object");
                continue;
            }
            readOne(element, where);
        }
    }

    static std::string singular(const char* key) {
        const std::string k = key;
        return k == "points" ? "point" : k == "lanes" ? "lane" : k == "crossings" ? "crossing" : k;
    }

    // The what part continues the sentence that where begins, as in: city.json: lane "a1" has no
    // length.
    void fail(const std::string& where, const std::string& what) {
        errors_.push_back(fmt::format("{}: {} {}", file_, where, what));
    }

    // Leaves out untouched on failure. Whole numbers are accepted, but a list of two or four
    // entries is not.
    bool readVec3(const json& element, const char* field, const std::string& where, glm::vec3& out) {
        const auto it = element.find(field);
        if (it == element.end() || !it->is_array() || it->size() != 3 || !(*it)[0].is_number() ||
            !(*it)[1].is_number() || !(*it)[2].is_number()) {
            fail(where, fmt::format("needs \"{}\" as three numbers", field));
            return false;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    }

    bool readString(const json& element, const char* field, const std::string& where, std::string& out) {
        const auto it = element.find(field);
        if (it == element.end() || !it->is_string()) {
            fail(where, fmt::format("needs \"{}\" as a text", field));
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // An absent field quietly takes the fallback. Zero, a negative number or another type takes it
    // too, but with an error, so the caller can go on to find other mistakes in the same element.
    float readPositive(const json& element, const char* field, float fallback, const std::string& where) {
        const auto it = element.find(field);
        if (it == element.end()) return fallback;
        if (!it->is_number() || it->get<float>() <= 0.0f) {
            fail(where, fmt::format("has \"{}\" {}, which is not a positive number", field, it->dump()));
            return fallback;
        }
        return it->get<float>();
    }

    // A result of -1 has already been reported, so callers can simply give up on the element.
    int pointRef(const json& element, const char* field, const std::string& where) {
        std::string id;
        if (!readString(element, field, where, id)) return -1;
        const int index = graph_.findPoint(id);
        if (index < 0)
            fail(where, fmt::format("names point \"{}\" in \"{}\", which does not exist", id, field));
        return index;
    }

    // Takes the value itself rather than the object holding it, so single ids and ids inside lists
    // go through the same check.
    int laneRef(const json& value, const std::string& where, const char* field) {
        if (!value.is_string()) {
            fail(where, fmt::format("has {} in \"{}\", which is not a lane id", value.dump(), field));
            return -1;
        }
        const int index = graph_.findLane(value.get<std::string>());
        if (index < 0)
            fail(where, fmt::format("names lane \"{}\" in \"{}\", which does not exist",
                                    value.get<std::string>(), field));
        return index;
    }

    void readPoint(const json& p, const std::string& where) {
        RoadPoint point;
        if (!readString(p, "id", where, point.id)) return;
        if (graph_.findPoint(point.id) >= 0) return fail(where, "is listed twice");
        std::string kind = "junction";
        if (p.contains("kind") && !readString(p, "kind", where, kind)) return;
        if (kind == "junction")
            point.kind = RoadPointKind::Junction;
        else if (kind == "edge")
            point.kind = RoadPointKind::Edge;
        else
            return fail(where, fmt::format("has kind \"{}\"; expected \"junction\" or \"edge\"", kind));
        if (!readVec3(p, "position", where, point.position)) return;
        graph_.points.push_back(point);
    }

    void readLane(const json& l, const std::string& where) {
        Lane lane;
        if (!readString(l, "id", where, lane.id)) return;
        if (graph_.findLane(lane.id) >= 0) return fail(where, "is listed twice");
        lane.from = pointRef(l, "from", where);
        lane.to = pointRef(l, "to", where);
        // A single & evaluates both sides, so a lane with a bad start and a bad end gets both
        // errors; && would stop at the first.
        const bool ends = readVec3(l, "start", where, lane.start) & readVec3(l, "end", where, lane.end);
        lane.speed = readPositive(l, "speed", lane.speed, where);
        lane.width = readPositive(l, "width", lane.width, where);
        // The failed fields have been reported by now. Lanes that get past these tests have valid
        // from and to indices, which later code relies on when it indexes points without checking.
        if (lane.from < 0 || lane.to < 0 || !ends) return;
        if (lane.from == lane.to) return fail(where, "starts and ends at the same point");
        if (lane.length() <= 0.0f) return fail(where, "has no length");
        graph_.lanes.push_back(lane);
    }

    void resolveLaneChanges(const json& root) {
        const auto it = root.find("lanes");
        if (it == root.end() || !it->is_array()) return;
        for (const json& l : *it) {
            if (!l.is_object() || !l.contains("changeTo") || !l.contains("id") || !l["id"].is_string())
                continue;
            const int lane = graph_.findLane(l["id"].get<std::string>());
            if (lane < 0) continue;
            const std::string where = fmt::format("lane \"{}\"", graph_.lanes[lane].id);
            const int other = laneRef(l["changeTo"], where, "changeTo");
            if (other < 0) continue;
            const Lane& a = graph_.lanes[lane];
            const Lane& b = graph_.lanes[other];
            // Beside means sharing both end points: two lanes from A to B qualify, a lane from B
            // to A does not. The permission runs one way, so the other lane needs its own changeTo
            // to allow moving back.
            if (other == lane || a.from != b.from || a.to != b.to)
                fail(where, fmt::format("may change to lane \"{}\", which does not run beside it", b.id));
            else
                graph_.lanes[lane].changeTo = other;
        }
    }

    void readJunction(const json& j, const std::string& where) {
        Junction junction;
        junction.point = pointRef(j, "point", where);
        if (junction.point < 0) return;
        const std::string at = fmt::format("junction at \"{}\"", graph_.points[junction.point].id);
        if (graph_.points[junction.point].kind != RoadPointKind::Junction)
            return fail(at, "is at an edge point");
        // junctionAt returns the first junction at a point, so a second one there could not be
        // found.
        if (graph_.junctionAt(junction.point) >= 0) return fail(at, "is listed twice");
        const auto connections = j.find("connections");
        if (connections == j.end() || !connections->is_array() || connections->empty())
            return fail(at, "has no exits");
        // A faulty connection is dropped and the rest are still read, so its incoming lane may
        // later be reported as leading nowhere too.
        for (const json& c : *connections)
            readConnection(c, at, junction);
        readPhases(j, at, junction);
        graph_.junctions.push_back(std::move(junction));
    }

    void readConnection(const json& c, const std::string& at, Junction& junction) {
        if (!c.is_object() || !c.contains("from") || !c.contains("to"))
            return fail(at, fmt::format("has connection {}, which needs \"from\" and \"to\"", c.dump()));
        Connection connection;
        connection.fromLane = laneRef(c["from"], at, "from");
        connection.toLane = laneRef(c["to"], at, "to");
        if (connection.fromLane < 0 || connection.toLane < 0) return;
        const Lane& in = graph_.lanes[connection.fromLane];
        const Lane& out = graph_.lanes[connection.toLane];
        // The incoming lane must end at this point and the outgoing one must start at it, or the
        // path would join two unrelated places.
        if (in.to != junction.point || out.from != junction.point)
            return fail(at, fmt::format("connects lane \"{}\" to lane \"{}\", which do not meet there", in.id,
                                        out.id));
        const std::string turn = c.value("turn", std::string("straight"));
        if (turn == "straight")
            connection.turn = Turn::Straight;
        else if (turn == "left")
            connection.turn = Turn::Left;
        else if (turn == "right")
            connection.turn = Turn::Right;
        else if (turn == "uturn")
            connection.turn = Turn::UTurn;
        else
            return fail(at, fmt::format("has turn \"{}\"; expected straight, left, right or uturn", turn));
        junction.connections.push_back(connection);
    }

    void readPhases(const json& j, const std::string& at, Junction& junction) {
        const auto phases = j.find("phases");
        // A missing or empty list leaves the junction without lights.
        if (phases == j.end()) return;
        if (!phases->is_array()) return fail(at, "has \"phases\" that is not a list of lane lists");
        for (const json& phase : *phases) {
            if (!phase.is_array() || phase.empty())
                return fail(at, "has a phase that is not a list of lane ids");
            std::vector<int> lanes;
            for (const json& id : phase) {
                const int lane = laneRef(id, at, "phases");
                // A dropped lane has always left an error, so a phase in a graph that is handed
                // out has at least one lane.
                if (lane < 0) continue;
                if (graph_.lanes[lane].to != junction.point)
                    fail(at, fmt::format("gives a signal to lane \"{}\", which does not end there",
                                         graph_.lanes[lane].id));
                else
                    lanes.push_back(lane);
            }
            junction.phases.push_back(std::move(lanes));
        }
    }

    void readCrossing(const json& c, const std::string& where) {
        Crossing crossing;
        if (!readString(c, "id", where, crossing.id)) return;
        // As for lanes, & rather than && lets both ends be reported.
        if (!(readVec3(c, "a", where, crossing.a) & readVec3(c, "b", where, crossing.b))) return;
        const auto lanes = c.find("lanes");
        if (lanes == c.end() || !lanes->is_array() || lanes->empty()) return fail(where, "crosses no lane");
        for (const json& id : *lanes) {
            const int lane = laneRef(id, where, "lanes");
            if (lane < 0) continue;
            if (!crossesLane(crossing, graph_.lanes[lane]))
                return fail(where, fmt::format("is off the road: it does not cross lane \"{}\"",
                                               graph_.lanes[lane].id));
            crossing.lanes.push_back(lane);
        }
        if (c.contains("junction")) {
            // Stored junctions have a point index of zero or more, so the -1 of an unknown point
            // finds none and adds a second error.
            crossing.junction = graph_.junctionAt(pointRef(c, "junction", where));
            if (crossing.junction < 0)
                return fail(where, "follows the lights of a point that is no junction");
        }
        graph_.crossings.push_back(std::move(crossing));
    }

    /// A crossing crosses a lane when its kerb-to-kerb segment meets the lane's centre line, or
    /// its continuation up to a lane's width past either end (a crossing lies just past a stop
    /// line, where the junction's connections take over from the lane).
    static bool crossesLane(const Crossing& crossing, const Lane& lane) {
        // Works on the ground plane, so the y of these vectors holds z. The crossing is p + t * r
        // and the lane q + u * s; t and u are the shares of each at which the two lines meet.
        const glm::vec2 p{crossing.a.x, crossing.a.z},
            r{crossing.b.x - crossing.a.x, crossing.b.z - crossing.a.z};
        const glm::vec2 q{lane.start.x, lane.start.z},
            s{lane.end.x - lane.start.x, lane.end.z - lane.start.z};
        const float denominator = r.x * s.y - r.y * s.x;
        // Parallel lines never count as crossing. A lane with no extent on the ground also gives
        // zero here, which keeps the division by the length of s below from meeting zero.
        if (denominator == 0.0f) return false;
        const glm::vec2 qp = q - p;
        const float t = (qp.x * s.y - qp.y * s.x) / denominator;
        const float u = (qp.x * r.y - qp.y * r.x) / denominator;
        // Turns the lane's width into a share of its length. A lane 40 long and 3.5 wide has a
        // reach of 0.0875: a crossing at right angles 2 past its end has u 1.05 and passes, one 4
        // past has u 1.1 and does not.
        const float reach = lane.width / glm::length(s);
        return t >= 0.0f && t <= 1.0f && u >= -reach && u <= 1.0f + reach;
    }

    void readParking(const json& s, const std::string& where) {
        ParkingSpot spot;
        if (!readVec3(s, "position", where, spot.position)) return;
        if (s.contains("yaw")) {
            if (!s["yaw"].is_number()) return fail(where, "has \"yaw\" that is not a number");
            spot.yawDegrees = s["yaw"].get<float>();
        }
        if (!s.contains("lane")) return fail(where, "names no lane to leave by");
        spot.lane = laneRef(s["lane"], where, "lane");
        if (spot.lane >= 0) graph_.parking.push_back(spot);
    }

    /// Every lane that ends at a junction must have a way on: a car reaching its end would
    /// otherwise stop there for good.
    void checkEveryLaneLeadsOn() {
        for (std::size_t i = 0; i < graph_.lanes.size(); ++i) {
            const Lane& lane = graph_.lanes[i];
            // Cars leave the map at an edge point, so a lane ending there needs no exit.
            if (graph_.points[lane.to].kind == RoadPointKind::Edge) continue;
            if (graph_.exitsOf(static_cast<int>(i)).empty())
                fail(fmt::format("lane \"{}\"", lane.id),
                     fmt::format("leads nowhere: no junction at \"{}\" lets it on",
                                 graph_.points[lane.to].id));
        }
    }

    // References to the caller's objects, so a Reader must not outlive them; readRoadGraph uses a
    // temporary for one statement.
    const std::string& file_;
    RoadGraph& graph_;
    std::vector<std::string>& errors_;
};

}  // namespace

RoadGraphRead readRoadGraph(const std::string& text, const std::string& file) {
    RoadGraphRead result;
    RoadGraph graph;
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.errors.push_back(fmt::format("{}: is not valid JSON", file));
        return result;
    }
    Reader(file, graph, result.errors).read(root);
    // Moving the graph keeps its lookup tables valid because they hold indices, not pointers.
    if (result.errors.empty()) result.graph = std::move(graph);
    return result;
}

RoadGraphRead loadRoadGraph(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RoadGraphRead result;
        result.errors.push_back(fmt::format("{}: cannot be read", path));
        return result;
    }
    std::ostringstream text;
    // An empty file gives empty text, which is then reported as invalid JSON.
    text << in.rdbuf();
    return readRoadGraph(text.str(), path);
}

}  // namespace traffic
