/*
 * Wraps readers of a project in calls of one shape and turns each answer into text. EveryReader
 * builds the table: Read and ReadOfStudy take a pointer to member and are chosen by its parameter
 * list, and lambdas serve the remaining signatures. A call makes its own empty outputs, hands them
 * to the reader, and joins the status and sizes from Said with the text from Describe where
 * features are returned. Describe adds nothing until the flag behind DescribeFeatures is set, so a
 * caller who wants the long form sets it before the calls and clears it afterwards.
 */
#pragma once
// Every reader of the project interface that builds something from the tree,
// called with plain arguments; each call returns a line that says what it
// answered (status and the sizes of its outputs).
#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CQRDString.h"
// The interfaces of what the readers hand out, for their descriptions.
#include "edb/EDBCollections.h"
#include "features/C1DHTChain.h"
#include "features/CBatteryFeature.h"
#include "features/CBoundaryCondition.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CFEMFeatures.h"
#include "features/CFan.h"
#include "features/CInitialCondition.h"
#include "features/CLed.h"
#include "features/CLocalMeshFeature.h"
#include "features/CNetworkAsmFeature.h"
#include "features/CPorousFeature.h"
#include "features/CROMFeatures.h"
#include "features/CRadiationBC.h"
#include "features/CRegion.h"
#include "features/CResultsTranslationBC.h"
#include "features/CSource.h"
#include "features/CTracerStudy.h"
#include "features/CUNMNA.h"
#include "features/IQRDGoal.h"
#include "features/IQRDFeature.h"
#include "project/IQRDProjectProperties.h"

