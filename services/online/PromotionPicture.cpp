/*
 * Draws a picture received at run time in place of the element's own texture. Setting a picture
 * only stores a copy; the upload waits for the next draw, and the texture is then reused until the
 * picture changes or the element goes.
 */
#include "services/online/PromotionPicture.h"

#include "engine/core/Runtime.h"
#include "engine/render/scene/RenderService.h"
#include "engine/ui/UiDrawContext.h"

void PromotionPicture::setPicture(const engine::render::Image& picture) {
    // Besides freeing the old texture this clears uploaded_; without that, the next draw would
    // keep the old picture.
    releaseTexture();
    picture_ = picture.empty() ? nullptr : std::make_shared<const engine::render::Image>(picture);
}

void PromotionPicture::emitQuads(engine::ui::UiDrawContext& context) const {
    const std::size_t before = context.quads.size();
    RawImage::emitQuads(context);
    // The base class may add no quad, and then back() would be another element's quad or would not
    // exist.
    if (context.quads.size() == before || !hasPicture()) return;
    if (!uploaded_) {
        uploaded_ = true;
        if (auto* render = runtime() ? runtime()->service<engine::render::RenderService>() : nullptr) {
            engine::render::TextureOptions options;
            options.label = "promotion picture";
            options.mipmaps = false;
            options.repeat = false;
            textureDevice_ = &render->device();
            texture_ = textureDevice_->createTexture(*picture_, options);
        }
    }
    // The base call has just appended this quad, so the last one belongs to this element.
    context.quads.back().texture = texture_;
}

void PromotionPicture::releaseTexture() const {
    // Only while the device it came from is still the running one (at shutdown it may be gone).
    auto* render = runtime() ? runtime()->service<engine::render::RenderService>() : nullptr;
    if (texture_ && render && &render->device() == textureDevice_) textureDevice_->destroyTexture(texture_);
    texture_ = {};
    textureDevice_ = nullptr;
    uploaded_ = false;
}

void PromotionPicture::onDestroy() {
    releaseTexture();
}

void PromotionPicture::describe(engine::Schema<PromotionPicture>& s) {
    s.base<RawImage>();
}
