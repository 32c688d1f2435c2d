// The radiative getters with rules of their own, the radiative surface's
// Gaussian pair, and the radiation pattern of the emitting features.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <vector>

#include "EdbTestSupport.h"
#include "edb/CRadiationPattern.h"
#include "edb/EDBCollections.h"
#include "studymodel/foundation/VtableSlot.h"

using namespace edb_test;

namespace {

// A liquid serves as the carrier of the radiative getters. The return converts its pointer to the
// radiative base, since a query for that interface is refused.
boost::shared_ptr<IQRDEDBRadiativeMedia> Radiative(const CQRDProjectSettings& node) {
    return ItemThroughCollection<IQRDEDBLiquid, CLiquids>(node);
}

// The value is handed out only if the flag scans as a nonzero number and the value is a number
// too. So "-2" switches it on, while "true" holds no number and counts as off.
TEST(RadiativeMedia, OpaqueAboveNeedsTheFlagSetAndANumber) {
    struct Case {
        const wchar_t* use;
        const wchar_t* value;
        int status;
        double out;
    };
    const Case cases[] = {
        {L"1", L"3.5", 0, 3.5},      {L"-2", L"3.5", 0, 3.5},     {L"0", L"3.5", 20, -1.0},
        {nullptr, L"3.5", 20, -1.0}, {L"true", L"3.5", 20, -1.0}, {L"1", nullptr, 20, -1.0},
        {L"1", L"x", 20, -1.0},
    };
    for (const Case& c : cases) {
        CQRDProjectSettings node;
        if (c.use) node.SetString(L"UseOpaqueAbove", c.use);
        if (c.value) node.SetString(L"OpaqueAboveValue", c.value);
        // The start value 42 differs from each expected output, which shows that a failing call
        // writes -1 and does not leave the caller's number in place.
        double out = 42;
        EXPECT_EQ(Radiative(node)->GetOpaqueAboveValue(out), c.status);
        EXPECT_EQ(out, c.out);
    }
}

const wchar_t* const kThreeCoefficients =
    L"<RefractionCoeff size=\"3\"> 1 2 3 </RefractionCoeff>\n";

// The array already has three elements and no other owner, so the getter must write into the
// existing storage. The unchanged data address proves that nothing was reallocated.
TEST(RadiativeMedia, RefractionCoeffFillsAPrivateArrayInPlace) {
    Arr values = Array({7.0, 8.0, 9.0});
    const double* storage = values.data();
    EXPECT_EQ(Radiative(NodeFromText(kThreeCoefficients))->GetRefractionCoeff(values), 0);
    EXPECT_EQ(Values(values), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(values.data(), storage);
}

TEST(RadiativeMedia, RefractionCoeffLeavesAnArraySharingItsStorageAlone) {
    Arr other = Array({7.0, 8.0, 9.0});
    // The copy shares storage with the first array. Writing 1, 2, 3 in place would change both, so
    // the getter has to give this array storage of its own before it fills it.
    Arr values = other;
    EXPECT_EQ(Radiative(NodeFromText(kThreeCoefficients))->GetRefractionCoeff(values), 0);
    EXPECT_EQ(Values(values), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Values(other), (std::vector<double>{7, 8, 9}));
}

TEST(RadiativeMedia, RefractionCoeffMissingBadOrEmpty) {
    struct Case {
        const char* name;
        const wchar_t* body;
        int status;
        std::vector<double> values;
    };
    // A list counts only as a whole: in "1 x" the first number is readable, yet none of it reaches
    // the output, which keeps its 7. An empty list is a valid value, so it succeeds and clears the
    // array, unlike a missing one.
    const Case cases[] = {
        {"missing", L"", 20, {7}},
        {"a word", L"<RefractionCoeff size=\"2\"> 1 x </RefractionCoeff>\n", 20, {7}},
        {"scalar of that name", L"<RefractionCoeff value=\"1\">\n", 20, {7}},
        {"empty list", L"<RefractionCoeff size=\"0\"> </RefractionCoeff>\n", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arr values = Array({7.0});
        EXPECT_EQ(Radiative(NodeFromText(c.body))->GetRefractionCoeff(values), c.status);
        EXPECT_EQ(Values(values), c.values);
    }
}

// The two numbers are read in order, and a missing or unreadable fraction ends the call before
// sigma. With the fraction 0.25 and no sigma the status is 20, but 0.25 has already been written,
// so a caller must not take a changed fraction for success.
TEST(RadiativeSurface, GaussianSigmaIsReadOnlyAfterTheFraction) {
    struct Case {
        const wchar_t* fraction;
        const wchar_t* sigma;
        int status;
        double outFraction, outSigma;
    };
    const Case cases[] = {
        {L"0.25", L"0.5", 0, 0.25, 0.5},
        {nullptr, L"0.5", 20, -1, -1},
        {L"0.25", nullptr, 20, 0.25, -1},
        {L"x", L"0.5", 20, -1, -1},
    };
    for (const Case& c : cases) {
        CQRDProjectSettings node;
        if (c.fraction) node.SetString(L"GaussianFraction", c.fraction);
        if (c.sigma) node.SetString(L"GaussianSigma", c.sigma);
        const auto surface = ItemThroughCollection<IQRDEDBRadiativeSurface, CRadiatives>(node);
        double fraction = -1, sigma = -1;
        EXPECT_EQ(surface->GetGaussianFractionAndSigma(fraction, sigma), c.status);
        EXPECT_EQ(fraction, c.outFraction);
        EXPECT_EQ(sigma, c.outSigma);
    }
}

// A feature built as the emitting features are: its own interface first, the
// pattern interface answered third, the getters forwarded to the pattern part.
class IQRDTestEmitter : public IQRDUnknown {
  public:
    virtual int GetPower(double& power) = 0;
};

// The pattern part is a base class beside the interface, and a function in a sibling base does not
// override the interface's virtual one. The class therefore has to override both getters itself
// and pass the calls on.
class CTestEmitter : public IQRDTestEmitter,
                     public IQRDEDBRadiationPattern,
                     public CQRDAPIBaseClass<CTestEmitter>,
                     public CRadiationPattern {
  public:
    explicit CTestEmitter(const CQRDProjectSettings& node) : CRadiationPattern(node) {}
    int QueryInterface(boost::any& request) override {
        // Only the interfaces listed here and the root are answered. The item base is not among
        // them, which is why the test below expects 2 for it.
        return AnswerQuery<IQRDTestEmitter, IQRDEDBRadiationPattern>(this, request);
    }
    int GetPower(double& power) override {
        power = 1.0;
        return 0;
    }
    int GetRadiationPatternTable(qrd_shared_array<double>& x,
                                 qrd_shared_array<double>& y) override {
        // The qualified name is needed: an unqualified call would choose this override again and
        // recurse without end.
        return CRadiationPattern::GetRadiationPatternTable(x, y);
    }
    int GetRadiationPatternUUID(CQRDString& uuid) override {
        return CRadiationPattern::GetRadiationPatternUUID(uuid);
    }
};

// The local feature pointer ends with this function. The returned pattern pointer shares its
// ownership, so the whole emitter lives on as long as a test holds the pattern.
boost::shared_ptr<IQRDEDBRadiationPattern> Pattern(const CQRDProjectSettings& node) {
    const boost::shared_ptr<IQRDTestEmitter> feature = boost::make_shared<CTestEmitter>(node);
    boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
    EXPECT_EQ(Query(*feature, pattern), 0);
    return pattern;
}

TEST(RadiationPattern, IsAnsweredThirdAndLeadsBackToTheFeature) {
    const auto pattern = Pattern(CQRDProjectSettings());
    ASSERT_TRUE(pattern);
    boost::shared_ptr<IQRDTestEmitter> feature;
    boost::shared_ptr<IQRDUnknown> unknown;
    boost::shared_ptr<IQRDEDBItem> item;
    EXPECT_EQ(Query(*pattern, feature), 0);
    EXPECT_EQ(Query(*pattern, unknown), 0);
    EXPECT_EQ(Query(*pattern, item), 2);
    double power = 0;
    // Calling through the pointer got back from the pattern shows that it leads to a working
    // feature and not just to a non-null address.
    EXPECT_EQ(feature->GetPower(power), 0);
    // The slots are part of the binary interface. A virtual function added or moved ahead of these
    // getters would shift them, and callers built against the present layout would then reach the
    // wrong function.
    EXPECT_EQ(SlotOf(&IQRDEDBRadiationPattern::GetRadiationPatternTable), 5u);
    EXPECT_EQ(SlotOf(&IQRDEDBRadiationPattern::GetRadiationPatternUUID), 6u);
}

TEST(RadiationPattern, UuidIsTheStoredTextAndAbsenceIsThree) {
    struct Case {
        const wchar_t* text;
        int status;
        const wchar_t* out;
    };
    // A stored empty text and an absent key both end with an empty string, so only the status
    // tells them apart. The "stale" start value shows that a failing call clears the output as
    // well.
    const Case cases[] = {{L"{a-b}", 0, L"{a-b}"}, {L"", 0, L""}, {nullptr, 3, L""}};
    for (const Case& c : cases) {
        CQRDProjectSettings node;
        if (c.text) node.SetString(L"RadiationPatternUUID", c.text);
        CQRDString uuid = L"stale";
        EXPECT_EQ(Pattern(node)->GetRadiationPatternUUID(uuid), c.status);
        EXPECT_EQ(uuid, c.out);
    }
}

TEST(RadiationPattern, TableAbsentOrRejectedIsThree) {
    struct Case {
        const wchar_t* text;
        int status;
        std::vector<double> x, y;
    };
    // Fields alternate between the columns: 0, 1, 90, 0.5 become the points (0,1) and (90,0.5).
    // Three fields cannot be paired; here the rejection leaves both arrays as they were, whereas
    // ParsePolynomTable empties them.
    const Case cases[] = {
        {L"0\\1\\90\\0.5\\", 0, {0, 90}, {1, 0.5}},
        {nullptr, 3, {9}, {8}},
        {L"0\\1\\90\\", 3, {9}, {8}},
    };
    for (const Case& c : cases) {
        CQRDProjectSettings node;
        if (c.text) node.SetString(L"RadiationPatternTable", c.text);
        Arr x = Array({9.0}), y = Array({8.0});
        EXPECT_EQ(Pattern(node)->GetRadiationPatternTable(x, y), c.status);
        EXPECT_EQ(Values(x), c.x);
        EXPECT_EQ(Values(y), c.y);
    }
}

// The item is created although its node holds no spectrum table; the gap shows only when the table
// is asked for. The status is then 20, not the 3 that the radiation pattern gives, and both arrays
// keep their contents.
TEST(RadiationSpectrum, StandsOnAnLedNodeWithoutItsTable) {
    const auto spectrum = ItemThroughCollection<IQRDEDBRadiationSpectrum, CRadiationSpectrums>(
        Node({{L"Name", L"LED"}, {L"RadiationProperties", L"1"}}));
    Arr x = Array({9.0}), y = Array({8.0});
    EXPECT_EQ(spectrum->GetRadiationSpectrumTable(x, y), 20);
    EXPECT_EQ(Values(x), std::vector<double>{9});
    EXPECT_EQ(Values(y), std::vector<double>{8});
}

}  // namespace
