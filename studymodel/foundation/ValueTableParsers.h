#pragma once
// Parsers of the attributes that hold whole tables as one text.
//
// Value table: rows "x\y\", grouped in blocks, the first opened by "p!" and
// every later one by "!p!": "20!0\1.5\0.5\1.7\!40!0\1.4\0.5\1.6\". A decimal
// comma reads as a point.
// Parameter tables: "key@table@key@table...", each table without blocks.
// Number lists: parts split at "!", each a single number or a "\"-separated list.
#include <cstdint>

#include "CQRDString.h"
#include "foundation/qrd_shared_array.h"

// False only for an odd number of backslashes. Empty text, or text without a
// backslash, gives true and leaves every output alone.
bool ParseValueTable(const CQRDString& text, qrd_shared_array<double>& x,
                     qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
                     qrd_shared_array<int32_t>& rowsPerBlock, int& rowCount, int& blockCount);

// Appends to the arrays (the caller empties them). False only when a key does
// not convert; what was appended before stays.
bool ParseParameterTables(const CQRDString& text, qrd_shared_array<double>& x,
                          qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
                          qrd_shared_array<int32_t>& rowsPerBlock, qrd_shared_array<double>& keys,
                          qrd_shared_array<int32_t>& blocksPerTable, int& rowCount,
                          int& tableCount);

// Appends to the arrays. False only when a number does not convert; what was
// appended before stays.
bool ParseNumberLists(const CQRDString& text, qrd_shared_array<double>& singles,
                      qrd_shared_array<qrd_shared_array<double>>& lists);
