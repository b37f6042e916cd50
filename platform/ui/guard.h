// The exception guard: Qt must never see a C++ exception. Every slot connected to a signal is wrapped in
// guard(), every event override runs its body in runGuarded(). The silent abort (korva::Abort) ends the
// action quietly; any other exception goes to the installed handler.
#pragma once

#include <exception>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace korva::ui {

using ExceptionHandler = std::function<void(const std::exception &error)>;

// Installs the handler of every exception that reaches a guard (the error form's translator, once it
// exists) and returns the previous one. An empty handler restores the default, which shows the
// exception's technical message in an error box through showMessage().
ExceptionHandler setExceptionHandler(ExceptionHandler handler);

// Dispatches the exception being handled; call it only inside a catch block. Abort is dropped, a
// std::exception goes to the handler, anything else to the handler as an "unknown exception" error.
// If the handler itself throws, the default handler shows that second error; nothing escapes.
void handleCurrentException() noexcept;

// Runs fn; returns false when it ended with an exception (already handled).
template <typename Fn> bool runGuarded(Fn &&fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        handleCurrentException();
        return false;
    }
}

namespace detail {

template <typename Fn, typename Tuple, std::size_t... I> constexpr bool takesLeading(std::index_sequence<I...>)
{
    return std::is_invocable_v<Fn &, std::tuple_element_t<I, Tuple>...>;
}

// Calls fn with as many of the leading arguments as it takes, as Qt does for a slot with fewer parameters.
template <std::size_t N, typename Fn, typename Tuple> void callWithLeading(Fn &fn, Tuple &&args)
{
    using Args = std::remove_reference_t<Tuple>;
    if constexpr (takesLeading<Fn, Args>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            fn(std::get<I>(std::forward<Tuple>(args))...);
        }
        (std::make_index_sequence<N>{});
    } else if constexpr (N == 0) {
        static_assert(N != 0, "guard(): the handler cannot be called with the signal's arguments");
    } else {
        callWithLeading<N - 1>(fn, std::forward<Tuple>(args));
    }
}

} // namespace detail

// Wraps a handler for connect(): the result takes the signal's arguments (the handler may take fewer, as
// a slot may) and runs the handler under runGuarded.
//     connect(B_Novo, &QPushButton::clicked, this, guard([this] { B_NovoClick(); }));
template <typename Fn> auto guard(Fn fn)
{
    return [fn = std::move(fn)](auto &&...args) mutable {
        runGuarded([&] {
            detail::callWithLeading<sizeof...(args)>(fn, std::forward_as_tuple(std::forward<decltype(args)>(args)...));
        });
    };
}

} // namespace korva::ui
