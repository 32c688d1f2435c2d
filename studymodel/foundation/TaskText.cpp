#include "foundation/TaskText.h"

#include <boost/filesystem/detail/utf8_codecvt_facet.hpp>

#include <algorithm>
#include <cwchar>
#include <string_view>

namespace qrd::detail {

namespace {
constexpr std::wstring_view kConfigDirToken = L"${CONFIGDIR}";
constexpr wchar_t kReplacement = 0xFFFD;
}  // namespace

std::wstring DecodeUtf8(const std::string& bytes) {
    // The facet is owned here, not by a locale.
    boost::filesystem::detail::utf8_codecvt_facet facet(1);
    std::wstring out(bytes.size(), L'\0');
    const char* from = bytes.data();
    const char* const from_end = bytes.data() + bytes.size();
    wchar_t* to = out.data();
    wchar_t* const to_end = out.data() + out.size();
    std::mbstate_t state{};
    while (from != from_end) {
        const char* from_next = from;
        wchar_t* to_next = to;
        const auto result = facet.in(state, from, from_end, from_next, to, to_end, to_next);
        to = to_next;
        from = from_next;
        if (result == std::codecvt_base::ok || from == from_end) break;
        // error or a sequence cut off at the end: one replacement, one byte on
        *to++ = kReplacement;
        ++from;
        state = std::mbstate_t{};
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::wstring ExpandConfigDir(const std::wstring& directory, const std::wstring& value,
                             wchar_t separator) {
    if (directory.empty()) return value;
    if (value.compare(0, kConfigDirToken.size(), kConfigDirToken) != 0) return value;
    std::wstring expanded = directory + value.substr(kConfigDirToken.size());
    std::replace(expanded.begin(), expanded.end(), L'/', separator);
    return expanded;
}

}  // namespace qrd::detail
