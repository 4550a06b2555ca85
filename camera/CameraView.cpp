/*
 * Describes a view's single field, its ID, to the content schema.
 */
#include "camera/CameraView.h"

#include "engine/content/Schema.h"

namespace Halden::CameraSystem {

void CameraView::describe(engine::Schema<CameraView>& s) {
    s.field("m_ID", &CameraView::m_ID);
}

}  // namespace Halden::CameraSystem
