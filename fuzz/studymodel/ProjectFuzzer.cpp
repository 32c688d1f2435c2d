// Arbitrary bytes as a task text, loaded the way a host loads a project: a new
// project from the entry export, the text through LoadFromText, then every
// reader, collection getter and derived query of the project, and every getter
// of each feature, goal, parameter, convergence option, collection and
// database item they hand out. Nothing may crash, trip a sanitizer, hang or
// grow without bound.
#include <boost/property_tree/detail/xml_parser_error.hpp>
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "IQRD_NearAndFarField.h"
#include "ModelGetters.h"
#include "QRDToolkitTesting.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/TaskFileReader.h"
#include "foundation/TaskText.h"

namespace model_fuzz {

// The host's geometry as an open world: every face and body is known, so the
// readers build every feature the text describes.
class OpenGeometry : public IQRDGeometryDatabase {
  public:
    // Every lookup gives a face like this one, with measure 1e-4 and a unit normal along +z,
    // whatever id the text names.
    class Face : public IQRDTopolFace {
      public:
        double GetMeasure() override { return 1e-4; }
        void GetNormal(double& x, double& y, double& z) override {
            x = 0;
            y = 0;
            z = 1;
        }
    };

    int GetFaceEntries(const int&, qrd_shared_array<int32_t>& entries) override {
        entries.resize(1);
        return 0;
    }
    int GetOpeningFaceEntries(const int& faceId, qrd_shared_array<int32_t>& entries) override {
        return GetFaceEntries(faceId, entries);
    }
    // A new Face is made at each call, so two lookups of one id give distinct objects.
    int GetFaceById(int, boost::shared_ptr<IQRDTopolFace>& face) override {
        face = boost::shared_ptr<IQRDTopolFace>(new Face);
        return 0;
    }
    int GetTopolFace(int faceId, boost::shared_ptr<IQRDTopolFace>& face) override {
        return GetFaceById(faceId, face);
    }
    int GetFaceWithBody(int faceId, boost::shared_ptr<IQRDTopolFace>& face, _GUID& body) override {
        GetFaceBodyGUID(faceId, body);
        return GetFaceById(faceId, face);
    }
    // Faces fall into four bodies by id modulo 4, so face 7 belongs to body 3. The cast to
    // unsigned comes before the modulo, so a negative id also lands in 0 to 3: -1 becomes
    // 4294967295 and gives 3. Only Data1 carries the number; the other GUID fields stay zero.
    int GetFaceBodyGUID(int faceId, _GUID& body) override {
        body = _GUID{};
        body.Data1 = static_cast<uint32_t>(faceId) % 4;
        return 0;
    }
    // The faces are Data1 % 8 and the one after it: body 3 has faces 3 and 4, body 9 has 1 and 2.
    // This is not the inverse of GetFaceBodyGUID, which puts face 4 in body 0, so a face list and
    // a face's owner can disagree.
    int GetBodyFaceIds(const _GUID& body, qrd_shared_array<int32_t>& faceIds) override {
        faceIds.resize(2);
        faceIds[0] = static_cast<int32_t>(body.Data1 % 8);
        faceIds[1] = faceIds[0] + 1;
        return 0;
    }
    int GetBody(const _GUID&, boost::shared_ptr<IQRDTopolBody>& object) override {
        object = boost::shared_ptr<IQRDTopolBody>(new IQRDTopolBody);
        return 0;
    }
    // Both answers occur among the four bodies that GetFaceBodyGUID gives out: 0 and 2 are
    // effective, 1 and 3 are not.
    int GetBodyEffectiveFlag(const _GUID& body, bool& flag) override {
        flag = body.Data1 % 2 == 0;
        return 0;
    }
    // Even keys stand for whole bodies.
    int GetBodyGUIDByKey(int key, _GUID& body) override {
        // An odd key returns 1 and leaves body untouched. The remainder is compared with 0 because
        // that of a negative odd key is -1, not 1. A negative even key wraps in the cast below: -2
        // is stored as 4294967294.
        if (key % 2 != 0) return 1;
        body = _GUID{};
        body.Data1 = static_cast<uint32_t>(key);
        return 0;
    }
};

// What the text offers as arguments: the parameter types and sub ids of its
// parameter elements and the texts of its identifier attributes.
struct TextArguments {
    std::set<int> parameterTypes;
    // Both string sets start with the empty text, so it is among the arguments even when the text
    // has no such attribute. It takes one of the kArgumentsOfAKind places, which leaves 11 for the
    // text's own values.
    std::set<std::wstring> subIds{L""};
    std::set<std::wstring> identifiers{L""};
};

// The state of one input. It is reached through the global pointer because getters are called from
// templates that have no parameter to carry it, so the pointer must be set before the first getter
// call.
struct Run {
    boost::shared_ptr<IQRDGeometryDatabase> geometry;
    TextArguments arguments;
    // How many VisitObject calls are nested at the moment; zero while the project itself is read.
    int depth = 0;
};
Run* run = nullptr;

// A bounded sample keeps a run's cost to a few calls per argument.
constexpr std::size_t kArgumentsOfAKind = 12;

// Walks the tree depth first, a node's attributes before its children, so once a set is full the
// arguments met first are the ones kept. The size is tested before each insert, so no set passes
// 12 entries, and a duplicate takes no place.
void Collect(const CQRDProjectSettings& node, TextArguments& out) {
    for (const auto& [key, value] : node.Attributes()) {
        const std::wstring name = key.c_str();
        if (name == L"ExcelParameterType" && out.parameterTypes.size() < kArgumentsOfAKind) {
            int type = 0;
            // A value that does not read as an integer adds nothing, rather than a type 0 the text
            // never named.
            if (node.GetInt(key.c_str(), type)) out.parameterTypes.insert(type);
        } else if (name == L"ExcelParameterLinkedSubId" && out.subIds.size() < kArgumentsOfAKind) {
            out.subIds.insert(value);
        } else if ((name.find(L"UUID") != std::wstring::npos ||
                    name.find(L"GUID") != std::wstring::npos || name == L"Reference") &&
                   out.identifiers.size() < kArgumentsOfAKind) {
            out.identifiers.insert(value);
        }
    }
    for (const auto& entry : node.Children())
        for (const CQRDProjectSettings& child : entry.second) Collect(child, out);
}

// The fallback for values with nothing to follow, such as numbers and strings. The overloads for
// arrays and shared pointers are more specialised and win for those types. They are declared ahead
// of their definitions because the qualified call in Arg<T&> finds only what is declared before
// it; without these lines, objects handed out through arguments would end in this empty body.
template <typename T>
void Visit(const T&) {}
template <typename T>
void Visit(const qrd_shared_array<T>& array);
template <typename I>
void Visit(const boost::shared_ptr<I>& object);
template <typename I>
void VisitObject(I& object);

// The storage of one argument of a getter: an output or input by reference
// gets a value-initialised object, a number zero, a pointer a zeroed buffer
// (so a text is empty), the geometry database the open world.
template <typename A, typename = void>
struct Arg;

// Const references match too, with T deduced as const, and pass a constant default value. An
// argument kind that fits no specialisation, such as a class by value, stops the build because the
// primary template has no body.
template <typename T>
struct Arg<T&, void> {
    T value{};
    T& get() { return value; }
    // The namespace is spelled out because the member of the same name hides the free functions.
    void Visit() const { model_fuzz::Visit(value); }
};

// This full specialisation outranks Arg<T&>, which would pass a null geometry pointer.
template <>
struct Arg<const boost::shared_ptr<IQRDGeometryDatabase>&, void> {
    const boost::shared_ptr<IQRDGeometryDatabase>& get() { return run->geometry; }
    void Visit() const {}
};

template <typename T>
struct Arg<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    T get() { return T{}; }
    void Visit() const {}
};

