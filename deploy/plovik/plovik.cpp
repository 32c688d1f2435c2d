// Publishes the program's folder as the network share "TV_SIMULATION", or
// withdraws it:  plovik.exe bShare nMaxUsers
#include <cstdio>
#include <cwchar>
#include <string>

#include "win32/message.h"
#include "win32/module.h"
#include "win32/netshare.h"
#include "win32/process.h"
#include "win32/wcrt.h"
#include "win32/wmain.h"

namespace {
constexpr wchar_t kShareName[] = L"TV_SIMULATION";
constexpr wchar_t kRemark[] = L"Share TV SIMULATION";
constexpr DWORD kPathChars = 1024;
constexpr DWORD kCommandChars = 1024;
constexpr DWORD kNetWaitMs = 3000;

// Quotes one argument so that the platform's command-line rules give it back
// unchanged: quotes escaped, backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& text) {
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(2 * slashes, L'\\');
    return out + L"\"";
}

// The system's NET command, when the share service refused: started with its
// own argument vector (no shell), so the folder stays one argument.
bool ShareThroughNet(const std::wstring& folder) {
    wchar_t command[kCommandChars];
    if (swprintf_s(command, kCommandChars, L"NET SHARE %s=%s /GRANT:EVERYONE,READ", kShareName,
                   Quoted(folder).c_str()) < 0) {
        return false;  // the command would not fit
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, kNetWaitMs);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return waited == WAIT_OBJECT_0;
}

void Publish() {
    wchar_t path[kPathChars] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathChars);
    if (length == 0 || length >= kPathChars) return;
    wchar_t* cut = std::wcsrchr(path, L'\\');
    if (cut) *cut = 0;
    std::wstring name = kShareName, remark = kRemark;
    SHARE_INFO_2 info{};
    info.shi2_netname = name.data();
    info.shi2_type = STYPE_DISKTREE;
    info.shi2_remark = remark.data();
    info.shi2_permissions = 0;
    info.shi2_max_uses = SHI_USES_UNLIMITED;
    info.shi2_current_uses = 0;
    info.shi2_path = path;
    info.shi2_passwd = nullptr;
    DWORD parmErr = 0;
    if (NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&info), &parmErr) == NERR_Success) return;
    if (!ShareThroughNet(path)) {
        std::printf("Fail to Share TV_SIMULATION");
    }
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        MessageBoxW(nullptr, L"Usage: plovik.exe bShare nMaxUsers", L"plovik",
                    MB_ICONERROR | MB_SETFOREGROUND);
        std::printf("Usage: plovik.exe bShare nMaxUsers \n");
        return 0;
    }
    const int share = _wtoi(argv[1]);
    const int maxUsers = _wtoi(argv[2]);
    std::wstring name = kShareName;
    NetShareDel(nullptr, name.data(), 0);
    if (share == 0 || maxUsers <= 0) return 0;
    Publish();
    return 0;
}

WIN32_WMAIN
