// The material condition of one geometry: the task file's material conditions,
// then the batteries (a battery is also the material of its bodies), then the
// ambient parameters when neither covers the geometry.
#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>

#include "features/CSolidMaterialFeature.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::FindSection;
using qrd::detail::Section;

namespace {

typedef boost::shared_ptr<CSolidMaterialFeature> Condition;

// Built without a geometry database: only "BodiesIDs" is asked.
Condition BuildCondition(const CQRDProjectSettings& node) {
    return Condition(
        new CSolidMaterialFeature(node, boost::shared_ptr<IQRDGeometryDatabase>(), true));
}

// The first item, in node order, that lists one of the bodies; null when none does.
Condition FirstCovering(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                        const wchar_t* itemKey, const QRDProjectProperties::Geometry& geometry) {
    const Section section = FindSection(root, collectionKey, itemKey);
    for (const CQRDProjectSettings& item : section.items) {
        const Condition candidate = BuildCondition(item);
        for (int32_t i = 0; i < geometry.bodyCount; ++i) {
            if (candidate->ContainsBody(geometry.bodies[i])) return candidate;
        }
    }
    return Condition();
}

}  // namespace

int CProject::GetMaterialConditions(int geometryIndex,
                                    boost::shared_ptr<IQRDMaterialCondition>& condition) {
    boost::shared_array<QRDProjectProperties::Geometry> records;
    int count = 0;
    GetGeometry(records, count);
    if (geometryIndex < 0 || geometryIndex >= count) return eBadArgument;
    // A stale object of the caller's must not pass for an answer.
    condition.reset();

    const QRDProjectProperties::Geometry& geometry = records[geometryIndex];
    if (geometry.bodyCount > 0 && geometry.bodies) {
        condition = FirstCovering(m_rootSettings, L"MaterialConditionCollection",
                                  L"MaterialCondition", geometry);
        // A battery that covers the geometry outranks any material condition.
        if (const Condition battery =
                FirstCovering(m_rootSettings, L"BatteryCollection", L"Battery", geometry)) {
            condition = battery;
        }
    }
    if (!condition) {
        CQRDProjectSettings ambient;
        if (m_rootSettings.GetChild(L"AmbientParameter", ambient, 0))
            condition = BuildCondition(ambient);
    }
    return condition ? eOK : eFailed;
}
