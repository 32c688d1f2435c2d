/*
 * Builds task text from small pieces, loads it through the model's reader, and looks into features
 * and parameters where their public interface does not reach. The text builders nest: scalars and
 * lists are the leaves, elements wrap them, and LoadTask closes the root. A failed load or lookup
 * is recorded as a test failure but does not stop the test, so callers still receive a node. Log
 * capture lasts exactly as long as its object, through a callback set in the constructor and
 * cleared in the destructor.
 */
#include "FeatureTestSupport.h"

#include <gtest/gtest.h>

#include <boost/filesystem/path.hpp>

#include "QRDToolkitTesting.h"
#include "features/CExcelParameter.h"
#include "features/QRDFeatureHelpers.h"

namespace qrd_test {

// EXPECT is used because the function returns a value; the ASSERT macros work only in functions
// returning void. The same holds for the two loaders below.
CQRDProjectSettings LoadTask(const std::wstring& body) {
    CQRDProjectSettings root;
    const std::wstring text = L"task header\nsecond header line\n" + body + L"</settings>\n";
    EXPECT_TRUE(root.LoadFromText(text.c_str()));
    return root;
}

CQRDProjectSettings LoadTaskFile(const std::string& name) {
    CQRDProjectSettings root;
    EXPECT_TRUE(root.LoadFromFile(boost::filesystem::path(TEST_DATA_DIR) / name)) << name;
    return root;
}

CQRDProjectSettings ItemNode(const CQRDProjectSettings& root, const wchar_t* collection,
                             const wchar_t* item, int index) {
    CQRDProjectSettings list;
    CQRDProjectSettings node;
    EXPECT_TRUE(root.GetChild(collection, list, 0)) << collection;
    EXPECT_TRUE(list.GetChild(item, node, index)) << item << " " << index;
    return node;
}

// Values go in unescaped, so they must not contain a quote. Unlike List and Element, a scalar has
// no end tag.
std::wstring Scalar(const std::wstring& name, const std::wstring& value) {
    return L"<" + name + L" value=\"" + value + L"\">\n";
}

std::wstring List(const std::wstring& name, std::initializer_list<std::wstring> values) {
    std::wstring text = L"<" + name + L" size=\"" + std::to_wstring(values.size()) + L"\">";
    for (const std::wstring& v : values) text += L" " + v;
    return text + L" </" + name + L">\n";
}

std::wstring Element(const std::wstring& name, int index, const std::wstring& body) {
    return L"<" + name + L" index=\"" + std::to_wstring(index) + L"\">\n" + body + L"</" + name +
           L">\n";
}

// Numbers the entries from 0 in the order given, so three bodies get the indices 0, 1 and 2.
std::wstring Elements(const std::wstring& name, std::initializer_list<std::wstring> bodies) {
    std::wstring text;
    int index = 0;
    for (const std::wstring& body : bodies) text += Element(name, index++, body);
    return text;
}

// An empty value or sub id leaves its line out altogether, so this cannot write a line that is
// present but empty. Param(1037) yields the type line alone.
std::wstring Param(int type, const std::wstring& value, const std::wstring& subId,
                   const std::wstring& more) {
    std::wstring body = Scalar(L"ExcelParameterType", std::to_wstring(type));
    if (!value.empty()) body += Scalar(L"ExcelParameterValue", value);
    if (!subId.empty()) body += Scalar(L"ExcelParameterLinkedSubId", subId);
    return body + more;
}

std::wstring ParamCollection(std::initializer_list<std::wstring> params) {
    return Element(L"ExcelParameterCollection", 0, Elements(L"ExcelParameter", params));
}

namespace {

// Reaches the protected map through a pointer to member named by a derived
// class, which the language allows for any CFeature.
struct ParamMapPeek : CFeature {
    // Returns a reference into the feature, valid only while the feature lives.
    static const ExcelParamMap& Of(const CFeature& feature) {
        return feature.*(&ParamMapPeek::m_excelParams);
    }
};

// The same for a parameter's node.
struct ParamNodePeek : CExcelParameter {
    static const CQRDProjectSettings& Of(const CExcelParameter& param) {
        return param.*(&ParamNodePeek::m_node);
    }
};

}  // namespace

std::wstring StoredText(const boost::shared_ptr<IQRDExcelParam>& param, const wchar_t* key) {
    // A null param also ends up as "<not a node>", since casting a null pointer gives null.
    const CExcelParameter* node_backed = dynamic_cast<const CExcelParameter*>(param.get());
    if (!node_backed) return L"<not a node>";
    std::wstring text = L"<missing>";
    // Relies on GetString leaving text alone when the key is absent.
    ParamNodePeek::Of(*node_backed).GetString(key, text);
    return text;
}

// A type with two sub ids yields two entries, so the size counts parameters and not types.
std::vector<std::pair<int, std::wstring>> ParamKeys(const CFeature& feature) {
    std::vector<std::pair<int, std::wstring>> keys;
    for (const auto& [type, ofType] : ParamMapPeek::Of(feature))
        for (const auto& entry : ofType) keys.emplace_back(type, entry.first.c_str());
    return keys;
}

std::ostream& operator<<(std::ostream& os, const Answer& answer) {
    return os << answer.result << " / " << CQRDStringA(answer.output.c_str()).c_str();
}

LogCapture::LogCapture() {
    // The callback holds this, so the object must stay in place until the destructor clears the
    // hook. Markers are compared by address, and one foreign marker turns allMarked_ false for
    // good; Clear does not reset it.
    qrd_toolkit_testing::SetLogCapture(
        [this](eQRDWrite2LogErrorCodes level, const std::wstring& text,
               qrd_log::ModuleMarker module) {
            records_.push_back({static_cast<int>(level), text});
            if (module != &LogModuleMarker) allMarked_ = false;
        });
}

LogCapture::~LogCapture() { qrd_toolkit_testing::ClearLogCapture(); }

}  // namespace qrd_test
