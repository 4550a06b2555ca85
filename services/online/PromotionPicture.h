#pragma once
// A raw-image element that shows a picture received at run time (a downloaded promotion
// picture) rather than a content file. The picture is uploaded to the render device the first
// time it is drawn after it changes, and released with the element.

#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Image.h"

class PromotionPicture : public engine::ui::RawImage {
public:
    /// Shows `picture` from the next frame on (an empty one shows the plain element again).
    void setPicture(const engine::render::Image& picture);
    bool hasPicture() const { return picture_ && !picture_->empty(); }
    const engine::render::Image* picture() const { return picture_.get(); }

    void emitQuads(engine::ui::UiDrawContext& context) const override;
    void onDestroy() override;

    static void describe(engine::Schema<PromotionPicture>& s);

private:
    void releaseTexture() const;

    std::shared_ptr<const engine::render::Image> picture_;
    mutable engine::render::TextureHandle texture_;
    mutable engine::render::RenderDevice* textureDevice_ = nullptr;  ///< the device holding texture_
    mutable bool uploaded_ = false;
};
