// What the deliverable exports: the wrapper classes' members, class by class,
// and nwkx_MemoryFree; and a call through the exported boundary.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "kxStub.h"
#include "kxcore.h"
#include "nwkxwrap.h"

namespace {

// Members per wrapper class.
const std::map<std::string, int> kMembers = {
    {"nwkxEnt_w", 47},      {"nwkxXform_w", 2},   {"nwkxPartition_w", 8}, {"nwkxPMark_w", 1},
    {"nwkxSession_w", 3},   {"nwkxEdge_w", 20},   {"nwkxFin_w", 12},      {"nwkxVertex_w", 7},
    {"nwkxPoint_w", 4},     {"nwkxTopEnt_w", 12}, {"nwkxGeomEnt_w", 2},   {"nwkxBody_w", 29},
    {"nwkxRegion_w", 2},    {"nwkxShell_w", 1},   {"nwkxFace_w", 32},     {"nwkxLoop_w", 6},
    {"nwkxCurve_w", 24},    {"nwkxSurface_w", 21},
};

// Gives the class before the first "::", or an empty string for a free function. A "::" after the
// opening parenthesis belongs to a parameter type and does not count, so "nwkx_MemoryFree(void*)"
// gives "" and "nwkxBody_w::copy()" gives "nwkxBody_w".
std::string classOf(const std::string& symbol) {
    const auto colons = symbol.find("::");
    const auto paren = symbol.find('(');
    if (colons == std::string::npos || (paren != std::string::npos && paren < colons)) return "";
    return symbol.substr(0, colons);
}

std::set<std::string> listed() {
    std::ifstream in(NWKXWRAP_EXPORTS);
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // Cuts the comment first, so that the blanks left in front of it are trimmed next and a
        // line holding only a comment ends up empty.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) names.insert(line);
    }
    return names;
}

std::set<std::string> exported() {
    std::set<std::string> names;
    // Lists the defined dynamic symbols by demangled name, the form in which the export list is
    // written. If nm cannot be run the set stays empty, which the test rejects.
    FILE* nm = popen("nm -D --defined-only -C --format=just-symbols '" NWKXWRAP_LIB "'", "r");
    if (!nm) return names;
    char buf[1024];
    while (fgets(buf, sizeof buf, nm)) {
        std::string line(buf);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty()) names.insert(line);
    }
    pclose(nm);
    return names;
}

int expectedTotal() {
    // The classes' members add up to 233, and this one makes 234.
    int total = 1;  // nwkx_MemoryFree
    for (const auto& [cls, n] : kMembers) total += n;
    return total;
}

TEST(NwkxBoundary, ListHoldsEachClassesMembers) {
    const std::set<std::string> names = listed();
    std::map<std::string, int> perClass;
    for (const std::string& name : names) {
        const std::string cls = classOf(name);
        if (cls.empty()) {
            EXPECT_EQ(name, "nwkx_MemoryFree(void*)");
        } else {
            ++perClass[cls];
        }
    }
    // Comparing whole maps also catches a class that is absent or not expected, not just a wrong
    // count.
    EXPECT_EQ(perClass, kMembers);
    EXPECT_EQ(kMembers.size(), 18u);
    EXPECT_EQ(expectedTotal(), 234);
    EXPECT_EQ(static_cast<int>(names.size()), expectedTotal());
}

TEST(NwkxBoundary, LibraryExportsExactlyTheList) {
    const std::set<std::string> names = exported();
    ASSERT_FALSE(names.empty()) << "nm gave nothing for " NWKXWRAP_LIB;
    // Equality works both ways: a listed name that is not exported fails, and so does an export
    // that is not listed.
    EXPECT_EQ(names, listed());
}

TEST(NwkxBoundary, CallsReachTheCoreThroughTheLibrary) {
    kxcore::stub::reset();
    kxcore::stub::script("kxEnvironment_c::getPrecision").returnsReal(1e-9);
    EXPECT_EQ(nwkxSession_w::getPrecision(), 1e-9);
    // Allocated by the core and released through the wrapper: one freed block and none live show
    // that both use the same allocator.
    void* block = kx_MemoryAlloc(16);
    nwkx_MemoryFree(block);
    EXPECT_EQ(kxcore::stub::freedBlocks(), 1u);
    EXPECT_EQ(kxcore::stub::liveBlocks(), 0u);
}

}  // namespace
