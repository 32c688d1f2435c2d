/*
 * Turns the stored attributes of a printed-circuit-board item into numbers, arrays and objects,
 * reading the project node anew at each call. Property maps share one path: a count, Base64 text,
 * decompression, and a check that the byte total matches. Heat sources are built by nested
 * readers, from source to layer to rectangle, and solids through a collection that is queried item
 * by item. Several getters append to the caller's array or leave it partly filled on failure, so
 * pass empty arrays and test the result before using them.
 */
#include "features/CUNMNA.h"

#include <boost/any.hpp>
#include <boost/make_shared.hpp>

#include <cstring>
#include <limits>
#include <vector>

#include "CQRD_Zlib.h"
#include "QRDTableUtils.h"
#include "edb/EDBCollections.h"
#include "features/CExcelParameter.h"
#include "features/FeatureReading.h"
#include "foundation/AttributeText.h"

namespace qrd::detail {

namespace {

// Below this many output bytes a count is taken as stored; above it the count
// must be one the decoded bytes could expand to, so a hostile count cannot
// make us allocate gigabytes before the decompressor refuses it.
constexpr uint64_t kUncheckedMapBytes = uint64_t{1} << 20;
// Deflate expands at most about 1032 to 1; the constant covers the stream's
// header and its smallest blocks.
constexpr uint64_t kDeflateMaxRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;

}  // namespace

void Base64TextToBytes(const std::wstring& text, qrd_shared_array<char>& bytes) {
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<uint32_t>(c);
        // Taken only where wchar_t is wider than 16 bits. U+1F600 gives v = 0xF600, hence the
        // units 0xD83D and 0xDE00 and the bytes 0x3D and 0x00, the same as where the text holds
        // the two units itself.
        if (code > 0xFFFF) {
            // Outside the basic plane a character is two UTF-16 units.
            const uint32_t v = code - 0x10000;
            narrow.push_back(static_cast<char>((0xD800 + (v >> 10)) & 0xFF));
            narrow.push_back(static_cast<char>((0xDC00 + (v & 0x3FF)) & 0xFF));
        } else {
            narrow.push_back(static_cast<char>(code & 0xFF));
        }
    }
    ByteArrayFromBase64(narrow.c_str(), bytes);
}

int ReadCompressedMap(const CQRDProjectSettings& node, const wchar_t* mapKey,
                      const wchar_t* countKey, qrd_shared_array<double>& out) {
    int count = 0;
    if (!node.GetInt(countKey, count)) return eFailed;
    // An empty map is a success: mapKey is not read and out keeps what the caller passed.
    if (count == 0) return eOK;
    if (count < 0) return eFailed;
    const uint64_t wantedBytes = static_cast<uint64_t>(count) * sizeof(double);
    // The decompressor takes 32-bit lengths. 536870911 doubles are 4294967288 bytes and pass; one
    // more makes 4294967296, refused before the cast below could wrap it to 0.
    if (wantedBytes > std::numeric_limits<uint32_t>::max()) return eFailed;

    CQRDString text;
    // A missing map shows up later: with no bytes the bound below is 1024, which refuses large
    // counts, and small ones are left to the decompressor's result.
    node.GetString(mapKey, text);
    qrd_shared_array<char> bytes;
    Base64TextToBytes(text.c_str(), bytes);
    // For 200000 doubles wantedBytes is 1600000, so at least 1550 compressed bytes are required:
    // 1549 * 1032 + 1024 is 1599592, just too few. Up to 131072 doubles the test is skipped.
    if (wantedBytes > kUncheckedMapBytes &&
        wantedBytes > bytes.size() * kDeflateMaxRatio + kDeflateSlack) {
        return eFailed;
    }

    // The count is above zero here, so element 0 exists. From this point on a failure leaves out
    // resized to count.
    out.resize(static_cast<std::size_t>(count));
    // Writing through the element access makes the storage our own first.
    auto* dest = reinterpret_cast<unsigned char*>(&out[0]);
    auto destLength = static_cast<uint32_t>(wantedBytes);
    const int rc = CQRD_Zlib::QRD_uncompress(
        dest, &destLength, reinterpret_cast<const unsigned char*>(bytes.data()),
        static_cast<uint32_t>(bytes.size()));
    // A stream that unpacks without error but is short still fails: a count of 10 needs 80 bytes,
    // and 72 are refused.
    return rc == CQRD_Zlib::kQRDZlibOk && destLength == wantedBytes ? eOK : eFailed;
}

