#pragma once
// Surface and volume heat sources. Every quantity they carry is a parameter,
// but for the integer of parameter 1076, which the source caches when built.
#include "QRDGuid.h"
#include "features/IQRDSource.h"
#include "features/IQRDSurfaceSource.h"
#include "features/IQRDVolumeSource.h"
#include "features/SourceForwarders.h"
#include "foundation/qrd_shared_array.h"

class CSource : public qrd::detail::SourceForwarders {
public:
    CSource(const CQRDProjectSettings& node,
            const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    virtual int GetExcelParam1076Value(int& value) const;
    virtual int SetExcelParam1076Value(const int& value);

protected:
    // 0 unless the task file gives a parameter 1076 with a value.
    int32_t m_excelParam1076Value = 0;
};

namespace qrd::detail {

// A heat source's interface slots over CSource.
template <class T, class I>
class SourceBodies : public ForwardedSlotBodies<T, I, IQRDSource, CSource> {
    typedef ForwardedSlotBodies<T, I, IQRDSource, CSource> Slots;

public:
    using Slots::Slots;

    int GetExcelParam1076Value(int& value) const override {
        return CSource::GetExcelParam1076Value(value);
    }
    int SetExcelParam1076Value(const int& value) override {
        return CSource::SetExcelParam1076Value(value);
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
