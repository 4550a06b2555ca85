/*
 * Resolves anchored rects into sizes and on-screen quads. rectInParent() does the arithmetic for
 * one level; size() recurses upward for the parent's size, while screenQuad() gathers the
 * ancestors and composes a matrix from the canvas down, handing each rect's size to the next as
 * its parent size. No result is cached, so each call reflects the current anchors, screen and node
 * transforms.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

glm::mat3 translate2(const glm::vec2& t) {
    glm::mat3 m(1.0f);
    // glm matrices are column-major, so index 2 is the translation column.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::mat3 rotate2(float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}
glm::mat3 scale2(const glm::vec2& s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
glm::vec2 apply(const glm::mat3& m, const glm::vec2& p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

float cross2(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// Takes the cross product of each edge with the point, which is outside once the signs differ.
// Accepting either winding keeps this right when a negative scale mirrors the quad; a point on an
// edge counts as inside.
bool ScreenQuad::contains(const glm::vec2& p) const {
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const float c = cross2(corners[(i + 1) % 4] - corners[i], p - corners[i]);
        anyPositive |= c > 0.0f;
        anyNegative |= c < 0.0f;
    }
    return !(anyPositive && anyNegative);
}

glm::vec4 RectTransform::rectInParent(const glm::vec2& parentSize) const {
    const glm::vec2 aMin = anchorMin * parentSize;
    const glm::vec2 aMax = anchorMax * parentSize;
    const glm::vec2 sz = (aMax - aMin) + sizeDelta;
    // The pivot picks both the spot between the anchors and the spot of the rect placed there. In
    // a parent 200 wide, anchors 0.5, position 10 and sizeDelta 50 put the left edge at 110 with
    // pivot 0, at 85 with pivot 0.5.
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const glm::vec2 lowerLeft = pivotAt - sz * pivot;
    return {lowerLeft.x, lowerLeft.y, sz.x, sz.y};
}

glm::vec2 RectTransform::size() const {
    const Node* parent = node()->parent();
    glm::vec2 parentSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (parent) {
        // The canvas goes first because a canvas node's own rect plays no part in layout, as in
        // screenQuad().
        if (auto* canvas = parent->getComponent<Canvas>()) {
            parentSize = canvas->size();
        } else if (auto* prt = parent->getComponent<RectTransform>()) {
            parentSize = prt->size();
        }
    }
    const glm::vec4 r = rectInParent(parentSize);
    return {r.z, r.w};
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

ScreenQuad RectTransform::screenQuad() const {
    // Collect the rect chain up to the canvas, then compose from the canvas down.
    static std::vector<const RectTransform*> chain;  // reused: layout runs every frame
    chain.clear();
    const Canvas* canvas = nullptr;
    for (const Node* n = node(); n; n = n->parent()) {
        if (auto* rt = n->getComponent<RectTransform>()) chain.push_back(rt);
        if ((canvas = n->getComponent<Canvas>())) break;
    }
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    glm::vec2 parentSize =
        canvas ? canvas->size()
               : glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glm::mat3 frame =
        translate2(canvas ? canvas->screenOrigin() : glm::vec2(0.0f)) * scale2(glm::vec2(scale));
    float rotation = 0.0f;
    glm::vec2 sz = parentSize;
    glm::vec2 totalScale(scale);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = *it;
        if (rt->node()->getComponent<Canvas>()) continue;  // the canvas node's rect is the canvas itself
        const glm::vec4 r = rt->rectInParent(parentSize);
        sz = {r.z, r.w};
        const glm::vec2 pivotAt = glm::vec2(r.x, r.y) + sz * rt->pivot;
        const float angle = rt->node()->localEulerAngles().z;
        const glm::vec2 localScale(rt->node()->localScale());
        // Read right to left: the pivot moves to the origin, the rect is scaled, then turned, then
        // placed in its parent. The product maps units from this rect's lower-left corner to
        // pixels, the space the next child's rectInParent() answers in.
        frame =
            frame * translate2(pivotAt) * rotate2(angle) * scale2(localScale) * translate2(-sz * rt->pivot);
        rotation += angle;
        totalScale *= localScale;
        parentSize = sz;
    }
    ScreenQuad q;
    q.corners = {apply(frame, {0, 0}), apply(frame, {sz.x, 0}), apply(frame, sz), apply(frame, {0, sz.y})};
    q.centre = apply(frame, sz * 0.5f);
    // A negative scale mirrors the corners but must not give a negative size.
    q.size = glm::abs(sz * totalScale);
    q.rotation = rotation;
    q.pivot = pivot;
    return q;
}

void RectTransform::describe(Schema<RectTransform>& s) {
    s.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine::ui
