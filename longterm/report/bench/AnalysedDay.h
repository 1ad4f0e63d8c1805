// The arguments the callers of the 31 report pages hand over, taken from the review kit's
// analysed day-long case (MIT-BIH 100 and 208 in turn): the AF list's minute map, AF seconds and
// episode count, the engine's first HRT result, the DC strip at the first ventricular beat, the
// ECG strip and the TWA window from minute 10, ten seconds of PTB s0010_re's Frank leads for the
// late-potential page, and a diary of five entries beside the recording. Shared by the
// whole-report check and the report benchmark.
// The record reader first: its header names a member "signals", a word Qt reserves.
#pragma once

#include <Wfdb.h>

#include <ReportSlots.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterTWAAnalyse.h>
#include <HolterEvents/DlgAFMain.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterReviewKit.h>
#include <HolterView/ReportMainDlg.h>

#include <platform/ui/Layout.h>

#include <QFile>
#include <QListWidget>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace report_slots {

// Ten seconds of the Frank leads of PTB s0010_re from its second second, with beat marks at the
// largest X sample of each 0.6-second run above 60 % of the X peak.
inline bool ReadSaecgStrips(Arguments& a)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> samples;
    std::string error;
    const std::string record = std::string(QUENTA_SHARED_DATA) + "/wfdb/s0010_re.hea";
    if (!wfdb::ReadSignals(record, &header, &samples, &error, 1000, 10000) || samples.size() < 15)
        return false;
    const int n = static_cast<int>(samples[12].size());
    std::vector<SSAECGWave>* leads[3] = {&a.X, &a.Y, &a.Z};
    for (int k = 0; k < 3; ++k) {
        leads[k]->resize(static_cast<size_t>(n));
        a.Mins[static_cast<size_t>(k)] = a.Maxs[static_cast<size_t>(k)] = samples[static_cast<size_t>(12 + k)][0];
        for (int i = 0; i < n; ++i) {
            const int v = samples[static_cast<size_t>(12 + k)][static_cast<size_t>(i)];
            (*leads[k])[static_cast<size_t>(i)].Value = v;
            (*leads[k])[static_cast<size_t>(i)].Position = 1000 + i;
            a.Mins[static_cast<size_t>(k)] = std::min(a.Mins[static_cast<size_t>(k)], v);
            a.Maxs[static_cast<size_t>(k)] = std::max(a.Maxs[static_cast<size_t>(k)], v);
        }
    }
    const int peak = std::max(std::abs(a.Maxs[0]), std::abs(a.Mins[0]));
    int last = -1000, beat = 0;
    for (int i = 0; i < n; ++i) {
        if (std::abs(a.X[static_cast<size_t>(i)].Value) < peak * 6 / 10 || i - last < 600)
            continue;
        int best = i;
        for (int j = i; j < std::min(n, i + 100); ++j)
            if (std::abs(a.X[static_cast<size_t>(j)].Value) > std::abs(a.X[static_cast<size_t>(best)].Value))
                best = j;
        for (std::vector<SSAECGWave>* lead : leads) {
            SSAECGWave& w = (*lead)[static_cast<size_t>(best)];
            w.BeatMark = 1;
            w.RR = last < 0 ? 0 : best - last;
            w.Accepted = beat % 5 == 4 ? 0 : 1;
        }
        last = best;
        ++beat;
        i = best;
    }
    return true;
}

// The callers' arguments over the open, analysed case of `kase`; false when a part is missing.
// `twa` is the TWA runner whose results the TWA page shows: it must outlive the drawing.
inline bool AnalysedDayArguments(reviewkit::ReviewCase& kase, Arguments& a, CHolterTWAAnalyse& twa)
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    // What the report page runs before it prints or saves every page: the analyses still pending
    // after the full analysis (the short-term HRV of the 5-minute pieces that the HRV pages show,
    // the overview statistics), through the page itself with all its rows chosen.
    {
        CReportMainDlg page;
        page.OnInitDialog();
        auto* rows = platform::ui::FindChildById<QListWidget>(&page, 46510);
        if (rows == nullptr)
            return false;
        for (int r = 0; r < rows->count(); ++r)
            rows->item(r)->setCheckState(Qt::Checked);
        if (!page.CheckReportPages())
            return false;
    }
    // The AF page as the AF list prints it.
    {
        CDlgAFEventList list;
        list.m_pAFEvents = store->GetAFEventRst();
        list.PreparePrintData();
        a.AF = list.AFMinutes();
        a.AFSeconds = list.AFTotal();
        a.AFEpisodes = list.AFEpisodes();
    }
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    // HRT: the engine's first result, its text and its y range.
    SHRTResult* hrt = nullptr;
    if (store->GetHRTRst() == nullptr || !store->GetHRTRst()->GetAt(0, nullptr, &hrt) || hrt == nullptr)
        return false;
    a.Hrt = *hrt;
    const auto [lo, hi] = std::minmax_element(std::begin(a.Hrt.RRCurve), std::end(a.Hrt.RRCurve));
    a.HrtAxes = {0, 1, 27, *lo / 100 * 100 - 100, 100, *hi / 100 * 100 + 200};
    const QString statement = QStringLiteral("TO: %1%\r\nTS: %2")
                                  .arg(a.Hrt.TurbulenceOnset / 1000.0, 0, 'f', 2)
                                  .arg(a.Hrt.SlopeSecond / 1000.0, 0, 'f', 2);
    a.HrtStatement = statement.toStdU16String();
    // DC at the first ventricular beat; the ECG strip page from minute 10.
    CHolterMapData<tagDecResult>* beats = store->GetQrsRst();
    for (int i = 0; i < beats->GetSize(); ++i) {
        tagDecResult* beat = nullptr;
        int r = 0;
        if (beats->GetAt(i, &r, &beat) && beat != nullptr && beat->TemplateType == TEMPLATE_V) {
            a.DCCentre = r;
            break;
        }
    }
    if (a.DCCentre <= 0)
        return false;
    a.ECGStart = 10 * 60 * wave.SampleRate;
    // TWA of the second channel from minute 10, by the engine's runner.
    twa.InitParam();
    twa.SetSelLeadType(static_cast<EWaveType>(1));
    twa.SetRPos(10 * 60 * wave.SampleRate);
    a.Twa = store->GetTwaOutRst();
    a.TwaParam.WindowStart = 10 * 60 * wave.SampleRate;
    a.TwaParam.ViewStart = a.TwaParam.WindowStart;
    a.TwaParam.Lead = 1;
    a.TwaParam.TrendMin = -50;
    a.TwaParam.TrendMax = 50;
    if (!ReadSaecgStrips(a))
        return false;
    // A diary of five entries beside the recording.
    const QString diary =
        QString::fromStdString((kase.Folder() / (kase.Folder().filename().string() + ".Act")).string());
    QFile out(diary);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (int k = 0; k < 5; ++k) {
        const char record[7] = {static_cast<char>(9 + k), 15, 0, static_cast<char>(9 + k), 45, 0, static_cast<char>(k)};
        out.write(record, 7);
    }
    return true;
}

}  // namespace report_slots
