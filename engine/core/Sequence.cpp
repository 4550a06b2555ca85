/*
 * Builds the waits that sequences suspend on. Each function reads the clock when it is called and
 * stores an absolute deadline or frame number in the WaitCondition; co_await then moves that
 * condition into the sequence's promise.
 */
#include "engine/core/Sequence.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

const TimeState& clock() {
    static const TimeState idle;
    Runtime* rt = Runtime::current();
    return rt ? rt->time() : idle;
}

}  // namespace

SequenceWait wait(float seconds) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Scaled;
    // Inside a fixed step now() is fixed time. A wait of 2 seconds called at 10.0 gets until 12.0.
    c.until = clock().now() + seconds;
    c.afterFrame = clock().frameCount;
    return {std::move(c)};
}

SequenceWait waitRealtime(float seconds) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Realtime;
    c.until = clock().realtimeSinceStartup + seconds;
    c.afterFrame = clock().frameCount;
    return {std::move(c)};
}

SequenceWait nextFrame() {
    WaitCondition c;
    c.kind = WaitCondition::Kind::NextFrame;
    c.afterFrame = clock().frameCount;
    return {std::move(c)};
}

SequenceWait waitUntil(std::function<bool()> predicate) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Until;
    c.predicate = std::move(predicate);
    c.afterFrame = clock().frameCount;
    return {std::move(c)};
}

SequenceWait waitFor(const AsyncOperation& operation) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Operation;
    // Only the address is kept, so the operation has to outlive the wait.
    c.operation = &operation;
    c.afterFrame = clock().frameCount;
    return {std::move(c)};
}

}  // namespace engine
