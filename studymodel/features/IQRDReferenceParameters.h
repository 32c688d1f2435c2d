#pragma once
// The project's reference-temperature settings: a constant temperature, and
// the reference-temperature conditions with the faces each selects.
#include <boost/shared_ptr.hpp>

#include "features/IQRDExcelParam.h"
#include "features/IQRDReferenceTemperatureCondition.h"
#include "foundation/IQRDProxyObject.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

class IQRDReferenceParameters : public IQRDUnknown {
public:
    // The parameter of the type of the first default condition that has one,
    // when that parameter is marked valid; empty otherwise. Always 0.
    virtual int GetDefaultExcelParam(int type, boost::shared_ptr<IQRDExcelParam>& param) const = 0;
    // Always 0; the temperature stays when the task file gives none.
    virtual int GetConstTemperature(bool& isConst, double& temperature) const = 0;
    // Every condition, and one new face proxy per face a condition selects,
    // carrying the condition's position. Always 0.
    virtual int GetConditionsAndFaces(
        qrd_shared_array<boost::shared_ptr<IQRDReferenceTemperatureCondition>>& conditions,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) const = 0;
};
