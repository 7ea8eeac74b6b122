/*
 * Moves a coroutine forward one step at a time. Step lets a pending child run first, otherwise
 * tests the wait stored in the promise, and calls Resume only when neither holds it back.
 */
#include "engine/core/Coroutine.h"

namespace engine
{

namespace
{
// Frame times are sums of floating-point steps; a wait of 0.5 s at 1/60 s frames must end on
// frame 30, not 31.
constexpr double TIME_EPSILON = 1e-7;
} // namespace

bool Coroutine::promise_type::Ready(const Time& p_time) const
{
    switch (m_wait)
    {
    case Wait::None:
        return true;
    case Wait::NextFrame:
        // Strictly greater, so a wait set on frame 10 ends on frame 11 even if stepped again
        // within frame 10.
        return static_cast<double>(p_time.FrameCount()) > m_until;
    case Wait::ScaledUntil:
        return p_time.TimeSinceStart() + TIME_EPSILON >= m_until;
    case Wait::UnscaledUntil:
        return p_time.UnscaledTime() + TIME_EPSILON >= m_until;
    case Wait::Predicate:
        return m_predicate();
    }
    return true;
}

void Coroutine::Resume(const Time& p_time)
{
    auto& promise = m_handle.promise();
    promise.m_time = &p_time;
    // Cleared before resuming because the body's next co_await stores its own wait here.
    promise.m_wait = promise_type::Wait::None;
    promise.m_predicate = nullptr;
    m_handle.resume();
    if (promise.m_exception)
        std::rethrow_exception(std::exchange(promise.m_exception, nullptr));
}

bool Coroutine::Step(const Time& p_time)
{
    if (Done())
        return true;
    auto& promise = m_handle.promise();
    // A null m_time means the body has never run, so a first Step skips the wait test.
    if (promise.m_child)
    {
        if (!promise.m_child->Step(p_time))
            return false;
        promise.m_child.reset();
    }
    else if (promise.m_time != nullptr && !promise.Ready(p_time))
    {
        return false;
    }
    Resume(p_time);
    return m_handle.done();
}

bool Coroutine::await_suspend(Handle p_parent)
{
    const Time& time = *p_parent.promise().m_time;
    Resume(time);
    if (m_handle.done())
        return false; // finished at once: the parent goes on without suspending
    // The parent's promise owns the unfinished child, and Step finds it there.
    p_parent.promise().m_child = std::make_unique<Coroutine>(std::move(*this));
    return true;
}

} // namespace engine
