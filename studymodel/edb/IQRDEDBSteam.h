/*
 * Declares the getters for a steam item: scalar limits, anchor points and model constants as
 * doubles, and coefficient sets as single arrays. Selector codes do not occur among them. A caller
 * fetches the pieces one by one and has to look at the result of each call.
 */
#pragma once
// The real gas and the steam: model constants, selector codes and coefficient
// arrays. The steam carries the electromagnetic part only and has no radiative
// base.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBSteam : public IQRDEDBItem {
public:
    // Viscosity and heat conductivity are the two quantities here that come both as a number and
    // as an x and y table.
    virtual int GetDynViscValue(double& value) = 0;
    virtual int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatConValue(double& value) = 0;
    virtual int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetMolMass(double& value) = 0;
    virtual int GetTempTriple(double& value) = 0;
    virtual int GetTempCritic(double& value) = 0;
    virtual int GetPressTriple(double& value) = 0;
    virtual int GetPressCritic(double& value) = 0;
    virtual int GetTempMax(double& value) = 0;
    virtual int GetTempMin(double& value) = 0;
    virtual int GetPressMax(double& value) = 0;
    virtual int GetPressMin(double& value) = 0;
    virtual int GetPressAnchor(double& value) = 0;
    virtual int GetTempAnchor(double& value) = 0;
    virtual int GetDelta_hi(double& value) = 0;
    virtual int GetE1i(double& value) = 0;
    virtual int GetTrLm(double& value) = 0;
    virtual int GetCP_assimpt(double& value) = 0;
    virtual int Getvmc(double& value) = 0;
    // From here on the getters fill one array each. Their signatures state no length, so a caller
    // has to take the size from the array it receives.
    virtual int GetPS1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetPS2Array(qrd_shared_array<double>& x) = 0;
    virtual int GetHI1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetHI2Array(qrd_shared_array<double>& x) = 0;
    virtual int GetK1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetK2Array(qrd_shared_array<double>& x) = 0;
    virtual int GetCP1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetL_clust1Array(qrd_shared_array<double>& x) = 0;
};
