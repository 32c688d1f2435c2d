/*
 * Checks how a board item's getters turn attributes and child elements into outputs: compressed
 * maps, thicknesses, extents, ids, solids, images, heat sources and a co-simulation block. Board
 * wraps a body text into an item and hands back its interface, so each case only spells out the
 * body. Map texts are encoded here with zlib and a local Base64 routine. Outputs are preloaded
 * with marker values, because several getters fill part of their outputs before failing, and the
 * tests fix exactly how far they get. In these cases 0 is success and 3 a missing or unusable
 * value.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "ItemTask.h"
#include "features/CUNMNA.h"

namespace {

using qrd_test::AsText;
using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::GuidText;
using qrd_test::ItemTask;
using qrd_test::Join;
using qrd_test::List;
using qrd_test::MakeFeature;
using qrd_test::Param;
using qrd_test::Query;
using qrd_test::Scalar;

// Turns each three bytes into a 24-bit group and writes it as four 6-bit characters. A short last
// group is filled with zero bits, and its n bytes give n + 1 characters plus padding. The single
// byte 0x41 becomes 0x410000, whose first two 6-bit parts are both 16, so the text is "QQ==".
std::wstring Base64(const std::string& bytes) {
    static const char* const alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::wstring text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // Without the cast, a byte of 0x80 or more could be negative where char is signed, and
            // its sign bits would overwrite the bytes already in the group.
            group = (group << 8) | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            text += j <= n ? static_cast<wchar_t>(alphabet[(group >> (18 - 6 * j)) & 63]) : L'=';
        }
    }
    return text;
}

// The doubles as the task file stores a map: little-endian bytes, deflated.
std::wstring CompressedMap(const std::vector<double>& values) {
    std::string raw(values.size() * sizeof(double), '\0');
    // Copies the bytes in the host's own order, so the little-endian form relies on a
    // little-endian host. The check avoids a copy from the null pointer an empty vector may give.
    if (!values.empty()) std::memcpy(&raw[0], values.data(), raw.size());
    // compress needs the full room of the upper bound beforehand and then stores the real size in
    // the same variable. The later resize cuts off the unused tail, which would otherwise be
    // encoded too.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(length, '\0');
    EXPECT_EQ(Z_OK, compress(reinterpret_cast<Bytef*>(&packed[0]), &length,
                             reinterpret_cast<const Bytef*>(raw.data()),
                             static_cast<uLong>(raw.size())));
    packed.resize(length);
    return Base64(packed);
}

// Asks the feature for its interface the way a client would, so every test using this helper also
// relies on that query succeeding.
boost::shared_ptr<IQRDUNMNA> Board(const std::wstring& body) {
    auto feature =
        MakeFeature<CUNMNA>(ItemTask(L"AdvancedPCBCollection", L"AdvancedPCB", body));
    boost::shared_ptr<IQRDUNMNA> board;
    EXPECT_EQ(0, Query(*feature, board));
    return board;
}

// One value of 42, so a joined text of "42" means that the getter neither wrote nor resized the
// array.
qrd_shared_array<double> Sentinel() {
    qrd_shared_array<double> values;
    values.push_back(42.0);
    return values;
}

// The number of values in a map has its own attribute, named after the map: PowerMap is counted by
// PowerMapSize.
std::wstring Count(const std::wstring& key, const std::wstring& count) {
    return Scalar(key + L"Size", count);
}

// Pins the order of the checks. The count comes first: if missing, unreadable, negative or too
// large, the call fails with the output untouched, and 0 succeeds without looking at the text.
// Otherwise the output ends up with count elements, even when the text then proves unusable.
TEST(UNMNA, CompressedMaps) {
    // Both values are exact in binary, so they can be compared as text. Uncompressed they take
    // sixteen bytes.
    const std::wstring two = CompressedMap({1.5, -2.25});
    struct Case {
        const char* name;
        std::wstring count;  // empty: no count attribute
        std::wstring text;   // empty: no map text
        int result;
        std::wstring output;  // "42": untouched
    };
    // With a count of 3 and two stored values, the third element is the zero from resizing; with a
    // count of 1 the first value is still delivered, but the result is 3. The count 536870912
    // times 8 bytes is 4294967296, or 2 to the 32nd, one more than a 32-bit length can hold. Both
    // oversized counts leave 42 alone, so they are refused before the array grows.
    const Case cases[] = {
        {"two values", L"2", two, 0, L"1.5,-2.25"},
        {"count 0 without text", L"0", L"", 0, L"42"},
        {"count 0 with text", L"0", two, 0, L"42"},
        {"no count", L"", two, 3, L"42"},
        {"count not a number", L"two", two, 3, L"42"},
        // Nothing to decompress: the output already holds count elements, the
        // kept ones as they were.
        {"no text", L"3", L"", 3, L"42,0,0"},
        {"not Base64", L"1", L"@@@@", 3, L"42"},
        {"fewer values than counted", L"3", two, 3, L"1.5,-2.25,0"},
        {"more values than counted", L"1", two, 3, L"1.5"},
        {"negative count", L"-1", two, 3, L"42"},
        {"count past the 32-bit length", L"536870912", two, 3, L"42"},
        // 800 MB would fit the length, but not what sixteen bytes expand to.
        {"huge count", L"100000000", two, 3, L"42"},
    };
    // Member pointers let all five map getters run through the same cases.
    typedef int (IQRDUNMNA::*MapGetter)(qrd_shared_array<double>&) const;
    struct Map {
        const wchar_t* key;
        MapGetter get;
    };
    const Map maps[] = {
        {L"ThermalConductivityXMap", &IQRDUNMNA::GetThermalConductivityXMap},
        {L"ThermalConductivityYMap", &IQRDUNMNA::GetThermalConductivityYMap},
        {L"ThermalConductivityZMap", &IQRDUNMNA::GetThermalConductivityZMap},
        {L"SpecificHeatMap", &IQRDUNMNA::GetSpecificHeatMap},
        {L"PowerMap", &IQRDUNMNA::GetPowerMap},
    };
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < std::size(maps); ++k) {
            const Map& m = maps[k];
            // The neighbour in the table, with the last entry wrapping round to the first.
            const Map& next = maps[(k + 1) % std::size(maps)];
            std::wstring body;
            if (!c.count.empty()) body += Count(m.key, c.count);
            if (!c.text.empty()) body += Scalar(m.key, c.text);
            auto board = Board(body);
            qrd_shared_array<double> map = Sentinel();
            // The inner parentheses are required, because a call binds tighter than the member
            // pointer operator.
            EXPECT_EQ(c.result, ((*board).*m.get)(map)) << c.name;
            EXPECT_EQ(c.output, Join(map)) << c.name << " " << k;
            // Each getter reads only its own keys.
            qrd_shared_array<double> other = Sentinel();
            // The board has no count for this other key, so its getter must fail as in the "no
            // count" case, whatever the first map holds.
            EXPECT_EQ(3, ((*board).*next.get)(other));
            EXPECT_EQ(L"42", Join(other));
        }
    }
}

// The 300000 values are 2400000 bytes, nearly all zero, which deflate shrinks close to its best
// ratio. A tighter limit on how far a text may expand could refuse this valid map.
TEST(UNMNA, LargeMapThatTheTextHoldsIsRead) {
    // Above the floor where counts are checked against the text, a real map passes.
    std::vector<double> values(300000, 0.0);
    // A nonzero value at the very end shows that the data was read through to its last element.
    values.back() = 7.0;
    auto board = Board(Count(L"PowerMap", L"300000") + Scalar(L"PowerMap", CompressedMap(values)));
    qrd_shared_array<double> map;
    // Stops the test on failure, since the element checks below would index an array that may be
    // empty.
    ASSERT_EQ(0, board->GetPowerMap(map));
    ASSERT_EQ(values.size(), map.size());
    EXPECT_EQ(0.0, map[0]);
    EXPECT_EQ(7.0, map[map.size() - 1]);
}

// Copies of the array share their storage, so a getter writing in place would also change the
// caller's other copy.
TEST(UNMNA, MapStorageSharedWithTheCallerIsNotWritten) {
    auto board = Board(Count(L"PowerMap", L"2") + Scalar(L"PowerMap", CompressedMap({3, 4})));
    qrd_shared_array<double> map;
    // The size already equals the count, so resizing alone need not give the getter storage of its
    // own.
    map.resize(2);
    const qrd_shared_array<double> kept = map;
    ASSERT_EQ(0, board->GetPowerMap(map));
    EXPECT_EQ(L"3,4", Join(map));
    EXPECT_EQ(L"0,0", Join(kept));
}

// The text is split at backslashes and each number is appended behind what the array holds. The
// first bad piece ends the reading with 3 but keeps earlier ones: of 1, x, 2 only 1 is added. An
// empty text counts as present and succeeds, while a missing one fails.
TEST(UNMNA, LayerThicknesses) {
    struct Case {
        const char* name;
        std::wstring body;
        int result;
        std::wstring output;
    };
    // Each doubled backslash in the source is one in the text. The first case therefore splits
    // into an empty piece, 0.001, an empty piece, 0.0035 and an empty piece, and only the two
    // numbers count. Blanks are not trimmed, so " 2" is not a number.
    const Case cases[] = {
        {"empty pieces skipped", Scalar(L"LayersThickness", L"\\0.001\\\\0.0035\\"), 0,
         L"9,0.001,0.0035"},
        {"no backslash", Scalar(L"LayersThickness", L"2.5"), 0, L"9,2.5"},
        {"empty text", Scalar(L"LayersThickness", L""), 0, L"9"},
        {"second piece not a number", Scalar(L"LayersThickness", L"1\\x\\2"), 3, L"9,1"},
        {"blank in a piece", Scalar(L"LayersThickness", L"1\\ 2"), 3, L"9,1"},
        {"absent", L"", 3, L"9"},
    };
    for (const Case& c : cases) {
        qrd_shared_array<double> out;
        out.push_back(9);
        EXPECT_EQ(c.result, Board(c.body)->GetLayersThickness(out)) << c.name;
        EXPECT_EQ(c.output, Join(out)) << c.name;
    }
}

// Three groups of small getters, with outputs that keep their starting value when the read fails.
TEST(UNMNA, ExtentGridAndGuid) {
    typedef int (IQRDUNMNA::*Extent)(double&) const;
    const std::pair<const wchar_t*, Extent> extents[] = {{L"XMAX", &IQRDUNMNA::GetXMAX},
                                                         {L"XMIN", &IQRDUNMNA::GetXMIN},
                                                         {L"YMAX", &IQRDUNMNA::GetYMAX},
                                                         {L"YMIN", &IQRDUNMNA::GetYMIN}};
    for (const auto& [key, op] : extents) {
        double value = -1;
        EXPECT_EQ(0, ((*Board(Scalar(key, L"0.25"))).*op)(value)) << key;
        EXPECT_EQ(0.25, value);
        // Reset once for both failing calls, an unreadable number and an absent one; neither may
        // write to it.
        value = -1;
        EXPECT_EQ(3, ((*Board(Scalar(key, L"wide"))).*op)(value)) << key;
        EXPECT_EQ(3, ((*Board(L"")).*op)(value)) << key;
        EXPECT_EQ(-1, value);
    }

    struct Grid {
        std::wstring body;
        int result;
        int nx, ny;
    };
    // Nx is read first and stored at once, so it stays 4 when Ny is missing. When Nx fails, Ny is
    // not delivered even though the item has it.
    const Grid grids[] = {
        {Scalar(L"Nx", L"4") + Scalar(L"Ny", L"5"), 0, 4, 5},
        {Scalar(L"Nx", L"4"), 3, 4, -1},
        {Scalar(L"Ny", L"5"), 3, -1, -1},
        {Scalar(L"Nx", L"x") + Scalar(L"Ny", L"5"), 3, -1, -1},
    };
    for (const Grid& g : grids) {
        int nx = -1, ny = -1;
        EXPECT_EQ(g.result, Board(g.body)->GetNxNy(nx, ny)) << g.body.c_str();
        EXPECT_EQ(g.nx, nx);
        EXPECT_EQ(g.ny, ny);
    }

    const wchar_t* geom = L"A3C62673-6A35-11D5-A8FC-00105A2E353F";
    // The 7 marks the id as untouched. A missing id gives 12 here, not the 3 of the numeric
    // getters.
    _GUID uuid{7, 0, 0, {}};
    EXPECT_EQ(12, Board(L"")->GetGeomUUID(uuid));
    EXPECT_EQ(7u, uuid.Data1);
    // The item's own GUID is unreadable on purpose: the geometry id has to come from its own
    // attribute and not be disturbed by it.
    EXPECT_EQ(0, Board(Scalar(L"GeomUUID", geom) + Scalar(L"GUID", L"x"))->GetGeomUUID(uuid));
    EXPECT_EQ(geom, GuidText(uuid));
}

// The second solid has no GUID and is still returned, so only the element itself is needed. The
// two conductivities also show that the order of the elements is kept.
TEST(UNMNA, OwnSolids) {
    const std::wstring solids = Elements(
        L"Solid", {Scalar(L"GUID", L"A3C62670-6A35-11D5-A8FC-00105A2E353F") +
                       Scalar(L"HeatConValue", L"200"),
                   Scalar(L"HeatConValue", L"0.3")});
    auto board = Board(Element(L"DB_Solids", 0, solids));
    const auto found = board->GetDBSolids();
    ASSERT_EQ(2u, found.size());
    double k = 0;
    EXPECT_EQ(0, found[0]->GetHeatConValue(k));
    EXPECT_EQ(200.0, k);
    EXPECT_EQ(0, found[1]->GetHeatConValue(k));
    EXPECT_EQ(0.3, k);
    // Every call builds new items.
    EXPECT_NE(found[0].get(), board->GetDBSolids()[0].get());

    // A missing solids element and one without any solid inside both give an empty list.
    EXPECT_TRUE(Board(L"")->GetDBSolids().empty());
    EXPECT_TRUE(Board(Element(L"DB_Solids", 0, Scalar(L"x", L"1")))->GetDBSolids().empty());
}

// Outputs are cleared first and then read in the order cell count, images, lambda, heat capacity;
// the first failure ends the call and leaves the rest at zero or empty. So a missing cell count
// also hides images that are there.
TEST(UNMNA, ConductivityMapImage) {
    // The bytes straddle 0x7F on purpose, and the explicit length fixes the string at exactly
    // three of them.
    const std::wstring svg = Base64(std::string("\x41\x80\xFF", 3));
    const std::wstring full = Scalar(L"PCBCellCount", L"12") +
                              List(L"ConductivityMapImage", {svg, Base64("<s>")}) +
                              Scalar(L"VoidLambda", L"0.5") + Scalar(L"VoidHC", L"2");
    struct Case {
        const char* name;
        std::wstring body;
        int result;
        std::wstring images;
        int cells;
        double lambda, hc;
    };
    // Decoded bytes are widened with their sign: 0x41 stays as it is, but 0x80 becomes 0xFF80 and
    // 0xFF becomes 0xFFFF. Code that uses these texts has to narrow each character back to a byte.
    const std::wstring widened = std::wstring{L'\x41', wchar_t(0xFF80), wchar_t(0xFFFF)};
    // Only a flag of 1 has the images decoded; with 0 or no flag the Base64 text is passed on as
    // stored. An image list that is present but empty is accepted, unlike a missing one.
    const Case cases[] = {
        {"svg", full + Scalar(L"ConductivityMapImageIsSVG", L"1"), 0, widened + L",<s>", 12, 0.5, 2},
        {"not svg", full + Scalar(L"ConductivityMapImageIsSVG", L"0"), 0,
         svg + L"," + Base64("<s>"), 12, 0.5, 2},
        {"svg flag absent", full, 0, svg + L"," + Base64("<s>"), 12, 0.5, 2},
        {"no cell count", List(L"ConductivityMapImage", {svg}) + Scalar(L"VoidLambda", L"0.5") +
                              Scalar(L"VoidHC", L"2"),
         3, L"", 0, 0, 0},
        {"no image", Scalar(L"PCBCellCount", L"3") + Scalar(L"VoidLambda", L"0.5") +
                         Scalar(L"VoidHC", L"2"),
         3, L"", 3, 0, 0},
        // The images and the cell count stay as read.
        {"no void HC", Scalar(L"PCBCellCount", L"3") + List(L"ConductivityMapImage", {L"QQ=="}) +
                           Scalar(L"ConductivityMapImageIsSVG", L"1") + Scalar(L"VoidLambda", L"0.5"),
         3, L"A", 3, 0.5, 0},
        {"empty image list", Scalar(L"PCBCellCount", L"1") + List(L"ConductivityMapImage", {}) +
                                 Scalar(L"VoidLambda", L"1") + Scalar(L"VoidHC", L"1"),
         0, L"", 1, 1, 1},
    };
    for (const Case& c : cases) {
        qrd_shared_array<CQRDString> images;
        // Must vanish in every case, failing ones included, since the expected texts never contain
        // it.
        images.push_back(CQRDString(L"old"));
        int cells = -1;
        double lambda = -1, hc = -1;
        EXPECT_EQ(c.result, Board(c.body)->GetConductivityMapImage(images, cells, lambda, hc))
            << c.name;
        EXPECT_EQ(c.images, Join(images)) << c.name;
        EXPECT_EQ(c.cells, cells) << c.name;
        EXPECT_EQ(c.lambda, lambda) << c.name;
        EXPECT_EQ(c.hc, hc) << c.name;
    }
}

// Writes the nested sources as one line: the conductor flag, the parameter, then each layer with
// its rectangles in brackets.
std::wstring SourcesText(const qrd_shared_array<IQRDUNMNA::Source>& sources) {
    return Join(sources, [](const IQRDUNMNA::Source& s) {
        // Keeps two situations apart: "null" is a source without a parameter object, while -1 is a
        // parameter that exists but delivered no value.
        double value = -1;
        if (s.excelParameter) s.excelParameter->GetValue(value);
        std::wstring text = L"[" + AsText(s.applySourceToConductorOnly) + L" p " +
                            (s.excelParameter ? AsText(value) : L"null");
        text += Join(s.layers, [](const conductivity_map_utils_sources::SourcesOnLayer& l) {
            return L" L" + AsText(l.layer) +
                   Join(l.sources, [](const conductivity_map_utils_sources::Source& r) {
                       return L"(" + AsText(r.xMin) + L" " + AsText(r.yMin) + L" " +
                              AsText(r.xMax) + L" " + AsText(r.yMax) + L" " + AsText(r.ratio) +
                              L")";
                   });
        });
        return text + L"]";
    });
}

// Missing parts of a source become zeros instead of errors: the rectangle without XMIN gets xMin 0
// and ratio 0, and the layer without a number becomes layer 0 with no rectangles.
TEST(UNMNA, SourcesAreAppended) {
    const std::wstring rect = Scalar(L"XMIN", L"1") + Scalar(L"YMIN", L"2") +
                              Scalar(L"XMAX", L"3") + Scalar(L"YMAX", L"4") +
                              Scalar(L"PCBSourceRatio", L"0.5");
    const std::wstring noXMin = Scalar(L"YMIN", L"2") + Scalar(L"XMAX", L"3") + Scalar(L"YMAX", L"4");
    const std::wstring first =
        Scalar(L"PCBApplySourceToConductorOnly", L"1") + Element(L"ExcelParameter", 0, Param(1100, L"8")) +
        Elements(L"PCBSourcesOnLayerColl",
                 {Scalar(L"PCBSourceLayer", L"2") + Elements(L"PCBSourcesColl", {rect, noXMin}),
                  Scalar(L"x", L"1")});
    // Without "ExcelParameter" the source still has a parameter, of an empty node.
    const std::wstring second = Scalar(L"y", L"1");
    auto board = Board(Elements(L"Sources", {first, second}));

    qrd_shared_array<IQRDUNMNA::Source> sources;
    // A default source put in beforehand, which must remain the first entry because the getter
    // appends.
    sources.resize(1);
    EXPECT_EQ(0, board->GetSources(sources));
    EXPECT_EQ(L"[0 p null],[1 p 8 L2(1 2 3 4 0.5),(0 2 3 4 0), L0],[0 p -1]", SourcesText(sources));

    // An item without sources is a success that adds nothing, so the three entries from before
    // remain.
    EXPECT_EQ(0, Board(L"")->GetSources(sources));
    EXPECT_EQ(3u, sources.size());
}

// The block is read in the order enable flag, path, nets, and enabled is reported only when all of
// it was read. Whatever was read before a stop stays in the outputs.
TEST(UNMNA, CoSimulationBlockStopsEarly) {
    auto net = [](const std::wstring& name) { return Scalar(L"net_name", name); };
    struct Case {
        const char* name;
        std::wstring block;  // body of the first "Tessaly" child; empty: no block
        bool enable;
        std::wstring path;
        std::wstring nets;
    };
    const std::wstring on = Scalar(L"enable_cosim", L"1");
    const std::wstring path = Scalar(L"project_path", L"C:\\p.prj");
    // If the flag is off or unreadable, the path keeps its sentinel; once it is on, a missing path
    // empties it. An unnamed second net ends the list, so "a" has been added, "c" is never reached
    // and the result is disabled.
    const Case cases[] = {
        {"no block", L"", false, L"sentinel", L"n0"},
        {"disabled", Scalar(L"enable_cosim", L"0") + path, false, L"sentinel", L"n0"},
        {"enable not a number", Scalar(L"enable_cosim", L"yes") + path, false, L"sentinel", L"n0"},
        {"enable absent", path + Element(L"nets_to_calculate", 0, net(L"a")), false, L"sentinel",
         L"n0"},
        {"no path", on, false, L"", L"n0"},
        {"no nets", on + path, false, L"C:\\p.prj", L"n0"},
        {"second net unnamed",
         on + path + Elements(L"nets_to_calculate", {net(L"a"), Scalar(L"x", L"1"), net(L"c")}),
         false, L"C:\\p.prj", L"n0,a"},
        {"all named", on + path + Elements(L"nets_to_calculate", {net(L"a"), net(L"b")}), true,
         L"C:\\p.prj", L"n0,a,b"},
    };
    for (const Case& c : cases) {
        auto board = Board(c.block.empty() ? std::wstring() : Element(L"Tessaly", 0, c.block));
        // Starts as true so that each stop has to switch it off actively.
        bool enable = true;
        CQRDString projectPath(L"sentinel");
        qrd_shared_array<CQRDString> nets;
        nets.push_back(CQRDString(L"n0"));
        board->GetTessalyCoSimulation(enable, projectPath, nets);
        EXPECT_EQ(c.enable, enable) << c.name;
        EXPECT_EQ(c.path, std::wstring(projectPath.c_str())) << c.name;
        EXPECT_EQ(c.nets, Join(nets)) << c.name;
    }
}

// The board answers for its own interface, as the helper above relies on, but refuses the
// parameter collection and the plain feature interface with 2.
TEST(UNMNA, QueryAndPriority) {
    auto feature = MakeFeature<CUNMNA>(ItemTask(L"AdvancedPCBCollection", L"AdvancedPCB", L""));
    boost::shared_ptr<IQRDParamCollFeature> params;
    boost::shared_ptr<qrd_task_file::IQRDFeature> plain;
    EXPECT_EQ(2, Query(*feature, params));
    EXPECT_EQ(2, Query(*feature, plain));
    int priority = 5;
    // Called through the interface, as a client would. The 5 must be overwritten, since 0 is a
    // real priority here and not a sign of failure.
    EXPECT_EQ(0, static_cast<IQRDUNMNA&>(*feature).GetPriority(priority));
    EXPECT_EQ(0, priority);
    // The item has no parameters, which makes the flag false without making the call fail.
    bool flag = true;
    EXPECT_EQ(0, feature->GetExcelParam1039Flag(flag));
    EXPECT_FALSE(flag);
}

}  // namespace
