/*
 * Checks the life of MFC extension modules: AfxInitExtensionModule stores the handle, each new
 * CDynLinkLibrary joins a shared list, and AfxTermExtensionModule deletes its own module's entry
 * but not the other's. Counts are compared with the starting value, since the list is shared
 * state.
 */
#include <gtest/gtest.h>

#include "mfc/extension.h"
#include "mfc/testing.h"

namespace {

TEST(ExtensionModuleTest, TerminationDeletesTheModulesLibraries) {
    AFX_EXTENSION_MODULE a{FALSE, nullptr, nullptr}, b{FALSE, nullptr, nullptr};
    const int before = mfc_test::DynLinkLibraryCount();
    ASSERT_TRUE(AfxInitExtensionModule(a, reinterpret_cast<HMODULE>(0x1000)));
    ASSERT_TRUE(AfxInitExtensionModule(b, reinterpret_cast<HMODULE>(0x2000)));
    EXPECT_EQ(a.hModule, reinterpret_cast<HMODULE>(0x1000));
    new CDynLinkLibrary(a);  // the framework's list owns it
    new CDynLinkLibrary(b);
    EXPECT_EQ(mfc_test::DynLinkLibraryCount(), before + 2);
    AfxTermExtensionModule(a);
    EXPECT_EQ(mfc_test::DynLinkLibraryCount(), before + 1);
    EXPECT_FALSE(a.bInitialized);
    AfxTermExtensionModule(b);
    EXPECT_EQ(mfc_test::DynLinkLibraryCount(), before);
}

}  // namespace
