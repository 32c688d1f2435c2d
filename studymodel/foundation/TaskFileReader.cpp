// The task-file reader of CQRDProjectSettings. The format looks like markup but
// is read by three attribute markers and blank-delimited words, leniently: it
// never rejects an opened text and keeps whatever it could read.
//
// A file is scanned as UTF-8 bytes. Every character the format gives a meaning
// to is ASCII, and a strict decoder turns an ASCII byte into that character
// and nothing else into ASCII, so scanning the bytes finds exactly the tags,
// quotes and words a scan of the decoded text would; only the names and
// values kept are decoded, straight into the tree.
#include "foundation/TaskFileReader.h"

#include <boost/filesystem/fstream.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ios>
#include <memory>
#include <type_traits>
#include <vector>

#include "QRDBlanks.h"
#include "QRDUtf8.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/TaskText.h"

namespace qrd::detail {

namespace {

constexpr std::wstring_view kRootEndTag = L"/settings";
// A list reserves at most this many values up front and grows as its words are read.
constexpr int kMaxListReserve = 4096;

// The three markers, in the unit type of the text scanned.
template <typename Char>
struct Markers {
    static constexpr Char index[] = {'i', 'n', 'd', 'e', 'x', '=', '"'};
    static constexpr Char size[] = {'s', 'i', 'z', 'e', '=', '"'};
    static constexpr Char value[] = {'v', 'a', 'l', 'u', 'e', '=', '"'};
};

template <typename Char, std::size_t N>
constexpr std::basic_string_view<Char> MarkerView(const Char (&marker)[N]) {
    return std::basic_string_view<Char>(marker, N);
}

// Character classes of the scan, looked up rather than compared: the words
// of long lists and the tag texts are most of a file.
enum : uint8_t { kBlankClass = 1, kTagStopClass = 2 };

struct ClassTable {
    uint8_t of[128] = {};
    constexpr ClassTable() {
        for (int c = 0; c < 128; ++c)
            if (qrd_toolkit::text::IsBlank(static_cast<char>(c))) of[c] |= kBlankClass;
        for (char c : {'"', '>', '\n'}) of[static_cast<int>(c)] |= kTagStopClass;
    }
};
constexpr ClassTable kClasses;

template <typename Char>
uint8_t ClassOf(Char c) {
    const auto u = static_cast<std::make_unsigned_t<Char>>(c);
    return u < 128 ? kClasses.of[u] : 0;
}

template <typename Char>
bool IsBlank(Char c) {
    return ClassOf(c) & kBlankClass;
}

// The integer after a marker, read as stream extraction of an int reads it:
// blanks skipped, an optional sign, digits; 0 without digits; clamped to the
// int range on overflow.
template <typename Char>
int ReadMarkerInt(std::basic_string_view<Char> tag, std::size_t pos) {
    while (pos < tag.size() && IsBlank(tag[pos])) ++pos;
    bool negative = false;
    if (pos < tag.size() && (tag[pos] == '+' || tag[pos] == '-')) negative = tag[pos++] == '-';
    long long value = 0;
    bool any = false;
    for (; pos < tag.size() && tag[pos] >= '0' && tag[pos] <= '9'; ++pos) {
        any = true;
        if (value <= 2147483648LL) value = value * 10 + (tag[pos] - '0');
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483648LL) return -2147483647 - 1;
    return static_cast<int>(value);
}

// Where each marker first occurs in a tag text, as the position just after
// it; npos when absent. Every marker ends in '="', so one pass over the tag's
// double quotes finds all three.
struct TagMarkers {
    static constexpr std::size_t npos = std::string_view::npos;
    std::size_t index = npos;
    std::size_t size = npos;
    std::size_t value = npos;
};

template <typename Char, std::size_t N>
bool EndsAt(std::basic_string_view<Char> tag, std::size_t end, const Char (&marker)[N]) {
    return end >= N && tag.compare(end - N, N, MarkerView(marker)) == 0;
}

template <typename Char>
TagMarkers FindMarkers(std::basic_string_view<Char> tag) {
    TagMarkers found;
    for (std::size_t q = tag.find(Char('"')); q != std::basic_string_view<Char>::npos;
         q = tag.find(Char('"'), q + 1)) {
        if (q == 0 || tag[q - 1] != '=') continue;
        const std::size_t end = q + 1;
        if (found.index == TagMarkers::npos && EndsAt(tag, end, Markers<Char>::index))
            found.index = end;
        else if (found.size == TagMarkers::npos && EndsAt(tag, end, Markers<Char>::size))
            found.size = end;
        else if (found.value == TagMarkers::npos && EndsAt(tag, end, Markers<Char>::value))
            found.value = end;
    }
    return found;
}

// The integer after a marker that ends at pos; fallback when it is absent.
template <typename Char>
int MarkerInt(std::basic_string_view<Char> tag, std::size_t pos, int fallback) {
    return pos == TagMarkers::npos ? fallback : ReadMarkerInt(tag, pos);
}

// The scalar value of a tag text whose value marker ends at pos: up to the
// first line feed, cut before the last double quote; empty without the marker.
template <typename Char>
std::basic_string_view<Char> ValueText(std::basic_string_view<Char> tag, std::size_t pos) {
    if (pos == TagMarkers::npos) return {};
    std::basic_string_view<Char> value = tag.substr(pos);
    value = value.substr(0, value.find(Char('\n')));
    const std::size_t quote = value.rfind(Char('"'));
    return quote == std::basic_string_view<Char>::npos ? value : value.substr(0, quote);
}

template <typename Char>
std::basic_string_view<Char> ElementName(std::basic_string_view<Char> tag) {
    std::size_t first = 0;
    while (first < tag.size() && IsBlank(tag[first])) ++first;
    std::size_t last = first;
    while (last < tag.size() && !IsBlank(tag[last])) ++last;
    return tag.substr(first, last - first);
}

// Turning scanned units into the tree's wide text.
void AppendText(std::wstring& out, std::string_view bytes) {
    qrd_toolkit::utf8::AppendDecoded(out, bytes.data(), bytes.data() + bytes.size());
}
void AppendText(std::wstring& out, std::wstring_view units) { out.append(units); }

// A new value in one allocation. ASCII, most of a file, is widened eight
// bytes at a time from a local copy, which the stores cannot change; anything
// else goes to the decoder.
std::wstring MakeText(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::wstring out(n, L'\0');
    wchar_t* to = out.data();
    const char* from = bytes.data();
    uint64_t high = 0;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        unsigned char block[8];
        std::memcpy(block, from + k, 8);
        uint64_t word;
        std::memcpy(&word, block, 8);
        high |= word;
        for (int j = 0; j < 8; ++j) to[k + static_cast<std::size_t>(j)] = block[j];
    }
    for (; k < n; ++k) {
        const auto c = static_cast<unsigned char>(from[k]);
        high |= c;
        to[k] = c;
    }
    if ((high & 0x8080808080808080ull) == 0) return out;
    out.resize(qrd_toolkit::utf8::DecodeInto(from, from + n, to));
    return out;
}
std::wstring MakeText(std::wstring_view units) { return std::wstring(units); }

template <typename Char>
void AssignText(std::wstring& out, std::basic_string_view<Char> text) {
    out.clear();
    AppendText(out, text);
}

// Whether text, decoded, equals wide; ASCII is compared without decoding.
bool EqualsText(std::wstring_view text, const std::wstring& wide, std::wstring&) {
    return text == wide;
}
bool EqualsText(std::string_view bytes, const std::wstring& wide, std::wstring& scratch) {
    // Decoding never gives more units than bytes, and a first unit only from
    // the same ASCII byte.
    if (bytes.size() < wide.size()) return false;
    if (!bytes.empty() && !wide.empty()) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        if ((first < 0x80 || wide[0] < 0x80) && static_cast<wchar_t>(first) != wide[0]) return false;
    }
    std::size_t k = 0;
    for (; k < bytes.size(); ++k) {
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (c >= 0x80) break;
        if (k >= wide.size() || wide[k] != static_cast<wchar_t>(c)) return false;
    }
    if (k == bytes.size()) return k == wide.size();
    AssignText(scratch, bytes.substr(k));
    return wide.compare(k, std::wstring::npos, scratch) == 0;
}

