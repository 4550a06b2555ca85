#pragma once
// The live (enabled and active) components of one kind, for the services that visit them every
// frame: they read this list instead of walking every node of the scene. A component joins in its
// onEnable and leaves in its onDisable through a LiveEntry member; the entry also leaves when the
// component is destroyed, so the list never holds a dangling pointer.
//
// One list per type serves every runtime; a service visiting it skips the components of other
// runtimes (see forEachIn). Removal swaps the last component into the hole, so the order is the
// order of joining only until the first removal: callers that need an order sort what they read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Runtime;

template <class T>
class LiveEntry;

template <class T>
class LiveList {
public:
    static std::span<T* const> items() { return items_(); }
    static std::size_t size() { return items_().size(); }
    /// Bumped on every join and leave; lets a caller cache what it derives from the list.
    static std::uint64_t version() { return version_(); }

    /// Calls `fn(T&)` for each listed component whose runtime is `runtime`. `fn` must not make
    /// components join or leave.
    template <class Fn>
    static void forEachIn(const Runtime& runtime, Fn&& fn) {
        for (T* item : items_())
            if (item->runtime() == &runtime) fn(*item);
    }

    /// The first listed component of `runtime`, or nullptr.
    static T* firstIn(const Runtime& runtime) {
        for (T* item : items_())
            if (item->runtime() == &runtime) return item;
        return nullptr;
    }

private:
    friend class LiveEntry<T>;
    static std::vector<T*>& items_() {
        static std::vector<T*> items;
        return items;
    }
    static std::vector<LiveEntry<T>*>& entries_() {
        static std::vector<LiveEntry<T>*> entries;
        return entries;
    }
    static std::uint64_t& version_() {
        static std::uint64_t version = 0;
        return version;
    }
};

/// A component's place in LiveList<T>. Copies start unlisted: a cloned component joins on its own
/// onEnable.
template <class T>
class LiveEntry {
public:
    LiveEntry() = default;
    LiveEntry(const LiveEntry&) {}
    LiveEntry& operator=(const LiveEntry&) { return *this; }
    ~LiveEntry() { leave(); }

    bool listed() const { return index_ >= 0; }

    void join(T& self) {
        if (listed()) return;
        auto& items = LiveList<T>::items_();
        index_ = static_cast<std::ptrdiff_t>(items.size());
        items.push_back(&self);
        LiveList<T>::entries_().push_back(this);
        ++LiveList<T>::version_();
    }

    void leave() {
        if (!listed()) return;
        auto& items = LiveList<T>::items_();
        auto& entries = LiveList<T>::entries_();
        const auto i = static_cast<std::size_t>(index_);
        items[i] = items.back();
        entries[i] = entries.back();
        entries[i]->index_ = index_;
        items.pop_back();
        entries.pop_back();
        index_ = -1;
        ++LiveList<T>::version_();
    }

private:
    std::ptrdiff_t index_ = -1;
};

}  // namespace engine
