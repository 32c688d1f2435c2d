/*
 * Holds the registration table as constant data and hands it out as a span, which stays valid for
 * as long as the module is loaded. The order of the rows matters: DllInstall writes them from
 * first to last and DllUnregisterServer deletes their keys from last to first. A new row for a
 * subkey therefore has to come after the row of its parent key.
 */
#include "Registration.h"

namespace nwenrol::detail {
namespace {
// A macro rather than a constant, because only adjacent string literals can be joined into the
// longer key names below.
#define NWENROL_CLSID "{081FC34C-496D-42E2-8A3D-E885172C6BCB}"
#define NWENROL_CLASS_KEY "CLSID\\" NWENROL_CLSID

constexpr const char* kTitle = "Torvane Simulation";
constexpr const char* kClsid = NWENROL_CLSID;

// "VerionIndependentProgID" is spelled as the host has always read it.
constexpr RegistrationRow kRows[] = {
    {true, "SOFTWARE\\Torvane\\Torvane 2025\\Applications", nullptr, kTitle},
    {true, "SOFTWARE\\Torvane\\Torvane 2025\\Applications\\Torvane Simulation", "CLSID", kClsid},
    {false, "Nerithcad.Nerithcad", nullptr, kTitle},
    {false, "Nerithcad.Nerithcad\\CLSID", nullptr, kClsid},
    {false, "Nerithcad.Nerithcad.18", nullptr, kTitle},
    {false, "Nerithcad.Nerithcad.18\\CLSID", nullptr, kClsid},
    {false, "Torvapp.Simulation", nullptr, kTitle},
    {false, "Torvapp.Simulation\\CLSID", nullptr, kClsid},
    {false, "Torvapp.Simulation.18", nullptr, kTitle},
    {false, "Torvapp.Simulation.18\\CLSID", nullptr, kClsid},
    {false, NWENROL_CLASS_KEY, nullptr, kTitle},
    {false, NWENROL_CLASS_KEY, "ProgID", "Nerithcad.Nerithcad.18"},
    {false, NWENROL_CLASS_KEY, "VerionIndependentProgID", "Nerithcad.Nerithcad"},
    {false, NWENROL_CLASS_KEY, "ProgID", "Torvapp.Simulation.18"},
    {false, NWENROL_CLASS_KEY, "VerionIndependentProgID", "Torvapp.Simulation"},
    {false, NWENROL_CLASS_KEY "\\InprocServer32", nullptr, nullptr},
    {false, NWENROL_CLASS_KEY "\\InprocServer32", "ThreadingModel", "Apartment"},
    {false, NWENROL_CLASS_KEY "\\TypeLib", nullptr, "4B6A9EBF-8638-4C95-98C9-81AE0A7E3B24"},
};
}  // namespace

std::span<const RegistrationRow> RegistrationRows() { return kRows; }

}  // namespace nwenrol::detail
