#pragma once
// What the heat sources and the tracer sources share: the operations through
// which a source serves the feature slots of its interfaces, each calling the
// feature base's operation of the same name, and the class template that
// wires a source's interface slots to them.
//
//     class CMySource : public qrd::detail::SourceForwarders { ... };
//     class CMySurfaceSource
//         : public qrd::detail::ForwardedSlotBodies<CMySurfaceSource,
//                                                   IQRDMySurfaceSource,
//                                                   IQRDMySource, CMySource> { ... };
#include <type_traits>

#include "features/FeatureImpl.h"

namespace qrd::detail {

class SourceForwarders : public CParamCollFeature {
public:
    using CParamCollFeature::CParamCollFeature;

    virtual int GetFeatureFrameOfRefXform(double (&xform)[16]) const;
    virtual int GetRotateAxis(bool& rotate) const;
    virtual int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const;
    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override;
    virtual int GetExcelParam1037Flag(bool& flag) const;
    // The class's own: no source interface reaches these two.
    virtual int GetExcelParam1039Flag(bool& flag) const;
    virtual int GetExcelParam1429Flag(bool& flag) const;
};

// The slots of interface I over a source base. The query answers the common
// source interface Own (through which IQRDUnknown goes), then I.
template <class T, class I, class Own, class Base>
class ForwardedSlotBodies : public FeatureImpl<T, I, Base> {
    static_assert(std::is_base_of_v<SourceForwarders, Base>);
    static_assert(std::is_base_of_v<Own, I>);
    typedef FeatureImpl<T, I, Base> Impl;

public:
    using Impl::Impl;

    int QueryInterface(boost::any& request) override {
        return CQRDAPIBaseClass<T>::template AnswerQuery<Own, I>(static_cast<T*>(this), request);
    }
    int GetFeatureFrameOfRefXform(double (&xform)[16]) const override {
        return SourceForwarders::GetFeatureFrameOfRefXform(xform);
    }
    int GetRotateAxis(bool& rotate) const override {
        return SourceForwarders::GetRotateAxis(rotate);
    }
    int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const override {
        return SourceForwarders::GetExcelParam(type, param);
    }
    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override {
        return SourceForwarders::GetExcelParam(type, subId, param);
    }
    int GetExcelParam1037Flag(bool& flag) const override {
        return SourceForwarders::GetExcelParam1037Flag(flag);
    }
    int GetExcelParam1039Flag(bool& flag) const override {
        return SourceForwarders::GetExcelParam1039Flag(flag);
    }
    int GetExcelParam1429Flag(bool& flag) const override {
        return SourceForwarders::GetExcelParam1429Flag(flag);
    }
};

}  // namespace qrd::detail
