#pragma once
// Exported loaders of the model. A namespace, so the project's own entry can
// join it from its header.
#include <boost/shared_ptr.hpp>

#include "features/IQRDGoal.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/IQRDProjectSettings.h"
#include "foundation/QRDAPI.h"

namespace QRDLoadingFromConfig {

// A new, empty node of the model (CQRDProjectSettings::Create), the first one
// a host builds its settings from; the others come from its CreateSettings.
QRD_API boost::shared_ptr<IQRDProjectSettings> CreateSettings();

// An equation goal over a copy of the node; empty unless the settings are a
// node of this model (CreateSettings made it), so a host's own settings class
// gives nothing.
QRD_API boost::shared_ptr<IQRDEquationGoal> LoadEquationGoal(
    const IQRDProjectSettings* settings,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

}  // namespace QRDLoadingFromConfig
