// Hooks of the Windows personality for tests only: recorded message boxes,
// registry observers and injected faults, the live system-string count, the
// share table and the computers a test may reach.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/netshare.h"
#include "win32/types.h"

namespace win32_test {

struct MessageBoxRecord {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};
WIN32_API std::vector<MessageBoxRecord> MessageBoxes();
WIN32_API void ClearMessageBoxes();
// null restores the default button as the answer.
WIN32_API void SetMessageBoxAnswer(std::function<int(const MessageBoxRecord&)> answer);
WIN32_API void SetActiveWindow(HWND window);

// System strings allocated and not yet freed in this process.
WIN32_API long LiveSysStrings();

struct RegistryWrite {
    std::wstring computer;
    std::wstring key;  // full path from the hive, e.g. HKEY_LOCAL_MACHINE\SOFTWARE\...
    std::wstring value;  // empty for the default value
    DWORD type;
    std::vector<BYTE> data;  // as stored: strings in UTF-16LE
};
// Called for every value written; null removes the observer.
WIN32_API void SetRegistryWriteObserver(std::function<void(const RegistryWrite&)> observer);

enum class RegistryCall { CreateKey, SetValue, DeleteKey, DeleteValue };
// The nth call (1 = the next one) of that kind fails with error; 0 clears it.
WIN32_API void FailRegistryCall(RegistryCall call, int nth, LONG error = ERROR_ACCESS_DENIED);
WIN32_API void ClearRegistryFaults();
// The next write of a registry store stops the process (_exit) halfway
// through writing its temporary file, as a crash would.
WIN32_API void CrashInNextStoreWrite();

// Makes a remote computer known (its hives reachable by name).
WIN32_API void AddComputer(const std::wstring& name);

struct ShareRecord {
    std::wstring netname;
    DWORD type;
    std::wstring remark;
    DWORD permissions;
    DWORD max_uses;
    DWORD current_uses;
    std::wstring path;
    std::wstring passwd;
};
// The share table; empty when it cannot be read.
WIN32_API std::vector<ShareRecord> Shares();
// NetShareAdd fails with status in this process; NERR_Success clears it.
WIN32_API void FailNetShareAdd(NET_API_STATUS status);

}  // namespace win32_test
