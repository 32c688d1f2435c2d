/*
 * Answers geometry lookups from maps that a test fills beforehand with the Add and Set methods.
 * Each interface call first appends its name to one shared log and then searches its map, so
 * failed lookups are counted too. An entry that was not scripted gives kUnknown and leaves the
 * output parameters as they were. The log keeps the order of the calls, and a test can read it
 * whole or count one operation.
 */
#pragma once
// A geometry database as the host would implement it, scripted per face id,
// body GUID and face-list key; every operation the model calls is recorded.
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

#include "QRDGuid.h"
#include "foundation/IQRDGeometryDatabase.h"

class FakeTopolFace : public IQRDTopolFace {
public:
    // Area and normal are handed back exactly as given; the normal is not scaled to unit length.
    FakeTopolFace(double area, double nx, double ny, double nz) : area_(area), normal_{nx, ny, nz} {}
    double GetMeasure() override { return area_; }
    void GetNormal(double& x, double& y, double& z) override {
        x = normal_[0];
        y = normal_[1];
        z = normal_[2];
    }

private:
    double area_;
    double normal_[3];
};

class FakeTopolBody : public IQRDTopolBody {
public:
    explicit FakeTopolBody(const _GUID& guid) : guid_(guid) {}
    // Not part of the host interface. It lets a test that casts to this class see which body an
    // object stands for.
    const _GUID& guid() const { return guid_; }

private:
    _GUID guid_;
};

class FakeGeometryDatabase : public IQRDGeometryDatabase {
public:
    // The status every failing lookup gives.
    static constexpr int kUnknown = 1;

    // The defaults describe a body for which every lookup succeeds. Each field can be changed
    // alone, to script one particular failure while the body stays known.
    struct Body {
        std::vector<int32_t> faceIds;
        bool hasObject = true;    // GetBody gives an object
        bool effective = true;    // what GetBodyEffectiveFlag leaves
        int faceIdsStatus = 0;    // what GetBodyFaceIds returns
    };

    // A face known by id, carried by body.
    void AddFace(int id, double area, double nx, double ny, double nz, const _GUID& body = _GUID{}) {
        // A second call with the same id replaces the face; pointers handed out earlier keep the
        // old object alive.
        faces_[id] = Face{boost::make_shared<FakeTopolFace>(area, nx, ny, nz), body};
    }
    void AddBody(const _GUID& guid, Body body) { bodies_[Key(guid)] = std::move(body); }
    // The face-list id key stands for the whole body guid.
    void AddBodyKey(int key, const _GUID& guid) { bodyKeys_[key] = guid; }
    void SetFaceEntries(int id, int count) { entries_[id] = count; }
    void SetOpeningFaceEntries(int id, int count) { openingEntries_[id] = count; }

    const std::vector<std::string>& calls() const { return calls_; }
    // Names are compared exactly as logged, so a misspelled operation counts as 0 and raises no
    // error.
    int CallCount(const std::string& operation) const {
        int n = 0;
        for (const std::string& call : calls_) n += call == operation ? 1 : 0;
        return n;
    }
    // Gives the same object that the lookups hand out, without logging a call, so a test can
    // compare pointers and leave the counts undisturbed.
    boost::shared_ptr<IQRDTopolFace> face(int id) const {
        const auto it = faces_.find(id);
        return it == faces_.end() ? nullptr : it->second.object;
    }

