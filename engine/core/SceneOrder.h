#pragma once
// The order in which a depth-first walk of the running scenes meets two nodes: the active scene
// before the kept nodes, a parent before its children, earlier siblings before later ones. Used
// to break ties (cameras of equal depth, canvases of equal sorting order) without walking the
// scene. Only the two nodes' ancestors are visited, and for two roots the roots up to the first
// of them.

#include <cstddef>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {

inline std::size_t depthOf(const Node* n) {
    std::size_t d = 0;
    for (; n->parent(); n = n->parent())
        ++d;
    return d;
}

/// Sibling order of two different nodes with the same parent (or two roots of one scene).
inline bool siblingPrecedes(const Node* a, const Node* b) {
    if (const Node* parent = a->parent()) {
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            const Node* c = parent->child(i);
            if (c == a) return true;
            if (c == b) return false;
        }
        return false;
    }
    const Scene* scene = a->scene();
    for (std::size_t i = 0; scene && i < scene->rootCount(); ++i) {
        const Node* r = scene->root(i);
        if (r == a) return true;
        if (r == b) return false;
    }
    return false;
}

}  // namespace detail

/// True when a walk of the running scenes visits `a` before `b`.
inline bool precedesInScene(const Node& a, const Node& b) {
    if (&a == &b) return false;
    if (a.scene() != b.scene()) {
        const Runtime* rt = a.runtime();
        return rt && a.scene() == rt->activeScene();
    }
    const Node* x = &a;
    const Node* y = &b;
    std::size_t dx = detail::depthOf(x), dy = detail::depthOf(y);
    for (; dx > dy; --dx)
        x = x->parent();
    for (; dy > dx; --dy)
        y = y->parent();
    if (x == y) return &a == x;  // one is the other's ancestor: the ancestor comes first
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return detail::siblingPrecedes(x, y);
}

}  // namespace engine
