/*
 * Tracks extension libraries in one process-wide list guarded by a mutex. Constructing a
 * CDynLinkLibrary enters it in the list and its destructor takes it out. Terminating a module
 * deletes the entries that carry its handle, so those objects must come from new.
 */
#include "mfc/extension.h"

#include "mfc/testing.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
struct LibraryList {
    std::mutex lock;
    std::vector<CDynLinkLibrary*> libraries;  // each deletes itself out of the list
};

// Never destroyed: an extension library's detach runs from the loader at exit,
// after the framework's own static objects are gone.
LibraryList& List() {
    static LibraryList* const list = new LibraryList();
    return *list;
}
}  // namespace

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    std::lock_guard<std::mutex> lock(List().lock);
    List().libraries.push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    LibraryList& list = List();
    std::lock_guard<std::mutex> lock(list.lock);
    list.libraries.erase(std::remove(list.libraries.begin(), list.libraries.end(), this), list.libraries.end());
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    // A repeated call succeeds without change and keeps the first module handle.
    if (state.bInitialized) return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
    // bAll lets the cleanup run even for a state that is not marked initialised.
    if (!state.bInitialized && !bAll) return;
    // Matches are gathered under the lock and deleted after it is released: the destructor takes
    // the same non-recursive mutex and erases from the list, so deleting inside the loop would
    // deadlock.
    std::vector<CDynLinkLibrary*> owned;
    {
        std::lock_guard<std::mutex> lock(List().lock);
        for (CDynLinkLibrary* library : List().libraries) {
            if (library->m_hModule == state.hModule) owned.push_back(library);
        }
    }
    for (CDynLinkLibrary* library : owned) delete library;
    state.bInitialized = FALSE;
}

namespace mfc_test {
int DynLinkLibraryCount() {
    std::lock_guard<std::mutex> lock(List().lock);
    return static_cast<int>(List().libraries.size());
}
}  // namespace mfc_test
