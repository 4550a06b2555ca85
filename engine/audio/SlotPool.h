#pragma once
// Generation-checked slots behind BufferHandle and VoiceHandle, shared by the audio devices.

#include <cstdint>
#include <vector>

namespace engine::audio {

/// Slots addressed by (index, generation). Releasing a slot bumps its generation, so old handles
/// stop matching. A pool with a capacity never allocates after construction; a pool without one
/// grows on acquire.
template <class T>
class SlotPool {
public:
    /// `capacity` 0 means unbounded (grows); otherwise every slot is made up front.
    explicit SlotPool(std::size_t capacity = 0) : bounded_(capacity != 0) {
        slots_.resize(capacity);
        free_.reserve(capacity);
        for (std::size_t i = capacity; i > 0; --i)
            free_.push_back(static_cast<std::uint32_t>(i - 1));
    }

    /// Takes a free slot and returns its index, or -1 when a bounded pool is full.
    std::int64_t acquire() {
        if (free_.empty()) {
            if (bounded_) return -1;
            slots_.emplace_back();
            free_.push_back(static_cast<std::uint32_t>(slots_.size() - 1));
        }
        const std::uint32_t index = free_.back();
        free_.pop_back();
        slots_[index].live = true;
        ++liveCount_;
        return index;
    }

    /// Returns the slot to the pool; handles carrying the old generation no longer resolve.
    void release(std::uint32_t index) {
        Slot& slot = slots_[index];
        if (!slot.live) return;
        slot.live = false;
        slot.value = T{};
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(index);
        --liveCount_;
    }

    /// The live slot at `index` whose generation matches, else null.
    T* find(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots_.size()) return nullptr;
        Slot& slot = slots_[index];
        return slot.live && slot.generation == generation ? &slot.value : nullptr;
    }
    const T* find(std::uint32_t index, std::uint32_t generation) const {
        return const_cast<SlotPool*>(this)->find(index, generation);
    }

    T& at(std::uint32_t index) { return slots_[index].value; }
    const T& at(std::uint32_t index) const { return slots_[index].value; }
    std::uint32_t generation(std::uint32_t index) const { return slots_[index].generation; }
    bool live(std::uint32_t index) const { return slots_[index].live; }
    std::size_t size() const { return slots_.size(); }
    int liveCount() const { return liveCount_; }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    bool bounded_;
    int liveCount_ = 0;
};

}  // namespace engine::audio
