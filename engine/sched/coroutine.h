#pragma once
// Coroutines: sequences that wait. A body returns engine::Coroutine and waits with co_await:
//
//   co_await WaitForSeconds{1.5f};          scaled game time: stands still while the time scale is 0
//   co_await WaitForSecondsRealtime{0.5f};  real time
//   co_await NextFrame{};
//   co_await WaitUntil{[&] { return done; }};
//   co_await WaitWhile{[&] { return busy; }};
//   co_await OtherBody();                   runs the other body to its end first
//
// A body runs at once up to its first wait when it is started (coroutines.h). Every wait resumes in a
// later frame, after the behaviours' Update; a predicate is first tested in the next frame. A Coroutine
// that is never started or awaited never runs. Nothing else can be awaited: the scheduler could not
// tell when to resume.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/sched/small_block_pool.h"

namespace engine {

struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct NextFrame {};
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;
template <class Predicate>
struct WaitWhile {
    Predicate predicate;
};
template <class Predicate>
WaitWhile(Predicate) -> WaitWhile<Predicate>;

class Coroutine;

namespace detail {

struct CoroutineRecord;
class CoroutinePromise;
using CoroutineFrame = std::coroutine_handle<CoroutinePromise>;

enum class WaitKind : uint8_t { NextFrame, ScaledSeconds, RealSeconds, Predicate };

template <class T>
struct IsWaitUntil : std::false_type {};
template <class P>
struct IsWaitUntil<WaitUntil<P>> : std::true_type {};
template <class T>
struct IsWaitWhile : std::false_type {};
template <class P>
struct IsWaitWhile<WaitWhile<P>> : std::true_type {};
template <class T>
inline constexpr bool kNotAwaitable = false;

// Record the wait of the innermost running body on its coroutine (coroutine_runner.cpp).
void SuspendFor(CoroutineFrame frame, WaitKind kind, double seconds);
void SuspendOnPredicate(CoroutineFrame frame, bool (*test)(void*), void* state, bool resumeWhen);
// The outermost body has returned or thrown.
void FinishRoot(CoroutineFrame frame) noexcept;

struct TimedAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineFrame frame) const { SuspendFor(frame, kind, seconds); }
    void await_resume() const noexcept {}
};

// Lives in the waiting body's frame, so the runner can test the predicate in place.
template <class Predicate>
struct PredicateAwaiter {
    Predicate predicate;
    bool resumeWhen;
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineFrame frame) { SuspendOnPredicate(frame, &Test, this, resumeWhen); }
    void await_resume() const noexcept {}
    static bool Test(void* self) {
        return static_cast<bool>(static_cast<PredicateAwaiter*>(self)->predicate());
    }
};

// Owns the nested body: it starts at once on the same coroutine, and the awaiting body resumes where
// the nested one returns. An error escaping the nested body comes out of the co_await.
class NestedAwaiter {
public:
    explicit NestedAwaiter(CoroutineFrame child) noexcept : child_(child) {}
    ~NestedAwaiter();
    NestedAwaiter(const NestedAwaiter&) = delete;
    NestedAwaiter& operator=(const NestedAwaiter&) = delete;

    bool await_ready() const;
    CoroutineFrame await_suspend(CoroutineFrame parent) noexcept;
    void await_resume() const;

private:
    CoroutineFrame child_;
};

class CoroutinePromise {
public:
    // Bodies are started when play asks for them and end soon after: their frames' memory is reused.
    static void* operator new(size_t bytes) { return SmallBlockPool::Allocate(bytes); }
    static void operator delete(void* frame, size_t bytes) noexcept { SmallBlockPool::Free(frame, bytes); }

    Coroutine get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoroutineFrame frame) const noexcept {
            CoroutinePromise& promise = frame.promise();
            if (promise.parent) return promise.parent;
            FinishRoot(frame);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    template <class T>
    auto await_transform(T&& value);

    CoroutineRecord* record = nullptr;  // the coroutine this body runs on
    std::coroutine_handle<> parent;     // the awaiting body, for a nested one
    std::exception_ptr error;
};

}  // namespace detail

// The return type of a coroutine body; owns the body until it is started or awaited.
class [[nodiscard]] Coroutine {
public:
    using promise_type = detail::CoroutinePromise;

    Coroutine() noexcept = default;
    Coroutine(Coroutine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    // False once started, awaited or moved from.
    explicit operator bool() const noexcept { return static_cast<bool>(frame_); }

    // Hands the body to whoever runs it.
    detail::CoroutineFrame Release() noexcept { return std::exchange(frame_, {}); }

private:
    friend class detail::CoroutinePromise;
    explicit Coroutine(detail::CoroutineFrame frame) noexcept : frame_(frame) {}
    void Reset() noexcept {
        if (frame_) std::exchange(frame_, {}).destroy();
    }

    detail::CoroutineFrame frame_;
};

namespace detail {

inline Coroutine CoroutinePromise::get_return_object() noexcept {
    return Coroutine(CoroutineFrame::from_promise(*this));
}

template <class T>
auto CoroutinePromise::await_transform(T&& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, WaitForSeconds>) {
        return TimedAwaiter{WaitKind::ScaledSeconds, value.seconds};
    } else if constexpr (std::is_same_v<U, WaitForSecondsRealtime>) {
        return TimedAwaiter{WaitKind::RealSeconds, value.seconds};
    } else if constexpr (std::is_same_v<U, NextFrame>) {
        return TimedAwaiter{WaitKind::NextFrame, 0.0};
    } else if constexpr (std::is_same_v<U, Coroutine>) {
        static_assert(std::is_rvalue_reference_v<T&&>,
                      "await a call or std::move(coroutine): the body moves in");
        return NestedAwaiter(value.Release());
    } else if constexpr (IsWaitUntil<U>::value || IsWaitWhile<U>::value) {
        using Predicate = std::remove_cvref_t<decltype(value.predicate)>;
        return PredicateAwaiter<Predicate>{std::forward<T>(value).predicate, IsWaitUntil<U>::value};
    } else {
        static_assert(kNotAwaitable<U>,
                      "a coroutine body can await WaitForSeconds, WaitForSecondsRealtime, "
                      "NextFrame, WaitUntil, WaitWhile or another Coroutine");
    }
}

}  // namespace detail
}  // namespace engine