template <typename T>
struct Arg<T*, void> {
    // A getter may touch at most 64 elements through a pointer. What it writes here is not
    // visited.
    std::remove_const_t<T> buffer[64]{};
    T* get() { return buffer; }
    void Visit() const {}
};

// Calls one getter and then visits its result and its arguments, so an object is followed whether
// it is returned or handed out by reference. The storage belongs to the caller and must outlive
// the call.
template <typename Object, typename Member, typename... A>
void Invoke(Object& object, Member member, std::tuple<Arg<A>...>& args) {
    std::apply(
        [&](auto&... arg) {
            // decltype does not evaluate the call, so the getter runs just once, in one of the
            // branches below. They are split because a void result cannot be stored.
            typedef decltype((object.*member)(arg.get()...)) Result;
            if constexpr (std::is_void_v<Result>) {
                (object.*member)(arg.get()...);
            } else {
                const Result result = (object.*member)(arg.get()...);
                Visit(result);
            }
            (arg.Visit(), ...);
        },
        args);
}

// Deduces the argument list from the member pointer and builds fresh storage for this call alone,
// so no getter sees what an earlier one wrote. C is deduced apart from Object, which lets a getter
// declared in a base class fit as well.
template <typename Object, typename R, typename C, typename... A>
void Call(Object& object, R (C::*member)(A...)) {
    std::tuple<Arg<A>...> args;
    Invoke(object, member, args);
}

