#pragma once
// Which object of a copy stands for which object of the original, while a tree is cloned.
// References to objects inside the original are pointed at their counterparts; references
// to anything outside keep their target.

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class CopyMap {
    static bool before(ObjectId a, ObjectId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }

public:
    void reserve(std::size_t n) { pairs_.reserve(n); }
    void clear() {
        pairs_.clear();
        sorted_ = true;
    }
    void add(ObjectId original, Object* copy) {
        if (!pairs_.empty() && !before(pairs_.back().first, original)) sorted_ = false;
        pairs_.emplace_back(original, copy);
    }
    /// Call once every pair is added, before looking any up.
    void seal() {
        if (!sorted_)
            std::sort(pairs_.begin(), pairs_.end(),
                      [](const auto& a, const auto& b) { return before(a.first, b.first); });
        sorted_ = true;
    }
    /// The copy's counterpart of `original`, or nullptr when it lies outside the copied tree.
    Object* find(ObjectId original) const {
        const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                                         [](const auto& p, ObjectId id) { return before(p.first, id); });
        return it != pairs_.end() && it->first == original ? it->second : nullptr;
    }
    /// The id a reference to `original` has in the copy.
    ObjectId remap(ObjectId original) const {
        if (original.isNull()) return original;
        Object* inside = find(original);
        return inside ? inside->id() : original;
    }

private:
    std::vector<std::pair<ObjectId, Object*>> pairs_;
    bool sorted_ = true;
};

}  // namespace engine