// The end of the word that starts at p: its first blank, or last.
const wchar_t* WordEnd(const wchar_t* p, const wchar_t* last) {
    while (p != last && !IsBlank(*p)) ++p;
    return p;
}
const char* WordEnd(const char* p, const char* last) {
    static_assert(std::endian::native == std::endian::little, "the byte order of the word scan");
    // Eight bytes at a time to the first one below '!', which every blank is;
    // the few other control characters below it belong to the word.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    while (last - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t below = (word - kOnes * 0x21) & ~word & (kOnes * 0x80);
        if (below == 0) {
            p += 8;
            continue;
        }
        // the lowest flagged byte is exact; bytes above it may be flagged wrongly
        p += std::countr_zero(below) / 8;
        if (IsBlank(*p)) return p;
        ++p;
    }
    while (p != last && !IsBlank(*p)) ++p;
    return p;
}

// The first unit at or after p that ends or toggles a tag text (a double
// quote, ">" or a line feed), or last.
const wchar_t* TagStop(const wchar_t* p, const wchar_t* last) {
    while (p != last && !(ClassOf(*p) & kTagStopClass)) ++p;
    return p;
}
const char* TagStop(const char* p, const char* last) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = kOnes * 0x80;
    // a byte of v is flagged when it is zero; the lowest flag is exact
    const auto zero_bytes = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    while (last - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        const uint64_t stops = zero_bytes(word ^ (kOnes * '"')) |
                               zero_bytes(word ^ (kOnes * '>')) |
                               zero_bytes(word ^ (kOnes * '\n'));
        if (stops) return p + std::countr_zero(stops) / 8;
        p += 8;
    }
    while (p != last && !(ClassOf(*p) & kTagStopClass)) ++p;
    return p;
}

