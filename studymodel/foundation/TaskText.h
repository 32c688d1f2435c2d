#pragma once
// Helpers of the task-file reader that depend on the machine: decoding the
// file's UTF-8 and expanding "${CONFIGDIR}" with the native separator.
#include <string>

namespace qrd::detail {

// Strict UTF-8, shared with the toolkit: one U+FFFD per maximal invalid
// subpart, decoding going on at the next byte that can begin a sequence.
std::wstring DecodeUtf8(const std::string& bytes);

// A value whose first 12 units are exactly "${CONFIGDIR}" gets directory in
// their place, then every "/" in it becomes separator. Other values, and
// every value when directory is empty, stay as they are.
std::wstring ExpandConfigDir(const std::wstring& directory, const std::wstring& value,
                             wchar_t separator);

}  // namespace qrd::detail
