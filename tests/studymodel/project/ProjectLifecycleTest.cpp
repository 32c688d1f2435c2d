/*
 * Runs project objects through successive loads from text and from file, and checks return codes,
 * project name, root feature and cached objects after each. The lifecycle steps share one project
 * and run in order, so a step's expected values rest on what earlier steps left behind. The same
 * steps serve two kinds of cached object, each described by a small traits struct that writes a
 * tag into the task text and reads it back from the loaded object. Further tests cover null
 * arguments, the fluid list, the folder word, the numeric locale and the interface query.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/filesystem.hpp>
#include <boost/shared_ptr.hpp>

#include <clocale>
#include <fstream>
#include <functional>
#include <string>

#include "features/CAmbientParameters.h"
#include "features/CConvergenceOptions.h"
#include "project/CProject.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace fs = boost::filesystem;

namespace {

// A folder of task files, removed with everything in it.
class TaskFolder {
public:
    // unique_path puts a random hex digit in place of each percent sign, so test runs side by side
    // get folders of their own.
    TaskFolder() : path_(fs::temp_directory_path() / fs::unique_path("qrd-project-%%%%%%%%")) {
        fs::create_directories(path_);
    }
    ~TaskFolder() { fs::remove_all(path_); }
    std::wstring Write(const std::string& name, const std::wstring& body) const {
        const fs::path file = path_ / name;
        const std::wstring text = TaskText(body);
        // Each wide character is cut down to one char, so bodies must stay within ASCII. The
        // unnamed stream closes at the end of this statement, which puts the text on disk before a
        // caller loads the returned path.
        std::ofstream(file.string(), std::ios::binary) << std::string(text.begin(), text.end());
        return file.wstring();
    }
    // The folder itself exists, so a load of this path fails on the file alone. It holds as long
    // as no test writes a file named absent.task.
    std::wstring Missing() const { return (path_ / "absent.task").wstring(); }
    std::wstring Folder() const { return path_.wstring(); }

private:
    fs::path path_;
};

// The cached convergence options, told apart by one text they carry.
struct ConvergenceCache {
    // Body and RunLifecycle reach a kind of cached object only through Interface, kElement, Get,
    // Node and Tag. Another kind can join the lifecycle by supplying these five.
    typedef IQRDConvergenceOptions Interface;
    static constexpr const wchar_t* kElement = L"ConvergenceOptions";
    static int Get(IQRDProjectProperties& project, boost::shared_ptr<Interface>& out) {
        return project.GetConvergenceOptions(out);
    }
    static std::wstring Node(const std::wstring& tag) {
        return L"<SavingSTR_ExportProjectToNastranExecutable value=\"" + tag + L"\">\n";
    }
    static std::wstring Tag(const Interface& options) {
        CQRDString paths[3];
        // Node's value is expected back in the first of the three paths; the other two are not
        // compared. The return copies the characters into a std::wstring before the local array
        // goes.
        options.GetNastranSolverPaths(paths);
        return paths[0].c_str();
    }
};

// The cached ambient parameters, told apart by their solid's GUID text.
struct AmbientCache {
    typedef IQRDAmbientParameters Interface;
    static constexpr const wchar_t* kElement = L"AmbientParameter";
    static int Get(IQRDProjectProperties& project, boost::shared_ptr<Interface>& out) {
        return project.GetAmbientParameters(out);
    }
    static std::wstring Node(const std::wstring& tag) {
        return L"<SolidSubUUID value=\"" + tag + L"\">\n";
    }
    static std::wstring Tag(const Interface& ambient) {
        CQRDString uuid;
        ambient.GetSolidSubUUID(uuid);
        return uuid.c_str();
    }
};

// An empty tag leaves its element out, which is how a step asks for a task without the cached
// object. For name C and tag c, the result is a ProjectName attribute followed by one element with
// index 0 that carries c.
template <typename Cache>
std::wstring Body(const std::wstring& name, const std::wstring& firstTag,
                  const std::wstring& secondTag = L"") {
    std::wstring body = Attribute(L"ProjectName", name);
    if (!firstTag.empty()) body += Element(Cache::kElement, 0, Cache::Node(firstTag));
    if (!secondTag.empty()) body += Element(Cache::kElement, 1, Cache::Node(secondTag));
    return body;
}

struct Step {
    const char* label;
    // Runs the step; -1 when the step is only the new project.
    std::function<int(IQRDProjectProperties&, const TaskFolder&)> run;
    // The code expected from run: 0 for a load that worked, 3 for the missing file.
    int result;
    // "<d>" stands for the folder of the task files.
    const wchar_t* name;  // nullptr: no project name
    bool rootFeature;
    const wchar_t* tag;  // nullptr: no cached object
    // Compared only when tag is set. The object it is measured against is the last one handed out,
    // which may be more than one step back.
    bool newObject;      // a different object than the step before handed out
};

// The rows build on each other and can't be reordered. Two nodes are loaded first to show that the
// one with index 0 wins, hence a1. The missing path then returns 3, yet name A and tag a1 can
// still be read, while the root feature is gone and the cached object is a new one: the caches
// were dropped and filled again from the old tree.
template <typename Cache>
std::vector<Step> Steps() {
    typedef IQRDProjectProperties P;
    typedef const TaskFolder& D;
    return {
        {"new project", [](P&, D) { return -1; }, -1, nullptr, false, nullptr, false},
        {"text load, two nodes",
         [](P& p, D) { return p.LoadFromText(TaskText(Body<Cache>(L"A", L"a1", L"a2")).c_str()); },
         0, L"A", true, L"a1", true},
        {"missing path keeps the old tree",
         [](P& p, D d) { return p.LoadFromFile(d.Missing().c_str()); }, 3, L"A", false, L"a1",
         true},
        {"text load after a file load from d",
         [](P& p, D d) {
             // This file load gives the project a folder. The text load after it has no path of
             // its own, so the folder word resolves to the one remembered from here.
             const std::wstring file = d.Write("first.task", Body<Cache>(L"B", L"b"));
             EXPECT_EQ(p.LoadFromFile(file.c_str()), 0);
             return p.LoadFromText(TaskText(Body<Cache>(L"${CONFIGDIR}/x/y", L"")).c_str());
         },
         0, L"<d>/x/y", true, nullptr, false},
        {"second load",
         [](P& p, D) { return p.LoadFromText(TaskText(Body<Cache>(L"C", L"c")).c_str()); }, 0, L"C",
         true, L"c", true},
    };
}

template <typename Cache>
void RunLifecycle() {
    const TaskFolder folder;
    const boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    // A cast to a reference throws std::bad_cast when the entry returns another class, so impl
    // can't end up null. It stays valid because project is held for the whole run.
    const CProject& impl = dynamic_cast<const CProject&>(*project);
    // Holding the earlier object also keeps its address in use. Without that, a new object could
    // land at the same address and the comparison with newObject would mislead.
    boost::shared_ptr<typename Cache::Interface> before;
    std::wstring beforeTag;
    for (const Step& step : Steps<Cache>()) {
        SCOPED_TRACE(step.label);
        EXPECT_EQ(step.run(*project, folder), step.result);

        CQRDString name(L"untouched");
        if (step.name) {
            std::wstring expected = step.name;
            // rfind with position 0 tests for a prefix only. With the folder /tmp/q the marker's
            // three characters are dropped and /tmp/q/x/y is expected.
            if (expected.rfind(L"<d>", 0) == 0) expected = folder.Folder() + expected.substr(3);
            EXPECT_EQ(project->GetProjectName(name), 0);
            EXPECT_EQ(std::wstring(name.c_str()), expected);
        } else {
            EXPECT_EQ(project->GetProjectName(name), 3);
        }
        EXPECT_EQ(impl.RootFeature() != nullptr, step.rootFeature);

        // Starting from the earlier object rather than from null shows that a failing getter
        // empties the caller's pointer.
        boost::shared_ptr<typename Cache::Interface> out = before;
        if (!step.tag) {
            EXPECT_EQ(Cache::Get(*project, out), 3);
            EXPECT_FALSE(out);
        } else {
            ASSERT_EQ(Cache::Get(*project, out), 0);
            ASSERT_TRUE(out);
            EXPECT_EQ(Cache::Tag(*out), step.tag);
            // Two calls without a load between them must hand out the same object.
            boost::shared_ptr<typename Cache::Interface> again;
            EXPECT_EQ(Cache::Get(*project, again), 0);
            EXPECT_EQ(again, out);
            EXPECT_EQ(out != before, step.newObject);
        }
        // What a caller held from an earlier load keeps that load's values.
        if (before) { EXPECT_EQ(Cache::Tag(*before), beforeTag); }
        // A step without an object leaves both values alone. The last row is therefore compared
        // with the object from the missing-path row, as the row between them handed out none.
        if (out) {
            before = out;
            beforeTag = Cache::Tag(*out);
        }
    }
}

TEST(ProjectLifecycle, AmbientParameters) { RunLifecycle<AmbientCache>(); }

TEST(ProjectLifecycle, ConvergenceOptions) { RunLifecycle<ConvergenceCache>(); }

TEST(ProjectLifecycle, ProjectsFromTheEntryAreIndependent) {
    const boost::shared_ptr<IQRDProjectProperties> first = QRDLoadingFromConfig::Instance();
    const boost::shared_ptr<IQRDProjectProperties> second = QRDLoadingFromConfig::Instance();
    ASSERT_NE(first, second);
    ASSERT_EQ(first->LoadFromText(TaskText(Body<ConvergenceCache>(L"A", L"a")).c_str()), 0);
    CQRDString name;
    EXPECT_EQ(second->GetProjectName(name), 3);
    boost::shared_ptr<IQRDConvergenceOptions> options;
    EXPECT_EQ(second->GetConvergenceOptions(options), 3);
    EXPECT_EQ(first->GetConvergenceOptions(options), 0);
}

// A null path or text is refused before the reset: tree, root feature and
// caches stay.
TEST(ProjectLifecycle, NullArgumentsChangeNothing) {
    // The fake is used here because the checks need the caches and the fluid list, which they
    // reach through its accessors.
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    const std::wstring body =
        Body<ConvergenceCache>(L"A", L"a") + Element(L"AmbientParameter", 0, L"");
    ASSERT_EQ(project->LoadFromText(TaskText(body).c_str()), 0);
    boost::shared_ptr<IQRDConvergenceOptions> options;
    ASSERT_EQ(project->GetConvergenceOptions(options), 0);
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    ASSERT_EQ(project->GetAmbientParameters(ambient), 0);
    // Set by hand as marks: a reset would clear both, as EveryLoadDropsTheFluidList shows.
    project->FluidListBuilt() = true;
    project->FluidGuids().push_back(L"fluid");
    const CFeature* const root = project->RootFeature();

    const std::function<int()> calls[] = {
        [&] { return project->LoadFromFile(nullptr); },
        [&] { return project->LoadFromText(nullptr); },
    };
    for (const auto& call : calls) {
        EXPECT_EQ(call(), 3);
        CQRDString name;
        EXPECT_EQ(project->GetProjectName(name), 0);
        EXPECT_EQ(name, L"A");
        EXPECT_EQ(project->RootFeature(), root);
        EXPECT_EQ(project->CachedConvergenceOptions(), options);
        EXPECT_EQ(project->CachedAmbientParameters(), ambient);
        EXPECT_TRUE(project->FluidListBuilt());
        EXPECT_EQ(project->FluidGuids().size(), 1u);
    }
}

// Every load starts with the reset, the failing ones too.
TEST(ProjectLifecycle, EveryLoadDropsTheFluidList) {
    const TaskFolder folder;
    const std::function<int(IQRDProjectProperties&)> loads[] = {
        [](IQRDProjectProperties& p) { return p.LoadFromText(TaskText(L"").c_str()); },
        [&](IQRDProjectProperties& p) { return p.LoadFromFile(folder.Missing().c_str()); },
    };
    // Each load gets a fresh project, so marks cleared by one can't make the other pass. The
    // return value is ignored because one load works and the other fails.
    for (const auto& load : loads) {
        const boost::shared_ptr<FakeProject> project = FakeProject::Create();
        project->FluidListBuilt() = true;
        project->FluidGuids().push_back(L"fluid");
        load(*project);
        EXPECT_FALSE(project->FluidListBuilt());
        EXPECT_TRUE(project->FluidGuids().empty());
    }
}

// A text load in a project that never loaded a file leaves the folder word.
TEST(ProjectLifecycle, ConfigDirStaysWithoutAFileLoad) {
    const boost::shared_ptr<IQRDProjectProperties> project =
        LoadedProject(Attribute(L"ProjectName", L"${CONFIGDIR}/x/y"));
    CQRDString name;
    EXPECT_EQ(project->GetProjectName(name), 0);
    EXPECT_EQ(name, L"${CONFIGDIR}/x/y");
}

// The project's end: the tree gives back the numeric locale it switched, and
// an object a caller holds lives on with its values.
TEST(ProjectLifecycle, EndRestoresTheLocaleAndLeavesHeldObjects) {
    // The text behind the returned pointer may change with the next setlocale call, so it is
    // copied first. When the German locale isn't installed, setlocale returns null and changes
    // nothing, so the skip has nothing to restore.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    boost::shared_ptr<IQRDConvergenceOptions> options;
    {
        const boost::shared_ptr<IQRDProjectProperties> project =
            LoadedProject(Body<ConvergenceCache>(L"A", L"kept"));
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        ASSERT_EQ(project->GetConvergenceOptions(options), 0);
    }
    // The block's end released the last reference to the project. The check must come before the
    // next line, which puts back the locale the test itself replaced.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(options);
    // A count of 1 shows that the project's cache let go of the object too.
    EXPECT_EQ(options.use_count(), 1);
    EXPECT_EQ(ConvergenceCache::Tag(*options), L"kept");
}

// --- the interface query ---------------------------------------------------

template <typename I>
int Ask(IQRDProjectProperties& project, boost::shared_ptr<I>& out) {
    // The request holds a pointer to the caller's shared_ptr, so the project can fill it in place.
    // The pointer's type tells which interface is wanted.
    boost::any request(&out);
    return project.QueryInterface(request);
}

TEST(ProjectQuery, AnswersItsTwoInterfacesSharingOwnership) {
    const boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    boost::shared_ptr<IQRDProjectProperties> properties;
    boost::shared_ptr<IQRDUnknown> unknown;
    EXPECT_EQ(Ask(*project, properties), 0);
    EXPECT_EQ(Ask(*project, unknown), 0);
    EXPECT_EQ(properties, project);
    EXPECT_EQ(unknown.get(), static_cast<IQRDUnknown*>(project.get()));
    // Equal pointers don't prove shared ownership. Neither side ordering before the other does, as
    // it means one control block; the count of 3 below is project, properties and unknown.
    EXPECT_FALSE(properties.owner_before(project) || project.owner_before(properties));
    EXPECT_FALSE(unknown.owner_before(project) || project.owner_before(unknown));
    EXPECT_EQ(project.use_count(), 3);
}

TEST(ProjectQuery, OtherRequestsLeaveThePointer) {
    const boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    const boost::shared_ptr<IQRDConvergenceOptions> held(
        new CConvergenceOptions(CQRDProjectSettings()));
    boost::shared_ptr<IQRDConvergenceOptions> options = held;
    EXPECT_EQ(Ask(*project, options), 2);
    EXPECT_EQ(options, held);

    const boost::shared_ptr<IQRDProjectProperties> properties;
    // An empty request, a shared_ptr passed by value, a plain int and a pointer for an interface
    // the project doesn't answer. All give 2, and options must still be held afterwards.
    boost::any requests[] = {boost::any(), boost::any(properties), boost::any(42),
                             boost::any(&options)};
    for (boost::any& request : requests) {
        EXPECT_EQ(project->QueryInterface(request), 2);
        EXPECT_EQ(project->QueryInterfaceEx(request), 2);
    }
    EXPECT_EQ(options, held);
}

}  // namespace
