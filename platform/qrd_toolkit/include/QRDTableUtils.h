#pragma once
// Number and table texts: the two-column table filler, the scanf helper and
// the Base64 decoder.
#include "CQRDString.h"
#include "QRDToolkitAPI.h"
#include "foundation/qrd_shared_array.h"

// Reads rows "x\y\" (decimal point or comma, blanks around a number allowed)
// into the two columns. Returns the number of rows, or -1 when the text is no
// such table (a cell that is not a finite number among them); the columns are
// left alone then.
QRD_TOOLKIT_API int FillTableFromString(const CQRDString& text, qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y);

// The C library's wide scanf with the platform's meaning of the format, under a
// private "C" locale: a number reads the same whatever locale the host has set.
QRD_TOOLKIT_API int m_swscanf(const wchar_t* text, const wchar_t* format, ...);

// Standard Base64 (RFC 4648); white space is skipped. False, with out left
// alone, when the text is not Base64.
QRD_TOOLKIT_API bool ByteArrayFromBase64(const char* text, qrd_shared_array<char>& out);
