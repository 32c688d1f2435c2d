// Arbitrary bytes as a task file. The file reader, which scans the bytes
// through a small buffer and decodes only what it keeps, must build the tree
// that the whole text decoded first gives; the same bytes taken 4 a unit as
// wide text must load too. Nothing may crash, hang or grow without bound, and
// a node must copy and read back what it holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CQRDProjectSettings.h"
#include "foundation/TaskFileReader.h"
#include "foundation/TaskText.h"

namespace {

bool SameTree(const CQRDProjectSettings& a, const CQRDProjectSettings& b) {
    if (!(a.Attributes() == b.Attributes()) || !(a.ArrayAttributes() == b.ArrayAttributes()) ||
        a.Children().size() != b.Children().size())
        return false;
    auto ib = b.Children().begin();
    for (auto ia = a.Children().begin(); ia != a.Children().end(); ++ia, ++ib) {
        if (!(ia->first == ib->first) || ia->second.size() != ib->second.size()) return false;
        for (std::size_t k = 0; k < ia->second.size(); ++k)
            if (!SameTree(ia->second[k], ib->second[k])) return false;
    }
    return true;
}

void ReadBack(const CQRDProjectSettings& node) {
    const CQRDProjectSettings copy(node);
    for (const auto& entry : copy.Attributes()) {
        double d;
        int i;
        copy.GetDouble(entry.first.c_str(), d);
        copy.GetInt(entry.first.c_str(), i);
    }
    for (const auto& entry : copy.ArrayAttributes()) {
        std::vector<double> values;
        copy.GetDoubleList(entry.first.c_str(), values);
    }
}

// Small bounds keep each run fast; the reader's own are far larger.
qrd::detail::TaskReaderLimits Limits() {
    qrd::detail::TaskReaderLimits limits;
    limits.maxChildIndex = 1000;
    limits.maxPaddingEntries = 2000;
    limits.maxNestingDepth = 64;
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CQRDProjectSettings whole;
    qrd::detail::ReadTaskText(whole, qrd::detail::DecodeUtf8(bytes), L"", Limits());
    CQRDProjectSettings scanned;
    std::stringbuf in(bytes);
    const std::size_t buffer = size ? 1 + data[size - 1] % 16 : 1;
    qrd::detail::ReadTaskBytes(scanned, in, L"", Limits(), buffer);
    if (!SameTree(whole, scanned)) __builtin_trap();
    ReadBack(scanned);

    std::wstring units;
    for (size_t k = 0; k + 4 <= size; k += 4) {
        uint32_t u;
        std::memcpy(&u, data + k, 4);
        if (u != 0) units += static_cast<wchar_t>(u & 0x1FFFFF);
    }
    CQRDProjectSettings wide;
    qrd::detail::ReadTaskText(wide, units, L"", Limits());
    ReadBack(wide);
    return 0;
}
