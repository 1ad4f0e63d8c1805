// The ruled table of the report pages: header row, optional sub-header row, grid, and the body
// of the table kind (hour-by-hour tables, the ST event list, the five-minute HRV list, empty
// rows, the hourly TIB table and the activity list). Every cell is drawn only where the layout
// and the text arrays both have it; the hour rows never run into the summary row.
#include <HolterReport/ReportPainter.h>

#include <HolterReport/DataManager.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include "TableGeometry.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>

using namespace platform::ui;

namespace {

constexpr COLORREF kTableBlack = RGB(0, 0, 0);
constexpr uint32_t kCellFormat = DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX;
// 42 rows of five minutes cover three and a half hours per page.
constexpr int kHRVRowsPerPage = 42;
constexpr int64_t kFiveMinutesMs = 300000;
constexpr int64_t kHourMs = 3600000;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Left edges of consecutive cells of the given widths from `left`.
int CellLeft(const std::vector<int>& widths, size_t index, int left)
{
    for (size_t k = 0; k < index && k < widths.size(); ++k)
        left += widths[k];
    return left;
}

// One list row: cell j has width widths[j]; at most `cells` cells, never past either array.
void DrawListRow(CDC* dc, const RECT& row, const std::vector<int>& widths, const std::vector<std::string>& texts,
                 int cells, uint32_t format)
{
    int left = row.left;
    // A negative cell limit is raised to 0 before the cast; otherwise it would turn into a huge
    // unsigned number and the limit would be lost.
    for (size_t j = 0; j < static_cast<size_t>(std::max(cells, 0)) && j < widths.size() && j < texts.size(); ++j) {
        RECT cell{left, row.top, left + widths[j], row.bottom};
        dc->DrawText(Q(texts[j]), cell, format | DT_NOPREFIX);
        left += widths[j];
    }
}

// List rows from the first row's rectangle down, one row height apart.
void DrawListRows(CDC* dc, const RECT& firstRow, const std::vector<int>& widths,
                  const std::vector<std::vector<std::string>>& rows, int cells, uint32_t format)
{
    const int height = firstRow.bottom - firstRow.top;
    RECT row = firstRow;
    for (const std::vector<std::string>& texts : rows) {
        DrawListRow(dc, row, widths, texts, cells, format);
        row.top += height;
        row.bottom += height;
    }
}

}  // namespace

// Draws the frame and rules and hands the resulting sizes back through its arguments. headerHeight
// goes in as the measured text height and comes back as the laid-out header height. widths comes
// back as column widths, and subColumns goes in as sub-column counts per column and comes back as
// sub-column widths. The row height is returned as a float so that callers can place rows without
// accumulating rounding.
float CReportPainter::DrawTableGrid(int columnCount, std::vector<int>& subColumns, std::vector<int>& widths,
                                    int bodyRows, int& headerHeight, const RECT& table, int summaryRows)
{
    CDC* dc = m_pDC;
    const int n = std::max(columnCount, 0);
    // Both arrays grow to at least one entry per column and are not shortened, so a caller's
    // longer array keeps its tail.
    widths.resize(static_cast<size_t>(std::max<size_t>(widths.size(), static_cast<size_t>(n))), 0);
    subColumns.resize(std::max(subColumns.size(), static_cast<size_t>(n)), 0);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, static_cast<int>(m_scale), kTableBlack});
    dc->Rectangle(table.left, table.top, table.right, table.bottom);
    const QRectF area(table.left, table.top, table.right - table.left, table.bottom - table.top);
    const report_table::GridSizes sizes = report_table::LayTableGrid(
        n, subColumns, widths, bodyRows, static_cast<float>(headerHeight), area, summaryRows, m_scale, true,
        [dc](const QLineF& rule) {
            dc->MoveTo(static_cast<int>(rule.x1()), static_cast<int>(rule.y1()));
            dc->LineTo(static_cast<int>(rule.x2()), static_cast<int>(rule.y2()));
        });
    headerHeight = static_cast<int>(sizes.HeaderHeight);
    for (size_t k = 0; k < sizes.ColumnWidths.size(); ++k)
        widths[k] = static_cast<int>(sizes.ColumnWidths[k]);
    // The rewritten sub-column widths need room for every sub-column, beyond the per-column
    // counts the array held on entry.
    subColumns.resize(std::max(subColumns.size(), sizes.SubColumnWidths.size()), 0);
    for (size_t k = 0; k < sizes.SubColumnWidths.size(); ++k)
        subColumns[k] = static_cast<int>(sizes.SubColumnWidths[k]);
    dc->SelectPen(oldPen);
    return sizes.RowHeight;
}

