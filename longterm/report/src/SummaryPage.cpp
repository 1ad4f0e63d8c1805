// The summary page of both page sets: the hospital head (direct drawing: with its logo when the
// settings ask for one), the patient and recording data, the analysis results of the whole
// recording in ruled columns, the ST summary of three leads, the artifact shares and the
// physician's conclusion with the signature.
#include <HolterReport/HolterReportGDI.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSettings.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>

#include <platform/ui/DeviceContext.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

#include "PageParts.h"
#include "PlusPage.h"

using namespace platform::ui;
using namespace report_page;

namespace {

// Draws one page twice over, once on a device context in whole pixels and once through QPainter in
// floating point, with the same layout in both. An entry point builds the title, has the page
// frame drawn and hands the page rectangle to DrawSummaryBody, which takes a fiftieth of its
// height as the row height. The patient and results blocks return the height they used, and the
// next block is placed from it, so they must run from top to bottom. Labels come from Rc and
// values from report_data::Accessor() as joined strings, which Split cuts into rows paired by
// position.
constexpr int kTitleSummary = 49522;
constexpr int kPatientHeading = 49552;
constexpr int kResultsHeading = 49553;
constexpr int kPatientLabelsLeft = 49541;
constexpr int kPatientLabelsRight = 49542;
constexpr int kSTRowLabels = 49549;
constexpr int kArtifactHeading = 49667;
constexpr int kArtifactLabels = 49668;

constexpr uint32_t kSummaryCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// Has no horizontal flag, since DrawLabelValueColumn sets the side itself: left for the label,
// right for the value.
constexpr uint32_t kRowFormat = DT_VCENTER | DT_SINGLELINE;
// Without DT_SINGLELINE the text may run over several lines of its cell, and it starts at the
// cell's top edge.
constexpr uint32_t kTopLeft = DT_TOP | DT_LEFT;

// The physician's conclusion with its stored line breaks ("$&") as CR LF.
std::string Conclusion()
{
    std::string text = report_data::Accessor()->GetDianose();
    // Mark and replacement are both two characters long, so the search goes on two past the hit:
    // in "a$&b" the mark at 1 becomes CR LF and the next search starts at 3, on the "b".
    for (size_t at = text.find("$&"); at != std::string::npos; at = text.find("$&", at + 2))
        text.replace(at, 2, "\r\n");
    return text;
}

// Pieces of `text` split at any of `separators` (a CR before a line break belongs to the break);
// an empty text has no pieces.
std::vector<std::string> Split(const std::string& text, const char* separators)
{
    // Neighbouring separators give an empty piece and a trailing one gives an empty last piece:
    // "a\n\nb" yields "a", "" and "b". Callers pair labels and values by index, so dropping empty
    // pieces would move later values up to the wrong label.
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    size_t from = 0;
    while (true) {
        const size_t to = text.find_first_of(separators, from);
        std::string piece = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
        // The CR is dropped just before a line feed; one before a backslash or at the end of the
        // text stays in its piece.
        if (to != std::string::npos && text[to] == '\n' && !piece.empty() && piece.back() == '\r')
            piece.pop_back();
        pieces.push_back(std::move(piece));
        if (to == std::string::npos)
            break;
        from = to + 1;
    }
    return pieces;
}

void Centred(CDC* dc, const std::string& text, RECT cell)
{
    dc->DrawText(QString::fromStdString(text), cell, kSummaryCentred);
}

// The null brush leaves the inside unpainted. The blocks draw their texts first and the frame
// afterwards, once the height is known, so a filled rectangle would cover them.
void Frame(CDC* dc, int left, int top, int right, int bottom)
{
    const LogBrush old = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(left, top, right, bottom);
    dc->SelectBrush(old);
}

void Rule(CDC* dc, int x0, int y0, int x1, int y1)
{
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

}  // namespace

// Draws label and value into the same cell, one at the left and one at the right. The labels set
// the number of rows: with three labels and five values the last two values are not drawn, and
// with two values the third label stands alone. Returns label count times row height, 0 for empty
// labels, which the callers use to place frames and the following sections.
long CReportPainter::DrawLabelValueColumn(const RECT& firstRow, const std::string& labels, const std::string& values,
                                          const LogFont* font, uint32_t format)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    // A null font means the one already selected; it is read here so that the closing SelectFont
    // works in both cases.
    const LogFont oldFont = font != nullptr ? dc->SelectFont(*font) : dc->CurrentFont();
    RECT row{firstRow.left + Px(20), firstRow.top, firstRow.right - Px(20), firstRow.bottom};
    const int height = firstRow.bottom - firstRow.top;
    const std::vector<std::string> rows = Split(labels, "\\");
    const std::vector<std::string> texts = Split(values, "\n");
    // The horizontal flags are cleared first because centre and right would otherwise combine with
    // the side chosen here. DT_NOPREFIX keeps an ampersand in a patient or result text as a
    // character instead of an underline mark.
    const uint32_t left = (format & ~(DT_CENTER | DT_RIGHT)) | DT_NOPREFIX;
    const uint32_t right = left | DT_RIGHT;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A fresh copy for each of the two texts keeps the row's own rectangle as the one measure
        // from which the next row is stepped.
        RECT cell = row;
        dc->DrawText(QString::fromStdString(rows[i]), cell, left);
        if (i < texts.size()) {
            cell = row;
            dc->DrawText(QString::fromStdString(texts[i]), cell, right);
        }
        row.top += height;
        row.bottom += height;
    }
    dc->SelectFont(oldFont);
    return static_cast<long>(rows.size()) * height;
}

