/*
 * Draws what the pages of the printed ABP report share: the banner and footer, the patient block
 * and a plain text table. A page method calls BeginFramedPage first and draws inside the rectangle
 * it returns. That rectangle starts as a copy of the print area and shrinks as PrintReportFrame
 * takes the margins, banner and footer from it and PrintPatientInfo takes its block off the top.
 * Case, settings and hospital data are read again for each page. Pen, brush and font are put back
 * afterwards, while the transparent background mode and black text colour stay set on the dc.
 */
#include <VelmoraAbpMajor/AbpPrintMgr.h>

#include "AbpCaseView.h"
#include "AbpDrawParts.h"
#include "AbpReportTexts.h"

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>

#include <QDate>

#include <cmath>

using namespace platform::ui;
using namespace abptexts;

// The instance is created on the first call and lives until the program ends; callers must not
// delete it.
CAbpPrintMgr* CAbpPrintMgr::GetInstance()
{
    static CAbpPrintMgr instance;
    return &instance;
}

CAbpPrintMgr::CAbpPrintMgr() = default;
CAbpPrintMgr::~CAbpPrintMgr() = default;
// Copying takes nothing from the source: the copy starts with a fresh base, and the assignment
// below leaves its target unchanged.
CAbpPrintMgr::CAbpPrintMgr(const CAbpPrintMgr&) : CAbpDrawBase() {}
CAbpPrintMgr& CAbpPrintMgr::operator=(const CAbpPrintMgr&) { return *this; }

CRect CAbpPrintMgr::BeginFramedPage(CDC* dc, CPrintInfo* info, const QString& title)
{
    // A copy, so the shrinking in PrintReportFrame does not alter the print area in info, which
    // the next page starts from.
    CRect rect = info->m_rectDraw;
    // Only the low 16 bits of the page count are used, so 65537 would print as 1.
    PrintReportFrame(dc, title, static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage() & 0xFFFFu),
                     rect);
    return rect;
}

