// The C-runtime helpers with their Windows meaning. In a wide format, %s and
// %c take wide arguments and %S and %C narrow ones, in a narrow format the
// other way round; %ls/%hs are explicit. %ld is a 32-bit LONG, %I64d and %lld
// 64 bits; %n is refused.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "win32/types.h"

constexpr size_t _TRUNCATE = static_cast<size_t>(-1);

extern "C" {
WIN32_API int _wtoi(const wchar_t* str);
WIN32_API wchar_t* _wcsupr(wchar_t* str);
WIN32_API wchar_t* _wcslwr(wchar_t* str);
WIN32_API int _wcsicmp(const wchar_t* a, const wchar_t* b);
WIN32_API int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
WIN32_API int _stricmp(const char* a, const char* b);
// Allocated with malloc; the caller frees it with free.
WIN32_API wchar_t* _wcsdup(const wchar_t* str);
// path is a Windows path; mode 0 asks for existence.
WIN32_API int _waccess(const wchar_t* path, int mode);
// Formats into count characters; a text that does not fit leaves an empty
// buffer and returns -1.
WIN32_API int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...);
WIN32_API int vswprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
// Characters the formatted text needs, without the zero.
WIN32_API int _vscwprintf(const wchar_t* format, va_list args);
// Formats at most count bytes (narrow text is UTF-8) into sizeOfBuffer bytes
// with the zero. With count _TRUNCATE a text that does not fit is cut at a
// character boundary and -1 returned; otherwise, and for a format that
// cannot be rendered, the buffer is left empty and -1 returned.
WIN32_API int _vsnprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format,
                           va_list args);
WIN32_API int wcscpy_s(wchar_t* dest, size_t count, const wchar_t* src);
WIN32_API int wcscat_s(wchar_t* dest, size_t count, const wchar_t* src);
WIN32_API int strcpy_s(char* dest, size_t count, const char* src);
}
