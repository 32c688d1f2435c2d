/*
 * Implements one node of a settings tree that stores scalars, lists and child nodes by name.
 * Values are kept as text: setters format them, and getters find the text and parse it, so a type
 * mismatch appears as a false return at read time. What a failed read leaves in the output
 * differs: GetBool and the CQRDString form of GetString reset it first, list getters can leave a
 * converted prefix, and the other scalar getters leave it alone. Children are copied in and out,
 * so an edit to a fetched child reaches the tree only through SetChild.
 */
#include "foundation/CQRDProjectSettings.h"

#include <clocale>
#include <cmath>
#include <cstring>

#include "foundation/AttributeText.h"

using qrd::detail::ParseDoubleText;
using qrd::detail::ParseIntText;
using qrd::detail::ParseStrictBoolText;
using qrd::detail::ParseUIntText;

// Switches the process-wide numeric locale to "C" if it is something else, and remembers the old
// one. A node created while "C" is already active saves nothing and so restores nothing.
CQRDProjectSettings::CQRDProjectSettings() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    if (current && std::strcmp(current, "C") != 0) {
        // Copy the name before the next setlocale call, which may overwrite the string that
        // current points to.
        m_savedNumericLocale = current;
        std::setlocale(LC_NUMERIC, "C");
    }
}

// The saved locale is left out on purpose of the copied members: only the node that made the
// switch may undo it, or each copy's destructor would set the locale again.
CQRDProjectSettings::CQRDProjectSettings(const CQRDProjectSettings& other)
    : CQRDAPIBaseClass<CQRDProjectSettings>(other),
      IQRDProjectSettings(other),
      m_attributes(other.m_attributes),
      m_arrayAttributes(other.m_arrayAttributes),
      m_children(other.m_children),
      m_configDir(other.m_configDir) {}

// Being noexcept lets a vector of nodes move its elements when it grows instead of copying whole
// subtrees. As with copying, the saved locale stays behind.
CQRDProjectSettings::CQRDProjectSettings(CQRDProjectSettings&& other) noexcept
    : m_attributes(std::move(other.m_attributes)),
      m_arrayAttributes(std::move(other.m_arrayAttributes)),
      m_children(std::move(other.m_children)),
      m_configDir(std::move(other.m_configDir)) {}

CQRDProjectSettings& CQRDProjectSettings::operator=(const CQRDProjectSettings& other) {
    if (this == &other) return *this;
    // Copy first: other may be a node inside this one's own tree.
    AttributeMap attributes(other.m_attributes);
    ArrayAttributeMap arrays(other.m_arrayAttributes);
    ChildMap children(other.m_children);
    std::wstring dir(other.m_configDir);
    // All copies exist by now, so an exception while copying leaves this node unchanged. The old
    // content lives on in the locals until return, which keeps other valid if it sits in that
    // content.
    m_attributes.swap(attributes);
    m_arrayAttributes.swap(arrays);
    m_children.swap(children);
    m_configDir.swap(dir);
    return *this;
}

CQRDProjectSettings& CQRDProjectSettings::operator=(CQRDProjectSettings&& other) noexcept {
    if (this == &other) return *this;
    m_attributes = std::move(other.m_attributes);
    m_arrayAttributes = std::move(other.m_arrayAttributes);
    m_children = std::move(other.m_children);
    m_configDir = std::move(other.m_configDir);
    return *this;
}

CQRDProjectSettings::~CQRDProjectSettings() {
    if (!m_savedNumericLocale.empty()) std::setlocale(LC_NUMERIC, m_savedNumericLocale.c_str());
}

// Empties the node but keeps m_configDir and the saved locale, so the destructor still restores
// what the constructor switched.
void CQRDProjectSettings::ClearContent() {
    m_attributes.clear();
    m_arrayAttributes.clear();
    m_children.clear();
}

// --- setters ---------------------------------------------------------------

void CQRDProjectSettings::SetString(const wchar_t* name, const wchar_t* value) {
    m_attributes[CQRDString(name)] = value ? value : L"";
}

void CQRDProjectSettings::SetBool(const wchar_t* name, bool value) {
    m_attributes[CQRDString(name)] = value ? L"1" : L"0";
}

void CQRDProjectSettings::SetInt(const wchar_t* name, int value) {
    m_attributes[CQRDString(name)] = qrd::detail::FormatIntText(value);
}

void CQRDProjectSettings::SetDouble(const wchar_t* name, double value) {
    m_attributes[CQRDString(name)] = qrd::detail::FormatDoubleText(value);
}

