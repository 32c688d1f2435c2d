/*
 * Keeps one application pointer for the process and one thread-object pointer per thread, both set
 * when a CWinApp is constructed. The message boxes take their owner window from the calling
 * thread's object and their caption from the application, and do without either when it is
 * missing. Narrow text is widened first and then goes through the wide overload.
 */
#include "mfc/app.h"

#include <cstdlib>
#include <string>

#include "win32/codepage.h"
#include "win32/message.h"

namespace {
CWinApp* g_app = nullptr;
thread_local CWinThread* g_thread = nullptr;
}  // namespace

CWinApp::CWinApp(const wchar_t* appName) : m_pszAppName(appName), m_pszHelpFilePath(nullptr) {
    g_app = this;
    g_thread = this;
}

CWinApp::~CWinApp() {
    std::free(const_cast<wchar_t*>(m_pszHelpFilePath));
    // Another application object or thread object may have been made current since, so each
    // pointer is cleared only if it still refers to this one.
    if (g_app == this) g_app = nullptr;
    if (g_thread == this) g_thread = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWinThread* AfxGetThread() { return g_thread; }

void AfxSetThread(CWinThread* thread) { g_thread = thread; }

int AfxMessageBox(const wchar_t* text, UINT type, UINT) {
    CWinThread* thread = AfxGetThread();
    HWND owner = thread && thread->m_pMainWnd ? thread->m_pMainWnd->m_hWnd : nullptr;
    const wchar_t* caption = g_app && g_app->m_pszAppName ? g_app->m_pszAppName : L"";
    return MessageBoxW(owner, text, caption, type);
}

int AfxMessageBox(const char* text, UINT type, UINT helpId) {
    // A length of -1 makes the count include the terminator: "abc" gives 4. If the conversion
    // fails, n is 0 and the one-character buffer shows as empty text.
    const int n = MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, wide.data(), n);
    return AfxMessageBox(wide.c_str(), type, helpId);
}

void AfxThrowMemoryException() {
    // Thrown by address, so handlers catch a CMemoryException* and must not delete this static
    // object.
    static CMemoryException exception;
    throw &exception;
}
