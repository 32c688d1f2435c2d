/*
 * Turns a registry path into a text listing and prints it. RunReg passes its single argument to
 * DumpRegistryTree, which splits off the computer, hive and sub-key, opens the key and lets
 * DumpKey walk it recursively. Each level appends to the same output string, with DataText
 * formatting the values. Nothing is printed until the whole walk is done, so a path that cannot be
 * opened leaves standard output empty.
 */
#include "RegDump.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "win32/hostpath.h"
#include "win32/registry.h"
#include "win32/wcrt.h"

namespace win32::tools {
namespace {
constexpr DWORD kNameChars = 16384;

struct Hive {
    const wchar_t* shortName;
    const wchar_t* longName;
    HKEY key;
};

const Hive kHives[] = {
    {L"HKLM", L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKCU", L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKCR", L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKU", L"HKEY_USERS", HKEY_USERS},
};

const wchar_t* TypeName(DWORD type) {
    switch (type) {
        case REG_SZ: return L"REG_SZ";
        case REG_EXPAND_SZ: return L"REG_EXPAND_SZ";
        case REG_BINARY: return L"REG_BINARY";
        case REG_DWORD: return L"REG_DWORD";
        case REG_MULTI_SZ: return L"REG_MULTI_SZ";
        case REG_QWORD: return L"REG_QWORD";
        default: return L"REG_NONE";
    }
}

std::wstring DataText(DWORD type, const std::vector<BYTE>& data, DWORD size) {
    wchar_t hex[24];
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
        const auto* text = reinterpret_cast<const wchar_t*>(data.data());
        // The bound keeps the scan inside the vector even when the stored text has no terminator.
        return std::wstring(text, wcsnlen(text, data.size() / sizeof(wchar_t)));
    }
    // On a little-endian host the bytes 10 00 00 00 print as 0x10. A REG_DWORD of another size
    // falls through to the byte dump, as REG_QWORD does.
    if (type == REG_DWORD && size == 4) {
        DWORD v = 0;
        std::memcpy(&v, data.data(), 4);
        swprintf_s(hex, 24, L"0x%x", v);
        return hex;
    }
    std::wstring out;
    // Counts to the reported size because DumpKey's buffer is more than twice as long; its padding
    // would otherwise show up as extra 00 pairs.
    for (DWORD i = 0; i < size; ++i) {
        swprintf_s(hex, 24, L"%02X", data[i]);
        out += hex;
    }
    return out;
}

void DumpKey(HKEY key, const std::wstring& name, std::wstring& out) {
    out += name + L"\n";
    std::vector<wchar_t> valueName(kNameChars);
    for (DWORD i = 0;; ++i) {
        // The first call gets only the type and size, and the second fetches the data into a
        // buffer made to fit. Any failure ends the value list, not just the end of the
        // enumeration.
        DWORD chars = kNameChars, type = 0, size = 0;
        if (RegEnumValueW(key, i, valueName.data(), &chars, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            break;
        }
        // Wide strings take more room here than the size reported for them.
        std::vector<BYTE> data(static_cast<size_t>(size) * 2 + sizeof(wchar_t), 0);
        // A reported size of 8 gives 16 bytes plus one wchar_t; room tells the call this real
        // capacity.
        DWORD room = static_cast<DWORD>(data.size());
        // The first call replaced chars with the name's length, so the full capacity has to be
        // given again.
        chars = kNameChars;
        if (RegEnumValueW(key, i, valueName.data(), &chars, nullptr, &type, data.data(), &room) !=
            ERROR_SUCCESS) {
            break;
        }
        const std::wstring shown = chars == 0 ? L"(Default)" : std::wstring(valueName.data(), chars);
        out += L"    " + shown + L"    " + TypeName(type) + L"    " + DataText(type, data, size) + L"\n";
    }
    out += L"\n";
    std::vector<wchar_t> subName(kNameChars);
    for (DWORD i = 0;; ++i) {
        DWORD chars = kNameChars;
        if (RegEnumKeyExW(key, i, subName.data(), &chars, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        const std::wstring sub(subName.data(), chars);
        HKEY child = nullptr;
        // A sub-key that cannot be opened is left out and the walk goes on with its siblings.
        if (RegOpenKeyExW(key, sub.c_str(), 0, KEY_READ, &child) == ERROR_SUCCESS) {
            DumpKey(child, name + L"\\" + sub, out);
            RegCloseKey(child);
        }
    }
}
}  // namespace

bool DumpRegistryTree(const std::wstring& keyPath, std::wstring& out) {
    std::wstring path = keyPath;
    std::wstring computer;
    if (path.compare(0, 2, L"\\\\") == 0) {
        const size_t end = path.find(L'\\', 2);
        // For \\PC\HKLM\Software, end is 4, so computer becomes PC and path becomes HKLM\Software.
        // With no further backslash the path is empty, matches no hive and gives false.
        computer = path.substr(2, end == std::wstring::npos ? std::wstring::npos : end - 2);
        path = end == std::wstring::npos ? L"" : path.substr(end + 1);
    }
    const size_t slash = path.find(L'\\');
    const std::wstring hiveName = path.substr(0, slash);
    const std::wstring subKey = slash == std::wstring::npos ? L"" : path.substr(slash + 1);
    for (const Hive& hive : kHives) {
        if (_wcsicmp(hiveName.c_str(), hive.shortName) != 0 &&
            _wcsicmp(hiveName.c_str(), hive.longName) != 0) {
            continue;
        }
        HKEY root = hive.key;
        if (!computer.empty() && RegConnectRegistryW(computer.c_str(), hive.key, &root) != ERROR_SUCCESS) {
            return false;
        }
        HKEY key = nullptr;
        const LONG rc = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key);
        // Only a root obtained from RegConnectRegistryW is closed, never a predefined hive. This
        // comes before the result check so that a failed open releases it too.
        if (root != hive.key) RegCloseKey(root);
        if (rc != ERROR_SUCCESS) return false;
        // The heading uses the long hive name even when the short one was typed.
        std::wstring shown = (computer.empty() ? L"" : L"\\\\" + computer + L"\\") + hive.longName;
        if (!subKey.empty()) shown += L"\\" + subKey;
        DumpKey(key, shown, out);
        RegCloseKey(key);
        return true;
    }
    return false;
}

int RunReg(const std::vector<std::wstring>& args) {
    if (args.size() != 1) {
        std::fputs("Usage: reg [\\\\COMPUTER\\]HIVE[\\key]\n", stderr);
        return 1;
    }
    std::wstring text;
    if (!DumpRegistryTree(args[0], text)) {
        std::fputs("ERROR: The system was unable to find the specified registry key or value.\n", stderr);
        return 1;
    }
    std::fputs(HostText(text).c_str(), stdout);
    return 0;
}

}  // namespace win32::tools
