// Pieces every direct-drawn report page shares: language texts, page fonts of the report face,
// the hour records and the page head (transparent text, page frame with the patient block).
#pragma once

#include <HolterReport/DataManager.h>
#include <HolterReport/MyFont.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/EnvSettings.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterEngine/HolterDataManager.h>

#include <platform/ui/DeviceContext.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace report_page {

// Texts of the heart-rate pages: their titles and the heart-rate band's title.
inline constexpr unsigned kTitle24HHRate = 49506;
inline constexpr unsigned kTitleHeartBeat = 49509;
inline constexpr unsigned kTitle24HGraph = 49510;
inline constexpr unsigned kHeartRateBandTitle = 49535;

// Texts of the HRV pages: the page titles and the titles of the two spectra.
inline constexpr unsigned kTitleTDWhole = 49517;
inline constexpr unsigned kTitleTDSegment = 49518;
inline constexpr unsigned kTitleFDWhole = 49524;
inline constexpr unsigned kTitleFDSegment = 49525;
inline constexpr unsigned kTitleNonlinear = 49526;
inline constexpr unsigned kFirstSpectrumTitle = 49581;
inline constexpr unsigned kSecondSpectrumTitle = 49585;

inline std::string Rc(unsigned id)
{
    return CLoadStringFromRc::LoadRcString(id);
}

inline std::vector<std::string> Texts(std::initializer_list<int> ids)
{
    std::vector<std::string> texts;
    for (int id : ids)
        texts.push_back(id == 0 ? std::string() : Rc(static_cast<unsigned>(id)));
    return texts;
}

// One page font of the report face.
struct PageFont {
    PageFont(CDC* dc, int code, bool bold) : maker(dc), description(ReportUserFont(code, bold)) {}
    const platform::ui::LogFont* Get() { return &maker.GetMyFont(&description); }
    CMyFont maker;
    tagUserFont description;
};

inline std::vector<SHourHRInfo*> HourRecords()
{
    return ContainerRecords(report_data::Accessor()->GetHourRecords());
}

// The band titles of the 24-hour graph chart: heart rate, the two beat classes and the ST trends
// of the first three ST leads ("ST%d(%s)", a line break, "(mm)"); a recording with fewer ST leads
// titles only the ST bands it has.
inline std::vector<std::string> GraphBandTitles()
{
    IHolterReportData* data = report_data::Accessor();
    std::vector<EWaveType> leads;
    const int channels = data->GetSTLead(false, leads);
    std::vector<std::string> titles{JoinBandTitle(Rc(kHeartRateBandTitle)), Rc(49628), Rc(49629)};
    for (int i = 1; i <= 3; ++i)
        titles.push_back(static_cast<size_t>(i) <= leads.size()
                             ? FormatTextChecked(0, "ST%d(%s)", "ST%d(%s)",
                                                 {i, data->GetLeadName(leads[static_cast<size_t>(i - 1)], channels)}) +
                                   "\n(mm)"
                             : std::string());
    return titles;
}

// Header and sub-header texts of the 24-hour graph table: time, beats, rate, the ventricular and
// supraventricular groups, pauses and the ST levels of three leads.
inline std::vector<std::string> GraphTableHeaders()
{
    std::vector<std::string> headers = Texts({0, 0, 49614, 49615, 49616, 0});
    headers.emplace_back("ST");
    return headers;
}

inline std::vector<std::string> GraphTableSubHeaders()
{
    std::vector<std::string> sub = Texts({49557, 49617, 49618, 49621, 49623, 49624, 49626, 49627, 49621, 49623,
                                          49625, 49626, 49627, 49630});
    for (const char* st : {"ST1", "ST2", "ST3"})
        sub.emplace_back(st);
    return sub;
}

// Axes of one range, step and no decimals on both sides (the scatter plots of the HRV pages).
inline ChartAxes SquareAxes(float minimum, float maximum, float step, const char* xTitle, const char* yTitle)
{
    ChartAxes axes;
    axes.XMin = axes.YMin = minimum;
    axes.XMax = axes.YMax = maximum;
    axes.XStep = axes.YStep = step;
    axes.XTitle = xTitle;
    axes.YTitle = yTitle;
    return axes;
}

// The page's scale, transparent text and furniture; the body rectangle, or false when the page
// cannot be drawn.
inline bool OpenPage(CDC* pDC, CPrintInfo* pInfo, unsigned titleId, CReportPainter& painter, RECT& body)
{
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return false;
    pDC->SetBkMode(platform::ui::TRANSPARENT);
    body = pInfo->m_rectDraw;
    painter.DrawPageFrame(body, report_data::Accessor()->GetHospitalName() + "\n" + Rc(titleId), pInfo,
                          kFramePatientBlock);
    return true;
}

