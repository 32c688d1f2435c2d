// The project's engineering database: one collection per section over a copy
// of the section's first node, and the questions over the solid, PCB and
// fluid sections.
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <vector>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "edb/EDBCollections.h"
#include "project/CProject.h"

using qrd::detail::MakeCollection;

namespace {

// The two compact models that are no database items but carry a name.
constexpr _GUID kTwoResistorGuid = {0x040321A6, 0x3067, 0x4F6A,
                                    {0xBC, 0x4C, 0x3E, 0xC2, 0xB1, 0x30, 0xCD, 0xBF}};
// GetSolidNameByGUID compares with this and the GUID above before it opens any database section.
constexpr _GUID kHeatPipeGuid = {0x69E92321, 0xAD74, 0x4636,
                                 {0x82, 0x09, 0xF4, 0x41, 0x83, 0x1E, 0x4D, 0xCE}};

// Used both to read the section's own spectra and to insert the LEDs, which must end up under the
// same tag to form one list.
const wchar_t kSpectrumTag[] = L"DB_RadiationSpectrum";

// The fluid sections in the order the fluid list takes them, with their tags.
struct SectionTag {
    // Key of the section under the root; the tag is the name its items carry inside that section.
    const wchar_t* section;
    const wchar_t* tag;
};
// The order of the rows is the order of the GUIDs in the fluid list: steams come first,
// combustibles last. A new fluid section needs only a row here.
constexpr SectionTag kFluidSections[] = {
    {L"DB_Steams", L"Steam"},         {L"DB_RealGases", L"RealGas"},
    {L"DB_Gases", L"Gas"},            {L"DB_Liquids", L"Liquid"},
    {L"DB_NNLiquids", L"NNLiquid"},   {L"DB_CompLiquids", L"CompLiquid"},
    {L"DB_Combustibles", L"Combustible"},
};

// The collection class is named by the caller and the pointer type is deduced from the output. A
// missing section gives eDatabaseNotFound and leaves the output as it was; otherwise each call
// builds a new collection, as nothing is kept in the project.
template <typename Collection, typename I>
int GetSection(const CQRDProjectSettings& root, const wchar_t* key, boost::shared_ptr<I>& out) {
    CQRDProjectSettings section;
    if (!root.GetChild(key, section, 0)) return eDatabaseNotFound;
    out = MakeCollection<Collection>(section);
    return eOK;
}

// Appends the "GUID" text of every item of the tag that has one.
void AppendGuids(const CQRDProjectSettings& section, const wchar_t* tag,
                 std::vector<CQRDString>& guids, bool skipMarked) {
    std::vector<CQRDProjectSettings> items;
    section.GetChildren(tag, items);
    for (const CQRDProjectSettings& item : items) {
        // An item is skipped only if the attribute is read and is true, so an item without it
        // stays in the list.
        bool marked = false;
        if (skipMarked && item.GetBool(L"Marked", marked) && marked) continue;
        // Items without a GUID add nothing, so the result can be shorter than the number of items;
        // duplicates are kept.
        CQRDString guid;
        if (item.GetString(L"GUID", guid)) guids.push_back(guid);
    }
}

// The item's name when the collection has the GUID; false when it has not.
template <typename C>
bool NameFromCollection(const boost::shared_ptr<C>& collection, const CQRDString& guid,
                        CQRDString& name, int& status) {
    // The return value says whether the item was found, the status whether its name could be read.
    // An item with an unreadable name therefore ends the caller's search instead of sending it to
    // the next collection.
    boost::shared_ptr<IQRDEDBItem> item;
    if (!collection || collection->GetItem(guid.c_str(), item) != eOK || !item) return false;
    status = item->GetName(name);
    return true;
}

}  // namespace

