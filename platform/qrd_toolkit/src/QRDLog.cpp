/*
 * Writes log records one at a time. Both write overloads turn their text into wide form, null
 * becoming empty, and hand it to Record, which passes it to an installed capture or emits it as a
 * UTF-8 line. QRD_LOG is looked up and the file opened anew for each record.
 */
#include "QRDLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "QRDToolkitTesting.h"
#include "TextCodec.h"

namespace {

// Guards g_capture and is held while a capture runs, so a capture must not log or install or clear
// a capture itself.
std::mutex g_mutex;
qrd_toolkit_testing::LogCapture g_capture;

// The system may accept only part of the bytes, hence the loop; on an error the rest is dropped
// silently.
void WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void Record(eQRDWrite2LogErrorCodes level, std::wstring text, qrd_log::ModuleMarker module) {
    // One record is one line.
    for (wchar_t& c : text)
        if (c == L'\n' || c == L'\r') c = L' ';
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_capture) {
        g_capture(level, text, module);
        return;
    }
    const std::string line = std::to_string(static_cast<int>(level)) + "\t" +
                             qrd_toolkit::detail::WideToUtf8(text) + "\n";
    const char* path = std::getenv("QRD_LOG");
    if (path && *path) {
        const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) {
            WriteAll(fd, line);
            ::close(fd);
            return;
        }
    }
    // Also reached when QRD_LOG is empty or its file cannot be opened.
    WriteAll(STDERR_FILENO, line);
}

}  // namespace

namespace qrd_log {

void write(eQRDWrite2LogErrorCodes level, const wchar_t* text, ModuleMarker module) {
    Record(level, text ? text : L"", module);
}

void write(eQRDWrite2LogErrorCodes level, const char* text, ModuleMarker module) {
    Record(level, text ? qrd_toolkit::detail::Utf8ToWide(text, std::strlen(text)) : L"", module);
}

}  // namespace qrd_log

namespace qrd_toolkit_testing {

void SetLogCapture(LogCapture capture) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture = std::move(capture);
}

void ClearLogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capture = nullptr;
}

}  // namespace qrd_toolkit_testing
