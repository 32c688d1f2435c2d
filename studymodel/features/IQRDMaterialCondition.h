#pragma once
// A solid material of the engineering database assigned to bodies, with its
// anisotropy, scattering settings and absorption parameters.
#include <boost/shared_ptr.hpp>

#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "features/QRD3DPoint.h"
#include "foundation/qrd_shared_array.h"

class IQRDProjectProperties;

class IQRDMaterialCondition : public virtual IQRDParamCollFeature {
public:
    virtual int Reserved0() = 0;
    // Solids first, then printed-circuit boards; nothing found leaves type
    // and the three conductivities alone. 0 always.
    virtual int GetThermalConductivity(const boost::shared_ptr<IQRDProjectProperties>& project,
                                       int& type, double& k1, double& k2, double& k3,
                                       bool& found) = 0;
    virtual int Reserved2(bool& out) = 0;
    virtual int GetAnisotropyDirection(int unused, qrd_shared_array<double>& direction,
                                       qrd_shared_array<bool>& found, int& count) = 0;
    // 1 when the parameter is absent.
    virtual int GetExcelParam1313IsOne(bool& isOne) = 0;
    virtual int GetExcelParam1314Value(double& value) = 0;
    virtual int GetSolidSubUUID(CQRDString& uuid) = 0;
    virtual int GetMieScatterMaterialSettings(qrd_shared_array<char>& settings) = 0;
    virtual void GetPointAndNormal(QRD3DPoint& point, QRD3DPoint& normal) = 0;
};