void CQRDProjectSettings::SetChild(const wchar_t* name, const CQRDProjectSettings& node,
                                   int index) {
    // A negative index is ignored without any report to the caller.
    if (index < 0) return;
    // node may live in this list: copy it before the list can reallocate.
    CQRDProjectSettings copy(node);
    std::vector<CQRDProjectSettings>& list = m_children[CQRDString(name)];
    const std::size_t slot = static_cast<std::size_t>(index);
    // Gaps are filled with empty nodes: index 3 on a list of one grows it to four, leaving slots 1
    // and 2 empty. An index already in use replaces that child.
    if (list.size() < slot + 1) list.resize(slot + 1);
    list[slot] = std::move(copy);
}

// --- lookups ---------------------------------------------------------------

const std::wstring* CQRDProjectSettings::FindAttribute(const wchar_t* name) const {
    const auto it = m_attributes.find(name ? name : L"");
    return it == m_attributes.end() ? nullptr : &it->second;
}

const std::vector<std::wstring>* CQRDProjectSettings::FindList(const wchar_t* name) const {
    const auto it = m_arrayAttributes.find(name ? name : L"");
    return it == m_arrayAttributes.end() ? nullptr : &it->second;
}

// --- scalar getters --------------------------------------------------------

bool CQRDProjectSettings::GetString(const wchar_t* name, CQRDString& out) const {
    out.clear();
    const std::wstring* text = FindAttribute(name);
    if (!text) return false;
    out = CQRDString(*text);
    return true;
}

bool CQRDProjectSettings::GetString(const wchar_t* name, std::wstring& out) const {
    const std::wstring* text = FindAttribute(name);
    if (!text) return false;
    out = *text;
    return true;
}

bool CQRDProjectSettings::GetBool(const wchar_t* name, bool& out) const {
    // Reads by the int rule, so "2" gives true, while "true" does not convert and leaves false in
    // out.
    out = false;
    const std::wstring* text = FindAttribute(name);
    int value = 0;
    if (!text || !ParseIntText(*text, value)) return false;
    out = value != 0;
    return true;
}

bool CQRDProjectSettings::GetStrictBool(const wchar_t* name, bool& out) const {
    // Unlike GetBool, this rejects "2" and leaves out untouched on failure.
    const std::wstring* text = FindAttribute(name);
    return text && ParseStrictBoolText(*text, out);
}

bool CQRDProjectSettings::GetInt(const wchar_t* name, int& out) const {
    const std::wstring* text = FindAttribute(name);
    return text && ParseIntText(*text, out);
}

bool CQRDProjectSettings::GetUInt(const wchar_t* name, unsigned int& out) const {
    const std::wstring* text = FindAttribute(name);
    return text && ParseUIntText(*text, out);
}

bool CQRDProjectSettings::GetChar(const wchar_t* name, char& out) const {
    const std::wstring* text = FindAttribute(name);
    int value = 0;
    if (!text || !ParseIntText(*text, value)) return false;
    // Only the low 8 bits are kept: "300" is stored as 44 and "256" as 0, and both count as
    // success.
    out = static_cast<char>(value & 0xFF);
    return true;
}

bool CQRDProjectSettings::GetDouble(const wchar_t* name, double& out) const {
    const std::wstring* text = FindAttribute(name);
    return text && ParseDoubleText(*text, out);
}

bool CQRDProjectSettings::GetDoubleAsInt(const wchar_t* name, int& out) const {
    const std::wstring* text = FindAttribute(name);
    double value = 0;
    if (!text || !ParseDoubleText(*text, value)) return false;
    const double truncated = std::trunc(value);
    // Checked after truncation, so "2147483647.9" passes as 2147483647 while "2147483648" fails.
    // The negated form also rejects NaN, for which both comparisons are false; casting such values
    // to int would be undefined.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return false;
    out = static_cast<int>(truncated);
    return true;
}

// --- list getters ----------------------------------------------------------

template <typename T, typename Convert>
bool CQRDProjectSettings::ReadList(const wchar_t* name, std::vector<T>& out,
                                   Convert convert) const {
    const std::vector<std::wstring>* texts = FindList(name);
    if (!texts) return false;
    out.clear();
    for (const std::wstring& text : *texts) {
        T value{};
        // Stops at the first bad text: "1", "x", "3" returns false with out holding just 1. A
        // missing list leaves out untouched, and an empty one succeeds with out empty.
        if (!convert(text, value)) return false;
        out.push_back(value);
    }
    return true;
}

bool CQRDProjectSettings::GetIntList(const wchar_t* name, std::vector<int>& out) const {
    return ReadList(name, out, ParseIntText);
}