// Draws the framed head at the top of `area` and returns its height, one more than 250 scaled
// units (251 at scale 1), so that the caller can start below the frame's line.
long CReportPainter::DrawHospitalHeader(const RECT& area, const std::string& header)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    const int L = area.left, T = area.top, R = area.right;
    // A scale below 1 would be cut to a pen width of 0, so the width is held at 1 or more.
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, std::max(1, static_cast<int>(m_scale)), RGB(0, 0, 0)});
    Frame(dc, L, T, R, T + Px(250));
    dc->SelectPen(oldPen);

    // The text leaves the left fifth free even when no logo is drawn; with a logo its left edge
    // moves to the fitted picture's right edge.
    RECT text{L + (R - L) / 5 + Px(10), T, R, T + Px(250) - Px(15)};
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    if (hospital.PrintLogo > 0 && !hospital.HospitalLogoFile.empty()) {
        const QString path = QString::fromStdString(hospital.HospitalLogoFile);
        // A path that is no regular file gives a null image, as does a file QImage cannot read. In
        // both cases the head is drawn with its text alone.
        const QImage logo = QFileInfo(path).isFile() ? QImage(path) : QImage();
        if (!logo.isNull()) {
            // Fitted into the left fifth keeping its proportions, left-aligned, vertically centred.
            velmora_def::CRect fitted{L + Px(10), T + Px(10), L + Px(10) + (R - L - Px(10)) / 5, T + Px(240)};
            CHolterGlobalParamSingleton::GetImageScaleRect(logo, fitted, 1);
            // HALFTONE averages source pixels when the logo is shrunk, which keeps thin lines
            // visible; the former mode is put back right after the picture.
            const int oldMode = dc->SetStretchBltMode(HALFTONE);
            dc->DrawImage(RECT{fitted.left, fitted.top, fitted.right, fitted.bottom}, logo);
            dc->SetStretchBltMode(oldMode);
            text.left = fitted.right;
        }
    }
    PageFont font(dc, 7, true);
    const LogFont oldFont = dc->SelectFont(*font.Get());
    dc->DrawText(QString::fromStdString(header), text, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    dc->SelectFont(oldFont);
    return static_cast<long>(250 * m_scale + 1);
}

// Hands its result back through `page`, which shrinks by the margins, the head and the footer to
// the area left for the body; the return value is 0 and carries nothing.
long CReportPainter::DrawLogoPageFrame(RECT& page, const std::string& header, const CPrintInfo* pInfo)
{
    std::string text = header;
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    if (print.PrintDayInfo != 0)
        text += AnalysisDaySuffix();
    const int margin = Px(50);
    page.left += margin;
    page.top += margin;
    page.right -= margin;
    page.bottom -= margin;
    // The head is drawn into the already inset page and its height taken off the top before the
    // footer is drawn, so the footer call gets the rectangle without the head.
    page.top += static_cast<int>(DrawHospitalHeader(page, text)) + Px(20);
    page.bottom -= static_cast<int>(DrawPageFooter(page, pInfo, 0));
    return 0;
}

