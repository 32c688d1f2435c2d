/*
 * Answers requests for three special folders with Windows-style paths under C:, after checking
 * that the matching host folder exists. EnsureMachine lays out the drive's standard folders on
 * first use, and both it and FolderOf build on UserName, so the folders created and the paths
 * returned agree as long as the user name stays the same.
 */
#include "win32/shell.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>

#include "Machine.h"
#include "Text.h"
#include "win32/errors.h"
#include "win32/hostpath.h"

namespace win32::detail {
// USER comes first, then the account database, then a fixed name, so the result is not empty for
// lack of an environment.
std::wstring UserName() {
    if (const char* user = std::getenv("USER"); user && *user) return FromUtf8(user);
    if (const passwd* pw = ::getpwuid(::getuid())) return FromUtf8(pw->pw_name);
    return L"user";
}

void EnsureMachine() {
    const std::string driveC = Root() + "/drive_c";
    std::error_code ec;
    // An existing drive is left as it is, even if some standard folders are missing.
    if (std::filesystem::exists(driveC, ec)) return;  // set up before, or made by hand
    const std::string user = ToUtf8(UserName());
    for (const std::string& folder : {driveC + "/ProgramData", driveC + "/users/" + user + "/AppData/Roaming",
                                      driveC + "/users/" + user + "/AppData/Local"}) {
        std::filesystem::create_directories(folder, ec);
    }
}
}  // namespace win32::detail

namespace {
using win32::detail::UserName;

std::wstring FolderOf(int csidl) {
    switch (csidl) {
        case CSIDL_APPDATA:
            return L"C:\\users\\" + UserName() + L"\\AppData\\Roaming";
        case CSIDL_LOCAL_APPDATA:
            return L"C:\\users\\" + UserName() + L"\\AppData\\Local";
        case CSIDL_COMMON_APPDATA:
            return L"C:\\ProgramData";
        default:
            return L"";
    }
}
}  // namespace

extern "C" {
BOOL SHGetSpecialFolderPathW(HWND, LPWSTR pszPath, int csidl, BOOL fCreate) {
    const std::wstring folder = FolderOf(csidl);
    // FolderOf returns an empty text for an unknown csidl. The size test keeps room for the
    // terminator within MAX_PATH characters.
    if (!pszPath || folder.empty() || folder.size() >= MAX_PATH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Must precede the directory test, or a first call without fCreate would not find the standard
    // folders.
    win32::detail::EnsureMachine();
    const std::string host = win32::HostPath(folder);
    std::error_code ec;
    if (fCreate) std::filesystem::create_directories(host, ec);
    // Also catches a failed creation, whose error code is not examined.
    if (!std::filesystem::is_directory(host, ec)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::wmemcpy(pszPath, folder.c_str(), folder.size() + 1);
    return TRUE;
}
}
