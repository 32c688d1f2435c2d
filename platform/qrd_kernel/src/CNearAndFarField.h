/*
 * Declares the kernel object behind both the initialisation interface and the field-item
 * interface. InitFromText must succeed before GetItems can, and a rejected call leaves the earlier
 * text in place.
 */
#pragma once
#include <boost/shared_ptr.hpp>

#include <optional>
#include <string>

#include "IQRD_NearAndFarField.h"
#include "QRDKernel.h"
#include "foundation/CQRDAPIBaseClass.h"

namespace qrd_kernel::detail {

// Both interfaces inherit IQRDUnknown virtually, so they share a single such base.
class CNearAndFarField final : public IQRDKernelObject,
                               public qrd_rpr::IQRD_NearAndFarField,
                               public CQRDAPIBaseClass<CNearAndFarField> {
public:
    int QueryInterface(boost::any& request) override;
    bool InitFromText(int mode, const wchar_t* text) override;
    bool GetItems(qrd_shared_array<qrd_rpr::SNearAndFarFieldItem>& items) override;

private:
    // Empty until initialised.
    std::optional<std::wstring> m_text;
};

}  // namespace qrd_kernel::detail