// The height of `headingRow` is also the row height of both columns below it. The result includes
// the heading: with six labels at the left and four at the right it is 6u + u = 7u. `dc` is not
// tested here; DrawSummaryBody returns early on a null one.
long CReportPainter::DrawSummaryPatientBlock(const RECT& headingRow, const LogFont* a, const LogFont* b)
{
    CDC* dc = m_pDC;
    const int L = headingRow.left, T = headingRow.top, R = headingRow.right;
    const int u = headingRow.bottom - headingRow.top;
    const LogFont oldFont = dc->SelectFont(*a);
    Centred(dc, Rc(kPatientHeading), headingRow);
    dc->SelectFont(oldFont);

    std::string left, right;
    report_data::Accessor()->GetPatientInfo(left, right);
    const int M = L + (R - L) / 2;
    // The taller column sets the frame's height and the length of the dividing line. The right
    // column is given the left one's width, so for an odd total width it ends one pixel before R:
    // with L 0 and R 101, M is 50 and the column ends at 100.
    const long m = std::max(
        DrawLabelValueColumn(RECT{L, T + u, M, T + 2 * u}, Rc(kPatientLabelsLeft), left, b, kRowFormat),
        DrawLabelValueColumn(RECT{M, T + u, 2 * M - L, T + 2 * u}, Rc(kPatientLabelsRight), right, b, kRowFormat));
    Frame(dc, L, T + u, R, T + u + static_cast<int>(m));
    Rule(dc, M, T + u, M, T + u + static_cast<int>(m));
    return m + u;
}