template <typename Object, typename R, typename C, typename... A>
void Call(Object& object, R (C::*member)(A...) const) {
    std::tuple<Arg<A>...> args;
    Invoke(object, member, args);
}

template <typename I>
void RunList(I& object) {
    std::apply([&](auto... member) { (Call(object, member), ...); }, Getters<I>::list);
}

// The calls whose arguments come from the text, beside the list's defaults.
template <typename I>
void CallWithText(I&) {}

// With 12 types and 12 sub ids this makes 12 + 12 * 12 = 156 lookups at most. The result pointers
// are fresh in each pass, so a lookup that sets nothing leaves null, which Visit skips, and not
// the previous hit.
template <>
void CallWithText(IQRDParamCollFeature& feature) {
    for (const int type : run->arguments.parameterTypes) {
        boost::shared_ptr<IQRDExcelParam> param;
        feature.GetExcelParam(type, param);
        Visit(param);
        for (const std::wstring& subId : run->arguments.subIds) {
            boost::shared_ptr<IQRDExcelParam> ofSubId;
            feature.GetExcelParam(type, subId.c_str(), ofSubId);
            Visit(ofSubId);
        }
    }
}

template <>
void CallWithText(IQRDConvergenceOptions& options) {
    for (const int type : run->arguments.parameterTypes) {
        boost::shared_ptr<IQRDExcelParam> param;
        options.GetExcelParam(type, param);
        Visit(param);
    }
}

template <>
void CallWithText(IQRDEDBItemsCollection& collection) {
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    collection.GetItems(items);
    Visit(items);
    // Lookups use the text's identifiers, which may name no item, and the GUIDs that the first 12
    // items report themselves, so at most 24 different ones are tried.
    std::set<std::wstring> guids = run->arguments.identifiers;
    for (std::size_t i = 0; i < items.size() && i < kArgumentsOfAKind; ++i) {
        CQRDString guid;
        if (items[i]) items[i]->GetGUID(guid);
        guids.insert(guid.c_str());
    }
    boost::shared_ptr<IQRDEDBItem> none;
    collection.GetItem(nullptr, none);
    for (const std::wstring& guid : guids) {
        boost::shared_ptr<IQRDEDBItem> item;
        collection.GetItem(guid.c_str(), item);
        Visit(item);
    }
}

template <typename... T>
struct TypeList {};