int CProject::GetDBGases(boost::shared_ptr<IQRDEDBGases>& out) {
    return GetSection<CGases>(m_rootSettings, L"DB_Gases", out);
}
int CProject::GetDBLiquids(boost::shared_ptr<IQRDEDBLiquids>& out) {
    return GetSection<CLiquids>(m_rootSettings, L"DB_Liquids", out);
}
int CProject::GetDBSteams(boost::shared_ptr<IQRDEDBSteams>& out) {
    return GetSection<CSteams>(m_rootSettings, L"DB_Steams", out);
}
int CProject::GetDBNNLiquids(boost::shared_ptr<IQRDEDBNonNewtonianLiquids>& out) {
    return GetSection<CNNLiquids>(m_rootSettings, L"DB_NNLiquids", out);
}
int CProject::GetDBCompLiquids(boost::shared_ptr<IQRDEDBCompressibleLiquids>& out) {
    return GetSection<CCompLiquids>(m_rootSettings, L"DB_CompLiquids", out);
}
int CProject::GetDBRealGases(boost::shared_ptr<IQRDEDBRealGases>& out) {
    return GetSection<CRealGases>(m_rootSettings, L"DB_RealGases", out);
}
int CProject::GetDBSolids(boost::shared_ptr<IQRDEDBSolids>& out) {
    return GetSection<CSolids>(m_rootSettings, L"DB_Solids", out);
}
int CProject::GetDBFanCurves(boost::shared_ptr<IQRDEDBFans>& out) {
    return GetSection<CFanCurves>(m_rootSettings, L"DB_FanCurves", out);
}
int CProject::GetDBElResistances(boost::shared_ptr<IQRDEDBElectricalResistancies>& out) {
    return GetSection<CElResistances>(m_rootSettings, L"DB_ElResistances", out);
}
// GetPorousFeatures takes its list of medium GUIDs from this collection and treats any result but
// eOK as a failure.
int CProject::GetDBPorousMedia(boost::shared_ptr<IQRDEDBPorousCollection>& out) {
    return GetSection<CPorousMedia>(m_rootSettings, L"DB_PorousMedia", out);
}
int CProject::GetDBPCBs(boost::shared_ptr<IQRDEDBPCBs>& out) {
    return GetSection<CPCBs>(m_rootSettings, L"DB_PCBs", out);
}
int CProject::GetDBPerforatedPlates(boost::shared_ptr<IQRDEDBPerfPlates>& out) {
    return GetSection<CPerfPlates>(m_rootSettings, L"DB_PerforatedPlates", out);
}
int CProject::GetDBContactConductances(boost::shared_ptr<IQRDEDBContactConductancies>& out) {
    return GetSection<CContConductances>(m_rootSettings, L"DB_ContactConductances", out);
}
int CProject::GetDBPeltiers(boost::shared_ptr<IQRDEDBPeltiers>& out) {
    return GetSection<CPeltiers>(m_rootSettings, L"DB_Peltiers", out);
}
int CProject::GetDBCombustibles(boost::shared_ptr<IQRDEDBCombustibles>& out) {
    return GetSection<CCombustibles>(m_rootSettings, L"DB_Combustibles", out);
}
int CProject::GetDBRadiativeMedia(boost::shared_ptr<IQRDEDBRadiativeSurfaces>& out) {
    return GetSection<CRadiatives>(m_rootSettings, L"DB_RadiativeMedia", out);
}
int CProject::GetDBTracers(boost::shared_ptr<IQRDEDBTracers>& out) {
    return GetSection<CTracers>(m_rootSettings, L"DB_Tracers", out);
}
int CProject::GetDBLEDs(boost::shared_ptr<IQRDEDBLeds>& out) {
    return GetSection<CLedSubsts>(m_rootSettings, L"DB_LEDs", out);
}
int CProject::GetDBMembranes(boost::shared_ptr<IQRDEDBMembranes>& out) {
    return GetSection<CMembranes>(m_rootSettings, L"DB_Membranes", out);
}
int CProject::GetDBBatteries(boost::shared_ptr<IQRDEDBBatteries>& out) {
    return GetSection<CBatteriesSubsts>(m_rootSettings, L"DB_Batteries", out);
}
int CProject::GetDBIGBTs(boost::shared_ptr<IQRDEDBIGBTs>& out) {
    return GetSection<CIGBTsSubsts>(m_rootSettings, L"DB_IGBTs", out);
}
int CProject::GetDBIVCurves(boost::shared_ptr<IQRDEDBIVCurves>& out) {
    return GetSection<CIVCurves>(m_rootSettings, L"DB_IVCurves", out);
}

// The LEDs that radiate are listed as spectra after the section's own.
int CProject::GetDBRadiationSpectrums(boost::shared_ptr<IQRDEDBRadiationSpectrums>& out) {
    // Stays an empty node if the project has no spectrum section; the LEDs can then still form a
    // list of their own.
    CQRDProjectSettings spectra;
    std::vector<CQRDProjectSettings> items;
    if (m_rootSettings.GetChild(L"DB_RadiationSpectrums", spectra, 0))
        spectra.GetChildren(kSpectrumTag, items);
    // Taken before the LEDs are appended, so it marks the border between the section's spectra and
    // the added ones.
    const std::size_t own = items.size();
    CQRDProjectSettings leds;
    if (m_rootSettings.GetChild(L"DB_LEDs", leds, 0)) {
        std::vector<CQRDProjectSettings> ledItems;
        leds.GetChildren(L"DB_LED", ledItems);
        for (const CQRDProjectSettings& led : ledItems) {
            // Both an absent property and a stored 0 keep the LED out of the list.
            int radiation = 0;
            if (led.GetInt(L"RadiationProperties", radiation) && radiation != 0)
                items.push_back(led);
        }
    }
    // The section's own spectra stay in place; the LEDs extend the list.
    if (items.empty() && own == 0)
        spectra.SetChildList(kSpectrumTag,
                             qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>());
    // Starts at the border, so only LEDs are written. With three spectra and two radiating LEDs
    // the list has five items, and the LEDs go to positions 3 and 4.
    for (std::size_t i = own; i < items.size(); ++i)
        spectra.SetChild(kSpectrumTag, items[i], static_cast<int>(i));
    // Built last, once the node holds the LEDs too. Unlike the getters above, this one returns eOK
    // even when both sections are absent.
    out = MakeCollection<CRadiationSpectrums>(spectra);
    return eOK;
}

