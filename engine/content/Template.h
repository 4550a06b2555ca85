#pragma once
// A stored node description from which copies are made at run time.

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/TemplateRef.h"

namespace engine {

class Node;

struct Template {
    std::string name;     ///< path under content/ without extension, such as "templates/projectiles/bullet"
    std::string file;     ///< content file it came from, for messages
    nlohmann::json root;  ///< the root node, with nested template placements expanded at build time
    /// Named overrides the template offers its placements: {"colour": "#ModelRenderer.material/_Color"}
    /// lets a placement write {"colour": "#C0392B"} for the full override key.
    using Parameters = std::map<std::string, std::string, std::less<>>;
    Parameters parameters;

    /// Built once from `root` on first use (see templatePrototype): a detached tree that
    /// copies are cloned from and that callers may read fields of. Never live.
    mutable std::shared_ptr<Node> prototype;
    /// Errors of that build (the template cannot be copied when there are any).
    mutable std::vector<std::string> prototypeErrors;
    mutable bool compiled = false;
    /// `name` as shared by every copy (see templateNameOf), set by the first copy.
    mutable const std::string* sharedName = nullptr;
};

}  // namespace engine