// The HRV statistics list: 42 rows a page under a header of the time span, the time-domain set
// and the two frequency-domain sets (AR, Welch), 22 cells a row.
inline TableLayout HRVStatisticsLayout()
{
    return TableLayout{0, 42, 4, 22, {1, 5, 5, 5}, {1, 7, 7, 7}};
}

inline std::vector<std::string> HRVStatisticsHeaders()
{
    return {"", Rc(49555), Rc(49556) + "(AR)", Rc(49556) + "(Welch)"};
}

inline std::vector<std::string> HRVStatisticsSubHeaders()
{
    std::vector<std::string> sub{Rc(49557), "SDNN(ms)", "RMSSD(ms)", "SDSD(ms)", "NN50 #", "pNN50 %", Rc(49558),
                                 "TINN(ms)"};
    for (int k = 0; k < 2; ++k)
        for (const char* name : {"TP(ms*ms)", "VLF(ms*ms)", "LF(ms*ms)", "HF(ms*ms)", "LF/HF", "LFnorm %", "HFnorm %"})
            sub.emplace_back(name);
    return sub;
}

// The list page a print asks for: the 0-based index of its current page (1-based), 0 before any.
inline int HRVStatisticsPageIndex(const CPrintInfo* pInfo)
{
    return pInfo != nullptr && pInfo->m_nCurPage > 0 ? static_cast<int>(pInfo->m_nCurPage) - 1 : 0;
}

// The sleep-risk table: a title row, then four columns of equal length; the rows under the
// title for `count` texts (the texts past four whole columns are not shown).
inline int RiskTableRows(size_t count)
{
    return count == 0 ? 0 : static_cast<int>(count - 1) / 4;
}

// Column c (0 to 3) of the risk table in fifths of its width: the first column takes two
// fifths, the others one each. {first fifth, fifth past the end}.
inline std::pair<int, int> RiskColumnFifths(int c)
{
    return c == 0 ? std::pair<int, int>{0, 2} : std::pair<int, int>{c + 1, c + 2};
}

// The rules of the risk table run under the cells of the last two columns, from the second row.
inline bool RiskCellRuled(int column, int row)
{
    return (column == 2 || column == 3) && row > 0;
}

// The rows of a parameter grid of `count` texts in `columns` columns under its title row (the
// texts past rows x columns + 1 are not shown).
inline int GridTableRows(int count, int columns)
{
    return count > 0 && columns > 0 ? (count - 1) / columns : 0;
}

// The axes of the two RR histograms of the time-domain pages: the NN intervals (0 to 2400 ms
// for the whole recording, 200 to 1500 ms for a segment) and their successive differences.
inline std::pair<ChartAxes, ChartAxes> RRHistogramAxes(bool wholeRecording)
{
    ChartAxes nn;
    nn.XMin = wholeRecording ? 0.0f : 200.0f;
    nn.XMax = wholeRecording ? 2400.0f : 1500.0f;
    nn.XStep = wholeRecording ? 600.0f : 130.0f;
    nn.YMax = wholeRecording ? 10000.0f : 100.0f;
    nn.YStep = nn.YMax / 10;
    nn.XTitle = "RR(n) ms";
    nn.YTitle = "Beats";
    ChartAxes diff;
    diff.XMin = -1000;
    diff.XMax = 1000;
    diff.XStep = 500;
    diff.YMax = wholeRecording ? 15000.0f : 300.0f;
    diff.YStep = diff.YMax / 10;
    diff.XTitle = "RR(n)-RR(n-1) ms";
    diff.YTitle = "Beats";
    return {nn, diff};
}

// Histogram keys are RR ticks of 7.8125 ms (128 a second).
inline constexpr float kRRTickMs = 7.8125f;

// The spectrum band of frequency f: the first limit it lies below (0 below VLF, 1 below LF, 2
// below HF, 3 from HF up).
inline int SpectrumBand(float f, const SCfgHRV& bands)
{
    if (f < bands.VLF)
        return 0;
    if (f < bands.LF)
        return 1;
    if (f < bands.HF)
        return 2;
    return 3;
}

// The quadrant counter of an RR-difference point: 0 A(-,+), 1 B(+,+), 2 D(+,-), 3 C(-,-);
// kNoQuadrant for the origin, which counts in none.
inline constexpr int kNoQuadrant = -1;
inline int ScatterQuadrant(int x, int y)
{
    if (x < 0 && y >= 0)
        return 0;
    if (x >= 0 && y > 0)
        return 1;
    if (x > 0 && y <= 0)
        return 2;
    if (x <= 0 && y < 0)
        return 3;
    return kNoQuadrant;
}

