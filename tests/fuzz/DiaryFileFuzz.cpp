// The patient diary file (".Evt") of a long-term case as the older controller reads it into
// patient events: both layouts (positions; the header -1, 2 and {position, flags} records) over
// a case of one to three days. Every event must stand on a beat.
// Input: u8 day count, u8 analysed day, u16 sample rate, then the file's bytes.
#include "FuzzSupport.h"

#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterCases/PatientManager.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("diary");
    static CFileCtrlEx* const controller = [] {
        CFileCtrlEx* made = CFileCtrlEx::GetInstance();
        CAutoLock lock(made->GetDecResultLock());
        for (int r = 100; r < 2000000; r += 997)
            made->GetMapDecResult()[r] = classic::tagDecResult{r, 997, 0, 0, 0, 0};
        return made;
    }();
    quenta::fuzz::InputReader in(data, size);
    const int days = 1 + in.Take<uint8_t>() % 3;
    const int day = 1 + in.Take<uint8_t>() % days;
    const int rate = 1 + in.Take<uint16_t>() % 1024;

    const std::filesystem::path caseFolder = folder.Path() / "CASE";
    const std::filesystem::path dataFolder = days > 1 ? caseFolder / "day1" : caseFolder;
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (!quenta::fuzz::WriteFile(caseFolder / "CASE.Evt", in.RestData(), in.RestSize()) ||
        !quenta::fuzz::WriteFile(dataFolder / "rec.dat", "\0\0\0\0", 4))
        quenta::fuzz::Unreachable("the case folder cannot be written");

    SDiagnosisInfo info;
    info.DayCount = days;
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CPatientManager::GetPatientInInstance()->SetCurrentAnalyDay(day);
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    controller->SetWaveInfo(wave);
    controller->SetWavePath((dataFolder / "rec.dat").string());
    const int read = controller->AnalysisUserEvent();

    std::vector<classic::SEvent> marks;
    controller->GetEvent(marks, static_cast<classic::EEventType>(100));
    if (read == 0 && !marks.empty()) __builtin_trap();  // marks from a file reported unread
    for (const classic::SEvent& mark : marks)
        if (mark.Begin != mark.End || (mark.Begin - 100) % 997 != 0 || mark.Begin < 100)
            __builtin_trap();  // a mark off the beats
    return 0;
}
