/*
 * Builds project texts from geometries, condition and battery sections and an optional ambient
 * node, loads them, and checks which condition GetMaterialConditions picks for a geometry index.
 * The helpers at the top compose the text, and NameOf turns the answer into a name the tests can
 * compare. Status 0 means a condition was found, 3 that nothing applies, and 11 that the index
 * names no geometry. Each test loads its own projects, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

#include "features/CSolidMaterialFeature.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/project/ParameterTexts.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// The suffix must be two hex digits: the prefix ends in ten zeros, so "B1" completes the
// twelve-digit last group of a GUID.
std::wstring Body(const std::wstring& suffix) {
    return L"00000000-0000-0000-0000-0000000000" + suffix;
}

// With no bodies the BodiesIDs list is left out altogether instead of being written empty. Every
// geometry gets the same GeomUUID, so only its index tells one from another.
std::wstring Geometry(const std::vector<std::wstring>& bodies) {
    std::wstring text = Attribute(L"GeomUUID", Body(L"F0")) + Attribute(L"GeomType", L"1");
    if (!bodies.empty()) {
        std::vector<std::wstring> guids;
        for (const std::wstring& b : bodies) guids.push_back(Body(b));
        text += List(L"BodiesIDs", guids);
    }
    return text;
}

std::wstring Holder(const std::wstring& name, const std::vector<std::wstring>& bodies) {
    std::vector<std::wstring> guids;
    for (const std::wstring& b : bodies) guids.push_back(Body(b));
    return Attribute(L"Name", name) + List(L"BodiesIDs", guids);
}

// Indexes 0 to 3 are valid here. No source lists B9, so geometry 2 has a body that matches
// nothing, while geometry 3 has no body at all.
std::wstring Geometries() {
    return Element(L"Geometry", 0, Geometry({L"B1"})) +
           Element(L"Geometry", 1, Geometry({L"B2", L"B3"})) +
           Element(L"Geometry", 2, Geometry({L"B9"})) + Element(L"Geometry", 3, Geometry({}));
}

// The order of the items matters: mc-B3 stands before mc-B2B1, and B1 is listed by both a
// condition and a battery. These overlaps are what the precedence cases decide between.
std::wstring Sources(bool withAmbient) {
    std::wstring text =
        Collection(L"MaterialConditionCollection", L"MaterialCondition",
                   {Holder(L"mc-B3", {L"B3"}), Holder(L"mc-B2B1", {L"B2", L"B1"})}) +
        Collection(L"BatteryCollection", L"Battery",
                   {Holder(L"battery-B7", {L"B7"}), Holder(L"battery-B1", {L"B1"})});
    if (withAmbient) text += Ambient(Attribute(L"Name", L"ambient"));
    return text;
}

std::wstring NameOf(const boost::shared_ptr<IQRDMaterialCondition>& condition) {
    if (!condition) return L"-";
    CQRDString name;
    condition->GetName(name);
    return name.c_str();
}

TEST(MaterialConditions, PrecedenceAndFallback) {
    const struct {
        const char* label;
        bool ambient;
        int index;
        int result;
        std::wstring name;
    } cases[] = {
        {"a battery over a condition", true, 0, 0, L"battery-B1"},
        // The condition that comes first wins, whichever body it lists.
        {"the first condition", true, 1, 0, L"mc-B3"},
        {"the ambient fallback", true, 2, 0, L"ambient"},
        {"no bodies: the ambient fallback", true, 3, 0, L"ambient"},
        {"nothing applies", false, 2, 3, L"-"},
        {"no bodies, no ambient", false, 3, 3, L"-"},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(Geometries() + Sources(c.ambient));
        boost::shared_ptr<IQRDMaterialCondition> condition;
        EXPECT_EQ(project->GetMaterialConditions(c.index, condition), c.result) << c.label;
        EXPECT_EQ(NameOf(condition), c.name) << c.label;
    }
}

// The four geometries make 4 the first index past the end. The lookup of index 0 first supplies a
// real object that the failing calls must leave in place.
TEST(MaterialConditions, AnIndexOutsideTheGeometriesGives11AndLeavesTheCaller) {
    const auto project = LoadedProject(Geometries() + Sources(true));
    boost::shared_ptr<IQRDMaterialCondition> mine;
    ASSERT_EQ(project->GetMaterialConditions(0, mine), 0);
    for (const int index : {-1, 4, 1000}) {
        boost::shared_ptr<IQRDMaterialCondition> condition = mine;
        EXPECT_EQ(project->GetMaterialConditions(index, condition), 11) << index;
        EXPECT_EQ(condition.get(), mine.get()) << index;
    }
    // A project without geometries has no valid index, so even 0 gives 11, and the ambient node
    // does not step in.
    const auto empty = LoadedProject(Sources(true));
    boost::shared_ptr<IQRDMaterialCondition> condition;
    EXPECT_EQ(empty->GetMaterialConditions(0, condition), 11);
    EXPECT_FALSE(condition);
}

// Unlike a bad index, a valid index with no match (status 3) must clear the caller's pointer, so
// an old condition cannot be taken for the answer.
TEST(MaterialConditions, ACallersStaleConditionIsEmptiedWhenNothingApplies) {
    const auto withAmbient = LoadedProject(Geometries() + Sources(true));
    boost::shared_ptr<IQRDMaterialCondition> stale;
    ASSERT_EQ(withAmbient->GetMaterialConditions(0, stale), 0);
    const auto project = LoadedProject(Geometries() + Sources(false));
    boost::shared_ptr<IQRDMaterialCondition> condition = stale;
    EXPECT_EQ(project->GetMaterialConditions(2, condition), 3);
    EXPECT_FALSE(condition);
    // A match replaces the caller's object all the same.
    condition = stale;
    EXPECT_EQ(project->GetMaterialConditions(1, condition), 0);
    EXPECT_EQ(NameOf(condition), L"mc-B3");
}

TEST(MaterialConditions, EveryCallBuildsANewFeature) {
    const auto project = LoadedProject(Geometries() + Sources(true));
    boost::shared_ptr<IQRDMaterialCondition> first, second;
    ASSERT_EQ(project->GetMaterialConditions(1, first), 0);
    ASSERT_EQ(project->GetMaterialConditions(1, second), 0);
    // Both objects are still held here, so different addresses prove two objects and not one
    // address used again.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(NameOf(first), NameOf(second));
}

// The condition collection has no items. B1 must then fall through to the ambient node, and B3
// must still reach the battery section that follows.
TEST(MaterialConditions, EmptySectionsAreSkipped) {
    const std::wstring geometries =
        Element(L"Geometry", 0, Geometry({L"B1"})) + Element(L"Geometry", 1, Geometry({L"B3"}));
    const std::wstring body =
        geometries + Element(L"MaterialConditionCollection", 0, L"") +
        Collection(L"BatteryCollection", L"Battery", {Holder(L"battery-B3", {L"B3"})}) +
        Ambient(Attribute(L"Name", L"ambient"));
    const auto project = LoadedProject(body);
    boost::shared_ptr<IQRDMaterialCondition> condition;
    EXPECT_EQ(project->GetMaterialConditions(0, condition), 0);
    EXPECT_EQ(NameOf(condition), L"ambient");
    EXPECT_EQ(project->GetMaterialConditions(1, condition), 0);
    EXPECT_EQ(NameOf(condition), L"battery-B3");
}

}  // namespace
