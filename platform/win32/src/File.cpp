/*
 * Creates folders and reads or changes the current one, translating between Windows paths and host
 * folders. The narrow functions convert to or from UTF-8 around the same helpers as the wide ones.
 */
#include "win32/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "Machine.h"
#include "Text.h"
#include "win32/errors.h"
#include "win32/hostpath.h"

namespace {
template <typename Char>
DWORD CopyOrNeed(const std::basic_string<Char>& text, Char* buffer, DWORD size) {
    // The two results differ by the zero: for a text of 3, a size of 3 returns the 4 needed, while
    // a size of 4 copies and returns 3. A result below the size means success.
    if (!buffer || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
    return static_cast<DWORD>(text.size());
}

std::wstring CurrentFolder() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? win32::WindowsPath(buf) : std::wstring();
}

// The current folder belongs to the whole process, so a change affects other threads and how
// HostPath resolves relative paths.
BOOL ChangeFolder(const std::wstring& path) {
    const std::string host = win32::HostPath(path);
    if (host.empty() || ::chdir(host.c_str()) != 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
}  // namespace

extern "C" {

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    // mkdir makes only the last folder of a path, so the drive must exist before it runs.
    win32::detail::EnsureMachine();
    const std::string host = lpPathName ? win32::HostPath(lpPathName) : std::string();
    // Covers a null path as well as a network path, which HostPath maps to empty text.
    if (host.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (::mkdir(host.c_str(), 0755) == 0) return TRUE;
    SetLastError(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                 : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                   : ERROR_ACCESS_DENIED);
    return FALSE;
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
    return CopyOrNeed(CurrentFolder(), lpBuffer, nBufferLength);
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    // The length counts UTF-8 bytes here, not characters.
    return CopyOrNeed(win32::detail::ToUtf8(CurrentFolder()), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
    return lpPathName ? ChangeFolder(lpPathName) : FALSE;
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
    return lpPathName ? ChangeFolder(win32::detail::FromUtf8(lpPathName)) : FALSE;
}

}  // extern "C"
