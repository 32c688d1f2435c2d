// A parameter by reference text: the feature of the reference, else the
// ambient parameters, else the project level.
#include "project/ParameterReference.h"

#include <boost/shared_ptr.hpp>

#include <climits>
#include <vector>

#include "QRDBlanks.h"
#include "features/C1DHTChain.h"
#include "features/CAmbientParameters.h"
#include "features/CBatteryFeature.h"
#include "features/CBoundaryCondition.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CFan.h"
#include "features/CInitialCondition.h"
#include "features/CLed.h"
#include "features/CPorousFeature.h"
#include "features/CRadiationBC.h"
#include "features/CRegion.h"
#include "features/CResultsTranslationBC.h"
#include "features/CSolidMaterialFeature.h"
#include "features/CSource.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

namespace qrd::detail {

namespace {

using qrd_toolkit::text::IsBlank;

// Candidates of one class, built in file order until one has the GUID.
template <class Class>
boost::shared_ptr<IQRDParamCollFeature> FindFeatureByGUID(const CQRDProjectSettings& root,
                                                          const wchar_t* collectionKey,
                                                          const wchar_t* itemKey,
                                                          const CQRDString& guid) {
    CQRDProjectSettings collection;
    if (!root.GetChild(collectionKey, collection, 0)) return {};
    std::vector<CQRDProjectSettings> items;
    if (!collection.GetChildren(itemKey, items)) return {};
    for (const CQRDProjectSettings& item : items) {
        // The GUID is asked of the built feature, not read from the node, so every item up to the
        // match is constructed and the ones that differ are dropped again. No geometry database is
        // passed, so this search needs none from its caller.
        boost::shared_ptr<IQRDParamCollFeature> feature =
            BuildFeature<Class, IQRDParamCollFeature>(item, boost::shared_ptr<IQRDGeometryDatabase>());
        CQRDString own;
        feature->GetGUID(own);
        if (own.CompareNoCase(guid.c_str()) == 0) return feature;
    }
    return {};
}

// One signature for all instances of FindFeatureByGUID, which lets searches for different classes
// share a table. A change to the template's parameters has to be made here too.
typedef boost::shared_ptr<IQRDParamCollFeature> (*Search)(const CQRDProjectSettings&,
                                                          const wchar_t*, const wchar_t*,
                                                          const CQRDString&);

struct SearchRow {
    int code;
    const wchar_t* collectionKey;
    const wchar_t* itemKey;
    Search search;
};

// FindFeature takes the first row with a matching code. The codes are distinct, so the order of
// the rows has no effect. Codes 21 and 53 search the same collection for the same class. A row's
// class must be the one that its collection's items are built as.
const SearchRow kSearchRows[] = {
    {0, L"Features_BC", L"BC", &FindFeatureByGUID<CBoundaryCondition>},
    {1, L"InitialConditionsCollection", L"InitialConditions", &FindFeatureByGUID<CInitialCondition>},
    {5, L"VolumeSourceCollection", L"VolumeSource", &FindFeatureByGUID<CVolumeSource>},
    {9, L"SurfaceSourceCollection", L"SurfaceSource", &FindFeatureByGUID<CSurfaceSource>},
    {10, L"Features_Fan", L"Fan", &FindFeatureByGUID<CFan>},
    {12, L"PorousFeatureCollection", L"PorousFeature", &FindFeatureByGUID<CPorousFeature>},
    {18, L"ZoomingBCCollection", L"ZoomingBC", &FindFeatureByGUID<CResultsTranslationBC>},
    {19, L"RadiationBCCollection", L"RadiationBC", &FindFeatureByGUID<CRadiationBC>},
    {21, L"MaterialConditionCollection", L"MaterialCondition",
     &FindFeatureByGUID<CSolidMaterialFeature>},
    {30, L"RotateRegionCollection", L"RotateRegion", &FindFeatureByGUID<CRotationRegionFeature>},
    {31, L"ContactResistanceCollection", L"ContactResistance", &FindFeatureByGUID<CContResist>},
    {32, L"RegionCollection", L"Region", &FindFeatureByGUID<CRegion>},
    {35, L"PeltierElementCollection", L"PeltierElement", &FindFeatureByGUID<CPeltierElement>},
    {41, L"PerforatedPlateCollection", L"PerforatedPlate", &FindFeatureByGUID<CPerforatedPlate>},
    {50, L"ElectricalContactCollection", L"ElectricalContact",
     &FindFeatureByGUID<CElectricalContact>},
    {51, L"HeatPipeCollection", L"HeatPipe", &FindFeatureByGUID<CHeatPipe>},
    {53, L"MaterialConditionCollection", L"MaterialCondition",
     &FindFeatureByGUID<CSolidMaterialFeature>},
    {112, L"RadiationSourceCollection", L"RadiationSource", &FindFeatureByGUID<CRadiationSource>},
    {136, L"LEDCollection", L"LED", &FindFeatureByGUID<CLed>},
    {148, L"FilmConditionCollection", L"FilmCondition", &FindFeatureByGUID<CFilmCondition>},
    {168, L"BatteryCollection", L"Battery", &FindFeatureByGUID<CBatteryFeature>},
    {190, L"ElectricalElementCollection", L"ElectricalElement",
     &FindFeatureByGUID<CElectricalElement>},
    {234, L"IGBTCollection", L"IGBT", &FindFeatureByGUID<CIGBTFeature>},
};

// Answered in FindFeature before the table is consulted, so a row with this code would never be
// reached.
constexpr int kAmbientCode = 11;

// The two tries on a feature: its only or empty-sub-id parameter of the
// type, then the one under exactly the reference's sub id.
void TryFeature(const IQRDParamCollFeature& feature, int type, const CQRDString& subId,
                boost::shared_ptr<IQRDExcelParam>& param) {
    // param must be null on entry: the second try is skipped as soon as the pointer is set, so an
    // old parameter would pass for the result of the first.
    feature.GetExcelParam(type, param);
    if (!param) feature.GetExcelParam(type, subId.c_str(), param);
}

}  // namespace

// Traced for " -12x": the blank is skipped, the sign noted, 1 and then 12 accumulated, and the x
// ends the loop, which gives -12.
int ReferenceNumber(const CQRDString& field) {
    const int length = field.GetLength();
    int i = 0;
    while (i < length && IsBlank(field.at(i))) ++i;
    bool negative = false;
    // The index moves past the sign whether it is plus or minus. Only one sign is taken, so "+-5"
    // stops at the minus and gives 0.
    if (i < length && (field.at(i) == L'+' || field.at(i) == L'-')) negative = field.at(i++) == L'-';
    // Accumulated towards the sign's side so that INT_MIN itself fits.
    long long value = 0;
    for (; i < length && field.at(i) >= L'0' && field.at(i) <= L'9'; ++i) {
        value = value * 10 + (field.at(i) - L'0');
        // The bound is 2147483648, one above INT_MAX, since that is the magnitude of INT_MIN.
        // Leaving the loop beyond it keeps a long run of digits from overflowing the long long.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool ParseFeatureReference(const wchar_t* text, int& featureType, CQRDString& featureGUID,
                           int& paramType, CQRDString& subId) {
    if (!text) return false;
    const CQRDString reference(text);
    const int length = reference.GetLength();
    for (int i = 0; i < length; ++i) {
        if (reference.at(i) != L'{') continue;
        // Declared inside the loop so that text from a rejected group does not leak into the next
        // one.
        CQRDString fields[4];
        int colons = 0;
        int j = i + 1;
        for (; j < length && reference.at(j) != L'}'; ++j) {
            // Colons are counted past the third, so that a group with too many is told apart from
            // a valid one; the test on the other branch keeps the index within the four fields.
            if (reference.at(j) == L':') {
                ++colons;
            } else if (colons < 4) {
                fields[colons] += reference.at(j);
            }
        }
        // With no closing brace after this position there is none for a later group either, so the
        // whole search ends.
        if (j == length) return false;
        // The scan resumes one character on, not behind the closing brace, so a group nested in a
        // rejected one still gets its turn. In "{x:{0:G:5:s}" the outer group has four colons and
        // is passed over; the inner one then gives type 0, GUID G, parameter type 5 and sub id s.
        if (colons != 3) continue;
        featureType = ReferenceNumber(fields[0]);
        // The GUID and the sub id are taken as written. Unlike in the number fields, blanks around
        // them stay and count in the comparison.
        featureGUID = fields[1];
        paramType = ReferenceNumber(fields[2]);
        subId = fields[3];
        return true;
    }
    return false;
}

boost::shared_ptr<IQRDParamCollFeature> FindFeature(const CQRDProjectSettings& root,
                                                    const CQRDString& guid, int code) {
    if (code == kAmbientCode) {
        CQRDProjectSettings ambient;
        if (!root.GetChild(L"AmbientParameter", ambient, 0)) return {};
        return BuildFeature<CAmbientParameters, IQRDParamCollFeature>(
            ambient, boost::shared_ptr<IQRDGeometryDatabase>());
    }
    for (const SearchRow& row : kSearchRows)
        if (row.code == code) return row.search(root, row.collectionKey, row.itemKey, guid);
    return {};
}

}  // namespace qrd::detail

int CProject::GetProjectExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) {
    if (!m_rootFeature) return eFailed;
    return m_rootFeature->FindExcelParam(type, param);
}

