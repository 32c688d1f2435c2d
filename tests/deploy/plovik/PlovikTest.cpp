// The network-share tool run as its installer runs it, with a stand-in for
// the system's NET command on PATH.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/TempRoot.h"
#include "win32/hostpath.h"
#include "win32/testing.h"

namespace {
using win32_fixture::ReadFile;
using win32_fixture::RunResult;
using win32_fixture::WriteFile;

// The blank before the newline counts, because the tool's output is compared exactly.
constexpr const char* kUsage = "Usage: plovik.exe bShare nMaxUsers \n";
constexpr const char* kFailure = "Fail to Share TV_SIMULATION";

// Each test runs its own copy of the tool below a temporary root. The tool shares the folder it is
// started from, so the place of program_ decides the published path, and the blank in "tool
// folder" is part of what is tested.
class PlovikTest : public win32_fixture::TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        folder_ = root_ + "/tool folder";
        std::filesystem::create_directories(folder_);
        program_ = folder_ + "/plovik";
        std::filesystem::copy_file(PLOVIK_PROGRAM, program_);
        bin_ = root_ + "/bin";
        std::filesystem::create_directories(bin_);
        oldPath_ = getenv("PATH");
        setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        TempRoot::TearDown();
    }
    RunResult Plovik(const std::vector<std::string>& args) {
        // program_ is read at each call, so a test moves the tool by copying it and assigning the
        // new path before calling.
        std::vector<std::string> all{program_};
        all.insert(all.end(), args.begin(), args.end());
        return win32_fixture::Run(all, root_);
    }
    // Puts a share of the same name in place with another folder and a limit of one user, so that
    // a replaced entry can be told from one left alone.
    void PublishBeforehand() {
        std::filesystem::create_directories(root_ + "/drive_c/old");
        std::wstring name = L"TV_SIMULATION", path = L"C:\\old";
        SHARE_INFO_2 info{name.data(), STYPE_DISKTREE, nullptr, 0, 1, 0, path.data(), nullptr};
        ASSERT_EQ(NetShareAdd(nullptr, 2, reinterpret_cast<LPBYTE>(&info), nullptr), NERR_Success);
    }
    // The share service refuses every change: its table is damaged (and is
    // left as it is).
    void DamageShareTable() {
        std::filesystem::create_directories(root_ + "/shares");
        WriteFile(root_ + "/shares/table", kDamagedTable);
    }
    void ExpectTableUntouched() { EXPECT_EQ(ReadFile(root_ + "/shares/table"), kDamagedTable); }
    static constexpr const char* kDamagedTable = ":X%zz 0 :r 0 1 0 :C:%5Cx :\n";
    // The stand-in NET writes its arguments, one a line, then runs tail.
    void StandInNet(const std::string& tail) {
        // The script silences itself to keep its output apart from the tool's. It writes the
        // arguments before tail runs, so net.args exists even when tail is slow or fails.
        WriteFile(bin_ + "/NET",
                  "#!/bin/sh\nexec >/dev/null 2>&1\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + root_ +
                      "/net.args\"\n" + tail + "\n",
                  true);
    }
    std::string folder_, program_, bin_, oldPath_;
};

