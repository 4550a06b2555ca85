#include "engine/physics/ShapeQueries.h"

#include <cmath>
#include <utility>

namespace engine::physics::geom {

namespace {

constexpr float kParallel = 1e-12f;

glm::vec3 axisVector(int axis, float sign) {
    glm::vec3 v(0.0f);
    v[axis] = sign;
    return v;
}

// Keeps the earlier of two candidate hits.
void takeEarlier(bool found, const CastHit& candidate, bool& any, CastHit& best) {
    if (found && (!any || candidate.t < best.t)) {
        best = candidate;
        any = true;
    }
}

// The edge of a box along `axis` at the signs (sj, sk) of the two other axes.
void boxEdge(const glm::vec3& half, int axis, float sj, float sk, glm::vec3& a, glm::vec3& b) {
    const int j = (axis + 1) % 3;
    const int k = (axis + 2) % 3;
    a = glm::vec3(0.0f);
    a[j] = sj * half[j];
    a[k] = sk * half[k];
    b = a;
    a[axis] = -half[axis];
    b[axis] = half[axis];
}

}  // namespace

bool rayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& half, float maxT, CastHit& hit) {
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv;
        float t1 = (half[i] - o[i]) * inv;
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        if (t1 < tExit) tExit = t1;
        if (tEnter > tExit) return false;
    }
    // An origin inside the box (or the box behind the ray) gives no entry.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxT) return false;
    hit.t = tEnter;
    hit.normal = axisVector(enterAxis, enterSign);
    return true;
}

bool raySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float maxT,
               CastHit& hit) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc < 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;   // outside and moving away
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    const float t = std::fmax(-b - std::sqrt(disc), 0.0f);
    if (t > maxT) return false;
    hit.t = t;
    const glm::vec3 n = m + d * t;
    const float len = glm::length(n);
    hit.normal = len > 0.0f ? n / len : -d;
    return true;
}

bool rayCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, float r,
                float maxT, CastHit& hit) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= kParallel) return raySphere(o, d, a, r, maxT, hit);
    const glm::vec3 q = closestPointOnSegment(o, a, b);
    if (glm::dot(o - q, o - q) < r * r) return false;  // starts inside

    const float len = std::sqrt(len2);
    const glm::vec3 u = ab / len;
    const glm::vec3 mo = o - a;
    const glm::vec3 oPerp = mo - u * glm::dot(mo, u);
    const glm::vec3 dPerp = d - u * glm::dot(d, u);
    bool any = false;
    CastHit best;
    // The entry into the union of the side and the two caps is the earliest entry into any of them.
    const float aa = glm::dot(dPerp, dPerp);
    if (aa > kParallel) {
        const float bb = glm::dot(oPerp, dPerp);
        const float cc = glm::dot(oPerp, oPerp) - r * r;
        const float disc = bb * bb - aa * cc;
        if (disc >= 0.0f) {
            const float t = (-bb - std::sqrt(disc)) / aa;
            const float s = glm::dot(mo + d * t, u);
            if (t >= 0.0f && t <= maxT && s >= 0.0f && s <= len) {
                best.t = t;
                best.normal = glm::normalize(oPerp + dPerp * t);
                any = true;
            }
        }
    }
    CastHit cap;
    takeEarlier(raySphere(o, d, a, r, maxT, cap), cap, any, best);
    takeEarlier(raySphere(o, d, b, r, maxT, cap), cap, any, best);
    if (any) hit = best;
    return any;
}

bool sphereCastBox(const glm::vec3& o, const glm::vec3& d, float r, const glm::vec3& half, float maxT,
                   CastHit& hit) {
    // First the entry into the box grown by r on every side. The rounded box lies inside it, and a ray
    // enters a convex box once, so the region of that entry point decides what can be hit: a face region
    // is a hit on the face; an edge or corner region can only touch that edge or the corner's edges.
    const glm::vec3 grown = half + glm::vec3(r);
    glm::vec3 p = o;
    CastHit entry;
    const bool outside = glm::any(glm::greaterThan(glm::abs(o), grown));
    if (outside) {
        if (!rayBox(o, d, grown, maxT, entry)) return false;
        p = o + d * entry.t;
    }
    int outsideAxes = 0;
    glm::vec3 sign(0.0f);
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -half[i]) {
            sign[i] = -1.0f;
            ++outsideAxes;
        } else if (p[i] > half[i]) {
            sign[i] = 1.0f;
            ++outsideAxes;
        }
    }
    if (outsideAxes <= 1) {
        if (!outside) return false;  // the start already overlaps the box
        hit = entry;
        return true;
    }
    bool any = false;
    CastHit best;
    CastHit candidate;
    glm::vec3 a;
    glm::vec3 b;
    for (int axis = 0; axis < 3; ++axis) {
        // An edge along `axis` borders the region when the two other axes are the outside ones.
        const int j = (axis + 1) % 3;
        const int k = (axis + 2) % 3;
        if (sign[j] == 0.0f || sign[k] == 0.0f) continue;
        boxEdge(half, axis, sign[j], sign[k], a, b);
        takeEarlier(rayCapsule(o, d, a, b, r, maxT, candidate), candidate, any, best);
    }
    if (any) hit = best;
    return any;
}

bool sphereCastTriangle(const glm::vec3& o, const glm::vec3& d, float r, const glm::vec3& a,
                        const glm::vec3& b, const glm::vec3& c, float maxT, CastHit& hit) {
    // The swept volume is the triangle's slab of thickness 2r plus a capsule around each edge.
    bool any = false;
    CastHit best;
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float area2 = glm::length(cross);
    if (area2 > kParallel) {
        const glm::vec3 faceNormal = cross / area2;
        glm::vec3 n = faceNormal;
        float dist = glm::dot(o - a, n);
        if (dist < 0.0f) {
            n = -n;
            dist = -dist;
        }
        const float approach = glm::dot(d, n);
        if (dist >= r && approach < -kParallel) {
            const float t = (dist - r) / -approach;
            if (t <= maxT) {
                const glm::vec3 onPlane = o + d * t - n * r;
                // Inside the triangle when the barycentric weights (against the winding's normal) are >= 0.
                const float w0 = glm::dot(glm::cross(b - onPlane, c - onPlane), faceNormal);
                const float w1 = glm::dot(glm::cross(c - onPlane, a - onPlane), faceNormal);
                const float w2 = glm::dot(glm::cross(a - onPlane, b - onPlane), faceNormal);
                if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f) {
                    best.t = t;
                    best.normal = n;
                    any = true;
                }
            }
        }
    }
    CastHit edge;
    takeEarlier(rayCapsule(o, d, a, b, r, maxT, edge), edge, any, best);
    takeEarlier(rayCapsule(o, d, b, c, r, maxT, edge), edge, any, best);
    takeEarlier(rayCapsule(o, d, c, a, r, maxT, edge), edge, any, best);
    if (any) hit = best;
    return any;
}

glm::vec3 closestPointOnBox(const glm::vec3& p, const glm::vec3& half) {
    return glm::clamp(p, -half, half);
}

glm::vec3 closestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= kParallel) return a;
    const float s = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * s;
}

glm::vec3 closestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                                 const glm::vec3& c) {
    // Voronoi regions of the vertices, then the edges, then the face.
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap);
    const float d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp);
    const float d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp);
    const float d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace engine::physics::geom
