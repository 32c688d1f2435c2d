// The volume sources: the task file's own, then one per heat exchanger on the
// heat exchanger's bodies.
#include <boost/shared_ptr.hpp>

#include <vector>

#include "QRDGuid.h"
#include "features/CSource.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::OutputMode;
using qrd::detail::Section;
using qrd::detail::SolverBodyMap;

namespace {

// Every "BodiesIDs" text as a GUID, in list order, repeats kept.
qrd_shared_array<_GUID> ListedBodies(const CQRDProjectSettings& item) {
    std::vector<CQRDString> texts;
    item.GetStringList(L"BodiesIDs", texts);
    qrd_shared_array<_GUID> guids;
    guids.reserve(texts.size());
    for (const CQRDString& text : texts) guids.push_back(guid_utils::BuildGUIDFromString(text.c_str()));
    return guids;
}

// Reads one section into the output; its status when present, else the one
// passed in, so the last section present decides.
int ReadSources(const Section& section, bool heatExchangers,
                const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, bool onlyKnownBodies,
                FeatureOutput<IQRDVolumeSource>& output, SolverBodyMap& bodies, int status) {
    if (!section.Present()) return status;
    output.Begin(section.items.size());
    for (const CQRDProjectSettings& item : section.items) {
        const boost::shared_ptr<CVolumeSource> source(new CVolumeSource(item, geometryDb, true));
        source->SetBodies(ListedBodies(item));
        // A heat exchanger's own 1076 parameter means something else there.
        if (heatExchangers) source->SetExcelParam1076Value(0);
        const int index = output.Put(source);
        item.ReadBodySelection(geometryDb, index, onlyKnownBodies, bodies);
    }
    return section.Status();
}

}  // namespace

int CProject::GetVolumeSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               bool onlyKnownBodies,
                               qrd_shared_array<boost::shared_ptr<IQRDVolumeSource>>& sources,
                               qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) {
    FeatureOutput<IQRDVolumeSource> output(sources, OutputMode::kReplace);
    SolverBodyMap bodyMap;
    int status = eOK;
    status = ReadSources(FindSection(m_rootSettings, L"VolumeSourceCollection", L"VolumeSource"),
                         false, geometryDb, onlyKnownBodies, output, bodyMap, status);
    status = ReadSources(FindSection(m_rootSettings, L"HeatExchangerCollection", L"HeatExchanger"),
                         true, geometryDb, onlyKnownBodies, output, bodyMap, status);
    output.Finish();
    qrd::detail::HandOutBodies(bodyMap, bodies);
    return status;
}
