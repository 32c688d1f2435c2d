#include "win32/shell.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>

#include "Text.h"
#include "win32/errors.h"
#include "win32/hostpath.h"

namespace {
std::wstring UserName() {
    if (const char* user = std::getenv("USER"); user && *user) return win32::detail::FromUtf8(user);
    if (const passwd* pw = ::getpwuid(::getuid())) return win32::detail::FromUtf8(pw->pw_name);
    return L"user";
}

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
    if (!pszPath || folder.empty() || folder.size() >= MAX_PATH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string host = win32::HostPath(folder);
    std::error_code ec;
    if (fCreate) std::filesystem::create_directories(host, ec);
    if (!std::filesystem::is_directory(host, ec)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::wmemcpy(pszPath, folder.c_str(), folder.size() + 1);
    return TRUE;
}
}
