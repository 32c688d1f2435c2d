/*
 * Declares how callers read a surface's radiative coefficients: an int result reports the outcome
 * and reference arguments receive the data. Emissivity, solar absorptance and specularity can be
 * asked for as one number or as x and y arrays.
 */
#pragma once
// The radiative surface and the radiation spectrum.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBRadiativeSurface : public IQRDEDBItem {
public:
    virtual int GetEmissivityCoeffValue(double& value) = 0;
    virtual int GetEmissivityCoeffTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    virtual int GetSolarAbsorptanceValue(double& value) = 0;
    virtual int GetSolarAbsorptanceTable(qrd_shared_array<double>& x,
                                         qrd_shared_array<double>& y) = 0;
    virtual int GetRadiationBoundaryType(int& value) = 0;
    virtual int GetSpecularityValue(double& value) = 0;
    virtual int GetSpecularityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    // Both numbers come from one call and share one result.
    virtual int GetGaussianFractionAndSigma(double& fraction, double& sigma) = 0;
    virtual int GetRadWallPropertiesDefinition(int& value) = 0;
};
