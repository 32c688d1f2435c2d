#pragma once
// The bodies every feature class gives the shared feature interfaces, written
// once. A feature class derives from
//     qrd::detail::FeatureImpl<CMyFeature, IQRDMyFeature, CParamCollFeature>
// (or over another of the bases) and declares only its own operations. Its
// query answers IQRDMyFeature and IQRDUnknown; a class answering more replaces
// QueryInterface, a class that ranks replaces GetPriority.
#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <type_traits>

#include "features/CFeature.h"
#include "features/IQRDFeature.h"
#include "features/QRDFeatureHelpers.h"
#include "foundation/CQRDAPIBaseClass.h"

namespace qrd::detail {

// qrd_task_file::IQRDFeature over a feature base.
template <class T, class I, class Base>
class FeatureBodies : public I, public CQRDAPIBaseClass<T>, public Base {
    static_assert(std::is_base_of_v<qrd_task_file::IQRDFeature, I>);
    static_assert(std::is_base_of_v<CFeature, Base>);

public:
    FeatureBodies(const CQRDProjectSettings& node,
                  const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
        : Base(node, geometryDatabase) {}

    int QueryInterface(boost::any& request) override {
        return CQRDAPIBaseClass<T>::template AnswerQuery<I>(static_cast<T*>(this), request);
    }

    // Each of these also serves as the base's virtual of the same name.
    int GetFeatureType(unsigned& featureType) const override {
        return Base::GetFeatureType(featureType);
    }
    int GetName(CQRDString& name) const override { return Base::GetName(name); }
    int SetName(const wchar_t* name) override { return Base::SetName(name); }
    int GetGUID(CQRDString& guid) const override { return Base::GetGUID(guid); }
    int GetFeatureFrameOfRefXform(double (&xform)[16]) const override {
        return Base::GetFeatureFrameOfRefXform(xform);
    }
    int GetParentFeatureUUID(CQRDString& uuid) const override {
        return Base::GetParentFeatureUUID(uuid);
    }
};

// IQRDParamCollFeature.
template <class T, class I, class Base>
class ParamCollBodies : public FeatureBodies<T, I, Base> {
    static_assert(std::is_base_of_v<IQRDParamCollFeature, I>);
    static_assert(std::is_base_of_v<CParamCollFeature, Base>);

public:
    using FeatureBodies<T, I, Base>::FeatureBodies;

    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override {
        return Base::GetExcelParam(type, subId, param);
    }
    int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const override {
        return Base::GetExcelParam(type, L"", param);
    }
    int GetExcelParam1037Flag(bool& flag) const override {
        return this->GetExcelParamAsBool(1037, flag) ? eOK : eNotFound;
    }
    // The attribute is stored in 8 bits: "256" does not rotate.
    int GetRotateAxis(bool& rotate) const override {
        char stored = 0;
        if (!this->m_node.GetChar(L"RotateAxis", stored)) return eNotFound;
        rotate = stored != 0;
        return eOK;
    }
};

// The two flags a few interfaces declare: there these bodies answer them,
// elsewhere they are the class's own virtuals. Kept apart from the layers
// above because they override only in the first case.
template <class T, class I, class Base>
class ParamFlagBodies : public ParamCollBodies<T, I, Base> {
public:
    using ParamCollBodies<T, I, Base>::ParamCollBodies;

    virtual int GetExcelParam1039Flag(bool& flag) const {
        return this->GetExcelParamAsBool(1039, flag) ? eOK : eNotFound;
    }
    virtual int GetExcelParam1429Flag(bool& flag) const {
        return this->GetExcelParamAsBool(1429, flag) ? eOK : eNotFound;
    }
};

// IQRDConcCollFeature.
template <class T, class I, class Base>
class ConcCollBodies : public ParamFlagBodies<T, I, Base> {
    static_assert(std::is_base_of_v<CConcCollFeature, Base>);

public:
    using ParamFlagBodies<T, I, Base>::ParamFlagBodies;

    int GetExcelParam1001Value(int& value) const override {
        return Base::GetExcelParam1001Value(value);
    }
    int Reserved1() const override { return ReturnNotImplemented(); }
};

template <class T, class I, class Base>
using FeatureImpl = std::conditional_t<
    std::is_base_of_v<IQRDConcCollFeature, I>, ConcCollBodies<T, I, Base>,
    std::conditional_t<std::is_base_of_v<IQRDParamCollFeature, I>, ParamFlagBodies<T, I, Base>,
                       FeatureBodies<T, I, Base>>>;

}  // namespace qrd::detail
