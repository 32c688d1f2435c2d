#pragma once
// A feature's Excel parameters as the project's derived queries read them:
// looked up by type under the empty sub id, valued 0.0 without a value.
#include <boost/shared_ptr.hpp>

#include "features/IQRDExcelParam.h"
#include "features/IQRDFeature.h"

namespace qrd::detail {

// Null when the feature has no such parameter; the lookup logs the miss.
inline boost::shared_ptr<IQRDExcelParam> FeatureParameter(const IQRDParamCollFeature& feature,
                                                          int type) {
    boost::shared_ptr<IQRDExcelParam> param;
    feature.GetExcelParam(type, param);
    return param;
}

// 0.0 for a missing parameter and for one without a value.
inline double ParameterValue(const boost::shared_ptr<IQRDExcelParam>& param) {
    double value = 0.0;
    if (param) param->GetValue(value);
    return value;
}

}  // namespace qrd::detail
