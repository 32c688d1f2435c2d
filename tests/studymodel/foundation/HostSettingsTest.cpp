/*
 * Exercises the settings tree as the host sees it, writing through the IQRDProjectSettings
 * interface and reading back through CQRDProjectSettings. The helpers turn a scalar, a list or the
 * children's names into plain strings, with "<missing>" standing for something that was not found.
 * The tests cover node ownership, replacement of scalars and lists, copying of children, refusal
 * of unusable child nodes, and the interface's slot order.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CQRDProjectSettings.h"
#include "VtableSlot.h"

namespace {

// T is named at the call, as in Array<int32_t>({3, -1, 2}), because a braced list alone cannot
// deduce it.
template <typename T>
qrd_shared_array<T> Array(const std::vector<T>& v) {
    qrd_shared_array<T> a;
    a.assign(v.begin(), v.end());
    return a;
}

// The vector starts with a marker and the getter's result is dropped, so a stored empty list gives
// {} while an untouched vector gives {"<missing>"}.
std::vector<std::wstring> List(const CQRDProjectSettings& node, const wchar_t* name) {
    std::vector<std::wstring> texts{L"<missing>"};
    node.GetStringList(name, texts);
    return texts;
}

// This GetString overload leaves the text alone when the name is absent, so the marker survives
// and shows the absence.
std::wstring Scalar(const CQRDProjectSettings& node, const wchar_t* name) {
    std::wstring text = L"<missing>";
    node.GetString(name, text);
    return text;
}

// The names under which a child list holds its nodes' "Name" attributes.
std::vector<std::wstring> ChildNames(const CQRDProjectSettings& node, const wchar_t* name) {
    std::vector<CQRDProjectSettings> children;
    if (!node.GetChildren(name, children)) return {L"<missing>"};
    std::vector<std::wstring> names;
    // A child without a Name contributes "<missing>" as its own element, so the number of names
    // still equals the number of children.
    for (const auto& child : children) names.push_back(Scalar(child, L"Name"));
    return names;
}

// The node comes from CreateSettings, so it is of the kind the child setters accept; a different
// implementation of the interface is refused.
boost::shared_ptr<IQRDProjectSettings> Named(IQRDProjectSettings& factory, const wchar_t* name) {
    boost::shared_ptr<IQRDProjectSettings> node = factory.CreateSettings();
    node->SetString(L"Name", CQRDString(name));
    return node;
}

TEST(HostSettings, CreateOwnsTheNodeAndCopiesStartWithoutAnOwner) {
    const boost::shared_ptr<CQRDProjectSettings> node = CQRDProjectSettings::Create();
    EXPECT_EQ(node->shared_from_this(), node);
    node->SetInt(L"A", 1);
    // The copy takes the attributes but not the owner. No shared_ptr manages this stack object, so
    // shared_from_this must throw instead of handing out the original's owner.
    CQRDProjectSettings copy(*node);
    EXPECT_EQ(Scalar(copy, L"A"), L"1");
    EXPECT_THROW(copy.shared_from_this(), boost::bad_weak_ptr);
    // Assignment keeps each node's own owner.
    *node = copy;
    // Had the assignment also copied the empty owner of the copy, this call would throw.
    EXPECT_EQ(node->shared_from_this(), node);

    // The host's factory gives new empty nodes, destroyed through the interface.
    boost::shared_ptr<IQRDProjectSettings> made = node->CreateSettings();
    ASSERT_TRUE(made);
    // The interface declares the factory and the setters but no way to read, so the test goes down
    // to the class to look at the attributes.
    const auto* madeNode = dynamic_cast<const CQRDProjectSettings*>(made.get());
    ASSERT_NE(madeNode, nullptr);
    EXPECT_NE(madeNode, node.get());
    EXPECT_TRUE(madeNode->Attributes().empty());
    // The weak pointer shows that nobody else, the factory node included, still holds the new node
    // once made is reset.
    const boost::weak_ptr<IQRDProjectSettings> watch(made);
    made.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(HostSettings, ScalarSettersThroughTheInterface) {
    const boost::shared_ptr<CQRDProjectSettings> node = CQRDProjectSettings::Create();
    IQRDProjectSettings& host = *node;
    host.SetBool(L"B", true);
    host.SetDouble(L"D", 0.1);
    host.SetInt(L"I", -3);
    host.SetString(L"S", CQRDString(L"text"));
    host.SetString(L"S", CQRDString(L"again"));
    EXPECT_EQ(Scalar(*node, L"B"), L"1");
    // Doubles are written with up to 17 significant digits, which is why 0.1 shows its binary
    // rounding.
    EXPECT_EQ(Scalar(*node, L"D"), L"0.10000000000000001");
    EXPECT_EQ(Scalar(*node, L"I"), L"-3");
    EXPECT_EQ(Scalar(*node, L"S"), L"again");
}

TEST(HostSettings, ListSettersReplaceTheWholeList) {
    const boost::shared_ptr<CQRDProjectSettings> node = CQRDProjectSettings::Create();
    IQRDProjectSettings& host = *node;
    host.SetIntArray(L"L", Array<int32_t>({3, -1, 2}));
    EXPECT_EQ(List(*node, L"L"), (std::vector<std::wstring>{L"3", L"-1", L"2"}));
    // An empty array stores an empty list and does not remove the name: the result is {} and not
    // the marker.
    host.SetIntArray(L"L", qrd_shared_array<int32_t>());
    EXPECT_EQ(List(*node, L"L"), std::vector<std::wstring>{});
    // The class has its own overload for std::vector, called on the node itself; it replaces the
    // list in the same way.
    node->SetIntArray(L"L", std::vector<int>{7});
    EXPECT_EQ(List(*node, L"L"), std::vector<std::wstring>{L"7"});
    host.SetDoubleArray(L"D", Array<double>({0.1, 2.5}));
    EXPECT_EQ(List(*node, L"D"), (std::vector<std::wstring>{L"0.10000000000000001", L"2.5"}));
    std::vector<double> back;
    ASSERT_TRUE(node->GetDoubleList(L"D", back));
    EXPECT_EQ(back, (std::vector<double>{0.1, 2.5}));
}

TEST(HostSettings, SetChildStoresACopy) {
    const boost::shared_ptr<CQRDProjectSettings> node = CQRDProjectSettings::Create();
    IQRDProjectSettings& host = *node;
    const boost::shared_ptr<IQRDProjectSettings> child = Named(host, L"first");
    host.SetChild(L"C", child);
    // The host keeps its pointer and edits the node after storing it. The tree must still say
    // "first", so the child was copied and not shared.
    child->SetString(L"Name", CQRDString(L"changed"));
    EXPECT_EQ(ChildNames(*node, L"C"), std::vector<std::wstring>{L"first"});
    // Entry 0 is replaced; a null node changes nothing.
    host.SetChild(L"C", child);
    host.SetChild(L"C", boost::shared_ptr<IQRDProjectSettings>());
    host.SetChild(L"Other", boost::shared_ptr<IQRDProjectSettings>());
    EXPECT_EQ(ChildNames(*node, L"C"), std::vector<std::wstring>{L"changed"});
    // A null node must not even create an empty child list under a name that was unused before.
    EXPECT_EQ(node->Children().count(CQRDString(L"Other")), 0u);
}

// A settings object the host made itself, not through CreateSettings.
class ForeignSettings : public IQRDProjectSettings {
public:
    // The body of each method is empty or returns null. What matters is the dynamic type: it
    // implements the interface without being a CQRDProjectSettings, so its content cannot be
    // copied into the tree.
    boost::shared_ptr<IQRDProjectSettings> CreateSettings() override { return nullptr; }
    void SetChild(const wchar_t*, const boost::shared_ptr<IQRDProjectSettings>&) override {}
    void SetBool(const wchar_t*, bool) override {}
    void SetDouble(const wchar_t*, double) override {}
    void SetInt(const wchar_t*, int) override {}
    void SetString(const wchar_t*, const CQRDString&) override {}
    void SetChildList(const wchar_t*,
                      const qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>&) override {}
    void SetDoubleArray(const wchar_t*, const qrd_shared_array<double>&) override {}
    void SetIntArray(const wchar_t*, const qrd_shared_array<int32_t>&) override {}
};

// One unusable element rejects the whole list: the valid "x" ahead of the null is not stored
// either, and the earlier list a, b stays.
TEST(HostSettings, SetChildListIsAllOrNothing) {
    const boost::shared_ptr<CQRDProjectSettings> node = CQRDProjectSettings::Create();
    IQRDProjectSettings& host = *node;
    qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>> nodes;
    nodes.push_back(Named(host, L"a"));
    nodes.push_back(Named(host, L"b"));
    host.SetChildList(L"C", nodes);
    EXPECT_EQ(ChildNames(*node, L"C"), (std::vector<std::wstring>{L"a", L"b"}));

    // The snapshot is taken before the refused calls. Comparing the number of child lists
    // afterwards shows that "New" was not created.
    const CQRDProjectSettings before(*node);
    qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>> withNull;
    withNull.push_back(Named(host, L"x"));
    withNull.push_back(nullptr);
    host.SetChildList(L"C", withNull);
    host.SetChildList(L"New", withNull);
    qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>> withForeign;
    withForeign.push_back(boost::make_shared<ForeignSettings>());
    host.SetChildList(L"C", withForeign);
    EXPECT_EQ(ChildNames(*node, L"C"), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(node->Children().size(), before.Children().size());

    // An empty array has no bad element, so it is accepted and replaces a, b with an empty list.
    // Empty and refused are different outcomes.
    host.SetChildList(L"C", qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>());
    EXPECT_EQ(ChildNames(*node, L"C"), std::vector<std::wstring>{});
}

TEST(HostSettings, InterfaceTableOrder) {
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::CreateSettings), 1u);
    // The cast spells out the exact signature, so the check keeps naming this SetChild even if the
    // interface gains an overload.
    EXPECT_EQ(SlotOf(static_cast<void (IQRDProjectSettings::*)(
                         const wchar_t*, const boost::shared_ptr<IQRDProjectSettings>&)>(
                  &IQRDProjectSettings::SetChild)),
              2u);
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::SetBool), 3u);
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::SetDouble), 4u);
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::SetInt), 5u);
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::SetString), 6u);
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::SetChildList), 7u);
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::SetDoubleArray), 8u);
    EXPECT_EQ(SlotOf(&IQRDProjectSettings::SetIntArray), 9u);
}

}  // namespace
