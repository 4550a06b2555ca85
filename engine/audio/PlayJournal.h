#pragma once
// The null device's memory of what the game asked it to play: the latest plays in a ring of fixed
// size, and a count of them all. Long headless runs play without end; the journal never grows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

/// One call to play(), as it was made.
struct PlayRecord {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    double time = 0.0;  ///< Device time (sum of update deltas) when play() was called.
    VoiceHandle voice;  ///< Empty when no voice was free.
};

/// The last `capacity` plays, oldest first. Its storage is made once; recording allocates nothing.
class PlayJournal {
public:
    static constexpr std::size_t kDefaultCapacity = 256;

    explicit PlayJournal(std::size_t capacity = kDefaultCapacity);

    void record(PlayRecord play);
    /// Forgets the kept plays and restarts the count.
    void clear();

    /// Plays kept: the latest min(total(), capacity()).
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return ring_.size(); }
    /// The i-th kept play, 0 the oldest; i < size().
    const PlayRecord& operator[](std::size_t i) const;
    /// The latest play; the journal must not be empty.
    const PlayRecord& back() const { return (*this)[size_ - 1]; }
    /// Every play since construction or clear(), kept or not.
    std::uint64_t total() const { return total_; }

private:
    std::vector<PlayRecord> ring_;
    std::size_t next_ = 0;  ///< where the next play goes
    std::size_t size_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace engine::audio
