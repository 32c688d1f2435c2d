/*
 * Checks how the 1D network texts, the FMU records and the particle study data are read from a
 * task text. The project tests compose that text from attributes and elements, load it with
 * LoadedProject and compare what the reader hands back, while the decoder is also tested directly.
 * Several tests put an element into the output first, which pins down that the FMU readers append
 * and that nothing is cleared when there is nothing to read.
 */
#include <gtest/gtest.h>

#include <boost/property_tree/xml_parser.hpp>
#include <string>
#include <vector>

#include "project/IQRDProjectProperties.h"
#include "project/OneDNetworkText.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// --- 1D network texts --------------------------------------------------------

TEST(OneDNetworkText, ConvertsToUtf8AndDecodesEntities) {
    const struct {
        const char* label;
        std::wstring text;
        std::string utf8;
    } cases[] = {
        {"empty", L"", ""},
        {"entities", L"a &lt; b &amp;&amp; c", "a < b && c"},
        {"all five", L"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"two bytes", L"\u00e9", "\xc3\xa9"},
        {"three bytes", L"\u20ac", "\xe2\x82\xac"},
        // U+1F600 held as one unit, as 32-bit wide text holds it.
        {"outside the BMP", std::wstring(1, wchar_t(0x1F600)), "\xf0\x9f\x98\x80"},
        {"a surrogate pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xf0\x9f\x98\x80"},
        {"pair among text", std::wstring{L'x', wchar_t(0xD83D), wchar_t(0xDE00), L'y'},
         "x\xf0\x9f\x98\x80y"},
        // The unit after a lone surrogate is kept.
        {"lone high", std::wstring{L'a', wchar_t(0xD83D), L'b'}, "ab"},
        {"lone low", std::wstring{L'a', wchar_t(0xDE00), L'b'}, "ab"},
        {"high at the end", std::wstring{L'a', wchar_t(0xD83D)}, "a"},
        {"pair reversed", std::wstring{wchar_t(0xDE00), wchar_t(0xD83D), L'b'}, "b"},
        {"two highs, then a low", std::wstring{wchar_t(0xD83D), wchar_t(0xD83D), wchar_t(0xDE00)},
         "\xf0\x9f\x98\x80"},
        {"beyond U+10FFFF", std::wstring{L'a', wchar_t(0x110000), L'b'}, "ab"},
        {"entity after a pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)} + L"&amp;",
         "\xf0\x9f\x98\x80&"},
    };
    // Both spellings of U+1F600 must give the same four bytes. For the pair, 0xD83D - 0xD800 =
    // 0x3D and 0xDE00 - 0xDC00 = 0x200, so 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. With two
    // highs before the low, the first is dropped and the second forms the pair.
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeOneDNetworkText(CQRDString(c.text)), c.utf8) << c.label;
    }
}

TEST(OneDNetworkText, MalformedEntityThrowsTheParserError) {
    // An unknown name, a bare ampersand inside and at the end of the text, a missing semicolon,
    // and a numeric reference. The last is legal in XML but is refused here like the others.
    for (const wchar_t* text : {L"&bogus;", L"a & b", L"tail &", L"&lt", L"&#60;"}) {
        EXPECT_THROW(DecodeOneDNetworkText(CQRDString(text)),
                     boost::property_tree::xml_parser_error)
            << std::string(CQRDStringA(text).c_str());
    }
}

TEST(OneDElementsNetwork, EachMemberFromItsAttribute) {
    // Three of the four attributes are set, each to a different value, so a member filled from the
    // wrong attribute would show. The one left out must give an empty text and no exception.
    const auto project =
        LoadedProject(Attribute(L"OneD_Elements_Network_Features", L"a &lt; b &amp;&amp; c") +
                      Attribute(L"OneD_Elements_Network_Connectivity", L"c") +
                      Attribute(L"OneD_Elements_Network_Arm_Map", L"&quot;m&quot;"));
    const SOneDNetworkTexts texts = project->GetOneDElementsNetwork();
    EXPECT_EQ(texts.features, "a < b && c");
    EXPECT_EQ(texts.connectivity, "c");
    EXPECT_EQ(texts.configuration, "");  // missing
    EXPECT_EQ(texts.armMap, "\"m\"");
}

TEST(OneDElementsNetwork, UnitsOfTheTaskTextReachTheDecoder) {
    // The same units now pass through the loader before they are decoded. The pair becomes one
    // character and the lone low surrogate disappears, while the brackets and the bar show that
    // the neighbours of both are kept.
    const std::wstring units{L'[', wchar_t(0xD83D), wchar_t(0xDE00), L'|', wchar_t(0xDE00), L']'};
    const auto project = LoadedProject(Attribute(L"OneD_Elements_Network_Configuration", units));
    EXPECT_EQ(project->GetOneDElementsNetwork().configuration, "[\xf0\x9f\x98\x80|]");
}

