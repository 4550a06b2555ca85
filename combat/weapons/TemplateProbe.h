#pragma once

#include <memory>

#include "engine/content/Template.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

/// A detached, never-started build of a template, for reading its components' settings (a
/// launcher's projectile damage and speed). Nothing of it enters the scene.
class TemplateProbe {
public:
    explicit TemplateProbe(const engine::TemplateRef& tmpl);
    ~TemplateProbe();

    /// The first component of type T in the probe's tree, or nullptr.
    template <class T>
    const T* find() const {
        return root_ ? root_->getComponentInChildren<T>(true) : nullptr;
    }

private:
    std::unique_ptr<engine::Node> root_;
};

}  // namespace Halden::Skirmish
