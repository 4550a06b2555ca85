#pragma once
// An operation that completes over several frames (a background scene load, a web request).
// Sequences await it with `co_await op` (or `waitFor(op)`).

#include "engine/core/Sequence.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    /// 0 to 1.
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;

    SequenceWait operator co_await() const { return waitFor(*this); }
};

}  // namespace engine