// The order matters: the header text is measured first, DrawTableGrid then turns it into the real
// sizes, and the headers, sub-headers and body are placed from those. layout is changed on the
// way, its SubColumns from counts to widths, so the counts must be filled in again before the same
// layout is used for another table. The caller's font is put back at the end.
long CReportPainter::DrawReportTable(const RECT& table, TableLayout& layout, const TableFonts& fonts,
                                     const std::vector<std::string>& headers,
                                     const std::vector<std::string>* subHeaders, int kind, int start)
{
    CDC* dc = m_pDC;
    const LogFont oldFont = dc->CurrentFont();
    if (fonts.HeaderFont != nullptr)
        dc->SelectFont(*fonts.HeaderFont);

    // The first non-empty header within the column count stands for the whole row, so a taller
    // header further right does not enlarge it. With no such header H stays 0 going into the grid
    // layout.
    int H = 0;
    for (size_t k = 0; k < headers.size() && k < static_cast<size_t>(std::max(layout.ColumnCount, 0)); ++k) {
        if (headers[k].empty())
            continue;
        RECT measured{table.left, table.top, table.right, table.bottom};
        // DT_CALCRECT adjusts the rectangle to the text instead of drawing it, which is why the
        // header font has to be selected beforehand.
        dc->DrawText(Q(headers[k]), measured, DT_CALCRECT | DT_NOPREFIX);
        H = measured.bottom - measured.top;
        break;
    }
    const float h = DrawTableGrid(layout.ColumnCount, layout.SubColumns, layout.ColumnWidths, layout.BodyRows, H,
                                  table, layout.SummaryRows);

    int left = table.left;
    for (size_t k = 0; k < static_cast<size_t>(std::max(layout.ColumnCount, 0)) && k < layout.ColumnWidths.size();
         ++k) {
        const int width = layout.ColumnWidths[k];
        if (k < headers.size()) {
            RECT cell{left, table.top, left + width, table.top + H};
            dc->DrawText(Q(headers[k]), cell, DT_CENTER | DT_TOP | DT_NOPREFIX);
        }
        left += width;
    }

    // H is by now the height returned by DrawTableGrid. A sub-header row takes one further body
    // row height h, and the body starts beneath it.
    int bodyTop = table.top + H;
    if (subHeaders != nullptr) {
        if (fonts.BodyFont != nullptr)
            dc->SelectFont(*fonts.BodyFont);
        left = table.left;
        const size_t subCount = static_cast<size_t>(std::max(layout.SubColumnCount, 0));
        for (size_t k = 0; k < subCount && k < subHeaders->size() && k < layout.SubColumns.size(); ++k) {
            const int width = layout.SubColumns[k];
            RECT cell{left, table.top + H, left + width, static_cast<int>(static_cast<float>(table.top + H) + h)};
            dc->DrawText(Q((*subHeaders)[k]), cell, DT_CENTER | DT_TOP | DT_NOPREFIX);
            left += width;
        }
        bodyTop = static_cast<int>(static_cast<float>(table.top + H) + h);
    }

    // The rectangle of the first body row. Its right edge stays 0 because the cell-based bodies
    // take their widths from the arrays. The row lines need the table's right edge, and the
    // activity list, which divides the whole remaining height itself, needs the bottom as well.
    RECT R{table.left, bodyTop, 0, static_cast<int>(static_cast<float>(bodyTop) + h)};
    if (kind == kTableRowLines || kind == kTableActivity)
        R.right = table.right;
    if (kind == kTableActivity)
        R.bottom = table.bottom;
    if (fonts.BodyFont != nullptr)
        dc->SelectFont(*fonts.BodyFont);
    // The body methods rely on the widths DrawTableGrid has just written. The hourly and HRV
    // bodies take the sub-column widths, the ST, TIB and activity bodies the column widths. For
    // the ST and HRV lists start is a zero-based page number, and the other kinds ignore it. An
    // unknown kind leaves an empty grid with its headers.
    switch (kind) {
    case kTableHourlyUpper:
    case kTableHourlyLower:
    case kTablePacing:
    case kTableQT:
    case kTableHeartBeat:
    case kTable24HGraph:
        DrawHourlyTableBody(R, layout.SubColumns, h, kind);
        break;
    case kTableSTEvents:
        DrawSTEventTableBody(R, layout.ColumnWidths, layout.SubColumnCount, start, fonts.ListFormat);
        break;
    case kTableHRVStatistics:
        DrawHRVStatisticsTableBody(R, layout.SubColumns, layout.SubColumnCount, start, fonts.ListFormat);
        break;
    case kTableRowLines:
        DrawTableRowLines(R, layout.BodyRows, h);
        break;
    case kTableTIB:
        DrawTIBTableBody(R, layout.ColumnWidths, fonts.ListFormat);
        break;
    case kTableActivity:
        DrawActivityTableBody(R, layout.ColumnWidths, fonts.ListFormat);
        break;
    default:
        break;
    }
    dc->SelectFont(oldFont);
    return 0;
}

