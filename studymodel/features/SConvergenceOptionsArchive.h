#pragma once
// The archive rules the convergence record is stored by.
#include "CQRDString.h"
#include "features/SConvergenceOptions.h"
#include "foundation/qrd_shared_array.h"

// The array rule of the archive for doubles and texts: the count, then every
// element, the array unshared first.
bool SerializeSharedArray(CQRDBasicArchive& archive, qrd_shared_array<double>& values);
bool SerializeSharedArray(CQRDBasicArchive& archive, qrd_shared_array<CQRDString>& values);
