#pragma once
// Surface and volume heat sources. Every quantity they carry is a parameter,
// but for the integer of parameter 1076, which the source caches when built.
// CSource is the implementation base the tracer sources share as well.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "foundation/qrd_shared_array.h"

class IQRDSource : public virtual IQRDParamCollFeature {
public:
    virtual int GetExcelParam1076Value(int& value) const = 0;
    // Changes the cached value only, not the parameter.
    virtual int SetExcelParam1076Value(const int& value) = 0;
};

class IQRDSurfaceSource : public virtual IQRDSource {};

class IQRDVolumeSource : public virtual IQRDSource {
public:
    // Shares the storage; a caller's change detaches its own copy.
    virtual void GetBodies(qrd_shared_array<_GUID>& bodies) const = 0;
};

class CSource : public CParamCollFeature {
public:
    CSource(const CQRDProjectSettings& node,
            const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    virtual int GetExcelParam1076Value(int& value) const;
    virtual int SetExcelParam1076Value(const int& value);
    // The operations below serve the feature slots of a source's interfaces.
    virtual int GetFeatureFrameOfRefXform(double (&xform)[16]) const;
    virtual int GetRotateAxis(bool& rotate) const;
    virtual int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const;
    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override;
    virtual int GetExcelParam1037Flag(bool& flag) const;
    virtual int GetExcelParam1039Flag(bool& flag) const;
    virtual int GetExcelParam1429Flag(bool& flag) const;

protected:
    // 0 unless the task file gives a parameter 1076 with a value.
    int32_t m_excelParam1076Value = 0;
};

namespace qrd::detail {

// A source's interface slots over CSource. Its query answers IQRDSource
// (through which IQRDUnknown goes) and then the class's own interface.
template <class T, class I>
class SourceBodies : public FeatureImpl<T, I, CSource> {
    static_assert(std::is_base_of_v<IQRDSource, I>);
    typedef FeatureImpl<T, I, CSource> Impl;

public:
    using Impl::Impl;

    int QueryInterface(boost::any& request) override {
        return CQRDAPIBaseClass<T>::template AnswerQuery<IQRDSource, I>(static_cast<T*>(this),
                                                                        request);
    }
    int GetExcelParam1076Value(int& value) const override {
        return CSource::GetExcelParam1076Value(value);
    }
    int SetExcelParam1076Value(const int& value) override {
        return CSource::SetExcelParam1076Value(value);
    }
    int GetFeatureFrameOfRefXform(double (&xform)[16]) const override {
        return CSource::GetFeatureFrameOfRefXform(xform);
    }
    int GetRotateAxis(bool& rotate) const override { return CSource::GetRotateAxis(rotate); }
    int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const override {
        return CSource::GetExcelParam(type, param);
    }
    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override {
        return CSource::GetExcelParam(type, subId, param);
    }
    int GetExcelParam1037Flag(bool& flag) const override {
        return CSource::GetExcelParam1037Flag(flag);
    }
    int GetExcelParam1039Flag(bool& flag) const override {
        return CSource::GetExcelParam1039Flag(flag);
    }
    int GetExcelParam1429Flag(bool& flag) const override {
        return CSource::GetExcelParam1429Flag(flag);
    }
};

}  // namespace qrd::detail

class CSurfaceSource : public qrd::detail::SourceBodies<CSurfaceSource, IQRDSurfaceSource> {
    typedef qrd::detail::SourceBodies<CSurfaceSource, IQRDSurfaceSource> Bodies;

public:
    CSurfaceSource(const CQRDProjectSettings& node,
                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                   bool mostDerived = true);
};

class CVolumeSource : public qrd::detail::SourceBodies<CVolumeSource, IQRDVolumeSource> {
    typedef qrd::detail::SourceBodies<CVolumeSource, IQRDVolumeSource> Bodies;

public:
    CVolumeSource(const CQRDProjectSettings& node,
                  const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                  bool mostDerived = true);

    void GetBodies(qrd_shared_array<_GUID>& bodies) const override;
    void SetBodies(const qrd_shared_array<_GUID>& bodies);

private:
    qrd_shared_array<_GUID> m_bodies;
};
