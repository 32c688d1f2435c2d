#pragma once
// Features whose interface has no parameter part: the class still carries the
// parameter operations as virtuals of its own, after the interface's, though
// no interface of the class reaches them.
#include "features/FeatureImpl.h"
#include "features/FeatureReading.h"

namespace qrd::detail {

template <class T, class I>
class PlainParamFeature : public FeatureBodies<T, I, CParamCollFeature> {
    static_assert(!std::is_base_of_v<IQRDParamCollFeature, I>);

public:
    using FeatureBodies<T, I, CParamCollFeature>::FeatureBodies;

    virtual int GetRotateAxis(bool& rotate) const { return ReadRotateAxis(this->m_node, rotate); }
    virtual int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const {
        return CParamCollFeature::GetExcelParam(type, L"", param);
    }
    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override {
        return CParamCollFeature::GetExcelParam(type, subId, param);
    }
    virtual int GetExcelParam1037Flag(bool& flag) const { return Flag(1037, flag); }
    virtual int GetExcelParam1039Flag(bool& flag) const { return Flag(1039, flag); }
    virtual int GetExcelParam1429Flag(bool& flag) const { return Flag(1429, flag); }

private:
    int Flag(int type, bool& flag) const {
        return this->GetExcelParamAsBool(type, flag) ? eOK : eNotFound;
    }
};

}  // namespace qrd::detail