// Rect goes in as the whole print area and comes out as the space left for content, between the
// patient block and the footer.
void CAbpPrintMgr::PrintReportFrame(CDC* dc, const QString& title, int page, int pageCount, CRect& rect)
{
    const int mm = Millimetre(dc);
    CRect& r = rect;
    r.left += 10 * mm;
    r.right -= 10 * mm;
    r.top += 5 * mm;
    r.bottom -= 5 * mm;
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);

    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 2, RGB(0, 0, 0)});
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_SOLID, 0xF0F0F0, 0});
    const LogFont oldFont = dc->CurrentFont();
    // Kept because r.top moves below the banner before the hospital name is drawn into it.
    const int bannerTop = r.top;
    // Drawn before the texts, since its grey fill would cover them. Of its 15 mm the hospital name
    // takes 1 to 6 and the title 6 to 14; the content starts at 18, leaving a 3 mm gap.
    dc->Rectangle(r.left, r.top, r.right, r.top + 15 * mm);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));

    CFont titleFont;
    CreateScaledFont(dc, &titleFont, 18, false, 0, kAbpChartFace);
    dc->SelectFont(titleFont);
    abpdraw::Text(dc, title, RECT{r.left, r.top + 6 * mm, r.right, r.top + 14 * mm},
                   DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    r.top += 18 * mm;
    CFont hospitalFont;
    CreateScaledFont(dc, &hospitalFont, 18, false, 0, kAbpChartFace);
    dc->SelectFont(hospitalFont);
    abpdraw::Text(dc, QString::fromStdString(hospital.HospName),
                   RECT{r.left, bannerTop + mm, r.right, bannerTop + 6 * mm}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    CFont footerFont;
    CreateScaledFont(dc, &footerFont, 8, false, 0, kAbpChartFace);
    dc->SelectFont(footerFont);
    const QString left = Text(kForReference);
    const QString centre = Format(kPageFormat, "-第%d页，共%d页-", {page, pageCount});
    const QString right =
        Text(kPrintDate) + Text(kColon) + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // One rectangle serves all three footer texts, which differ only in horizontal alignment.
    // DT_BOTTOM takes effect only together with DT_SINGLELINE.
    const RECT footer{r.left, r.top, r.right, r.bottom};
    abpdraw::Text(dc, left, footer, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    abpdraw::Text(dc, centre, footer, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    abpdraw::Text(dc, right, footer, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    // Measured while the footer font is still selected; another font would give the wrong height.
    // With mm = 10 and a text 30 high, the content ends 60 above the frame's lower edge.
    const int footerHeight = abpdraw::Measure(dc, left).cy;
    r.bottom -= 3 * mm + footerHeight;

    // Comes after the banner and footer have been cut off, because the block is placed at the
    // current r.top and moves it further down.
    PrintPatientInfo(dc, r);

    dc->SelectFont(oldFont);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
}

namespace {

// Codes 0 to 6 are minutes and 7 to 9 hours: 3 gives "30" and 8 gives hours[1], "3", each followed
// by its unit. Any other code gives an empty text.
QString PrintIntervalText(int code)
{
    static const char* const minutes[] = {"5", "10", "15", "30", "45", "60", "90"};
    static const char* const hours[] = {"2", "3", "4"};
    if (code >= 0 && code <= 6)
        return QString::fromLatin1(minutes[code]) + Text(kMinutes);
    if (code >= 7 && code <= 9)
        return QString::fromLatin1(hours[code - 7]) + Text(kHours);
    return {};
}

// "(HH:MM-HH:MM)" of a window from one time of day to the other, both taken within the day.
QString PrintWindowText(long long from, long long to)
{
    // The remainder keeps the sign in C++, so a day is added and the remainder taken again: -3600
    // becomes 82800, or 23:00, and 90000 becomes 3600, or 01:00.
    auto wrap = [](long long s) { return static_cast<int>(((s % 86400) + 86400) % 86400); };
    const int a = wrap(from), b = wrap(to);
    return Code("(%02d:%02d-%02d:%02d)", {a / 3600, (a % 3600) / 60, b / 3600, (b % 3600) / 60});
}

}  // namespace

// Prints the case data as two columns of captioned, underlined cells in a border. The height is
// returned and also added to rect.top, so a caller must not add it a second time.
long CAbpPrintMgr::PrintPatientInfo(CDC* dc, CRect& rect)
{
    const int mm = Millimetre(dc);
    const LogFont oldFont = dc->CurrentFont();
    CFont font;
    CreateScaledFont(dc, &font, 12, false, 0, kAbpChartFace);
    dc->SelectFont(font);

    const SDiagnosisInfo info = abpview::CaseRecord();
    const SRecordInfo& record = info.Record;
    const SPatientInfo& patient = info.Patient;
    SAbpAnalysisArgu ana;
    CEnvSingleton::Instance()->GetCfgABPAna(ana);

    const int left = rect.left + mm;
    const int top = rect.top + mm;
    const int right = rect.right - mm;
    const int half = (right - left) / 2;
    const QString colon = Text(kColon);
    // One caption, measured in the font just selected, sets the height of every row.
    const int h = abpdraw::Measure(dc, Text(kName) + colon).cy;

    // Draws one cell: the line starts where the caption ends, so only the value is underlined,
    // half a millimetre below the text. Rows are h + mm apart, and the value follows the caption
    // in the same string.
    auto cell = [&](int row, int from, int to, unsigned label, const QString& value) {
        const QString caption = Text(label) + colon;
        const SIZE size = abpdraw::Measure(dc, caption);
        const int rowTop = top + row * (h + mm);
        dc->MoveTo(from + size.cx, rowTop + size.cy + mm / 2);
        dc->LineTo(to, rowTop + size.cy + mm / 2);
        abpdraw::Text(dc, caption + value, RECT{from, rowTop, to, rect.bottom}, DT_LEFT | DT_TOP | DT_SINGLELINE);
    };
    const int l0 = left, l1 = left + half - 5 * mm;
    const int r0 = left + half, r1 = right - 5 * mm;

    // Codes other than 0 and 1 leave the value blank, and so do an age, height or weight of zero
    // or less below, leaving an empty line on paper.
    QString sex;
    if (patient.Sex == 0)
        sex = Text(kFemale);
    else if (patient.Sex == 1)
        sex = Text(kMale);
    const QString age = patient.Age > 0 ? QString::number(patient.Age) + Text(kYears) : QString();
    const QString height =
        patient.Height > 0 ? QString::number(patient.Height) + (patient.HeightUnit == 1 ? "in" : "cm") : QString();
    const QString weight =
        patient.Weight > 0 ? QString::number(patient.Weight) + (patient.WeightUnit == 1 ? "lb" : "kg") : QString();
    // Hours are not wrapped at 24: 90061 seconds prints as 25:01:01.
    const int seconds = record.TimeLenth;
    const QString length = Code("%02d:%02d:%02d", {seconds / 3600, (seconds % 3600) / 60, seconds % 60});

    // The windows the recorder measured in: the day window from its start to the night's start and
    // the night window back to the day's, as times of the day.
    const long long startOfDay = abpview::StartSecondOfDay(record);
    // Both settings are added to the recording's start as seconds. A start at 09:00 (32400) with a
    // night offset of 46800 gives 79200, or 22:00; a day offset of 79200 gives 111600, which
    // PrintWindowText wraps to 07:00.
    const long long dayStart = startOfDay + ana.RecordDayTimeStart;
    const long long nightStart = startOfDay + ana.RecordNightTimeStart;
    const QString intervals = PrintIntervalText(record.DayTimeInterval) + PrintWindowText(dayStart, nightStart) +
                              Text(kOr) + PrintIntervalText(record.NightTimeInterval) +
                              PrintWindowText(nightStart, dayStart);

    cell(0, l0, l1, kName, QString::fromStdString(patient.Name));
    cell(0, r0, r1, kCaseNumber, QString::fromStdString(info.PatientNo));
    cell(1, l0, l1, kSex, sex);
    cell(1, r0, r1, kStartTime, abpview::FormatTime(record.BeginRecordTime, "%Y-%m-%d %H:%M:%S"));
    cell(2, l0, l1, kAge, age);
    cell(2, r0, r1, kAnalysisTime, abpview::FormatTime(record.AnalysisTime, "%Y-%m-%d %H:%M:%S"));
    cell(3, l0, l1, kHeight, height);
    cell(3, r0, r1, kRecordLength, length);
    cell(4, l0, l1, kWeight, weight);
    cell(4, r0, r1, kReadingsTaken, QString::number(record.MeasureCount));
    // The intervals line is longer than one column, so it runs from l0 to r1 across both.
    cell(5, l0, r1, kPresetIntervals, intervals);

    // The block ends 1.5 mm below the last row's text.
    const long blockHeight = static_cast<long>(6 * (h + mm) + 1.5 * mm);
    // The border is drawn last, when the height is known; without the null brush it would fill
    // over the text already printed.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(rect.left, rect.top, rect.right, rect.top + blockHeight);
    dc->SelectBrush(oldBrush);
    rect.top += blockHeight;
    dc->SelectFont(oldFont);
    return blockHeight;
}

// Lays the texts out row by row in equal cells, with grid lines if grid is not zero. The format
// goes to the text call as its draw flags; rect is not moved, and the result is 0 in every case.
long CAbpPrintMgr::PrintListInfo(CDC* dc, CRect& rect, int rows, int columns, CFont& font, CStringArray& texts,
                                 int grid, int format)
{
    // Also keeps the divisions below from dividing by zero.
    if (rows <= 0 || columns <= 0)
        return 0;
    const int mm = Millimetre(dc);
    // The sizes are cut to whole units, so the table may end short of rect: 1000 across 3 columns
    // gives 333 each, and the lines stop at 999.
    const int columnWidth = static_cast<int>(static_cast<double>(rect.right - rect.left) / columns);
    const int rowHeight = static_cast<int>(static_cast<double>(rect.bottom - rect.top) / rows);
    if (grid) {
        // Runs to k = rows inclusive, because closing the last row takes one line more than there
        // are rows; the columns work the same way.
        for (int k = 0; k <= rows; ++k) {
            dc->MoveTo(rect.left, rect.top + k * rowHeight);
            dc->LineTo(rect.left + columns * columnWidth, rect.top + k * rowHeight);
        }
        for (int k = 0; k <= columns; ++k) {
            dc->MoveTo(rect.left + k * columnWidth, rect.top);
            dc->LineTo(rect.left + k * columnWidth, rect.top + rows * rowHeight);
        }
    }
    const LogFont oldFont = dc->SelectFont(font);
    // Index 7 with 3 columns lands in row 2, column 1, counted from 0. The loop follows the number
    // of texts, not rows * columns: extra texts go on below the grid, and too few leave the last
    // cells empty.
    for (int i = 0; i < texts.size(); ++i) {
        const int cellLeft = rect.left + (i % columns) * columnWidth;
        const int cellTop = rect.top + (i / columns) * rowHeight;
        abpdraw::Text(dc, texts[i], RECT{cellLeft + mm / 2, cellTop + mm / 2, cellLeft + columnWidth, cellTop + rowHeight},
                       static_cast<uint32_t>(format));
    }
    dc->SelectFont(oldFont);
    return 0;
}
