#pragma once
// Field overrides saved from the running game (the inspector's Save). Generated scenes and
// templates are rewritten by their generators, so tuning goes into a file of its own beside
// them: overrides/scenes/<Scene>.json for scenes/<Scene>.json and overrides/templates/<name>.json
// for templates/<name>.json. The loader applies it to the content JSON right after reading, so
// an override is read by the field's own codec exactly as if the content file said it.
//
//     {"overrides": [{"node": "/Levels/Level2/Lamp", "component": "PointLight", "field": "range",
//                     "value": 14}, ...]}
//
// A bad entry (unknown node, component or field, a value its codec refuses) is reported naming
// the overrides file, the entry and the field, and skipped; the rest of the content loads.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ReadContext.h"

namespace engine {

class ContentLibrary;

struct FieldOverride {
    /// "/Root/Child" from the scene's roots, or "/" and "/Child" from a template's root.
    std::string node;
    std::string component;  ///< registered component type
    std::size_t index = 0;  ///< which component of that type on the node, from 0
    std::string field;
    Json value;             ///< in the content format's own encoding
    std::size_t entry = 0;  ///< position in its overrides file, for messages

    /// "/Root/Child#Type[1].field", for messages.
    std::string describe() const;
    /// Same node, component and field (the value may differ).
    bool sameTarget(const FieldOverride& other) const;
};

/// Folder of the overrides files, under the content root.
inline constexpr const char* kOverridesFolder = "overrides";

/// The overrides file of a scene or template file ("scenes/X.json" ->
/// "overrides/scenes/X.json"); empty when `contentFile` is neither or any of its '/'-separated
/// parts is not a plain name (empty, ".", "..", a backslash or a control character).
std::string overridesFileFor(std::string_view contentFile);

/// Parses an overrides file's text. False with `errors` holding the one reason when the text is
/// not an object with an "overrides" array; otherwise every well-formed entry lands in `out` and
/// each malformed one adds an error naming `displayName`, its index and what was wrong.
bool parseOverrides(const std::string& text, std::string_view displayName, std::vector<FieldOverride>& out,
                    std::vector<std::string>& errors);

/// Applies `entries` to the JSON of the content file `contentFile` ("scenes/X.json" or
/// "templates/X.json"). An entry whose node, component or field is missing, or whose value the
/// field's codec refuses, is skipped with an error naming `displayName`, the entry and the field.
/// Nodes inside a placed template are reached through the placement's "overrides". Returns the
/// positions in `entries` of the skipped ones, in the order of their errors.
std::vector<std::size_t> applyFieldOverrides(ContentLibrary& library, std::string_view contentFile,
                                             Json& content, const std::vector<FieldOverride>& entries,
                                             std::string_view displayName, std::vector<std::string>& errors);

/// The loader's hook: applies the overrides file of `contentFile`, when there is one, logging its
/// errors. Always true (a bad overrides file never stops the content from loading).
bool applyContentOverrides(const ContentLibrary& library, std::string_view contentFile, Json& content);

/// Merges `changes` into the overrides file of `contentFile` (an entry for the same target is
/// replaced, every other entry kept as it stands) and writes it through a temporary file renamed
/// into place. False with `error` set when the name is not plain, the existing file cannot be
/// read as overrides (it is left alone) or the write fails.
bool saveOverrides(const ContentLibrary& library, std::string_view contentFile,
                   const std::vector<FieldOverride>& changes, std::string& error);

}  // namespace engine
