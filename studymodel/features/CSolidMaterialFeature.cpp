/*
 * Resolves a material assignment: the node holds a GUID, which is looked up first among the
 * project's solids and then among its circuit boards to obtain conductivities in up to three
 * directions. Tabulated conductivities are reduced to one number by linear interpolation at a
 * fixed reference temperature. The other methods read the anisotropy, scattering data, point and
 * normal, and absorption parameters from the node. The set of assigned bodies is the one thing
 * kept between calls.
 */
#include "features/CSolidMaterialFeature.h"

#include <boost/any.hpp>

#include <cmath>
#include <cstring>
#include <vector>

#include "QRDLog.h"
#include "QRDTableUtils.h"
#include "edb/EDBCollections.h"
#include "project/IQRDProjectProperties.h"

namespace {

template <class I>
boost::shared_ptr<I> AsItem(const boost::shared_ptr<IQRDEDBItem>& item) {
    boost::shared_ptr<I> typed;
    if (!item) return typed;
    // The request carries the address of typed, so the item writes the interface pointer straight
    // into it. If the query writes nothing, the result is null, and callers test for that.
    boost::any request(&typed);
    item->QueryInterface(request);
    return typed;
}

// The item of the GUID text in a collection the project hands out, or null.
template <class Collection>
boost::shared_ptr<IQRDEDBItem> FindItem(
    int (IQRDProjectProperties::*get)(boost::shared_ptr<Collection>&),
    IQRDProjectProperties& project, const CQRDString& guid) {
    boost::shared_ptr<Collection> collection;
    boost::shared_ptr<IQRDEDBItem> item;
    // The getter is passed as a member pointer so that the solid and the board lookups share this
    // code. A failed getter and a null collection both give a null item.
    if ((project.*get)(collection) != eOK || !collection) return item;
    collection->GetItem(guid.c_str(), item);
    return item;
}

typedef int (IQRDEDBSolid::*TableGetter)(qrd_shared_array<double>&, qrd_shared_array<double>&);
typedef int (IQRDEDBSolid::*ValueGetter)(double&);

// One direction: the table at the reference temperature when it has rows,
// else the plain value; k is left alone when the solid has neither.
void ReadDirection(IQRDEDBSolid& solid, TableGetter table, ValueGetter value, double& k) {
    qrd_shared_array<double> temperatures;
    qrd_shared_array<double> conductivities;
    (solid.*table)(temperatures, conductivities);
    // The sizes must agree because one row count is used to index both arrays; a table with
    // unequal columns is passed over for the plain value.
    if (!temperatures.empty() && temperatures.size() == conductivities.size()) {
        k = CSolidMaterialFeature::InterpolateLinear(
            CSolidMaterialFeature::kReferenceTemperature, temperatures.data(),
            conductivities.data(), static_cast<int>(temperatures.size()));
    } else {
        (solid.*value)(k);
    }
}

void LogMissing(const wchar_t* key) {
    CQRDString text;
    text.Format(L"Attribute %s was not found in task file", key);
    qrd_log::write(eQRDLogError, text.c_str(), &LogModuleMarker);
}

bool ReadPoint(const CQRDProjectSettings& node, const wchar_t* key, QRD3DPoint& point) {
    std::vector<double> values;
    // Anything but exactly three numbers is refused before point is written, so the caller's value
    // survives a failure.
    if (!node.GetDoubleList(key, values) || values.size() != 3) return false;
    point = QRD3DPoint{values[0], values[1], values[2]};
    return true;
}

}  // namespace