// The ASCII characters in [first, last): the measure the padding bound is
// charged against, the same in a file's bytes and in its decoded units.
std::size_t CountAscii(const wchar_t* first, const wchar_t* last) {
    std::size_t n = 0;
    for (; first != last; ++first) n += static_cast<std::size_t>(*first) < 0x80;
    return n;
}
std::size_t CountAscii(const char* first, const char* last) {
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    std::size_t other = 0;
    const std::size_t total = static_cast<std::size_t>(last - first);
    for (; last - first >= 8; first += 8) {
        uint64_t word;
        std::memcpy(&word, first, 8);
        other += static_cast<std::size_t>(std::popcount(word & kHigh));
    }
    for (; first != last; ++first) other += static_cast<unsigned char>(*first) >= 0x80;
    return total - other;
}

// The text the reader scans, a window at a time. Source fills the window:
// Refill(first, last) returns false at the end of input.
template <typename Char, typename Source>
class TaskCursor {
public:
    typedef std::basic_string_view<Char> View;

    explicit TaskCursor(Source& source) : m_source(source) {}

    bool Failed() const { return m_failed; }

    // The ASCII characters consumed so far, the header lines included.
    std::size_t CharactersRead() {
        m_charactersRead += CountAscii(m_counted, m_p);
        m_counted = m_p;
        return m_charactersRead;
    }

    // Drops one line, its line feed included.
    void SkipLine() {
        if (!Available()) {
            m_failed = true;
            return;
        }
        do {
            const Char* feed = std::char_traits<Char>::find(m_p, Left(), Char('\n'));
            if (feed) {
                m_p = feed + 1;
                return;
            }
            m_p = m_end;
        } while (Available());
    }

    // Skips up to and including the next "<"; false (and failed) at the end of input.
    bool SkipToTag() {
        while (Available()) {
            const Char* open = std::char_traits<Char>::find(m_p, Left(), Char('<'));
            if (open) {
                m_p = open + 1;
                return true;
            }
            m_p = m_end;
        }
        m_failed = true;
        return false;
    }