bool CQRDProjectSettings::GetUIntList(const wchar_t* name,
                                      std::vector<unsigned int>& out) const {
    // Read by the int rule; the bits of the signed value are kept.
    return ReadList(name, out, [](const std::wstring& text, unsigned int& value) {
        // "-1" therefore yields 4294967295, while "3000000000" fails here although GetUInt accepts
        // it.
        int signed_value = 0;
        if (!ParseIntText(text, signed_value)) return false;
        value = static_cast<unsigned int>(signed_value);
        return true;
    });
}

bool CQRDProjectSettings::GetCharList(const wchar_t* name, std::vector<char>& out) const {
    return ReadList(name, out, [](const std::wstring& text, char& value) {
        int number = 0;
        if (!ParseIntText(text, number)) return false;
        value = static_cast<char>(number & 0xFF);
        return true;
    });
}

bool CQRDProjectSettings::GetDoubleList(const wchar_t* name, std::vector<double>& out) const {
    return ReadList(name, out, ParseDoubleText);
}

bool CQRDProjectSettings::GetBoolList(const wchar_t* name, std::vector<bool>& out) const {
    const std::vector<std::wstring>* texts = FindList(name);
    if (!texts) return false;
    out.clear();
    for (const std::wstring& text : *texts) {
        bool value = false;
        // The strict rule applies to each element, so a "2" ends the read with false and the flags
        // before it stay in out.
        if (!ParseStrictBoolText(text, value)) return false;
        out.push_back(value);
    }
    return true;
}

bool CQRDProjectSettings::GetStringList(const wchar_t* name,
                                        std::vector<CQRDString>& out) const {
    const std::vector<std::wstring>* texts = FindList(name);
    if (!texts) return false;
    out.assign(texts->begin(), texts->end());
    return true;
}

bool CQRDProjectSettings::GetStringList(const wchar_t* name,
                                        std::vector<std::wstring>& out) const {
    const std::vector<std::wstring>* texts = FindList(name);
    if (!texts) return false;
    out = *texts;
    return true;
}

// --- array getters ---------------------------------------------------------

bool CQRDProjectSettings::GetIntArray(const wchar_t* name, qrd_shared_array<int32_t>& out) const {
    return qrd::detail::ListToArray<int>(*this, &CQRDProjectSettings::GetIntList, name, out);
}

bool CQRDProjectSettings::GetDoubleArray(const wchar_t* name,
                                         qrd_shared_array<double>& out) const {
    return qrd::detail::ListToArray<double>(*this, &CQRDProjectSettings::GetDoubleList, name, out);
}

bool CQRDProjectSettings::GetStringArray(const wchar_t* name,
                                         qrd_shared_array<CQRDString>& out) const {
    // GetStringList is overloaded; the parameter type of ListToArray<CQRDString> selects which one
    // is meant.
    return qrd::detail::ListToArray<CQRDString>(*this, &CQRDProjectSettings::GetStringList, name, out);
}

bool CQRDProjectSettings::GetBoolArray(const wchar_t* name, qrd_shared_array<bool>& out) const {
    return qrd::detail::ListToArray<bool>(*this, &CQRDProjectSettings::GetBoolList, name, out);
}

bool CQRDProjectSettings::GetSixDoubles(const wchar_t* name, double out[6]) const {
    const std::vector<std::wstring>* texts = FindList(name);
    if (!texts) return false;
    std::size_t converted = 0;
    for (; converted < 6 && converted < texts->size(); ++converted) {
        // Elements are written straight into out, so a failure at index 2 leaves the first two
        // replaced. A list of four fills four and returns false; texts past the sixth are never
        // looked at.
        if (!ParseDoubleText((*texts)[converted], out[converted])) return false;
    }
    return converted == 6;
}

// --- child getters ---------------------------------------------------------

bool CQRDProjectSettings::GetChildren(const wchar_t* name,
                                      std::vector<CQRDProjectSettings>& out) const {
    const auto it = m_children.find(name ? name : L"");
    if (it == m_children.end()) return false;
    out = it->second;
    return true;
}

bool CQRDProjectSettings::GetChild(const wchar_t* name, CQRDProjectSettings& out,
                                   int index) const {
    const auto it = m_children.find(name ? name : L"");
    if (it == m_children.end() || index < 0 ||
        static_cast<std::size_t>(index) >= it->second.size())
        return false;
    // Copy assignment duplicates the whole subtree and copies before it replaces, so out may even
    // be this node or one of its ancestors. On a missing name or index, out is not touched.
    out = it->second[static_cast<std::size_t>(index)];
    return true;
}
