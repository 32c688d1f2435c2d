#include "win32/hostpath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cwctype>
#include <filesystem>

#include "Text.h"

namespace win32 {
namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Mapping a path creates nothing: a drive's folder exists once the machine
// has been set up (EnsureMachine) or a test made it.
std::string DriveFolder(wchar_t letter) {
    const auto lower = static_cast<char>(std::towlower(static_cast<wint_t>(letter)));
    if (lower == 'z') return "";
    return Root() + "/drive_" + lower;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::string CurrentHostFolder() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Strips prefix from path when path lies below it (or is it).
bool StripPrefix(const std::string& path, std::string prefix, std::string& rest) {
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (path.compare(0, prefix.size(), prefix) != 0) return false;
    if (path.size() > prefix.size() && path[prefix.size()] != '/') return false;
    rest = path.substr(prefix.size());
    return true;
}
}  // namespace

std::string Root() {
    std::string root = Env("WIN32_ROOT");
    if (!root.empty()) return root;
    std::string state = Env("XDG_STATE_HOME");
    if (state.empty()) state = Env("HOME") + "/.local/state";
    return state + "/win32";
}

std::string HostPath(const std::wstring& windowsPath) {
    const auto& p = windowsPath;
    std::wstring drive;  // the drive letter, or empty for a path relative to the current folder
    std::wstring rest;
    if (p.size() >= 2 && p[1] == L':' && std::iswalpha(static_cast<wint_t>(p[0]))) {
        drive = p.substr(0, 1);
        rest = p.substr(2);
    } else if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) {
        return "";  // network path
    } else if (!p.empty() && IsSeparator(p[0])) {
        drive = WindowsPath(CurrentHostFolder()).substr(0, 1);  // the current drive
        rest = p;
    } else {
        const std::wstring cwd = WindowsPath(CurrentHostFolder());
        if (cwd.empty() || std::towlower(static_cast<wint_t>(cwd[0])) == L'z') {
            // The host resolves it as Windows would: ".." stops at "/".
            std::string out = detail::ToUtf8(p);
            for (auto& c : out) {
                if (c == '\\') c = '/';
            }
            return out;
        }
        drive = cwd.substr(0, 1);
        rest = cwd.substr(2) + L"\\" + p;
    }
    // "." and ".." are resolved on the Windows path and stop at the drive's
    // root, so no path leaves its drive.
    std::wstring resolved = L"\\" + detail::ResolveDots(rest);
    std::string out = DriveFolder(drive[0]) + detail::ToUtf8(resolved);
    for (auto& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string HostFilePath(const std::wstring& windowsPath) {
    std::string host = HostPath(windowsPath);
    if (host.empty() || Exists(host)) return host;
    constexpr std::string_view kDll = ".dll";
    const size_t slash = host.rfind('/');
    std::string name = host.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.size() <= kDll.size()) return host;
    std::string ext = name.substr(name.size() - kDll.size());
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != kDll) return host;
    std::string lib = host.substr(0, slash == std::string::npos ? 0 : slash + 1) + "lib" +
                      name.substr(0, name.size() - kDll.size()) + ".so";
    return Exists(lib) ? lib : host;
}

std::wstring WindowsPath(const std::string& hostPath) {
    std::string abs = hostPath;
    if (abs.empty() || abs[0] != '/') abs = CurrentHostFolder() + "/" + abs;
    std::string rest;
    std::wstring drive = L"Z:";
    const std::string driveC = Root() + "/drive_c";
    char real[PATH_MAX];
    if (StripPrefix(abs, driveC, rest) ||
        (realpath(driveC.c_str(), real) && StripPrefix(abs, real, rest))) {
        drive = L"C:";
    } else {
        rest = abs;
    }
    std::wstring out = drive + detail::FromUtf8(rest);
    for (auto& c : out) {
        if (c == L'/') c = L'\\';
    }
    if (out.size() == 2) out += L'\\';
    return out;
}
std::wstring WideText(const std::string& hostText) { return detail::FromUtf8(hostText); }

std::string HostText(const std::wstring& wideText) { return detail::ToUtf8(wideText); }
}  // namespace win32
