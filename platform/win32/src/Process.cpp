/*
 * Starts host programs for CreateProcessW and follows them through handles. A handle is the
 * address of a KernelObject, which g_objects owns through a shared pointer; the wait and exit code
 * calls look it up with Find and keep a share while they use it. They then call Reap, which
 * collects the child's status without blocking. g_lock guards the handle table, and each object's
 * own lock guards its exit state.
 */
#include "win32/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <memory>
#include <unordered_map>

#include "CommandLine.h"
#include "Text.h"
#include "win32/errors.h"
#include "win32/hostpath.h"

extern char** environ;

namespace {
// A process or thread object. Callers hold it by a shared owner while they use
// it, so CloseHandle on another thread only drops the handle's own share; the
// last owner of a process whose child was never reaped hands it to a reaper.
struct KernelObject {
    enum class Kind { Process, Thread };
    KernelObject(Kind k, pid_t p) : kind(k), pid(p) {}
    ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    const Kind kind;
    // A thread object carries the pid of its process but never waits on it.
    const pid_t pid;
    std::mutex lock;  // guards the reaped state
    bool exited = false;
    DWORD exitCode = STILL_ACTIVE;
};

std::mutex g_lock;
std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> g_objects;

std::shared_ptr<KernelObject> Find(HANDLE h) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_objects.find(h);
    return it == g_objects.end() ? nullptr : it->second;
}

HANDLE NewObject(KernelObject::Kind kind, pid_t pid) {
    auto object = std::make_shared<KernelObject>(kind, pid);
    // The address is taken before the move below empties the pointer. It stays unique while the
    // object lives.
    HANDLE handle = object.get();
    std::lock_guard<std::mutex> lock(g_lock);
    g_objects.emplace(handle, std::move(object));
    return handle;
}

// A program named by a Windows path is mapped; a bare name is looked up on PATH.
std::string ProgramFile(const std::wstring& name) {
    if (name.find_first_of(L"\\/:") != std::wstring::npos) return win32::HostFilePath(name);
    return win32::detail::ToUtf8(name);
}

// Collects the child's status when it has ended; never blocks.
void Reap(KernelObject& p) {
    // Held across waitpid, since a child's status can be collected only once: a second thread
    // would get an error instead of the exit code.
    std::lock_guard<std::mutex> lock(p.lock);
    // After a child is reaped its pid may be given to another process, so it must not be waited
    // for again.
    if (p.exited) return;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(p.pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // WNOHANG returns 0 while the child is still running, which leaves the state unchanged.
    if (r == p.pid) {
        p.exited = true;
        // A normal exit with 3 gives 3. A child killed by signal 9 gives 128 + 9 = 137, as in a
        // shell.
        p.exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                       : static_cast<DWORD>(128 + WTERMSIG(status));
    } else if (r < 0) {
        p.exited = true;  // not our child any more
    }
}

KernelObject::~KernelObject() {
    if (kind != Kind::Process) return;
    Reap(*this);
    // Read without the lock, because the last owner is letting go and no other thread can reach
    // the object.
    if (exited) return;
    // Abandoned while still running (a wait that timed out): reaped when it ends.
    const pid_t child = pid;
    // The thread gets a copy of the pid, since the object is gone by the time it runs. Without
    // this wait the ended child would stay a zombie for as long as this process lives.
    std::thread([child] {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
}  // namespace

extern "C" {

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID, LPCWSTR lpCurrentDirectory,
                    LPSTARTUPINFOW, LPPROCESS_INFORMATION lpProcessInformation) {
    std::vector<std::wstring> args;
    if (lpCommandLine) args = win32::detail::SplitCommandLine(lpCommandLine);
    // Without a command line, the application name serves as the only argument.
    if (args.empty() && lpApplicationName) args.push_back(lpApplicationName);
    if (args.empty() || !lpProcessInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The application name chooses the program when it is given, while argv[0] still comes from
    // the command line.
    const std::string program = ProgramFile(lpApplicationName ? lpApplicationName : args[0]);
    std::vector<std::string> narrow;
    for (const auto& a : args) narrow.push_back(win32::detail::ToUtf8(a));
    // The pointers refer to the strings in narrow, so that vector must be complete first: growing
    // it would move the strings.
    std::vector<char*> argv;
    for (auto& a : narrow) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string folder;
    if (lpCurrentDirectory) {
        folder = win32::HostPath(lpCurrentDirectory);
        // Changes the folder in the child only.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    pid_t pid = 0;
    // posix_spawnp returns its error number directly, so an empty program name can use the same
    // path with ENOENT.
    const int rc = program.empty() ? ENOENT
                                   : ::posix_spawnp(&pid, program.c_str(), &actions, nullptr,
                                                    argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The caller gets two separate handles and has to close both.
    lpProcessInformation->hProcess = NewObject(KernelObject::Kind::Process, pid);
    lpProcessInformation->hThread = NewObject(KernelObject::Kind::Thread, pid);
    lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
    lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    const std::shared_ptr<KernelObject> p = Find(hHandle);
    if (!p || p->kind != KernelObject::Kind::Process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    constexpr auto kPoll = std::chrono::milliseconds(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
    while (true) {
        // Reaping comes before the deadline test, so a timeout of 0 still checks the child once.
        Reap(*p);
        {
            std::lock_guard<std::mutex> lock(p->lock);
            if (p->exited) return WAIT_OBJECT_0;
        }
        if (dwMilliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
        // The child is polled, so its end may be noticed about 2 ms late.
        std::this_thread::sleep_for(kPoll);
    }
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    const std::shared_ptr<KernelObject> p = Find(hProcess);
    if (!p || p->kind != KernelObject::Kind::Process || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Reap(*p);
    std::lock_guard<std::mutex> lock(p->lock);
    *lpExitCode = p->exitCode;
    return TRUE;
}

BOOL CloseHandle(HANDLE hObject) {
    std::shared_ptr<KernelObject> object;  // released after the table's lock
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_objects.find(hObject);
        if (it == g_objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Moved out so that erase does not run the destructor, which may wait for the child and
        // start a thread, while g_lock is held.
        object = std::move(it->second);
        g_objects.erase(it);
    }
    return TRUE;
}

}  // extern "C"
