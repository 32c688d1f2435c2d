/*
 * Answers message boxes without opening a window: a call prints its caption and text to stderr,
 * records itself and returns a button at once. The narrow function converts its texts and uses the
 * wide one. The records, the answer function and the active window are globals behind one mutex,
 * reached by tests through win32_test.
 */
#include "win32/message.h"

#include <cstdio>
#include <mutex>

#include "Text.h"
#include "win32/testing.h"

namespace {
std::mutex g_lock;
std::vector<win32_test::MessageBoxRecord> g_boxes;
std::function<int(const win32_test::MessageBoxRecord&)> g_answer;
HWND g_activeWindow = nullptr;

constexpr UINT kButtonsMask = 0xF;
constexpr UINT kDefaultButtonMask = 0xF00;

int DefaultAnswer(UINT type) {
    // Rows are button sets, columns the default button; shorter sets repeat their last button.
    // Type 0x104 picks row 4, column 1: IDNO.
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL},  {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},      {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL},
    };
    const UINT buttons = type & kButtonsMask;
    const UINT which = (type & kDefaultButtonMask) >> 8;
    // Keeps values outside the table from indexing past it.
    if (buttons > 5 || which > 2) return IDOK;
    return kButtons[buttons][which];
}
}  // namespace

extern "C" {

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    win32_test::MessageBoxRecord box{hWnd, lpText ? lpText : L"", lpCaption ? lpCaption : L"Error",
                                     uType};
    std::fprintf(stderr, "%s: %s\n", win32::detail::ToUtf8(box.caption).c_str(),
                 win32::detail::ToUtf8(box.text).c_str());
    std::function<int(const win32_test::MessageBoxRecord&)> answer;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_boxes.push_back(box);
        // Copied under the lock but called after its release, so the answer function may itself
        // open a box or read the records without a deadlock.
        answer = g_answer;
    }
    return answer ? answer(box) : DefaultAnswer(uType);
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    const std::wstring text = win32::detail::FromUtf8(lpText ? lpText : "");
    const std::wstring caption = win32::detail::FromUtf8(lpCaption ? lpCaption : "Error");
    return MessageBoxW(hWnd, text.c_str(), caption.c_str(), uType);
}

HWND GetActiveWindow() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_activeWindow;
}

}  // extern "C"

namespace win32_test {
std::vector<MessageBoxRecord> MessageBoxes() {
    std::lock_guard<std::mutex> lock(g_lock);
    // The caller gets a copy, which later boxes do not change.
    return g_boxes;
}
void ClearMessageBoxes() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_boxes.clear();
}
// An empty function brings back DefaultAnswer.
void SetMessageBoxAnswer(std::function<int(const MessageBoxRecord&)> answer) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_answer = std::move(answer);
}
void SetActiveWindow(HWND window) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_activeWindow = window;
}
}  // namespace win32_test
