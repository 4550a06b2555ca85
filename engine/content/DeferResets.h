#pragma once
// While one of these lives, components attached to nodes do not reset at once: the builder that
// made them resets them once their whole tree exists.

namespace engine {
namespace detail {
extern thread_local bool deferComponentReset;
}  // namespace detail

class DeferResets {
public:
    DeferResets() : saved_(detail::deferComponentReset) { detail::deferComponentReset = true; }
    ~DeferResets() { detail::deferComponentReset = saved_; }
    DeferResets(const DeferResets&) = delete;
    DeferResets& operator=(const DeferResets&) = delete;

private:
    bool saved_;
};

}  // namespace engine
