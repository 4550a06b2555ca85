#pragma once
// Value ranges every device applies to voice settings, so backends agree.

#include <algorithm>

namespace engine::audio {

/// Lowest pitch a voice plays at; OpenAL rejects 0 and below.
inline constexpr float kMinPitch = 0.01f;

inline float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}
inline float clampPitch(float pitch) {
    return std::max(pitch, kMinPitch);
}
/// Keeps max distance above min distance, both positive.
inline void clampDistances(float& minDistance, float& maxDistance) {
    minDistance = std::max(minDistance, 0.001f);
    maxDistance = std::max(maxDistance, minDistance);
}

}  // namespace engine::audio
