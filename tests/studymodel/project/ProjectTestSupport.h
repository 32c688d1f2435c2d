#pragma once
// Task texts for the project's tests: a root element's body between the two
// header lines and the closing tag.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <string>

#include "project/IQRDProjectProperties.h"

inline std::wstring TaskText(const std::wstring& body) {
    return L"task of the project tests\nversion 1\n" + body + L"</settings>\n";
}

inline boost::shared_ptr<IQRDProjectProperties> LoadedProject(const std::wstring& body) {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    EXPECT_EQ(project->LoadFromText(TaskText(body).c_str()), 0);
    return project;
}

// One root attribute.
inline std::wstring Attribute(const std::wstring& key, const std::wstring& text) {
    return L"<" + key + L" value=\"" + text + L"\">\n";
}

// One element of a child list, around its body.
inline std::wstring Element(const std::wstring& name, int index, const std::wstring& body) {
    return L"<" + name + L" index=\"" + std::to_wstring(index) + L"\">\n" + body + L"</" + name +
           L">\n";
}
