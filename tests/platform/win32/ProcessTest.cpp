/*
 * Checks starting, waiting for and closing child processes, then adding and deleting network
 * shares, all under a temporary root. The process tests put two shell scripts at the front of
 * PATH, so a bare program name in a command line finds them: one records its arguments, the other
 * sleeps so that waits can time out. The share tests work through the calls and also write and
 * read the stored table directly, to see how damage is handled.
 */
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "TempRoot.h"
#include "win32/errors.h"
#include "win32/netshare.h"
#include "win32/process.h"
#include "win32/testing.h"

namespace {
using win32_fixture::TempRoot;

// A stand-in program on PATH that writes its arguments, one a line, to a file.
class ProcessTest : public TempRoot {
protected:
    // The base set-up comes first because the script paths are built from root_. PATH is saved
    // before it is changed, since TearDown needs the old value.
    void SetUp() override {
        TempRoot::SetUp();
        bin_ = root_ + "/bin";
        std::filesystem::create_directories(bin_);
        // The script rewrites its output file at each start, so a case reads back its own
        // arguments alone. Exit code 7 cannot be mistaken for a default of 0.
        win32_fixture::WriteFile(bin_ + "/ARGS",
                                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + root_ +
                                     "/args\"\nexit 7\n",
                                 true);
        // Output goes to /dev/null, so a child still sleeping after its test holds none of the
        // test's output streams open.
        win32_fixture::WriteFile(bin_ + "/SLOW", "#!/bin/sh\nexec >/dev/null 2>&1\nsleep 1\n", true);
        oldPath_ = getenv("PATH");
        setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
    }
    // The environment belongs to the whole process, so later tests would inherit the changed PATH
    // if it were not put back.
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        TempRoot::TearDown();
    }
    // CreateProcessW takes a writable command line, hence the local copy. A failed start is
    // recorded here but does not stop the test, so callers assert on hProcess before using it. The
    // caller must close both handles.
    static PROCESS_INFORMATION Start(const wchar_t* commandLine) {
        std::wstring line = commandLine;
        STARTUPINFOW si{};
        PROCESS_INFORMATION pi{};
        EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        return pi;
    }
    std::string bin_, oldPath_;
};

TEST_F(ProcessTest, CommandLinesReachTheProgramAsTheirArguments) {
    struct Case {
        const wchar_t* line;
        const char* args;
    };
    // The cases follow the Windows quoting rules. A backslash before a quote makes the quote
    // literal, and a doubled one before a closing quote yields a single backslash, so "end\\"
    // arrives as end\. Backslashes not followed by a quote stay as written, so a\\b keeps both.
    const Case cases[] = {
        {L"ARGS a b", "a\nb\n"},
        {L"ARGS \"with blank\" x", "with blank\nx\n"},
        {L"ARGS NAME=\"Z:\\a b\\c\" /GRANT:X,READ", "NAME=Z:\\a b\\c\n/GRANT:X,READ\n"},
        {L"ARGS \"q\\\"uote\" \"end\\\\\"", "q\"uote\nend\\\n"},
        {L"ARGS \"$(touch x); `x`\"", "$(touch x); `x`\n"},
        {L"\"ARGS\" a\\\\b", "a\\\\b\n"},
    };
    for (const auto& c : cases) {
        std::wstring line = c.line;
        STARTUPINFOW si{};
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                   nullptr, &si, &pi));
        // The exit code and the argument file are complete once the child has ended, so the wait
        // must come before both are read.
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
        EXPECT_EQ(code, 7u);
        EXPECT_TRUE(CloseHandle(pi.hProcess));
        EXPECT_TRUE(CloseHandle(pi.hThread));
        EXPECT_EQ(win32_fixture::ReadFile(root_ + "/args"), c.args);
    }
    // Had a shell expanded the command line, touch x would have left this file in the current
    // directory.
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(ProcessTest, WaitingTimesOutAndAMissingProgramDoesNotStart) {
    const PROCESS_INFORMATION pi = Start(L"SLOW");
    ASSERT_NE(pi.hProcess, nullptr);
    // 50 ms ends well inside the script's one second sleep.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 50), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    // Asking for the exit code of a running process succeeds and yields this placeholder, so
    // success alone does not mean the process has ended.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // The handle was closed a line earlier; closing it again must be refused.
    EXPECT_FALSE(CloseHandle(pi.hThread));

    std::wstring missing = L"NO_SUCH_PROGRAM arg";
    STARTUPINFOW si{};
    PROCESS_INFORMATION none{};
    EXPECT_FALSE(CreateProcessW(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &none));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A child's entry leaves the process table only once its parent reaps it.
bool ReapedWithin(DWORD pid, std::chrono::seconds limit) {
    const std::string entry = "/proc/" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::filesystem::exists(entry)) {
        // The limit is tested before the pause, so a missing entry returns at once and a lingering
        // one is polled about every 10 ms.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST_F(ProcessTest, AChildAbandonedAfterATimeOutIsReaped) {
    const PROCESS_INFORMATION pi = Start(L"SLOW");
    ASSERT_NE(pi.hProcess, nullptr);
    // The short wait ensures that the child is still running when its handles are closed.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(pi.hProcess));
    EXPECT_TRUE(CloseHandle(pi.hThread));
    // No wait in this test sees the child end, so the reaping has to happen without the caller.
    // Ten seconds leaves ample room for the rest of the sleep.
    EXPECT_TRUE(ReapedWithin(pi.dwProcessId, std::chrono::seconds(10)));
}

TEST_F(ProcessTest, ClosingAHandleWhileAnotherThreadWaitsOnIt) {
    const PROCESS_INFORMATION pi = Start(L"SLOW");
    ASSERT_NE(pi.hProcess, nullptr);
    DWORD waited = WAIT_FAILED;
    std::thread waiter([&] { waited = WaitForSingleObject(pi.hProcess, 10000); });
    // Gives the waiter time to enter its wait, so that the close below happens during it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(CloseHandle(pi.hProcess));  // the waiter keeps the object until it returns
    EXPECT_TRUE(CloseHandle(pi.hThread));
    waiter.join();
    // waited is written by the other thread, so it is read after join.
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    DWORD code = 0;
    // The closed handle value is no longer accepted, even though the wait begun through it ended
    // normally.
    EXPECT_FALSE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_TRUE(ReapedWithin(pi.dwProcessId, std::chrono::seconds(1)));
}

using ShareTest = TempRoot;

TEST_F(ShareTest, SharesAreAddedOnceAndDeleted) {
    std::filesystem::create_directories(root_ + "/drive_c/pub");
    std::wstring name = L"PUB", remark = L"a remark", path = L"C:\\pub";
    // The fields are positional: name, type, remark, permissions, use limit, current uses, path,
    // password. They point into the strings above, which must outlive the calls.
    SHARE_INFO_2 info{name.data(), STYPE_DISKTREE, remark.data(), 0, SHI_USES_UNLIMITED, 0, path.data(), nullptr};
    DWORD err = 0;
    EXPECT_EQ(NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&info), &err), NERR_Success);
    EXPECT_EQ(NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&info), &err), NERR_DuplicateShare);
    // The buffer is the same as before; the level number alone causes the refusal.
    EXPECT_EQ(NetShareAdd(nullptr, 1, reinterpret_cast<LPBYTE>(&info), &err),
              static_cast<NET_API_STATUS>(ERROR_INVALID_LEVEL));
    std::wstring other = L"OTHER", nowhere = L"C:\\nowhere";
    SHARE_INFO_2 bad{other.data(), STYPE_DISKTREE, nullptr, 0, 1, 0, nowhere.data(), nullptr};
    EXPECT_EQ(NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&bad), &err), NERR_UnknownDevDir);

    const auto shares = win32_test::Shares();
    // The duplicate, the wrong level and the missing folder must each leave the table unchanged,
    // so one share remains.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].netname, L"PUB");
    EXPECT_EQ(shares[0].remark, L"a remark");
    EXPECT_EQ(shares[0].max_uses, SHI_USES_UNLIMITED);
    EXPECT_EQ(shares[0].path, L"C:\\pub");
    EXPECT_EQ(shares[0].passwd, L"");

    // Share names match without regard to case: pub deletes PUB.
    std::wstring lower = L"pub";
    EXPECT_EQ(NetShareDel(nullptr, lower.data(), 0), NERR_Success);
    EXPECT_EQ(NetShareDel(nullptr, lower.data(), 0), NERR_NetNameNotFound);
    EXPECT_TRUE(win32_test::Shares().empty());

    win32_test::FailNetShareAdd(5);
    EXPECT_EQ(NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&info), &err), 5u);
    // Setting the injected result to success lets the real add run again.
    win32_test::FailNetShareAdd(NERR_Success);
    EXPECT_EQ(NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&info), &err), NERR_Success);
}

