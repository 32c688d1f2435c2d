#pragma once
// The steps every feature-collection reader of the project shares: finding a
// section and its items, building one feature per item, filling the caller's
// array in the reader's mode, and handing out the faces and bodies the
// features act on.
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <optional>
#include <vector>

#include "foundation/CQRDProjectSettings.h"
#include "foundation/CSolverBody.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/IQRDProxyObject.h"
#include "foundation/QRDResultCodes.h"
#include "foundation/qrd_shared_array.h"
#include "project/RegisterSolverFace.h"

namespace qrd::detail {

// How a reader fills the caller's feature array.
enum class OutputMode {
    kAppend,   // the caller's elements stay in front, the new ones follow
    kReplace,  // the array becomes exactly the new features
    kResize,   // resized to the item count, element i is feature i
};

// What a section of the task file held.
enum class SectionState {
    kAbsent,      // no collection node: nothing built, no status
    kNoItemList,  // a collection without its item list
    kEmpty,       // an item list with no item
    kRead,        // an item list with items
};

struct Section {
    SectionState state = SectionState::kAbsent;
    // The tree's own item list, read in place; empty unless it was read.
    const std::vector<CQRDProjectSettings>& items;

    bool Present() const { return state != SectionState::kAbsent; }
    bool HasItemList() const { return state == SectionState::kEmpty || state == SectionState::kRead; }
    // The shared rule: 12 for a collection without its item list, else 0.
    int Status() const { return state == SectionState::kNoItemList ? eNotFound : eOK; }
};

// The items under the first node of the root's collection list. The root is
// only read, and the items are the root's own: the section lives no longer
// than the tree is left as it is.
Section FindSection(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                    const wchar_t* itemKey);

// A new feature of the class over a copy of the item, owned by a shared
// pointer that deletes it as the class it is and binds its weak self.
template <class Class, class I>
boost::shared_ptr<I> BuildFeature(const CQRDProjectSettings& item,
                                  const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    return boost::shared_ptr<I>(new Class(item, geometryDb, true));
}

// The caller's feature array under one mode. Put gives the feature's index:
// its position in the output.
template <class I>
class FeatureOutput {
public:
    typedef qrd_shared_array<boost::shared_ptr<I>> Array;

    FeatureOutput(Array& out, OutputMode mode) : m_out(out), m_mode(mode) {}
    FeatureOutput(const FeatureOutput&) = delete;
    FeatureOutput& operator=(const FeatureOutput&) = delete;

    // Room for count more features. Resize mode sizes the array now; a reader
    // of several sections in that mode begins only its first.
    void Begin(std::size_t count) {
        switch (m_mode) {
            case OutputMode::kAppend:
                m_out.reserve(m_out.size() + count);
                break;
            case OutputMode::kReplace:
                m_sequence.reserve(m_sequence.size() + count);
                break;
            case OutputMode::kResize:
                m_out.resize(count);
                m_next = 0;
                break;
        }
    }

    int Put(const boost::shared_ptr<I>& feature) {
        switch (m_mode) {
            case OutputMode::kAppend:
                m_out.push_back(feature);
                return static_cast<int>(m_out.size() - 1);
            case OutputMode::kReplace:
                m_sequence.push_back(feature);
                return static_cast<int>(m_sequence.size() - 1);
            case OutputMode::kResize:
                break;
        }
        const std::size_t i = m_next++;
        if (i < m_out.size()) {
            m_out[i] = feature;
        } else {
            m_out.push_back(feature);
        }
        return static_cast<int>(i);
    }

    // Replace mode writes the array only here: overwritten in place when it
    // is unshared and of the same length, else cleared and refilled.
    void Finish() {
        if (m_mode == OutputMode::kReplace) m_out.assign(m_sequence.begin(), m_sequence.end());
    }

    // The index the next feature will get.
    int NextIndex() const {
        switch (m_mode) {
            case OutputMode::kAppend:
                return static_cast<int>(m_out.size());
            case OutputMode::kReplace:
                return static_cast<int>(m_sequence.size());
            case OutputMode::kResize:
                break;
        }
        return static_cast<int>(m_next);
    }

    OutputMode Mode() const { return m_mode; }

private:
    Array& m_out;
    OutputMode m_mode;
    std::vector<boost::shared_ptr<I>> m_sequence;
    std::size_t m_next = 0;
};

// One face output of a reader: the list the item's faces go into, under key.
struct FaceSelection {
    SolverFaceList* list;
    const wchar_t* key;
    bool withBodies;
};

// The body output of a reader and the flag its selection passes on.
struct BodySelection {
    SolverBodyMap* map;
    bool onlyKnownBodies;
};

// Each item in file order: put(item) gives its feature index, under which
// the item's faces and bodies are registered. A reader that needs no feature
// objects puts the item as it likes; the faces are the same.
template <class Put>
void ReadSectionItems(const Section& section,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, Put put,
                      const std::vector<FaceSelection>& faces = {},
                      const BodySelection* bodies = nullptr) {
    for (const CQRDProjectSettings& item : section.items) {
        const int index = put(item);
        for (const FaceSelection& selection : faces)
            item.ReadFaceSelection(geometryDb, index, *selection.list, selection.key,
                                   selection.withBodies);
        if (bodies)
            item.ReadBodySelection(geometryDb, index, bodies->onlyKnownBodies, *bodies->map);
    }
}

// Builds one feature per item into the output and registers the item's faces
// and bodies under the feature's index. Returns the section's state; the
// output is not touched (not even begun) unless the item list exists.
template <class Class, class I>
SectionState ReadSectionFeatures(const Section& section,
                                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                 FeatureOutput<I>& output,
                                 const std::vector<FaceSelection>& faces = {},
                                 const BodySelection* bodies = nullptr) {
    if (!section.HasItemList()) return section.state;
    output.Begin(section.items.size());
    const auto put = [&](const CQRDProjectSettings& item) {
        return output.Put(BuildFeature<Class, I>(item, geometryDb));
    };
    ReadSectionItems(section, geometryDb, put, faces, bodies);
    return section.state;
}

// The whole reader of one section without faces: 0 for an absent section and
// 12 for one without its item list, the array untouched in both.
template <class Class, class I>
int ReadFeatureCollection(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                          const wchar_t* itemKey,
                          const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                          qrd_shared_array<boost::shared_ptr<I>>& out, OutputMode mode) {
    const Section section = FindSection(root, collectionKey, itemKey);
    FeatureOutput<I> output(out, mode);
    ReadSectionFeatures<Class, I>(section, geometryDb, output);
    if (section.HasItemList()) output.Finish();
    return section.Status();
}

// The boundary-condition reader's answer without its features, for the
// face-id collectors: each condition's "FlowConditionsTypes" by feature index
// (none where it cannot be read), the reader's solver faces with the fans'
// faces taken out, and the fan reader's inlet and outlet faces.
struct ConditionFaces {
    std::vector<std::optional<int>> types;
    SolverFaceList faces;
    SolverFaceList fanInlets;
    SolverFaceList fanOutlets;
};

// The boundary-condition reader's steps on the root, building no feature.
void ReadConditionFaces(const CQRDProjectSettings& root,
                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                        ConditionFaces& out);

// Hands a face list out: the array becomes the list's proxies in list order.
void HandOutFaces(const SolverFaceList& list, qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& out);

// Hands a body map out: the array becomes the map's proxies in GUID-byte order.
void HandOutBodies(const SolverBodyMap& map, qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& out);

}  // namespace qrd::detail
