/*
 * Makes settings nodes and builds an equation goal from one, reaching the model's own node class
 * behind the interface.
 */
#include "features/QRDLoadingFromConfig.h"

#include <boost/make_shared.hpp>

#include "features/CGoalFeature.h"

namespace QRDLoadingFromConfig {

boost::shared_ptr<IQRDProjectSettings> CreateSettings() { return CQRDProjectSettings::Create(); }

boost::shared_ptr<IQRDEquationGoal> LoadEquationGoal(
    const IQRDProjectSettings* settings,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase) {
    // A null pointer casts to null too, so it also ends in the empty return.
    const CQRDProjectSettings* node = dynamic_cast<const CQRDProjectSettings*>(settings);
    if (!node) return boost::shared_ptr<IQRDEquationGoal>();
    return boost::make_shared<CEquationGoalFeature>(*node, geometryDatabase);
}

}  // namespace QRDLoadingFromConfig