// Four equal columns by four rows: row labels in the first column, one lead in each of the other
// three. The height is fixed at four rows whatever texts arrive, and the results block relies on
// that for its frame.
long CReportPainter::DrawSummarySTGrid(const RECT& firstRow, const LogFont* a, const LogFont* b)
{
    CDC* dc = m_pDC;
    const int x0 = firstRow.left, x1 = firstRow.right;
    const int u = firstRow.bottom - firstRow.top;
    const int q = (x1 - x0) / 4;
    std::vector<std::string> texts;
    report_data::Accessor()->GetSTSummary(texts);
    // The loops below read indices 0 to 11 (lead 2, row 3 gives 4 * 2 + 3 = 11), so a shorter list
    // is filled up with empty texts and a longer one is cut.
    texts.resize(12);
    const LogFont oldFont = dc->CurrentFont();
    for (int k = 0; k < 3; ++k) {
        const int left = x0 + (k + 1) * q, right = x0 + (k + 2) * q;
        for (int row = 0; row < 4; ++row) {
            // Row 0 of a lead is its column heading and takes the heading font; the three rows
            // below take the value font.
            dc->SelectFont(row == 0 ? *a : *b);
            Centred(dc, texts[static_cast<size_t>(4 * k + row)],
                    RECT{left, firstRow.top + row * u, right, firstRow.top + (row + 1) * u});
        }
    }
    dc->SelectFont(*b);
    const std::vector<std::string> labels = Split(Rc(kSTRowLabels), "\\");
    // Labels start one row down, beside the values, and stop at three because the grid has no
    // further row.
    for (size_t i = 0; i < labels.size() && i < 3; ++i) {
        const int top = firstRow.top + static_cast<int>(i + 1) * u;
        // The right-aligned label ends at 0.8 of the column, which leaves a gap before the first
        // lead: with q = 100 it ends at 80 and the lead's cell starts at 100.
        RECT cell{x0, top, x0 + static_cast<int>(0.8 * q), top + u};
        dc->DrawText(QString::fromStdString(labels[i]), cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc->SelectFont(oldFont);
    return 4L * u;
}

// Returns 0 rather than a height: it stands beside the ST grid, whose four rows set the height of
// both. The heading takes the first row, so three label rows fit above the frame's lower line.
long CReportPainter::DrawSummaryPercentBlock(const RECT& firstRow, const LogFont* a, const LogFont* b)
{
    CDC* dc = m_pDC;
    const int u = firstRow.bottom - firstRow.top;
    const LogFont oldFont = dc->SelectFont(*a);
    Centred(dc, Rc(kArtifactHeading), firstRow);
    dc->SelectFont(oldFont);
    DrawLabelValueColumn(RECT{firstRow.left, firstRow.top + u, firstRow.right, firstRow.bottom + u},
                         Rc(kArtifactLabels), report_data::Accessor()->GetArtifactValueStr(), b, kTopLeft);
    return 0;
}

// Stacks two sections of columns and a last band with the ST grid and the artifact shares, then
// frames them all. The returned height runs from below the heading row, so the caller has to add
// that row itself.
long CReportPainter::DrawSummaryResultsBlock(const RECT& headingRow, const LogFont* a, const LogFont* b)
{
    CDC* dc = m_pDC;
    const int L = headingRow.left, T = headingRow.top, R = headingRow.right;
    const int u = headingRow.bottom - headingRow.top;
    const int W = R - L;
    const int v = T + u;
    LogFont oldFont = dc->SelectFont(*a);
    Centred(dc, Rc(kResultsHeading), headingRow);
    dc->SelectFont(oldFont);

    std::vector<std::string> results;
    report_data::Accessor()->GetSummaryTexts(results);
    // The columns below ask for results 0 to 6, so the list is brought to seven entries; a missing
    // one becomes an empty text and its labels stand without values.
    results.resize(7);

    // One section of label/value columns under their header row; the section's height.
    struct Column {
        int left, right;
        std::string header;
        // Id of the joined label text passed to Rc; `result` below is the index of the matching
        // values in `results`.
        int labels;
        size_t result;
    };
    // Draws the headers, then the columns, then the lines, since the lower line and the dividers
    // need the tallest column's height. The returned height leaves out the header row: with top
    // 100, u 20 and five label rows it is 100, while the line lies at 220. Callers therefore add
    // u, and 1 more to start below the line.
    auto section = [&](int top, const std::vector<Column>& columns) {
        oldFont = dc->SelectFont(*a);
        for (const Column& c : columns)
            Centred(dc, c.header, RECT{c.left, top, c.right, top + u});
        dc->SelectFont(oldFont);
        long height = 0;
        for (const Column& c : columns)
            height = std::max(height, DrawLabelValueColumn(RECT{c.left, top + u, c.right, top + 2 * u},
                                                           Rc(static_cast<unsigned>(c.labels)), results[c.result],
                                                           b, kRowFormat));
        const int bottom = top + u + static_cast<int>(height);
        Rule(dc, L, bottom, R, bottom);
        // Dividers stand between columns only; the outer edges belong to the frame drawn at the
        // end. Writing the test as k + 1 avoids the wrap-around that size() - 1 would have on an
        // empty list.
        for (size_t k = 0; k + 1 < columns.size(); ++k)
            Rule(dc, columns[k].right, top, columns[k].right, bottom);
        return static_cast<int>(height);
    };

    // The first column takes 28 percent and the other three share the rest. Widths are cut to
    // whole pixels and the last column runs to R, so it takes up the remainder: for W = 1001 the
    // widths are 280, 240, 240 and 241.
    const int c1 = L + static_cast<int>(0.28 * W);
    const int cw = static_cast<int>(0.72 * W / 3);
    const int h1 = section(v, {{L, c1, Rc(49640), 49543, 0},
                               {c1, c1 + cw, Rc(49664), 49666, 1},
                               {c1 + cw, c1 + 2 * cw, Rc(49641), 49547, 2},
                               {c1 + 2 * cw, R, Rc(49642), 49548, 3}});
    const int S = v + u + h1 + 1;
    const int d = W / 3;
    const int h2 = section(S, {{L, L + d, Rc(49663), 49665, 4},
                               {L + d, L + 2 * d, "HRV", 49545, 5},
                               {L + 2 * d, R, "QT", 49546, 6}});
    const int S3 = S + u + h2 + 1;
    DrawSummarySTGrid(RECT{L, S3, L + 2 * d, S3 + u}, a, b);
    DrawSummaryPercentBlock(RECT{L + 2 * d, S3, R, S3 + u}, a, b);
    Rule(dc, L + 2 * d, S3, L + 2 * d, S3 + 4 * u);
    Frame(dc, L, v, R, S3 + 4 * u);
    return S3 + 4 * u - v + 1;
}

// Lays out the page from top to bottom. The conclusion box comes last and gets what is left, so
// more label rows in the blocks above make it smaller.
long CReportPainter::DrawSummaryBody(const RECT& content)
{
    CDC* dc = m_pDC;
    if (dc == nullptr)
        return 0;
    const int L = content.left, T = content.top, R = content.right, B = content.bottom;
    const int u = (B - T) / 50;
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    PageFont a(dc, 6, false);
    PageFont b(dc, print.PrintFont != 0 ? 5 : 4, false);
    // Frame and Rule draw with whatever pen is selected, so this one has to stay selected until
    // the last block is done.
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), RGB(0, 0, 0)});

    const int e = static_cast<int>(DrawSummaryPatientBlock(RECT{L, T, R, T + u}, a.Get(), b.Get()));
    const int r = static_cast<int>(DrawSummaryResultsBlock(RECT{L, T + e + u, R, T + e + 2 * u}, a.Get(), b.Get()));

    const std::string conclusion = Conclusion();
    const LogBrush black{BS_SOLID, RGB(0, 0, 0), 0};
    // `e` includes its heading row but `r` does not, so 2u covers the results heading and one free
    // row. With T 0, u 20, e 140 and r 400 the results frame ends at 579 and the box starts at
    // 600.
    const RECT box{L, T + e + u + r + 2 * u, R, static_cast<int>(B - 10 * m_scale)};
    DrawConclusionBox(&box, conclusion.c_str(), nullptr, a.Get(), a.Get(), &black, 0);
    dc->SelectPen(oldPen);
    return 0;
}