// Every interface with a list, and the collection, whose items come apart.
typedef TypeList<
    IQRDEDBItemsCollection, IQRDEDBBattery, IQRDEDBLed, IQRDEDBCombustible,
    IQRDEDBElectromagneticMedia, IQRDEDBFan, IQRDEDBIGBT, IQRDEDBIVCurve, IQRDEDBContactConductance,
    IQRDEDBElectricalResistance, IQRDEDBMembrane, IQRDEDBGas, IQRDEDBLiquid,
    IQRDEDBCompressibleLiquid, IQRDEDBNonNewtonianLiquid, IQRDEDBPCB, IQRDEDBPeltier, IQRDEDBTracer,
    IQRDEDBPorous, IQRDEDBPerfPlate, IQRDEDBRadiationPattern, IQRDEDBRadiativeSurface,
    IQRDEDBRadiationSpectrum, IQRDEDBRadiativeMedia, IQRDEDBRealGas, IQRDEDBSteam, IQRDEDBSolid,
    IQRDEDBItem, IQRD1DHTChain, IQRDHeatPipe, IQRDAmbientParameters, IQRDBattery, IQRDIGBT,
    IQRDBoundaryCondition, IQRDContResist, IQRDFilmCondition, IQRDElectricalElement,
    IQRDElectricalContactFeature, IQRDFEMBC, IQRDFEMContact, IQRDFan, IQRDInitialCondition, IQRDLed,
    IQRDPeltierElement, IQRDLocalMeshSettings, IQRDNetworkAssemblyFeature,
    IQRDPerforatedPlateFeature, IQRDPorousFeature, IQRDMembrane, IQRDExportROM, IQRDPDoFROMFeature,
    IQRDRadiationBC, IQRDReferenceTemperatureCondition, IQRDReferenceParameters, IQRDRegion,
    IQRDRotationRegion, IQRDResultsTranslationBC, IQRDMaterialCondition, IQRDSource,
    IQRDVolumeSource, IQRDTracerStudy, IQRDTracerInitialCondition, IQRDTracerWallCondition,
    IQRDTracerSource, IQRDTracerSurfaceSource, IQRDUNMNA, IQRDConvergenceOptions, IQRDExcelParam,
    qrd_task_file::IQRDFeature, IQRDParamCollFeature, IQRDConcCollFeature, IQRDGoal, IQRDVolumeGoal,
    IQRDPointGoal, IQRDNodalGoal, IQRDEquationGoal>
    Interfaces;

template <typename I>
concept HasList = requires {
    Getters<I>::list;
};

// dynamic_cast looks at the object's real type, so an object handed out as a plain feature is
// still read as what it is. One that answers several interfaces is read once through each, in the
// order of the list. An interface left out of Interfaces has its own getters read for no visited
// object.
template <typename I, typename... J>
void VisitAs(I& object, TypeList<J...>) {
    auto as = [&]<typename K>() {
        if (K* view = dynamic_cast<K*>(&object)) {
            if constexpr (HasList<K>) RunList(*view);
            CallWithText<K>(*view);
        }
    };
    (as.template operator()<J>(), ...);
}

// Each object is read through every interface it answers, whatever interface
// it was handed out as.
template <typename I>
void VisitObject(I& object) {
    // dynamic_cast needs a polymorphic source, so for other types the body is empty.
    if constexpr (std::is_polymorphic_v<I>) {
        // No record of visited objects is kept, so this limit is what ends a cycle of objects that
        // hand each other out. Four levels are read: an object from the project runs at depth 1,
        // one that it hands out at 2, and the fifth in a chain returns here.
        if (run->depth >= 4) return;
        ++run->depth;
        VisitAs(object, Interfaces{});
        --run->depth;
    }
}

template <typename T>
void Visit(const qrd_shared_array<T>& array) {
    // Overload choice starts again for the element type, so an array of shared pointers leads on
    // to VisitObject and an array of numbers ends at the fallback.
    for (std::size_t i = 0; i < array.size(); ++i) Visit(array[i]);
}

template <typename I>
void Visit(const boost::shared_ptr<I>& object) {
    // The platform's near- and far-field object and the host's proxies are
    // only declared here: nothing to read.
    if constexpr (requires { sizeof(I); }) {
        if (object) VisitObject(*object);
    }
}

