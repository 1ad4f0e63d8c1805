// The case package export and import of the older controller: the open case packed into a
// ".BBKP" (the header in the older form, the activity length at 8154) and a package unpacked into
// the files of the open case, through the package code shared with the review module. Progress
// goes to the read callable as kind 6 after every block; a job that fails ends with (6, -1).
#include <VelmoraDrawWave/FileCtrlEx.h>

#include "FileCtrlExState.h"

#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterPackages/CasePackage.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The day suffix of a multi-day case's package: "_" + the name of the day folder holding the data
// file ("day" and its number), else the day number of the data file's name.
std::string PackagesDaySuffix(const std::string& dataFilePath)
{
    std::string normal = dataFilePath;
    for (char& ch : normal)
        if (ch == '\\')
            ch = '/';
    const std::string folder = fs::path(normal).parent_path().filename().string();
    const bool dayFolder = folder.size() > 3 && folder.compare(0, 3, "day") == 0 &&
                           folder.find_first_not_of("0123456789", 3) == std::string::npos;
    return dayFolder ? "_" + folder : holter_view::CasePackageDaySuffix(normal);
}

// Progress of a package job: the percent of the bytes done (double precision, truncated) after
// every block, held at 99 while the job still writes, and 100 (or -1) once the job is over. The
// progress dialog takes 100 as the job's end and its caller uses the files at once: the last
// block's bytes are not yet the package or the case files (they are committed afterwards), so
// a 100 sent with that block would tell success before the files exist, or before a failure.
struct PackagesProgress {
    const CFileCtrlEx::Impl& d;
    holter_view::PackageProgress Sink()
    {
        return [this](int64_t done, int64_t total) {
            if (total <= 0)
                return;
            const int percent = static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total));
            d.ReportPercent(6, std::min(percent, 99));
        };
    }
    void End(bool done) { d.ReportPercent(6, done ? 100 : -1); }
};

}  // namespace

void CFileCtrlEx::Impl::AdvanceDayIndex(int dayCount)
{
    std::lock_guard<std::mutex> lock(m_caseIoLock);
    m_nDayCountIndex = m_nDayCountIndex + 1 >= dayCount ? 0 : m_nDayCountIndex + 1;
}

bool CFileCtrlEx::Impl::ExportOpenCase()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const bool multiDay = info.DayCount >= 2;
    COleDateTime stamp = COleDateTime::GetCurrentTime();
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(m_caseIoLock);
        folder = m_strExpAndImpPath;
        if (multiDay)
            m_dtExpTime.GetOleDateTime(&stamp);
    }
    if (multiDay)
        AdvanceDayIndex(info.DayCount);
    {
        // The data file is read whole: the controller's reader lets it go first.
        CAutoLock recording(m_csWaveFile);
        CloseWaveFile();
        m_ullWaveFileLen = 0;
    }
    PackagesProgress progress{*this};
    const fs::path written = holter_view::ExportCasePackageDay(
        info, folder, stamp, multiDay ? PackagesDaySuffix(info.Record.DataFilePath) : std::string(),
        kOlderCasePackageActivityOffset, progress.Sink());
    progress.End(!written.empty());
    return !written.empty();
}

bool CFileCtrlEx::Impl::ImportIntoOpenCase()
{
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    if (info.DayCount >= 2)
        AdvanceDayIndex(info.DayCount);
    std::string wavePath;
    {
        CAutoLock recording(m_csWaveFile);
        wavePath = m_strWavePath;
    }
    PackagesProgress progress{*this};
    const bool done = holter_view::ImportCasePackageDay(info, wavePath, kOlderCasePackageActivityOffset,
                                                        progress.Sink(), &classic::DivideRstPositions);
    if (done)
        open->SetRecordInfo(info.Record);  // the result files' names, the rate of the recording
    progress.End(done);
    return done;
}

void CFileCtrlEx::ExportCase() { d->ExportOpenCase(); }
void CFileCtrlEx::ImportCase() { d->ImportIntoOpenCase(); }

void CFileCtrlEx::BeginExport()
{
    if (CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::ExportThreadProc, this) != 0)
        d->ReportPercent(6, -1);  // the pool does not run: the job never will
}

void CFileCtrlEx::BeginImport()
{
    if (CThreadManager::GetInstance()->PostThreadPool(&CFileCtrlEx::ImportThreadProc, this) != 0)
        d->ReportPercent(6, -1);
}

long CFileCtrlEx::ExportThreadProc(void* controller)
{
    if (auto* self = static_cast<CFileCtrlEx*>(controller))
        self->ExportCase();
    return 0;
}

long CFileCtrlEx::ImportThreadProc(void* controller)
{
    if (auto* self = static_cast<CFileCtrlEx*>(controller))
        self->ImportCase();
    return 0;
}
