/*
 * Reads which domain boundaries a transferred result applies to, and ranks the condition by them.
 * The key "ComputationalDomainBoundaries" is read in two forms: as one integer for the priority,
 * and as a list of GUID texts for the bit mask.
 */
#include "features/CResultsTranslationBC.h"

#include <iterator>
#include <vector>

namespace {

// The six boundaries of the computational domain, by bit position.
const wchar_t* const kDomainBoundaries[] = {
    L"A3C62670-6A35-11d5-A8FC-00105A2E353F", L"A3C62671-6A35-11d5-A8FC-00105A2E353F",
    L"A3C62672-6A35-11d5-A8FC-00105A2E353F", L"A3C62673-6A35-11d5-A8FC-00105A2E353F",
    L"A3C62674-6A35-11d5-A8FC-00105A2E353F", L"A3C62675-6A35-11d5-A8FC-00105A2E353F",
};

// Indexed by the integer boundary value: 0 gives 601, 1 gives 1000 and 4 gives 700. The order of
// the entries is therefore part of their meaning.
const int kPriorityByBoundaries[] = {601, 1000, 900, 800, 700};

}  // namespace

CResultsTranslationBC::CResultsTranslationBC(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CResultsTranslationBC::GetPriority(int& priority) const {
    int boundaries = -1;
    // The range test guards the table index. A failed read or a value such as 5 skips the
    // assignment, and the status is eOK all the same.
    if (GetComputationalDomainBoundaries(boundaries) == eOK && boundaries >= 0 &&
        boundaries < static_cast<int>(std::size(kPriorityByBoundaries))) {
        priority = kPriorityByBoundaries[boundaries];
    }
    return eOK;
}

// Or-ed, not added: a boundary listed twice must not read as another one.
int CResultsTranslationBC::GetBoundaryMask(int& mask) const {
    std::vector<CQRDString> texts;
    m_node.GetStringList(L"ComputationalDomainBoundaries", texts);
    mask = 0;
    for (const CQRDString& text : texts) {
        for (int k = 0; k < static_cast<int>(std::size(kDomainBoundaries)); ++k) {
            // Letter case is ignored, and a text that matches no entry adds no bit. Listing the
            // first and third boundaries gives 1 | 4 = 5, and repeating the third still gives 5.
            if (text.CompareNoCase(kDomainBoundaries[k]) == 0) mask |= 1 << k;
        }
    }
    return eOK;
}

int CResultsTranslationBC::GetComputationalDomainBoundaries(int& boundaries) const {
    return m_node.GetInt(L"ComputationalDomainBoundaries", boundaries) ? eOK : eNotFound;
}

int CResultsTranslationBC::GetFldName(CQRDString& name) const {
    return m_node.GetString(L"FldName", name) ? eOK : eNotFound;
}
