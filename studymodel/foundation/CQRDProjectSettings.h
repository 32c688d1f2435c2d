#pragma once
// A node of the attribute tree a task file is read into: scalar attributes,
// list attributes and child lists, each keyed by element name. Every value is
// text and is converted on each read. Nodes are plain values: a copy copies
// the whole sub-tree. The host writes nodes of its own through IQRDProjectSettings.
#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CQRDString.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CSolverBody.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/IQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"
#include "project/RegisterSolverFace.h"

namespace qrd::detail {
class TaskTreeBuilder;
}

class CQRDProjectSettings : public CQRDAPIBaseClass<CQRDProjectSettings>,
                            public IQRDProjectSettings {
public:
    typedef std::map<CQRDString, std::wstring, std::less<>> AttributeMap;
    typedef std::map<CQRDString, std::vector<std::wstring>, std::less<>> ArrayAttributeMap;
    typedef std::map<CQRDString, std::vector<CQRDProjectSettings>, std::less<>> ChildMap;

    // Switches the process's numeric locale to "C" when it is not already,
    // and restores it when this node is destroyed.
    CQRDProjectSettings();
    // Copies never take over the saved locale name and make no locale call.
    CQRDProjectSettings(const CQRDProjectSettings& other);
    CQRDProjectSettings(CQRDProjectSettings&& other) noexcept;
    CQRDProjectSettings& operator=(const CQRDProjectSettings& other);
    CQRDProjectSettings& operator=(CQRDProjectSettings&& other) noexcept;
    ~CQRDProjectSettings() override;

    // A new empty node owned by a shared pointer, its weak self pointer set.
    static boost::shared_ptr<CQRDProjectSettings> Create();

    // Setters: create the entry or replace it.
    void SetString(const wchar_t* name, const wchar_t* value);
    void SetBool(const wchar_t* name, bool value) override;
    void SetInt(const wchar_t* name, int value) override;
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void SetInt(const wchar_t* name, E value) {
        SetInt(name, static_cast<int>(value));
    }
    void SetDouble(const wchar_t* name, double value) override;
    // Grows the child list to index + 1 entries with empty nodes, then copies
    // node into entry index. A negative index changes nothing.
    void SetChild(const wchar_t* name, const CQRDProjectSettings& node, int index);
    // The list attribute becomes the values, each written as the scalar
    // setter writes it; an empty array leaves an empty list under the name.
    void SetIntArray(const wchar_t* name, const qrd_shared_array<int32_t>& values) override;
    void SetIntArray(const wchar_t* name, const std::vector<int>& values);
    void SetDoubleArray(const wchar_t* name, const qrd_shared_array<double>& values) override;

    // The host's view (IQRDProjectSettings). The nodes it hands back are ones
    // CreateSettings made; any other kind counts as null.
    boost::shared_ptr<IQRDProjectSettings> CreateSettings() override;
    void SetChild(const wchar_t* name, const boost::shared_ptr<IQRDProjectSettings>& node) override;
    void SetString(const wchar_t* name, const CQRDString& value) override;
    void SetChildList(const wchar_t* name,
                      const qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>& nodes) override;

    // Scalar getters: true when the attribute exists and converts.
    bool GetString(const wchar_t* name, CQRDString& out) const;
    bool GetString(const wchar_t* name, std::wstring& out) const;
    bool GetBool(const wchar_t* name, bool& out) const;
    bool GetStrictBool(const wchar_t* name, bool& out) const;
    bool GetInt(const wchar_t* name, int& out) const;
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    bool GetInt(const wchar_t* name, E& out) const {
        int value = 0;
        if (!GetInt(name, value)) return false;
        out = static_cast<E>(value);
        return true;
    }
    bool GetUInt(const wchar_t* name, unsigned int& out) const;
    bool GetChar(const wchar_t* name, char& out) const;
    bool GetDouble(const wchar_t* name, double& out) const;
    // NaN and values outside the int range do not convert.
    bool GetDoubleAsInt(const wchar_t* name, int& out) const;

    // List getters: the values converted before the first bad one stay.
    bool GetIntList(const wchar_t* name, std::vector<int>& out) const;
    bool GetUIntList(const wchar_t* name, std::vector<unsigned int>& out) const;
    bool GetCharList(const wchar_t* name, std::vector<char>& out) const;
    bool GetDoubleList(const wchar_t* name, std::vector<double>& out) const;
    bool GetBoolList(const wchar_t* name, std::vector<bool>& out) const;
    bool GetStringList(const wchar_t* name, std::vector<CQRDString>& out) const;
    bool GetStringList(const wchar_t* name, std::vector<std::wstring>& out) const;

    // Array getters: the array is touched only when the whole list converts.
    bool GetIntArray(const wchar_t* name, qrd_shared_array<int32_t>& out) const;
    bool GetDoubleArray(const wchar_t* name, qrd_shared_array<double>& out) const;
    bool GetStringArray(const wchar_t* name, qrd_shared_array<CQRDString>& out) const;
    bool GetBoolArray(const wchar_t* name, qrd_shared_array<bool>& out) const;

    bool GetSixDoubles(const wchar_t* name, double out[6]) const;

    bool GetChildren(const wchar_t* name, std::vector<CQRDProjectSettings>& out) const;
    bool GetChild(const wchar_t* name, CQRDProjectSettings& out, int index) const;

    // Selection readers, run on a feature's node. Both readers return 3 for a
    // null database and 0 otherwise.
    int ReadBodySelection(const boost::shared_ptr<IQRDGeometryDatabase>& database,
                          int featureIndex, bool askDatabase,
                          qrd::detail::SolverBodyMap& bodies) const;
    int ReadFaceSelection(const boost::shared_ptr<IQRDGeometryDatabase>& database,
                          int featureIndex, qrd::detail::SolverFaceList& faces,
                          const wchar_t* key, bool withBodies) const;
    // Appends the selected face ids, the excluded ones left out.
    void CollectFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& database,
                        qrd_shared_array<int32_t>& faceIds) const;

    // Loading replaces the whole content. A file that cannot be opened gives
    // false and leaves the node as it was.
    bool LoadFromFile(const boost::filesystem::path& path);
    bool LoadFromText(const wchar_t* text);

    // A value that starts with "${CONFIGDIR}" gets the directory in its place,
    // and then every "/" becomes the native separator.
    static std::wstring ExpandConfigDir(const std::wstring& directory, const std::wstring& value);
    static int ParseIndexAttribute(const std::wstring& tag);
    static int ParseSizeAttribute(const std::wstring& tag);
    static std::wstring ParseValueAttribute(const std::wstring& tag, const std::wstring& directory);

    const AttributeMap& Attributes() const { return m_attributes; }
    const ArrayAttributeMap& ArrayAttributes() const { return m_arrayAttributes; }
    const ChildMap& Children() const { return m_children; }
    const std::wstring& ConfigDir() const { return m_configDir; }
    const std::string& SavedNumericLocale() const { return m_savedNumericLocale; }

