/*
 * Loads, applies and saves field overrides kept in files beside the content. On loading,
 * applyContentOverrides reads the file, parseOverrides turns it into entries, and EntryApplier
 * writes each one into the content's JSON before it is built: on a listed component, or into a
 * placement's "overrides" when the node comes from a template. Each value is first tried on a
 * scratch component, and an entry that fails is logged and skipped. saveOverrides goes the other
 * way, merging changes into the raw JSON and replacing the file in one step.
 */
#include "engine/content/Overrides.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonText.h"
#include "engine/content/TypeInfo.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kEntryKeys[] = {"node", "component", "index", "field", "value"};

// Rejects the empty part, "." and "..", backslashes and control characters.
bool plainPart(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    return std::none_of(part.begin(), part.end(), [](char c) {
        // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
        // signed and be taken for control characters.
        return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

/// Every '/'-separated part of `name` is plain (so a path built from it stays in its folder).
bool plainName(std::string_view name) {
    // An empty part fails as well, so "a//b", "/a" and "a/" are all refused.
    if (name.empty()) return false;
    for (std::size_t start = 0;;) {
        const std::size_t slash = name.find('/', start);
        if (!plainPart(name.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Empty parts are dropped: "/Root/Arm" gives {"Root", "Arm"}, and both "" and "/" give an empty
// list.
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!part.empty()) parts.emplace_back(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool isPlacement(const Json& node) {
    return node.is_object() && node.contains("template");
}

// Call this only when isPlacement holds, because indexing a const object needs the key to exist.
const Template* placedTemplate(ContentLibrary& library, const Json& placement, std::string& error) {
    const Json& name = placement["template"];
    if (!name.is_string()) {
        error = "the placement names no template";
        return nullptr;
    }
    return library.findTemplate(name.get<std::string>(), error);
}

/// A node's name as the builder gives it: its own, a placement's template root's, or "Node".
std::string nodeName(ContentLibrary& library, const Json& node) {
    if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
    std::string ignored;
    if (isPlacement(node))
        if (const Template* t = placedTemplate(library, node, ignored)) return nodeName(library, t->root);
    return "Node";
}

// Takes a null list, so callers can pass the result of a lookup that found no children. The first
// child with the name wins.
Json* childNamed(ContentLibrary& library, Json* list, const std::string& name) {
    if (!list || !list->is_array()) return nullptr;
    for (Json& child : *list)
        if (child.is_object() && nodeName(library, child) == name) return &child;
    return nullptr;
}

/// The `index`-th component of `type` listed on a node's JSON.
Json* listedComponent(Json& node, const std::string& type, std::size_t index) {
    if (!node.contains("components") || !node["components"].is_array()) return nullptr;
    for (Json& c : node["components"]) {
        // The decrement comes last in the condition, so it runs only for a matching type. With
        // index 1 and the list Light, Mesh, Light, the first Light lowers it to 0, Mesh leaves it
        // alone and the second Light is returned.
        if (c.is_object() && c.value("type", std::string()) == type && index-- == 0) return &c;
    }
    return nullptr;
}

// Gives "" when `from` is past the last part; applyInPlacement relies on this to address a
// template's root.
std::string joinPath(const std::vector<std::string>& parts, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i)
        out += (out.empty() ? "" : "/") + parts[i];
    return out;
}

/// True when `value` holds a live object's handle anywhere (meaningless in a file).
bool holdsLiveHandle(const Json& value) {
    if (value.is_object() && value.contains("$object")) return true;
    if (!value.is_structured()) return false;
    return std::any_of(value.begin(), value.end(), holdsLiveHandle);
}

/// Checks `value` with the field's codec on a scratch component of the type. References are
/// refused: what they point at exists only once the tree is built.
bool valueFits(ContentLibrary& library, const TypeInfo& type, const FieldInfo& field, const Json& value,
               std::string& problem) {
    // Tested first, at any depth, so that a live handle gets a message of its own and does not
    // reach the codec.
    if (holdsLiveHandle(value)) {
        problem = "the value is a handle to an object of the running game, which a file cannot hold";
        return false;
    }
    std::unique_ptr<Component> scratch = type.createComponent();
    ReadContext check(&library, "");
    field.read(type.fromObject(scratch.get()), value, check);
    if (check.failed()) {
        problem = check.errors().front();
        // The path in front of the first ": " refers to the bare value and would mislead, so only
        // the reason is kept.
        if (const std::size_t colon = problem.find(": "); colon != std::string::npos)
            problem.erase(0, colon + 2);
        return false;
    }
    // `check` was given no root, host or scene, so a queued reference has nothing to resolve
    // against. Since plain read errors returned above, a failure at this point is reported as a
    // reference.
    check.runDeferred();
    if (check.failed()) {
        problem =
            "the value refers to a node or component, which an override cannot hold; set it in the "
            "content file";
        return false;
    }
    return true;
}

// Writes entries into `content_` in place. The type, the field and the value are checked before
// the node is looked for, and the JSON is changed only once nothing can fail any more, so a
// refused entry leaves it as it was.
class EntryApplier {
public:
    EntryApplier(ContentLibrary& library, std::string_view contentFile, Json& content)
        : library_(library), scene_(contentFile.substr(0, 7) == "scenes/"), content_(content) {}

    /// Applies one entry; false with `problem` set.
    bool apply(const FieldOverride& e, std::string& problem) {
        const TypeInfo* type = TypeRegistry::instance().find(e.component);
        if (!type || type->kind != TypeKind::Component) {
            problem = "no component type \"" + e.component + "\"";
            return false;
        }
        const FieldInfo* field = type->field(e.field);
        if (!field) {
            problem = e.component + " has no field \"" + e.field + "\"";
            return false;
        }
        if (!valueFits(library_, *type, *field, e.value, problem)) return false;
        const std::vector<std::string> parts = splitPath(e.node);
        // A template starts at its root node, so an empty path means that root. A scene has no
        // single root: `node` starts null and the first part is looked up in "nodes".
        Json* node = scene_ ? nullptr : &content_;
        Json* list = scene_ && content_.contains("nodes") ? &content_["nodes"] : nullptr;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // With "/Yard/Lamp/Bulb" where Lamp is a placement, this is reached at i = 2, and the
            // remaining "Bulb" is looked up in Lamp's template. The placement's own JSON lists no
            // children to search.
            if (node && isPlacement(*node)) return applyInPlacement(*node, parts, i, e, problem);
            if (node) list = node->contains("children") ? &(*node)["children"] : nullptr;
            node = childNamed(library_, list, parts[i]);
            if (!node) {
                problem = std::string(scene_ ? "the scene" : "the template") + " has no node \"/" +
                          joinPath(parts, 0) + "\"";
                return false;
            }
        }
        // Happens for a scene when the path has no parts, as the loop then did not run.
        if (!node) {
            problem = "a scene override names a node below a root (\"/Root/...\")";
            return false;
        }
        // Here the path ends on the placement itself, so no parts remain and the value goes to the
        // template's root.
        if (isPlacement(*node)) return applyInPlacement(*node, parts, parts.size(), e, problem);
        Json* component = listedComponent(*node, e.component, e.index);
        if (!component) {
            problem = "node \"" + e.node + "\" lists no " + componentLabel(e);
            return false;
        }
        (*component)[e.field] = e.value;
        return true;
    }

private:
    static std::string componentLabel(const FieldOverride& e) {
        return e.index == 0 ? e.component + " component"
                            : e.component + " component number " + std::to_string(e.index + 1);
    }

    /// The node is `rest` (parts from `from`) below the template a placement places: the value
    /// goes into the placement's overrides, which name the first component of a type.
    bool applyInPlacement(Json& placement, const std::vector<std::string>& parts, std::size_t from,
                          const FieldOverride& e, std::string& problem) {
        const Template* t = placedTemplate(library_, placement, problem);
        if (!t) return false;
        // The walk needs a Json it may change, so it works on a copy and the library's template
        // stays untouched.
        Json inner = t->root;
        Json* node = &inner;
        for (std::size_t i = from; i < parts.size(); ++i) {
            // The nodes below a nested placement are listed in another template, so the walk
            // cannot go further.
            if (isPlacement(*node)) break;
            node =
                childNamed(library_, node->contains("children") ? &(*node)["children"] : nullptr, parts[i]);
            if (!node) {
                problem = "template \"" + t->name + "\" has no node \"" + joinPath(parts, from) + "\"";
                return false;
            }
        }
        if (isPlacement(*node) && node != &inner) {
            problem = "the node is inside a template placed within template \"" + t->name +
                      "\"; save it in the innermost template's overrides";
            return false;
        }
        // The key written below has no room for an index, and applyOverrides takes the first
        // component of the type, so a higher index could not be reached.
        if (e.index != 0 || !listedComponent(*node, e.component, 0)) {
            problem = "template \"" + t->name + "\" lists no " + componentLabel(e) + " on \"" +
                      joinPath(parts, from) + "\" (a placement reaches the first of a type only)";
            return false;
        }
        // Indexing adds a null member when the placement had no overrides, and the next line turns
        // it into an object. Existing overrides are kept, except one with the same key.
        Json& overrides = placement["overrides"];
        if (overrides.is_null()) overrides = Json::object();
        if (!overrides.is_object()) {
            problem = "the placement's \"overrides\" is not an object";
            return false;
        }
        // For node "Bulb" this gives "Bulb#Light.intensity", and for the template's root
        // "#Light.intensity", which applyOverrides reads as an empty path.
        overrides[joinPath(parts, from) + "#" + e.component + "." + e.field] = e.value;
        return true;
    }

    ContentLibrary& library_;
    bool scene_;
    Json& content_;
};

/// The shape the loader takes: {"overrides": [...]} and nothing else.
bool overridesShaped(const Json& root) {
    return root.is_object() && root.size() == 1 && root.contains("overrides") && root["overrides"].is_array();
}

bool readText(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

/// Writes `text` to `file` through a unique temporary file in the same folder, flushed to disk
/// and renamed over the old one: a reader sees the old file or the new one, never half of one.
bool writeAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system. mkstemp replaces the X's in the string itself, so `temp` afterwards holds the real
    // name.
    std::string temp = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a temporary file beside " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    // mkstemp creates the file readable by its owner only, and the rename would carry that over to
    // the overrides file.
    bool ok = ::fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        // A write may take only part of the text or be interrupted by a signal, so the loop goes
        // on from `done`; a result of 0 counts as a failure.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so the final name does not come to point at text that
    // is not on disk yet.
    ok = ok && ::fsync(fd) == 0;
    // Saved here because close and the clean-up may change errno before the message is made.
    const int savedErrno = errno;
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        ok = !ec;
    }
    if (!ok) {
        error = "cannot write " + file.string() + ": " + (ec ? ec.message() : std::strerror(savedErrno));
        std::filesystem::remove(temp, ec);
    }
    return ok;
}

// Index 0 is left out, and both sameTarget and parseOverrides read a missing index as 0.
Json entryJson(const FieldOverride& e) {
    Json j = {{"node", e.node}, {"component", e.component}};
    if (e.index != 0) j["index"] = e.index;
    j["field"] = e.field;
    j["value"] = e.value;
    return j;
}

// Compares with an entry as it stands in the file, which may be malformed: a missing key reads as
// null and matches no string, and a negative or fractional index matches nothing.
bool sameTarget(const Json& raw, const FieldOverride& e) {
    if (!raw.is_object()) return false;
    const Json index = raw.value("index", Json(std::size_t{0}));
    return raw.value("node", Json()) == Json(e.node) && raw.value("component", Json()) == Json(e.component) &&
           index.is_number_unsigned() && index.get<std::size_t>() == e.index &&
           raw.value("field", Json()) == Json(e.field);
}

}  // namespace

std::string FieldOverride::describe() const {
    // For example "/Yard/Lamp#Light[1].intensity"; index 0 is written without brackets.
    return node + "#" + component + (index ? "[" + std::to_string(index) + "]" : "") + "." + field;
}

// Leaves out the value and the position in the file, so two entries that set the same field
// compare equal.
bool FieldOverride::sameTarget(const FieldOverride& o) const {
    return node == o.node && component == o.component && index == o.index && field == o.field;
}

// "scenes/town/night.json" maps to the same path below kOverridesFolder. Another folder, another
// ending, a bare ".json" or a part such as ".." gives an empty string, which callers take as "no
// overrides possible".
std::string overridesFileFor(std::string_view contentFile) {
    for (std::string_view folder : {"scenes/", "templates/"}) {
        if (contentFile.substr(0, folder.size()) != folder) continue;
        std::string_view name = contentFile.substr(folder.size());
        if (name.size() <= 5 || name.substr(name.size() - 5) != ".json") return {};
        if (!plainName(name.substr(0, name.size() - 5))) return {};
        return std::string(kOverridesFolder) + "/" + std::string(contentFile);
    }
    return {};
}

// Returns false only when the text as a whole is unusable. A bad entry adds to `errors` and is
// left out of `out`, and the result is still true.
bool parseOverrides(const std::string& text, std::string_view displayName, std::vector<FieldOverride>& out,
                    std::vector<std::string>& errors) {
    Json root;
    std::string problem;
    if (!parseJsonText(text, root, problem)) {
        errors.push_back(std::string(displayName) + " " + problem);
        return false;
    }
    if (!overridesShaped(root)) {
        errors.push_back(std::string(displayName) + ": expected {\"overrides\": [ ... ]}");
        return false;
    }
    const Json& list = root["overrides"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& j = list[i];
        const std::string where = std::string(displayName) + " entry " + std::to_string(i);
        auto bad = [&](const std::string& what) { errors.push_back(where + ": " + what); };
        if (!j.is_object()) {
            bad("expected an object, got " + describeJson(j));
            continue;
        }
        std::string unknown;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(std::begin(kEntryKeys), std::end(kEntryKeys), it.key()) == std::end(kEntryKeys))
                unknown = it.key();
        if (!unknown.empty()) {
            bad("unknown key \"" + unknown + "\"");
            continue;
        }
        FieldOverride e;
        // The position in the file is kept because skipped entries shift the positions in `out`:
        // if entry 0 is bad, entry 1 becomes out[0] but is still reported as entry 1.
        e.entry = i;
        bool ok = true;
        const std::pair<const char*, std::string*> texts[] = {
            {"node", &e.node}, {"component", &e.component}, {"field", &e.field}};
        for (auto [key, target] : texts) {
            if (j.contains(key) && j[key].is_string() && !j[key].get_ref<const std::string&>().empty()) {
                *target = j[key].get<std::string>();
            } else {
                bad(std::string("\"") + key + "\": expected a non-empty string, got " +
                    (j.contains(key) ? describeJson(j[key]) : std::string("nothing")));
                // Checking goes on after a failure, so that one load reports everything wrong with
                // the entry's values.
                ok = false;
            }
        }
        if (j.contains("index")) {
            if (j["index"].is_number_unsigned()) {
                e.index = j["index"].get<std::size_t>();
            } else {
                bad("\"index\": expected a whole number from 0, got " + describeJson(j["index"]));
                ok = false;
            }
        }
        if (!j.contains("value")) {
            bad("no \"value\"");
            ok = false;
        }
        if (!ok) continue;
        e.value = j["value"];
        out.push_back(std::move(e));
    }
    return true;
}

// The result holds positions in `entries`, while the messages use the position in the file.
// Entries apply in order, so the later of two for the same field wins.
std::vector<std::size_t> applyFieldOverrides(ContentLibrary& library, std::string_view contentFile,
                                             Json& content, const std::vector<FieldOverride>& entries,
                                             std::string_view displayName, std::vector<std::string>& errors) {
    EntryApplier applier(library, contentFile, content);
    std::vector<std::size_t> skipped;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FieldOverride& e = entries[i];
        std::string problem;
        if (applier.apply(e, problem)) continue;
        skipped.push_back(i);
        errors.push_back(std::string(displayName) + " entry " + std::to_string(e.entry) + " (" +
                         e.describe() + "): " + problem);
    }
    return skipped;
}

bool applyContentOverrides(const ContentLibrary& constLibrary, std::string_view contentFile, Json& content) {
    const std::string file = overridesFileFor(contentFile);
    if (file.empty()) return true;
    // A template override may name a template; reading that one again must not come back here.
    thread_local std::set<std::string, std::less<>> applying;
    // Reached when checking a value loads the file whose overrides are being applied. That inner
    // read gets the content without them, which ends the recursion. The set is per thread, so
    // loads on other threads do not affect it.
    if (applying.count(file)) return true;
    std::string text;
    if (!readText(constLibrary.root() / file, text)) return true;  // no overrides for this file
    applying.insert(file);
    // Checking values may load assets and templates, which fills the library's caches.
    ContentLibrary& library = const_cast<ContentLibrary&>(constLibrary);
    const std::string display = library.displayName(file);
    std::vector<FieldOverride> entries;
    std::vector<std::string> errors;
    // Entries that parsed are applied even if others in the file did not.
    if (parseOverrides(text, display, entries, errors))
        applyFieldOverrides(library, contentFile, content, entries, display, errors);
    applying.erase(file);
    for (const std::string& e : errors)
        log::error("{} (skipped)", e);
    // Problems are only logged, so a broken overrides file does not keep the content itself from
    // loading.
    return true;
}

// Works on the raw JSON and not on parsed entries, so entries that loading would skip survive a
// save.
bool saveOverrides(const ContentLibrary& library, std::string_view contentFile,
                   const std::vector<FieldOverride>& changes, std::string& error) {
    const std::string file = overridesFileFor(contentFile);
    if (file.empty()) {
        error = "cannot save overrides for \"" + std::string(contentFile) +
                "\": not a plain scene or template name";
        return false;
    }
    const std::filesystem::path path = library.root() / file;
    Json root = {{"overrides", Json::array()}};
    std::string text;
    if (std::filesystem::exists(path)) {
        std::string problem;
        // A file that cannot be read or has another shape is left alone, since writing over it
        // would lose what someone put there.
        if (!readText(path, text) || !parseJsonText(text, root, problem) || !overridesShaped(root)) {
            error = library.displayName(file) + ": cannot be merged into (" +
                    (problem.empty() ? std::string("expected {\"overrides\": [ ... ]}") : problem) +
                    "); fix or remove it, nothing was saved";
            return false;
        }
    }
    Json& list = root["overrides"];
    for (const FieldOverride& change : changes) {
        auto same =
            std::find_if(list.begin(), list.end(), [&](const Json& raw) { return sameTarget(raw, change); });
        // A known target only gets a new value and keeps its place in the list; a new one goes to
        // the end.
        if (same != list.end())
            (*same)["value"] = change.value;
        else
            list.push_back(entryJson(change));
    }
    return writeAtomically(path, root.dump(2) + "\n", error);
}

}  // namespace engine
