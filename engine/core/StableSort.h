#pragma once
// A stable sort that allocates nothing, for the short lists sorted every frame (cameras,
// canvases); std::stable_sort takes a temporary buffer from the heap.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// Sorts `items` by `key(item)` ascending, keeping the order of equal keys (insertion sort).
template <class T, class Key>
void stableSortBy(std::vector<T>& items, Key key) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && key(items[j - 1]) > key(item); --j)
            items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

}  // namespace engine