// Returns 0 both after drawing and when it gives up on a null argument or an invalid context, so
// the result does not tell the two apart.
long CHolterReportGDI::PrintHolterSummary(CDC* pDC, CPrintInfo* pInfo, int)
{
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return 0;
    CReportPainter painter(GetLoMetric(pDC), pDC);
    // Text drawn with an opaque background would blot out lines and curves beneath its cells.
    pDC->SetBkMode(TRANSPARENT);
    // A copy: the frame call narrows it to the body's area, while the print info keeps its full
    // rectangle.
    RECT page = pInfo->m_rectDraw;
    const std::string header = report_data::Accessor()->GetHospitalName() + "\n" + Rc(kTitleSummary);
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    if (hospital.PrintLogo != 0)
        painter.DrawLogoPageFrame(page, header, pInfo);
    else
        painter.DrawPageFrame(page, header, pInfo, 0);
    painter.DrawSummaryBody(page);
    return 0;
}

// --- the image-drawing summary page ---------------------------------------------------------

namespace {

const QColor kSummaryInk(0, 0, 0);
constexpr int kPlusCentred = static_cast<int>(Qt::AlignCenter | Qt::TextSingleLine);
constexpr int kPlusRow = static_cast<int>(Qt::AlignVCenter | Qt::TextSingleLine);
constexpr int kPlusTopLeft = static_cast<int>(Qt::AlignLeft | Qt::AlignTop);

}  // namespace

// Follows the direct page's column rule, with labels setting the row count and surplus values
// dropped, but steps in fractions of a unit, so row heights are not cut to whole pixels.
double CReportPainterPlus::DrawLabelValueColumn(const QRectF& firstRow, const std::string& labels,
                                                const std::string& values, const QFont& font, int format)
{
    const double inset = 20 * m_scale;
    QRectF row(firstRow.left() + inset, firstRow.top(), firstRow.width() - 2 * inset, firstRow.height());
    // The row names may be kept one a line or separated by backslashes as the direct page keeps
    // them; either way every name has its own row.
    const std::vector<std::string> rows = Split(labels, "\\\n");
    const std::vector<std::string> texts = Split(values, "\n");
    // Qt's horizontal bits are masked out before the side is set, so the caller's format
    // contributes the vertical alignment and the single-line flag.
    const int left = (format & ~static_cast<int>(Qt::AlignHorizontal_Mask)) | static_cast<int>(Qt::AlignLeft);
    const int right = (format & ~static_cast<int>(Qt::AlignHorizontal_Mask)) | static_cast<int>(Qt::AlignRight);
    for (size_t i = 0; i < rows.size(); ++i) {
        DrawString(rows[i], row, font, &left, &kSummaryInk);
        if (i < texts.size())
            DrawString(texts[i], row, font, &right, &kSummaryInk);
        row.translate(0, firstRow.height());
    }
    return static_cast<double>(rows.size()) * firstRow.height();
}

