/*
 * Keeps a table of network shares as a text file under the Win32 root, one line per share. Adding,
 * deleting and listing all pass through WithTable, which takes the locks, parses the whole table,
 * runs a callback on it and writes it back only if the callback set its changed flag. A mutex
 * orders the threads of this process and a lock file orders processes. The functions in win32_test
 * read the table and make additions fail on demand.
 */
#include "win32/netshare.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "RegistryStore.h"
#include "Text.h"
#include "win32/hostpath.h"
#include "win32/testing.h"

namespace {
using win32::detail::EscapeWord;
using win32::detail::UnescapeWord;
using win32_test::ShareRecord;

// Held for the whole of WithTable, so two threads never share the temporary file, whose name
// differs only by process. It is not recursive: a callback must not call WithTable.
std::mutex g_processLock;
std::atomic<NET_API_STATUS> g_addFault{NERR_Success};  // a test's, in this process only

std::string Folder() { return win32::Root() + "/shares"; }

bool ParseNumber(const std::string& word, DWORD& value) {
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit sum. 4294967296 also has
    // ten digits and is refused by the range check below. The output is left alone on failure.
    if (word.empty() || word.size() > 10) return false;
    uint64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) return false;
    value = static_cast<DWORD>(v);
    return true;
}

// The whole table, or false when any line is damaged: a damaged table is
// reported and left as it is, never rewritten without the lines it lost.
bool Parse(const std::string& text, std::vector<ShareRecord>& shares) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream f(line);
        // One slot more than the eight fields, so that a line with an extra word gives n = 9 and
        // is refused instead of being cut short.
        std::string w[9];
        int n = 0;
        while (n < 9 && f >> w[n]) ++n;
        ShareRecord r{};
        if (n != 8 || !UnescapeWord(w[0], r.netname) || !ParseNumber(w[1], r.type) ||
            !UnescapeWord(w[2], r.remark) || !ParseNumber(w[3], r.permissions) ||
            !ParseNumber(w[4], r.max_uses) || !ParseNumber(w[5], r.current_uses) ||
            !UnescapeWord(w[6], r.path) || !UnescapeWord(w[7], r.passwd)) {
            return false;
        }
        shares.push_back(std::move(r));
    }
    return true;
}

// The field order must match Parse. Words are split at white space there, so each escaped text has
// to be one non-empty word, even for an empty remark, or the count of eight would fail.
std::string Serialise(const std::vector<ShareRecord>& shares) {
    std::ostringstream out;
    for (const auto& r : shares) {
        out << EscapeWord(r.netname) << ' ' << r.type << ' ' << EscapeWord(r.remark) << ' '
            << r.permissions << ' ' << r.max_uses << ' ' << r.current_uses << ' '
            << EscapeWord(r.path) << ' ' << EscapeWord(r.passwd) << '\n';
    }
    return out.str();
}

