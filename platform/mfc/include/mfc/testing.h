// Hooks of the framework for tests only.
#pragma once

#include "mfc/extension.h"

namespace mfc_test {
// Extension libraries currently listed.
MFC_API int DynLinkLibraryCount();
}  // namespace mfc_test
