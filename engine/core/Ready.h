#pragma once
// The ready hook: onReady() runs once per component, after the whole subtree that its build or copy
// made exists and every component in it had its reset, children before parents, so a parent's
// onReady sees its children ready (a module mount has loaded its modules before the manager above it
// looks at what is mounted).
//
// When it runs:
//   - a copy (instantiate, a pooled copy, a copy of a live node) readies its tree as soon as it is
//     made, before it joins a scene, so before any onCreate of it; a copy made while a content
//     build is still creating the tree it belongs to leaves it to that build;
//   - a content scene readies all its roots when it goes live (its references between roots are
//     resolved by then), before any onCreate; a template's prototype is never readied (it is not
//     an instance: its copies are);
//   - a component added outside a build (addComponent at run time, a tree put together by hand) is
//     readied at the runtime's next start point, before any start runs there: the whole tree it
//     belongs to is walked and every component not yet ready is readied, children first. A contact
//     hook or event binding that starts a component early readies its tree the same way.

namespace engine {

class Node;

/// Readies every component of `root`'s subtree that is not ready yet, inactive nodes included:
/// each node's children (in order) before its own components (in order). A throwing onReady is
/// reported through the hook guard and the walk goes on.
void readyTree(Node& root);

/// For builders, at the end of a build or copy: readyTree, unless an enclosing build is still
/// creating the tree this one is part of (that build readies it all once it exists).
void readyBuiltTree(Node& root);

}  // namespace engine
