/*
 * Stores a settings text and turns it into field items on request. GetItems cuts the text at ';',
 * and ParseItem cuts each piece at ',' and checks its three fields. Parsing happens on each
 * GetItems call, so InitFromText accepts malformed text and the error appears later. A test can
 * make the query, initialisation or listing step fail.
 */
#include "CNearAndFarField.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "KernelFaults.h"

namespace qrd_kernel::detail {
namespace {

using qrd_kernel_testing::Step;
using qrd_rpr::SNearAndFarFieldItem;

// Returns views into text, which must outlive them. Empty pieces are kept: "a;" gives "a" and "",
// so a trailing ';' in the settings makes the last item malformed.
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::wstring_view::npos ? end : end - start));
        if (end == std::wstring_view::npos) return pieces;
        start = end + 1;
    }
}

// The "C" form of a number, whatever the process's locale: plain ASCII handed
// to from_chars, which must take all of it.
bool ParseDistance(std::wstring_view field, double& out) {
    std::string narrow;
    for (const wchar_t c : field) {
        if (c < 0x20 || c > 0x7e) return false;
        narrow.push_back(static_cast<char>(c));
    }
    const char* const last = narrow.data() + narrow.size();
    const std::from_chars_result result = std::from_chars(narrow.data(), last, out);
    // Requiring the whole field to be consumed rejects "10m", where parsing stops at the m.
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    return result.ec == std::errc() && result.ptr == last && !narrow.empty() &&
           std::isfinite(out) && out >= 0;
}

// Kind names match exactly, case and spaces included. item may be partly filled when this returns
// false.
bool ParseItem(std::wstring_view text, SNearAndFarFieldItem& item) {
    const std::vector<std::wstring_view> fields = Split(text, L',');
    if (fields.size() != 3 || fields[1].empty()) return false;
    if (fields[0] == L"near") {
        item.kind = SNearAndFarFieldItem::kNearField;
    } else if (fields[0] == L"far") {
        item.kind = SNearAndFarFieldItem::kFarField;
    } else {
        return false;
    }
    item.name.assign(fields[1]);
    return ParseDistance(fields[2], item.distance);
}

}  // namespace

int CNearAndFarField::QueryInterface(boost::any& request) {
    // The failing step leaves the kernel-object interface answering and withholds just the field
    // one.
    if (StepFails(Step::Query)) return AnswerQuery<IQRDKernelObject>(this, request);
    return AnswerQuery<IQRDKernelObject, qrd_rpr::IQRD_NearAndFarField>(this, request);
}

bool CNearAndFarField::InitFromText(int mode, const wchar_t* text) {
    if (StepFails(Step::Initialise) || mode != kQRDInitFromText || !text) return false;
    m_text = text;
    return true;
}

bool CNearAndFarField::GetItems(qrd_shared_array<SNearAndFarFieldItem>& items) {
    if (StepFails(Step::ItemList) || !m_text) return false;
    // Split would return one empty piece here, which ParseItem rejects, so an empty text needs its
    // own successful exit.
    if (m_text->empty()) return true;
    for (const std::wstring_view piece : Split(*m_text, L';')) {
        SNearAndFarFieldItem item;
        if (!ParseItem(piece, item)) return false;
        items.push_back(item);
    }
    return true;
}

}  // namespace qrd_kernel::detail