void ReadProject(IQRDProjectProperties& project) {
    RunList(project);
    // Only this exception is accepted, and only from this call. Another type leaves ReadProject
    // uncaught and ends the run as a failure.
    try {
        project.GetOneDElementsNetwork();
    } catch (const boost::property_tree::xml_parser::xml_parser_error&) {
        // An entity the decoder does not know: the operation's own failure.
    }
    const TextArguments& text = run->arguments;
    const auto& db = run->geometry;
    for (const int type : text.parameterTypes) {
        boost::shared_ptr<IQRDExcelParam> param;
        project.GetProjectExcelParam(type, param);
        Visit(param);
    }
    // Each identifier is tried in every role, whatever attribute it came from. The bodies array
    // goes through two calls in turn and is not visited.
    for (const std::wstring& id : text.identifiers) {
        CQRDString name, featureGuid;
        bool flag = false;
        project.GetSolidNameByGUID(id.c_str(), name);
        project.GetIsDefaultFluid(id.c_str(), flag);
        boost::shared_ptr<IQRDExcelParam> param;
        project.GetExcelParamByReference(id.c_str(), featureGuid, param);
        Visit(param);
        qrd_shared_array<boost::shared_ptr<IQRDTracerInitialCondition>> initial;
        qrd_shared_array<boost::shared_ptr<IQRDTracerSurfaceSource>> surface;
        qrd_shared_array<boost::shared_ptr<IQRDTracerVolumeSource>> volume;
        qrd_shared_array<boost::shared_ptr<IQRDTracerWallCondition>> walls;
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> bodies;
        project.GetTracerInitialConditions(db, id.c_str(), initial, bodies);
        project.GetTracerSurfaceSources(db, id.c_str(), surface);
        project.GetTracerVolumeSources(db, id.c_str(), volume, bodies);
        project.GetTracerWallConditions(db, id.c_str(), walls);
        Visit(initial);
        Visit(surface);
        Visit(volume);
        Visit(walls);
    }
    // These selectors are fixed numbers, not taken from the text. The volume goals get true for 0
    // and 2, false for 1 and 3.
    for (int kind = 0; kind < 4; ++kind) {
        qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>> global;
        qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>> surface;
        qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>> volume;
        qrd_shared_array<boost::shared_ptr<IQRDPointGoal>> point;
        qrd_shared_array<boost::shared_ptr<IQRDNodalGoal>> nodal;
        qrd_shared_array<boost::shared_ptr<IQRDRadiationSource>> sources;
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> bodies;
        project.GetGlobalGoals(kind, global);
        project.GetSurfaceGoals(kind, db, surface, faces);
        project.GetVolumeGoals(kind, db, kind % 2 == 0, volume, bodies);
        project.GetPointGoals(kind, point);
        project.GetNodalGoals(kind, nodal);
        project.GetRadiationSources(db, kind, sources, faces);
        Visit(global);
        Visit(surface);
        Visit(volume);
        Visit(point);
        Visit(nodal);
        Visit(sources);
        boost::shared_ptr<IQRDMaterialCondition> condition;
        project.GetMaterialConditions(kind, condition);
        Visit(condition);
        CQRDString name, format;
        project.GetWarning(kind, name, format);
    }
    // The array sizes must agree with the counts passed below: 21 values, 2 vectors of three and 6
    // types.
    double values[21] = {};
    double vectors[2][3] = {};
    int types[6] = {};
    project.GetSatelliteSolarRadParameters(values, vectors, types, 21, 2, 6);
}

}  // namespace model_fuzz

// The model logs every missing attribute and parameter; the records are
// formatted as ever but kept off the fuzzer's output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this function before the first input, so the capture is in place before a
    // project is loaded.
    qrd_toolkit_testing::SetLogCapture(
        [](eQRDWrite2LogErrorCodes, const std::wstring&, qrd_log::ModuleMarker) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace model_fuzz;
    const std::wstring text =
        qrd::detail::DecodeUtf8(std::string(reinterpret_cast<const char*>(data), size));

    // Declared before the project and so destroyed after it, which keeps the geometry alive for as
    // long as the project may hold on to it.
    Run state;
    state.geometry = boost::shared_ptr<IQRDGeometryDatabase>(new OpenGeometry);
    CQRDProjectSettings tree;
    qrd::detail::ReadTaskText(tree, text, L"");
    Collect(tree, state.arguments);
    run = &state;

    const boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (!project) __builtin_trap();
    // c_str() ends the text at its first null character, while ReadTaskText got the full string,
    // so some arguments can come from text that the project does not see. No status is looked at:
    // the project must stand the same reads whether or not the text loaded.
    project->LoadFromText(text.c_str());
    ReadProject(*project);
    // The state dies with this function, so the global must not keep its address.
    run = nullptr;
    return 0;
}