private:
    // The reader builds the tree straight into the maps.
    friend class qrd::detail::TaskTreeBuilder;
    // An empty node that makes no locale call: a load's scratch root.
    struct NoLocaleSwitch {};
    explicit CQRDProjectSettings(NoLocaleSwitch) {}
    void ClearContent();

    const std::wstring* FindAttribute(const wchar_t* name) const;
    const std::vector<std::wstring>* FindList(const wchar_t* name) const;
    template <typename T, typename Convert>
    bool ReadList(const wchar_t* name, std::vector<T>& out, Convert convert) const;

    AttributeMap m_attributes;
    ArrayAttributeMap m_arrayAttributes;
    ChildMap m_children;
    std::string m_savedNumericLocale;
    std::wstring m_configDir;
};

namespace qrd::detail {

// A list getter's values in a shared array; the array is left alone when the
// list is not there or does not read. The node's array getters are this.
template <class V, class T>
bool ListToArray(const CQRDProjectSettings& node,
                 bool (CQRDProjectSettings::*getList)(const wchar_t*, std::vector<V>&) const,
                 const wchar_t* name, qrd_shared_array<T>& out) {
    std::vector<V> values;
    if (!(node.*getList)(name, values)) return false;
    out.assign(values.begin(), values.end());
    return true;
}

// Whatever the list getter gives replaces the array's content: the values
// before the first that does not convert, none for a list that is not there.
template <class V, class T>
void ListPrefixToArray(const CQRDProjectSettings& node,
                       bool (CQRDProjectSettings::*getList)(const wchar_t*, std::vector<V>&) const,
                       const wchar_t* name, qrd_shared_array<T>& out) {
    std::vector<V> values;
    (node.*getList)(name, values);
    out.assign(values.begin(), values.end());
}

}  // namespace qrd::detail
