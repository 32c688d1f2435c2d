/*
 * Converts between narrow and wide text, with UTF-8 as the narrow form whatever code page is
 * passed. Both functions check their arguments, settle the input length, convert into a temporary
 * string and leave it to CopyOut to report the size or fill the buffer. A failure returns 0 and
 * sets the last error.
 */
#include "win32/codepage.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "Text.h"
#include "win32/errors.h"

namespace {

// The converted text into the caller's buffer; a capacity of 0 asks for the
// size only.
template <class C>
int CopyOut(const std::basic_string<C>& text, C* dst, int capacity) {
    if (capacity == 0) return static_cast<int>(text.size());
    // Nothing is written when the text does not fit. No zero is added either, so a buffer of
    // exactly text.size() is enough.
    if (text.size() > static_cast<size_t>(capacity)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), dst);
    return static_cast<int>(text.size());
}

}  // namespace

extern "C" {

int MultiByteToWideChar(UINT, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
    if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means zero-terminated input, and the + 1 converts the zero as well: "ab"
    // with -1 passes on 3 bytes, with 2 only the letters.
    const size_t n = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const std::wstring wide = win32::detail::FromUtf8(std::string_view(lpMultiByteStr, n));
    return CopyOut(wide, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR, BOOL* lpUsedDefaultChar) {
    if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
    if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t n = cchWideChar < 0 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    const std::string narrow = win32::detail::ToUtf8(std::wstring_view(lpWideCharStr, n));
    return CopyOut(narrow, lpMultiByteStr, cbMultiByte);
}

}  // extern "C"
