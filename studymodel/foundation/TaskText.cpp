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
    // Never more units than bytes.
    std::wstring out(bytes.size(), L'\0');
    wchar_t* to = out.data();
    const char* from = bytes.data();
    const char* const from_end = bytes.data() + bytes.size();
    while (from != from_end) {
        // ASCII decodes to itself; only the other sequences need the facet.
        if (static_cast<unsigned char>(*from) < 0x80) {
            *to++ = static_cast<wchar_t>(*from++);
            continue;
        }
        const char* run_end = from;
        while (run_end != from_end && static_cast<unsigned char>(*run_end) >= 0x80) ++run_end;
        while (from != run_end) {
            std::mbstate_t state{};
            const char* from_next = from;
            wchar_t* to_next = to;
            const auto result = facet.in(state, from, run_end, from_next, to,
                                         to + (run_end - from), to_next);
            const bool progressed = to_next != to;
            to = to_next;
            from = from_next;
            if (result == std::codecvt_base::ok || progressed) continue;
            // error, or a sequence cut off: one replacement, one byte on
            *to++ = kReplacement;
            ++from;
        }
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
