#pragma once
// The host's geometry database: it maps the task file's face ids and body
// GUIDs to the host's geometry. The host implements it; the model calls the
// operations below by their place in the table, so the operations it never
// calls keep their places as reserved entries. Every status is 0 on success.
#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "QRDGuid.h"
#include "foundation/QRDResultCodes.h"
#include "foundation/qrd_shared_array.h"

// The host's face object.
class IQRDTopolFace {
public:
    virtual int Reserved01() { return eNotImplemented; }
    virtual int Reserved02() { return eNotImplemented; }
    virtual int Reserved03() { return eNotImplemented; }
    // The face's area.
    virtual double GetMeasure() = 0;
    // The face normal, not necessarily of unit length.
    virtual void GetNormal(double& x, double& y, double& z) = 0;
    virtual ~IQRDTopolFace() = default;
};

// The host's body object: the model only holds it and hands it on.
class IQRDTopolBody {
public:
    virtual ~IQRDTopolBody() = default;
};

class IQRDGeometryDatabase {
public:
    virtual int Reserved01() { return eNotImplemented; }
    virtual int Reserved02() { return eNotImplemented; }
    // Status 0 with a non-empty array: the face counts. Only the length is used.
    virtual int GetFaceEntries(const int& faceId, qrd_shared_array<int32_t>& entries) = 0;
    virtual int Reserved04() { return eNotImplemented; }
    virtual int Reserved05() { return eNotImplemented; }
    // As GetFaceEntries, for faces under flow-opening conditions.
    virtual int GetOpeningFaceEntries(const int& faceId, qrd_shared_array<int32_t>& entries) = 0;
    virtual int Reserved07() { return eNotImplemented; }
    virtual int Reserved08() { return eNotImplemented; }
    virtual int Reserved09() { return eNotImplemented; }
    virtual int Reserved10() { return eNotImplemented; }
    virtual int Reserved11() { return eNotImplemented; }
    virtual int Reserved12() { return eNotImplemented; }
    virtual int Reserved13() { return eNotImplemented; }
    virtual int Reserved14() { return eNotImplemented; }
    virtual int Reserved15() { return eNotImplemented; }
    virtual int Reserved16() { return eNotImplemented; }
    virtual int Reserved17() { return eNotImplemented; }
    virtual int Reserved18() { return eNotImplemented; }
    virtual int Reserved19() { return eNotImplemented; }
    virtual int Reserved20() { return eNotImplemented; }
    virtual int Reserved21() { return eNotImplemented; }
    virtual int Reserved22() { return eNotImplemented; }
    virtual int Reserved23() { return eNotImplemented; }
    virtual int Reserved24() { return eNotImplemented; }
    virtual int Reserved25() { return eNotImplemented; }
    virtual int Reserved26() { return eNotImplemented; }
    virtual int Reserved27() { return eNotImplemented; }
    virtual int Reserved28() { return eNotImplemented; }
    virtual int Reserved29() { return eNotImplemented; }
    virtual int Reserved30() { return eNotImplemented; }
    virtual int Reserved31() { return eNotImplemented; }
    virtual int Reserved32() { return eNotImplemented; }
    virtual int Reserved33() { return eNotImplemented; }
    virtual int Reserved34() { return eNotImplemented; }
    virtual int Reserved35() { return eNotImplemented; }
    virtual int Reserved36() { return eNotImplemented; }
    virtual int Reserved37() { return eNotImplemented; }
    virtual int Reserved38() { return eNotImplemented; }
    virtual int Reserved39() { return eNotImplemented; }
    virtual int Reserved40() { return eNotImplemented; }
    virtual int Reserved41() { return eNotImplemented; }
    virtual int Reserved42() { return eNotImplemented; }
    virtual int Reserved43() { return eNotImplemented; }
    virtual int Reserved44() { return eNotImplemented; }
    virtual int Reserved45() { return eNotImplemented; }
    virtual int Reserved46() { return eNotImplemented; }
    virtual int Reserved47() { return eNotImplemented; }
    virtual int GetFaceById(int faceId, boost::shared_ptr<IQRDTopolFace>& face) = 0;
    virtual int GetTopolFace(int faceId, boost::shared_ptr<IQRDTopolFace>& face) = 0;
    virtual int GetFaceWithBody(int faceId, boost::shared_ptr<IQRDTopolFace>& face, _GUID& body) = 0;
    virtual int Reserved51() { return eNotImplemented; }
    virtual int GetFaceBodyGUID(int faceId, _GUID& body) = 0;
    virtual int Reserved53() { return eNotImplemented; }
    virtual int GetBodyFaceIds(const _GUID& body, qrd_shared_array<int32_t>& faceIds) = 0;
    virtual int Reserved55() { return eNotImplemented; }
    virtual int GetBody(const _GUID& body, boost::shared_ptr<IQRDTopolBody>& object) = 0;
    // flag holds true on entry; the model reads what it holds afterwards.
    virtual int GetBodyEffectiveFlag(const _GUID& body, bool& flag) = 0;
    virtual int Reserved58() { return eNotImplemented; }
    // Status 0 when the id of a face list stands for a whole body.
    virtual int GetBodyGUIDByKey(int key, _GUID& body) = 0;
    virtual ~IQRDGeometryDatabase() = default;

    // The names the project's readers use for the same operations.
    int GetFaceData(const int& faceId, qrd_shared_array<int32_t>& entries) {
        return GetFaceEntries(faceId, entries);
    }
    int GetOpeningFaceData(const int& faceId, qrd_shared_array<int32_t>& entries) {
        return GetOpeningFaceEntries(faceId, entries);
    }
    int GetFace(int faceId, boost::shared_ptr<IQRDTopolFace>& face) {
        return GetFaceById(faceId, face);
    }
    int ResolveBodyKey(int key, _GUID& body) { return GetBodyGUIDByKey(key, body); }
};