CSolidMaterialFeature::CSolidMaterialFeature(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CSolidMaterialFeature::Reserved0() { return eOK; }

int CSolidMaterialFeature::Reserved2(bool& out) {
    out = false;
    return eOK;
}

CQRDString CSolidMaterialFeature::ReadSolidSubUUID() const {
    CQRDString uuid;
    if (!m_node.GetString(L"SolidSubUUID", uuid)) LogMissing(L"SolidSubUUID");
    return uuid;
}

int CSolidMaterialFeature::GetThermalConductivity(
    const boost::shared_ptr<IQRDProjectProperties>& project, int& type, double& k1, double& k2,
    double& k3, bool& found) {
    // Read before the project test, so an absent GUID is logged even when there is no project to
    // search.
    const CQRDString guid = ReadSolidSubUUID();
    // The status is eOK on every path, so found is what tells callers whether the material was
    // located. While it is false, type and the conductivities are not written.
    found = false;
    // Without a project there is no database to look in.
    if (!project) return eOK;

    const boost::shared_ptr<IQRDEDBSolid> solid =
        AsItem<IQRDEDBSolid>(FindItem(&IQRDProjectProperties::GetDBSolids, *project, guid));
    if (solid) {
        found = true;
        // A solid without a readable type counts as isotropic.
        int stored = 0;
        solid->GetConductivityType(stored);
        // Types 0 and 1 use one conductivity, 2 uses two and 3 uses three. A stored value outside
        // 0 to 2 is treated as 3, so both 7 and -1 lead to three separate directions.
        type = stored >= 0 && stored <= 2 ? stored : 3;
        ReadDirection(*solid, &IQRDEDBSolid::GetHeatConTable, &IQRDEDBSolid::GetHeatConValue, k1);
        // Copied before the further directions are read, because ReadDirection leaves its output
        // alone when the solid has no data. A direction without data thus falls back to the one
        // before it.
        k2 = k1;
        k3 = k1;
        if (type > 1) {
            ReadDirection(*solid, &IQRDEDBSolid::GetHeatConTable2, &IQRDEDBSolid::GetHeatConValue2,
                          k2);
            k3 = k2;
        }
        if (type > 2) {
            ReadDirection(*solid, &IQRDEDBSolid::GetHeatConTable3, &IQRDEDBSolid::GetHeatConValue3,
                          k3);
        }
        return eOK;
    }

    const boost::shared_ptr<IQRDEDBItem> item =
        FindItem(&IQRDProjectProperties::GetDBPCBs, *project, guid);
    if (item) {
        found = true;
        // Boards are reported as type 2: k1 is the conductivity normal to the board, and k2 and k3
        // share the in-plane one.
        type = 2;
        if (const boost::shared_ptr<IQRDEDBPCB> pcb = AsItem<IQRDEDBPCB>(item)) {
            pcb->GetEffectiveNormalConductivity(k1);
            pcb->GetEffectiveInPlaneConductivity(k2);
            k3 = k2;
        }
    }
    return eOK;
}

double CSolidMaterialFeature::InterpolateLinear(double t, const double* xs, const double* ys,
                                                int n) {
    if (!xs || !ys || n <= 0) return 0.0;
    // The two end tests also settle a table of one row, so the search below starts with at least
    // two rows and t strictly between the first and last temperatures.
    if (t <= xs[0]) return ys[0];
    if (t >= xs[n - 1]) return ys[n - 1];
    // Here xs[lo] <= t < xs[hi] throughout, so the last step has two distinct
    // temperatures even where the table repeats one.
    int lo = 0;
    // One past the last row, but xs[n] is not read. As t is below xs[n - 1], the search must bring
    // hi down to a real row, which keeps lo + 1 inside the table.
    int hi = n;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (xs[mid] <= t) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // For xs 200, 300, 400 with ys 10, 20, 40 and t = 350, the search ends at lo = 1, and the
    // result is 20 + (40 - 20) / 100 * 50 = 30.
    return ys[lo] + (ys[lo + 1] - ys[lo]) / (xs[lo + 1] - xs[lo]) * (t - xs[lo]);
}

int CSolidMaterialFeature::GetAnisotropyDirection(int /*unused*/,
                                                  qrd_shared_array<double>& direction,
                                                  qrd_shared_array<bool>& found, int& count) {
    found.resize(1);
    // The single element of found tells whether the key was read; the status does not. The count
    // is simply the length of direction afterwards.
    found[0] = m_node.GetDoubleArray(L"AnisotropyDirection", direction);
    count = static_cast<int>(direction.size());
    return eOK;
}

int CSolidMaterialFeature::GetExcelParam1313IsOne(bool& isOne) {
    isOne = false;
    boost::shared_ptr<IQRDExcelParam> param;
    // An absent parameter returns 1 instead of eOK, with isOne already set to false.
    if (GetExcelParam(1313, param) != eOK || !param) return 1;
    double value = 0.0;
    param->GetValue(value);
    // The bound is 2^-52, the spacing of doubles just above 1.0. As the comparison is strict, only
    // 1.0 itself and the double directly below it pass, so this is close to an exact test.
    isOne = std::fabs(value - 1.0) < std::ldexp(1.0, -52);
    return eOK;
}

int CSolidMaterialFeature::GetExcelParam1314Value(double& value) {
    value = 0.0;
    boost::shared_ptr<IQRDExcelParam> param;
    if (GetExcelParam(1314, param) != eOK || !param) return 1;
    param->GetValue(value);
    return eOK;
}

int CSolidMaterialFeature::GetSolidSubUUID(CQRDString& uuid) {
    uuid = ReadSolidSubUUID();
    return eOK;
}

int CSolidMaterialFeature::GetMieScatterMaterialSettings(qrd_shared_array<char>& settings) {
    CQRDString text;
    if (m_node.GetString(L"MieScatterMaterial_settings_TAG", text)) {
        // The decoder takes narrow text, hence the conversion; Base64 uses ASCII characters, so it
        // loses nothing. Without the key, settings are not touched and the status is still eOK.
        ByteArrayFromBase64(CQRDStringA(text.c_str()).c_str(), settings);
    }
    return eOK;
}

void CSolidMaterialFeature::GetPointAndNormal(QRD3DPoint& point, QRD3DPoint& normal) {
    // Zeroed first because ReadPoint leaves its output alone on failure. No status is returned, so
    // an absent point reads as the origin and an absent normal as a zero vector.
    point = QRD3DPoint{};
    normal = QRD3DPoint{};
    ReadPoint(m_node, L"Point", point);
    ReadPoint(m_node, L"Normal", normal);
}

bool CSolidMaterialFeature::GUIDLess::operator()(const _GUID& a, const _GUID& b) const {
    // Compares raw bytes, which is not the order of the printed GUIDs. The set needs just a
    // consistent strict order in which equal GUIDs are equivalent.
    return std::memcmp(&a, &b, sizeof(_GUID)) < 0;
}

bool CSolidMaterialFeature::ContainsBody(const _GUID body) {
    // Filled on first use, which is why the method is not const. Once the set has entries, later
    // changes to the node are not seen; while it is empty, each call reads the list again.
    if (m_bodies.empty()) {
        std::vector<CQRDString> texts;
        m_node.GetStringList(L"BodiesIDs", texts);
        for (const CQRDString& text : texts) {
            m_bodies.insert(guid_utils::BuildGUIDFromString(text.c_str()));
        }
    }
    return m_bodies.count(body) != 0;
}
