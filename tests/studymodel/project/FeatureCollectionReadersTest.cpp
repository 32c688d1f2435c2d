// The shared reader steps: the solver-face list, the three output modes and
// the status rules, seen through one reader of each mode.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "features/CFEMFeatures.h"
#include "features/CFan.h"
#include "foundation/CSolverFace.h"
#include "project/FeatureCollectionReader.h"
#include "project/RegisterSolverFace.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;
using qrd::detail::OutputMode;
using qrd::detail::SolverFaceList;

namespace {

// A proxy of the host's own kind: the registration must leave it alone.
class ForeignFace : public IQRDSlvFace {
public:
    explicit ForeignFace(int id) : m_id(id) {}
    int QueryInterface(boost::any&) override { return eNoInterface; }
    boost::any GetProxiedObject() const override { return {}; }
    int GetId(int& id) const override {
        id = m_id;
        return eOK;
    }
    // Reports an empty list whatever is registered, which is why the expected view pairs id 5 with
    // no indices.
    int GetFeatureIndices(qrd_shared_array<int32_t>& indices) const override {
        indices.clear();
        return eOK;
    }

private:
    int m_id;
};

// The registration as a walk of a plain sequence, the reference for the list.
FaceView WalkedRegistration(const std::vector<std::pair<int, int>>& references) {
    // A new id goes to the end and an index is added to its entry only once. For example (1,5),
    // (2,6), (1,5), (3,5) gives 5 with {1, 3}, then 6 with {2}.
    FaceView faces;
    for (const auto& [index, id] : references) {
        auto it = faces.begin();
        while (it != faces.end() && it->first != id) ++it;
        // Growing the sequence can invalidate the old iterator, so the one returned by insert is
        // used from here on.
        if (it == faces.end()) it = faces.insert(faces.end(), {id, {}});
        bool listed = false;
        for (const int32_t i : it->second) listed = listed || i == index;
        if (!listed) it->second.push_back(index);
    }
    return faces;
}

}  // namespace

TEST(SolverFaceList, MatchesTheWalkOnAGeneratedInput) {
    // 2,000 references over 300 ids from 40 features: every id met comes out
    // once, in first-met order, with each index once.
    std::mt19937 random(42);
    // The range has 300 values and includes zero and negative ids, so the lookup may not assume
    // positive ones.
    std::uniform_int_distribution<int> ids(-150, 149);
    std::uniform_int_distribution<int> features(0, 39);
    std::vector<std::pair<int, int>> references;
    // The two draws may be evaluated in either order, and the distributions may differ between
    // standard libraries. The test still holds, because list and reference both work from the
    // stored pairs.
    for (int i = 0; i < 2000; ++i) references.emplace_back(features(random), ids(random));
    SolverFaceList list;
    const std::set<int> none;
    for (const auto& [index, id] : references) RegisterSolverFace(index, id, none, false, list);
    const FaceView expected = WalkedRegistration(references);
    std::set<int> distinct;
    for (const auto& r : references) distinct.insert(r.second);
    // Checks the reference itself: a walk that entered an id twice would be longer than the set of
    // distinct ids.
    ASSERT_EQ(expected.size(), distinct.size());
    EXPECT_EQ(View(list), expected);
}