bool SplitBackslashDoubles(const std::wstring& text, qrd_shared_array<double>& out) {
    std::vector<std::wstring> pieces;
    std::wstring::size_type start = 0;
    for (;;) {
        const auto end = text.find(L'\\', start);
        pieces.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    out.reserve(out.size() + pieces.size());
    for (const std::wstring& piece : pieces) {
        if (piece.empty()) continue;
        double value = 0.0;
        // Numbers before the bad piece stay in out.
        if (!ParseDoubleText(piece, value)) return false;
        out.push_back(value);
    }
    return true;
}

}  // namespace qrd::detail

namespace {

// One character per byte, the byte read as signed and widened, as the host
// decodes the image: 0x80 to 0xFF become U+FF80 to U+FFFF.
CQRDString WidenBytes(const qrd_shared_array<char>& bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        text.push_back(static_cast<wchar_t>(b < 0x80 ? b : 0xFF00u + b));
    }
    return CQRDString(text);
}

conductivity_map_utils_sources::Source ReadRectangle(const CQRDProjectSettings& node) {
    conductivity_map_utils_sources::Source rect;
    node.GetDouble(L"XMAX", rect.xMax);
    node.GetDouble(L"XMIN", rect.xMin);
    node.GetDouble(L"YMAX", rect.yMax);
    node.GetDouble(L"YMIN", rect.yMin);
    node.GetDouble(L"PCBSourceRatio", rect.ratio);
    return rect;
}

conductivity_map_utils_sources::SourcesOnLayer ReadLayer(const CQRDProjectSettings& node) {
    conductivity_map_utils_sources::SourcesOnLayer layer;
    node.GetInt(L"PCBSourceLayer", layer.layer);
    std::vector<CQRDProjectSettings> rects;
    node.GetChildren(L"PCBSourcesColl", rects);
    layer.sources.reserve(rects.size());
    for (const CQRDProjectSettings& rect : rects) layer.sources.push_back(ReadRectangle(rect));
    return layer;
}

IQRDUNMNA::Source ReadSource(const CQRDProjectSettings& node) {
    IQRDUNMNA::Source source;
    node.GetBool(L"PCBApplySourceToConductorOnly", source.applySourceToConductorOnly);
    CQRDProjectSettings param;
    node.GetChild(L"ExcelParameter", param, 0);
    // Made even when the child is absent, from a default node then, so excelParameter is not null.
    source.excelParameter = boost::make_shared<CExcelParameter>(param);
    std::vector<CQRDProjectSettings> layers;
    node.GetChildren(L"PCBSourcesOnLayerColl", layers);
    source.layers.reserve(layers.size());
    for (const CQRDProjectSettings& layer : layers) source.layers.push_back(ReadLayer(layer));
    return source;
}

}  // namespace

CUNMNA::CUNMNA(const CQRDProjectSettings& node, bool /*mostDerived*/) : Impl(node, {}) {}

int CUNMNA::GetPriority(int& priority) const {
    priority = 0;
    return eOK;
}

int CUNMNA::GetGeomUUID(_GUID& uuid) const { return qrd::detail::ReadGeomUUID(m_node, uuid); }

int CUNMNA::ReadDouble(const wchar_t* key, double& value) const {
    return m_node.GetDouble(key, value) ? eOK : eFailed;
}

int CUNMNA::GetXMAX(double& value) const { return ReadDouble(L"XMAX", value); }
int CUNMNA::GetXMIN(double& value) const { return ReadDouble(L"XMIN", value); }
int CUNMNA::GetYMAX(double& value) const { return ReadDouble(L"YMAX", value); }
int CUNMNA::GetYMIN(double& value) const { return ReadDouble(L"YMIN", value); }

int CUNMNA::GetNxNy(int& nx, int& ny) const {
    // Without Nx the second read does not take place, so ny keeps the caller's value on that
    // failure.
    return m_node.GetInt(L"Nx", nx) && m_node.GetInt(L"Ny", ny) ? eOK : eFailed;
}

int CUNMNA::GetLayersThickness(qrd_shared_array<double>& thicknesses) const {
    std::wstring text;
    if (!m_node.GetString(L"LayersThickness", text)) return eFailed;
    return qrd::detail::SplitBackslashDoubles(text, thicknesses) ? eOK : eFailed;
}

