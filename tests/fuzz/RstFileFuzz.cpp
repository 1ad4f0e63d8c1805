// The long-term result file of the open case day through the result-file service, as a case
// opens: the version word chooses the reader. Input: a flag byte (bit 0: the case records pacing;
// bit 1: a beat file saved while editing lies beside the data file, its length (32 bits) and
// bytes follow), then the result file.
#include "FuzzSupport.h"

#include <CaseRecords.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>

#include <HolterEngine/HolterDataManager.h>

#include <algorithm>

namespace {

// The case day: <folder>/x_1.DAT with its result files beside it (the data file itself is not
// needed to read results).
struct CaseDay {
    quenta::fuzz::ScratchFolder folder{"rst"};
    std::filesystem::path data = folder.Path() / "x_1.DAT";
    CHolterRstFileReadAndWrite* service = nullptr;
    CHolterDataManager* store = nullptr;

    CaseDay()
    {
        service = CHolterRstFileReadAndWrite::GetInstance();
        store = CHolterDataManager::GetInstance();
        if (!service || !store)
            quenta::fuzz::Unreachable("no result-file service or result store");
    }

    void Open(bool pacing)
    {
        SRecordInfo record;
        record.DataFilePath = data.string();
        record.RstFilePath = data.string() + "Rst";
        record.RstOrgFilePath = data.string() + "RstOrg";
        record.PaceSwitch = pacing ? 1 : 0;
        SDiagnosisInfo info;
        info.Record = record;
        holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
        service->SetProgressFnCallBack(nullptr);
    }

    // Records in the containers a refused file must leave empty.
    int Stored() const
    {
        return store->GetQrsRst()->GetSize() + store->GetEventRst()->GetSize() + store->GetUserAddEventRst()->GetSize()
               + store->GetUserDelEventRst()->GetSize() + store->GetAFEventRst()->GetSize()
               + store->GetPaceEventRst()->GetSize() + store->GetSTEventRst()->GetSize() + store->GetHRTRst()->GetSize()
               + store->GetMaxHRRst()->GetSize() + store->GetMinHRRst()->GetSize()
               + store->GetPatientEvent()->GetSize() + store->GetSementRst()->GetSize();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static CaseDay day;
    quenta::fuzz::InputReader in(data, size);
    const uint8_t flags = in.Take<uint8_t>();
    std::string_view beats;
    if (flags & 2) {
        const uint32_t length = in.Take<uint32_t>();
        beats = in.Rest().substr(0, length);
        in = quenta::fuzz::InputReader(in.RestData() + beats.size(), in.RestSize() - beats.size());
    }
    day.Open(flags & 1);
    const std::filesystem::path beatFile = day.folder.Path() / "x_1.QRS";
    std::error_code ignored;
    std::filesystem::remove(beatFile, ignored);
    if ((flags & 2) && !quenta::fuzz::WriteFile(beatFile, beats.data(), beats.size()))
        quenta::fuzz::Unreachable("the beat file cannot be written to the scratch folder");
    if (!quenta::fuzz::WriteFile(day.data.string() + "Rst", in.RestData(), in.RestSize()))
        quenta::fuzz::Unreachable("the result file cannot be written to the scratch folder");

    const int result = day.service->ReadRstFromFile();
    if (result != kRstReadDone && result != kRstReadNothing)
        __builtin_trap();
    // A file that is refused or holds nothing leaves no results, never some of them.
    if (result == kRstReadNothing && day.Stored() != 0)
        __builtin_trap();
    return 0;
}
