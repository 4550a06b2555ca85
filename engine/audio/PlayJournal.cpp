/*
 * Keeps plays in a fixed ring, where next_ is the slot to overwrite and size_ stops at the
 * capacity.
 */
#include "engine/audio/PlayJournal.h"

#include <algorithm>
#include <utility>

namespace engine::audio {

PlayJournal::PlayJournal(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

void PlayJournal::record(PlayRecord play) {
    ring_[next_] = std::move(play);
    next_ = (next_ + 1) % ring_.size();
    size_ = std::min(size_ + 1, ring_.size());
    ++total_;
}

void PlayJournal::clear() {
    for (PlayRecord& r : ring_)
        r = {};
    next_ = 0;
    size_ = 0;
    total_ = 0;
}

const PlayRecord& PlayJournal::operator[](std::size_t i) const {
    // Capacity 4 after 6 plays: next_ is 2, size_ 4, oldest 2. Adding the ring size first avoids
    // unsigned underflow.
    const std::size_t oldest = (next_ + ring_.size() - size_) % ring_.size();
    return ring_[(oldest + i) % ring_.size()];
}

}  // namespace engine::audio
