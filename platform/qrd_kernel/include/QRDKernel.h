#pragma once
// The platform kernel: one system object per process, its object service and
// that service's factory, which makes the platform's objects by type code.
//
//     boost::shared_ptr<IQRDSystem> system = QRDInstance();
//     boost::shared_ptr<IQRDObjectService> service;
//     system->GetObjectService(service);
//     IQRDObjectFactory* factory = service->GetObjectFactory();
//     boost::shared_ptr<IQRDKernelObject> object;
//     factory->CreateObject(object, kQRDNearAndFarFieldObject);
//     object->InitFromText(kQRDInitFromText, text);
//
// Each step may come back empty (or false); a caller stops there.
#include <boost/shared_ptr.hpp>

#include "QRDKernelAPI.h"
#include "foundation/IQRDUnknown.h"

// The type code of the near- and far-field object (IQRD_NearAndFarField.h).
constexpr int kQRDNearAndFarFieldObject = 36;
// The one initialisation mode the kernel's objects know: from their text form.
constexpr int kQRDInitFromText = 0;

// An object made by the factory. It is owned by the shared pointer the factory
// fills, and answers its interfaces through IQRDUnknown::QueryInterface.
class IQRDKernelObject : public virtual IQRDUnknown {
public:
    // false for a mode other than kQRDInitFromText or a null text; a second
    // call replaces what the first one set.
    virtual bool InitFromText(int mode, const wchar_t* text) = 0;
};

class IQRDObjectFactory {
public:
    // out becomes a new object of that type, or empty for a type the kernel
    // does not make.
    virtual void CreateObject(boost::shared_ptr<IQRDKernelObject>& out, int typeCode) = 0;

protected:
    // The service owns its factory.
    ~IQRDObjectFactory() = default;
};

class IQRDObjectService {
public:
    virtual ~IQRDObjectService() = default;
    // Owned by the service; valid while the caller holds the service.
    virtual IQRDObjectFactory* GetObjectFactory() = 0;
};

class IQRDSystem {
public:
    virtual ~IQRDSystem() = default;
    virtual void GetObjectService(boost::shared_ptr<IQRDObjectService>& out) = 0;
};

// The process's system object, the same one on every call.
QRD_KERNEL_API boost::shared_ptr<IQRDSystem> QRDInstance();
