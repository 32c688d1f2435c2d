/*
 * Checks and edits Windows paths; only the existence test touches the file system, by way of the
 * mapped host path.
 */
#include "win32/path.h"

#include <unistd.h>

#include <cwchar>
#include <string>

#include "Text.h"
#include "win32/hostpath.h"

extern "C" {

BOOL PathFileExistsW(LPCWSTR pszPath) {
    if (!pszPath) return FALSE;
    const std::string host = win32::HostFilePath(pszPath);
    return !host.empty() && ::access(host.c_str(), F_OK) == 0 ? TRUE : FALSE;
}

// Removes "." and ".." elements as text, keeping the root.
BOOL PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath) {
    if (!pszBuf || !pszPath) return FALSE;
    std::wstring path = pszPath;
    std::wstring root;
    if (path.size() >= 2 && path[1] == L':') {
        root = path.substr(0, 2);
        path.erase(0, 2);
    }
    if (!path.empty() && path[0] == L'\\') {
        root += L'\\';
        path.erase(0, 1);
    }
    std::wstring out = root + win32::detail::ResolveDots(path);
    if (out.empty()) out = L"\\";
    if (out.size() >= MAX_PATH) {
        pszBuf[0] = 0;
        return FALSE;
    }
    std::wmemcpy(pszBuf, out.c_str(), out.size() + 1);
    return TRUE;
}

LPWSTR PathAddBackslashW(LPWSTR pszPath) {
    if (!pszPath) return nullptr;
    const size_t n = std::wcslen(pszPath);
    if (n > 0 && pszPath[n - 1] == L'\\') return pszPath + n;
    // The caller's buffer is taken to hold MAX_PATH characters, so the added backslash and
    // terminator must fit in that.
    if (n + 1 >= MAX_PATH) return nullptr;
    pszPath[n] = L'\\';
    pszPath[n + 1] = 0;
    return pszPath + n + 1;
}

}  // extern "C"