TEST_F(ShareTest, ADamagedTableIsReportedAndLeftAsItIs) {
    std::filesystem::create_directories(root_ + "/drive_c/pub");
    std::filesystem::create_directories(root_ + "/shares");
    // One line holds one share, its eight fields in the order of SHARE_INFO_2. Text fields start
    // with a colon, which keeps an empty one visible, and %5C stands for a backslash.
    const std::string good = ":A 0 :r 0 1 0 :C:%5Cpub :\n";
    // Each line breaks one rule of the format. 99999999999 consists of digits but does not fit in
    // 32 bits, and the extra word makes nine fields.
    const char* damaged[] = {
        ":X%zz 0 :r 0 1 0 :C:%5Cx :\n",  // not an escape
        ":X%4 0 :r 0 1 0 :C:%5Cx :\n",   // cut escape
        ":X 0 :r 0 1 0 :C:%5Cx\n",       // a field missing
        ":X 0 :r 0 1 0 :C:%5Cx : extra\n",
        ":X -1 :r 0 1 0 :C:%5Cx :\n",    // not a number
        ":X 0 :r 0 99999999999 0 :C:%5Cx :\n",
        "X 0 :r 0 1 0 :C:%5Cx :\n",      // not a word
    };
    std::wstring name = L"PUB", path = L"C:\\pub", a = L"A";
    SHARE_INFO_2 info{name.data(), STYPE_DISKTREE, nullptr, 0, 1, 0, path.data(), nullptr};
    for (const char* line : damaged) {
        SCOPED_TRACE(line);
        // The damaged line follows a sound one, so deleting A shows that one bad line makes the
        // whole table unusable. Dropping the bad line on a rewrite would lose data.
        const std::string table = good + line;
        win32_fixture::WriteFile(root_ + "/shares/table", table);
        EXPECT_EQ(NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&info), nullptr),
                  static_cast<NET_API_STATUS>(ERROR_FILE_CORRUPT));
        EXPECT_EQ(NetShareDel(nullptr, a.data(), 0), static_cast<NET_API_STATUS>(ERROR_FILE_CORRUPT));
        EXPECT_EQ(win32_fixture::ReadFile(root_ + "/shares/table"), table);
    }
    win32_fixture::WriteFile(root_ + "/shares/table", good);
    // The same delete works on the sound line alone, which shows that the refusals came from the
    // damage.
    EXPECT_EQ(NetShareDel(nullptr, a.data(), 0), NERR_Success);
}

}  // namespace