// The share in per cent of quadrant i; 0 when no point was counted (not 0 / 0).
template <typename Count>
float QuadrantShare(const Count* counters, int i)
{
    const float total = static_cast<float>(counters[0]) + static_cast<float>(counters[1]) +
                        static_cast<float>(counters[2]) + static_cast<float>(counters[3]);
    return total > 0 ? static_cast<float>(counters[i]) / total * 100 : 0.0f;
}

// The quadrant label texts: the share above the name (A, B) or below it (D, C).
inline std::string QuadrantLabel(float share, const char* name, bool shareAbove)
{
    return shareAbove ? FormatTextChecked(0, "%.2f%%\n%s", "%.2f%%\n%s", {static_cast<double>(share), std::string(name)})
                      : FormatTextChecked(0, "%s\n%.2f%%", "%s\n%.2f%%", {std::string(name), static_cast<double>(share)});
}

// The start time of the hour records (not empty) as "HH:MM" and its minute (0 when it does not
// parse).
inline std::string HourStart(const std::vector<SHourHRInfo*>& hours, int* minute)
{
    std::string start = report_data::Accessor()->GetTimeStr(hours.front()->Position).substr(0, 5);
    int m = 0;
    if (std::sscanf(start.c_str(), "%*d:%d", &m) != 1)
        m = 0;
    if (minute != nullptr)
        *minute = m;
    return start;
}

// The turbulence-slope line of the HRT tachogram: from value `start` to value `end` = start + 5,
// clipped at the last of the 27 values. False (no line, no text) for -1 and for any start outside
// the tachogram, which would read past its values.
inline bool HRTSlopeLine(int start, int& end)
{
    if (start < 0 || start > 26)
        return false;
    end = start + 5 < 26 ? start + 5 : 26;
    return true;
}

// Where the three strips of the late-potential page stand in their area (x, y, width, height):
// 25 mm/s and 10 mm/mV, the grid over the upper 60 %, the X strip 5 mm under its top, the Y and
// Z strips under it with equal gaps of a third of the spare height (half of the shortfall,
// overlapping, when they do not fit).
struct SaecgStripLayout {
    float XStep = 0;   // pixels per sample
    float YScale = 0;  // pixels per AD count
    float GridHeight = 0;
    float Tops[3] = {};
    float Heights[3] = {};
};

inline SaecgStripLayout LayoutSaecgStrips(float top, float height, float s, int sampleRate, int adGain,
                                          const int* mins, const int* maxs)
{
    SaecgStripLayout l;
    l.XStep = sampleRate > 0 ? s * 250 / static_cast<float>(sampleRate) : 0.0f;
    l.YScale = adGain > 0 ? s * 100 / static_cast<float>(adGain) : 0.0f;
    float total = 0;
    for (int k = 0; k < 3; ++k) {
        l.Heights[k] = mins != nullptr && maxs != nullptr ? static_cast<float>(maxs[k] - mins[k]) * l.YScale : 0.0f;
        total += l.Heights[k];
    }
    l.GridHeight = 0.6f * height;
    const float spare = l.GridHeight - 50 * s - total;
    const float gap = spare > 0 ? spare / 3 : spare / 2;
    l.Tops[0] = top + 50 * s;
    l.Tops[1] = l.Tops[0] + l.Heights[0] + gap;
    l.Tops[2] = l.Tops[1] + l.Heights[1] + gap;
    return l;
}

// The histogram axes of the sleep page's view form: x as given, counts from 0 in ten steps.
inline ChartAxes SleepHistogramAxes(float xMin, float xMax, float xStep, float yMax, const char* xTitle,
                                    const char* yTitle)
{
    ChartAxes axes = SquareAxes(xMin, xMax, xStep, xTitle, yTitle);
    axes.YMin = 0;
    axes.YMax = yMax;
    axes.YStep = yMax / 10;
    return axes;
}

// The day's (night 0) or the night's scatter charts of the sleep page's view form: every beat
// kind's RR pairs and differences, 200 ms ticks, the RR plot square.
inline ScatterPairCharts SleepScatterCharts(int night)
{
    CHolterHRVDataManager* hrv = report_data::Accessor()->HrvData();
    const HolterRRSeries& series = night == 0 ? hrv->GetDaySeries() : hrv->GetNightSeries();
    ScatterPairCharts charts;
    charts.RRTitle = night == 0 ? 49593 : 49595;
    charts.DiffTitle = night == 0 ? 49594 : 49596;
    charts.RRStep = charts.DiffStep = 200;
    charts.RRSquare = 1;
    charts.RRSeries = {&series[RR_N], &series[RR_V], &series[RR_S]};
    charts.DiffSeries = {&series[DIFF_N], &series[DIFF_V], &series[DIFF_S]};
    return charts;
}

}  // namespace report_page
