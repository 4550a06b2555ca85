#pragma once
// Multicast event. Listeners run synchronously in the order they were added; one added twice
// runs twice. Member-function listeners are added and removed by identity (target plus member),
// and are skipped once their target object is destroyed. Re-entrancy: listeners added while the
// event is being raised run from the next raise on; listeners removed while it is raised do not
// run if they have not run yet.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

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

    /// Adds `method` on `target`. When T is an engine object it is skipped once destroyed.
    template <class T>
    void add(T* target, void (T::*method)(Args...)) {
        Listener l;
        l.raw = target;
        if constexpr (std::is_base_of_v<Object, T>) l.target = static_cast<const Object*>(target)->id();
        static_assert(sizeof(method) <= sizeof(l.method), "member function pointer too large");
        std::memcpy(l.method, &method, sizeof(method));
        l.call = [](const Listener& self, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, self.method, sizeof(m));
            (static_cast<T*>(self.raw)->*m)(args...);
        };
        push(std::move(l));
    }

    /// Removes the most recently added listener with this target and method, if any.
    template <class T>
    bool remove(T* target, void (T::*method)(Args...)) {
        unsigned char key[sizeof(Listener::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        return removeLast([&](const Listener& l) {
            return !l.removed && l.raw == target && std::memcmp(l.method, key, sizeof(key)) == 0;
        });
    }

    /// Adds a free function; removal by the same function pointer.
    void add(void (*fn)(Args...)) {
        Listener l;
        l.raw = reinterpret_cast<void*>(fn);
        l.call = [](const Listener& self, Args... args) {
            reinterpret_cast<void (*)(Args...)>(self.raw)(args...);
        };
        push(std::move(l));
    }
    bool remove(void (*fn)(Args...)) {
        void* key = reinterpret_cast<void*>(fn);
        return removeLast([&](const Listener& l) { return !l.removed && !l.fn && l.raw == key; });
    }

    /// Adds a callable; the returned connection removes it. When `owner` is set the listener
    /// is skipped once that object is destroyed (content bindings use this).
    Connection connect(std::function<void(Args...)> fn, ObjectId owner = {}) {
        Listener l;
        l.target = owner;
        l.id = ++nextId_;
        l.fn = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        l.call = [](const Listener& self, Args... args) { (*self.fn)(args...); };
        push(std::move(l));
        if (!anchor_) {
            anchor_ = std::make_shared<detail::EventAnchor>();
            anchor_->event = this;
            anchor_->disconnect = [](void* e, std::uint64_t id) { static_cast<Event*>(e)->removeId(id); };
        }
        return Connection(anchor_, l.id);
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
                const PersistentCall& p = persistent_[i];
                if (Object* target = Object::resolve(p.target)) p.call(*target, p.binding.get(), eventArgs);
            }
        }
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Listener& l = listeners_[i];
            if (l.removed) continue;
            if (!l.target.isNull() && !Object::resolve(l.target)) continue;
            l.call(l, args...);
        }
        if (--depth_ == 0) settle();
    }

    /// Listeners that would run on the next raise (dead targets included).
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
        void (*call)(const Listener&, Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> fn;
        std::uint64_t id = 0;
        bool removed = false;
    };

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
};

}  // namespace engine
