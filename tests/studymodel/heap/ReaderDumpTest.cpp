// Every reader on the sample project answers as recorded: statuses, counts,
// order, and each feature's parameters, defaults among them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ReaderDump.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A newline at the end of the text adds no empty last line, while empty lines in between are
    // kept: "a\n\nb\n" gives three.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ReaderDump, SampleProjectAnswersAsRecorded) {
    const std::string data = TEST_DATA_DIR;
    std::ifstream recorded_file(data + "/sample_project_readers.txt");
    ASSERT_TRUE(recorded_file) << "no record";
    const std::string recorded((std::istreambuf_iterator<char>(recorded_file)),
                               std::istreambuf_iterator<char>());
    const std::string task = data + "/sample_project.task";
    const std::string dump = qrd_test::DumpEveryReader(std::wstring(task.begin(), task.end()));
    const std::vector<std::string> want = Lines(recorded);
    const std::vector<std::string> got = Lines(dump);
    // Must stop the test on a mismatch, since the loop indexes both vectors by the size of the
    // first.
    ASSERT_EQ(got.size(), want.size());
    // EXPECT goes on after a difference, so one run lists every changed line.
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], want[k]) << "line " << k + 1;
}

}  // namespace
