#include "shell/BannerFade.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

void BannerFade::onEnable() {
    elapsed_ = 0.0f;
    graphics_.clear();
    baseAlpha_.clear();
    node()->getComponentsInChildren(graphics_, true);
    for (const engine::ui::Graphic* g : graphics_)
        baseAlpha_.push_back(g->color.a);
}

void BannerFade::onDisable() {
    applyVisibility(1.0f);
}

float BannerFade::visibility() const {
    if (elapsed_ <= holdSeconds) return 1.0f;
    if (fadeSeconds <= 0.0f) return 0.0f;
    return std::clamp(1.0f - (elapsed_ - holdSeconds) / fadeSeconds, 0.0f, 1.0f);
}

void BannerFade::update() {
    elapsed_ += engine::Time::deltaTime();
    const float v = visibility();
    applyVisibility(v);
    if (v <= 0.0f) node()->setActive(false);
}

void BannerFade::applyVisibility(float visibility) {
    // Looked up each time rather than kept: the graphics under the banner may be destroyed with
    // the scene before this component is. A banner whose graphics changed is left alone.
    graphics_.clear();
    node()->getComponentsInChildren(graphics_, true);
    if (graphics_.size() != baseAlpha_.size()) return;
    for (std::size_t i = 0; i < graphics_.size(); ++i)
        graphics_[i]->color.a = baseAlpha_[i] * visibility;
}

void BannerFade::describe(engine::Schema<BannerFade>& s) {
    s.field("holdSeconds", &BannerFade::holdSeconds).field("fadeSeconds", &BannerFade::fadeSeconds);
}
