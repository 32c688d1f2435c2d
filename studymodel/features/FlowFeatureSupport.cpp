/*
 * Reads attributes for the flow features so that a missing one becomes a log line instead of an
 * error the caller must handle. Flags and integers pass the caller's variable straight to the
 * node's getter and overwrite it only when that getter reports failure. Both list readers load a
 * local vector and share one template that fills and logs. Frames are the exception, as they fall
 * back to their default silently.
 */
#include "features/FlowFeatureSupport.h"

#include <algorithm>

#include "QRDLog.h"
#include "features/QRDFeatureHelpers.h"

namespace qrd::detail {

namespace {

// The format needs exactly one string placeholder, because key is the only argument supplied for
// it.
void LogMissing(const wchar_t* format, const wchar_t* key) {
    CQRDString text;
    text.Format(format, key);
    qrd_log::write(eQRDLogError, text.c_str(), &LogModuleMarker);
}

// Clearing is left to the callers: the result looks only at whether out is empty, so entries kept
// from before would turn a missing list into eOK.
template <class Value, class Item>
int FillLoggedList(const std::vector<Value>& values, bool found, const wchar_t* key,
                   qrd_shared_array<Item>& out) {
    if (found && !values.empty()) {
        out.reserve(values.size());
        for (const Value& value : values) out.push_back(Item(value));
    } else {
        LogAttributeNotFoundOrEmpty(key);
    }
    return out.empty() ? eFailed : eOK;
}

}  // namespace

void LogAttributeNotFound(const wchar_t* key) {
    LogMissing(L"Attribute %s was not found in task file", key);
}

void LogAttributeNotFoundOrEmpty(const wchar_t* key) {
    LogMissing(L"Attribute %s was not found in task file or is empty", key);
}

void ReadLoggedFlag(const CQRDProjectSettings& node, const wchar_t* key, bool& flag) {
    if (!node.GetBool(key, flag)) {
        flag = false;
        LogAttributeNotFound(key);
    }
}

void ReadLoggedInt(const CQRDProjectSettings& node, const wchar_t* key, int fallback, int& value) {
    if (!node.GetInt(key, value)) {
        value = fallback;
        LogAttributeNotFound(key);
    }
}

void ReadLoggedText(const CQRDProjectSettings& node, const wchar_t* key, CQRDString& text) {
    if (!node.GetString(key, text)) LogAttributeNotFound(key);
}

int ReadLoggedList(const CQRDProjectSettings& node, const wchar_t* key,
                   qrd_shared_array<CQRDString>& out) {
    out.clear();
    std::vector<CQRDString> values;
    const bool found = node.GetStringList(key, values);
    return FillLoggedList(values, found, key, out);
}

int ReadLoggedList(const CQRDProjectSettings& node, const wchar_t* key,
                   qrd_shared_array<int32_t>& out) {
    out.clear();
    std::vector<int> values;
    const bool found = node.GetIntList(key, values);
    return FillLoggedList(values, found, key, out);
}

void ReadFrame(const CQRDProjectSettings& node, const wchar_t* key, bool exactCount,
               double (&xform)[16]) {
    std::fill(std::begin(xform), std::end(xform), 0.0);
    xform[0] = xform[4] = xform[8] = 1.0;
    std::vector<double> numbers;
    if (!node.GetDoubleList(key, numbers)) return;
    if (exactCount && numbers.size() != 16) return;
    // A list of 3 numbers replaces xform[0] to xform[2] and keeps the ones at 4 and 8; a list of
    // 20 is cut at 16, the size of xform.
    std::copy_n(numbers.begin(), std::min<std::size_t>(numbers.size(), 16), xform);
}

}  // namespace qrd::detail