// PlaceHourlyTexts chooses the texts and calls back with a column and a row for each; this method
// only turns those into rectangles.
long CReportPainter::DrawHourlyTableBody(const RECT& firstRow, const std::vector<int>& subWidths, float rowHeight,
                                         int kind)
{
    CDC* dc = m_pDC;
    report_table::PlaceHourlyTexts(
        report_table::HourlyColumns(kind, false), subWidths.size(),
        [&](size_t column, int row, const std::string& text) {
            // Computed from the row number instead of adding up truncated heights: at 30.6 pixels
            // per row, row 10 starts 306 pixels down, where repeated steps of 30 would give 300
            // and slide off the rules.
            const int top =
                static_cast<int>(static_cast<float>(row) * rowHeight + static_cast<float>(firstRow.top));
            const int left = CellLeft(subWidths, column, firstRow.left);
            const int width = column < subWidths.size() ? subWidths[column] : 0;
            RECT cell{left, top, left + width, static_cast<int>(static_cast<float>(top) + rowHeight)};
            dc->DrawText(Q(text), cell, kCellFormat);
        });
    return 0;
}

// Collects one page of events, numbered from 1 across the channels together, so a number stays the
// same whichever page is asked for. Null lists and null events are passed over without using up a
// number. False means there is no event map; a page beyond the last event still returns true, with
// rows empty.
bool report_table::STEventRows(int page, std::vector<std::vector<std::string>>& rows)
{
    rows.clear();
    IHolterReportData* data = report_data::Accessor();
    HolterSTEventMap* events = data->GetSTEventRecords();
    if (events == nullptr)
        return false;
    // These defaults hold when no patient is open. The rate is checked again below because it
    // divides the event length and must not be zero.
    SWaveInfo wave;
    wave.SampleRate = 256;
    wave.LeadType = 12;
    if (CPatientManager* patient = CPatientManager::GetPatientInInstance())
        patient->GetWaveInfo(wave);
    const int rate = wave.SampleRate > 0 ? wave.SampleRate : 256;

    // Page 0 covers numbers 1 to kSTEventsPerPage, and page 1 starts at kSTEventsPerPage + 1.
    // Events before first are counted but not formatted, and both loops end once last is reached.
    const long long first = static_cast<long long>(page) * kSTEventsPerPage + 1;
    const long long last = first + kSTEventsPerPage - 1;
    long long number = 0;
    // The map walks its channels and each channel's events in ascending key order.
    for (int c = 0; c < events->GetSize() && number < last; ++c) {
        int channel = 0;
        CHolterMapData<SSTEvent>* list = nullptr;
        if (!events->GetAt(c, &channel, &list) || list == nullptr)
            continue;
        for (int e = 0; e < list->GetSize() && number < last; ++e) {
            SSTEvent* event = nullptr;
            if (!list->GetAt(e, nullptr, &event) || event == nullptr)
                continue;
            ++number;
            if (number < first)
                continue;
            // Length in whole seconds, with the fraction dropped: 23552 samples at 256 per second
            // are 92 seconds, shown as 00:01:32. Widening before the subtraction keeps it from
            // overflowing an int.
            const long long seconds = (static_cast<long long>(event->End) - event->Begin) / rate;
            rows.push_back({
                FormatCode("%d", {static_cast<long>(number)}),
                data->GetPointTime(event->Begin),
                data->GetLeadName(static_cast<EWaveType>(channel), wave.LeadType),
                FormatCode("%02d:%02d:%02d", {static_cast<long>(seconds / 3600), static_cast<long>(seconds / 60 % 60),
                                          static_cast<long>(seconds % 60)}),
                FormatCode("%.2f", {event->STLevel / 10.0}),
                FormatCode("%.2f", {event->STBurden / 100.0}),
                data->GetHRValue(event->Begin),
            });
        }
    }
    return true;
}

