// The persistent registry of one computer: a tree of keys kept in a file under
// $WIN32_ROOT/registry/<COMPUTER>/. Every change rewrites the file atomically
// (temporary file, then rename) under an exclusive lock shared by all
// processes; readers take the lock shared.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/types.h"

namespace win32::detail {

struct RegValue {
    std::wstring name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegNode {
    std::wstring name;
    std::vector<RegValue> values;  // in the order of creation
    std::map<std::wstring, std::unique_ptr<RegNode>> children;  // by upper-case name

    RegNode* Child(const std::wstring& childName) const;
    RegNode& AddChild(const std::wstring& childName);
    RegValue* Value(const std::wstring& valueName);
    // Walks a path of key names from this node; null when a key is missing.
    RegNode* Find(const std::vector<std::wstring>& path);
};

class RegistryStore {
public:
    // fn reads the hives; the result is fn's, or an error when the store
    // cannot be read.
    static LONG Read(const std::wstring& computer, const std::function<LONG(RegNode&)>& fn);
    // fn may change the hives and sets changed when it did; the store is then
    // written back.
    static LONG Update(const std::wstring& computer,
                       const std::function<LONG(RegNode&, bool& changed)>& fn);
    // Whether a computer's store exists (the local one always does).
    static bool Known(const std::wstring& computer);
    static void Create(const std::wstring& computer);
    static void CrashInNextWrite();
};

std::wstring LocalComputerName();
// What a computer name can hold: letters, digits, '-', '_' and '.' (not
// first), 1 to 63 characters. Only such names reach the file system.
bool IsComputerName(std::wstring_view name);

}  // namespace win32::detail
