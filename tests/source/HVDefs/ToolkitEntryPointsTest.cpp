#include <dlfcn.h>

#include <string>

#include <gtest/gtest.h>

#include "HVDefs/Toolkit.h"

namespace {

// Every entry point the module binds by name exists in the built library.
TEST(ToolkitEntryPointsTest, EveryDelayLoadedEntryPointResolves) {
    const std::string library = std::string(TOOLKIT_DIR) + "/libQRD_Toolkit.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    for (const char* name : hvdefs::detail::kToolkitEntryPoints) {
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    }
    dlclose(handle);
}

}  // namespace
