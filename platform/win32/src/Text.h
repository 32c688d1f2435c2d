// Text conversions of the platform layer: wide text is UTF-32 here, UTF-16 on
// the Windows side of stored data, UTF-8 for narrow text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace win32::detail {
std::vector<BYTE> ToUtf16Bytes(std::wstring_view text);
std::wstring FromUtf16Bytes(const BYTE* data, size_t size);
size_t Utf16Units(std::wstring_view text);
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);
std::wstring Upper(std::wstring_view text);
bool EqualNoCase(std::wstring_view a, std::wstring_view b);
// ':' + UTF-8 with blanks, controls and '%' as %XX: one word of a stored line.
std::string EscapeWord(std::wstring_view text);
// The elements of a path with "." and ".." resolved, joined by '\\'; ".."
// stops at the start. '\\' and '/' both separate; a trailing separator stays
// when elements remain.
std::wstring ResolveDots(std::wstring_view path);
// The text of a word written by EscapeWord; false for anything else.
bool UnescapeWord(std::string_view word, std::wstring& text);
// 0-15 for a hexadecimal digit, else -1.
int HexDigit(char c);
}  // namespace win32::detail
