#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
    if (Runtime* rt = runtime(); rt && (liveIndex_ >= 0)) rt->componentDestroyed(*this);
}

Runtime* Component::runtime() const {
    return node_ ? node_->runtime() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!created_ || destroyed_ || !node_ || !node_->activeInHierarchy()) return;
    Runtime* rt = runtime();
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        rt->componentEnabled(*this);
        onEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        rt->componentDisabled(*this);
        onDisable();
    }
}

void Component::destroy(float delay) {
    if (Runtime* rt = runtime()) rt->destroy(*this, delay);
}

void Component::runDestroyHooks() {
    if (destroyed_) return;
    Runtime* rt = runtime();
    if (rt) {
        rt->scheduler().stopAllOf(id());
        rt->scheduler().cancelAllOf(id());
    }
    if (enabledCalled_) {
        enabledCalled_ = false;
        if (rt) rt->componentDisabled(*this);
        onDisable();
    }
    if (rt) rt->componentDestroyed(*this);
    destroyed_ = true;
    if (created_) onDestroy();
}

SequenceId Component::startSequence(Sequence sequence) {
    Runtime* rt = runtime();
    if (!rt || !node_->activeInHierarchy()) {
        log::warn("Sequence couldn't be started because the node '{}' is inactive",
                  node_ ? node_->name() : "?");
        return 0;
    }
    return rt->scheduler().start(*this, std::move(sequence), rt->time());
}

void Component::stopSequence(SequenceId id) {
    if (Runtime* rt = runtime()) rt->scheduler().stop(id);
}

void Component::stopAllSequences() {
    if (Runtime* rt = runtime()) rt->scheduler().stopAllOf(id());
}

TimerId Component::callLater(float delay, std::function<void()> fn) {
    Runtime* rt = runtime();
    if (!rt) return 0;
    return rt->scheduler().schedule(*this, rt->time().time + delay, 0.0f, false, std::move(fn));
}

TimerId Component::callRepeating(float firstDelay, float interval, std::function<void()> fn) {
    Runtime* rt = runtime();
    if (!rt) return 0;
    return rt->scheduler().schedule(*this, rt->time().time + firstDelay, interval, true, std::move(fn));
}

void Component::cancelCall(TimerId timer) {
    if (Runtime* rt = runtime()) rt->scheduler().cancel(timer);
}

void Component::cancelAllCalls() {
    if (Runtime* rt = runtime()) rt->scheduler().cancelAllOf(id());
}

}  // namespace engine
