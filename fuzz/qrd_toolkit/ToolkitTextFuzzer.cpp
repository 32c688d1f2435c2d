// Feeds arbitrary bytes to the toolkit's text readers: the GUID reader, the
// table filler, the Base64 decoder and the strict UTF-8 decoder. Wide input is
// taken 4 bytes a unit from the first half and as UTF-8 text from the whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "QRDTableUtils.h"
#include "QRDUtf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    const CQRDString from_utf8(narrow.c_str());

    // Only scalar values come out, never more units than bytes, and what came
    // out encodes and decodes back to itself.
    const std::wstring decoded = qrd_toolkit::utf8::Decode(narrow.data(), narrow.data() + size);
    if (decoded.size() > size) __builtin_trap();
    for (wchar_t u : decoded)
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) __builtin_trap();
    if (decoded.find(L'\0') == std::wstring::npos) {
        const CQRDStringA encoded(decoded.c_str());
        const std::string again(encoded.c_str());
        if (qrd_toolkit::utf8::Decode(again.data(), again.data() + again.size()) != decoded)
            __builtin_trap();
    }

    std::wstring units;
    for (size_t k = 0; k + 4 <= size / 2; k += 4) {
        uint32_t u;
        std::memcpy(&u, data + k, 4);
        if (u != 0) units += static_cast<wchar_t>(u & 0x1FFFFF);
    }

    for (const wchar_t* text : {from_utf8.c_str(), units.c_str()}) {
        const _GUID g = guid_utils::BuildGUIDFromString(text);
        const CQRDString back = CQRDString::BuildFromGUID(g);
        const _GUID again = guid_utils::BuildGUIDFromString(back.c_str());
        if (std::memcmp(&g, &again, sizeof g) != 0) __builtin_trap();

        qrd_shared_array<double> x, y;
        const int rows = FillTableFromString(CQRDString(text), x, y);
        if (rows != -1 && (x.size() != uint64_t(rows) || y.size() != uint64_t(rows)))
            __builtin_trap();
    }

    qrd_shared_array<char> bytes;
    if (ByteArrayFromBase64(narrow.c_str(), bytes) && bytes.size() > narrow.size())
        __builtin_trap();
    return 0;
}
