#pragma once
// A callable held in place, never on the heap: for maps built many times per
// face pair (a patch's point at parameters) whose captures are too large for
// std::function's small buffer. A callable that does not fit fails to
// compile. Move-only; a call through a const holder may change the
// callable's own state (a map's cache of its last row), as std::function's
// does.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace vexil::detail {

template <class Signature, size_t Capacity>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& f) {
        Emplace(std::forward<F>(f));
    }
    InlineFunction(InlineFunction&& other) noexcept { Take(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction&
    operator=(F&& f) {
        Reset();
        Emplace(std::forward<F>(f));
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <class F>
    static constexpr Ops kOps = {
        [](void* f, Args&&... args) -> R {
            return (*static_cast<F*>(f))(std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept { ::new (to) F(std::move(*static_cast<F*>(from))); },
        [](void* f) noexcept { static_cast<F*>(f)->~F(); }};

    template <class F>
    void Emplace(F&& f) {
        using D = std::decay_t<F>;
        static_assert(sizeof(D) <= Capacity, "the callable's captures exceed the room held");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<D>, "moves must not throw");
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }
    void Take(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = other.ops_;
        other.Reset();
    }
    void Reset() noexcept {
        if (!ops_) return;
        ops_->destroy(storage_);
        ops_ = nullptr;
    }

    const Ops* ops_ = nullptr;
    alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
};

}  // namespace vexil::detail
