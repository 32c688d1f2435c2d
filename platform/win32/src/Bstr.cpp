/*
 * Allocates and frees counted wide strings. One malloc block holds a header and then the text, and
 * callers get a pointer to the text; length queries and the free step back from it to the header,
 * so only pointers from these allocators may be passed in. The test hooks' counter goes up with an
 * allocation and down with a free.
 */
#include "win32/bstr.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "Faults.h"
#include "Text.h"

namespace {
// The characters sit behind a header holding their count, as a BSTR's length
// prefix sits before its text.
struct BstrHeader {
    UINT length;
    UINT pad;
};

BstrHeader* HeaderOf(BSTR s) { return reinterpret_cast<BstrHeader*>(s) - 1; }
}  // namespace

extern "C" {

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    // ui is widened before the 1 is added, so the largest UINT does not wrap to 0.
    void* block = std::malloc(sizeof(BstrHeader) + (static_cast<size_t>(ui) + 1) * sizeof(OLECHAR));
    if (!block) return nullptr;
    auto* header = static_cast<BstrHeader*>(block);
    header->length = ui;
    header->pad = 0;
    auto* text = reinterpret_cast<OLECHAR*>(header + 1);
    if (strIn) {
        std::memcpy(text, strIn, ui * sizeof(OLECHAR));
    } else {
        std::memset(text, 0, ui * sizeof(OLECHAR));
    }
    // The zero is outside the stored length, and the text may hold zeros of its own.
    text[ui] = 0;
    win32::detail::CountSysString(+1);
    return text;
}

BSTR SysAllocString(LPCOLESTR psz) {
    if (!psz) return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

void SysFreeString(BSTR bstrString) {
    if (!bstrString) return;
    win32::detail::CountSysString(-1);
    std::free(HeaderOf(bstrString));
}

UINT SysStringLen(BSTR pbstr) { return pbstr ? HeaderOf(pbstr)->length : 0; }

// Counts the bytes of the UTF-16 form, not the storage, as a wchar_t is wider here.
UINT SysStringByteLen(BSTR bstr) {
    if (!bstr) return 0;
    const std::wstring_view text(bstr, HeaderOf(bstr)->length);
    return static_cast<UINT>(win32::detail::Utf16Units(text) * 2);
}

}  // extern "C"
