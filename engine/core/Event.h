#pragma once
// Multicast event. Content bindings run first, then code listeners, each in the order they were
// added; one added twice runs twice. Member-function listeners are added and removed by identity
// (target plus member; an engine object's identity is its ObjectId, never its address). A
// listener or binding whose target object is gone is skipped and removed on that walk.
// Re-entrancy: listeners added while the event is being raised run from the next raise on;
// listeners removed while it is raised do not run if they have not run yet. Every call runs
// through the hook guard: a listener that throws is logged and the others still run.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
/// Lets connections find out whether their event still exists.
struct EventAnchor {
    void* event = nullptr;
    void (*disconnect)(void* event, std::uint64_t id) = nullptr;
};
}  // namespace detail

/// A handle to one listener added with `connect`; `disconnect()` removes it (safe after the
/// event is gone).
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventAnchor> anchor, std::uint64_t id)
        : anchor_(std::move(anchor)), id_(id) {}
    void disconnect() {
        if (auto a = anchor_.lock(); a && a->event) a->disconnect(a->event, id_);
        anchor_.reset();
    }
    bool connected() const { return !anchor_.expired() && anchor_.lock()->event != nullptr; }

private:
    std::weak_ptr<detail::EventAnchor> anchor_;
    std::uint64_t id_ = 0;
};

/// Disconnects its listener when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = {}; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.disconnect();
            c_ = std::move(o.c_);
            o.c_ = {};
        }
        return *this;
    }
    ~ScopedConnection() { c_.disconnect(); }
    void disconnect() { c_.disconnect(); }

private:
    Connection c_;
};

/// A call bound in a content file: an operation of a target object with a constant argument, the
/// event's own first argument, or none. `binding` is the content layer's description of it (so
/// copies can be written out); `eventArgs` points at the raised event's arguments.
struct PersistentCall {
    ObjectId target;
    std::shared_ptr<const void> binding;
    void (*call)(Object& target, const void* binding, const void* const* eventArgs) = nullptr;
};

template <class... Args>
class Event {
public:
    Event() = default;
    ~Event() { detachAnchor(); }
    /// Copies carry the listeners (as a template copy does); connections stay with the original.
    Event(const Event& o) : persistent_(o.persistent_), listeners_(o.listeners_) { appendPending(o); }
    Event& operator=(const Event& o) {
        if (this != &o) {
            persistent_ = o.persistent_;
            listeners_ = o.listeners_;
            appendPending(o);
        }
        return *this;
    }
    Event(Event&& o) noexcept
        : persistent_(std::move(o.persistent_)),
          listeners_(std::move(o.listeners_)),
          pending_(std::move(o.pending_)) {
        anchor_ = std::move(o.anchor_);
        if (anchor_) anchor_->event = this;
    }