    // One tag text up to the first ">" outside double quotes; a line feed
    // inside quotes cuts it just after its last quote. The view lives until
    // the next read.
    View ReadTagText() {
        bool in_quotes = false;
        bool gathered = false;
        m_tag.clear();
        for (;;) {
            if (!Available()) {
                m_failed = true;
                return gathered ? View(m_tag) : View();
            }
            const Char* first = m_p;
            for (; (m_p = TagStop(m_p, m_end)) != m_end; ++m_p) {
                const Char c = *m_p;
                if (c == '"') {
                    in_quotes = !in_quotes;
                } else if (c == '>' && !in_quotes) {
                    return Finish(first, m_p++, gathered);
                } else if (c == '\n' && in_quotes) {
                    View tag = Finish(first, m_p++, gathered);
                    return tag.substr(0, tag.rfind(Char('"')) + 1);
                }
            }
            m_tag.append(first, m_end);
            gathered = true;
        }
    }

    // One blank-delimited word; false (and failed) when only blanks are left.
    // The view lives until the next read.
    bool ReadWord(View& word) {
        for (;;) {
            while (m_p != m_end && IsBlank(*m_p)) ++m_p;
            if (m_p != m_end) break;
            if (!Available()) {
                m_failed = true;
                return false;
            }
        }
        const Char* first = m_p;
        m_p = WordEnd(m_p, m_end);
        if (m_p != m_end) {
            word = View(first, static_cast<std::size_t>(m_p - first));
            return true;
        }
        // The word may go on in the next window.
        m_word.assign(first, m_end);
        while (Available()) {
            first = m_p;
            while (m_p != m_end && !IsBlank(*m_p)) ++m_p;
            m_word.append(first, m_p);
            if (m_p != m_end) break;
        }
        word = View(m_word);
        return true;
    }

private:
    std::size_t Left() const { return static_cast<std::size_t>(m_end - m_p); }

    // True when the window holds something, refilled when it was used up.
    bool Available() {
        if (m_p != m_end) return true;
        if (m_atEnd) return false;
        m_charactersRead += CountAscii(m_counted, m_end);
        if (!m_source.Refill(m_p, m_end)) {
            m_atEnd = true;
            m_counted = m_p = m_end;
            return false;
        }
        m_counted = m_p;
        return true;
    }

    View Finish(const Char* first, const Char* last, bool gathered) {
        if (!gathered) return View(first, static_cast<std::size_t>(last - first));
        m_tag.append(first, last);
        return View(m_tag);
    }

    Source& m_source;
    const Char* m_p = nullptr;
    const Char* m_end = nullptr;
    const Char* m_counted = nullptr;  // m_charactersRead counts the window up to here
    std::size_t m_charactersRead = 0;
    bool m_failed = false;
    bool m_atEnd = false;
    std::basic_string<Char> m_tag;
    std::basic_string<Char> m_word;
};

// Wide text in memory: one window, the whole text.
class WideTextSource {
public:
    explicit WideTextSource(std::wstring_view text) : m_text(text) {}
    bool Refill(const wchar_t*& first, const wchar_t*& last) {
        if (m_used || m_text.empty()) return false;
        m_used = true;
        first = m_text.data();
        last = first + m_text.size();
        return true;
    }

private:
    std::wstring_view m_text;
    bool m_used = false;
};

// Bytes from a stream buffer, one buffer at a time.
class ByteStreamSource {
public:
    ByteStreamSource(std::streambuf& in, std::size_t bufferSize)
        : m_in(in), m_buffer(new char[bufferSize]), m_size(bufferSize) {}
    bool Refill(const char*& first, const char*& last) {
        const std::streamsize got =
            m_in.sgetn(m_buffer.get(), static_cast<std::streamsize>(m_size));
        if (got <= 0) return false;
        first = m_buffer.get();
        last = first + got;
        return true;
    }

private:
    std::streambuf& m_in;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size;
};