namespace qrd_test {

typedef IQRDProjectProperties P;
typedef boost::shared_ptr<IQRDGeometryDatabase> Db;
// One type for closures over readers of many signatures, so that they can sit in one vector. The
// project comes by non-const reference, since the wrapped operations are not const.
typedef std::function<std::string(P&, const Db&)> ReaderCall;

struct NamedReader {
    // Not owned. The table gives string literals, which live as long as the program; a name built
    // at run time would have to outlive the entry.
    const char* name;
    ReaderCall call;
};

template <class... Sizes>
std::string Said(int status, const Sizes&... sizes) {
    // The fold over the comma operator keeps the order of the arguments: Said(0, 3, 2) gives "0 3
    // 2". Without sizes the line is the status alone.
    std::string line = std::to_string(status);
    ((line += " " + std::to_string(sizes)), ...);
    return line;
}

template <class T>
using Array = qrd_shared_array<boost::shared_ptr<T>>;

// Set to describe every feature a reader hands out: its name, GUID and each
// parameter a feature answers for the types below 2000, in type order.
inline bool& DescribeFeatures() {
    // An inline function has one such static for the whole program, so a flag set in one source
    // file is seen by the readers called from another. It starts false, which gives the short
    // lines.
    static bool describe = false;
    return describe;
}

inline std::string Narrow(const CQRDString& text) {
    // The CQRDStringA temporary lives to the end of this expression, so its characters are copied
    // into the std::string before they go away.
    return std::string(CQRDStringA(text.c_str()).c_str());
}

// Writes the status of GetValue, the value, the dependency, the type and the linked sub id. A
// status of 0 with value 1.5, dependency -1, type 0 and no sub id gives "0:1.5/-1/0/". The
// statuses of the other getters are not written.
inline std::string DescribeParam(const boost::shared_ptr<IQRDExcelParam>& param) {
    if (!param) return "null";
    // Each output starts at a fixed value, here and below, so a getter that leaves its argument
    // alone gives the same text on every run and not whatever was on the stack.
    double value = 0;
    const int has = param->GetValue(value);
    int dependency = -1;
    param->GetDependencyType(dependency);
    HVParameterType type{};
    param->GetType(type);
    CQRDString subId;
    param->GetLinkedSubId(subId);
    // Room for the longest case: three ints of 11 characters, a double of 24 and four separators
    // make 61, plus the terminator. The sub id has no such bound, so it is appended outside the
    // buffer.
    char text[96];
    // 17 significant digits tell any two different finite doubles apart, so a change in the last
    // bit shows in the text: 0.1 is written as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%d:%.17g/%d/%d/", has, value, dependency, static_cast<int>(type));
    return text + Narrow(subId);
}

template <class F>
std::string Describe(const Array<F>& features) {
    // Leaves before any feature is touched, so callers that want only statuses and sizes, such as
    // the heap test, cause no parameter queries.
    if (!DescribeFeatures()) return "";
    std::string text;
    for (const boost::shared_ptr<F>& feature : features) {
        text += "\n  [";
        // The cast gives null for a null pointer and for a class without this interface. Such an
        // entry still gets its line, with empty brackets, so the number of lines matches the size
        // of the array.
        if (const auto* named = dynamic_cast<const qrd_task_file::IQRDFeature*>(feature.get())) {
            CQRDString name, guid;
            named->GetName(name);
            named->GetGUID(guid);
            // a feature the project makes up without a name gets a new GUID each call
            text += Narrow(name) + " " + (name.IsEmpty() ? std::string("<made>") : Narrow(guid));
        }
        text += "]";
        if (const auto* params = dynamic_cast<const IQRDParamCollFeature*>(feature.get())) {
            for (int type = 0; type < 2000; ++type) {
                // A new pointer for each type, so what was found for one type cannot be reported
                // again under the next.
                boost::shared_ptr<IQRDExcelParam> param;
                // Types with another status are left out of the text. If the status is 0 but no
                // object came back, the type is still listed, as "null".
                if (params->GetExcelParam(type, L"", param) == 0)
                    text += " " + std::to_string(type) + "=" + DescribeParam(param);
            }
        }
    }
    return text;
}
typedef Array<IQRDSlvFace> Faces;
typedef Array<IQRDSlvBody> Bodies;

// The database first or the array first, with faces or without.
template <class F>
ReaderCall Read(int (P::*get)(const Db&, Array<F>&)) {
    // The closure keeps a copy of the member pointer, so the call can be stored and used after
    // Read returns. The array is new on every call, so its size counts what this one call
    // delivered and nothing from an earlier one.
    return [get](P& p, const Db& db) {
        Array<F> f;
        const int status = (p.*get)(db, f);
        return Said(status, f.size()) + Describe(f);
    };
}
template <class F>
ReaderCall Read(int (P::*get)(Array<F>&, const Db&)) {
    return [get](P& p, const Db& db) {
        Array<F> f;
        const int status = (p.*get)(f, db);
        return Said(status, f.size()) + Describe(f);
    };
}
// For readers with one extra array of faces, whose size becomes the third number of the line.
// Readers with more outputs, such as GetFans, do not match and have a lambda in the table.
template <class F>
ReaderCall Read(int (P::*get)(const Db&, Array<F>&, Faces&)) {
    return [get](P& p, const Db& db) {
        Array<F> f;
        Faces faces;
        const int status = (p.*get)(db, f, faces);
        return Said(status, f.size(), faces.size()) + Describe(f);
    };
}
template <class F>
ReaderCall Read(int (P::*get)(Array<F>&)) {
    // The database is unused but stays in the parameter list, because every entry must fit
    // ReaderCall.
    return [get](P& p, const Db&) {
        Array<F> f;
        const int status = (p.*get)(f);
        return Said(status, f.size()) + Describe(f);
    };
}
template <class F>
ReaderCall Read(int (P::*get)(int, Array<F>&)) {
    return [get](P& p, const Db&) {
        Array<F> f;
        // The leading int is fixed at 0, as it is in the lambdas for surface and volume goals.
        const int status = (p.*get)(0, f);
        return Said(status, f.size()) + Describe(f);
    };
}
template <class T>
ReaderCall Read(int (P::*get)(boost::shared_ptr<T>&)) {
    return [get](P& p, const Db&) {
        boost::shared_ptr<T> out;
        const int status = (p.*get)(out);
        // A single object has no size, so 1 stands for an object and 0 for a null pointer: a
        // status of 0 with nothing handed out reads "0 0".
        return Said(status, out ? 1 : 0);
    };
}
template <class T>
ReaderCall Read(int (P::*get)(const Db&, boost::shared_ptr<T>&)) {
    return [get](P& p, const Db& db) {
        boost::shared_ptr<T> out;
        const int status = (p.*get)(db, out);
        return Said(status, out ? 1 : 0);
    };
}
// Not a template, so it needs inline to be defined in a header that several source files include.
// The array holds plain ints, which the overloads for arrays of shared pointers do not match, and
// only their number is written.
inline ReaderCall Read(int (P::*get)(const Db&, qrd_shared_array<int>&)) {
    return [get](P& p, const Db& db) {
        qrd_shared_array<int> ids;
        const int status = (p.*get)(db, ids);
        return Said(status, ids.size());
    };
}
template <class F>
ReaderCall ReadOfStudy(int (P::*get)(const Db&, const wchar_t*, Array<F>&)) {
    return [get](P& p, const Db& db) {
        Array<F> f;
        // Readers of this shape take a text between the database and the array. It is the same
        // empty text for each of them, so their lines differ only by what the project holds.
        const int status = (p.*get)(db, L"", f);
        return Said(status, f.size()) + Describe(f);
    };
}
// The additional parameter for bodies selects this overload. The bodies are counted after the
// features and are not described.
template <class F>
ReaderCall ReadOfStudy(int (P::*get)(const Db&, const wchar_t*, Array<F>&, Bodies&)) {
    return [get](P& p, const Db& db) {
        Array<F> f;
        Bodies bodies;
        const int status = (p.*get)(db, L"", f, bodies);
        return Said(status, f.size(), bodies.size()) + Describe(f);
    };
}

// The order here is the order of the lines in the dump, and each name opens its line. The dump is
// compared with a recorded file line by line, so adding, renaming or moving an entry changes what
// that file must hold. A reader whose signature fits neither Read nor ReadOfStudy needs a lambda.
inline std::vector<NamedReader> EveryReader() {
    return {
        {"BoundaryConditions", Read(&P::GetBoundaryConditions)},
        {"PeltierElements", Read(&P::GetPeltierElements)},
        {"ContactResistances", Read(&P::GetContactResistances)},
        {"HeatPipes", Read(&P::GetHeatPipes)},
        {"ElectricalContacts",
         [](P& p, const Db& db) {
             Array<IQRDElectricalContactFeature> f;
             Faces faces;
             Bodies bodies;
             const int status = p.GetElectricalContacts(db, f, faces, bodies);
             // The sizes follow the order of the reader's own outputs: features, faces, bodies.
             return Said(status, f.size(), faces.size(), bodies.size()) + Describe(f);
         }},
        {"PerforatedPlates", Read(&P::GetPerforatedPlates)},
        {"Fans",
         [](P& p, const Db& db) {
             Array<IQRDFan> f;
             // Two arrays of the same type, counted apart: with 2 faces in and 1 out the line ends
             // in "2 1", so an exchange of the two would show.
             Faces in, out;
             const int status = p.GetFans(db, f, in, out);
             return Said(status, f.size(), in.size(), out.size()) + Describe(f);
         }},
        {"Regions", Read(&P::GetRegions)},
        {"SurfaceSources", Read(&P::GetSurfaceSources)},
        {"InitialConditions",
         [](P& p, const Db& db) {
             Array<IQRDInitialCondition> f;
             Bodies bodies;
             Faces faces;
             const int status = p.GetInitialConditions(db, false, f, bodies, faces);
             // Bodies come before faces here, the reverse of the electrical contacts, because this
             // reader takes them in that order.
             return Said(status, f.size(), bodies.size(), faces.size()) + Describe(f);
         }},
        {"ZoomingBCs", Read(&P::GetZoomingBCs)},
        {"VolumeSources",
         [](P& p, const Db& db) {
             Array<IQRDVolumeSource> f;
             Bodies bodies;
             const int status = p.GetVolumeSources(db, false, f, bodies);
             return Said(status, f.size(), bodies.size()) + Describe(f);
         }},
        {"PorousFeatures",
         [](P& p, const Db& db) {
             Array<IQRDPorousFeature> f;
             qrd_shared_array<CQRDString> guids;
             Bodies bodies;
             const int status = p.GetPorousFeatures(db, f, guids, bodies);
             // The GUID texts are counted but not written. Their number stands between that of the
             // features and that of the bodies.
             return Said(status, f.size(), guids.size(), bodies.size()) + Describe(f);
         }},
        {"LEDs", Read(&P::GetLEDs)},
        {"AmbientParameters", Read(&P::GetAmbientParameters)},
        {"ConvergenceOptions", Read(&P::GetConvergenceOptions)},
        {"FlowOpeningFaceIds", Read(&P::GetFlowOpeningFaceIds)},
        {"FlowOpeningFaces",
         [](P& p, const Db& db) {
             qrd_shared_array<boost::shared_ptr<IQRDTopolFace>> faces;
             const int status = p.GetFlowOpeningFaces(db, faces);
             return Said(status, faces.size());
         }},
        {"CollectFlowOpeningFaceIds",
         [](P& p, const Db& db) {
             qrd_shared_array<int> ids;
             // The flag is fixed at true, so the table covers this one form of the call.
             const int status = p.CollectFlowOpeningFaceIds(db, true, ids);
             return Said(status, ids.size());
         }},
        {"BoundaryConditionFaceIds", Read(&P::GetBoundaryConditionFaceIds)},
        {"MaterialConditions",
         [](P& p, const Db&) {
             boost::shared_ptr<IQRDMaterialCondition> condition;
             // An index together with a single object fits no Read overload. The index is 0, and
             // the answer is again 1 or 0 for the object.
             const int status = p.GetMaterialConditions(0, condition);
             return Said(status, condition ? 1 : 0);
         }},
        {"RadiationBCs", Read(&P::GetRadiationBCs)},
        {"GlobalGoals", Read(&P::GetGlobalGoals)},
        {"SurfaceGoals",
         [](P& p, const Db& db) {
             Array<IQRDSurfaceGoal> goals;
             Faces faces;
             // Here the index precedes the database, while the radiation sources below take it
             // after the database; both orders need a lambda of their own.
             const int status = p.GetSurfaceGoals(0, db, goals, faces);
             return Said(status, goals.size(), faces.size()) + Describe(goals);
         }},
        {"VolumeGoals",
         [](P& p, const Db& db) {
             Array<IQRDVolumeGoal> goals;
             Bodies bodies;
             const int status = p.GetVolumeGoals(0, db, false, goals, bodies);
             return Said(status, goals.size(), bodies.size()) + Describe(goals);
         }},
        {"PointGoals", Read(&P::GetPointGoals)},
        {"NodalGoals", Read(&P::GetNodalGoals)},
        {"EquationGoals", Read(&P::GetEquationGoals)},
        {"RegionFaceIds", Read(&P::GetRegionFaceIds)},
        {"RotateRegions", Read(&P::GetRotateRegions)},
        {"ProjectExcelParam",
         [](P& p, const Db&) {
             boost::shared_ptr<IQRDExcelParam> param;
             const int status = p.GetProjectExcelParam(0, param);
             std::string line = Said(status, param ? 1 : 0);
             // The flag is part of the condition, so without descriptions the loop ends before its
             // first query. With them, types 0 to 9999 are asked, a wider range than the 2000 for
             // a feature, and type 0 is asked a second time after the call above. Each type found
             // extends the same line.
             for (int type = 0; DescribeFeatures() && type < 10000; ++type) {
                 boost::shared_ptr<IQRDExcelParam> found;
                 if (p.GetProjectExcelParam(type, found) == 0)
                     line += " " + std::to_string(type) + "=" + DescribeParam(found);
             }
             return line;
         }},
        {"LocalMeshes", Read(&P::GetLocalMeshes)},
        {"RadiationSources",
         [](P& p, const Db& db) {
             Array<IQRDRadiationSource> sources;
             Faces faces;
             const int status = p.GetRadiationSources(db, 0, sources, faces);
             return Said(status, sources.size(), faces.size()) + Describe(sources);
         }},
        {"NetworkAssemblies", Read(&P::GetNetworkAssemblies)},
        {"PDoFROMs", Read(&P::GetPDoFROMs)},
        {"TracerStudies", Read(&P::GetTracerStudies)},
        {"TracerInitialConditions", ReadOfStudy(&P::GetTracerInitialConditions)},
        {"TracerSurfaceSources", ReadOfStudy(&P::GetTracerSurfaceSources)},
        {"TracerVolumeSources", ReadOfStudy(&P::GetTracerVolumeSources)},
        {"TracerWallConditions", ReadOfStudy(&P::GetTracerWallConditions)},
        {"ReferenceParameters", Read(&P::GetReferenceParameters)},
        {"FilmConditions", Read(&P::GetFilmConditions)},
        {"MRAveragingNodes",
         [](P& p, const Db& db) {
             Faces faces;
             const int status = p.GetMRAveragingNodes(db, faces);
             return Said(status, faces.size());
         }},
        {"MR1DHTRuns", Read(&P::GetMR1DHTRuns)},
        {"MR1DHTRunIds", [](P& p, const Db&) { return Said(0, p.GetMR1DHTRunIds().size()); }},
        {"OneDElementsNetwork",
         [](P& p, const Db&) {
             // This reader returns its texts directly and has no status, so "0" stands for a call
             // that came back and "thrown" for one that did not. A malformed entity in a network
             // text leaves it as a parser error derived from std::exception; catching that here
             // lets the remaining readers still run.
             try {
                 p.GetOneDElementsNetwork();
                 return std::string("0");
             } catch (const std::exception&) {
                 return std::string("thrown");
             }
         }},
        {"Membranes", Read(&P::GetMembranes)},
        {"Batteries", Read(&P::GetBatteries)},
        {"IGBTs", Read(&P::GetIGBTs)},
        {"UserParameters", Read(&P::GetUserParameters)},
        {"FMURelations",
         [](P& p, const Db&) {
             // The relations are held by value, not through shared pointers, so no Read overload
             // matches. The FMUs and the field items below are counted by lambdas for the same
             // reason.
             qrd_shared_array<fmu_cosimulation::relation> relations;
             const int status = p.GetFMURelations(relations);
             return Said(status, relations.size());
         }},
        {"FMUs",
         [](P& p, const Db&) {
             qrd_shared_array<fmu_cosimulation::info> fmus;
             const int status = p.GetFMUs(fmus);
             return Said(status, fmus.size());
         }},
        {"AdvancedPCBs", Read(&P::GetAdvancedPCBs)},
        {"NearAndFarFieldItems",
         [](P& p, const Db&) {
             qrd_shared_array<qrd_rpr::SNearAndFarFieldItem> items;
             const int status = p.GetNearAndFarFieldItems(items);
             return Said(status, items.size());
         }},
        {"ElectricalElements", Read(&P::GetElectricalElements)},
        {"ExportROM", Read(&P::GetExportROM)},
        {"FEMBCs", Read(&P::GetFEMBCs)},
        {"FEMLocalMeshes", Read(&P::GetFEMLocalMeshes)},
        {"FEMMeshRegions", Read(&P::GetFEMMeshRegions)},
        {"EMLocalMeshes", Read(&P::GetEMLocalMeshes)},
        {"FEMContacts", Read(&P::GetFEMContacts)},
        {"ProjectFluids",
         [](P& p, const Db&) {
             qrd_shared_array<CQRDString> guids;
             const int status = p.GetProjectFluids(guids);
             return Said(status, guids.size());
         }},
        {"SolidGUIDs",
         [](P& p, const Db&) {
             qrd_shared_array<CQRDString> guids;
             const int status = p.GetSolidGUIDs(guids);
             return Said(status, guids.size());
         }},
        {"DBGases", Read(&P::GetDBGases)},
        {"DBLiquids", Read(&P::GetDBLiquids)},
        {"DBSteams", Read(&P::GetDBSteams)},
        {"DBNNLiquids", Read(&P::GetDBNNLiquids)},
        {"DBCompLiquids", Read(&P::GetDBCompLiquids)},
        {"DBRealGases", Read(&P::GetDBRealGases)},
        {"DBSolids", Read(&P::GetDBSolids)},
        {"DBFanCurves", Read(&P::GetDBFanCurves)},
        {"DBElResistances", Read(&P::GetDBElResistances)},
        {"DBPorousMedia", Read(&P::GetDBPorousMedia)},
        {"DBPCBs", Read(&P::GetDBPCBs)},
        {"DBPerforatedPlates", Read(&P::GetDBPerforatedPlates)},
        {"DBContactConductances", Read(&P::GetDBContactConductances)},
        {"DBPeltiers", Read(&P::GetDBPeltiers)},
        {"DBCombustibles", Read(&P::GetDBCombustibles)},
        {"DBRadiativeMedia", Read(&P::GetDBRadiativeMedia)},
        {"DBRadiationSpectrums", Read(&P::GetDBRadiationSpectrums)},
        {"DBTracers", Read(&P::GetDBTracers)},
        {"DBLEDs", Read(&P::GetDBLEDs)},
        {"DBMembranes", Read(&P::GetDBMembranes)},
        {"DBBatteries", Read(&P::GetDBBatteries)},
        {"DBIGBTs", Read(&P::GetDBIGBTs)},
        {"DBIVCurves", Read(&P::GetDBIVCurves)},
    };
}

}  // namespace qrd_test
