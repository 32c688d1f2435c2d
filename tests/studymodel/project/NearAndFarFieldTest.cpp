/*
 * Reads near and far field items from one attribute text of a project, once as an object and once
 * as a list of items. A test hook can make a chosen kernel step fail, which shows how each failure
 * appears to the caller. Status 0 means the list was filled, 12 that no object could be made, and
 * 3 that the object did not give a full list.
 */
#include <gtest/gtest.h>

#include <string>

#include "IQRD_NearAndFarField.h"
#include "QRDKernelTesting.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

using qrd_kernel_testing::Step;
using qrd_rpr::SNearAndFarFieldItem;

// Makes one kernel step fail for the scope of a test.
class FailingStep {
public:
    // The failing step is one setting for the whole kernel. The destructor sets it back to None
    // and not to an earlier step, so two of these must not be nested.
    explicit FailingStep(Step step) { qrd_kernel_testing::SetFailingStep(step); }
    ~FailingStep() { qrd_kernel_testing::SetFailingStep(Step::None); }
    // A copy's destructor would switch the failure off while the first object is still in scope.
    FailingStep(const FailingStep&) = delete;
    FailingStep& operator=(const FailingStep&) = delete;
};

// Items are separated by semicolons, and each holds a kind, a name and a distance separated by
// commas.
const std::wstring kTwoItems = Attribute(L"NearAndFarField", L"near,Probe,0.25;far,Pattern,10");

// One leftover item is enough to show a list that was appended to or not cleared.
qrd_shared_array<SNearAndFarFieldItem> StaleItems() {
    qrd_shared_array<SNearAndFarFieldItem> items;
    items.push_back(SNearAndFarFieldItem{SNearAndFarFieldItem::kFarField, L"stale", 1});
    return items;
}

TEST(NearAndFarField, ItemsOfTheText) {
    const auto project = LoadedProject(kTwoItems);
    qrd_shared_array<SNearAndFarFieldItem> items = StaleItems();
    ASSERT_EQ(project->GetNearAndFarFieldItems(items), 0);
    // Two and not three: the stale item is gone.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, SNearAndFarFieldItem::kNearField);
    EXPECT_EQ(items[0].name, L"Probe");
    EXPECT_EQ(items[0].distance, 0.25);
    EXPECT_EQ(items[1].kind, SNearAndFarFieldItem::kFarField);
    EXPECT_EQ(items[1].name, L"Pattern");
    EXPECT_EQ(items[1].distance, 10.0);
}

TEST(NearAndFarField, NewObjectOnEveryCall) {
    const auto project = LoadedProject(kTwoItems);
    const auto first = project->GetNearAndFarField();
    const auto second = project->GetNearAndFarField();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    // A count of 1 means the project keeps no reference of its own to the object it handed out.
    EXPECT_EQ(first.use_count(), 1);
}

TEST(NearAndFarField, NoAttributeNoObject) {
    const auto project = LoadedProject(L"");
    EXPECT_FALSE(project->GetNearAndFarField());
    qrd_shared_array<SNearAndFarFieldItem> items = StaleItems();
    EXPECT_EQ(project->GetNearAndFarFieldItems(items), 12);
    EXPECT_EQ(items.size(), 0u);
}

// Any step of the chain that stops leaves no object (12); an object that does
// not produce its list gives 3. The caller's stale items go either way.
TEST(NearAndFarField, EachKernelStepFailingInTurn) {
    const struct {
        const char* label;
        Step step;
        bool object;
        int result;
    } cases[] = {
        {"system", Step::Instance, false, 12},       {"service", Step::Service, false, 12},
        {"factory", Step::Factory, false, 12},       {"create", Step::Create, false, 12},
        {"initialise", Step::Initialise, false, 12}, {"query", Step::Query, false, 12},
        {"item list", Step::ItemList, true, 3},
    };
    // The project is loaded before any step fails, so the failures hit the calls in the loop and
    // not the load.
    const auto project = LoadedProject(kTwoItems);
    for (const auto& c : cases) {
        // Declared inside the loop, so the kernel is back to normal before the next case sets its
        // step.
        const FailingStep failing(c.step);
        EXPECT_EQ(static_cast<bool>(project->GetNearAndFarField()), c.object) << c.label;
        qrd_shared_array<SNearAndFarFieldItem> items = StaleItems();
        EXPECT_EQ(project->GetNearAndFarFieldItems(items), c.result) << c.label;
        EXPECT_EQ(items.size(), 0u) << c.label;
    }
    // The same project works again, so an earlier failure was not remembered.
    qrd_shared_array<SNearAndFarFieldItem> items;
    EXPECT_EQ(project->GetNearAndFarFieldItems(items), 0) << "all steps back";
}

// A malformed item fails the list; the items before it stay, as the object
// filled them.
TEST(NearAndFarField, MalformedItemFailsTheList) {
    const auto project =
        LoadedProject(Attribute(L"NearAndFarField", L"near,Probe,0.25;sideways,X,1"));
    qrd_shared_array<SNearAndFarFieldItem> items;
    EXPECT_EQ(project->GetNearAndFarFieldItems(items), 3);
    // A caller that gets 3 may therefore hold a partial list; the status must be checked, not the
    // size.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, L"Probe");
}

}  // namespace