TEST(OneDElementsNetwork, MalformedEntityLeavesAsTheParserError) {
    // The first text is well formed and the bad one belongs to another member, so one malformed
    // text is enough to make the whole call throw, and the caller gets none of the texts.
    const auto project = LoadedProject(Attribute(L"OneD_Elements_Network_Features", L"ok") +
                                       Attribute(L"OneD_Elements_Network_Arm_Map", L"&bogus;"));
    EXPECT_THROW(project->GetOneDElementsNetwork(), boost::property_tree::xml_parser_error);
}

// --- FMU co-simulation -------------------------------------------------------

std::wstring Parameter(const wchar_t* list, int index, const std::wstring& body) {
    return Element(list, index, body);
}

std::wstring FmuImport(const std::wstring& body) { return Element(L"FMUImport", 0, body); }

// Two FMUs: the first complete but for its "Output" list, the second with
// nothing but a key.
const std::wstring kTwoFmus = FmuImport(
    Element(L"Fmus", 0,
            Attribute(L"Key", L"k1") + Attribute(L"File", L"/fmu/one.fmu") +
                Attribute(L"DllName", L"one.so") +
                Attribute(L"guid", L"{0a1b2c3d-0000-0000-0000-00000000000f}") +
                Parameter(L"Input", 0, Attribute(L"Name", L"in0") + Attribute(L"Ref", L"7")) +
                Parameter(L"Input", 1, Attribute(L"Name", L"in1") + Attribute(L"Ref", L"-3")) +
                Parameter(L"Other", 0, Attribute(L"Name", L"noRef")) +
                Parameter(L"Other", 1, Attribute(L"Name", L"badRef") + Attribute(L"Ref", L"x")) +
                Parameter(L"Other", 2, Attribute(L"Ref", L"9"))) +
    Element(L"Fmus", 1, Attribute(L"Key", L"k2")));

void ExpectParameter(const fmu_cosimulation::parameter& p, const wchar_t* name, int reference) {
    // Copied into a std::wstring so that the characters are compared and not two pointers.
    EXPECT_EQ(std::wstring(p.name.c_str()), name);
    EXPECT_EQ(p.reference, reference) << std::string(CQRDStringA(name).c_str());
}

TEST(FMUs, EveryMemberOfEachFmu) {
    qrd_shared_array<fmu_cosimulation::info> fmus;
    // ASSERT and not EXPECT, here and for the sizes below, because the lines that follow index
    // into the arrays.
    ASSERT_EQ(LoadedProject(kTwoFmus)->GetFMUs(fmus), 0);
    ASSERT_EQ(fmus.size(), 2u);

    const fmu_cosimulation::info& one = fmus[0];
    EXPECT_EQ(std::wstring(one.key.c_str()), L"k1");
    EXPECT_EQ(std::wstring(one.file.c_str()), L"/fmu/one.fmu");
    EXPECT_EQ(std::wstring(one.dllName.c_str()), L"one.so");
    // The GUID stays the text it was, braces included.
    EXPECT_EQ(std::wstring(one.guid.c_str()), L"{0a1b2c3d-0000-0000-0000-00000000000f}");
    ASSERT_EQ(one.inputs.size(), 2u);
    ExpectParameter(one.inputs[0], L"in0", 7);
    ExpectParameter(one.inputs[1], L"in1", -3);
    // The first FMU has no "Output" element, which gives an empty list and no error status.
    EXPECT_EQ(one.outputs.size(), 0u);
    ASSERT_EQ(one.others.size(), 3u);
    // A reference of 0 comes out both when "Ref" is missing and when it is not a number, so the
    // value alone does not tell these from a real 0.
    ExpectParameter(one.others[0], L"noRef", 0);
    ExpectParameter(one.others[1], L"badRef", 0);
    // An entry without a name is kept in its place, with an empty name and its own reference.
    ExpectParameter(one.others[2], L"", 9);

    const fmu_cosimulation::info& two = fmus[1];
    // A key alone is enough for an FMU to be listed; the members without an attribute stay empty.
    EXPECT_EQ(std::wstring(two.key.c_str()), L"k2");
    EXPECT_TRUE(two.file.IsEmpty());
    EXPECT_TRUE(two.dllName.IsEmpty());
    EXPECT_TRUE(two.guid.IsEmpty());
    EXPECT_EQ(two.inputs.size() + two.outputs.size() + two.others.size(), 0u);
}

