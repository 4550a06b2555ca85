/*
 * Falls back to a static empty string so the returned reference stays valid.
 */
#include "engine/content/TemplateRef.h"

#include "engine/content/Template.h"

namespace engine {

const std::string& TemplateRef::name() const {
    static const std::string none;
    return tmpl ? tmpl->name : none;
}

}  // namespace engine