// Returns 1 when there is no event map and 0 otherwise, including for a page without rows. The
// number of cells per row is limited by the sub-column count passed in, although the widths are
// those of the columns.
long CReportPainter::DrawSTEventTableBody(const RECT& firstRow, const std::vector<int>& widths, int cells, int page,
                                          uint32_t format)
{
    std::vector<std::vector<std::string>> rows;
    if (!report_table::STEventRows(page, rows))
        return 1;
    DrawListRows(m_pDC, firstRow, widths, rows, cells, format);
    return 0;
}

// Builds up to 42 rows, one per five-minute segment, where the segment index sets both the record
// and the clock time. False means that the results or the set of valid indices are missing. A
// missing record ends the page early instead of leaving a gap.
bool report_table::HRVStatisticsRows(int page, int cells, std::vector<std::vector<std::string>>& rows)
{
    rows.clear();
    IHolterReportData* data = report_data::Accessor();
    CHolterVectorData<HHRV_Out_Parameter>* results = data->GetPSDValue();
    CHolterSetData<int>* valid = data->GetValidValue();
    if (results == nullptr || valid == nullptr)
        return false;
    CVelmoraDateTime base(0, 0);
    if (CPatientManager* patient = CPatientManager::GetPatientInInstance())
        patient->GetBeginTime(base);
    // The page's first time is counted from the start of the recording: page 2 begins 2 * 42 * 5
    // minutes = 7 hours in, so a recording begun at 08:00 opens with "15:00 - 15:05". The cast
    // comes first so that the milliseconds are multiplied in 64 bits.
    int64_t time = CVelmoraDateTime::AddMilliSecond(base.GetDateTime(),
                                                    static_cast<int64_t>(page) * kHRVRowsPerPage * kFiveMinutesMs);
    const int first = page * kHRVRowsPerPage;
    for (int index = first; index < first + kHRVRowsPerPage && index < results->GetSize(); ++index) {
        HHRV_Out_Parameter* r = nullptr;
        if (!results->GetAt(index, nullptr, &r) || r == nullptr)
            break;
        const int64_t next = CVelmoraDateTime::AddMilliSecond(time, kFiveMinutesMs);
        std::vector<std::string> texts;
        texts.push_back(CVelmoraDateTime(time, 0).Format("%H:%M", nullptr) + " - " +
                        CVelmoraDateTime(next, 0).Format("%H:%M", nullptr));
        // Moves on before the validity test, so segments shown as dashes still take up their five
        // minutes.
        time = next;
        int* member = nullptr;
        if (!valid->FindKey(index, &member)) {
            // The time label is already in place, so resizing fills just the cells after it with
            // dashes. The minimum of 1 keeps the label when cells is 0 or negative.
            texts.resize(static_cast<size_t>(std::max(cells, 1)), "-");
        } else {
            const HHRV_Timedomain_para& t = r->Timedomain;
            auto f1 = [](double v) { return FormatCode("%.1f", {v}); };
            texts.push_back(f1(t.SDNN));
            texts.push_back(f1(t.RMSSD));
            texts.push_back(f1(t.SDSD));
            texts.push_back(FormatCode("%d", {static_cast<int>(t.NN50)}));
            texts.push_back(f1(t.pNN50));
            texts.push_back(f1(t.TriIndex));
            texts.push_back(FormatCode("%d", {static_cast<int>(t.TINN)}));
            // Seven time-domain values are followed by seven spectral ones from AR and the same
            // seven from Welch. With the time label a valid row has 22 texts, and this order has
            // to match the table's columns.
            for (const HHRV_Spectrum_para* s : {&r->Fredomain.AR, &r->Fredomain.Welch})
                for (float v : {s->TP, s->VLF, s->LF, s->HF, s->LF_HF, s->LFnorm, s->HFnorm})
                    texts.push_back(f1(v));
        }
        rows.push_back(std::move(texts));
    }
    return true;
}