TEST_F(PlovikTest, ArgumentsThatOnlyWithdrawTheShare) {
    const std::vector<std::vector<std::string>> cases = {{"0", "5"}, {"1", "0"}, {"1", "-3"}, {"abc", "5"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        // This works in the second and later rounds only if the run before withdrew the share,
        // since adding a name already in use is refused.
        PublishBeforehand();
        const auto r = Plovik(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(win32_test::Shares().empty());
    }
    // A missing share is no error either.
    EXPECT_EQ(Plovik({"0", "1"}).exitCode, 0);
}

TEST_F(PlovikTest, OneArgumentShowsTheUsage) {
    PublishBeforehand();
    const auto r = Plovik({"1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kUsage);
    EXPECT_EQ(r.err, "plovik: Usage: plovik.exe bShare nMaxUsers\n");  // the box, as the platform prints it
    EXPECT_EQ(win32_test::Shares().size(), 1u);  // untouched
}

TEST_F(PlovikTest, PublishingRecordsTheShareOfTheProgramFolder) {
    PublishBeforehand();
    StandInNet("exit 0");
    const auto r = Plovik({"1", "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    const auto shares = win32_test::Shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].netname, L"TV_SIMULATION");
    EXPECT_EQ(shares[0].type, STYPE_DISKTREE);
    EXPECT_EQ(shares[0].remark, L"Share TV SIMULATION");
    EXPECT_EQ(shares[0].permissions, 0u);
    // The 1 passed as nMaxUsers does not become the limit: it only has to be positive for the
    // share to be published.
    EXPECT_EQ(shares[0].max_uses, SHI_USES_UNLIMITED);
    EXPECT_EQ(shares[0].current_uses, 0u);
    EXPECT_EQ(shares[0].path, win32::WindowsPath(folder_));
    EXPECT_EQ(shares[0].passwd, L"");
    EXPECT_FALSE(std::filesystem::exists(root_ + "/net.args"));  // no process started
}

TEST_F(PlovikTest, AFreshMachineIsWrittenOnlyBelowItsRoot) {
    const auto hostBefore = win32_fixture::Entries("/");
    // Publishes and then withdraws, starting without a share table, so both paths are held to the
    // same listing of the host's root.
    for (const char* share : {"1", "0"}) {
        const auto r = Plovik({share, "1"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(win32_fixture::Entries("/"), hostBefore);
}

TEST_F(PlovikTest, TheNetFallbackGetsTheFolderAsOneArgument) {
    // Blanks, a quote and an option-like tail stay inside the one argument.
    const std::string odd = root_ + "/a \"b\" /GRANT:X,FULL";
    std::filesystem::create_directories(odd);
    std::filesystem::copy_file(program_, odd + "/plovik");
    program_ = odd + "/plovik";
    StandInNet("exit 0");
    // With the table damaged the tool cannot add the share itself, which is what sends it on to
    // NET.
    DamageShareTable();
    const auto r = Plovik({"1", "2"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    // Three lines mean three arguments. Had the blanks or the quote split the folder, its parts
    // would stand on lines of their own.
    EXPECT_EQ(ReadFile(root_ + "/net.args"),
              "SHARE\nTV_SIMULATION=" + win32::HostText(win32::WindowsPath(odd)) + "\n/GRANT:EVERYONE,READ\n");
    ExpectTableUntouched();
}

TEST_F(PlovikTest, AFallbackThatCannotStartPrintsTheFailure) {
    WriteFile(bin_ + "/NET", "not a program");  // present but not executable
    setenv("PATH", bin_.c_str(), 1);
    DamageShareTable();
    const auto r = Plovik({"1", "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kFailure);
}

TEST_F(PlovikTest, AFallbackThatOverrunsThreeSecondsPrintsTheFailure) {
    StandInNet("sleep 4");  // ends by itself after the tool has given up
    DamageShareTable();
    const auto start = std::chrono::steady_clock::now();
    const auto r = Plovik({"1", "1"});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kFailure);
    // The tool waits three seconds; the bound leaves 100 ms for timer differences.
    EXPECT_GE(waited, std::chrono::milliseconds(2900));
    EXPECT_TRUE(std::filesystem::exists(root_ + "/net.args"));
}

// A folder of the given host length, made of long elements below the root.
std::string DeepFolder(std::string base, size_t length) {
    while (base.size() + 61 < length) base += "/" + std::string(60, 'd');
    // Fills up to the exact length. From a base of 40 to 998, fifteen elements of 61 characters
    // with their slash give 955, and the last adds a slash and 42 letters. The base must be
    // shorter than the length.
    base += "/" + std::string(length - base.size() - 1, 'e');
    std::filesystem::create_directories(base);
    return base;
}

TEST_F(PlovikTest, ACommandLineBeyondItsBufferIsRefused) {
    // The program's path fits its 1024 characters, the NET command does not.
    const std::string deep = DeepFolder(root_, 998);
    std::filesystem::copy_file(program_, deep + "/plovik");
    program_ = deep + "/plovik";
    StandInNet("exit 0");
    DamageShareTable();
    const auto r = Plovik({"1", "1"});
    EXPECT_EQ(r.out, kFailure);
    // The command is dropped whole; a shortened one would have started NET and left this file.
    EXPECT_FALSE(std::filesystem::exists(root_ + "/net.args"));
}

TEST_F(PlovikTest, AProgramPathBeyondItsBufferOnlyWithdraws) {
    const std::string deep = DeepFolder(root_, 1100);
    std::filesystem::copy_file(program_, deep + "/plovik");
    program_ = deep + "/plovik";
    // The old share has to go even though the tool cannot learn its own folder, and neither a
    // message nor NET follows.
    PublishBeforehand();
    StandInNet("exit 0");
    const auto r = Plovik({"1", "1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(win32_test::Shares().empty());
    EXPECT_FALSE(std::filesystem::exists(root_ + "/net.args"));
}

}  // namespace
