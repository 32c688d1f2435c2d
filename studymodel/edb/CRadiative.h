/*
 * Declares two database items, each constructed from a settings node and read through getters that
 * return an int status and deliver their results through reference parameters. Both follow one
 * pattern: an item template carrying the public interface, an API base class, and CSubstance.
 * Where a property has both a single-number getter and a table getter, the two are separate calls,
 * each with its own status, and a table comes back as an x and a y array.
 */
#pragma once
// The radiative surface and the radiation spectrum.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBRadiationSpectrum.h"
#include "edb/IQRDEDBRadiativeSurface.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

class CRadiative : public qrd::detail::CItemCommon<IQRDEDBRadiativeSurface, CRadiative>,
                   public CQRDAPIBaseClass<CRadiative>,
                   public CSubstance {
public:
    // Explicit, so a settings node never converts silently into an item.
    explicit CRadiative(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetEmissivityCoeffValue(double& value) override;
    int GetEmissivityCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSolarAbsorptanceValue(double& value) override;
    int GetSolarAbsorptanceTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetRadiationBoundaryType(int& value) override;
    int GetSpecularityValue(double& value) override;
    int GetSpecularityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    // One status covers both outputs.
    int GetGaussianFractionAndSigma(double& fraction, double& sigma) override;
    int GetRadWallPropertiesDefinition(int& value) override;
};

// The one item that also answers IQRDEDBItem.
class CRadiationSpectrum
    : public qrd::detail::CItemCommon<IQRDEDBRadiationSpectrum, CRadiationSpectrum>,
      public CQRDAPIBaseClass<CRadiationSpectrum>,
      public CSubstance {
public:
    explicit CRadiationSpectrum(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetRadiationSpectrumTable(qrd_shared_array<double>& x,
                                  qrd_shared_array<double>& y) override;
};
