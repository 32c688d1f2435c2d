/*
 * Round-trips text through zlib's compress and CQRD_Zlib::QRD_uncompress. Compressed and Payload
 * build the input; the tests then expect 7 on success and a different value on failure. The length
 * argument works both ways: it carries the destination's capacity in and the inflated size out.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "CQRD_Zlib.h"

namespace {

std::vector<unsigned char> Compressed(const std::string& text) {
    // compressBound gives the worst-case size; compress then overwrites it with the real one, to
    // which the buffer is cut below.
    uLongf size = compressBound(text.size());
    std::vector<unsigned char> out(size);
    EXPECT_EQ(compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()),
                       text.size()),
              Z_OK);
    out.resize(size);
    return out;
}

std::string Payload() {
    std::string s;
    // The numbers repeat every 13 rows, since 7 and 13 share no factor, so the text compresses
    // well.
    for (int i = 0; i < 2000; ++i) s += "row " + std::to_string(i * 7 % 13) + "\\";
    return s;
}

TEST(QRDUncompress, InflatesWhatZlibCompressed) {
    const std::string text = Payload();
    const auto packed = Compressed(text);
    std::vector<unsigned char> out(text.size() + 10);
    uint32_t length = static_cast<uint32_t>(out.size());
    EXPECT_EQ(CQRD_Zlib::QRD_uncompress(out.data(), &length, packed.data(),
                                        static_cast<uint32_t>(packed.size())),
              7);
    ASSERT_EQ(length, text.size());
    EXPECT_EQ(std::string(out.begin(), out.begin() + length), text);
}

TEST(QRDUncompress, WrongLengthsAndDataFail) {
    const std::string text = Payload();
    const auto packed = Compressed(text);
    const uint32_t packed_size = static_cast<uint32_t>(packed.size());
    const struct {
        const char* name;
        uint32_t capacity;
        uint32_t source_length;
        bool corrupt;
    } cases[] = {
        {"destination one byte short", static_cast<uint32_t>(text.size() - 1), packed_size, false},
        {"destination empty", 0, packed_size, false},
        {"source truncated", static_cast<uint32_t>(text.size()), packed_size / 2, false},
        {"source empty", static_cast<uint32_t>(text.size()), 0, false},
        {"source corrupt", static_cast<uint32_t>(text.size()), packed_size, true},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> source = packed;
        // Flipping the first byte spoils the zlib header: 0x78 becomes 0x87, whose low nibble no
        // longer names deflate.
        if (c.corrupt) source[0] ^= 0xFF;
        // The buffer is larger than each stated capacity, so the length argument alone sets the
        // limit.
        std::vector<unsigned char> out(text.size() + 1);
        uint32_t length = c.capacity;
        EXPECT_NE(CQRD_Zlib::QRD_uncompress(out.data(), &length, source.data(), c.source_length),
                  7)
            << c.name;
    }
    uint32_t length = 4;
    EXPECT_NE(CQRD_Zlib::QRD_uncompress(nullptr, &length, packed.data(), packed_size), 7);
    EXPECT_NE(CQRD_Zlib::QRD_uncompress(nullptr, nullptr, packed.data(), packed_size), 7);
}

}  // namespace
