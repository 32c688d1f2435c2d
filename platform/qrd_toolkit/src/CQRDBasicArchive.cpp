/*
 * Moves values between memory and either a caller's byte vector or a C file, in the one direction
 * chosen at construction. The serialize overloads turn each value into fixed-width bytes and pass
 * them to Transfer, which does the reading or writing and is also where the test fault strikes.
 * Loading must therefore ask for the same types in the same order as storing did. A load that
 * fails returns false and leaves the caller's value unchanged.
 */
#include "CQRDBasicArchive.h"

#include <atomic>
#include <cstring>

#include "QRDToolkitTesting.h"

namespace {

// Fault injection for tests: operations left before every operation fails.
std::atomic<int> g_operationsLeft{-1};

// Counts down with compare-and-swap, so threads sharing the counter never take it below zero; a
// failed exchange reloads left and the loop tests it again. After SetArchiveFailAfter(2) two calls
// return false, and the third and later ones return true.
bool FaultInjected() {
    int left = g_operationsLeft.load();
    while (left >= 0) {
        if (left == 0) return true;
        if (g_operationsLeft.compare_exchange_weak(left, left - 1)) return false;
    }
    return false;
}

}  // namespace

namespace qrd_toolkit_testing {
void SetArchiveFailAfter(int n) { g_operationsLeft.store(n < 0 ? -1 : n); }
}  // namespace qrd_toolkit_testing

// Only the address is kept, so the buffer must outlive the archive. Storing appends to what it
// already holds; loading starts at byte 0.
CQRDBasicArchive::CQRDBasicArchive(std::vector<unsigned char>& buffer, bool storing)
    : m_storing(storing), m_buffer(&buffer), m_readPos(0), m_file(nullptr) {}

// A null path or a failed open leaves m_file null. Nothing is reported here; the first Transfer
// returns false.
CQRDBasicArchive::CQRDBasicArchive(const char* path, bool storing)
    : m_storing(storing),
      m_buffer(nullptr),
      m_readPos(0),
      m_file(path ? std::fopen(path, storing ? "wb" : "rb") : nullptr) {}

CQRDBasicArchive::~CQRDBasicArchive() {
    if (m_file) std::fclose(m_file);
}

bool CQRDBasicArchive::IsLoading() const { return !m_storing; }
bool CQRDBasicArchive::IsStoring() const { return m_storing; }

// Storing has no limit. A file is measured by seeking to its end and back, so the read position is
// kept; a position that cannot be told counts as 0 bytes left.
uint64_t CQRDBasicArchive::GetBytesLeft() const {
    if (m_storing) return UINT64_MAX;
    if (m_buffer) return m_buffer->size() - m_readPos;
    if (!m_file) return 0;
    const long position = std::ftell(m_file);
    if (position < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(m_file);
    std::fseek(m_file, position, SEEK_SET);
    return end > position ? static_cast<uint64_t>(end - position) : 0;
}

bool CQRDBasicArchive::Transfer(unsigned char* bytes, std::size_t count) {
    if (FaultInjected()) return false;
    if (m_buffer) {
        if (m_storing) {
            m_buffer->insert(m_buffer->end(), bytes, bytes + count);
            return true;
        }
        // Comparing the remainder avoids the overflow that m_readPos + count could suffer. A short
        // buffer fails before anything is consumed.
        if (m_buffer->size() - m_readPos < count) return false;
        if (count) std::memcpy(bytes, m_buffer->data() + m_readPos, count);
        m_readPos += count;
        return true;
    }
    if (!m_file) return false;
    if (m_storing) return std::fwrite(bytes, 1, count, m_file) == count;
    return std::fread(bytes, 1, count, m_file) == count;
}

bool CQRDBasicArchive::serialize(int32_t& value) {
    uint32_t bits = static_cast<uint32_t>(value);
    if (!serialize(bits)) return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool CQRDBasicArchive::serialize(uint32_t& value) {
    unsigned char bytes[4];
    if (m_storing) {
        // Lowest byte first whatever the host's order: 0x01020304 is stored as 04 03 02 01.
        for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(value >> (8 * k));
        return Transfer(bytes, 4);
    }
    if (!Transfer(bytes, 4)) return false;
    value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
            (uint32_t(bytes[3]) << 24);
    return true;
}

bool CQRDBasicArchive::serialize(uint64_t& value, bool /*as64*/) {
    unsigned char bytes[8];
    if (m_storing) {
        for (int k = 0; k < 8; ++k) bytes[k] = static_cast<unsigned char>(value >> (8 * k));
        return Transfer(bytes, 8);
    }
    if (!Transfer(bytes, 8)) return false;
    uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= uint64_t(bytes[k]) << (8 * k);
    value = v;
    return true;
}

bool CQRDBasicArchive::serialize(bool& value) {
    unsigned char byte = value ? 1 : 0;
    if (!Transfer(&byte, 1)) return false;
    if (!m_storing) value = byte != 0;
    return true;
}

bool CQRDBasicArchive::serialize(char& value) {
    unsigned char byte = static_cast<unsigned char>(value);
    if (!Transfer(&byte, 1)) return false;
    if (!m_storing) value = static_cast<char>(byte);
    return true;
}

// The 64-bit pattern travels as an integer, so a double comes back bit for bit.
bool CQRDBasicArchive::serialize(double& value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (!serialize(bits, true)) return false;
    if (!m_storing) std::memcpy(&value, &bits, sizeof bits);
    return true;
}
