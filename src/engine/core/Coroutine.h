#pragma once
// C++20 coroutines that wait in scaled time, the way screen transitions and timed game logic
// are written: `engine::Coroutine Fade() { co_await engine::WaitForSeconds{0.5}; ... }`.
// A component starts one with StartCoroutine; the engine resumes it once per frame after
// Update, and destroys it when it ends, is stopped, or its object is deactivated or destroyed.
#include "engine/core/Time.h"

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library still keeps coroutines under std::experimental.
#include <experimental/coroutine>
namespace std
{
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine
{

class Coroutine
{
  public:
    struct promise_type
    {
        enum class Wait
        {
            None,
            NextFrame,
            ScaledUntil,
            UnscaledUntil,
            Predicate
        };

        Coroutine get_return_object()
        {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { m_exception = std::current_exception(); }

        /// True when the wait set by the last co_await is over.
        bool Ready(const Time& p_time) const;

        const Time* m_time = nullptr;
        Wait m_wait = Wait::None;
        double m_until = 0.0;
        std::function<bool()> m_predicate;
        std::unique_ptr<Coroutine> m_child;
        std::exception_ptr m_exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle p_handle) : m_handle(p_handle) {}
    Coroutine(Coroutine&& p_other) noexcept : m_handle(std::exchange(p_other.m_handle, {})) {}
    Coroutine& operator=(Coroutine&& p_other) noexcept
    {
        if (this != &p_other)
        {
            Destroy();
            m_handle = std::exchange(p_other.m_handle, {});
        }
        return *this;
    }
    ~Coroutine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }

    /// Runs until the next suspension (the engine's scheduler calls this). Rethrows what the
    /// body threw. Returns true once the coroutine has finished.
    bool Step(const Time& p_time);

    // Awaiting another coroutine runs it as a child: the parent resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(Handle p_parent);
    void await_resume() const {}

  private:
    void Destroy()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }
    void Resume(const Time& p_time);

    Handle m_handle;
};

/// Resume on the next frame.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle p_handle) const
    {
        auto& promise = p_handle.promise();
        promise.m_wait = Coroutine::promise_type::Wait::NextFrame;
        promise.m_until = static_cast<double>(promise.m_time->FrameCount());
    }
    void await_resume() const noexcept {}
};

/// Resume once this many seconds of scaled time have passed.
struct WaitForSeconds
{
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle p_handle) const
    {
        auto& promise = p_handle.promise();
        promise.m_wait = Coroutine::promise_type::Wait::ScaledUntil;
        promise.m_until = promise.m_time->TimeSinceStart() + seconds;
    }
    void await_resume() const noexcept {}
};

/// Resume once this many seconds of unscaled (real) time have passed.
struct WaitForSecondsRealtime
{
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle p_handle) const
    {
        auto& promise = p_handle.promise();
        promise.m_wait = Coroutine::promise_type::Wait::UnscaledUntil;
        promise.m_until = promise.m_time->UnscaledTime() + seconds;
    }
    void await_resume() const noexcept {}
};

/// Resume on the first frame at which the predicate holds (checked once per frame).
struct WaitUntil
{
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::Handle p_handle) const
    {
        auto& promise = p_handle.promise();
        promise.m_wait = Coroutine::promise_type::Wait::Predicate;
        promise.m_predicate = predicate;
    }
    void await_resume() const noexcept {}
};

} // namespace engine