double CReportPainterPlus::DrawSummaryPatientBlock(const QRectF& headingRow, const QFont& a, const QFont& b)
{
    const double L = headingRow.left(), T = headingRow.top(), R = headingRow.right();
    const double u = headingRow.height();
    DrawString(Rc(kPatientHeading), headingRow, a, &kPlusCentred, &kSummaryInk);
    std::string left, right;
    report_data::Accessor()->GetPatientInfo(left, right);
    const double M = L + (R - L) / 2;
    const double m = std::max(DrawLabelValueColumn(QRectF(L, T + u, M - L, u), Rc(kPatientLabelsLeft), left, b, kPlusRow),
                              DrawLabelValueColumn(QRectF(M, T + u, M - L, u), Rc(kPatientLabelsRight), right, b, kPlusRow));
    // Without a painter no lines can be drawn; the failure is recorded in m_ok, and the height is
    // still returned so that the next block gets its usual place.
    if (m_graphics == nullptr) {
        m_ok = false;
        return m + u;
    }
    QPainter& g = *m_graphics;
    // Pen and brush are changed for the frame alone; save and restore must stay paired so that
    // later drawing finds the painter as it was.
    g.save();
    g.setPen(QPen(kSummaryInk, m_scale));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(L, T + u, R - L, m));
    g.drawLine(QLineF(M, T + u, M, T + u + m));
    g.restore();
    return m + u;
}

double CReportPainterPlus::DrawSummarySTGrid(const QRectF& firstRow, const QFont& a, const QFont& b)
{
    const double x0 = firstRow.left(), u = firstRow.height();
    const double q = firstRow.width() / 4;
    std::vector<std::string> texts;
    report_data::Accessor()->GetSTSummary(texts);
    texts.resize(12);
    for (int k = 0; k < 3; ++k)
        for (int row = 0; row < 4; ++row)
            DrawString(texts[static_cast<size_t>(4 * k + row)],
                       QRectF(x0 + (k + 1) * q, firstRow.top() + row * u, q, u), row == 0 ? a : b, &kPlusCentred,
                       &kSummaryInk);
    // The same label text may be kept with backslashes or line breaks, hence both separators, as
    // in DrawLabelValueColumn.
    const std::vector<std::string> labels = Split(Rc(kSTRowLabels), "\\\n");
    const int right = static_cast<int>(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine);
    for (size_t i = 0; i < labels.size() && i < 3; ++i)
        DrawString(labels[i], QRectF(x0, firstRow.top() + static_cast<double>(i + 1) * u, q, u), b, &right, &kSummaryInk);
    return 4 * u;
}

// Shifts the row down by its own height for the values, below the heading. Its 0 is no height; the
// ST grid beside it provides that.
double CReportPainterPlus::DrawSummaryPercentBlock(const QRectF& firstRow, const QFont& a, const QFont& b)
{
    DrawString(Rc(kArtifactHeading), firstRow, a, &kPlusCentred, &kSummaryInk);
    DrawLabelValueColumn(firstRow.translated(0, firstRow.height()), Rc(kArtifactLabels),
                         report_data::Accessor()->GetArtifactValueStr(), b, kPlusTopLeft);
    return 0;
}

