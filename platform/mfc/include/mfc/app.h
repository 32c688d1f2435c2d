// The application and thread objects, the message box and the memory
// exception of the framework.
#pragma once

#include "mfc/extension.h"

class MFC_API CWnd {
public:
    explicit CWnd(HWND hWnd = nullptr) : m_hWnd(hWnd) {}
    virtual ~CWnd() = default;
    HWND GetSafeHwnd() const { return m_hWnd; }
    HWND m_hWnd;
};

class MFC_API CWinThread {
public:
    CWinThread() = default;
    virtual ~CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    CWnd* m_pMainWnd = nullptr;
};

// The application object: one per process, current from construction to
// destruction, and the thread object of the thread that made it. Its help
// path is a heap string (malloc) that the application frees with free.
class MFC_API CWinApp : public CWinThread {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;
    const wchar_t* m_pszAppName;
    const wchar_t* m_pszHelpFilePath;
};

class MFC_API CMemoryException {
public:
    virtual ~CMemoryException() = default;
};

MFC_API CWinApp* AfxGetApp();
// The calling thread's thread object, or null.
MFC_API CWinThread* AfxGetThread();
// Makes thread the calling thread's thread object (null: none).
MFC_API void AfxSetThread(CWinThread* thread);
// A box owned by the current thread's main window, captioned with the
// application's name.
MFC_API int AfxMessageBox(const wchar_t* text, UINT type = 0, UINT helpId = 0);
MFC_API int AfxMessageBox(const char* text, UINT type = 0, UINT helpId = 0);
[[noreturn]] MFC_API void AfxThrowMemoryException();
