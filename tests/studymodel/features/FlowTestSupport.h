#pragma once
// Support for the tests of the flow-domain features: item nodes from small
// task texts, features handed out as the project hands them out, getter
// tables with the log lines each call must write, and the interface query
// seen from any interface of an object.
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FeatureTestSupport.h"
#include "edb/CRadiationPattern.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

namespace flow_test {

using qrd_test::Answer;

// The first item of a one-item collection, as the project picks it.
inline CQRDProjectSettings ItemOf(const wchar_t* collection, const wchar_t* item,
                                  const std::wstring& body) {
    using qrd_test::Element;
    return qrd_test::ItemNode(qrd_test::LoadTask(Element(collection, 0, Element(item, 0, body))),
                              collection, item);
}

// Built by the class F and handed out as its interface I, with no geometry
// database, as the project does.
template <class F, class I>
boost::shared_ptr<I> HandOut(const CQRDProjectSettings& node) {
    return qrd_test::MakeFeature<F>(node, boost::shared_ptr<IQRDGeometryDatabase>());
}

inline std::wstring NotFound(const std::wstring& key) {
    return L"Attribute " + key + L" was not found in task file";
}
inline std::wstring NotFoundOrEmpty(const std::wstring& key) {
    return NotFound(key) + L" or is empty";
}

template <class T>
std::wstring ArrayText(const qrd_shared_array<T>& values) {
    std::wstring text = L"[";
    for (typename qrd_shared_array<T>::size_type i = 0; i < values.size(); ++i)
        text += (i ? L" " : L"") + qrd_test::AsText(values[i]);
    return text + L"]";
}

template <std::size_t N>
std::wstring NumbersText(const double (&values)[N]) {
    std::wstring text;
    for (std::size_t i = 0; i < N; ++i) text += (i ? L" " : L"") + qrd_test::AsText(values[i]);
    return text;
}

// The pattern interface of a feature, asked for as the caller asks for it,
// and its two getters as text; outputs start at sentinels ("[9]", "[8]").
template <class Object>
Answer PatternUuid(Object& feature) {
    boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
    if (qrd_test::Query(feature, pattern) != 0) return {-1, L"no pattern"};
    CQRDString uuid(L"sentinel");
    const int result = pattern->GetRadiationPatternUUID(uuid);
    return {result, uuid.c_str()};
}
template <class Object>
Answer PatternTable(Object& feature) {
    boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
    if (qrd_test::Query(feature, pattern) != 0) return {-1, L"no pattern"};
    qrd_shared_array<double> x, y;
    x.push_back(9.0);
    y.push_back(8.0);
    const int result = pattern->GetRadiationPatternTable(x, y);
    return {result, ArrayText(x) + L" " + ArrayText(y)};
}

// One call of a getter through the handed-out interface: what it answers, and
// the one level-2 line it writes (none when log is empty).
template <class I>
struct GetterCase {
    const char* name;
    std::function<Answer(const I&)> op;
    std::wstring body;
    Answer expected;
    std::wstring log;
};

template <class F, class I>
void CheckGetters(const wchar_t* collection, const wchar_t* item,
                  const std::vector<GetterCase<I>>& cases) {
    for (const GetterCase<I>& c : cases) {
        SCOPED_TRACE(c.name);
        const boost::shared_ptr<I> feature = HandOut<F, I>(ItemOf(collection, item, c.body));
        qrd_test::LogCapture log;
        EXPECT_EQ(c.op(*feature), c.expected);
        std::vector<qrd_test::LogRecord> expected;
        if (!c.log.empty()) expected.push_back({2, c.log});
        ASSERT_EQ(log.Records().size(), expected.size());
        if (!expected.empty()) {
            EXPECT_EQ(log.Records()[0].level, 2);
            EXPECT_EQ(log.Records()[0].text, c.log);
        }
        EXPECT_TRUE(log.AllMarked());
    }
}

// --- interface query ----------------------------------------------------------

// What a query for I from any interface of an object gives: the result, and
// the IQRDUnknown that the answer itself reports (null when not answered).
struct QueryAnswer {
    int result;
    const IQRDUnknown* identity;
    long owners;  // the answer's use count
};

template <class I>
QueryAnswer Ask(IQRDUnknown& from) {
    boost::shared_ptr<I> out;
    const int result = qrd_test::Query<I>(from, out);
    if (result != 0 || !out) return {result, nullptr, 0};
    boost::shared_ptr<IQRDUnknown> unknown;
    IQRDUnknown& again = *out;
    if (qrd_test::Query<IQRDUnknown>(again, unknown) != 0) return {-1, nullptr, 0};
    return {result, unknown.get(), out.use_count()};
}

typedef QueryAnswer (*Asker)(IQRDUnknown&);

struct QueryExpectation {
    const char* interfaceName;
    Asker ask;
    int result;
};

// Every listed query gives its result; each answer reports the same
// IQRDUnknown as the object's own, and shares the object's ownership.
inline void CheckQueries(IQRDUnknown& from, const std::vector<QueryExpectation>& expectations) {
    const QueryAnswer self = Ask<IQRDUnknown>(from);
    ASSERT_EQ(self.result, 0);
    for (const QueryExpectation& e : expectations) {
        SCOPED_TRACE(e.interfaceName);
        const QueryAnswer answer = e.ask(from);
        EXPECT_EQ(answer.result, e.result);
        if (e.result != 0) continue;
        EXPECT_EQ(answer.identity, self.identity);
        EXPECT_GE(answer.owners, 2);
    }
}

template <class I>
QueryExpectation Answers(const char* name) {
    return {name, &Ask<I>, 0};
}
template <class I>
QueryExpectation Refuses(const char* name) {
    return {name, &Ask<I>, 2};
}

}  // namespace flow_test
