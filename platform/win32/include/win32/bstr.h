// System strings (oleaut32). SysStringByteLen counts UTF-16 bytes, as Windows does.
#pragma once

#include "win32/types.h"

using OLECHAR = wchar_t;
using BSTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

extern "C" {
WIN32_API BSTR SysAllocString(LPCOLESTR psz);
WIN32_API BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui);
WIN32_API void SysFreeString(BSTR bstrString);
WIN32_API UINT SysStringLen(BSTR pbstr);
WIN32_API UINT SysStringByteLen(BSTR bstr);
}
