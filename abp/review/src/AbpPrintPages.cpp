// The text pages of the printed ABP report: the summary, the patient notice and the three tables
// (readings with their differences, standard deviations, measurement data).
#include <VelmoraAbpMajor/AbpPrintMgr.h>

#include "AbpCaseView.h"
#include "AbpDrawParts.h"
#include "AbpReportTexts.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <platform/Text.h>

#include <cmath>

using namespace platform::ui;
using namespace abptexts;

namespace {

// Stands in for a missing value in the summary and the standard deviations; the differences table
// leaves such cells blank instead.
const QString kPagesMissing = QStringLiteral("###");

QString PagesNumber(int value)
{
    return value == kAbpNoValue ? kPagesMissing : QString::number(value);
}

// A time of the day in seconds as "HH:MM".
QString PagesClock(long long seconds)
{
    // The remainder is taken twice because C++ keeps the sign of a negative operand: -3600 gives
    // -3600, then 82800, printed as 23:00. A value past one day wraps as well, so 90000 becomes
    // 3600 and prints as 01:00.
    const int s = static_cast<int>(((seconds % 86400) + 86400) % 86400);
    return Code("%02d:%02d", {s / 3600, (s % 3600) / 60});
}

// The clock time of reading `index`, "###" when the index is missing or names no reading.
QString PagesReadingTime(const std::vector<SAbpBpInfo>& readings, int64_t start, int index)
{
    // The sign is checked before the cast to size_t, since a negative index would turn into a huge
    // unsigned one.
    if (index == kAbpNoValue || index < 0 || static_cast<std::size_t>(index) >= readings.size())
        return kPagesMissing;
    return abpview::ReadingTime(start, readings[static_cast<std::size_t>(index)]);
}

// "%s：%.2f%%" of a fraction, or the name with "###" when it is missing.
QString PagesShare(const QString& name, float fraction)
{
    // The missing marker is compared before scaling; otherwise it would be multiplied by 100 and
    // printed as a share. A fraction of 0.125 prints as 12.50%.
    if (fraction == kAbpNoValueF)
        return Code("%s：%s", {name.toStdString(), "###"});
    return Code("%s：%.2f%%", {name.toStdString(), static_cast<double>(fraction) * 100});
}

}  // namespace

void CAbpPrintMgr::PrintSummaryReport(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    PrintSummaryBody(dc, BeginFramedPage(dc, info, Text(kReportTitle)));
}

