// What the project keeps for coupled tools rather than for the solver: the 1D
// network's texts, the co-simulation's FMUs and relations, and the particle
// study's binary data, read from the root on every call.
#include <boost/locale/encoding_utf.hpp>
#include <boost/property_tree/detail/xml_parser_utils.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "QRDTableUtils.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"
#include "project/OneDNetworkText.h"

namespace {

constexpr uint32_t kHighSurrogateFirst = 0xD800;
constexpr uint32_t kLowSurrogateFirst = 0xDC00;
constexpr uint32_t kLowSurrogateLast = 0xDFFF;

bool IsHighSurrogate(uint32_t unit) {
    return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}
bool IsLowSurrogate(uint32_t unit) {
    return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

// Wide text is 32 bits here, yet a text may hold a UTF-16 surrogate pair as
// two units: each pair becomes its one character. A lone surrogate stays for
// the conversion to skip, so the unit after it is never lost with it.
std::wstring JoinSurrogatePairs(const std::wstring& units) {
    if constexpr (sizeof(wchar_t) == 2) return units;
    std::wstring joined;
    joined.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = static_cast<uint32_t>(units[i]);
        const uint32_t next = i + 1 < units.size() ? static_cast<uint32_t>(units[i + 1]) : 0;
        if (IsHighSurrogate(unit) && IsLowSurrogate(next)) {
            const uint32_t c =
                0x10000 + ((unit - kHighSurrogateFirst) << 10) + (next - kLowSurrogateFirst);
            joined.push_back(static_cast<wchar_t>(c));
            ++i;
        } else {
            joined.push_back(units[i]);
        }
    }
    return joined;
}

CQRDString Text(const CQRDProjectSettings& node, const wchar_t* key) {
    CQRDString text;
    node.GetString(key, text);
    return text;
}

fmu_cosimulation::parameter ReadParameter(const CQRDProjectSettings& node) {
    fmu_cosimulation::parameter parameter;
    parameter.name = Text(node, L"Name");
    // Without a readable "Ref" the reference stays 0.
    int reference = 0;
    node.GetInt(L"Ref", reference);
    parameter.reference = reference;
    return parameter;
}

// Appends one record per node of the list, in node order.
template <typename Record, typename ReadOne>
void AppendRecords(const std::vector<CQRDProjectSettings>& nodes, qrd_shared_array<Record>& out,
                   ReadOne readOne) {
    out.reserve(out.size() + nodes.size());
    for (const CQRDProjectSettings& node : nodes) out.push_back(readOne(node));
}

qrd_shared_array<fmu_cosimulation::parameter> ReadParameters(const CQRDProjectSettings& fmu,
                                                             const wchar_t* listKey) {
    std::vector<CQRDProjectSettings> nodes;
    fmu.GetChildren(listKey, nodes);
    qrd_shared_array<fmu_cosimulation::parameter> parameters;
    AppendRecords(nodes, parameters, ReadParameter);
    return parameters;
}

fmu_cosimulation::info ReadFmu(const CQRDProjectSettings& node) {
    fmu_cosimulation::info fmu;
    fmu.file = Text(node, L"File");
    fmu.key = Text(node, L"Key");
    fmu.dllName = Text(node, L"DllName");
    fmu.guid = Text(node, L"guid");
    fmu.inputs = ReadParameters(node, L"Input");
    fmu.outputs = ReadParameters(node, L"Output");
    fmu.others = ReadParameters(node, L"Other");
    return fmu;
}

fmu_cosimulation::relation ReadRelation(const CQRDProjectSettings& node) {
    fmu_cosimulation::relation relation;
    relation.leftKey = Text(node, L"LeftKey");
    relation.rightKey = Text(node, L"RightKey");
    relation.leftDisplayName = Text(node, L"LeftDisplayName");
    relation.rightDisplayName = Text(node, L"RightDisplayName");
    if (relation.leftDisplayName.IsEmpty()) relation.leftDisplayName = relation.leftKey;
    if (relation.rightDisplayName.IsEmpty()) relation.rightDisplayName = relation.rightKey;
    return relation;
}

// A list under the first "FMUImport" node: 20 without that node; a missing
// list appends nothing.
template <typename Record, typename ReadOne>
int AppendFmuImportList(const CQRDProjectSettings& root, const wchar_t* listKey,
                        qrd_shared_array<Record>& out, ReadOne readOne) {
    const qrd::detail::Section section = qrd::detail::FindSection(root, L"FMUImport", listKey);
    if (!section.Present()) return eDatabaseNotFound;
    AppendRecords(section.items, out, readOne);
    return eOK;
}

}  // namespace

std::string DecodeOneDNetworkText(const CQRDString& text) {
    const std::wstring units = JoinSurrogatePairs(std::wstring(text.c_str()));
    const std::string utf8 =
        boost::locale::conv::utf_to_utf<char>(units, boost::locale::conv::skip);
    return boost::property_tree::xml_parser::decode_char_entities(utf8);
}

SOneDNetworkTexts CProject::GetOneDElementsNetwork() {
    SOneDNetworkTexts texts;
    texts.features = DecodeOneDNetworkText(Text(m_rootSettings, L"OneD_Elements_Network_Features"));
    texts.connectivity =
        DecodeOneDNetworkText(Text(m_rootSettings, L"OneD_Elements_Network_Connectivity"));
    texts.configuration =
        DecodeOneDNetworkText(Text(m_rootSettings, L"OneD_Elements_Network_Configuration"));
    texts.armMap = DecodeOneDNetworkText(Text(m_rootSettings, L"OneD_Elements_Network_Arm_Map"));
    return texts;
}

int CProject::GetFMUs(qrd_shared_array<fmu_cosimulation::info>& fmus) {
    return AppendFmuImportList(m_rootSettings, L"Fmus", fmus, ReadFmu);
}

int CProject::GetFMURelations(qrd_shared_array<fmu_cosimulation::relation>& relations) {
    return AppendFmuImportList(m_rootSettings, L"Relations", relations, ReadRelation);
}

int CProject::GetParticleStudyBinary(qrd_shared_array<char>& data) {
    CQRDString text;
    if (!m_rootSettings.GetString(L"ParticleStudyBinary", text)) return eOK;
    ByteArrayFromBase64(CQRDStringA(text.c_str()).c_str(), data);
    return eOK;
}