    /// Adds `method` on `target`. When T is an engine object the listener goes once the object
    /// is destroyed. The returned connection removes it (wrap it in a ScopedConnection to tie it
    /// to a scope); ignoring it is fine.
    template <class T>
    Connection add(T* target, void (T::*method)(Args...)) {
        Listener l;
        l.raw = target;
        if constexpr (std::is_base_of_v<Object, T>) l.target = static_cast<const Object*>(target)->id();
        static_assert(sizeof(method) <= sizeof(l.method), "member function pointer too large");
        std::memcpy(l.method, &method, sizeof(method));
        l.call = [](const Listener& self, Object* resolved, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, self.method, sizeof(m));
            T* t = static_cast<T*>(self.raw);
            if constexpr (std::is_base_of_v<Object, T>) t = static_cast<T*>(resolved);
            (t->*m)(args...);
        };
        l.id = ++nextId_;
        const std::uint64_t id = l.id;
        push(std::move(l));
        return connection(id);
    }

    /// Removes the most recently added listener with this target and method, if any. An engine
    /// object is matched by identity: a listener of an object that is gone is never taken for
    /// one of a new object at the same address (it is dropped here, as on the next raise). The
    /// target is not read, so a pointer to a destroyed object is fine.
    template <class T>
    bool remove(T* target, void (T::*method)(Args...)) {
        unsigned char key[sizeof(Listener::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        const auto sameMember = [&](const Listener& l) {
            return !l.removed && !l.fn && !l.isFunction && l.raw == target &&
                   std::memcmp(l.method, key, sizeof(key)) == 0;
        };
        if constexpr (std::is_base_of_v<Object, T>) {
            const Object* self = target;
            const bool removed = removeLast(
                [&](const Listener& l) { return sameMember(l) && Object::resolve(l.target) == self; });
            for (auto& l : listeners_) {
                if (sameMember(l) && !Object::resolve(l.target)) l.removed = true;
            }
            std::erase_if(pending_,
                          [&](const Listener& l) { return sameMember(l) && !Object::resolve(l.target); });
            if (depth_ == 0) settle();
            return removed;
        } else {
            return removeLast(sameMember);
        }
    }

    /// Adds a free function; removal by the same function pointer.
    void add(void (*fn)(Args...)) {
        Listener l;
        l.raw = reinterpret_cast<void*>(fn);
        l.isFunction = true;
        l.call = [](const Listener& self, Object*, Args... args) {
            reinterpret_cast<void (*)(Args...)>(self.raw)(args...);
        };
        push(std::move(l));
    }
    bool remove(void (*fn)(Args...)) {
        void* key = reinterpret_cast<void*>(fn);
        return removeLast([&](const Listener& l) { return !l.removed && l.isFunction && l.raw == key; });
    }

    /// Adds a callable; the returned connection removes it. When `owner` is set the listener
    /// is skipped once that object is destroyed (content bindings use this).
    Connection connect(std::function<void(Args...)> fn, ObjectId owner = {}) {
        Listener l;
        l.target = owner;
        l.id = ++nextId_;
        l.fn = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        l.call = [](const Listener& self, Object*, Args... args) { (*self.fn)(args...); };
        const std::uint64_t id = l.id;
        push(std::move(l));
        return connection(id);
    }

    /// Content bindings run before code listeners, in the order the file lists them.
    void addPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void clearPersistent() { persistent_.clear(); }

    /// Raises the event.
    void invoke(Args... args) {
        ++depth_;
        const std::size_t np = persistent_.size();
        if (np > 0) {
            const void* const eventArgs[sizeof...(Args) + 1] = {static_cast<const void*>(&args)..., nullptr};
            for (std::size_t i = 0; i < np; ++i) {
                // Copied: a binding may add bindings to this event.
                const ObjectId targetId = persistent_[i].target;
                Object* target = Object::resolve(targetId);
                if (!target) {
                    deadSeen_ = true;
                    continue;
                }
                const auto call = persistent_[i].call;
                const void* binding = persistent_[i].binding.get();
                invokeHook(*target, "event binding", [&] { call(*target, binding, eventArgs); });
            }
        }
        // The guard sits outside the loop, so the common path costs nothing: a listener that
        // throws is logged and the walk resumes after it.
        const std::size_t n = listeners_.size();
        std::size_t i = 0;
        while (i < n) {
            try {
                for (; i < n; ++i)
                    callListener(listeners_[i], args...);
            } catch (const std::exception& e) {
                hook::reportFailure("event listener", Object::resolve(listeners_[i].target), e.what());
                ++i;
            } catch (...) {
                hook::reportFailure("event listener", Object::resolve(listeners_[i].target),
                                    "an unknown exception");
                ++i;
            }
        }
        if (--depth_ == 0) settle();
    }

    /// Listeners that would run on the next raise (those whose target died since the last raise
    /// included: they go when the event is next raised).
    std::size_t listenerCount() const {
        std::size_t n = pending_.size() + persistent_.size();
        for (const auto& l : listeners_)
            n += !l.removed;
        return n;
    }
    bool empty() const { return listenerCount() == 0; }
    void clear() {
        for (auto& l : listeners_)
            l.removed = true;
        pending_.clear();
        if (depth_ == 0) settle();
    }

private:
    struct Listener {
        ObjectId target;
        void* raw = nullptr;
        alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
        void (*call)(const Listener&, Object* resolvedTarget, Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> fn;
        std::uint64_t id = 0;
        bool isFunction = false;
        bool removed = false;
    };

    void callListener(Listener& l, Args... args) {
        if (l.removed) return;
        Object* resolved = nullptr;
        if (!l.target.isNull() && !(resolved = Object::resolve(l.target))) {
            l.removed = true;  // its target is gone: drop it
            return;
        }
        l.call(l, resolved, args...);
    }

    Connection connection(std::uint64_t id) {
        if (!anchor_) {
            anchor_ = std::make_shared<detail::EventAnchor>();
            anchor_->event = this;
            anchor_->disconnect = [](void* e, std::uint64_t listener) {
                static_cast<Event*>(e)->removeId(listener);
            };
        }
        return Connection(anchor_, id);
    }

    void push(Listener l) {
        if (depth_ > 0) {
            pending_.push_back(std::move(l));
        } else {
            listeners_.push_back(std::move(l));
        }
    }

    template <class Pred>
    bool removeLast(Pred match) {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            if (match(*it)) {
                pending_.erase(std::next(it).base());
                return true;
            }
        }
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (match(*it)) {
                it->removed = true;
                if (depth_ == 0) settle();
                return true;
            }
        }
        return false;
    }

    void removeId(std::uint64_t id) {
        removeLast([&](const Listener& l) { return !l.removed && l.id == id; });
    }

    void settle() {
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        if (deadSeen_) {
            std::erase_if(persistent_, [](const PersistentCall& p) { return !Object::resolve(p.target); });
            deadSeen_ = false;
        }
        for (auto& l : pending_)
            listeners_.push_back(std::move(l));
        pending_.clear();
    }

    void appendPending(const Event& o) {
        for (const auto& l : o.pending_)
            listeners_.push_back(l);
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        for (auto& l : listeners_)
            l.id = 0;  // connections are not copied
    }

    void detachAnchor() {
        if (anchor_) anchor_->event = nullptr;
    }

    std::vector<PersistentCall> persistent_;
    std::vector<Listener> listeners_;
    std::vector<Listener> pending_;
    std::shared_ptr<detail::EventAnchor> anchor_;
    std::uint64_t nextId_ = 0;
    int depth_ = 0;
    bool deadSeen_ = false;  ///< a binding's target was found gone: drop such bindings at settle
};

}  // namespace engine
