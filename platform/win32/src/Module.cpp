/*
 * Implements the Win32 module calls on top of the ELF dynamic linker. A module handle is the
 * page-aligned start address of an object's first loadable segment, and Modules() takes a new list
 * of the loaded objects for each lookup. Loading also records the dlopen handle in g_loaded under
 * g_loadLock, because FreeLibrary is given nothing but the base address. Names from callers are
 * turned into host files on the way in, and host paths into Windows paths on the way out.
 */
#include "win32/module.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "Text.h"
#include "win32/errors.h"
#include "win32/hostpath.h"

namespace {
struct LoadedModule {
    HMODULE base;
    std::string hostPath;
};

std::string ExecutablePath() {
    char buf[PATH_MAX];
    // readlink does not terminate the string, so its length comes from n. A failed read gives an
    // empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Callback of dl_iterate_phdr, where returning 0 means carry on. Each object adds at most one
// entry, taken from its first PT_LOAD segment.
int CollectModule(dl_phdr_info* info, size_t, void* out) {
    std::string name = info->dlpi_name ? info->dlpi_name : "";
    // The linker reports the main program with an empty name, so its path is read from /proc.
    if (name.empty()) {
        name = ExecutablePath();
    } else if (name.find('/') == std::string::npos) {
        return 0;  // the kernel's virtual objects have no file
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
        const auto page = static_cast<ElfW(Addr)>(::sysconf(_SC_PAGESIZE));
        // Rounds the segment address down to its page: with 4096-byte pages, 0x1234 becomes
        // 0x1000. The result has to equal what BaseOfHandle returns, or a handle from LoadLibrary
        // would not be found in this list.
        const ElfW(Addr) start = info->dlpi_addr + (info->dlpi_phdr[i].p_vaddr & ~(page - 1));
        static_cast<std::vector<LoadedModule>*>(out)->push_back(
            {reinterpret_cast<HMODULE>(start), name});
        break;
    }
    return 0;
}

std::vector<LoadedModule> Modules() {
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(CollectModule, &modules);
    return modules;
}

std::string HostPathOf(HMODULE module) {
    const auto modules = Modules();
    // A null module means the main program, which dl_iterate_phdr visits first.
    if (!module) return modules.empty() ? ExecutablePath() : modules.front().hostPath;
    for (const auto& m : modules) {
        if (m.base == module) return m.hostPath;
    }
    return "";
}

// The Windows name of a loaded object: lib<name>.so is <name>.dll.
std::wstring WindowsModulePath(const std::string& hostPath) {
    std::wstring path = win32::WindowsPath(hostPath);
    const size_t slash = path.rfind(L'\\');
    // Without a backslash, npos + 1 wraps to 0 and the whole path is the name.
    const std::wstring name = path.substr(slash + 1);
    // More than 6 characters leaves at least one between "lib" and ".so". libfoo.so has 9, so 9 -
    // 6 = 3 are kept and it becomes foo.dll; libfoo.so.6 does not end in .so and keeps its name.
    if (name.size() > 6 && name.compare(0, 3, L"lib") == 0 &&
        name.compare(name.size() - 3, 3, L".so") == 0) {
        path = path.substr(0, slash + 1) + name.substr(3, name.size() - 6) + L".dll";
    }
    return path;
}

template <typename Char>
DWORD CopyTruncated(const std::basic_string<Char>& text, Char* buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The size includes the terminator. Five characters need size 6; with size 5, four are copied
    // and 5 is returned, which tells the caller that the text was cut. A full copy returns the
    // length without the terminator.
    if (text.size() >= size) {
        std::memcpy(buffer, text.data(), (size - 1) * sizeof(Char));
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
    return static_cast<DWORD>(text.size());
}

// Guards g_loaded only. It is not held across dlopen or dlclose, since a library's constructors or
// destructors may call back into these functions and would deadlock.
std::mutex g_loadLock;
std::vector<std::pair<HMODULE, void*>> g_loaded;  // LoadLibrary's handles, for FreeLibrary

HMODULE BaseOfHandle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
    Dl_info info{};
    // l_ld points at the object's dynamic section, an address inside its mapping, which lets
    // dladdr find the base.
    if (dladdr(reinterpret_cast<const void*>(map->l_ld), &info) == 0) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// A bare "<name>.dll" is looked for next to the executable, as on Windows,
// then by the dynamic linker, as lib<name>.so.
std::string LibraryFile(const std::wstring& path) {
    if (path.find_first_of(L"\\/:") != std::wstring::npos) return win32::HostFilePath(path);
    std::string name = win32::detail::ToUtf8(path);
    // foo.dll has 7 characters, so the first 3 are kept and give libfoo.so. The extension matches
    // in either case; a name without it is used as it stands.
    if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0) {
        name = "lib" + name.substr(0, name.size() - 4) + ".so";
    }
    const std::string exe = ExecutablePath();
    const std::string beside = exe.substr(0, exe.rfind('/') + 1) + name;
    return ::access(beside.c_str(), F_OK) == 0 ? beside : name;
}
}  // namespace

extern "C" {

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    const std::string host = HostPathOf(hModule);
    if (host.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyTruncated(WindowsModulePath(host), lpFilename, nSize);
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    const std::string host = HostPathOf(hModule);
    if (host.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    return CopyTruncated(win32::detail::ToUtf8(WindowsModulePath(host)), lpFilename, nSize);
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
    const auto modules = Modules();
    if (!lpModuleName) return modules.empty() ? nullptr : modules.front().base;
    const std::wstring wanted = lpModuleName;
    for (const auto& m : modules) {
        const std::wstring path = WindowsModulePath(m.hostPath);
        const std::wstring name = path.substr(path.rfind(L'\\') + 1);
        if (win32::detail::EqualNoCase(path, wanted) || win32::detail::EqualNoCase(name, wanted)) {
            return m.base;
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE, DWORD) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string file = LibraryFile(lpLibFileName);
    // dlopen takes an empty name for the main program, so an empty path is stopped here and counts
    // as not found.
    void* handle = file.empty() ? nullptr : dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    HMODULE base = BaseOfHandle(handle);
    std::lock_guard<std::mutex> lock(g_loadLock);
    // Repeated loads of one library add repeated entries. dlopen counts references, and each
    // FreeLibrary call gives back one.
    g_loaded.emplace_back(base, handle);
    return base;
}

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return LoadLibraryExW(lpLibFileName, nullptr, 0); }

BOOL FreeLibrary(HMODULE hLibModule) {
    void* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_loadLock);
        for (auto it = g_loaded.begin(); it != g_loaded.end(); ++it) {
            if (it->first == hLibModule) {
                handle = it->second;
                g_loaded.erase(it);
                break;
            }
        }
    }
    // A module that did not come from LoadLibrary, such as one linked at startup, has no entry and
    // cannot be freed.
    if (!handle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return dlclose(handle) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    // Values below 0x10000 are ordinals on Windows, not string pointers, and must not be read as
    // text.
    if (!lpProcName || reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* handle = nullptr;
    if (!hModule || hModule == GetModuleHandleW(nullptr)) {
        handle = dlopen(nullptr, RTLD_NOW);
    } else {
        const std::string host = HostPathOf(hModule);
        // RTLD_NOLOAD gives a handle only if the object is already loaded. It still takes a
        // reference, which the dlclose below returns.
        handle = host.empty() ? nullptr : dlopen(host.c_str(), RTLD_NOW | RTLD_NOLOAD);
    }
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(handle, lpProcName);
    dlclose(handle);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

BOOL EnumProcessModules(HANDLE hProcess, HMODULE* lphModule, DWORD cb, LPDWORD lpcbNeeded) {
    if (hProcess != GetCurrentProcess() || !lpcbNeeded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto modules = Modules();
    *lpcbNeeded = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    // The needed size is reported in full even when the buffer is small. With 8-byte handles, cb =
    // 20 has room for 2 entries, while 10 modules report 80 bytes.
    const size_t room = lphModule ? cb / sizeof(HMODULE) : 0;
    for (size_t i = 0; i < modules.size() && i < room; ++i) lphModule[i] = modules[i].base;
    return TRUE;
}

}  // extern "C"