// Runs fn over the share table under the table's lock; a change is written
// back atomically.
NET_API_STATUS WithTable(int lockKind,
                         const std::function<NET_API_STATUS(std::vector<ShareRecord>&, bool&)>& fn) {
    std::lock_guard<std::mutex> guard(g_processLock);
    std::error_code ec;
    // An error here is not looked at, because a missing folder makes the open below fail.
    std::filesystem::create_directories(Folder(), ec);
    // The lock has a file of its own because the rename below replaces the table file. A lock on
    // the table itself would stay with the old file, and a process opening the new one would not
    // meet it.
    const int lockFd = ::open((Folder() + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd < 0) return static_cast<NET_API_STATUS>(ERROR_ACCESS_DENIED);
    // A signal can interrupt the wait, in which case the lock is asked for again.
    while (::flock(lockFd, lockKind) != 0 && errno == EINTR) {
    }
    std::string text;
    // A table that does not exist yet reads as empty text and so as no shares.
    if (FILE* f = std::fopen((Folder() + "/table").c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    std::vector<ShareRecord> shares;
    if (!Parse(text, shares)) {
        ::close(lockFd);
        return static_cast<NET_API_STATUS>(ERROR_FILE_CORRUPT);
    }
    bool changed = false;
    NET_API_STATUS rc = fn(shares, changed);
    // The flag alone decides whether to write; the callback's status is passed on either way.
    if (changed) {
        // The temporary file is in the table's own folder, since rename replaces a file atomically
        // only within one file system.
        const std::string tmp = Folder() + "/table.tmp." + std::to_string(::getpid());
        const std::string out = Serialise(shares);
        FILE* f = std::fopen(tmp.c_str(), "wb");
        bool ok = f != nullptr;
        if (f) {
            // The data must reach the disk before the rename, or a crash could leave a partial
            // table under the final name.
            ok = std::fwrite(out.data(), 1, out.size(), f) == out.size() && std::fflush(f) == 0 &&
                 ::fsync(fileno(f)) == 0;
            // fclose stands first so that it runs even after a failed write.
            ok = std::fclose(f) == 0 && ok;
        }
        if (!ok || std::rename(tmp.c_str(), (Folder() + "/table").c_str()) != 0) {
            std::remove(tmp.c_str());
            // Replaces the callback's success, as the change was not stored and the old table is
            // still in place.
            rc = static_cast<NET_API_STATUS>(ERROR_WRITE_FAULT);
        }
    }
    ::close(lockFd);
    return rc;
}

// A null or empty name means this computer. Leading backslashes are dropped, so \\PC and PC are
// the same.
bool IsLocal(LPWSTR servername) {
    if (!servername || !*servername) return true;
    std::wstring name = servername;
    while (!name.empty() && name[0] == L'\\') name.erase(0, 1);
    return win32::detail::EqualNoCase(name, win32::detail::LocalComputerName());
}

std::wstring Text(LPWSTR s) { return s ? std::wstring(s) : std::wstring(); }
}  // namespace

extern "C" {

NET_API_STATUS NetShareAdd(LPWSTR servername, DWORD level, LPBYTE buf, LPDWORD parm_err) {
    if (parm_err) *parm_err = 0;
    if (!IsLocal(servername)) return static_cast<NET_API_STATUS>(ERROR_BAD_NETPATH);
    if (level != 2) return static_cast<NET_API_STATUS>(ERROR_INVALID_LEVEL);
    if (!buf) return static_cast<NET_API_STATUS>(ERROR_INVALID_PARAMETER);
    // A fault set by a test applies after the argument checks and before the table is touched.
    if (const NET_API_STATUS fault = g_addFault.load()) return fault;
    const auto* info = reinterpret_cast<const SHARE_INFO_2*>(buf);
    // The values follow the field order of ShareRecord. Text turns null strings into empty ones,
    // so the check below refuses a null name as well.
    ShareRecord r{Text(info->shi2_netname), info->shi2_type,        Text(info->shi2_remark),
                  info->shi2_permissions,   info->shi2_max_uses,    info->shi2_current_uses,
                  Text(info->shi2_path),    Text(info->shi2_passwd)};
    if (r.netname.empty()) return static_cast<NET_API_STATUS>(ERROR_INVALID_PARAMETER);
    struct stat st {};
    const std::string host = win32::HostPath(r.path);
    // A share needs an existing directory on the host.
    if (host.empty() || ::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return NERR_UnknownDevDir;
    }
    return WithTable(LOCK_EX, [&](std::vector<ShareRecord>& shares, bool& changed) {
        for (const auto& s : shares) {
            // Names are unique without regard to case, which is why NetShareDel can stop at its
            // first match.
            if (win32::detail::EqualNoCase(s.netname, r.netname)) return NERR_DuplicateShare;
        }
        shares.push_back(r);
        changed = true;
        return NERR_Success;
    });
}

NET_API_STATUS NetShareDel(LPWSTR servername, LPWSTR netname, DWORD) {
    if (!IsLocal(servername)) return static_cast<NET_API_STATUS>(ERROR_BAD_NETPATH);
    const std::wstring name = Text(netname);
    return WithTable(LOCK_EX, [&](std::vector<ShareRecord>& shares, bool& changed) {
        for (auto it = shares.begin(); it != shares.end(); ++it) {
            if (win32::detail::EqualNoCase(it->netname, name)) {
                shares.erase(it);
                changed = true;
                return NERR_Success;
            }
        }
        return NERR_NetNameNotFound;
    });
}

}  // extern "C"

namespace win32_test {
void FailNetShareAdd(NET_API_STATUS status) { g_addFault = status; }

std::vector<ShareRecord> Shares() {
    std::vector<ShareRecord> out;
    // A shared lock lets other processes read at the same time. The status is dropped, so a table
    // that cannot be read gives an empty list.
    WithTable(LOCK_SH, [&](std::vector<ShareRecord>& shares, bool&) {
        out = shares;
        return NERR_Success;
    });
    return out;
}
}  // namespace win32_test