    int GetFaceEntries(const int& faceId, qrd_shared_array<int32_t>& entries) override {
        return Entries("GetFaceEntries", entries_, faceId, entries);
    }
    int GetOpeningFaceEntries(const int& faceId, qrd_shared_array<int32_t>& entries) override {
        return Entries("GetOpeningFaceEntries", openingEntries_, faceId, entries);
    }
    int GetFaceById(int faceId, boost::shared_ptr<IQRDTopolFace>& face) override {
        // GetFaceById and GetTopolFace search alike and differ only in the name they log, which
        // shows a test which of the two was called.
        return FindFace("GetFaceById", faceId, face, nullptr);
    }
    int GetTopolFace(int faceId, boost::shared_ptr<IQRDTopolFace>& face) override {
        return FindFace("GetTopolFace", faceId, face, nullptr);
    }
    int GetFaceWithBody(int faceId, boost::shared_ptr<IQRDTopolFace>& face, _GUID& body) override {
        return FindFace("GetFaceWithBody", faceId, face, &body);
    }
    int GetFaceBodyGUID(int faceId, _GUID& body) override {
        calls_.push_back("GetFaceBodyGUID");
        const auto it = faces_.find(faceId);
        if (it == faces_.end()) return kUnknown;
        body = it->second.body;
        return 0;
    }
    int GetBodyFaceIds(const _GUID& body, qrd_shared_array<int32_t>& faceIds) override {
        calls_.push_back("GetBodyFaceIds");
        const Body* b = FindBody(body);
        if (!b) return kUnknown;
        // The ids are written even when the scripted status is a failure. A caller that looks only
        // at the array and ignores the status will therefore be noticed.
        faceIds.assign(b->faceIds.begin(), b->faceIds.end());
        return b->faceIdsStatus;
    }
    int GetBody(const _GUID& body, boost::shared_ptr<IQRDTopolBody>& object) override {
        calls_.push_back("GetBody");
        const Body* b = FindBody(body);
        if (!b) return kUnknown;
        // A new object is made on every call, so two results for one body differ in address and
        // must be compared by guid(). Without hasObject the call still returns 0 but does not set
        // the pointer.
        if (b->hasObject) object = boost::make_shared<FakeTopolBody>(body);
        return 0;
    }
    int GetBodyEffectiveFlag(const _GUID& body, bool& flag) override {
        calls_.push_back("GetBodyEffectiveFlag");
        const Body* b = FindBody(body);
        if (!b) return kUnknown;
        flag = b->effective;
        return 0;
    }
    int GetBodyGUIDByKey(int key, _GUID& body) override {
        calls_.push_back("GetBodyGUIDByKey");
        const auto it = bodyKeys_.find(key);
        if (it == bodyKeys_.end()) return kUnknown;
        body = it->second;
        return 0;
    }

private:
    struct Face {
        boost::shared_ptr<FakeTopolFace> object;
        _GUID body;
    };

    // The raw bytes serve as a map key because the GUID struct has no ordering of its own. It has
    // no padding, so equal GUIDs give equal keys, and the explicit length keeps zero bytes from
    // cutting the key short.
    static std::string Key(const _GUID& guid) {
        return std::string(reinterpret_cast<const char*>(&guid), sizeof guid);
    }
    const Body* FindBody(const _GUID& guid) const {
        const auto it = bodies_.find(Key(guid));
        return it == bodies_.end() ? nullptr : &it->second;
    }
    int Entries(const char* operation, const std::map<int, int>& table, int faceId,
                qrd_shared_array<int32_t>& entries) {
        calls_.push_back(operation);
        const auto it = table.find(faceId);
        if (it == table.end()) return kUnknown;
        // Only the length is scripted: a count of 3 gives an array of three elements whose values
        // mean nothing. The count must not be negative, since the cast to unsigned would turn it
        // into a huge size.
        entries.resize(static_cast<uint64_t>(it->second));
        return 0;
    }
    int FindFace(const char* operation, int faceId, boost::shared_ptr<IQRDTopolFace>& face,
                 _GUID* body) {
        calls_.push_back(operation);
        const auto it = faces_.find(faceId);
        if (it == faces_.end()) return kUnknown;
        face = it->second.object;
        // The body is written only for GetFaceWithBody; the other two callers pass null.
        if (body) *body = it->second.body;
        return 0;
    }

    std::map<int, Face> faces_;
    std::map<std::string, Body> bodies_;
    std::map<int, _GUID> bodyKeys_;
    std::map<int, int> entries_;
    std::map<int, int> openingEntries_;
    std::vector<std::string> calls_;
};
