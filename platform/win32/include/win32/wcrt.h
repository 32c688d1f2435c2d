// The wide C-runtime helpers with their Windows meaning. In a wide format, %s
// and %c take wide arguments and %S and %C narrow ones; %ls/%hs are explicit.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "win32/types.h"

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
WIN32_API int wcscpy_s(wchar_t* dest, size_t count, const wchar_t* src);
WIN32_API int wcscat_s(wchar_t* dest, size_t count, const wchar_t* src);
WIN32_API int strcpy_s(char* dest, size_t count, const char* src);
}
