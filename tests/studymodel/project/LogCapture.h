/*
 * Collects toolkit log records by registering a callback that appends to records; destruction
 * removes it.
 */
#pragma once
// The toolkit's log records, captured while a LogCapture lives.
#include <string>
#include <vector>

#include "QRDToolkitTesting.h"

struct LogRecord {
    eQRDWrite2LogErrorCodes level;
    std::wstring text;
};

class LogCapture {
public:
    LogCapture() {
        qrd_toolkit_testing::SetLogCapture(
            [this](eQRDWrite2LogErrorCodes level, const std::wstring& text, qrd_log::ModuleMarker) {
                records.push_back({level, text});
            });
    }
    // Copying is deleted because the callback holds this object's address, and a copy's destructor
    // would end the capture early.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { qrd_toolkit_testing::ClearLogCapture(); }
    std::vector<LogRecord> records;
};
