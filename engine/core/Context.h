#pragma once
// What game code reaches through the `current()` statics: the runtime running now, the services
// it owns, and the few process-wide objects the app or a test harness registers (the player
// store, the content library).
//
// One lifetime rule: nothing here outlives its object. A runtime leaves the context in its
// destructor, and its services go with it; an ambient object is registered by the app and
// unregistered by its own destructor. So runtimes and ambient objects may be destroyed in any
// order without leaving anything dangling.
//
// The current runtime is the innermost one running code right now (inside its frame or its
// teardown), else the most recently created one still alive.

namespace engine {

class Runtime;

class Context {
public:
    static Runtime* runtime();

    /// The registered object of type T, or nullptr.
    template <class T>
    static T* ambient() {
        return slot<T>();
    }
    /// Registers `object` as the one of its type (nullptr clears it).
    template <class T>
    static void setAmbient(T* object) {
        slot<T>() = object;
    }
    /// Clears the registration when it is `object` (destructors call this).
    template <class T>
    static void forgetAmbient(const T* object) {
        if (slot<T>() == object) slot<T>() = nullptr;
    }

    /// Makes `runtime` the current one while it lives (a frame, a teardown).
    class Enter {
    public:
        explicit Enter(Runtime& runtime);
        ~Enter();
        Enter(const Enter&) = delete;
        Enter& operator=(const Enter&) = delete;

    private:
        Runtime* runtime_;
    };

private:
    friend class Runtime;
    static void runtimeCreated(Runtime& runtime);
    static void runtimeDestroyed(Runtime& runtime);

    template <class T>
    static T*& slot() {
        static T* object = nullptr;
        return object;
    }
};

}  // namespace engine
