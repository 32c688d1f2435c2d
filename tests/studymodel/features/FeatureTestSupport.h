#pragma once
// Support for the tests of feature classes: task texts read by the model's
// own reader, item nodes picked from them, features owned and queried as the
// project owns them, and the log records they write.
#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "QRDLog.h"
#include "features/CFeature.h"
#include "features/IQRDExcelParam.h"
#include "foundation/CQRDProjectSettings.h"

namespace qrd_test {

// --- task texts --------------------------------------------------------------

// The root node of a task text: the two header lines and the end tag are added.
CQRDProjectSettings LoadTask(const std::wstring& body);
// The root node of a file of tests/data.
CQRDProjectSettings LoadTaskFile(const std::string& name);
// Entry index of the item list inside the first entry of the collection, as
// the project picks a feature's node ("Features_Fan", "Fan", 0).
CQRDProjectSettings ItemNode(const CQRDProjectSettings& root, const wchar_t* collection,
                             const wchar_t* item, int index = 0);

// Pieces of task text, one element per line.
std::wstring Scalar(const std::wstring& name, const std::wstring& value);
std::wstring List(const std::wstring& name, std::initializer_list<std::wstring> values);
std::wstring Element(const std::wstring& name, int index, const std::wstring& body);
// Each body becomes the next entry of the list name.
std::wstring Elements(const std::wstring& name, std::initializer_list<std::wstring> bodies);
// One "ExcelParameter" body: its type, and its value and sub id when given.
std::wstring Param(int type, const std::wstring& value = L"", const std::wstring& subId = L"",
                   const std::wstring& more = L"");
// An "ExcelParameterCollection" of the given parameter bodies.
std::wstring ParamCollection(std::initializer_list<std::wstring> params);

// --- features ----------------------------------------------------------------

// Built and owned as the project does: one shared pointer, which also binds
// the object's weak self pointer.
template <class F, class... Args>
boost::shared_ptr<F> MakeFeature(const CQRDProjectSettings& node, Args&&... args) {
    return boost::make_shared<F>(node, std::forward<Args>(args)...);
}

// The interface query of the model: 0 and out filled, or 2.
template <class I, class Object>
int Query(Object& object, boost::shared_ptr<I>& out) {
    boost::any request(&out);
    return object.QueryInterface(request);
}

// The parameter keys of a feature, in map order: (type, sub id).
std::vector<std::pair<int, std::wstring>> ParamKeys(const CFeature& feature);
// The text a node-backed parameter stores under key: "<missing>" without it,
// "<not a node>" for another kind of parameter.
std::wstring StoredText(const boost::shared_ptr<IQRDExcelParam>& param, const wchar_t* key);

// What a getter answered, with its output written as text. Tests start
// outputs at sentinels, so what stays untouched and what is emptied both show.
struct Answer {
    int result;
    std::wstring output;
    bool operator==(const Answer& other) const {
        return result == other.result && output == other.output;
    }
};
std::ostream& operator<<(std::ostream& os, const Answer& answer);

inline std::wstring AsText(const CQRDString& text) { return text.c_str(); }
template <class T>
std::wstring AsText(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return AsText(static_cast<int>(value));
    } else {
        std::wostringstream out;
        out << value;
        return out.str();
    }
}

// An operation of interface I with one output, called on an object through I
// with the output starting at sentinel.
template <class Object, class I, class Out>
std::function<Answer(const Object&)> Reading(int (I::*op)(Out&) const, Out sentinel) {
    return [op, sentinel](const Object& object) {
        Out out = sentinel;
        const int result = (static_cast<const I&>(object).*op)(out);
        return Answer{result, AsText(out)};
    };
}

// --- log -----------------------------------------------------------------------

struct LogRecord {
    int level;
    std::wstring text;
    bool operator==(const LogRecord& other) const {
        return level == other.level && text == other.text;
    }
};

// Captures every log record while it lives and checks each came with the
// model's module marker.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& Records() const { return records_; }
    // Whether every record so far carried the model's marker.
    bool AllMarked() const { return allMarked_; }
    void Clear() { records_.clear(); }

private:
    std::vector<LogRecord> records_;
    bool allMarked_ = true;
};

}  // namespace qrd_test
