#pragma once
// A project that answers the database getters over the sections of a task
// text, as the project does, and counts the calls.
#include <boost/shared_ptr.hpp>

#include <vector>

#include "FakeProject.h"
#include "edb/EDBCollections.h"
#include "foundation/CQRDProjectSettings.h"

class FakeProjectProperties : public FakeProject {
public:
    explicit FakeProjectProperties(const CQRDProjectSettings& root) {
        RootSettings() = root;
        getDBSolids = [this](boost::shared_ptr<IQRDEDBSolids>& solids) {
            ++solidsCalls;
            return Section<CSolids>(L"DB_Solids", solids);
        };
        getDBPCBs = [this](boost::shared_ptr<IQRDEDBPCBs>& pcbs) {
            ++pcbsCalls;
            return Section<CPCBs>(L"DB_PCBs", pcbs);
        };
    }

    int solidsCalls = 0;
    int pcbsCalls = 0;

private:
    template <class Collection, class I>
    int Section(const wchar_t* key, boost::shared_ptr<I>& out) {
        std::vector<CQRDProjectSettings> sections;
        if (!RootSettings().GetChildren(key, sections) || sections.empty()) return 20;
        out = qrd::detail::MakeCollection<Collection>(sections.front());
        return 0;
    }
};
