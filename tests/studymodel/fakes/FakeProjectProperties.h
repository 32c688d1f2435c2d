#pragma once
// A project that answers the database getters over the sections of a task
// text, as the project does, and counts the calls.
#include <boost/shared_ptr.hpp>

#include <vector>

#include "edb/EDBCollections.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "project/IQRDProjectProperties.h"

class FakeProjectProperties : public IQRDProjectProperties,
                              public CQRDAPIBaseClass<FakeProjectProperties> {
public:
    explicit FakeProjectProperties(const CQRDProjectSettings& root) : root_(root) {}

    int QueryInterface(boost::any& request) override {
        return AnswerQuery<IQRDProjectProperties>(this, request);
    }
    int GetDBSolids(boost::shared_ptr<IQRDEDBSolids>& solids) override {
        ++solidsCalls;
        return Section<CSolids>(L"DB_Solids", solids);
    }
    int GetDBPCBs(boost::shared_ptr<IQRDEDBPCBs>& pcbs) override {
        ++pcbsCalls;
        return Section<CPCBs>(L"DB_PCBs", pcbs);
    }

    int solidsCalls = 0;
    int pcbsCalls = 0;

private:
    template <class Collection, class I>
    int Section(const wchar_t* key, boost::shared_ptr<I>& out) const {
        std::vector<CQRDProjectSettings> sections;
        if (!root_.GetChildren(key, sections) || sections.empty()) return 20;
        out = qrd::detail::MakeCollection<Collection>(sections.front());
        return 0;
    }

    CQRDProjectSettings root_;
};
