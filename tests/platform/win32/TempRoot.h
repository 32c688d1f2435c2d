// A fresh $WIN32_ROOT and computer name for each test, and small helpers to
// run programs and read files.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace win32_fixture {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& text, bool executable = false) {
    std::ofstream(path, std::ios::binary) << text;
    if (executable) std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The entries of a host folder, recursively when asked; a run that must
// write only below $WIN32_ROOT leaves those outside it as they were.
inline std::set<std::string> Entries(const std::string& folder, bool recursive = false) {
    std::set<std::string> out;
    std::error_code ec;
    if (recursive) {
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            out.insert(it->path().string());
        }
    } else {
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.insert(e.path().string());
    }
    return out;
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program with its output in files, so that programs it leaves behind
// cannot hold a pipe open.
inline RunResult Run(const std::vector<std::string>& args, const std::string& folder) {
    const std::string outFile = folder + "/run.out", errFile = folder + "/run.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = ReadFile(outFile);
    r.err = ReadFile(errFile);
    return r;
}

class TempRoot : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/win32-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        oldCwd_ = std::filesystem::current_path();
        setenv("WIN32_ROOT", root_.c_str(), 1);
        setenv("WIN32_COMPUTERNAME", "testhost", 1);
    }
    void TearDown() override {
        std::filesystem::current_path(oldCwd_);
        unsetenv("WIN32_ROOT");
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string root_;
    std::filesystem::path oldCwd_;
};

}  // namespace win32_fixture
