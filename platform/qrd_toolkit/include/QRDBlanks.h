#pragma once
// The blanks every reader of the toolkit and the model skips: the six the C
// locale's isspace names, whatever locale the host has set. Header-only, so
// the readers' loops inline it.
namespace qrd_toolkit::text {

template <typename Char>
constexpr bool IsBlank(Char c) {
    return c == Char(' ') || c == Char('\t') || c == Char('\n') || c == Char('\r') ||
           c == Char('\v') || c == Char('\f');
}

}  // namespace qrd_toolkit::text
