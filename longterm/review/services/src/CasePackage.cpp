// The case package of the review module: the day export and import of the result-file service
// over the shared package code, with the newer header form and the service's progress.
#include <HolterServices/CasePackage.h>

#include <HolterServices/RstLayout.h>
#include "ServiceImpl.h"

#include <algorithm>

namespace fs = std::filesystem;

using namespace holter_view;

namespace {

// The service's progress: single-precision percents of the bytes done.
PackageProgress ServiceProgress(CHolterRstFileReadAndWrite::Impl* d)
{
    return [d](int64_t done, int64_t total) {
        if (total > 0)
            d->ReportRunning(static_cast<int>(static_cast<float>(done) * 100.0f / static_cast<float>(total)));
    };
}

}  // namespace

static bool ExportCaseDay(CHolterRstFileReadAndWrite::Impl* d, SDiagnosisInfo* info)
{
    d->lastPercent = -1;
    d->lastPackagePath.clear();
    if (info == nullptr) {
        d->ReportFinished();
        return false;
    }
    const bool multiDay = info->DayCount > 1;
    const COleDateTime stamp = multiDay ? d->exportTime : COleDateTime::GetCurrentTime();
    if (multiDay)
        d->AdvanceDay(info->DayCount);
    const fs::path written =
        ExportCasePackageDay(*info, d->exportFolder, stamp, multiDay ? CasePackageDaySuffix(info->Record.DataFilePath) : "",
                             kCasePackageActivityOffset, ServiceProgress(d));
    d->lastPackagePath = written.string();
    d->ReportFinished();
    return !written.empty();
}

static bool ImportCaseDay(CHolterRstFileReadAndWrite::Impl* d, SDiagnosisInfo* info)
{
    d->lastPercent = -1;
    if (info == nullptr) {
        d->ReportFinished();
        return false;
    }
    if (info->DayCount > 1)
        d->AdvanceDay(info->DayCount);
    // A result file the reader refuses holds no position it could show and is kept as it came.
    const bool done = ImportCasePackageDay(*info, std::string(), kCasePackageActivityOffset, ServiceProgress(d),
                                           [](std::vector<uint8_t>& bytes, int factor) { DivideRstPositions(bytes, factor); });
    d->ReportFinished();
    return done;
}

// No exception leaves the service (a package can ask for more memory than there is). The
// outcome is kept for the caller, who reads it once the job has returned.
bool CHolterRstFileReadAndWrite::ExportCase(SDiagnosisInfo* info)
{
    d->lastTransferDone = false;
    try {
        return d->lastTransferDone = ExportCaseDay(d.get(), info);
    } catch (...) {
        d->ReportFinished();
        return false;
    }
}

bool CHolterRstFileReadAndWrite::ImportCase(SDiagnosisInfo* info)
{
    d->lastTransferDone = false;
    try {
        return d->lastTransferDone = ImportCaseDay(d.get(), info);
    } catch (...) {
        d->ReportFinished();
        return false;
    }
}

bool CHolterRstFileReadAndWrite::LastTransferDone() const { return d->lastTransferDone; }

std::string CHolterRstFileReadAndWrite::LastPackagePath() const { return d->lastPackagePath; }
