#pragma once
// A little-endian binary archive over a byte buffer or a file. The platform's
// 32-bit long is int here, so int and LONG share one operation and one encoding.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "QRDToolkitAPI.h"

class QRD_TOOLKIT_API CQRDBasicArchive {
public:
    // Storing appends to buffer; loading reads it from its start.
    CQRDBasicArchive(std::vector<unsigned char>& buffer, bool storing);
    // Storing creates or truncates the file; loading reads it. A file that
    // cannot be opened makes every operation fail.
    CQRDBasicArchive(const char* path, bool storing);
    ~CQRDBasicArchive();
    CQRDBasicArchive(const CQRDBasicArchive&) = delete;
    CQRDBasicArchive& operator=(const CQRDBasicArchive&) = delete;

    bool IsLoading() const;
    bool IsStoring() const;
    // Loading: the bytes not read yet, so a reader can tell a count the data
    // cannot hold before it allocates for it. Storing has no limit.
    uint64_t GetBytesLeft() const;

    // Each reads into the value when loading and writes it when storing;
    // false means failure (end of data, a write error, a closed file).
    bool serialize(int32_t& value);
    bool serialize(uint32_t& value);
    bool serialize(bool& value);
    bool serialize(char& value);
    bool serialize(double& value);
    bool serialize(uint64_t& value, bool as64);

private:
    friend class CQRDString;
    bool Transfer(unsigned char* bytes, std::size_t count);

    bool m_storing;
    std::vector<unsigned char>* m_buffer;
    std::size_t m_readPos;
    std::FILE* m_file;
};
