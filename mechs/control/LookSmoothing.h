#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace Halden::Skirmish {

/// Smoothing of the look sample (pointer or stick movement per second) shared by the player's
/// mech control schemes: a history of recent samples reduced to their mean or median, eased
/// towards by `lerpSpeed`, and scaled into rotation inputs of at most 1 per axis.
struct LookSmoothing {
    float maxRotationSpeed = 1.0f;
    int numSmoothingValues = 0;
    /// Newest first; `numSmoothingValues` zeros once prepared.
    std::vector<glm::vec2> smoothingValues;
    glm::vec2 inputValues{0.0f};
    bool useLerp = false;
    float lerpSpeed = 0.0f;
    bool medianInput = false;

    /// Makes the history; false when the median is asked for over fewer than 3 samples (the
    /// mean is used instead).
    bool PrepareSmoothingValues();
    /// One frame of smoothing from this frame's "Mouse X" / "Mouse Y" amounts; returns the
    /// rotation inputs, or `previous` unchanged when the frame is too short to sample.
    glm::vec3 UpdateSmoothingValues(glm::vec2 lookAmounts, float frameTime, glm::vec3 previous);

private:
    glm::vec2 reducedHistory();

    // Sorting room for the median, sized once so a frame allocates nothing.
    std::vector<float> sortedX_, sortedY_;
};

}  // namespace Halden::Skirmish