TEST(FMUs, AppendsBehindTheCallersElements) {
    const auto project = LoadedProject(kTwoFmus);
    qrd_shared_array<fmu_cosimulation::info> fmus;
    fmu_cosimulation::info mine;
    mine.key = L"mine";
    fmus.push_back(mine);
    ASSERT_EQ(project->GetFMUs(fmus), 0);
    ASSERT_EQ(project->GetFMUs(fmus), 0);
    // One element of the caller and two from each of the two calls make 5. A caller that reuses an
    // array and wants only fresh records has to empty it first.
    ASSERT_EQ(fmus.size(), 5u);
    const wchar_t* const keys[] = {L"mine", L"k1", L"k2", L"k1", L"k2"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(std::wstring(fmus[i].key.c_str()), keys[i]) << i;
}

// The two operations report only a missing "FMUImport"; both leave the
// caller's array as it was whenever they read nothing.
TEST(FMUImport, MissingNodeOrListsLeaveTheArray) {
    const struct {
        const char* label;
        std::wstring body;
        int result;
    } cases[] = {
        {"no FMUImport", L"", 20},
        {"FMUImport without lists", FmuImport(Attribute(L"Other", L"1")), 0},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(c.body);
        qrd_shared_array<fmu_cosimulation::info> fmus;
        // One default element in each array: a size still at 1 afterwards shows that the array was
        // neither cleared nor extended.
        fmus.push_back(fmu_cosimulation::info());
        qrd_shared_array<fmu_cosimulation::relation> relations;
        relations.push_back(fmu_cosimulation::relation());
        EXPECT_EQ(project->GetFMUs(fmus), c.result) << c.label;
        EXPECT_EQ(project->GetFMURelations(relations), c.result) << c.label;
        EXPECT_EQ(fmus.size(), 1u) << c.label;
        EXPECT_EQ(relations.size(), 1u) << c.label;
    }
}

TEST(FMURelations, DisplayNamesFallBackToTheKeys) {
    const auto project = LoadedProject(FmuImport(
        Element(L"Relations", 0, Attribute(L"LeftKey", L"A") + Attribute(L"RightKey", L"B")) +
        Element(L"Relations", 1,
                Attribute(L"LeftKey", L"C") + Attribute(L"RightKey", L"D") +
                    Attribute(L"LeftDisplayName", L"") + Attribute(L"RightDisplayName", L"Dee")) +
        Element(L"Relations", 2,
                Attribute(L"LeftDisplayName", L"Left") + Attribute(L"RightKey", L"F"))));
    qrd_shared_array<fmu_cosimulation::relation> relations;
    ASSERT_EQ(project->GetFMURelations(relations), 0);
    ASSERT_EQ(relations.size(), 3u);
    // The columns are left key, right key, left display name, right display name. In the second
    // row the left display name is present but empty and still falls back to "C", while "Dee" is
    // kept. In the third the left key is missing and stays empty although "Left" is there: the
    // fallback goes from key to display name and not the other way.
    const wchar_t* const expected[3][4] = {
        {L"A", L"B", L"A", L"B"},
        {L"C", L"D", L"C", L"Dee"},
        {L"", L"F", L"Left", L"F"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const fmu_cosimulation::relation& r = relations[i];
        EXPECT_EQ(std::wstring(r.leftKey.c_str()), expected[i][0]) << i;
        EXPECT_EQ(std::wstring(r.rightKey.c_str()), expected[i][1]) << i;
        EXPECT_EQ(std::wstring(r.leftDisplayName.c_str()), expected[i][2]) << i;
        EXPECT_EQ(std::wstring(r.rightDisplayName.c_str()), expected[i][3]) << i;
    }
}

// --- Particle study ----------------------------------------------------------

TEST(ParticleStudyBinary, DecodesTheBase64Text) {
    qrd_shared_array<char> data;
    EXPECT_EQ(
        LoadedProject(Attribute(L"ParticleStudyBinary", L"AAEC/w=="))->GetParticleStudyBinary(data),
        0);
    const std::vector<char> bytes(data.begin(), data.end());
    EXPECT_EQ(bytes, (std::vector<char>{'\x00', '\x01', '\x02', '\xff'}));
}

TEST(ParticleStudyBinary, MissingLeavesTheCallersData) {
    qrd_shared_array<char> data;
    data.push_back('k');
    // A missing attribute also gives status 0, so the status does not say whether data was read.
    // The byte put in beforehand is still there, and a caller that must tell the two apart should
    // start with an empty array.
    EXPECT_EQ(LoadedProject(L"")->GetParticleStudyBinary(data), 0);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0], 'k');
}

}  // namespace