// Reads two header lines, then the root's elements up to "/settings" or the
// end of input.
template <typename Char, typename Source>
void ReadTree(CQRDProjectSettings& root, Source& source, const std::wstring& directory,
              const TaskReaderLimits& limits) {
    typedef std::basic_string_view<Char> View;
    TaskCursor<Char, Source> in(source);
    TaskTreeBuilder builder(root, std::wstring(kRootEndTag), directory, limits);
    in.SkipLine();
    in.SkipLine();
    std::wstring name;
    std::wstring scratch;
    View word;
    while (!builder.Done() && !in.Failed()) {
        if (!in.SkipToTag()) return;
        const View tag = in.ReadTagText();
        if (EqualsText(tag, builder.EndTag(), scratch)) {
            builder.Close();
            continue;
        }
        AssignText(name, ElementName(tag));
        const TagMarkers markers = FindMarkers(tag);
        if (markers.index != TagMarkers::npos) {
            builder.OpenChild(name, MarkerInt(tag, markers.index, 0), in.CharactersRead());
            continue;
        }
        const int size = MarkerInt(tag, markers.size, -1);
        if (size >= 0) {
            std::vector<std::wstring>* list = builder.List(name);
            if (list) list->reserve(list->size() + static_cast<std::size_t>(std::min(size, kMaxListReserve)));
            for (int k = 0; k < size && in.ReadWord(word); ++k) {
                if (!list) continue;
                list->push_back(MakeText(word));
                builder.Expand(list->back());
            }
            in.ReadWord(word);  // the list's closing tag
        } else if (std::wstring* value = builder.Scalar(name)) {
            *value = MakeText(ValueText(tag, markers.value));
            builder.Expand(*value);
        }
    }
}

}  // namespace

void ReadTaskText(CQRDProjectSettings& node, std::wstring_view text, const std::wstring& directory,
                  const TaskReaderLimits& limits) {
    WideTextSource source(text);
    ReadTree<wchar_t>(node, source, directory, limits);
}

bool ReadTaskBytes(CQRDProjectSettings& node, std::streambuf& in, const std::wstring& directory,
                   const TaskReaderLimits& limits, std::size_t bufferSize) {
    ByteStreamSource source(in, bufferSize ? bufferSize : 1);
    try {
        ReadTree<char>(node, source, directory, limits);
    } catch (const std::ios_base::failure&) {
        return false;
    }
    return true;
}

}  // namespace qrd::detail

std::wstring CQRDProjectSettings::ExpandConfigDir(const std::wstring& directory,
                                                  const std::wstring& value) {
    return qrd::detail::ExpandConfigDir(directory, value,
                                        boost::filesystem::path::preferred_separator);
}

int CQRDProjectSettings::ParseIndexAttribute(const std::wstring& tag) {
    const std::wstring_view view(tag);
    return qrd::detail::MarkerInt(view, qrd::detail::FindMarkers(view).index, 0);
}

int CQRDProjectSettings::ParseSizeAttribute(const std::wstring& tag) {
    const std::wstring_view view(tag);
    return qrd::detail::MarkerInt(view, qrd::detail::FindMarkers(view).size, -1);
}

std::wstring CQRDProjectSettings::ParseValueAttribute(const std::wstring& tag,
                                                      const std::wstring& directory) {
    const std::wstring_view view(tag);
    return ExpandConfigDir(directory,
                           std::wstring(qrd::detail::ValueText(view, qrd::detail::FindMarkers(view).value)));
}

bool CQRDProjectSettings::LoadFromText(const wchar_t* text) {
    if (!text) return false;
    // Children get the directory handed down; their own member stays empty.
    const std::wstring directory = m_configDir;
    qrd::detail::ReadTaskText(*this, std::wstring_view(text), directory);
    return true;
}

bool CQRDProjectSettings::LoadFromFile(const boost::filesystem::path& path) {
    boost::filesystem::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) return false;
    // The directory is kept in the native form of the path, read as UTF-8.
    const std::wstring directory = CQRDString(path.parent_path().string().c_str()).c_str();
    // Read into a node of its own, so that a read error leaves this one as it was.
    CQRDProjectSettings loaded{NoLocaleSwitch()};
    if (!qrd::detail::ReadTaskBytes(loaded, *file.rdbuf(), directory)) return false;
    m_attributes.swap(loaded.m_attributes);
    m_arrayAttributes.swap(loaded.m_arrayAttributes);
    m_children.swap(loaded.m_children);
    m_configDir = directory;
    return true;
}
