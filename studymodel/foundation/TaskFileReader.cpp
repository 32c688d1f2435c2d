// The task-file reader of CQRDProjectSettings. The format looks like markup but
// is read by three attribute markers and blank-delimited words, leniently: it
// never rejects an opened text and keeps whatever it could read.
#include <boost/filesystem/detail/utf8_codecvt_facet.hpp>
#include <boost/filesystem/fstream.hpp>

#include <sstream>

#include "foundation/TaskText.h"
#include "foundation/CQRDProjectSettings.h"

namespace qrd::detail {

namespace {

constexpr std::wstring_view kIndexMarker = L"index=\"";
constexpr std::wstring_view kSizeMarker = L"size=\"";
constexpr std::wstring_view kValueMarker = L"value=\"";
constexpr std::wstring_view kRootEndTag = L"/settings";

// Bad input must not exhaust memory or the stack: an element whose index is
// negative or above kMaxChildIndex, whose index would add more empty entries
// than are left of kMaxPaddingEntries in this load, or that lies deeper than
// kMaxNestingDepth levels below the root is read and dropped (the tree is
// copied and freed recursively, so its depth is bounded). A list reserves at
// most kMaxListReserve values up front and grows as its words are read.
constexpr int kMaxChildIndex = 1000000;
constexpr std::size_t kMaxNestingDepth = 256;
constexpr std::size_t kMaxPaddingEntries = kMaxChildIndex + 1;
constexpr int kMaxListReserve = 4096;
constexpr std::size_t kReadChunk = 1 << 16;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

// The integer after a marker, read as stream extraction of an int reads it:
// blanks skipped, an optional sign, digits; 0 without digits; clamped to the
// int range on overflow.
int ReadMarkerInt(const std::wstring& tag, std::size_t pos) {
    while (pos < tag.size() && IsBlank(tag[pos])) ++pos;
    bool negative = false;
    if (pos < tag.size() && (tag[pos] == L'+' || tag[pos] == L'-')) negative = tag[pos++] == L'-';
    long long value = 0;
    bool any = false;
    for (; pos < tag.size() && tag[pos] >= L'0' && tag[pos] <= L'9'; ++pos) {
        any = true;
        if (value <= 2147483648LL) value = value * 10 + (tag[pos] - L'0');
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483648LL) return -2147483647 - 1;
    return static_cast<int>(value);
}

}  // namespace

// A wide text read the way the reader reads a stream: a read past the end
// fails, and a failed cursor stays failed.
class TaskTextCursor {
public:
    explicit TaskTextCursor(std::wstring_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    bool Failed() const { return m_failed; }

    bool Get(wchar_t& c) {
        if (m_p == m_end) {
            m_failed = true;
            return false;
        }
        c = *m_p++;
        return true;
    }

    void SkipLine() {
        if (m_p == m_end) {
            m_failed = true;
            return;
        }
        while (m_p != m_end && *m_p++ != L'\n') {
        }
    }

    // Skips up to and including the next "<"; false at the end of input.
    bool SkipToTag() {
        wchar_t c;
        while (Get(c))
            if (c == L'<') return true;
        return false;
    }

    // Reads one tag text up to the first ">" outside double quotes; a line feed
    // inside quotes cuts it just after its last quote.
    void ReadTagText(std::wstring& tag) {
        tag.clear();
        bool in_quotes = false;
        wchar_t c;
        while (Get(c)) {
            if (c == L'>' && !in_quotes) return;
            if (c == L'\n' && in_quotes) {
                tag.erase(tag.rfind(L'"') + 1);
                return;
            }
            tag += c;
            if (c == L'"') in_quotes = !in_quotes;
        }
    }

    // One blank-delimited word; false (and failed) when only blanks are left.
    bool ReadWord(std::wstring& word) {
        while (m_p != m_end && IsBlank(*m_p)) ++m_p;
        if (m_p == m_end) {
            m_failed = true;
            return false;
        }
        const wchar_t* first = m_p;
        while (m_p != m_end && !IsBlank(*m_p)) ++m_p;
        word.assign(first, m_p);
        return true;
    }

    // Entries of empty nodes the reader may still add to grow child lists.
    std::size_t paddingLeft = kMaxPaddingEntries;

private:
    const wchar_t* m_p;
    const wchar_t* m_end;
    bool m_failed = false;
};

namespace {

std::wstring ElementName(const std::wstring& tag) {
    std::size_t first = 0;
    while (first < tag.size() && IsBlank(tag[first])) ++first;
    std::size_t last = first;
    while (last < tag.size() && !IsBlank(tag[last])) ++last;
    return tag.substr(first, last - first);
}

// The entry of name, created when absent; the key is built only then.
template <typename Map>
typename Map::mapped_type& Entry(Map& map, const std::wstring& name) {
    const auto it = map.find(name.c_str());
    if (it != map.end()) return it->second;
    // A name holding a NUL unit is keyed by its text before it, as it is looked up.
    return map.emplace(CQRDString(name.c_str()), typename Map::mapped_type()).first->second;
}

void ReadArrayValues(TaskTextCursor& in, std::vector<std::wstring>& list, int count,
                     const std::wstring& directory) {
    list.reserve(list.size() + static_cast<std::size_t>(std::min(count, kMaxListReserve)));
    std::wstring word;
    for (int k = 0; k < count && in.ReadWord(word); ++k)
        list.push_back(CQRDProjectSettings::ExpandConfigDir(directory, word));
}

}  // namespace

}  // namespace qrd::detail

using qrd::detail::TaskTextCursor;

std::wstring CQRDProjectSettings::ExpandConfigDir(const std::wstring& directory,
                                                  const std::wstring& value) {
    return qrd::detail::ExpandConfigDir(directory, value,
                                        boost::filesystem::path::preferred_separator);
}

int CQRDProjectSettings::ParseIndexAttribute(const std::wstring& tag) {
    const std::size_t at = tag.find(qrd::detail::kIndexMarker);
    return at == std::wstring::npos ? 0
                                    : qrd::detail::ReadMarkerInt(tag, at + qrd::detail::kIndexMarker.size());
}

int CQRDProjectSettings::ParseSizeAttribute(const std::wstring& tag) {
    const std::size_t at = tag.find(qrd::detail::kSizeMarker);
    return at == std::wstring::npos ? -1
                                    : qrd::detail::ReadMarkerInt(tag, at + qrd::detail::kSizeMarker.size());
}

std::wstring CQRDProjectSettings::ParseValueAttribute(const std::wstring& tag,
                                                      const std::wstring& directory) {
    const std::size_t at = tag.find(qrd::detail::kValueMarker);
    if (at == std::wstring::npos) return ExpandConfigDir(directory, std::wstring());
    std::wstring value = tag.substr(at + qrd::detail::kValueMarker.size());
    const std::size_t line_end = value.find(L'\n');
    if (line_end != std::wstring::npos) value.erase(line_end);
    const std::size_t quote = value.rfind(L'"');
    if (quote != std::wstring::npos) value.erase(quote);
    return ExpandConfigDir(directory, value);
}

// Reads elements into this node until endTag or the end of input. Iterative,
// with one frame per open element; a frame without a node reads its content
// and drops it.
void CQRDProjectSettings::ReadNode(TaskTextCursor& in, const std::wstring& endTag,
                                   const std::wstring& directory) {
    struct Frame {
        CQRDProjectSettings* node;  // null: content is read and dropped
        std::wstring endTag;
    };
    std::vector<Frame> open;
    ClearContent();
    open.push_back(Frame{this, endTag});
    std::wstring tag;
    std::wstring word;
    std::vector<std::wstring> dropped_values;
    while (!open.empty() && !in.Failed()) {
        if (!in.SkipToTag()) return;
        in.ReadTagText(tag);
        if (tag == open.back().endTag) {
            open.pop_back();
            continue;
        }
        CQRDProjectSettings* node = open.back().node;
        const std::wstring name = qrd::detail::ElementName(tag);
        if (tag.find(qrd::detail::kIndexMarker) != std::wstring::npos) {
            open.push_back(Frame{nullptr, L"/" + name});
            const int index = ParseIndexAttribute(tag);
            if (!node || index < 0 || index > qrd::detail::kMaxChildIndex ||
                open.size() > qrd::detail::kMaxNestingDepth)
                continue;
            const auto found = node->m_children.find(name.c_str());
            const std::size_t have = found == node->m_children.end() ? 0 : found->second.size();
            const std::size_t wanted = static_cast<std::size_t>(index) + 1;
            const std::size_t padding = wanted > have ? wanted - have : 0;
            if (padding > in.paddingLeft) continue;
            std::vector<CQRDProjectSettings>& list = found == node->m_children.end()
                                                         ? qrd::detail::Entry(node->m_children, name)
                                                         : found->second;
            in.paddingLeft -= padding;
            if (padding) list.resize(wanted);
            CQRDProjectSettings& child = list[static_cast<std::size_t>(index)];
            child.ClearContent();
            open.back().node = &child;
            continue;
        }
        const int size = ParseSizeAttribute(tag);
        if (size >= 0) {
            std::vector<std::wstring>& list =
                node ? qrd::detail::Entry(node->m_arrayAttributes, name) : dropped_values;
            qrd::detail::ReadArrayValues(in, list, size, directory);
            dropped_values.clear();
            in.ReadWord(word);  // the list's closing tag
        } else if (node) {
            qrd::detail::Entry(node->m_attributes, name) = ParseValueAttribute(tag, directory);
        }
    }
}

bool CQRDProjectSettings::ReadStream(std::wstring_view text) {
    TaskTextCursor in(text);
    in.SkipLine();
    in.SkipLine();
    // Children get the directory handed down; their own member stays empty.
    const std::wstring directory = m_configDir;
    ReadNode(in, std::wstring(qrd::detail::kRootEndTag), directory);
    return true;
}

bool CQRDProjectSettings::LoadFromText(const wchar_t* text) {
    if (!text) return false;
    return ReadStream(std::wstring_view(text));
}

bool CQRDProjectSettings::LoadFromFile(const boost::filesystem::path& path) {
    boost::filesystem::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) return false;
    std::string bytes;
    char chunk[qrd::detail::kReadChunk];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (file.bad()) return false;
    const std::wstring text = qrd::detail::DecodeUtf8(bytes);
    // The directory is kept in the native form of the path, read as UTF-8.
    m_configDir = CQRDString(path.parent_path().string().c_str()).c_str();
    return ReadStream(text);
}
