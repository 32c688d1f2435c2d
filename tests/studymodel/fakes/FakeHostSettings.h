/*
 * Flattens each settings write into one map from name to text, so that a test can compare plain
 * strings. A second write under a name replaces the first, and children and arrays leave only a
 * fixed marker, so their contents cannot be checked here.
 */
#pragma once
// The host's own implementation of the settings interface: it records what is
// written and is not a node of the model.
#include <boost/make_shared.hpp>

#include <map>
#include <string>

#include "foundation/IQRDProjectSettings.h"

class FakeHostSettings : public IQRDProjectSettings {
public:
    // The new object has a map of its own; what is written to it does not appear in this one.
    boost::shared_ptr<IQRDProjectSettings> CreateSettings() override {
        return boost::make_shared<FakeHostSettings>();
    }
    void SetChild(const wchar_t* name, const boost::shared_ptr<IQRDProjectSettings>&) override {
        written[name] = L"<child>";
    }
    void SetBool(const wchar_t* name, bool value) override { written[name] = value ? L"1" : L"0"; }
    void SetDouble(const wchar_t* name, double value) override {
        // std::to_wstring prints six decimals: 0.5 is recorded as "0.500000", and 1e-7 as
        // "0.000000".
        written[name] = std::to_wstring(value);
    }
    void SetInt(const wchar_t* name, int value) override { written[name] = std::to_wstring(value); }
    void SetString(const wchar_t* name, const CQRDString& value) override {
        written[name] = value.c_str();
    }
    void SetChildList(const wchar_t* name,
                      const qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>&) override {
        written[name] = L"<children>";
    }
    void SetDoubleArray(const wchar_t* name, const qrd_shared_array<double>&) override {
        written[name] = L"<doubles>";
    }
    void SetIntArray(const wchar_t* name, const qrd_shared_array<int32_t>&) override {
        written[name] = L"<ints>";
    }

    std::map<std::wstring, std::wstring> written;
};
