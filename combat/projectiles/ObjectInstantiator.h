#pragma once

#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Places copies of templates at a node when content events ask for them.
class ObjectInstantiator : public engine::Component {
public:
    std::vector<engine::TemplateRef> objectsToInstantiate;
    bool usePoolManager = false;
    engine::Ref<engine::Node> instantiationTransform;

    /// instantiationTransform := its own node.
    void reset() override;
    virtual void InstantiateAll();
    /// Nothing when `index` is outside the list.
    virtual void InstantiateAtIndex(int index);
    virtual void InstantiateObject(const engine::TemplateRef& tmpl);

    static void describe(engine::Schema<ObjectInstantiator>& s);
};

}  // namespace Halden::Skirmish
