#pragma once
// A node of a thermal network or reduced-order model: the faces it stands
// for and its three parameters, each null when the node has none.
#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "features/IQRDExcelParam.h"
#include "foundation/qrd_shared_array.h"

namespace qrd::detail {

struct ThermalNode {
    boost::shared_ptr<IQRDExcelParam> heatCapacity;
    boost::shared_ptr<IQRDExcelParam> heatGeneration;
    boost::shared_ptr<IQRDExcelParam> initialTemperature;
    qrd_shared_array<int32_t> faces;
};

}  // namespace qrd::detail
