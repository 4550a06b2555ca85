#pragma once
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace Halden::Skirmish::Radar {

/// A per-frame pool of UI elements copied from one template: `Begin` rewinds it, each
/// `GetNextAvailable` hands out the next element (copying the template only when the pool
/// must grow), and `Finish` hides whatever was not handed out this frame. It only grows, so a
/// steady frame makes no copies.
template <class T>
struct ComponentContainer {
    struct Entry {
        engine::Ref<T> component;
        engine::Ref<engine::Node> object;
    };

    engine::TemplateRef elementTemplate;
    int lastUsedIndex = -1;
    std::vector<Entry> cachedComponents;

    void Begin() { lastUsedIndex = -1; }

    /// The next element (shown), or nullptr when the template makes no T.
    T* GetNextAvailable(engine::Node* parent) {
        ++lastUsedIndex;
        while (static_cast<int>(cachedComponents.size()) <= lastUsedIndex) {
            if (!spawn(parent)) {
                --lastUsedIndex;
                return nullptr;
            }
        }
        Entry& e = cachedComponents[static_cast<std::size_t>(lastUsedIndex)];
        if (!e.object || !e.component) {
            // A copy destroyed from outside: make a fresh one in its place.
            Entry fresh;
            if (!make(parent, fresh)) {
                --lastUsedIndex;
                return nullptr;
            }
            e = fresh;
        }
        if (!e.object->activeSelf()) e.object->setActive(true);
        return e.component.get();
    }

    void Finish() {
        for (std::size_t i = static_cast<std::size_t>(lastUsedIndex + 1); i < cachedComponents.size(); ++i) {
            engine::Node* n = cachedComponents[i].object.get();
            if (n && n->activeSelf()) n->setActive(false);
        }
    }

    /// Elements handed out this frame.
    int usedCount() const { return lastUsedIndex + 1; }

private:
    bool spawn(engine::Node* parent) {
        Entry e;
        if (!make(parent, e)) return false;
        cachedComponents.push_back(e);
        return true;
    }
    bool make(engine::Node* parent, Entry& out) {
        if (!elementTemplate) return false;
        engine::Node* copy =
            engine::instantiate(elementTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
        if (!copy) return false;
        copy->setLocalScale(glm::vec3(1.0f));
        T* c = copy->getComponentInChildren<T>(true);
        if (!c) {
            copy->destroy();
            return false;
        }
        out.component = c;
        out.object = copy;
        return true;
    }
};

}  // namespace Halden::Skirmish::Radar
