#pragma once
// What every reader answers on a task file, features and their parameters
// described: the record that a change to how the model is built must leave
// as it was.
#include <boost/make_shared.hpp>

#include <string>

#include "EveryReader.h"
#include "QRDToolkitTesting.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"

namespace qrd_test {

inline std::string DumpEveryReader(const std::wstring& taskFile) {
    qrd_toolkit_testing::SetLogCapture([](eQRDWrite2LogErrorCodes, const std::wstring&,
                                          qrd_log::ModuleMarker) {});
    DescribeFeatures() = true;
    const boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    std::string dump = "load " + std::to_string(project->LoadFromFile(taskFile.c_str())) + "\n";
    const Db db = boost::make_shared<FakeGeometryDatabase>();
    for (const NamedReader& reader : EveryReader())
        dump += std::string(reader.name) + " " + reader.call(*project, db) + "\n";
    DescribeFeatures() = false;
    qrd_toolkit_testing::ClearLogCapture();
    return dump;
}

}  // namespace qrd_test
