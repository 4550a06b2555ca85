/*
 * Recolours the model renderers of a chosen subtree on each enable, and does nothing when no body
 * is assigned.
 */
#include "mission/Repaint.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/scene/ModelRenderer.h"

void Repaint::onEnable() {
    if (body) engine::render::repaintModels(*body, from, to);
}

void Repaint::describe(engine::Schema<Repaint>& s) {
    s.field("body", &Repaint::body).field("from", &Repaint::from).field("to", &Repaint::to);
}
