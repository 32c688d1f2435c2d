/*
 * Decodes UTF-8 through the toolkit and replaces a leading directory token in a value; the two
 * functions share no state.
 */
#include "foundation/TaskText.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "QRDUtf8.h"

namespace qrd::detail {

namespace {
constexpr std::wstring_view kConfigDirToken = L"${CONFIGDIR}";
}  // namespace

std::wstring DecodeUtf8(const std::string& bytes) {
    return qrd_toolkit::utf8::Decode(bytes.data(), bytes.data() + bytes.size());
}

std::wstring ExpandConfigDir(const std::wstring& directory, const std::wstring& value,
                             wchar_t separator) {
    if (directory.empty()) return value;
    // A value shorter than the token compares unequal, so substr below never starts past the end.
    if (value.compare(0, kConfigDirToken.size(), kConfigDirToken) != 0) return value;
    std::wstring expanded = directory + value.substr(kConfigDirToken.size());
    // Covers the directory's own slashes too: with separator '\', "C:/a" and "${CONFIGDIR}/b" give
    // "C:\a\b".
    std::replace(expanded.begin(), expanded.end(), L'/', separator);
    return expanded;
}

}  // namespace qrd::detail
