/*
 * Turns edits of live components into override entries and saves them by content file. findOrigin
 * works out the file, node path, component type and index that describe a field, and record keeps
 * one entry per such target. save groups the entries by file, tries them on the file's content and
 * writes those that apply. Only entries whose write failed stay in the list afterwards.
 */
#include "engine/inspector/ChangedFields.h"

#include <algorithm>
#include <map>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine::inspector {
namespace {

/// True when no other node beside `node` (among its parent's children or its scene's roots)
/// has its name, so a path of names finds it.
bool uniqueAmongSiblings(const Node& node) {
    // Compares by address first, so the node does not count as its own namesake.
    auto sameName = [&](const Node* other) { return other != &node && other->name() == node.name(); };
    if (const Node* parent = node.parent()) {
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            if (sameName(parent->child(i))) return false;
    } else if (const Scene* scene = node.scene()) {
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            if (sameName(scene->root(i))) return false;
    }
    return true;
}

/// The nearest node from `node` up that is a copy of a template made at run time.
const Node* copyRoot(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (!templateNameOf(*n).empty()) return n;
    return nullptr;
}

}  // namespace

// `out` may be partly filled when this returns false, so use it only on success.
bool findOrigin(const Component& component, const std::string& field, FieldOrigin& out, std::string& error) {
    const Node* node = component.node();
    const TypeInfo* type = TypeRegistry::instance().typeOf(component);
    if (!node || !type) {
        error = "the component is not a registered one on a node";
        return false;
    }
    // A template copy takes precedence over the scene it lives in, and with nested copies the
    // innermost one decides.
    const Node* top = copyRoot(*node);
    if (top) {
        out.contentFile = "templates/" + templateNameOf(*top) + ".json";
    } else if (node->scene() && !node->scene()->name().empty()) {
        out.contentFile = "scenes/" + node->scene()->name() + ".json";
    } else {
        error = "node \"" + node->name() + "\" comes from no scene or template file";
        return false;
    }
    if (overridesFileFor(out.contentFile).empty()) {
        error = "\"" + out.contentFile + "\" is not a plain content name";
        return false;
    }
    std::string path;
    // Climbs to the copy's root, or past the scene's root node when there is no copy. The copy's
    // root is left out of the path and its name is not checked. For a node Muzzle under Gun under
    // that root, the path grows from "/Muzzle" to "/Gun/Muzzle".
    for (const Node* n = node; n && n != top; n = n->parent()) {
        if (!uniqueAmongSiblings(*n)) {
            error = "node \"" + n->name() + "\" has a sibling of the same name, so no path names it alone";
            return false;
        }
        path = "/" + n->name() + path;
    }
    FieldOverride& e = out.entry;
    // An empty path means the component sits on the copy's root itself, written as "/".
    e.node = path.empty() ? "/" : path;
    e.component = type->name;
    e.index = 0;
    // The index counts only earlier components of the same type on the node, so the second of two
    // gets 1 whatever other types stand between them.
    for (const auto& other : node->components()) {
        if (other.get() == &component) break;
        if (TypeRegistry::instance().typeOf(*other) == type) ++e.index;
    }
    e.field = field;
    return true;
}

bool ChangedFields::record(const Component& component, const std::string& field, const Json& value,
                           std::string& error) {
    FieldOrigin origin;
    if (!findOrigin(component, field, origin, error)) return false;
    origin.entry.value = value;
    // Matching on file and target keeps one entry per field, so save never gets two values for one
    // target from here.
    auto same = std::find_if(changes_.begin(), changes_.end(), [&](const FieldOrigin& o) {
        return o.contentFile == origin.contentFile && o.entry.sameTarget(origin.entry);
    });
    if (same != changes_.end())
        same->entry.value = value;
    else
        changes_.push_back(std::move(origin));
    return true;
}

std::size_t ChangedFields::save(ContentLibrary& library, std::vector<std::string>& errors) {
    std::map<std::string, std::vector<FieldOverride>> byFile;
    for (const FieldOrigin& o : changes_)
        byFile[o.contentFile].push_back(o.entry);
    std::vector<FieldOrigin> kept;
    std::size_t saved = 0;
    for (auto& [file, entries] : byFile) {
        // Numbers each entry by its place in this file's list, the same positions that are looked
        // up in `skipped` below. Entries kept from a failed save are renumbered here.
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].entry = i;
        // Tried on the content file first, so only what the next load can apply is written.
        Json content;
        std::string error;
        if (!library.readJson(file, content, error)) {
            errors.push_back("not saved: " + error);
            // Nothing goes into `kept` here, so the changes of an unreadable file are dropped once
            // their error is reported.
            continue;
        }
        std::vector<std::string> problems;
        const std::vector<std::size_t> skipped =
            applyFieldOverrides(library, file, content, entries, library.displayName(file), problems);
        for (const std::string& p : problems)
            errors.push_back("not saved: " + p);
        std::vector<FieldOverride> fit;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (std::find(skipped.begin(), skipped.end(), i) == skipped.end()) fit.push_back(entries[i]);
        // With every entry skipped there is nothing to write, and the file's overrides are left
        // untouched.
        if (fit.empty()) continue;
        if (!saveOverrides(library, file, fit, error)) {
            errors.push_back(error);
            // Only the entries that passed the trial are kept for another try; the skipped ones
            // are already reported and gone.
            for (const FieldOverride& e : fit)
                kept.push_back({file, e});
            continue;
        }
        saved += fit.size();
    }
    // Replaces the list only after all files are done, so one file's failure does not stop the
    // others from being saved.
    changes_ = std::move(kept);
    return saved;
}

}  // namespace engine::inspector
