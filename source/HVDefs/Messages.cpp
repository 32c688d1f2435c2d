/*
 * Shows printf-style messages in modal boxes titled with the product name. The narrow functions
 * share one helper that formats, widens and displays the text, while the wide ones call the box
 * directly.
 */
#include "Messages.h"

#include <cstdarg>
#include <vector>

#include "HVDefs.h"
#include "mfc/app.h"
#include "mfc/cstring.h"
#include "win32/codepage.h"
#include "win32/message.h"
#include "win32/wcrt.h"

// Empty because only its address is used: the log calls pass it as the module's marker.
void LogModuleMarker() {}

namespace {
// A formatted text of the narrow message functions: 1024 bytes with the
// zero; a longer text is cut there, at a character boundary.
constexpr int kNarrowTextBytes = 1024;

HWND MainWindow() {
    CWinThread* thread = AfxGetThread();
    return thread && thread->m_pMainWnd ? thread->m_pMainWnd->m_hWnd : nullptr;
}

int ShowNarrow(const char* format, va_list args, UINT style) {
    char text[kNarrowTextBytes];
    _vsnprintf_s(text, sizeof text, _TRUNCATE, format ? format : "", args);
    // With length -1 the count includes the closing zero, so the buffer needs no extra room.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // A failed conversion leaves one zero character, and the box appears with empty text.
    std::vector<wchar_t> wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    return MessageBoxW(MainWindow(), wide.data(), PrjNameEx(), style);
}
}  // namespace

extern "C" {

void msg_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowNarrow(format, args, MB_OK);
    va_end(args);
}

int msg_printf_ok_cancel(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int answer = ShowNarrow(format, args, MB_SYSTEMMODAL | MB_OKCANCEL);
    va_end(args);
    return answer;
}

void wmsg_printf(const wchar_t* format, ...) {
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format ? format : L"", args);
    va_end(args);
    HWND owner = MainWindow();
    // Without a main window, the calling thread's active window becomes the owner.
    MessageBoxW(owner ? owner : GetActiveWindow(), text, PrjNameEx(), MB_TOPMOST);
}

void err_msg_printf(const wchar_t* text) { MessageBoxW(MainWindow(), text, PrjNameEx(), MB_ICONERROR); }

}  // extern "C"