TEST(SolverFaceList, ForeignProxiesAreLeftAlone) {
    SolverFaceList list;
    list.push_back(boost::make_shared<ForeignFace>(5));
    const std::set<int> none;
    RegisterSolverFace(1, 5, none, false, list);  // found, not ours: nothing
    RegisterSolverFace(1, 6, none, false, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(View(list), (FaceView{{5, {}}, {6, {1}}}));
}

TEST(SolverFaceList, RemovalKeepsOrderAndTheIndex) {
    SolverFaceList list;
    const std::set<int> none;
    for (const int id : {4, 8, 2, 9}) RegisterSolverFace(0, id, none, false, list);
    // Takes one id from the middle and one from the end; 77 was never registered and must be
    // ignored.
    list.RemoveIds({8, 9, 77});
    EXPECT_EQ(View(list), (FaceView{{4, {0}}, {2, {0}}}));
    // A removed id comes back at the end; a kept one is still found.
    RegisterSolverFace(1, 8, none, false, list);
    // Id 4 must be found at its old place and gain index 1 there, not appear a second time.
    RegisterSolverFace(1, 4, none, false, list);
    EXPECT_EQ(View(list), (FaceView{{4, {0, 1}}, {2, {0}}, {8, {1}}}));
    // A copy has an index of its own.
    SolverFaceList copy(list);
    // Emptying the original first shows that the copy's lookup does not depend on it: id 2 is
    // still found and gains index 2.
    list.clear();
    RegisterSolverFace(2, 2, none, false, copy);
    EXPECT_EQ(View(copy), (FaceView{{4, {0, 1}}, {2, {0, 2}}, {8, {1}}}));
    EXPECT_TRUE(list.empty());
    // Clearing must empty the lookup too, or a later registration of 4 would find an entry that no
    // longer exists.
    EXPECT_FALSE(list.Find(4));
}

// --- Modes and status --------------------------------------------------------

namespace {

enum class ArrayKind { kEmpty, kPrefilled, kShared };

const char* ArrayName(ArrayKind kind) {
    switch (kind) {
        case ArrayKind::kEmpty: return "empty array";
        case ArrayKind::kPrefilled: return "pre-filled array";
        case ArrayKind::kShared: return "shared array";
    }
    return "?";
}

// One reader of a mode over each section shape and each kind of caller's array.
template <class Class, class I>
void CheckModes(OutputMode mode, const wchar_t* collectionKey, const wchar_t* itemKey,
                const std::function<int(CProject&, qrd_shared_array<boost::shared_ptr<I>>&)>& read) {
    // The old and new names differ, so the final names tell which elements were kept and which
    // were read. Both lists have two entries, which gives the in-place check below its equal
    // length.
    const std::vector<std::wstring> before{L"old0", L"old1"};
    const std::vector<std::wstring> items{L"new0", L"new1"};
    for (const Shape shape : {Shape::kAbsent, Shape::kNoItemList, Shape::kEmptyList, Shape::kItems}) {
        for (const ArrayKind kind : {ArrayKind::kEmpty, ArrayKind::kPrefilled, ArrayKind::kShared}) {
            SCOPED_TRACE(std::string(ShapeName(shape)) + ", " + ArrayName(kind));
            // A fresh project for each combination keeps sections from piling up in the root
            // settings.
            const boost::shared_ptr<FakeProject> project = FakeProject::Create();
            AddSection(project->RootSettings(), collectionKey, itemKey, shape,
                       {Named(items[0]), Named(items[1])});

            qrd_shared_array<boost::shared_ptr<I>> other;
            for (const std::wstring& name : before)
                other.push_back(qrd::detail::BuildFeature<Class, I>(Named(name), nullptr));
            qrd_shared_array<boost::shared_ptr<I>> array;
            // After this assignment both arrays refer to the same elements, so a read that writes
            // without detaching would show up in the other one.
            if (kind == ArrayKind::kShared) array = other;
            // Swapping leaves this array as the sole owner of its elements. A plain copy would
            // share them, and the in-place check below could not hold.
            if (kind == ArrayKind::kPrefilled) array.swap(other);
            const std::vector<std::wstring> start =
                kind == ArrayKind::kEmpty ? std::vector<std::wstring>{} : before;
            // Taken before the read, so that a reallocation can be noticed afterwards.
            const boost::shared_ptr<I>* startBlock = array.data();

            const int status = read(*project, array);

            // Starting from old0 and old1, items give old0, old1, new0, new1 when appending and
            // new0, new1 otherwise. An empty list clears the array except when appending. An
            // absent section or a missing item list leaves it as it was.
            std::vector<std::wstring> expected = start;
            if (shape == Shape::kEmptyList && mode != OutputMode::kAppend) expected.clear();
            if (shape == Shape::kItems) {
                if (mode != OutputMode::kAppend) expected.clear();
                expected.insert(expected.end(), items.begin(), items.end());
            }
            // Only a section without its item list is an error; an absent section and an empty
            // list both count as success.
            EXPECT_EQ(status, shape == Shape::kNoItemList ? eNotFound : eOK);
            EXPECT_EQ(Names(array), expected);
            if (kind == ArrayKind::kShared) {
                EXPECT_EQ(Names(other), before);
                // The blocks must differ only where the read has to change the array. In the
                // remaining cases nothing is written, and whether the arrays still share is not
                // checked.
                if (shape == Shape::kItems || (shape == Shape::kEmptyList && mode != OutputMode::kAppend)) {
                    EXPECT_NE(array.data(), other.data());
                }
            }
            // Replace overwrites in place only an unshared array of equal length.
            if (mode == OutputMode::kReplace && shape == Shape::kItems && kind == ArrayKind::kPrefilled) {
                EXPECT_EQ(array.data(), startBlock);
            }
        }
    }
}

}  // namespace

TEST(ReaderModes, AppendKeepsTheCallersElementsInFront) {
    CheckModes<CFEMBC, IQRDFEMBC>(OutputMode::kAppend, L"Features_FEM_BC", L"FEM_BC",
                                  [](CProject& project, qrd_shared_array<boost::shared_ptr<IQRDFEMBC>>& out) {
                                      return project.GetFEMBCs(nullptr, out);
                                  });
}

TEST(ReaderModes, ReplaceEndsWithExactlyTheNewFeatures) {
    CheckModes<CFan, IQRDFan>(OutputMode::kReplace, L"Features_Fan", L"Fan",
                              [](CProject& project, qrd_shared_array<boost::shared_ptr<IQRDFan>>& out) {
                                  // The downcast is valid because CheckModes passes only projects
                                  // made by FakeProject::Create. The reader is called directly
                                  // here so that the mode can be given explicitly.
                                  const auto& root = static_cast<FakeProject&>(project).RootSettings();
                                  return qrd::detail::ReadFeatureCollection<CFan, IQRDFan>(
                                      root, L"Features_Fan", L"Fan", nullptr, out,
                                      OutputMode::kReplace);
                              });
}

TEST(ReaderModes, ResizeEndsWithExactlyTheNewFeatures) {
    CheckModes<CFan, IQRDFan>(OutputMode::kResize, L"Features_Fan", L"Fan",
                              [](CProject& project, qrd_shared_array<boost::shared_ptr<IQRDFan>>& out) {
                                  // GetFans requires these two face arrays; their contents play no
                                  // part in this test.
                                  qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> inlet, outlet;
                                  return project.GetFans(nullptr, out, inlet, outlet);
                              });
}

TEST(ReaderModes, FeaturesOwnCopiesOfTheirItems) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    AddSection(project->RootSettings(), L"FEMContactCollection", L"FEMContact", Shape::kItems,
               {Named(L"c")});
    qrd_shared_array<boost::shared_ptr<IQRDFEMContact>> contacts;
    ASSERT_EQ(project->GetFEMContacts(boost::make_shared<FakeGeometryDatabase>(), contacts), eOK);
    // Reads again into the same array, this time without a database. The reader appends, so "c" is
    // expected twice below.
    ASSERT_EQ(project->GetFEMContacts(nullptr, contacts), eOK);
    // Discards the whole settings tree before the names are read, so features that merely referred
    // to its nodes could no longer give them.
    project->RootSettings() = CQRDProjectSettings();
    EXPECT_EQ(Names(contacts), (std::vector<std::wstring>{L"c", L"c"}));
    // The answer shares the reader's ownership: the weak self is bound.
    boost::shared_ptr<IQRDFEMContact> again;
    // The request carries the address of the pointer to fill, so the answer arrives in again.
    boost::any request(&again);
    EXPECT_EQ(contacts[0]->QueryInterface(request), eOK);
    EXPECT_EQ(again, contacts[0]);
}
