/*
 * Keeps each computer's registry as one text file and works on it as a tree in memory. Read and
 * Update share a path: check the computer name, create its folder, take the lock, load the whole
 * tree and hand it to the callback; Update then saves the tree if the callback reported a change.
 * Write and Parse are the two halves of the file format and must change together. The tree lives
 * on the stack of the call, so pointers to its nodes die when the callback returns.
 */
#include "RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "Text.h"
#include "win32/hostpath.h"

namespace win32::detail {
namespace {
// Parse compares the whole first line with this text, so changing it makes existing files
// unreadable and their callers get ERROR_BADDB.
constexpr const char* kHeader = "win32-registry 1";
constexpr const wchar_t* kHives[] = {L"HKEY_LOCAL_MACHINE", L"HKEY_CURRENT_USER", L"HKEY_USERS"};

// One-shot: Save clears it with exchange, so a single save consumes it.
std::atomic<bool> g_crashInNextWrite{false};
std::mutex g_processLock;  // flock does not order the threads of one process

// Upper-casing lets names that differ in case share one folder. Callers check IsComputerName
// first, which keeps path separators out.
std::string Folder(const std::wstring& computer) {
    return Root() + "/registry/" + ToUtf8(Upper(computer));
}

// The leading 'x' keeps empty data a readable word between blanks; the bytes 0A FF become "x0aff".
std::string Hex(const std::vector<BYTE>& data) {
    static const char* hex = "0123456789abcdef";
    std::string out = "x";
    for (BYTE b : data) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

bool Unhex(const std::string& text, std::vector<BYTE>& data) {
    // 'x' plus two digits per byte gives an odd length; "x" alone is valid and means no data.
    if (text.empty() || text[0] != 'x' || text.size() % 2 != 1) return false;
    for (size_t i = 1; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        data.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

// Writes a key, then its values, then its subtrees. Parse depends on this order, since a V line
// belongs to the last K line before it. The name written is the original spelling, not the
// upper-case map key.
void Write(const RegNode& node, int depth, std::ostringstream& out) {
    out << "K " << depth << ' ' << EscapeWord(node.name) << '\n';
    for (const auto& v : node.values) {
        out << "V " << EscapeWord(v.name) << ' ' << v.type << ' ' << Hex(v.data) << '\n';
    }
    for (const auto& [key, child] : node.children) Write(*child, depth + 1, out);
}

std::string Serialise(const RegNode& root) {
    std::ostringstream out;
    out << kHeader << '\n';
    // The root has no line of its own; hives start at depth 1.
    for (const auto& [key, child] : root.children) Write(*child, 1, out);
    return out.str();
}

// The stack holds the path from the root to the current key, so its index equals the depth. When
// the result is false, root may already hold part of the tree.
bool Parse(const std::string& text, RegNode& root) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    std::vector<RegNode*> stack{&root};
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "K") {
            size_t depth = 0;
            std::string escaped;
            std::wstring name;
            if (!(fields >> depth >> escaped) || !UnescapeWord(escaped, name)) return false;
            // A key may be at most one level below the previous one: after depth 2 the stack has 3
            // entries, so 3 is accepted and 4 refused.
            if (depth == 0 || depth > stack.size()) return false;
            // Cutting to depth entries leaves the new key's parent on top. After keys at depths 1,
            // 2 and 3, "K 2" keeps the root and the depth-1 key. The pointers stay valid because
            // the nodes are held by unique_ptr.
            stack.resize(depth);
            stack.push_back(&stack.back()->AddChild(name));
        } else if (kind == "V") {
            std::string escaped, hex;
            RegValue v;
            // A stack of one holds just the root, so a value before the first key is refused.
            if (!(fields >> escaped >> v.type >> hex) || !UnescapeWord(escaped, v.name) ||
                !Unhex(hex, v.data) || stack.size() < 2) {
                return false;
            }
            stack.back()->values.push_back(std::move(v));
        } else if (!kind.empty()) {
            return false;
        }
    }
    return true;
}

// AddChild returns a key that is already there, so stored content is untouched and callbacks can
// rely on these keys even if an earlier change removed them.
void EnsureHives(RegNode& root) {
    for (const wchar_t* hive : kHives) root.AddChild(hive);
    root.Child(L"HKEY_LOCAL_MACHINE")->AddChild(L"SOFTWARE").AddChild(L"Classes");
}

// Takes the process mutex first, then the file lock. The lock has its own file because Save
// replaces "hives" by rename, and a lock on the old file would not hold back those who open the
// new one. The mutex also makes shared readers of one process take turns, so a callback must not
// call Read or Update again.
class StoreLock {
public:
    StoreLock(const std::string& folder, int operation) : guard_(g_processLock) {
        fd_ = ::open((folder + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            // A signal can interrupt the wait, so it is taken up again.
            while (::flock(fd_, operation) != 0 && errno == EINTR) {
            }
        }
    }
    ~StoreLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool ok() const { return fd_ >= 0; }

private:
    std::lock_guard<std::mutex> guard_;
    int fd_ = -1;
};

bool Load(const std::string& folder, RegNode& root) {
    FILE* f = std::fopen((folder + "/hives").c_str(), "rb");
    if (!f) {
        EnsureHives(root);
        return errno == ENOENT;
    }
    std::string text;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    const bool ok = Parse(text, root);
    EnsureHives(root);
    return ok;
}

// One write may take just part of the data: if 8 of 20 bytes go out, the next round sends the
// remaining 12.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The caller must hold the exclusive lock. The data is synced before the rename, so the final name
// does not point to content still waiting to reach the disk.
bool Save(const std::string& folder, const RegNode& root) {
    const std::string text = Serialise(root);
    const std::string tmp = folder + "/hives.tmp." + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Simulates a crash: half the text stays in the temporary file and the process ends before the
    // rename, so "hives" keeps its former content. _exit runs no destructors; the system closes
    // the lock file.
    if (g_crashInNextWrite.exchange(false)) {
        WriteAll(fd, text.data(), text.size() / 2);
        ::_exit(3);
    }
    const bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), (folder + "/hives").c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
}  // namespace

RegNode* RegNode::Child(const std::wstring& childName) const {
    auto it = children.find(Upper(childName));
    return it == children.end() ? nullptr : it->second.get();
}

RegNode& RegNode::AddChild(const std::wstring& childName) {
    // A new name gets a null slot, which marks it as missing. An existing key keeps its first
    // spelling: adding "SOFTWARE" after "Software" returns the node named "Software".
    auto& slot = children[Upper(childName)];
    if (!slot) {
        slot = std::make_unique<RegNode>();
        slot->name = childName;
    }
    return *slot;
}

// The pointer refers into the values vector and is invalid once values are added or removed.
RegValue* RegNode::Value(const std::wstring& valueName) {
    for (auto& v : values) {
        if (EqualNoCase(v.name, valueName)) return &v;
    }
    return nullptr;
}

RegNode* RegNode::Find(const std::vector<std::wstring>& path) {
    RegNode* node = this;
    for (const auto& part : path) {
        node = node->Child(part);
        if (!node) return nullptr;
    }
    return node;
}

// The name becomes a folder name, so refusing a leading dot also rules out "." and "..".
bool IsComputerName(std::wstring_view name) {
    constexpr size_t kMaxComputerName = 63;
    if (name.empty() || name.size() > kMaxComputerName || name[0] == L'.') return false;
    for (wchar_t c : name) {
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                        c == L'-' || c == L'_' || c == L'.';
        if (!ok) return false;
    }
    return true;
}

bool RegistryStore::Known(const std::wstring& computer) {
    if (!IsComputerName(computer)) return false;
    // The local computer counts as known before its folder has been created.
    if (EqualNoCase(computer, LocalComputerName())) return true;
    struct stat st {};
    return ::stat(Folder(computer).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An existing folder is no error. Failures are dropped here and show up when the lock file cannot
// be opened.
void RegistryStore::Create(const std::wstring& computer) {
    if (!IsComputerName(computer)) return;
    std::error_code ec;
    std::filesystem::create_directories(Folder(computer), ec);
}

void RegistryStore::CrashInNextWrite() { g_crashInNextWrite = true; }

// Nothing is saved here, so changes fn makes to the tree are lost.
LONG RegistryStore::Read(const std::wstring& computer, const std::function<LONG(RegNode&)>& fn) {
    if (!IsComputerName(computer)) return ERROR_BAD_NETPATH;
    const std::string folder = Folder(computer);
    // The folder must exist before the lock, whose file lies in it.
    Create(computer);
    StoreLock lock(folder, LOCK_SH);
    RegNode root;
    if (!lock.ok() || !Load(folder, root)) return ERROR_BADDB;
    return fn(root);
}

LONG RegistryStore::Update(const std::wstring& computer,
                           const std::function<LONG(RegNode&, bool&)>& fn) {
    if (!IsComputerName(computer)) return ERROR_BAD_NETPATH;
    const std::string folder = Folder(computer);
    Create(computer);
    StoreLock lock(folder, LOCK_EX);
    RegNode root;
    if (!lock.ok() || !Load(folder, root)) return ERROR_BADDB;
    bool changed = false;
    const LONG result = fn(root, changed);
    // The save depends on changed alone, even if fn returned an error, and a failed save replaces
    // fn's result.
    if (changed && !Save(folder, root)) return ERROR_WRITE_FAULT;
    return result;
}

// WIN32_COMPUTERNAME wins over the host name, which is cut at its first dot: "build7.lan" gives
// "BUILD7". An empty or unusable name ends as "LOCALHOST".
std::wstring LocalComputerName() {
    const char* forced = std::getenv("WIN32_COMPUTERNAME");
    std::wstring name;
    if (forced && *forced) {
        name = FromUtf8(forced);
    } else {
        char host[256] = {};
        if (::gethostname(host, sizeof host - 1) == 0) name = FromUtf8(host);
        name = name.substr(0, name.find(L'.'));
    }
    if (!IsComputerName(name)) name = L"LOCALHOST";
    return Upper(name);
}

}  // namespace win32::detail
