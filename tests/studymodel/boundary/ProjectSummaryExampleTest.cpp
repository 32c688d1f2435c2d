// The summary example run on the sample task file, as its README line runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

#ifdef SUMMARY_PROGRAM

struct ProgramRun {
    std::string output;
    int status = -1;
};

// Standard output and standard error together.
ProgramRun RunSummary(const std::string& taskFile) {
    const std::string command = "'" SUMMARY_PROGRAM "' '" + taskFile + "' 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    run.status = pclose(pipe);
    return run;
}

// Every collection of the sample with the names it gives its features; the
// heat exchanger "Cooler" stands for three conditions and a volume source,
// the second region for an initial condition, the radiating LEDs for two
// unnamed radiation conditions and, where the LED carries parameters, a
// source of kind 1.
const char kSampleSummary[] =
    "Project: Sample enclosure\n"
    "Analysis:\n"
    "  transient: yes\n"
    "  gravitation: yes\n"
    "  heat transfer: yes\n"
    "  heat transfer in solids only: no\n"
    "  compressibility: no\n"
    "  radiation: yes\n"
    "  solar radiation: yes\n"
    "  Joule heating: no\n"
    "  fluid flow: yes\n"
    "  flow analysis: yes\n"
    "  electromagnetism: yes\n"
    "  FEM analysis type: 3\n"
    "Features:\n"
    "  boundary conditions (6): Inlet, Outlet, Hot wall, Cooler, Cooler, Cooler\n"
    "  fans (1): Exhaust fan\n"
    "  regions (2): Dry zone, Cooling channel\n"
    "  initial conditions (2): Warm start, Cooling channel\n"
    "  surface sources (1): Heater\n"
    "  volume sources (2): Chip, Cooler\n"
    "  contact resistances (1): Thermal pad\n"
    "  perforated plates (1): Grille\n"
    "  porous media (1): Filter\n"
    "  membranes (0)\n"
    "  zooming conditions (0)\n"
    "  radiation conditions (3): Window, (unnamed), (unnamed)\n"
    "  radiation sources of kind 1 (2): Lamp, LED 1\n"
    "  rotating regions (0)\n"
    "  heat pipes (1): Heat pipe\n"
    "  LEDs (2): LED 1, LED 2\n"
    "  Peltier elements (0)\n"
    "  batteries (1): Cell pack\n"
    "  IGBTs (0)\n"
    "  electrical contacts (0)\n"
    "  electrical elements (0)\n"
    "  film conditions (0)\n"
    "  1DHT runs (1): Board conduction\n"
    "  network assemblies (0)\n"
    "  reduced-order models (0)\n"
    "  advanced PCBs (0)\n"
    "  local meshes (1): Board refinement\n"
    "  FEM local meshes (0)\n"
    "  FEM mesh regions (0)\n"
    "  EM local meshes (0)\n"
    "  FEM conditions (0)\n"
    "  FEM contacts (0)\n"
    "  tracer studies (1): Smoke study\n"
    "Goals:\n"
    "  global (2): GG Max Temperature [type 15], GG Mass Flow Rate [type 7]\n"
    "  surface (1): SG Inlet Pressure [type 1]\n"
    "  volume (1): VG Chip Temperature [type 15]\n"
    "  point (1): PG Probe Velocity [type 3]\n"
    "  nodal (1): NG Junction Temperature [type 15]\n"
    "  equation (3): EG Pressure ratio [type none], EG Constant [type none], EG Doubled "
    "constant [type none]\n"
    "Database:\n"
    "  solids (2): Aluminium, Copper\n"
    "  fluids (3): Air, Water, Coolant oil\n"
    "  PCBs (1): FR4 board\n"
    "Project fluids:\n"
    "  used (2): Air, Water\n";

TEST(ProjectSummaryExample, PrintsTheSample) {
    const ProgramRun run = RunSummary(TEST_DATA_DIR "/sample_project.task");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, kSampleSummary);
}

TEST(ProjectSummaryExample, UnreadableFileGivesOneLineAndFails) {
    const ProgramRun run = RunSummary(TEST_DATA_DIR "/no_such_project.task");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output, "qrd_project_summary: cannot open task file " TEST_DATA_DIR
                          "/no_such_project.task\n");
}

#else

TEST(ProjectSummaryExample, PrintsTheSample) { GTEST_SKIP() << "examples are not built"; }

#endif

}  // namespace