// Fills the area inside the page frame: the statistics take the upper three fifths, the conclusion
// and the signature line the rest. The rectangle comes in by value, so the insets made here do not
// reach the caller.
void CAbpPrintMgr::PrintSummaryBody(CDC* dc, CRect c)
{
    const int mm = Millimetre(dc);
    c.top += 5 * mm;
    c.bottom -= 5 * mm;
    const int h = c.bottom - c.top;
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);

    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    const SAbpSummaryResult& summary = mgr->GetAbpSummaryResult();
    int count = 0;
    const SAbpStatistics* statistics = mgr->GetAbpStatistics(count);
    const std::vector<SAbpBpInfo>& readings = mgr->GetAbpBpInfo();
    SAbpAnalysisArgu ana;
    CEnvSingleton::Instance()->GetCfgABPAna(ana);
    const SDiagnosisInfo caseRecord = abpview::CaseRecord();
    const SRecordInfo& record = caseRecord.Record;
    const QString colon = Text(kColon);

    // Bottom of the statistics block, 5 mm above the conclusion caption. The caption's top further
    // down uses the same (h / 5) * 3, divided before multiplying, so both round alike and the gap
    // stays exactly 5 mm; change the two together.
    const int s = c.top + (h / 5) * 3 - 5 * mm;
    {
        CStringArray caption{Text(kSummaryStatistics)};
        CRect box{c.left, c.top, c.right, c.top + 5 * mm};
        PrintListInfo(dc, box, 1, 1, font, caption, 1, DT_CENTER);
        CStringArray empty{QString()};
        // One empty cell spans the whole statistics block, and the text grid and the three tables
        // are then laid inside the same area.
        CRect outer{c.left, c.top + 5 * mm, c.right, s};
        PrintListInfo(dc, outer, 1, 1, font, empty, 1, DT_CENTER);
    }
    // The block below its caption is cut into four equal bands, one for the text grid and three
    // for the period tables. What is drawn in a band is 5 mm shorter than the band, which leaves
    // the gaps: a block of 120 mm gives bands of 30 mm holding tables of 25 mm.
    const int q = (s - (c.top + 5 * mm)) / 4;
    {
        const int readingsTaken = record.MeasureCount;
        // The count is worked back from the ratio, so it has to be rounded: 0.9 held as a float is
        // slightly below 0.9, and times 50 readings it gives 44.999..., which a plain cast would
        // turn into 44 instead of 45.
        const int successes = static_cast<int>(std::lround(static_cast<double>(summary.successRatio) * readingsTaken));
        const QString sys = Text(kSys), dia = Text(kDia), map = Text(kMap);
        auto pulse = [&](unsigned name, int16_t value) {
            if (value == kAbpNoValue)
                return Code("%s：%s", {Text(name).toStdString(), "###"});
            return Code("%s：%d mmHg", {Text(name).toStdString(), int{value}});
        };
        // Twenty cells for the grid of 5 rows by 4 columns, listed row by row. The empty strings
        // hold places: dropping one would shift the cells after it out of their rows.
        CStringArray texts{
            Text(kDayStart) + colon + PagesClock(ana.DayTimeStart),
            Text(kNightStart) + colon + PagesClock(ana.NightTimeStart),
            QString(),
            QString(),
            Text(kSuccessRate) + colon + Code("%.2f%%", {static_cast<double>(summary.successRatio) * 100}),
            Text(kSuccessCount) + colon + QString::number(successes),
            Text(kTotalCount) + colon + QString::number(readingsTaken),
            QString(),
            Text(kNightFall),
            PagesShare(sys, summary.sysNightFall),
            PagesShare(dia, summary.diaNightFall),
            PagesShare(map, summary.mapNightFall),
            Text(kRangeRatio),
            PagesShare(sys, summary.sysRangeRatio),
            PagesShare(dia, summary.diaRangeRatio),
            PagesShare(map, summary.mapRangeRatio),
            Text(kPulsePressure),
            pulse(kAllDay, summary.pulsePressureAllDay),
            pulse(kDay, summary.pulsePressureDay),
            pulse(kNight, summary.pulsePressureNight),
        };
        CRect grid{c.left, c.top + 5 * mm, c.right, c.top + 5 * mm + q - 5 * mm};
        PrintListInfo(dc, grid, 5, 4, font, texts, 0, DT_LEFT | DT_TOP);
    }
    // The order of both name lists must match the layout of the statistics array, which is read by
    // position: all four parameters of the first period, then those of the second, then those of
    // the third.
    static constexpr unsigned periodNames[3] = {kAllDay, kDay, kNight};
    static constexpr unsigned paramNames[4] = {kSys, kDia, kMap, kHeartRate};
    for (int k = 1; k <= 3; ++k) {
        // The eight headings make the first of the table's five rows; the loop below adds a row
        // for each of the four parameters.
        CStringArray texts{Text(periodNames[k - 1]), Text(kMean),    Text(kMaximum), Text(kAtTime),
                           Text(kMinimum),           Text(kAtTime), Text(kLoad),    Text(kVariability)};
        for (int p = 0; p < 4; ++p) {
            // For the night (k = 3) and the heart rate (p = 3) this gives 2 * 4 + 3 = 11, the last
            // of the twelve entries.
            const int index = (k - 1) * 4 + p;
            texts << Text(paramNames[p]);
            // Without statistics, or with fewer entries than expected, the row keeps its name and
            // gets seven blank cells, so that the rows after it stay aligned with the headings.
            if (statistics == nullptr || index >= count) {
                for (int i = 0; i < 7; ++i)
                    texts << QString();
                continue;
            }
            const SAbpStatistics& st = statistics[index];
            // The time of an extreme is looked up only when the extreme itself exists, so a stale
            // index cannot put a time beside "###". Load and variability are left blank when
            // missing, unlike the other cells of the row.
            texts << PagesNumber(st.mean) << PagesNumber(st.max)
                  << (st.max == kAbpNoValue ? kPagesMissing
                                            : PagesReadingTime(readings, record.BeginRecordTime, st.maxIndex))
                  << PagesNumber(st.min)
                  << (st.min == kAbpNoValue ? kPagesMissing
                                            : PagesReadingTime(readings, record.BeginRecordTime, st.minIndex))
                  << (st.load == kAbpNoValueF ? QString() : Code("%.2f%%", {static_cast<double>(st.load) * 100}))
                  << (st.cv == kAbpNoValueF ? QString() : Code("%.2f", {static_cast<double>(st.cv)}));
        }
        // k starts at 1, so the first table begins one band down, below the text grid.
        const int top = c.top + 5 * mm + k * q;
        CRect table{c.left, top, c.right, top + q - 5 * mm};
        PrintListInfo(dc, table, 5, 8, font, texts, 1, DT_CENTER);
    }

    const int kTop = c.top + (h / 5) * 3;
    {
        CStringArray caption{Text(kConclusion)};
        CRect box{c.left, kTop, c.right, kTop + 5 * mm};
        PrintListInfo(dc, box, 1, 1, font, caption, 1, DT_CENTER);
        CStringArray empty{QString()};
        CRect outer{c.left, kTop + 5 * mm, c.right, c.bottom};
        PrintListInfo(dc, outer, 1, 1, font, empty, 1, DT_CENTER);
    }
    const QString conclusion = QString::fromStdString(caseRecord.Diagnosis1);
    if (!conclusion.isEmpty()) {
        // The rectangle starts with no height: DT_CALCRECT draws nothing and stretches it to the
        // height of the wrapped text. The drawing call below needs the same width and the same
        // wrapping flags, or the lines would break elsewhere and not fit the measured height.
        RECT text{c.left + 5 * mm, kTop + 5 * mm, c.right, kTop + 5 * mm};
        dc->DrawText(conclusion, text, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        // Measuring may also change the right edge, for instance pull it in to the longest line,
        // so the full width is restored before drawing.
        text.right = c.right;
        abpdraw::Text(dc, conclusion, text, DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL);
    }
    abpdraw::Text(dc, Text(kReportedBy) + QStringLiteral("_____________"),
                   RECT{c.right - 50 * mm, c.bottom - 10 * mm, c.right, c.bottom}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectFont(oldFont);
}

// Prints the same notice four times on one page, one copy under another, with a dash-dotted line
// above each. It works straight on the drawing rectangle of the print info, without the framed
// page the other reports begin with.
void CAbpPrintMgr::PrintNoticeReport(CDC* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    CFont font;
    CreateScaledFont(dc, &font, 14, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);
    // Windows GDI draws the dashed pen styles only at a width of 1; a thicker pen would come out
    // solid.
    const LogPen oldPen = dc->SelectPen(LogPen{PS_DASHDOT, 1, RGB(0, 0, 0)});
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect r = info->m_rectDraw;
    r.left += 10 * mm;
    r.right -= 10 * mm;
    r.top += 5 * mm;
    r.bottom -= 5 * mm;
    const int band = (r.bottom - r.top) / 4;
    // The language file keeps the notice's line breaks as "\n".
    const QString notice = Text(kNotice).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    for (int k = 0; k < 4; ++k) {
        const int y = r.top + k * band;
        dc->MoveTo(r.left, y);
        dc->LineTo(r.right, y);
        // The text begins 5 mm under its line and its box ends where the next copy begins.
        abpdraw::Text(dc, notice, RECT{r.left, y + 5 * mm, r.right, y + band}, DT_LEFT | DT_TOP);
    }
    dc->SelectPen(oldPen);
    dc->SelectFont(oldFont);
}

// Prints one page of the differences table and, below it, how often the limits were exceeded.
// Pages count from 0. The figures below the table come from the summary result, so they cover the
// same data on whichever page is printed.
void CAbpPrintMgr::PrintDiffrentialReport(CDC* dc, CPrintInfo* info, int page)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    CRect c = BeginFramedPage(dc, info, Text(kDifferentialPage));
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);

    const int h = c.bottom - c.top - 10 * mm;
    // The table ends at 19/20 of the height left after taking off 10 mm; the lines of figures go
    // underneath. In an area 210 mm high, h is 200 mm and the table ends 190 mm down, leaving 20
    // mm.
    CRect table{c.left, c.top + 5 * mm, c.right, c.top + static_cast<int>((h / 20.0) * 19)};
    CStringArray texts{Text(kSequence), Text(kTime), "SYS", "DIA", "|dSYS|", "|dDIA|", "dt", Text(kRemark)};
    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    const int64_t start = abpview::Recording().BeginRecordTime;
    auto value = [](int16_t v) { return v == kAbpNoValue ? QString() : QString::number(v); };
    long long n = 0;
    // Widened before multiplying, so the product is not computed in int.
    const long long first = static_cast<long long>(kTableRowsPerPage) * page;
    for (const SAbpBpInfo& r : readings) {
        // A reading without an interval to a previous one has no row here. It is skipped before n
        // is raised, so the sequence numbers run on without gaps.
        if (r.minutesSincePrevious == kAbpNoValue)
            continue;
        // n counts listed rows from the first page on, not places in the readings. With 30 rows to
        // a page, page 1 would take n from 30 to 59, numbered 31 to 60.
        if (n >= first && n < first + kTableRowsPerPage) {
            texts << QString::number(n + 1) << abpview::ReadingTime(start, r) << value(r.sys) << value(r.dia)
                  << value(r.sysChange) << value(r.diaChange) << value(r.minutesSincePrevious)
                  << (r.status == kAbpStatusManual ? Text(kManual) : QString());
        }
        ++n;
    }
    // The extra row is for the headings. The grid keeps its full number of rows on a page that is
    // only partly filled.
    PrintListInfo(dc, table, kTableRowsPerPage + 1, 8, font, texts, 1, DT_CENTER);

    SAbpAnalysisArgu ana;
    CEnvSingleton::Instance()->GetCfgABPAna(ana);
    const SAbpSummaryResult& s = CAbpDataMgr::GetInstance()->GetAbpSummaryResult();
    const int x0 = c.left + 2 * mm;
    const int xm = c.left + (c.right - c.left) / 2;
    // Draws a text in a box of its own measured size and returns the bottom of that box, from
    // which the next line is placed.
    auto line = [&](int x, int y, const QString& text) {
        const SIZE size = abpdraw::Measure(dc, text);
        abpdraw::Text(dc, text, RECT{x, y, x + size.cx, y + size.cy}, DT_LEFT | DT_TOP | DT_SINGLELINE);
        return y + size.cy;
    };
    const int captionBottom = line(x0, table.bottom + 2 * mm, Text(kSummaryStatistics) + Text(kColon));
    const int y1 = captionBottom + mm;
    // The values must keep the order of the placeholders: limit, count, then the share as a
    // percentage, so a ratio of 0.25 is passed as 25.
    line(x0, y1, Format(kSysOverFormat, "SYS >= %d mmHg的次数为 %d,占 %.2f%%",
                        {ana.SysUpLimit, int{s.sysOverLimitCount}, static_cast<double>(s.sysOverLimitRatio) * 100}));
    const int line1Bottom =
        line(xm, y1,
             Format(kDSysOverFormat, "|dSYS| >= %d mmHg的次数为 %d,占 %.2f%%",
                    {ana.SysDiffUpLimit, int{s.sysChangeOverLimitCount}, static_cast<double>(s.sysChangeOverLimitRatio) * 100}));
    const int y2 = line1Bottom + mm;
    line(x0, y2, Format(kDiaOverFormat, "DIA >= %d mmHg的次数为 %d,占 %.2f%%",
                        {ana.DiaUpLimit, int{s.diaOverLimitCount}, static_cast<double>(s.diaOverLimitRatio) * 100}));
    line(xm, y2,
         Format(kDDiaOverFormat, "|dDIA| >= %d mmHg的次数为 %d,占 %.2f%%",
                {ana.DiaDiffUpLimit, int{s.diaChangeOverLimitCount}, static_cast<double>(s.diaChangeOverLimitRatio) * 100}));
    dc->SelectFont(oldFont);
}