// The length comes from the map's own size key and is not compared with Nx and Ny; the same holds
// for the other maps.
int CUNMNA::GetThermalConductivityXMap(qrd_shared_array<double>& map) const {
    return qrd::detail::ReadCompressedMap(m_node, L"ThermalConductivityXMap",
                                          L"ThermalConductivityXMapSize", map);
}
int CUNMNA::GetThermalConductivityYMap(qrd_shared_array<double>& map) const {
    return qrd::detail::ReadCompressedMap(m_node, L"ThermalConductivityYMap",
                                          L"ThermalConductivityYMapSize", map);
}
int CUNMNA::GetThermalConductivityZMap(qrd_shared_array<double>& map) const {
    return qrd::detail::ReadCompressedMap(m_node, L"ThermalConductivityZMap",
                                          L"ThermalConductivityZMapSize", map);
}
int CUNMNA::GetSpecificHeatMap(qrd_shared_array<double>& map) const {
    return qrd::detail::ReadCompressedMap(m_node, L"SpecificHeatMap", L"SpecificHeatMapSize",
                                          map);
}
int CUNMNA::GetPowerMap(qrd_shared_array<double>& map) const {
    return qrd::detail::ReadCompressedMap(m_node, L"PowerMap", L"PowerMapSize", map);
}

qrd_shared_array<boost::shared_ptr<IQRDEDBSolid>> CUNMNA::GetDBSolids() const {
    qrd_shared_array<boost::shared_ptr<IQRDEDBSolid>> solids;
    CQRDProjectSettings section;
    if (!m_node.GetChild(L"DB_Solids", section, 0)) return solids;
    const boost::shared_ptr<IQRDEDBSolids> collection =
        qrd::detail::MakeCollection<CSolids>(section);
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    collection->GetItems(items);
    solids.reserve(items.size());
    for (const boost::shared_ptr<IQRDEDBItem>& item : items) {
        boost::shared_ptr<IQRDEDBSolid> solid;
        // The request carries the address of solid: its type tells QueryInterface which interface
        // is wanted, and the answer is written through it.
        boost::any request(&solid);
        if (item) item->QueryInterface(request);
        // All or nothing: one item that does not answer as a solid empties the result, so a caller
        // sees no partial list.
        if (!solid) return {};
        solids.push_back(solid);
    }
    return solids;
}

int CUNMNA::GetConductivityMapImage(qrd_shared_array<CQRDString>& images, int& cellCount,
                                    double& voidLambda, double& voidHC) const {
    // Reset first so that an early failure leaves no values from a previous call; a later one
    // still leaves what was read up to then.
    images.clear();
    cellCount = 0;
    voidLambda = 0.0;
    voidHC = 0.0;
    if (!m_node.GetInt(L"PCBCellCount", cellCount)) return eFailed;
    if (!m_node.GetStringArray(L"ConductivityMapImage", images)) return eFailed;
    bool isSvg = false;
    if (!images.empty() && m_node.GetBool(L"ConductivityMapImageIsSVG", isSvg) && isSvg) {
        for (std::size_t i = 0; i < images.size(); ++i) {
            // Fresh for each image. A text that is not Base64 leaves it empty, and the image then
            // becomes an empty text.
            qrd_shared_array<char> bytes;
            qrd::detail::Base64TextToBytes(images[i].c_str(), bytes);
            images[i] = WidenBytes(bytes);
        }
    }
    if (!m_node.GetDouble(L"VoidLambda", voidLambda)) return eFailed;
    if (!m_node.GetDouble(L"VoidHC", voidHC)) return eFailed;
    return eOK;
}

int CUNMNA::GetSources(qrd_shared_array<Source>& sources) const {
    std::vector<CQRDProjectSettings> nodes;
    // A board without heat sources is no failure, and sources is then unchanged.
    if (!m_node.GetChildren(L"Sources", nodes)) return eOK;
    sources.reserve(sources.size() + nodes.size());
    for (const CQRDProjectSettings& node : nodes) sources.push_back(ReadSource(node));
    return eOK;
}

void CUNMNA::GetTessalyCoSimulation(bool& enable, CQRDString& projectPath,
                                    qrd_shared_array<CQRDString>& nets) const {
    // Set to true only on the last line, so it is the sole sign that projectPath and nets are
    // complete.
    enable = false;
    CQRDProjectSettings block;
    if (!m_node.GetChild(L"Tessaly", block, 0)) return;
    bool on = false;
    if (!block.GetBool(L"enable_cosim", on) || !on) return;
    if (!block.GetString(L"project_path", projectPath)) return;
    std::vector<CQRDProjectSettings> children;
    if (!block.GetChildren(L"nets_to_calculate", children)) return;
    nets.reserve(nets.size() + children.size());
    for (const CQRDProjectSettings& child : children) {
        CQRDString name;
        // If the third child has no name, two nets are already in the array while enable stays
        // false.
        if (!child.GetString(L"net_name", name)) return;
        nets.push_back(name);
    }
    enable = true;
}
