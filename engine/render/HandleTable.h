#pragma once
// Generational slot table behind MeshHandle and TextureHandle: ids are (generation << 20) | (slot + 1),
// freed slots are reused with the next generation, and lookups of stale or foreign ids return null.

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::render {

template <class T>
class HandleTable {
public:
    static constexpr std::uint32_t kSlotBits = 20;
    static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;

    /// Stores `value` and returns its non-zero id.
    std::uint32_t add(T value) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(entries_.size());
            entries_.push_back(Entry{});
        }
        Entry& e = entries_[slot];
        e.value = std::move(value);
        return (e.generation << kSlotBits) | (slot + 1);
    }

    /// The value for `id`, or null when the id is 0, stale or never issued.
    T* find(std::uint32_t id) {
        const std::uint32_t slot = (id & kSlotMask);
        if (slot == 0 || slot > entries_.size()) return nullptr;
        Entry& e = entries_[slot - 1];
        if (!e.value || e.generation != (id >> kSlotBits)) return nullptr;
        return &*e.value;
    }
    const T* find(std::uint32_t id) const { return const_cast<HandleTable*>(this)->find(id); }

    /// Slot index (0-based) of a live id, for per-slot side tables; -1 when not live.
    int slotOf(std::uint32_t id) const { return find(id) ? static_cast<int>((id & kSlotMask) - 1) : -1; }

    /// Removes the value for `id`; returns false when the id is not live.
    bool remove(std::uint32_t id) {
        T* v = find(id);
        if (!v) return false;
        const std::uint32_t slot = (id & kSlotMask) - 1;
        Entry& e = entries_[slot];
        e.value.reset();
        e.generation = (e.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
        free_.push_back(slot);
        return true;
    }

    std::size_t size() const { return entries_.size() - free_.size(); }

    /// Calls f(id, value) for every live value.
    template <class F>
    void forEach(F&& f) {
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].value) f((entries_[i].generation << kSlotBits) | (i + 1), *entries_[i].value);
    }

private:
    struct Entry {
        std::optional<T> value;
        std::uint32_t generation = 0;
    };
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine::render