// Adds up the sizes of the section node's three containers, attributes included, so this is not
// the number of solids. With 2 attributes, no array attributes and 5 children the count is 7. An
// absent section counts as 0 with eOK.
int CProject::GetDBSolidsEntryCount(int& count) {
    CQRDProjectSettings solids;
    if (!m_rootSettings.GetChild(L"DB_Solids", solids, 0)) {
        count = 0;
        return eOK;
    }
    count = static_cast<int>(solids.Attributes().size() + solids.ArrayAttributes().size() +
                             solids.Children().size());
    return eOK;
}

// Tries the two fixed models, then the solids, then the PCBs, and stops at the first match. The
// fixed names need no database, but after them an absent section ends the search with eFailed,
// while a GUID found nowhere gives eDatabaseNotFound.
int CProject::GetSolidNameByGUID(const CQRDString& guid, CQRDString& name) {
    // Compared without regard to case, so hexadecimal digits may come in either form.
    if (guid.CompareNoCase(CQRDString::BuildFromGUID(kTwoResistorGuid).c_str()) == 0) {
        name = L"Two-Resistor Component";
        return eOK;
    }
    if (guid.CompareNoCase(CQRDString::BuildFromGUID(kHeatPipeGuid).c_str()) == 0) {
        name = L"Heat Pipe";
        return eOK;
    }
    boost::shared_ptr<IQRDEDBSolids> solids;
    if (GetDBSolids(solids) != eOK) return eFailed;
    int status = eDatabaseNotFound;
    if (NameFromCollection(solids, guid, name, status)) return status;
    boost::shared_ptr<IQRDEDBPCBs> pcbs;
    if (GetDBPCBs(pcbs) != eOK) return eFailed;
    if (NameFromCollection(pcbs, guid, name, status)) return status;
    return eDatabaseNotFound;
}

// Lists the solids first and the PCBs after them. Both sections must exist; the texts are gathered
// in a local, so a failure leaves the caller's array unchanged.
int CProject::GetSolidGUIDs(qrd_shared_array<CQRDString>& guids) {
    std::vector<CQRDString> found;
    for (const SectionTag& section : {SectionTag{L"DB_Solids", L"Solid"},
                                      SectionTag{L"DB_PCBs", L"PCB"}}) {
        CQRDProjectSettings node;
        if (!m_rootSettings.GetChild(section.section, node, 0)) return eDatabaseNotFound;
        // Marked items are included here, in contrast to the fluid list.
        AppendGuids(node, section.tag, found, false);
    }
    guids.assign(found.begin(), found.end());
    return eOK;
}

// Built on the first call and served from the members afterwards, so later changes to the fluid
// sections do not show. Code that resets the flag must also empty m_fluidGuids, because the loop
// only appends. Absent sections are passed over without an error.
int CProject::GetProjectFluidList(qrd_shared_array<CQRDString>& guids) {
    if (!m_fluidListBuilt) {
        for (const SectionTag& section : kFluidSections) {
            CQRDProjectSettings node;
            if (m_rootSettings.GetChild(section.section, node, 0))
                AppendGuids(node, section.tag, m_fluidGuids, true);
        }
        // Set even if nothing was found, so an empty list is remembered as well.
        m_fluidListBuilt = true;
    }
    guids.assign(m_fluidGuids.begin(), m_fluidGuids.end());
    return eOK;
}

int CProject::GetProjectFluids(qrd_shared_array<CQRDString>& guids) {
    return GetProjectFluidList(guids);
}

// Counts through the list, so marked items and items without a GUID are left out, and the first
// call builds the list. The output is 0 if the status is not eOK.
int CProject::GetProjectFluidsCount(int& count) {
    count = 0;
    qrd_shared_array<CQRDString> guids;
    const int status = GetProjectFluids(guids);
    if (status == eOK) count = static_cast<int>(guids.size());
    return status;
}
