// The near- and far-field settings: one root text that an object of the
// platform kernel reads. A new object is made on every call; the project
// keeps none.
#include "IQRD_NearAndFarField.h"
#include "QRDKernel.h"
#include "project/CProject.h"

boost::shared_ptr<qrd_rpr::IQRD_NearAndFarField> CProject::GetNearAndFarField() {
    boost::shared_ptr<qrd_rpr::IQRD_NearAndFarField> field;
    CQRDString text;
    if (!m_rootSettings.GetString(L"NearAndFarField", text)) return field;

    const boost::shared_ptr<IQRDSystem> system = QRDInstance();
    if (!system) return field;
    boost::shared_ptr<IQRDObjectService> service;
    system->GetObjectService(service);
    if (!service) return field;
    IQRDObjectFactory* const factory = service->GetObjectFactory();
    if (!factory) return field;
    boost::shared_ptr<IQRDKernelObject> object;
    factory->CreateObject(object, kQRDNearAndFarFieldObject);
    if (!object || !object->InitFromText(kQRDInitFromText, text.c_str())) return field;
    boost::any request(&field);
    object->QueryInterface(request);
    return field;
}

int CProject::GetNearAndFarFieldItems(qrd_shared_array<qrd_rpr::SNearAndFarFieldItem>& items) {
    items.clear();
    const boost::shared_ptr<qrd_rpr::IQRD_NearAndFarField> field = GetNearAndFarField();
    if (!field) return eNotFound;
    return field->GetItems(items) ? eOK : eFailed;
}
