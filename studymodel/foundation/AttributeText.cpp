/*
 * Converts attribute texts to numbers and back, with one shared template behind the four parsers
 * and std::to_chars behind the formatters.
 */
#include "foundation/AttributeText.h"

#include <boost/lexical_cast/try_lexical_convert.hpp>

#include <charconv>
#include <cmath>

namespace qrd::detail {

namespace {

// Significant digits of every double written to the tree.
constexpr int kDoubleDigits = 17;

template <typename T>
bool Convert(const std::wstring& text, T& value) {
    // Converting into a local keeps a failed attempt from disturbing the caller's value.
    T converted{};
    if (!boost::conversion::try_lexical_convert(text, converted)) return false;
    value = converted;
    return true;
}

std::wstring Widen(const char* first, const char* last) { return std::wstring(first, last); }

}  // namespace

bool ParseIntText(const std::wstring& text, int& value) { return Convert(text, value); }
bool ParseUIntText(const std::wstring& text, unsigned int& value) { return Convert(text, value); }
bool ParseDoubleText(const std::wstring& text, double& value) { return Convert(text, value); }
bool ParseStrictBoolText(const std::wstring& text, bool& value) { return Convert(text, value); }

std::wstring FormatIntText(int value) {
    // The longest int text, -2147483648, has 11 characters, so to_chars cannot run out of room.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Widen(buffer, result.ptr);
}

std::wstring FormatDoubleText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? L"-nan" : L"nan";
    if (std::isinf(value)) return value < 0 ? L"-inf" : L"inf";
    // At 17 digits the longest result has 24 characters. 0.1 is written as 0.10000000000000001,
    // which parses back to the same double.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, kDoubleDigits);
    return Widen(buffer, result.ptr);
}

}  // namespace qrd::detail
