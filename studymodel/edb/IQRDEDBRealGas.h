/*
 * Declares the getters through which a caller reads a real gas piece by piece. Data comes back
 * through reference arguments: double for quantities, int for codes and counts, and a single array
 * for lists of coefficients or samples. The radiative data comes in through a second base class
 * instead of being declared again here.
 */
#pragma once
// The real gas and the steam: model constants, selector codes and coefficient
// arrays. The steam carries the electromagnetic part only and has no radiative
// base.
#include "CQRDString.h"
#include "edb/IQRDEDBItem.h"
#include "edb/IQRDEDBRadiativeMedia.h"
#include "foundation/qrd_shared_array.h"

// The radiative base is virtual, so an implementation that also reaches it by another virtual path
// holds one copy of it. A static_cast from that base down to this class does not compile; the way
// back takes a dynamic_cast.
class IQRDEDBRealGas : public IQRDEDBItem, public virtual IQRDEDBRadiativeMedia {
public:
    virtual int GetMolarMass(double& value) = 0;
    virtual int GetVolumeOnSuperCriticalIsochore(double& value) = 0;
    virtual int GetCoef_n_ViscLiquid(double& value) = 0;
    virtual int GetCoef_a_ViscLiquid(double& value) = 0;
    virtual int GetTypeDepViscLiquid(int& value) = 0;
    virtual int GetSupercriticalDiapFlag(int& value) = 0;
    virtual int GetNPointsSmooth(int& value) = 0;
    virtual int GetType_RK(int& value) = 0;
    virtual int GetCoef_n_ThermCondLiquid(double& value) = 0;
    virtual int GetCoef_a_ThermCondLiquid(double& value) = 0;
    virtual int GetTypeDepThermCondLiquid(int& value) = 0;
    virtual int GetCoef_n_ThermCondSteam(double& value) = 0;
    virtual int GetCoef_a_ThermCondSteam(double& value) = 0;
    virtual int GetTypeDepThermCondSteam(int& value) = 0;
    virtual int GetCoef_n_ViscSteam(double& value) = 0;
    virtual int GetCoef_a_ViscSteam(double& value) = 0;
    virtual int GetH_bond(int& value) = 0;
    virtual int GetPolar(int& value) = 0;
    virtual int GetDipoleMoment(double& value) = 0;
    virtual int GetCoefEps_k_LJ(double& value) = 0;
    virtual int GetCoefSigma_LJ(double& value) = 0;
    virtual int GetEntropy(double& value) = 0;
    virtual int GetEntalpy(double& value) = 0;
    virtual int GetStandardTemperature(double& value) = 0;
    virtual int GetTempMax(double& value) = 0;
    virtual int GetTempMin(double& value) = 0;
    virtual int GetFactorAcentr(double& value) = 0;
    virtual int GetCompressCoef(double& value) = 0;
    virtual int GetCriticalPressure(double& value) = 0;
    virtual int GetCriticalTemperature(double& value) = 0;
    // Fills one array with no x partner, unlike the two-array tables of the radiative base.
    virtual int GetPolinomCoeffTable(qrd_shared_array<double>& x) = 0;
    virtual int GetPressureArrayTable(qrd_shared_array<double>& x) = 0;
    virtual int GetTemperatureArrayTable(qrd_shared_array<double>& x) = 0;
    // This array and the temperature array below come from separate calls, and nothing in the
    // signatures ties their lengths together.
    virtual int GetPressureArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) = 0;
    virtual int GetTempArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) = 0;
    virtual int GetVolumeGasTable(qrd_shared_array<double>& x) = 0;
    virtual int GetVolumeLiquidTable(qrd_shared_array<double>& x) = 0;
    virtual int GetUseLowTemperature(bool& value) = 0;
    virtual int GetTripeTemperature(double& value) = 0;
    virtual int GetTemperatureMinExt(double& value) = 0;
    virtual int GetPressureMinExt(double& value) = 0;
    // Returns bool where the other getters here return an int status, so the result must not be
    // compared with a status code: true would count as 1.
    virtual bool GetUseNist(bool& useNist, CQRDString& nistName) = 0;
};
