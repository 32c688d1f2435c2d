#include "mfc/extension.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
std::mutex g_lock;
std::vector<CDynLinkLibrary*> g_libraries;  // each deletes itself out of the list
}  // namespace

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_libraries.push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_libraries.erase(std::remove(g_libraries.begin(), g_libraries.end(), this), g_libraries.end());
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    if (state.bInitialized) return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    if (!state.bInitialized && !bAll) return;
    std::vector<CDynLinkLibrary*> owned;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        for (CDynLinkLibrary* library : g_libraries) {
            if (library->m_hModule == state.hModule) owned.push_back(library);
        }
    }
    for (CDynLinkLibrary* library : owned) delete library;
    state.bInitialized = FALSE;
}

namespace mfc_test {
int DynLinkLibraryCount() {
    std::lock_guard<std::mutex> lock(g_lock);
    return static_cast<int>(g_libraries.size());
}
}  // namespace mfc_test