double CReportPainterPlus::DrawSummaryResultsBlock(const QRectF& headingRow, const QFont& a, const QFont& b)
{
    const double L = headingRow.left(), T = headingRow.top(), R = headingRow.right();
    const double u = headingRow.height();
    const double W = R - L;
    const double v = T + u;
    DrawString(Rc(kResultsHeading), headingRow, a, &kPlusCentred, &kSummaryInk);
    // The test precedes g.save(), so this early return leaves no saved state behind. The 0 it
    // returns makes the conclusion box move up to just below the heading and a free row.
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    g.save();
    g.setPen(QPen(kSummaryInk, m_scale));
    g.setBrush(Qt::NoBrush);

    std::vector<std::string> results;
    report_data::Accessor()->GetSummaryTexts(results);
    results.resize(7);
    struct Column {
        double left, right;
        std::string header;
        unsigned labels;
        size_t result;
    };
    // One pass is enough here because DrawString is given its font with each call; the lines still
    // wait for the tallest column. As on the direct page, the header row is left out of the
    // returned height.
    auto section = [&](double top, const std::vector<Column>& columns) {
        double height = 0;
        for (const Column& c : columns) {
            DrawString(c.header, QRectF(c.left, top, c.right - c.left, u), a, &kPlusCentred, &kSummaryInk);
            height = std::max(height, DrawLabelValueColumn(QRectF(c.left, top + u, c.right - c.left, u),
                                                           Rc(c.labels), results[c.result], b, kPlusRow));
        }
        const double bottom = top + u + height;
        g.drawLine(QLineF(L, bottom, R, bottom));
        for (size_t k = 0; k + 1 < columns.size(); ++k)
            g.drawLine(QLineF(columns[k].right, top, columns[k].right, bottom));
        return height;
    };
    const double c1 = L + 0.28 * W;
    const double cw = 0.72 * W / 3;
    const double h1 = section(v, {{L, c1, Rc(49640), 49543, 0},
                                  {c1, c1 + cw, Rc(49664), 49666, 1},
                                  {c1 + cw, c1 + 2 * cw, Rc(49641), 49547, 2},
                                  {c1 + 2 * cw, R, Rc(49642), 49548, 3}});
    // Section top, header row and column height, plus one unit to begin below the line just drawn.
    const double S = v + u + h1 + 1;
    const double d = W / 3;
    const double h2 = section(S, {{L, L + d, Rc(49663), 49665, 4},
                                  {L + d, L + 2 * d, "HRV", 49545, 5},
                                  {L + 2 * d, R, "QT", 49546, 6}});
    const double S3 = S + u + h2 + 1;
    DrawSummarySTGrid(QRectF(L, S3, 2 * d, u), a, b);
    DrawSummaryPercentBlock(QRectF(L + 2 * d, S3, R - L - 2 * d, u), a, b);
    g.drawLine(QLineF(L + 2 * d, S3, L + 2 * d, S3 + 4 * u));
    g.drawRect(QRectF(L, v, W, S3 + 4 * u - v));
    g.restore();
    return S3 + 4 * u - v + 1;
}

long CReportPainterPlus::DrawSummaryBody(const QRectF& content)
{
    const float s = m_scale;
    const double L = content.left(), T = content.top(), W = content.width(), B = content.bottom();
    // Kept as a fraction, unlike the direct page's whole-pixel row: a content height of 2530 gives
    // 50.6 here and 50 there.
    const double u = content.height() / 50;
    const QFont a = report_pages::GenericFont(30 * s, true);
    const QFont b = report_pages::GenericFont(25 * s, false);
    const double e = DrawSummaryPatientBlock(QRectF(L, T, W, u), a, b);
    const double r = DrawSummaryResultsBlock(QRectF(L, T + e + u, W, u), a, b);
    const std::string conclusion = Conclusion();
    // Adds the results heading and one free row to the two block heights. QRectF takes a height
    // rather than a bottom edge, so `top` is subtracted again in the call below.
    const double top = T + e + u + r + 2 * u;
    DrawConclusionBox(QRectF(L, top, W, B - 10 * s - top), conclusion, std::string(), a, b, 0);
    return 0;
}

long CPrintManager::PrintHolterSummary(CDC* pDC, CPrintInfo* pInfo, int)
{
    return report_pages::DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        // The day suffix is always part of the title here, whereas the direct page's logo frame
        // adds it when PrintDayInfo is set.
        const std::string title = report_data::Accessor()->GetHospitalName() + "\n" + Rc(kTitleSummary) +
                                  AnalysisDaySuffix();
        painter.DrawPageFrame(page, title, pInfo, 0);
        painter.DrawSummaryBody(page);
    });
}