// Prints one page of the standard deviations. No record is filtered out, so the page can index the
// list directly instead of counting through it.
void CAbpPrintMgr::PrintSDReport(CDC* dc, CPrintInfo* info, int page)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    CRect c = BeginFramedPage(dc, info, Text(kStdDeviation));
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);
    CRect table{c.left, c.top + 5 * mm, c.right, c.bottom - 5 * mm};
    CStringArray texts{Text(kSequence), Text(kPeriod), Text(kStartTime), Text(kEndTime), "SD(SYS)", "SD(DIA)",
                       Text(kRemark)};
    const std::vector<SAbpStdDeviation>& records = CAbpDataMgr::GetInstance()->GetAbpStdDeviation();
    const int64_t start = abpview::Recording().BeginRecordTime;
    // Turns an offset from the start of the recording into a date and time, or a blank when no
    // start is known. The product is formed in 64 bits, as milliseconds in 32 bits would overflow
    // after about 24 days.
    auto since = [&](int32_t seconds) {
        return start == 0 ? QString()
                          : abpview::FormatTime(CVelmoraDateTime::AddMilliSecond(start, int64_t{seconds} * 1000),
                                                "%m-%d %H:%M");
    };
    auto sd = [](double v) { return v == kAbpNoValueD ? kPagesMissing : Code("%.2f", {v}); };
    const long long first = static_cast<long long>(kTableRowsPerPage) * page;
    // A page past the end prints the headings alone, and the test for k >= 0 ends the loop at once
    // for a negative page, before the cast to size_t.
    for (long long k = first; k < first + kTableRowsPerPage && k >= 0 && k < static_cast<long long>(records.size());
         ++k) {
        const SAbpStdDeviation& r = records[static_cast<std::size_t>(k)];
        QString name, from, to;
        // The meaning of start and end depends on the type: for the whole day and a user range
        // they are offsets from the recording start, for day and night they are times of the day.
        // An unknown type leaves name and times blank but still fills its seven cells.
        switch (r.type) {
        case kAbpSdAllDay:
            name = Text(kAllDay);
            from = since(r.start);
            to = since(r.end);
            break;
        case kAbpSdDay:
        case kAbpSdNight:
            name = Text(r.type == kAbpSdDay ? kDay : kNight);
            from = PagesClock(r.start);
            to = PagesClock(r.end);
            break;
        case kAbpSdUserRange:
            name = Text(kUserRange);
            from = since(r.start);
            to = since(r.end);
            break;
        default: break;
        }
        // The remark is a fixed array that may be full without a closing zero, so its length is
        // bounded by the array size and passed on explicitly.
        const std::size_t length = platform::FieldLength(r.remark, std::size(r.remark));
        texts << QString::number(k + 1) << name << from << to << sd(r.sysSd) << sd(r.diaSd)
              << QString::fromUtf16(r.remark, static_cast<qsizetype>(length));
    }
    PrintListInfo(dc, table, kTableRowsPerPage + 1, 7, font, texts, 1, DT_CENTER);
    dc->SelectFont(oldFont);
}

