/*
 * Builds a node tree from a template through the current content library and owns it; an empty
 * template or no current library leaves root_ null, so find returns nullptr.
 */
#include "combat/weapons/TemplateProbe.h"

#include "engine/content/ContentLibrary.h"
#include "engine/content/NodeBuilder.h"
#include "engine/content/ReadContext.h"

namespace Halden::Skirmish {

TemplateProbe::TemplateProbe(const engine::TemplateRef& tmpl) {
    engine::ContentLibrary* library = engine::ContentLibrary::current();
    if (!tmpl || !library) return;
    engine::ReadContext ctx(library, tmpl.tmpl->file);
    engine::NodeBuilder builder(library);
    root_ = builder.buildTemplate(*tmpl.tmpl, ctx);
}

TemplateProbe::~TemplateProbe() = default;

}  // namespace Halden::Skirmish