long CReportPainter::DrawHRVStatisticsTableBody(const RECT& firstRow, const std::vector<int>& widths, int cells,
                                                int page, uint32_t format)
{
    std::vector<std::vector<std::string>> rows;
    if (!report_table::HRVStatisticsRows(page, cells, rows))
        return 1;
    DrawListRows(m_pDC, firstRow, widths, rows, cells, format);
    return 0;
}

long CReportPainter::DrawTableRowLines(const RECT& firstRow, int bodyRows, float rowHeight)
{
    CDC* dc = m_pDC;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 2, kTableBlack});
    // Starts at 1 because these are the lines between rows: five body rows need four. A count of 0
    // or 1 draws nothing.
    for (int i = 1; i < bodyRows; ++i) {
        const int y = static_cast<int>(static_cast<float>(i) * rowHeight + static_cast<float>(firstRow.top));
        dc->MoveTo(firstRow.left, y);
        dc->LineTo(firstRow.right, y);
    }
    dc->SelectPen(oldPen);
    return 0;
}

// Writes one row per started hour of the recording and then two summary rows directly beneath. The
// hour count comes from the size of the data file, not from the records, so hours without a record
// still appear, with 0.00 in the lead cells. With no open patient nothing is drawn, not even the
// summary labels.
long CReportPainter::DrawTIBTableBody(const RECT& firstRow, const std::vector<int>& widths, uint32_t format)
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    if (patient == nullptr)
        return 0;
    const int channels = std::clamp(patient->GetLeadType(), 0, kHolterMaxLeads);
    SWaveInfo wave;
    wave.SampleRate = 256;
    wave.LeadType = 12;
    patient->GetWaveInfo(wave);
    const int rate = wave.SampleRate > 0 ? wave.SampleRate : 256;
    CVelmoraDateTime begin(0, 0);
    patient->GetBeginTime(begin);

    std::error_code error;
    // The error_code form reports a missing or unreadable file without throwing. The length is
    // then taken as 0, which leaves the two summary rows alone.
    const auto bytes = std::filesystem::file_size(patient->GetDataFilePath(), error);
    // Bytes per second of recording, at two bytes per sample and lead: 256 * 12 * 2 = 6144. A file
    // of 530841600 bytes is therefore 86400000 ms, or 24 hours. Raising the lead count to at least
    // 1 keeps the divisor above zero.
    const long long frameBytes = static_cast<long long>(rate) * std::max<int>(wave.LeadType, 1) * 2;
    const long long lengthMs = error ? 0 : static_cast<long long>(bytes) * 1000 / frameBytes;
    // Rounds up, so a started hour gets its own row: exactly 24 hours give 24 rows, and one
    // millisecond more gives 25.
    const long long hourRows = (lengthMs + kHourMs - 1) / kHourMs;

    const std::vector<STIBHourInfo*> tib = ContainerRecords(report_data::Accessor()->GetTIBRecords());
    // The first beat's R position anchors the hourly reference points below; it stays 0 when there
    // are no beats.
    int firstR = 0;
    std::vector<tagDecResult> first;
    report_data::Accessor()->GetBeatRecords(INT_MIN, INT_MAX, 1, first);
    if (!first.empty())
        firstR = first.front().R;
    auto burdens = [&](const STIBHourInfo* r, std::vector<std::string>& texts) {
        for (int j = 0; j < channels; ++j)
            texts.push_back(r != nullptr ? FormatCode("%.2f", {r->Burden[j] / 100.0}) : std::string("0.00"));
    };

    CDC* dc = m_pDC;
    const int height = firstRow.bottom - firstRow.top;
    RECT row = firstRow;
    // The last two records hold the summaries and are kept out of the hourly search. With fewer
    // than two records there is nothing to match, and the hourly rows show 0.00.
    const size_t hourlyRecords = tib.size() >= 2 ? tib.size() - 2 : 0;
    for (long long hour = 0; hour < hourRows; ++hour) {
        const int64_t t = CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), hour * kHourMs);
        std::vector<std::string> texts{CVelmoraDateTime::TimeToString(t, "%H:%M") + " - " +
                                       CVelmoraDateTime::TimeToString(
                                           CVelmoraDateTime::AddMilliSecond(t, kHourMs), "%H:%M")};
        // A sample position a whole number of hours after the first beat: at 256 samples per
        // second, hour 2 lies 2 * 921600 = 1843200 samples further on. The first hourly record
        // whose position falls in the same hour supplies the row.
        const long long reference = firstR + hour * rate * 3600LL;
        const STIBHourInfo* match = nullptr;
        for (size_t k = 0; k < hourlyRecords && match == nullptr; ++k)
            if (CGlobe::RPointInSameHour(begin, rate, tib[k]->Position, static_cast<int>(reference)))
                match = tib[k];
        burdens(match, texts);
        DrawListRow(dc, row, widths, texts, channels + 1, format);
        row.top += height;
        row.bottom += height;
    }
    // The two summary rows: their labels, and the values when the records exist.
    const unsigned labels[2] = {49618, 49621};
    for (int k = 0; k < 2; ++k) {
        std::vector<std::string> texts{CLoadStringFromRc::LoadRcString(labels[k])};
        const STIBHourInfo* summary = tib.size() >= 2 ? tib[tib.size() - 2 + static_cast<size_t>(k)] : nullptr;
        if (summary != nullptr)
            for (int j = 0; j < channels; ++j)
                texts.push_back(FormatCode("%.2f", {summary->Burden[j] / 100.0}));
        DrawListRow(dc, row, widths, texts, channels + 1, format);
        row.top += height;
        row.bottom += height;
    }
    return 0;
}

// The texts fill two columns row by row, even indices on the left and odd ones on the right. Text
// 5 thus lands in row 2 of the right column. Texts whose column has no width entry are skipped.
long CReportPainter::DrawActivityTableBody(const RECT& body, const std::vector<int>& widths, uint32_t format)
{
    std::vector<std::string> texts;
    report_data::Accessor()->GetActivityStr(texts);
    // The extra row makes room for an odd last text and keeps the divisor above zero when the list
    // is empty. Seven texts give 4 rows, all in use; eight give 5, with the lowest left blank, so
    // a body 500 pixels high has rows of 100.
    const int rows = static_cast<int>(texts.size() / 2) + 1;
    const int h = (body.bottom - body.top) / rows;
    CDC* dc = m_pDC;
    for (size_t i = 0; i < texts.size(); ++i) {
        const size_t column = i % 2;
        if (column >= widths.size())
            continue;
        const int top = body.top + static_cast<int>(i / 2) * h;
        const int left = CellLeft(widths, column, body.left);
        RECT cell{left, top, left + widths[column], top + h};
        dc->DrawText(Q(texts[i]), cell, format | DT_NOPREFIX);
    }
    return 0;
}
