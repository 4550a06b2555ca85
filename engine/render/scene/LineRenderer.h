#pragma once
// Lines and trails: a polyline of points drawn as a camera-facing ribbon. A trail records where
// its node has been for `time` seconds.

#include <glm/glm.hpp>

#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace engine::render {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(n > 0 ? static_cast<std::size_t>(n) : 0u); }
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    /// A point in world space (local points go through the node's transform).
    glm::vec3 worldPoint(std::size_t index) const;

    void onEnable() override { live_.join(*this); }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<LineRenderer>& s);

private:
    LiveEntry<LineRenderer> live_;
};

class TrailRenderer : public Component {
public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void afterUpdate() override;
    void onEnable() override {
        Clear();
        live_.join(*this);
    }
    void onDisable() override { live_.leave(); }
    void Clear() { points_.clear(); }
    struct Point {
        glm::vec3 position;
        double born;
    };
    const std::vector<Point>& points() const { return points_; }

    static void describe(Schema<TrailRenderer>& s);

private:
    std::vector<Point> points_;
    LiveEntry<TrailRenderer> live_;
};

}  // namespace engine::render
