/*
 * Holds the switches and counters through which tests steer and watch the platform layer. The
 * win32_test functions set faults and the observer; the detail functions consult them. One mutex
 * guards both, while the string count is atomic and needs no lock.
 */
#include <atomic>
#include <mutex>

#include "Faults.h"
#include "RegistryStore.h"

namespace win32::detail {
namespace {
struct CallFault {
    int remaining = 0;
    LONG error = ERROR_SUCCESS;
};

std::mutex g_lock;
// Indexed by the value of RegistryCall, which must stay below 4.
CallFault g_faults[4];
std::function<void(const win32_test::RegistryWrite&)> g_observer;
std::atomic<long> g_liveSysStrings{0};
}  // namespace

LONG InjectedRegistryFault(win32_test::RegistryCall call) {
    std::lock_guard<std::mutex> lock(g_lock);
    CallFault& f = g_faults[static_cast<int>(call)];
    if (f.remaining <= 0) return ERROR_SUCCESS;
    // The fault fires once, on the nth call: with 3, two calls succeed, the third returns the
    // error and later ones succeed again.
    return --f.remaining == 0 ? f.error : ERROR_SUCCESS;
}

void NotifyRegistryWrite(const win32_test::RegistryWrite& write) {
    // The observer is copied under the lock and called after its release, so it may itself set
    // faults or replace the observer without deadlock.
    std::function<void(const win32_test::RegistryWrite&)> observer;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        observer = g_observer;
    }
    if (observer) observer(write);
}

void CountSysString(int delta) { g_liveSysStrings += delta; }
}  // namespace win32::detail

namespace win32_test {

long LiveSysStrings() { return win32::detail::g_liveSysStrings.load(); }

void SetRegistryWriteObserver(std::function<void(const RegistryWrite&)> observer) {
    std::lock_guard<std::mutex> lock(win32::detail::g_lock);
    win32::detail::g_observer = std::move(observer);
}

void FailRegistryCall(RegistryCall call, int nth, LONG error) {
    std::lock_guard<std::mutex> lock(win32::detail::g_lock);
    win32::detail::g_faults[static_cast<int>(call)] = {nth, error};
}

void ClearRegistryFaults() {
    std::lock_guard<std::mutex> lock(win32::detail::g_lock);
    for (auto& f : win32::detail::g_faults) f = {};
}

void CrashInNextStoreWrite() { win32::detail::RegistryStore::CrashInNextWrite(); }

void AddComputer(const std::wstring& name) { win32::detail::RegistryStore::Create(name); }

}  // namespace win32_test
