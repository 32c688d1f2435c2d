// Arbitrary bytes as task text: decoded as the file reader decodes them, and
// taken 4 bytes a unit as wide text. The reader must not crash, hang or grow
// without bound, and a node must copy and read back what it holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/CQRDProjectSettings.h"
#include "foundation/TaskText.h"

namespace {

void Exercise(const std::wstring& text) {
    CQRDProjectSettings node;
    node.LoadFromText(text.c_str());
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Exercise(qrd::detail::DecodeUtf8(std::string(reinterpret_cast<const char*>(data), size)));
    std::wstring units;
    for (size_t k = 0; k + 4 <= size; k += 4) {
        uint32_t u;
        std::memcpy(&u, data + k, 4);
        if (u != 0) units += static_cast<wchar_t>(u & 0x1FFFFF);
    }
    Exercise(units);
    return 0;
}