void CAbpPrintMgr::PrintDataReport(CDC* dc, CPrintInfo* info, int page)
{
    if (dc == nullptr || info == nullptr)
        return;
    const int mm = Millimetre(dc);
    CRect c = BeginFramedPage(dc, info, Text(kDataPage));
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    const LogFont oldFont = dc->SelectFont(font);
    CRect table{c.left, c.top + 5 * mm, c.right, c.bottom - 5 * mm};
    CStringArray texts{Text(kSequence),  Text(kTime),           Text(kSys),    Text(kMap),
                       Text(kDia),       Text(kHeartRate),      Text(kPulsePressure), Text(kRemark)};
    SAbpSystemSetting system;
    CEnvSingleton::Instance()->GetCfgABPSys(system);
    const std::vector<SAbpBpInfo>& readings = CAbpDataMgr::GetInstance()->GetAbpBpInfo();
    const int64_t start = abpview::Recording().BeginRecordTime;
    // Maps the status of a reading to its remark. Status 0 has none, and a code without a case of
    // its own is printed as a general failure.
    auto remark = [](int16_t status) -> QString {
        switch (status) {
        case 0: return {};
        case 1: return Text(kUserCancelled);
        case 2: return Text(kMeasureFailed);
        case 3: return Text(kInflateFailed);
        case 4: return Text(kCalcFailed);
        case 5: return Text(kCuffOff);
        case 6: return Text(kDeflateSlow);
        case 7: return Text(kTubeKinked);
        case 16: return Text(kManual);
        case 18: return Text(kInsertFailed);
        default: return Text(kFailed);
        }
    };
    long long n = 0;
    const long long first = static_cast<long long>(kTableRowsPerPage) * page;
    for (const SAbpBpInfo& r : readings) {
        // The setting decides whether invalid readings are listed. Filtering comes before
        // counting, so the numbers and the page limits follow the listed rows; any page count made
        // for this report must use the same filter.
        if (!AbpReadingListed(r, system.PrintWithoutInvalidRecord != 0))
            continue;
        if (n >= first && n < first + kTableRowsPerPage) {
            texts << QString::number(n + 1) << abpview::ReadingTime(start, r) << QString::number(r.sys)
                  << QString::number(r.map) << QString::number(r.dia) << QString::number(r.heartRate)
                  << QString::number(r.pulsePressure) << remark(r.status);
        }
        ++n;
    }
    PrintListInfo(dc, table, kTableRowsPerPage + 1, 8, font, texts, 1, DT_CENTER);
    dc->SelectFont(oldFont);
}
