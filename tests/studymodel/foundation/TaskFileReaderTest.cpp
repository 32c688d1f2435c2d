/*
 * Loads task texts and files into nodes and checks the resulting tree, from odd forms of the tag
 * syntax to the bounds on memory and depth. Many inputs take two routes, as decoded text and as
 * bytes from a file or stream buffer, and both have to give the same tree. Small helpers read a
 * node back as plain values, with a marker for names that are absent. Several of the later tests
 * compare with a result reached another way: a read of the whole text, a table of decoded
 * characters or a plain string search.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CQRDProjectSettings.h"
#include "CQRDString.h"
#include "foundation/TaskFileReader.h"
#include "foundation/TaskText.h"

namespace fs = boost::filesystem;

namespace {

// Has 32 characters with both line feeds, a number the padding test relies on. The reader skips
// two lines ahead of the first tag, so a body has to stand behind them.
const std::wstring kHeader = L"header line one\nheader line two\n";

// The text starts as a marker that a failed lookup leaves in place, so an absent name can be told
// from one stored with an empty value.
std::wstring Scalar(const CQRDProjectSettings& node, const wchar_t* name) {
    std::wstring text = L"<missing>";
    node.GetString(name, text);
    return text;
}

// Works as Scalar does: a list that is present but empty comes back empty, an absent one as the
// single marker word.
std::vector<std::wstring> List(const CQRDProjectSettings& node, const wchar_t* name) {
    std::vector<std::wstring> out = {L"<missing>"};
    node.GetStringList(name, out);
    return out;
}

CQRDProjectSettings Child(const CQRDProjectSettings& node, const wchar_t* name, int index) {
    CQRDProjectSettings out;
    EXPECT_TRUE(node.GetChild(name, out, index)) << name << " " << index;
    return out;
}

// Uses find, so asking for an absent name adds no entry. The count includes the empty nodes that
// fill the places below an index.
std::size_t ChildCount(const CQRDProjectSettings& node, const wchar_t* name) {
    const auto it = node.Children().find(name);
    return it == node.Children().end() ? 0 : it->second.size();
}

CQRDProjectSettings Load(const std::wstring& body) {
    CQRDProjectSettings node;
    EXPECT_TRUE(node.LoadFromText((kHeader + body).c_str()));
    return node;
}

// A temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() : path_(fs::temp_directory_path() / fs::unique_path("qrd-reader-%%%%%%%%")) {
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // Binary mode keeps CR LF and non-ASCII bytes as given. The stream is a temporary that closes
    // at the end of its statement, so the file is complete when its path is returned.
    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path file = path_ / name;
        std::ofstream(file.string(), std::ios::binary) << bytes;
        return file;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void ExpectExampleTree(const CQRDProjectSettings& root) {
    EXPECT_EQ(Scalar(root, L"Gravitation"), L"1");
    ASSERT_EQ(ChildCount(root, L"Features_Fan"), 1u);
    const CQRDProjectSettings features = Child(root, L"Features_Fan", 0);
    // Place 0 is an empty node ahead of the fan at index 1, so there are two entries.
    ASSERT_EQ(ChildCount(features, L"Fan"), 2u);
    const CQRDProjectSettings empty = Child(features, L"Fan", 0);
    EXPECT_TRUE(empty.Attributes().empty());
    EXPECT_TRUE(empty.ArrayAttributes().empty());
    const CQRDProjectSettings fan = Child(features, L"Fan", 1);
    // A value runs to the last quote of its tag line, so inner quotes and a > stay part of it.
    EXPECT_EQ(Scalar(fan, L"Name"), L"Fan \"B\" > C");
    EXPECT_EQ(List(fan, L"Inlet_Faces_Keys"), (std::vector<std::wstring>{L"12", L"15", L"19"}));
    EXPECT_TRUE(List(fan, L"Outlet_Faces_Keys").empty());
    EXPECT_EQ(fan.Attributes().size(), 1u);
    EXPECT_EQ(root.Attributes().size(), 1u);
}

// Two trees hold the same names, values and children.
void ExpectSameTree(const CQRDProjectSettings& a, const CQRDProjectSettings& b,
                    const std::string& where = "root") {
    EXPECT_TRUE(a.Attributes() == b.Attributes()) << where;
    EXPECT_TRUE(a.ArrayAttributes() == b.ArrayAttributes()) << where;
    // The walk below advances both iterators together, so unequal counts have to end the call
    // here, or the second iterator would run past its end. The size check inside guards the
    // indexed loop in the same way.
    ASSERT_EQ(a.Children().size(), b.Children().size()) << where;
    auto ib = b.Children().begin();
    for (auto ia = a.Children().begin(); ia != a.Children().end(); ++ia, ++ib) {
        ASSERT_TRUE(ia->first == ib->first) << where;
        ASSERT_EQ(ia->second.size(), ib->second.size()) << where;
        for (std::size_t k = 0; k < ia->second.size(); ++k)
            ExpectSameTree(ia->second[k], ib->second[k], where + "/" + std::to_string(k));
    }
}

TEST(TaskFileReader, ExampleFileGivesItsTree) {
    const fs::path file = fs::path(TEST_DATA_DIR) / "fan_example.task";
    CQRDProjectSettings root;
    ASSERT_TRUE(root.LoadFromFile(file));
    ExpectExampleTree(root);
    EXPECT_EQ(root.ConfigDir(), fs::path(TEST_DATA_DIR).wstring());
    std::ifstream in(file.string(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CQRDProjectSettings from_text;
    // Widening byte by byte equals decoding only as long as the bytes are ASCII.
    ASSERT_TRUE(from_text.LoadFromText(std::wstring(bytes.begin(), bytes.end()).c_str()));
    ExpectExampleTree(from_text);
    EXPECT_TRUE(from_text.ConfigDir().empty());
}

TEST(TaskFileReader, EdgeCases) {
    struct Case {
        const char* name;
        std::wstring body;
        void (*check)(const CQRDProjectSettings&);
    };
    const Case cases[] = {
        {"tag without value", L"<Name>\n</settings>\n",
         [](const CQRDProjectSettings& n) { EXPECT_EQ(Scalar(n, L"Name"), L""); }},
        {"second attribute joins the value", L"<A value=\"1\" unit=\"m\">\n</settings>\n",
         [](const CQRDProjectSettings& n) { EXPECT_EQ(Scalar(n, L"A"), L"1\" unit=\"m"); }},
        {"line feed inside quotes", L"<Name value=\"abc\ndef\">\n<Next value=\"x\">\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             EXPECT_EQ(Scalar(n, L"Name"), L"");
             EXPECT_EQ(Scalar(n, L"Next"), L"x");
             // Both tags leave an entry, and the rest of the broken value leaves none.
             EXPECT_EQ(n.Attributes().size(), 2u);
         }},
        {"list closing word glued", L"<L size=\"2\">1 2</L>\n<Next value=\"x\">\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             EXPECT_EQ(List(n, L"L"), (std::vector<std::wstring>{L"1", L"2</L>"}));
             // After the counted words the reader takes one more word as the closing one, whatever
             // it says. The real closing tag is glued to the 2, so the opening of the next tag is
             // spent instead and Next is lost.
             EXPECT_EQ(Scalar(n, L"Next"), L"<missing>");
         }},
        {"empty list", L"<L size=\"0\"> </L>\n<N value=\"y\">\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             EXPECT_TRUE(List(n, L"L").empty());
             EXPECT_EQ(Scalar(n, L"N"), L"y");
         }},
        {"index beyond the list", L"<F index=\"2\">\n<X value=\"2\">\n</F>\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             // Index 2 needs three places, so 0 and 1 are filled with empty nodes.
             ASSERT_EQ(ChildCount(n, L"F"), 3u);
             EXPECT_TRUE(Child(n, L"F", 0).Attributes().empty());
             EXPECT_EQ(Scalar(Child(n, L"F", 2), L"X"), L"2");
         }},
        {"index marker inside a value", L"<A value=\"see index=\"0\"\">\n</A>\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             // The index marker counts wherever it stands in the tag, so this is a child element
             // and its value is not stored.
             EXPECT_EQ(ChildCount(n, L"A"), 1u);
             EXPECT_EQ(Scalar(n, L"A"), L"<missing>");
         }},
        {"end tag with a blank", L"<Fan index=\"0\">\n</Fan >\n<Y value=\"1\">\n</Fan>\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             const CQRDProjectSettings fan = Child(n, L"Fan", 0);
             // The blank keeps the tag from matching as an end tag. It is stored as a name without
             // a value, and the child stays open for Y.
             EXPECT_EQ(Scalar(fan, L"/Fan"), L"");
             EXPECT_EQ(Scalar(fan, L"Y"), L"1");
         }},
        {"same entry twice",
         L"<A index=\"0\">\n<P value=\"1\">\n</A>\n<A index=\"0\">\n<Q value=\"2\">\n</A>\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             ASSERT_EQ(ChildCount(n, L"A"), 1u);
             const CQRDProjectSettings a = Child(n, L"A", 0);
             // The second element with the same index replaces the first one whole; their contents
             // are not merged.
             EXPECT_EQ(Scalar(a, L"P"), L"<missing>");
             EXPECT_EQ(Scalar(a, L"Q"), L"2");
         }},
        {"list named twice appends",
         L"<L size=\"1\"> a </L>\n<L size=\"2\"> b c </L>\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             // Lists of the same name grow, whereas for scalars and children the later one wins.
             EXPECT_EQ(List(n, L"L"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
         }},
        {"scalar replaced", L"<S value=\"1\">\n<S value=\"2\">\n</settings>\n",
         [](const CQRDProjectSettings& n) { EXPECT_EQ(Scalar(n, L"S"), L"2"); }},
        {"negative size is a scalar", L"<L size=\"-1\" value=\"v\">\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             // A size below zero means no list, just as for a tag without the marker, where the
             // size reads as -1.
             EXPECT_EQ(Scalar(n, L"L"), L"v");
             EXPECT_EQ(List(n, L"L"), std::vector<std::wstring>{L"<missing>"});
         }},
        {"size without digits", L"<L size=\"\"> closing\n<N value=\"1\">\n</settings>\n",
         [](const CQRDProjectSettings& n) {
             // A size without digits reads as 0, so no word is stored and the word behind the tag
             // is spent as the closing one.
             EXPECT_TRUE(List(n, L"L").empty());
             EXPECT_EQ(Scalar(n, L"N"), L"1");
         }},
        {"tag spanning lines", L"<A\nvalue=\"x\">\n</settings>\n",
         [](const CQRDProjectSettings& n) { EXPECT_EQ(Scalar(n, L"A"), L"x"); }},
        {"CR LF line ends", L"<A value=\"x\">\r\n<L size=\"2\">\r\n1\r\n2\r\n</L>\r\n</settings>\r\n",
         [](const CQRDProjectSettings& n) {
             EXPECT_EQ(Scalar(n, L"A"), L"x");
             EXPECT_EQ(List(n, L"L"), (std::vector<std::wstring>{L"1", L"2"}));
         }},
        {"missing end tags read to the end", L"<F index=\"0\">\n<G index=\"0\">\n<X value=\"1\">",
         [](const CQRDProjectSettings& n) {
             // The end of the input closes whatever is open and keeps what was read so far.
             EXPECT_EQ(Scalar(Child(Child(n, L"F", 0), L"G", 0), L"X"), L"1");
         }},
        {"end of input inside a list", L"<L size=\"5\"> 1 2",
         [](const CQRDProjectSettings& n) {
             EXPECT_EQ(List(n, L"L"), (std::vector<std::wstring>{L"1", L"2"}));
         }},
        {"content after the root end", L"<A value=\"1\">\n</settings>\n<B value=\"2\">\n",
         [](const CQRDProjectSettings& n) { EXPECT_EQ(Scalar(n, L"B"), L"<missing>"); }},
        {"end of input in a tag", L"<A value=\"1",
         [](const CQRDProjectSettings& n) { EXPECT_EQ(Scalar(n, L"A"), L"1"); }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Load(c.body));
        // the same bytes from a file
        const std::wstring text = kHeader + c.body;
        CQRDProjectSettings from_file;
        // The bodies are ASCII, so narrowing each character gives the bytes of the same text in
        // UTF-8.
        ASSERT_TRUE(from_file.LoadFromFile(dir.Write("case.task", std::string(text.begin(), text.end()))));
        c.check(from_file);
    }
}

TEST(TaskFileReader, FewerThanTwoLinesGiveAnEmptyNode) {
    // The third text does have a line feed, but its tag stands on the second line and is skipped
    // with it.
    for (const wchar_t* text : {L"", L"one line <A value=\"1\">", L"one\n<A value=\"1\">"}) {
        CQRDProjectSettings node;
        // Present beforehand to show that the load succeeds and clears the node although it finds
        // nothing to store.
        node.SetString(L"Old", L"1");
        EXPECT_TRUE(node.LoadFromText(text));
        EXPECT_TRUE(node.Attributes().empty()) << text;
    }
}

TEST(TaskFileReader, LoadReplacesEarlierContent) {
    CQRDProjectSettings node = Load(L"<A value=\"1\">\n<L size=\"1\"> x </L>\n</settings>\n");
    ASSERT_TRUE(node.LoadFromText((kHeader + L"<B value=\"2\">\n</settings>\n").c_str()));
    EXPECT_EQ(Scalar(node, L"A"), L"<missing>");
    EXPECT_EQ(List(node, L"L"), std::vector<std::wstring>{L"<missing>"});
    EXPECT_EQ(Scalar(node, L"B"), L"2");
}

TEST(TaskFileReader, BadIndicesAreReadAndDropped) {
    // A negative index, one too large for an int and one just past the bound each drop their
    // element. The content is still read to the matching end tag, or After would be lost; inside
    // the list the two words that look like end tags count as words.
    CQRDProjectSettings node = Load(
        L"<F index=\"-1\">\n<X value=\"lost\">\n<G index=\"0\">\n</G>\n</F>\n"
        L"<F index=\"99999999999\">\n<L size=\"2\"> </F> </F> </L>\n</F>\n"
        L"<F index=\"1000001\">\n</F>\n"
        L"<After value=\"kept\">\n</settings>\n");
    EXPECT_EQ(ChildCount(node, L"F"), 0u);
    EXPECT_EQ(Scalar(node, L"After"), L"kept");
    EXPECT_EQ(Scalar(node, L"X"), L"<missing>");
    // the fixed bound needs a text long enough to pay for the padding
    CQRDProjectSettings at_bound = Load(std::wstring(250000, L'x') +
                                        L"<F index=\"1000000\">\n<X value=\"1\">\n</F>\n</settings>\n");
    // Places 0 to 1000000. At four entries per character the filler pays for 4 * 250000 = 1000000
    // empty ones.
    EXPECT_EQ(ChildCount(at_bound, L"F"), 1000001u);
}

TEST(TaskFileReader, PaddingBudgetBoundsMemory) {
    // each element would add a million empty entries under its own name
    std::wstring body;
    for (int k = 0; k < 5; ++k)
        body += L"<F" + std::to_wstring(k) + L" index=\"999999\">\n</F" + std::to_wstring(k) + L">\n";
    body += L"<Last value=\"1\">\n</settings>\n";
    CQRDProjectSettings node = Load(body);
    std::size_t total = 0;
    // Summed over all names, since a bound for each name alone would let five names add five
    // million entries.
    for (const auto& entry : node.Children()) total += entry.second.size();
    EXPECT_LE(total, 1000001u);
    EXPECT_EQ(Scalar(node, L"Last"), L"1");
}

// The empty entries of a load are bounded by four per ASCII character read up
// to the element's ">", the header lines included: 32 of them here.
TEST(TaskFileReader, PaddingIsBoundedByTheTextRead) {
    const std::size_t header = kHeader.size();
    // With 100 characters of filler the first tag ends after 32 + 100 + 15 = 147 characters, which
    // pay for 588 empty entries. Index 588 needs just that many and gives 589 children; index 589
    // needs one more and is dropped.
    const struct {
        const char* name;
        std::size_t filler;   // skipped characters ahead of the first tag
        bool wideFiller;      // the filler is "\u00E4", two bytes that are no ASCII
        int firstIndex;
        int secondIndex;      // -1: no second element
        std::size_t firstCount;
        std::size_t secondCount;
    } cases[] = {
        // <F index="N"> is 12 characters plus the digits of N
        {"at the bound", 100, false, int(4 * (32 + 100 + 15)), -1, 4 * (32 + 100 + 15) + 1, 0},
        {"one beyond", 100, false, int(4 * (32 + 100 + 15)) + 1, -1, 0, 0},
        {"a one-line text at 100,000", 0, false, 100000, -1, 0, 0},
        {"non-ASCII filler pays nothing", 100, true, 300, -1, 0, 0},
        {"non-ASCII filler, ASCII header", 100, true, int(4 * (32 + 15)), -1, 4 * (32 + 15) + 1, 0},
        // the second element, 17 characters of "\n</F>\n" and "<G index=\"N\">"
        // later, gets what the first left of the grown allowance
        {"the budget is shared", 0, false, 100, int(4 * (32 + 15 + 6 + 15)) - 100, 101,
         4 * (32 + 15 + 6 + 15) - 100 + 1},
        {"and spent once", 0, false, 100, int(4 * (32 + 15 + 6 + 15)) - 99, 101, 0},
    };
    // In the shared case the first element spends 100 of its 188. At the second the allowance has
    // grown to 4 * 68 = 272, which leaves 172: index 172 gives 173 children, index 173 gives none.
    for (const auto& c : cases) {
        std::wstring wide = c.wideFiller ? std::wstring(c.filler, L'\u00E4') : std::wstring(c.filler, L'x');
        std::string bytes;
        // The same filler as bytes: 100 wide characters turn into 200 bytes, none of which may pay
        // for an entry.
        for (std::size_t k = 0; k < c.filler; ++k) bytes += c.wideFiller ? "\xC3\xA4" : "x";
        std::string tail = "<F index=\"" + std::to_string(c.firstIndex) + "\">\n</F>\n";
        if (c.secondIndex >= 0) tail += "<G index=\"" + std::to_string(c.secondIndex) + "\">\n</G>\n";
        tail += "<Last value=\"1\">\n</settings>\n";
        const std::string header_bytes(kHeader.begin(), kHeader.end());
        const std::string file = header_bytes + bytes + tail;
        const std::wstring text = kHeader + wide + std::wstring(tail.begin(), tail.end());
        // The numbers in the table are built on this length.
        ASSERT_EQ(header, 32u);
        CQRDProjectSettings from_text;
        qrd::detail::ReadTaskText(from_text, text, L"");
        // a small buffer splits the text across many windows
        for (const std::size_t buffer : {std::size_t(7), qrd::detail::kTaskReadBuffer}) {
            CQRDProjectSettings from_bytes;
            std::stringbuf in(file);
            ASSERT_TRUE(qrd::detail::ReadTaskBytes(from_bytes, in, L"", {}, buffer));
            EXPECT_EQ(ChildCount(from_bytes, L"F"), c.firstCount) << c.name << " " << buffer;
            EXPECT_EQ(ChildCount(from_bytes, L"G"), c.secondCount) << c.name << " " << buffer;
            // A dropped element is still read to its end tag, so what follows it is found at the
            // right level.
            EXPECT_EQ(Scalar(from_bytes, L"Last"), L"1") << c.name;
        }
        EXPECT_EQ(ChildCount(from_text, L"F"), c.firstCount) << c.name;
        EXPECT_EQ(ChildCount(from_text, L"G"), c.secondCount) << c.name;
    }
}

TEST(TaskFileReader, NestingBeyondTheBoundIsDropped) {
    const int depth = 100000;  // far beyond the 256 levels kept
    std::wstring body;
    body.reserve(std::size_t(depth) * 24);
    for (int k = 0; k < depth; ++k) body += L"<N index=\"0\">";
    body += L"<Leaf value=\"deep\">";
    for (int k = 0; k < depth; ++k) body += L"</N>";
    body += L"<After value=\"1\">\n</settings>\n";
    CQRDProjectSettings node = Load(body);
    // The end tags of the dropped levels have to be matched as well, otherwise After would land
    // inside a child.
    EXPECT_EQ(Scalar(node, L"After"), L"1");
    // Steps down by pointer instead of copying, since each node holds its whole subtree. The tree
    // is not changed meanwhile, so the pointers stay valid.
    const CQRDProjectSettings* p = &node;
    int levels = 0;
    while (!p->Children().empty()) {
        p = &p->Children().begin()->second[0];
        ++levels;
    }
    EXPECT_EQ(levels, 255);  // the root is the first of the 256 levels
    EXPECT_EQ(Scalar(*p, L"Leaf"), L"<missing>");
}

TEST(TaskFileReader, ConfigDirExpansion) {
    // Only the exact placeholder at the very start is replaced, closing brace and case included.
    // Slashes behind it become the given separator, while the folder keeps its own, so the second
    // case mixes both kinds.
    const struct {
        const wchar_t* value;
        wchar_t separator;
        const wchar_t* expanded;
    } cases[] = {
        {L"${CONFIGDIR}/tables/a.txt", L'\\', L"C:\\work\\tables\\a.txt"},
        {L"${CONFIGDIR}/tables/a.txt", L'/', L"C:\\work/tables/a.txt"},
        {L"${configdir}/a.txt", L'\\', L"${configdir}/a.txt"},
        {L"x/${CONFIGDIR}", L'\\', L"x/${CONFIGDIR}"},
        {L"${CONFIGDIR}", L'\\', L"C:\\work"},
        {L"${CONFIGDIR", L'\\', L"${CONFIGDIR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qrd::detail::ExpandConfigDir(L"C:\\work", c.value, c.separator), c.expanded)
            << c.value;
    // Without a folder there is nothing to insert, so the value stays as written.
    EXPECT_EQ(qrd::detail::ExpandConfigDir(L"", L"${CONFIGDIR}/a", L'\\'), L"${CONFIGDIR}/a");
}

TEST(TaskFileReader, ConfigDirOfTheLoadedFile) {
    TempDir dir;
    const std::string body =
        "h1\nh2\n<T value=\"${CONFIGDIR}/tables/a.txt\">\n"
        "<L size=\"2\"> ${CONFIGDIR}/b x/${CONFIGDIR} </L>\n"
        "<F index=\"0\">\n<T value=\"${CONFIGDIR}\">\n</F>\n</settings>\n";
    const fs::path file = dir.Write("t.task", body);
    CQRDProjectSettings node;
    ASSERT_TRUE(node.LoadFromFile(file));
    const std::wstring folder = dir.path().wstring();
    EXPECT_EQ(node.ConfigDir(), folder);
    EXPECT_EQ(Scalar(node, L"T"), folder + L"/tables/a.txt");
    EXPECT_EQ(List(node, L"L"), (std::vector<std::wstring>{folder + L"/b", L"x/${CONFIGDIR}"}));
    // Values inside a child expand with the folder of the file, though the child itself records
    // none.
    const CQRDProjectSettings child = Child(node, L"F", 0);
    EXPECT_EQ(Scalar(child, L"T"), folder);
    EXPECT_TRUE(child.ConfigDir().empty());

    // text loaded later into the same node still expands with that folder
    ASSERT_TRUE(node.LoadFromText(L"h1\nh2\n<T value=\"${CONFIGDIR}/c\">\n</settings>\n"));
    EXPECT_EQ(Scalar(node, L"T"), folder + L"/c");
    CQRDProjectSettings fresh;
    ASSERT_TRUE(fresh.LoadFromText(L"h1\nh2\n<T value=\"${CONFIGDIR}/tables/a.txt\">\n</settings>\n"));
    EXPECT_EQ(Scalar(fresh, L"T"), L"${CONFIGDIR}/tables/a.txt");
}

TEST(TaskFileReader, BareFileNameLeavesNoDirectory) {
    TempDir dir;
    dir.Write("bare.task", "h1\nh2\n<T value=\"${CONFIGDIR}/a\">\n</settings>\n");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    CQRDProjectSettings node;
    // The result is checked only after the old working directory is back, because a failed ASSERT
    // leaves the function and the directory applies to the whole process.
    const bool loaded = node.LoadFromFile(fs::path("bare.task"));
    EXPECT_EQ(chdir(old), 0);
    ASSERT_TRUE(loaded);
    // The path has no folder part, so the placeholder stays although the file itself was found.
    EXPECT_TRUE(node.ConfigDir().empty());
    EXPECT_EQ(Scalar(node, L"T"), L"${CONFIGDIR}/a");
}

TEST(TaskFileReader, FailedLoadKeepsContentAndDirectory) {
    TempDir dir;
    CQRDProjectSettings node;
    ASSERT_TRUE(node.LoadFromFile(dir.Write("a.task", "h1\nh2\n<A value=\"1\">\n</settings>\n")));
    const std::wstring folder = node.ConfigDir();
    // a file that is not there, and a folder, which opens but cannot be read
    for (const fs::path& bad : {dir.path() / "other" / "missing.task", dir.path()}) {
        // Both failures must leave the earlier tree and folder alone, so the node may be replaced
        // only once the file has been read.
        EXPECT_FALSE(node.LoadFromFile(bad)) << bad;
        EXPECT_EQ(Scalar(node, L"A"), L"1");
        EXPECT_EQ(node.ConfigDir(), folder);
    }
}

TEST(TaskFileReader, EmptyFileGivesAnEmptyNode) {
    TempDir dir;
    CQRDProjectSettings node;
    node.SetString(L"Old", L"1");
    // An empty file is a successful load and replaces the content, in contrast to one that cannot
    // be read.
    EXPECT_TRUE(node.LoadFromFile(dir.Write("empty.task", "")));
    EXPECT_TRUE(node.Attributes().empty());
    EXPECT_TRUE(node.Children().empty());
}

// The byte 0xFF never occurs in valid UTF-8; it turns into one U+FFFD and the value goes on behind
// it. The literal is split there because a hex escape would take the b as a further digit.
TEST(TaskFileReader, Utf8IsDecoded) {
    TempDir dir;
    // a byte-order mark belongs to the skipped first line
    const std::string body =
        "\xEF\xBB\xBFh1\nh2\n<Name value=\"W\xC3\xA4rme \xE2\x82\xAC\">\n"
        "<Bad value=\"a\xFF" "b\">\n</settings>\n";
    CQRDProjectSettings node;
    ASSERT_TRUE(node.LoadFromFile(dir.Write("u.task", body)));
    EXPECT_EQ(Scalar(node, L"Name"), L"W\u00E4rme \u20AC");
    EXPECT_EQ(Scalar(node, L"Bad"), L"a\uFFFDb");
}

TEST(TaskFileReader, EntriesAfterALargeIndexAreKept) {
    // 2,500 skipped characters pay for the 9,999 empty entries ahead of A's
    CQRDProjectSettings node = Load(std::wstring(2500, L'x') +
        L"<A index=\"9999\">\n</A>\n<B index=\"1\">\n<X value=\"b\">\n</B>\n</settings>\n");
    // These are 9999 empty nodes and the element itself. Place 0 of B then draws on what is left
    // of the allowance.
    EXPECT_EQ(ChildCount(node, L"A"), 10000u);
    ASSERT_EQ(ChildCount(node, L"B"), 2u);
    EXPECT_EQ(Scalar(Child(node, L"B", 1), L"X"), L"b");
}

TEST(TaskFileReader, EveryRealEntryIsKeptBeyondThePaddingBound) {
    // 60 features of 50 items: far more real entries than the 100 empty ones allowed
    constexpr int kFeatures = 60;
    constexpr int kItems = 50;
    std::wstring text = kHeader + L"<Features index=\"0\">\n";
    for (int f = 0; f < kFeatures; ++f) {
        text += L"<Feature index=\"" + std::to_wstring(f) + L"\">\n";
        for (int i = 0; i < kItems; ++i)
            text += L"<Item index=\"" + std::to_wstring(i) + L"\">\n<V value=\"" +
                    std::to_wstring(f * kItems + i) + L"\">\n</Item>\n";
        text += L"</Feature>\n";
    }
    text += L"</Features>\n<Last value=\"1\">\n</settings>\n";
    qrd::detail::TaskReaderLimits limits;
    // Indices that arrive in order leave no gaps, so none of the 3000 items draws on this limit.
    limits.maxPaddingEntries = 100;
    CQRDProjectSettings node;
    qrd::detail::ReadTaskText(node, text, L"", limits);
    EXPECT_EQ(Scalar(node, L"Last"), L"1");
    const auto& features = node.Children().at(L"Features")[0].Children().at(L"Feature");
    ASSERT_EQ(features.size(), std::size_t(kFeatures));
    int seen = 0;
    // An item holds its own running number, such as 2 * 50 + 3 = 103 for item 3 of feature 2, so a
    // misplaced entry would show.
    for (int f = 0; f < kFeatures; ++f) {
        const auto& items = features[std::size_t(f)].Children().at(L"Item");
        ASSERT_EQ(items.size(), std::size_t(kItems)) << f;
        for (int i = 0; i < kItems; ++i, ++seen)
            EXPECT_EQ(Scalar(items[std::size_t(i)], L"V"), std::to_wstring(f * kItems + i));
    }
    EXPECT_EQ(seen, kFeatures * kItems);

    // the empty entries ahead of an index are still bounded
    CQRDProjectSettings padded;
    qrd::detail::ReadTaskText(padded, kHeader + L"<A index=\"100\">\n</A>\n<B index=\"101\">\n</B>\n"
                                                L"<C index=\"100\">\n</C>\n</settings>\n", L"", limits);
    EXPECT_EQ(ChildCount(padded, L"A"), 101u);
    EXPECT_EQ(ChildCount(padded, L"B"), 0u);
    EXPECT_EQ(ChildCount(padded, L"C"), 0u);
}

// Bytes read through buffers of every small size give the tree of the whole
// text decoded first: tags, words and UTF-8 sequences cut by a buffer's end
// are read as if whole.
TEST(TaskFileReader, BufferBoundariesChangeNothing) {
    const std::string bodies[] = {
        "<Gravitation value=\"1\">\n<Features_Fan index=\"0\">\n<Fan index=\"1\">\n"
        "<Name value=\"Fan \"B\" > C\">\n<Inlet_Faces_Keys size=\"3\"> 12 15 19 </Inlet_Faces_Keys>\n"
        "<Outlet_Faces_Keys size=\"0\"> </Outlet_Faces_Keys>\n</Fan>\n\n</Features_Fan>\n</settings>\n",
        "<Name value=\"abc\ndef\">\n<Next value=\"x\">\n<L size=\"2\">1 2</L>\n<N value=\"y\">\n",
        "<W\xC3\xA4rme value=\"\xE2\x82\xAC \xF0\x9F\x98\x80\">\n<L size=\"3\"> \xC3\xA9t\xC3\xA9 a\xFF" "b"
        " \xE2\x82 </L>\n<\xFF index=\"0\">\n<X value=\"\xC0\xBC\">\n</\xFE>\n<After value=\"1\">\n"
        "</settings>\n",
        "<A\nvalue=\"x\">\r\n<L size=\"2\">\r\n1\r\n2\r\n</L>\r\n<F index=\"0\">\n<G index=\"0\">\n"
        "<X value=\"1\">",
        "<L size=\"5\"> 1 2",
        "<A value=\"1",
        // long words, control characters inside words, blanks of every kind
        "<L size=\"5\"> 12345678901234567890 ab\x01" "cdefghijklmnop\x1F" "x\x7Fyz"
        " q\x80\x80\x80\x80\x80\x80\x80\x80\x80\xC3\xA9\t\v\f"
        "01234567\r\nlast </L>\n<N value=\"y\">\n",
    };
    for (const std::string& body : bodies) {
        // The two-byte character in the first line lets a buffer end inside a sequence even in the
        // skipped part.
        const std::string bytes = "h\xC3\xA9" "ader\nline two\n" + body;
        CQRDProjectSettings whole;
        qrd::detail::ReadTaskText(whole, qrd::detail::DecodeUtf8(bytes), L"");
        // A buffer of 1 puts a boundary between any two bytes, the next sizes shift the cuts along
        // tags and sequences, and 4096 holds each sample whole.
        for (std::size_t buffer : {1u, 2u, 3u, 5u, 64u, 4096u}) {
            SCOPED_TRACE(body.substr(0, 20) + " buffer " + std::to_string(buffer));
            // Built anew for each size, because reading uses the stream buffer up.
            std::stringbuf in(bytes);
            CQRDProjectSettings node;
            ASSERT_TRUE(qrd::detail::ReadTaskBytes(node, in, L"", {}, buffer));
            ExpectSameTree(node, whole);
        }
    }
    // an end tag whose bytes differ but decode the same closes the child
    CQRDProjectSettings node;
    // Both names decode to one U+FFFD, so they have to be compared after decoding. Compared by
    // bytes, the child would stay open and After would be stored in it.
    std::stringbuf in(std::string("h\nh\n<\xFF index=\"0\">\n</\xFE>\n<After value=\"1\">\n"));
    ASSERT_TRUE(qrd::detail::ReadTaskBytes(node, in, L""));
    EXPECT_EQ(Scalar(node, L"After"), L"1");
}

// Each malformed form gives one U+FFFD per maximal invalid subpart, and the
// decoding goes on at the next byte that can begin a sequence: in the shared
// decoder, in the toolkit's narrow text and in a task file's values.
TEST(TaskFileReader, Utf8IsDecodedStrictly) {
    // A new U+FFFD begins where a sequence becomes impossible. 0xC0 begins no valid sequence, so
    // it and the continuation byte after it give one each. E2 82 is a valid start of a three-byte
    // form, so those two bytes together give just one ahead of the A.
    const struct {
        const char* bytes;
        std::wstring units;
    } cases[] = {
        {"\xC0\xBC", L"\uFFFD\uFFFD"},                     // overlong "<"
        {"\xC0\x80", L"\uFFFD\uFFFD"},                     // overlong NUL
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                     // overlong "/"
        {"\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},           // overlong in three bytes
        {"\xF0\x80\x80\xAF", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // overlong in four bytes
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},           // surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF5\x80", L"\uFFFD\uFFFD"},
        {"\xC3\xC3\xA9", L"\uFFFD\u00E9"},                 // bad lead, valid next
        {"\xE2\x82\x41", L"\uFFFDA"},                      // cut three-byte form
        {"\xF0\x9F\x98x", L"\uFFFDx"},                     // cut four-byte form
        {"\x80\xBFz", L"\uFFFD\uFFFDz"},                   // lone continuations
        {"\xFE\xFF", L"\uFFFD\uFFFD"},
        {"\xE2\x82", L"\uFFFD"},                           // cut at the end
        {"\xC2\x80\xDF\xBF", L"\u0080\u07FF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD", L"\u0800\uD7FF\uE000\uFFFD"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", L"\U00010000\U0010FFFF"},
        {"abcdefgh\xC3\xA9ijklmnopq", L"abcdefgh\u00E9ijklmnopq"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(qrd::detail::DecodeUtf8(c.bytes), c.units);
        EXPECT_EQ(std::wstring(CQRDString(c.bytes).c_str()), c.units);
        CQRDProjectSettings node;
        ASSERT_TRUE(node.LoadFromFile(
            dir.Write("u.task", std::string("h1\nh2\n<V value=\"") + c.bytes + "\">\n</settings>\n")));
        EXPECT_EQ(Scalar(node, L"V"), c.units);
    }
}

// The markers are found as a plain search finds them, in tags made of marker
// pieces: overlapping, repeated, inside values, cut short.
TEST(TaskFileReader, MarkersAsAPlainSearchFindsThem) {
    const std::wstring pieces[] = {L"index=\"", L"size=\"", L"value=\"", L"=\"", L"\"", L"e",
                                   L"x",        L"12",      L"-3",       L" ",   L"\n", L"99999999999",
                                   L"ind",      L"alue"};
    // Takes the first marker and reads the number behind it as a stream does: leading blanks are
    // skipped, no digits give 0, and 99999999999 gives the largest int, 2147483647. Only a tag
    // without the marker gives the fallback.
    const auto marker_int = [](const std::wstring& tag, const wchar_t* marker, int fallback) {
        const std::size_t at = tag.find(marker);
        if (at == std::wstring::npos) return fallback;
        std::wistringstream in(tag.substr(at + std::wcslen(marker)));
        int value = 0;
        in >> value;
        return value;
    };
    // The value runs from behind the first marker, seven characters long, to the last quote on the
    // same line, so a second quoted attribute becomes part of it. If no quote follows, the rest of
    // the line is the value.
    const auto value_text = [](const std::wstring& tag) {
        const std::size_t at = tag.find(L"value=\"");
        if (at == std::wstring::npos) return std::wstring();
        std::wstring value = tag.substr(at + 7);
        value = value.substr(0, value.find(L'\n'));
        const std::size_t quote = value.rfind(L'"');
        return quote == std::wstring::npos ? value : value.substr(0, quote);
    };
    // The fixed seed gives the same 20000 tags on each run, so a failure can be repeated, and the
    // trace prints the tag concerned.
    std::mt19937 random(7);
    for (int k = 0; k < 20000; ++k) {
        std::wstring tag;
        // Zero to eight pieces, so an empty tag is possible too.
        const int count = static_cast<int>(random() % 9);
        for (int n = 0; n < count; ++n) tag += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(std::string(tag.begin(), tag.end()));
        // An absent index reads as 0 but an absent size as -1, because a size of 0 already stands
        // for an empty list.
        ASSERT_EQ(CQRDProjectSettings::ParseIndexAttribute(tag), marker_int(tag, L"index=\"", 0));
        ASSERT_EQ(CQRDProjectSettings::ParseSizeAttribute(tag), marker_int(tag, L"size=\"", -1));
        ASSERT_EQ(CQRDProjectSettings::ParseValueAttribute(tag, L""), value_text(tag));
    }
}

}  // namespace