int CProject::GetExcelParamByReference(const wchar_t* reference, CQRDString& featureGUID,
                                       boost::shared_ptr<IQRDExcelParam>& param) {
    int featureType = 0;
    int paramType = 0;
    CQRDString guid;
    CQRDString subId;
    // A text without a valid group also returns eOK and leaves both outputs untouched, so the
    // status does not tell whether a parameter was found.
    if (!qrd::detail::ParseFeatureReference(reference, featureType, guid, paramType, subId))
        return eOK;
    // The answer is built in a local: the caller's pointer may hold an earlier
    // parameter, which must never pass for this reference's.
    boost::shared_ptr<IQRDExcelParam> found;
    const boost::shared_ptr<IQRDParamCollFeature> feature =
        qrd::detail::FindFeature(m_rootSettings, guid, featureType);
    // A feature that was found settles the answer. If it lacks the parameter, param becomes null
    // and neither the ambient parameters nor the project level is tried.
    if (feature) {
        featureGUID.clear();
        feature->GetGUID(featureGUID);
        qrd::detail::TryFeature(*feature, paramType, subId, found);
        param = found;
        return eOK;
    }
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    GetAmbientParameters(ambient);
    if (ambient) {
        featureGUID.clear();
        ambient->GetGUID(featureGUID);
        qrd::detail::TryFeature(*ambient, paramType, subId, found);
    }
    // The last resort does not write featureGUID: it keeps the ambient parameters' GUID, or the
    // caller's text when there are none.
    if (!found) GetProjectExcelParam(paramType, found);
    param = found;
    return eOK;
}
