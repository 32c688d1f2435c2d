#pragma once
// The conversion rules between attribute text and values. Numbers are parsed
// by lexical conversion, which reads with the classic locale, and written
// without the C library's locale, so a host that switches its numeric locale
// (or another thread doing so) changes neither.
#include <string>

namespace qrd::detail {

// Each reads the whole text and leaves value alone when it does not convert.
bool ParseIntText(const std::wstring& text, int& value);
bool ParseUIntText(const std::wstring& text, unsigned int& value);
bool ParseDoubleText(const std::wstring& text, double& value);
bool ParseStrictBoolText(const std::wstring& text, bool& value);

std::wstring FormatIntText(int value);
// "%.17g" with a decimal point; "nan", "inf", with "-" when the sign bit is set.
std::wstring FormatDoubleText(double value);

}  // namespace qrd::detail
