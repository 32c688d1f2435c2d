#pragma once
// The implementation base of sources (heat sources and tracer sources): the
// operations that serve the feature slots of a source's interfaces, each
// forwarding to the feature bases, and the template that wires those slots
// to them. A source base derives from SourceForwarding and adds its own
// operations; a source class derives from
//     qrd::detail::SourceForwardingBodies<CMySource, IQRDMySource, CMySourceBase>.
#include <boost/shared_ptr.hpp>

#include "features/FeatureImpl.h"

namespace qrd::detail {

class SourceForwarding : public CParamCollFeature {
public:
    SourceForwarding(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    virtual int GetFeatureFrameOfRefXform(double (&xform)[16]) const;
    virtual int GetRotateAxis(bool& rotate) const;
    virtual int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const;
    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override;
    virtual int GetExcelParam1037Flag(bool& flag) const;
    virtual int GetExcelParam1039Flag(bool& flag) const;
    virtual int GetExcelParam1429Flag(bool& flag) const;
};

// The feature slots of a source's interface I served by Base's forwarding
// operations.
template <class T, class I, class Base>
class SourceForwardingBodies : public FeatureImpl<T, I, Base> {
    static_assert(std::is_base_of_v<SourceForwarding, Base>);
    typedef FeatureImpl<T, I, Base> Impl;

public:
    using Impl::Impl;

    int GetFeatureFrameOfRefXform(double (&xform)[16]) const override {
        return Base::GetFeatureFrameOfRefXform(xform);
    }
    int GetRotateAxis(bool& rotate) const override { return Base::GetRotateAxis(rotate); }
    int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const override {
        return Base::GetExcelParam(type, param);
    }
    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override {
        return Base::GetExcelParam(type, subId, param);
    }
    int GetExcelParam1037Flag(bool& flag) const override {
        return Base::GetExcelParam1037Flag(flag);
    }
    int GetExcelParam1039Flag(bool& flag) const override {
        return Base::GetExcelParam1039Flag(flag);
    }
    int GetExcelParam1429Flag(bool& flag) const override {
        return Base::GetExcelParam1429Flag(flag);
    }
};

}  // namespace qrd::detail
