#include "engine/core/Ready.h"

#include "engine/core/Node.h"

namespace engine {

namespace detail {
extern thread_local bool deferComponentReset;
}  // namespace detail

void readyTree(Node& root) {
    // Hooks may add or move children and components: walk by index and re-read the sizes.
    for (std::size_t i = 0; i < root.childCount(); ++i)
        readyTree(*root.child(i));
    for (std::size_t i = 0; i < root.components().size(); ++i) {
        Component& c = *root.components()[i];
        if (!c.ready()) c.runReady();
    }
}

void readyBuiltTree(Node& root) {
    if (detail::deferComponentReset) return;
    readyTree(root);
}

}  // namespace engine
