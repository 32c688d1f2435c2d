/*
 * Pins down how CQRDProjectSettings turns values into text and text back into values. Most getter
 * tests put raw text into a node, preset the output to a recognisable value and then check both
 * the result flag and whether the output was touched, because the getters differ in what they do
 * on failure. Lists of arbitrary words go in through the text reader, since the numeric list
 * setters could not store a bad word. The last tests switch the process's numeric locale, which a
 * node changes when it is built and may restore when it is destroyed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/CQRDProjectSettings.h"

namespace {

// The marker stays in place when the name is absent, so an absent attribute and an empty one give
// different text.
std::wstring Scalar(const CQRDProjectSettings& node, const wchar_t* name) {
    std::wstring text = L"<missing>";
    node.GetString(name, text);
    return text;
}

// A node holding the one scalar V.
CQRDProjectSettings WithScalar(const wchar_t* text) {
    CQRDProjectSettings node;
    node.SetString(L"V", text);
    return node;
}

// Builds a node whose list attribute L holds the given words, through the reader.
CQRDProjectSettings WithList(const std::vector<std::wstring>& words) {
    // The reader is given two heading lines, then the list with its count, then the closing tag.
    // The words 1, x, 3 become <L size="3"> 1 x 3 </L>.
    std::wstring text = L"h1\nh2\n<L size=\"" + std::to_wstring(words.size()) + L"\">";
    for (const auto& w : words) text += L" " + w;
    text += L" </L>\n</settings>\n";
    CQRDProjectSettings node;
    node.LoadFromText(text.c_str());
    return node;
}

TEST(ProjectSettingsSetters, NumbersAreWrittenAsTheTreeStoresThem) {
    // The text has up to 17 significant digits without trailing zeros: 101325 stays short while
    // 293.2 shows its binary rounding. The sign of a NaN is kept.
    const struct {
        double value;
        const wchar_t* text;
    } doubles[] = {
        {0.1, L"0.10000000000000001"},
        {293.2, L"293.19999999999999"},
        {101325, L"101325"},
        {1e-5, L"1.0000000000000001e-05"},
        {-2.5, L"-2.5"},
        {1e300, L"1.0000000000000001e+300"},
        {std::numeric_limits<double>::quiet_NaN(), L"nan"},
        {-std::numeric_limits<double>::quiet_NaN(), L"-nan"},
        {std::numeric_limits<double>::infinity(), L"inf"},
        {-std::numeric_limits<double>::infinity(), L"-inf"},
    };
    CQRDProjectSettings node;
    for (const auto& d : doubles) {
        node.SetDouble(L"D", d.value);
        EXPECT_EQ(Scalar(node, L"D"), d.text);
    }
    node.SetInt(L"I", -7);
    EXPECT_EQ(Scalar(node, L"I"), L"-7");
    node.SetInt(L"I", 0);
    EXPECT_EQ(Scalar(node, L"I"), L"0");
    node.SetInt(L"I", std::numeric_limits<int>::min());
    EXPECT_EQ(Scalar(node, L"I"), L"-2147483648");
    enum Kind { kFirst, kSecond, kThird };
    // An unscoped enumerator converts to its number, and kThird is 2.
    node.SetInt(L"E", kThird);
    EXPECT_EQ(Scalar(node, L"E"), L"2");
    node.SetBool(L"B", false);
    EXPECT_EQ(Scalar(node, L"B"), L"0");
    node.SetBool(L"B", true);
    EXPECT_EQ(Scalar(node, L"B"), L"1");
    node.SetString(L"S", L"first");
    node.SetString(L"S", L"last");
    EXPECT_EQ(Scalar(node, L"S"), L"last");
    // Setting a name again overwrites its value; it does not add a second attribute.
    EXPECT_EQ(node.Attributes().count(L"S"), 1u);
}

TEST(ProjectSettingsSetters, WrittenDoublesReadBack) {
    CQRDProjectSettings node;
    // 17 significant digits are enough to restore a double exactly, so the comparison is for
    // equality. The last two values are the smallest positive and the largest finite double.
    for (double v : {0.1, 293.2, 1e-5, -2.5, 5e-324, 1.7976931348623157e308}) {
        node.SetDouble(L"D", v);
        double back = 0;
        ASSERT_TRUE(node.GetDouble(L"D", back));
        EXPECT_EQ(back, v);
    }
}

TEST(ProjectSettingsSetters, SetChildGrowsAndReplaces) {
    CQRDProjectSettings child;
    child.SetString(L"Name", L"second");
    CQRDProjectSettings node;
    // Index 2 in a list that does not exist yet creates three nodes: 0 and 1 are empty fillers and
    // 2 is the copy.
    node.SetChild(L"F", child, 2);
    std::vector<CQRDProjectSettings> list;
    ASSERT_TRUE(node.GetChildren(L"F", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0].Attributes().empty());
    EXPECT_TRUE(list[1].Attributes().empty());
    EXPECT_EQ(Scalar(list[2], L"Name"), L"second");
    CQRDProjectSettings other;
    other.SetString(L"Name", L"zero");
    node.SetChild(L"F", other, 0);
    ASSERT_TRUE(node.GetChildren(L"F", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(Scalar(list[0], L"Name"), L"zero");
    EXPECT_EQ(Scalar(list[2], L"Name"), L"second");
    node.SetChild(L"F", other, -1);  // no caller passes one; nothing changes
    ASSERT_TRUE(node.GetChildren(L"F", list));
    EXPECT_EQ(list.size(), 3u);
    // a node copied into its own child list
    CQRDProjectSettings first;
    node.GetChild(L"F", first, 0);
    // The source is a reference into the very list that must grow from three nodes to six. Growing
    // may move the nodes, so SetChild has to secure the value before it resizes, or it would read
    // a dead reference.
    node.SetChild(L"F", node.Children().at(L"F")[2], 5);
    ASSERT_TRUE(node.GetChildren(L"F", list));
    EXPECT_EQ(Scalar(list[5], L"Name"), L"second");
}

TEST(ProjectSettingsSetters, ThreeNameSpacesAndIndependentCopies) {
    // Scalars, lists and children are kept in separate maps, so one name can exist in all three at
    // once. Here L is the list 1, 2, then also a scalar, then also a child list.
    CQRDProjectSettings node = WithList({L"1", L"2"});
    node.SetString(L"L", L"scalar");
    CQRDProjectSettings child;
    node.SetChild(L"L", child, 0);
    std::vector<int> list;
    EXPECT_TRUE(node.GetIntList(L"L", list));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_EQ(Scalar(node, L"L"), L"scalar");
    std::vector<CQRDProjectSettings> children;
    EXPECT_TRUE(node.GetChildren(L"L", children));
    EXPECT_EQ(children.size(), 1u);

    CQRDProjectSettings copy(node);
    copy.SetString(L"L", L"changed");
    // The copy's child list grows to four nodes; the original must still have one, so the two
    // share no storage.
    copy.SetChild(L"L", child, 3);
    EXPECT_EQ(Scalar(node, L"L"), L"scalar");
    EXPECT_TRUE(node.GetChildren(L"L", children));
    EXPECT_EQ(children.size(), 1u);
    CQRDProjectSettings assigned;
    assigned = copy;
    const CQRDProjectSettings& itself = assigned;  // assigned to itself, unharmed
    assigned = itself;
    EXPECT_EQ(Scalar(assigned, L"L"), L"changed");
}

TEST(ProjectSettingsGetters, IntRule) {
    // The whole text must be decimal digits with at most one sign: leading zeros are fine, while
    // spaces, hex and a decimal point are not. Values outside the int range are refused, not
    // clamped. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const struct {
        const wchar_t* text;
        bool ok;
        int value;
    } cases[] = {
        {L"007", true, 7},         {L"+5", true, 5},       {L"-2147483648", true, -2147483647 - 1},
        {L"2147483647", true, 2147483647}, {L"2147483648", false, 0}, {L"-2147483649", false, 0},
        {L"1.0", false, 0},        {L" 5", false, 0},      {L"5 ", false, 0},
        {L"0x10", false, 0},       {L"", false, 0},        {L"+", false, 0},
        {L"--1", false, 0},
    };
    for (const auto& c : cases) {
        const CQRDProjectSettings node = WithScalar(c.text);
        int v = 99;
        EXPECT_EQ(node.GetInt(L"V", v), c.ok) << c.text;
        // On failure the output keeps its old value, so callers may preset a default.
        EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
        char ch = 'k';
        EXPECT_EQ(node.GetChar(L"V", ch), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(ch, static_cast<char>(c.value & 0xFF)) << c.text;
        else EXPECT_EQ(ch, 'k') << c.text;
    }
    CQRDProjectSettings node;
    node.SetString(L"C", L"300");
    char ch = 0;
    EXPECT_TRUE(node.GetChar(L"C", ch));
    // The text is read as an int and the low byte is kept: 300 - 256 = 44.
    EXPECT_EQ(ch, 44);
    node.SetString(L"C", L"200");
    EXPECT_TRUE(node.GetChar(L"C", ch));
    // 200 passes the int rule and becomes 200 - 256 = -56 in a signed char.
    EXPECT_EQ(ch, static_cast<char>(-56));
    enum Mode { kA = 0, kB = 4 };
    Mode m = kA;
    node.SetString(L"M", L"4");
    // GetInt also fills an enum variable directly; the text 4 arrives as kB.
    EXPECT_TRUE(node.GetInt(L"M", m));
    EXPECT_EQ(m, kB);
}

TEST(ProjectSettingsGetters, UnsignedRuleWraps) {
    // The digits must fit 32 bits, and a minus sign then negates modulo 2^32. So -1 gives
    // 4294967295 and -4294967295 gives 4294967296 - 4294967295 = 1, while 4294967296 itself is too
    // large.
    const struct {
        const wchar_t* text;
        bool ok;
        unsigned value;
    } cases[] = {
        {L"-1", true, 4294967295u}, {L"4294967295", true, 4294967295u},
        {L"4294967296", false, 0},  {L"-4294967295", true, 1u},
        {L"+7", true, 7u},          {L"1e3", false, 0},
    };
    for (const auto& c : cases) {
        const CQRDProjectSettings node = WithScalar(c.text);
        unsigned v = 5;
        EXPECT_EQ(node.GetUInt(L"V", v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 5u) << c.text;
    }
}

TEST(ProjectSettingsGetters, DoubleRule) {
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity and NaN are accepted in any letter case, and NaN also with a bracketed suffix. A
    // finite number that overflows, such as 1e400, is refused and does not become infinity. An
    // exponent without digits or any leftover character also fails the whole text.
    const struct {
        const wchar_t* text;
        bool ok;
        double value;  // NaN: the result must be NaN
    } cases[] = {
        {L"5", true, 5},         {L".5", true, 0.5},       {L"5.", true, 5},
        {L"1e5", true, 1e5},     {L"1.5E-3", true, 1.5e-3}, {L"+2", true, 2},
        {L"-Infinity", true, -inf}, {L"inf", true, inf},   {L"INF", true, inf},
        {L"nan", true, NAN},     {L"NaN", true, NAN},      {L"nan(1)", true, NAN},
        {L"-nan", true, NAN},    {L"1,5", false, 0},       {L"1e", false, 0},
        {L"1e+", false, 0},      {L" 1", false, 0},        {L"1 ", false, 0},
        {L"inf1", false, 0},     {L"1e400", false, 0},     {L"", false, 0},
        {L".", false, 0},        {L"1.5-", false, 0},
    };
    for (const auto& c : cases) {
        const CQRDProjectSettings node = WithScalar(c.text);
        double v = 42;
        EXPECT_EQ(node.GetDouble(L"V", v), c.ok) << c.text;
        // NaN compares unequal to everything, itself included, so the table's NaN rows need isnan
        // in place of an equality check.
        if (!c.ok) EXPECT_EQ(v, 42) << c.text;
        else if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(v)) << c.text;
        else EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(ProjectSettingsGetters, DoubleAsIntTruncates) {
    // The fraction is cut off toward zero, so -2.7 gives -2. The range check allows for that:
    // 2147483647.9 still fits because its whole part is the largest int, while 3e9, NaN and
    // infinity are refused.
    const struct {
        const wchar_t* text;
        bool ok;
        int value;
    } cases[] = {
        {L"-2.7", true, -2}, {L"2.7", true, 2}, {L"1e3", true, 1000},
        {L"2147483647.9", true, 2147483647}, {L"3e9", false, 0}, {L"nan", false, 0},
        {L"-inf", false, 0}, {L"x", false, 0},
    };
    for (const auto& c : cases) {
        const CQRDProjectSettings node = WithScalar(c.text);
        int v = 11;
        EXPECT_EQ(node.GetDoubleAsInt(L"V", v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 11) << c.text;
    }
}

TEST(ProjectSettingsGetters, BoolRules) {
    // The loose getter takes whatever the int rule reads and asks for non-zero. The strict one
    // also wants the number to be 0 or 1, however it is spelled: 01, +1 and -0 pass, while 2 and
    // -1 do not.
    const struct {
        const wchar_t* text;
        bool loose_ok, loose;    // GetBool: the int rule, non-zero
        bool strict_ok, strict;  // GetStrictBool
    } cases[] = {
        {L"1", true, true, true, true},      {L"0", true, false, true, false},
        {L"01", true, true, true, true},     {L"000", true, false, true, false},
        {L"+1", true, true, true, true},     {L"-0", true, false, true, false},
        {L"-1", true, true, false, false},   {L"2", true, true, false, false},
        {L"10", true, true, false, false},   {L"true", false, false, false, false},
        {L"1.0", false, false, false, false}, {L"", false, false, false, false},
    };
    for (const auto& c : cases) {
        const CQRDProjectSettings node = WithScalar(c.text);
        // Starting from true makes it visible that GetBool writes false even when it fails.
        bool loose = true;
        EXPECT_EQ(node.GetBool(L"V", loose), c.loose_ok) << c.text;
        EXPECT_EQ(loose, c.loose) << c.text;  // false first, whatever happens
        bool strict = true;
        EXPECT_EQ(node.GetStrictBool(L"V", strict), c.strict_ok) << c.text;
        // Unlike GetBool, the strict getter leaves the variable alone on failure, so the initial
        // true remains.
        EXPECT_EQ(strict, c.strict_ok ? c.strict : true) << c.text;
    }
    CQRDProjectSettings node;
    bool b = true;
    EXPECT_FALSE(node.GetBool(L"missing", b));
    EXPECT_FALSE(b);
}

TEST(ProjectSettingsGetters, MissingNamesAndWrongMaps) {
    CQRDProjectSettings node = WithList({L"1"});
    node.SetString(L"S", L"5");
    int v = 3;
    EXPECT_FALSE(node.GetInt(L"L", v));  // a list is not a scalar
    EXPECT_EQ(v, 3);
    std::vector<int> list = {9};
    EXPECT_FALSE(node.GetIntList(L"S", list));  // nor a scalar a list
    EXPECT_EQ(list, std::vector<int>{9});
    CQRDString s(L"old");
    // The two string overloads differ on a missing name: the CQRDString one empties its output,
    // while the std::wstring one keeps the old text. Swapping one for the other changes what a
    // preset default does.
    EXPECT_FALSE(node.GetString(L"nothing", s));
    EXPECT_TRUE(s.IsEmpty());
    std::wstring w = L"old";
    EXPECT_FALSE(node.GetString(L"nothing", w));
    EXPECT_EQ(w, L"old");
    EXPECT_FALSE(node.GetString(L"s", w));  // names are case-sensitive
}

TEST(ProjectSettingsGetters, ListsStopAtTheFirstBadValue) {
    CQRDProjectSettings node = WithList({L"1", L"x", L"3"});
    // The vector starts longer than the list, so the result {1} shows that it was cleared first
    // and then filled up to the bad word.
    std::vector<int> ints = {7, 7, 7, 7};
    EXPECT_FALSE(node.GetIntList(L"L", ints));
    EXPECT_EQ(ints, std::vector<int>{1});
    qrd_shared_array<int32_t> array;
    array.push_back(5);
    // Both handles now refer to the same storage, so a getter that wrote in place would change
    // sharer as well.
    qrd_shared_array<int32_t> sharer(array);
    // The array getters are stricter than the vector ones: if one word is bad, the output keeps
    // its previous content, here the single 5.
    EXPECT_FALSE(node.GetIntArray(L"L", array));
    ASSERT_EQ(array.size(), 1u);
    EXPECT_EQ(array.get(0), 5);

    CQRDProjectSettings good = WithList({L"-1", L"2147483647", L"300"});
    EXPECT_TRUE(good.GetIntArray(L"L", array));
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array.get(0), -1);
    EXPECT_EQ(sharer.get(0), 5);  // the shared storage kept its content
    std::vector<unsigned> uints;
    EXPECT_TRUE(good.GetUIntList(L"L", uints));
    EXPECT_EQ(uints, (std::vector<unsigned>{4294967295u, 2147483647u, 300u}));
    CQRDProjectSettings too_big = WithList({L"4294967295"});
    // 4294967295 is fine for the scalar GetUInt, but the list getter reads each word as an int and
    // then converts. So -1 wraps to 4294967295 in the list above, while the same number written
    // out is refused.
    EXPECT_FALSE(too_big.GetUIntList(L"L", uints));  // the int rule per value
    std::vector<char> chars;
    EXPECT_TRUE(good.GetCharList(L"L", chars));
    // Each int is cut to its low byte: 2147483647 ends in 0xFF, which is -1 in a signed char, and
    // 300 leaves 44.
    EXPECT_EQ(chars, (std::vector<char>{-1, -1, 44}));

    CQRDProjectSettings doubles = WithList({L"1.5", L"nan", L"1e"});
    std::vector<double> ds;
    // NaN is a valid value and is stored; the unfinished exponent in the third word ends the read,
    // leaving two values.
    EXPECT_FALSE(doubles.GetDoubleList(L"L", ds));
    ASSERT_EQ(ds.size(), 2u);
    EXPECT_TRUE(std::isnan(ds[1]));
    qrd_shared_array<double> darray;
    EXPECT_FALSE(doubles.GetDoubleArray(L"L", darray));
    EXPECT_EQ(darray.size(), 0u);

    CQRDProjectSettings bools = WithList({L"1", L"0", L"01"});
    qrd_shared_array<bool> barray;
    EXPECT_TRUE(bools.GetBoolArray(L"L", barray));
    ASSERT_EQ(barray.size(), 3u);
    EXPECT_TRUE(barray.get(0));
    EXPECT_FALSE(barray.get(1));
    CQRDProjectSettings bad_bools = WithList({L"1", L"2"});
    std::vector<bool> bs;
    // Lists of bools follow the strict rule, so the 2 ends the read here, although GetBool would
    // take it as true.
    EXPECT_FALSE(bad_bools.GetBoolList(L"L", bs));
    EXPECT_EQ(bs, std::vector<bool>{true});

    CQRDProjectSettings empty = WithList({});
    ints = {1};
    // A list of size 0 is present, so the call succeeds and empties the vector. A missing list
    // would fail and leave the 1 in place.
    EXPECT_TRUE(empty.GetIntList(L"L", ints));
    EXPECT_TRUE(ints.empty());

    qrd_shared_array<CQRDString> strings;
    // Strings need no conversion, so the x that stopped the number getters is read like any other
    // word.
    EXPECT_TRUE(node.GetStringArray(L"L", strings));
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_TRUE(strings.get(1) == L"x");
    std::vector<std::wstring> wstrings;
    EXPECT_TRUE(node.GetStringList(L"L", wstrings));
    EXPECT_EQ(wstrings.size(), 3u);
}

TEST(ProjectSettingsGetters, SixDoubles) {
    // Exactly six values are wanted. A seventh word is not looked at, even a bad one, while too
    // few words or a bad one among the six make the call fail.
    const struct {
        std::vector<std::wstring> words;
        bool ok;
        int stored;
    } cases[] = {
        {{L"1", L"2", L"3", L"4", L"5", L"6"}, true, 6},
        {{L"1", L"2", L"3", L"4", L"5", L"6", L"x"}, true, 6},
        {{L"1", L"2", L"3", L"4", L"5"}, false, 5},
        {{L"1", L"2", L"y", L"4", L"5", L"6"}, false, 2},
    };
    for (const auto& c : cases) {
        CQRDProjectSettings node = WithList(c.words);
        double out[6] = {-1, -1, -1, -1, -1, -1};
        EXPECT_EQ(node.GetSixDoubles(L"L", out), c.ok);
        // The good words are 1, 2, 3 and so on, so slot k must hold k + 1 if it was reached and
        // the preset -1 if not. With y as the third word, two slots are written and the call
        // fails, so the caller's array may be left partly filled.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], k < c.stored ? k + 1 : -1) << k;
    }
    CQRDProjectSettings node;
    double out[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_FALSE(node.GetSixDoubles(L"L", out));
    EXPECT_EQ(out[0], -1);
}

TEST(ProjectSettingsGetters, ChildIndexBounds) {
    CQRDProjectSettings child;
    child.SetString(L"N", L"c");
    CQRDProjectSettings node;
    // Index 1 makes the list two nodes long, so 2 is the first index past its end.
    node.SetChild(L"F", child, 1);
    CQRDProjectSettings out;
    out.SetString(L"keep", L"1");
    EXPECT_FALSE(node.GetChild(L"F", out, 2));
    EXPECT_FALSE(node.GetChild(L"F", out, -1));
    EXPECT_FALSE(node.GetChild(L"G", out, 0));
    EXPECT_EQ(Scalar(out, L"keep"), L"1");
    EXPECT_TRUE(node.GetChild(L"F", out, 1));
    EXPECT_EQ(Scalar(out, L"N"), L"c");
    // A successful GetChild replaces the whole output node; attributes it held before are gone,
    // not merged.
    EXPECT_EQ(Scalar(out, L"keep"), L"<missing>");
    std::vector<CQRDProjectSettings> list(4);
    EXPECT_FALSE(node.GetChildren(L"G", list));
    EXPECT_EQ(list.size(), 4u);
}

// Switches the process's numeric locale for a test and puts it back.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name only queries the locale. The returned text may be overwritten by later
        // setlocale calls, so it is copied into a string.
        saved_ = std::setlocale(LC_NUMERIC, nullptr);
        // A failed setlocale changes nothing. Skipping here keeps the test body from running, and
        // TearDown still puts back the saved name.
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    static std::string Current() { return std::setlocale(LC_NUMERIC, nullptr); }
    std::string saved_;
};

TEST_F(DecimalCommaLocale, FirstNodeSwitchesToCAndRestores) {
    {
        // Built while the comma locale is in force, this node remembers its name and switches the
        // process to "C". It must outlive the inner block, because its destructor brings the comma
        // locale back.
        CQRDProjectSettings first;
        EXPECT_EQ(Current(), "C");
        EXPECT_EQ(first.SavedNumericLocale(), "de_DE.UTF-8");
        {
            CQRDProjectSettings second;
            EXPECT_TRUE(second.SavedNumericLocale().empty());
            // A copy does not take over the remembered locale. If it did, its destruction would
            // restore the comma locale while the first node is still in use.
            CQRDProjectSettings copy(first);
            EXPECT_TRUE(copy.SavedNumericLocale().empty());
            CQRDProjectSettings assigned;
            assigned = first;
            EXPECT_TRUE(assigned.SavedNumericLocale().empty());
        }
        EXPECT_EQ(Current(), "C");  // copies and later nodes restore nothing
    }
    EXPECT_EQ(Current(), "de_DE.UTF-8");
}

TEST_F(DecimalCommaLocale, NumbersIgnoreTheLocaleInForce) {
    CQRDProjectSettings node;  // switches the process to "C"
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // as another thread or the host might
    // The comma is the process's decimal sign again at this point, so a conversion that followed
    // the C locale would write 0,1 style text into the tree.
    node.SetDouble(L"D", 0.1);
    std::wstring text;
    node.GetString(L"D", text);
    EXPECT_EQ(text, L"0.10000000000000001");
    node.SetString(L"V", L"1.5");
    double v = 0;
    EXPECT_TRUE(node.GetDouble(L"V", v));
    EXPECT_EQ(v, 1.5);
    node.SetString(L"V", L"1,5");
    // The comma is refused although the locale in force uses it, so stored text means the same
    // under every locale setting.
    EXPECT_FALSE(node.GetDouble(L"V", v));
}

}  // namespace
