// The record card and the activity page of both page sets. The card is a blank form handed to
// the patient with the recorder (fill-in fields, a diary of 15 ruled rows, notes) and shows no
// case value; the activity page lists the time and activity pairs of the case's diary file.
// Offsets on these pages are device pixels; the scale sizes only the fonts.
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/ReportPainter.h>

#include <QPainter>

#include "PageParts.h"
#include "PlusPage.h"
#include <HolterReport/PlusPages.h>

using namespace platform::ui;
using namespace report_page;

namespace {

constexpr unsigned kTitleRecordCard = 49645;
constexpr unsigned kCardLabels = 49541;
constexpr unsigned kCardRecordingLabels = 49542;
constexpr unsigned kNotesHeading = 49644;
// NotesText walks from the first to the last id inclusive, so the notes need consecutive ids.
constexpr unsigned kFirstNote = 49648;
constexpr unsigned kLastNote = 49655;
constexpr unsigned kTimeHeader = 49557;
constexpr unsigned kActivityHeader = 49656;
constexpr int kDiaryRows = 15;

// Piece `number` (1-based) of a label list: pieces end at a backslash or a line break and keep at
// most 63 characters; a missing piece is empty.
std::string LabelPiece(const std::string& labels, int number)
{
    // For "A\B", a line break and "C", piece 3 moves `from` from 0 to 2 to 4 and yields "C". Two
    // separators in a row enclose an empty piece that still counts.
    size_t from = 0;
    for (int k = 1; k < number; ++k) {
        const size_t at = labels.find_first_of("\\\n", from);
        if (at == std::string::npos)
            return std::string();
        from = at + 1;
    }
    const size_t to = labels.find_first_of("\\\n", from);
    std::string piece = labels.substr(from, to == std::string::npos ? std::string::npos : to - from);
    // A "\r\n" break is split at the "\n", which leaves the "\r" at the end of the piece.
    if (!piece.empty() && piece.back() == '\r')
        piece.pop_back();
    // Whole UTF-8 characters only.
    size_t bytes = 0;
    int characters = 0;
    // The lead byte gives the length of a character: below 0x80 one byte, below 0xE0 two, below
    // 0xF0 three, otherwise four. If the last character is cut short, `bytes` can pass the end of
    // the piece, and substr then stops at the end.
    while (bytes < piece.size() && characters < 63) {
        const unsigned char lead = static_cast<unsigned char>(piece[bytes]);
        bytes += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ++characters;
    }
    return piece.substr(0, bytes);
}

// The eight notes, a blank line between two.
std::string NotesText()
{
    std::string notes;
    for (unsigned id = kFirstNote; id <= kLastNote; ++id)
        notes += Rc(id) + "\r\n\r\n";
    // The break after the last note has to go, or the measured text height would include blank
    // lines and push the notes up from the bottom of their box.
    while (!notes.empty() && (notes.back() == '\n' || notes.back() == '\r'))
        notes.pop_back();
    return notes;
}

std::string CardTitle()
{
    return report_data::Accessor()->GetHospitalName() + "\n" + Rc(kTitleRecordCard);
}

// Both pages of both page sets build their table here, so they share the row and column counts.
// The callers differ in the width pair: 1 and 7 for the card, 2 and 8 for the activity page.
TableLayout DiaryLayout(int timeWidth, int activityWidth)
{
    TableLayout layout;
    layout.SummaryRows = 0;
    layout.BodyRows = kDiaryRows;
    layout.ColumnCount = 2;
    layout.SubColumnCount = 2;
    layout.ColumnWidths = {timeWidth, activityWidth};
    layout.SubColumns = {0, 0};
    return layout;
}

const QColor kCardInk(0, 0, 0);

}  // namespace

// --- direct drawing ---------------------------------------------------------------------------

long CReportPainter::DrawFillInField(int x, int y, int width, int height, const std::string& label)
{
    CDC* dc = m_pDC;
    // The DT_CALCRECT pass draws nothing. It shrinks the rectangle to the label, whose right edge
    // and height then place the fill-in line.
    RECT measured{x, y, x + width, y + height};
    dc->DrawText(QString::fromStdString(label), measured, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    // Without a label the line starts at the left edge of the field and spans its full width.
    if (label.empty())
        measured.right = x;
    RECT cell{x, y, x + width, y + height};
    dc->DrawText(QString::fromStdString(label), cell, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    const int labelHeight = measured.bottom - measured.top;
    const LogPen old = dc->SelectPen(LogPen{PS_SOLID, 2, RGB(0, 0, 0)});
    dc->MoveTo(measured.right, y + labelHeight);
    dc->LineTo(x + width, y + labelHeight);
    dc->SelectPen(old);
    // The result is the step to the next row: a label 30 pixels high puts the line at y + 30 and
    // returns 70.
    return labelHeight + 40;
}

// Draws two rows of fields and then the frame around them, whose height is known only after the
// rows are drawn. With W = 1000, half is 480 and quarter 230: the columns start at x0 + 10 and x0
// + 510 and the right one ends at x0 + 990, which leaves 10 pixels at both sides.
long CReportPainter::DrawRecordCardFields(const RECT& area)
{
    CDC* dc = m_pDC;
    const int x0 = area.left, y0 = area.top, W = area.right - area.left, H = area.bottom - area.top;
    const int half = (W - 40) / 2;
    const int quarter = (half - 20) / 2;
    const int x1 = x0 + 10;
    const int x2 = x1 + half + 20;
    const std::string labels = Rc(kCardLabels);
    PageFont font(dc, 5, false);
    // DrawFillInField measures with the font selected in the device context, so the font has to be
    // in place before the first field.
    const LogFont oldFont = dc->SelectFont(*font.Get());
    // The left field of a row sets the row height; the results of the other fields are not used.
    const int r1 = static_cast<int>(DrawFillInField(x1, y0 + 30, half, H, LabelPiece(labels, 1)));
    DrawFillInField(x2, y0 + 30, half, H, LabelPiece(labels, 2));
    // The third piece of the list is not a field of the card.
    const int row2 = y0 + 30 + r1;
    const int r2 = static_cast<int>(DrawFillInField(x1, row2, quarter, H, LabelPiece(labels, 4)));
    DrawFillInField(x1 + quarter + 20, row2, quarter, H, LabelPiece(labels, 5));
    DrawFillInField(x2, row2, half, H, LabelPiece(Rc(kCardRecordingLabels), 1));
    dc->SelectFont(oldFont);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 2, RGB(0, 0, 0)});
    // The frame comes after the fields, so a null brush is needed to keep Rectangle from painting
    // over them.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(x0, y0, x0 + W, y0 + r1 + r2 + 20);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    // The frame is r1 + r2 + 20 high, so the result adds a 40 pixel gap below it. Two rows of 70
    // give a frame of 160 and a result of 200.
    return r1 + r2 + 60;
}

// Builds the box from the bottom up: the notes stand on the lower edge, the heading above them,
// and the frame goes around both. The result is the height taken from the bottom of the area,
// including a gap of 20.
long CReportPainter::DrawRecordCardNotes(const RECT& area)
{
    CDC* dc = m_pDC;
    RECT inner{area.left + 10, area.top + 10, area.right - 10, area.bottom - 10};
    const QString notes = QString::fromStdString(NotesText());
    PageFont noteFont(dc, 5, false);
    PageFont headingFont(dc, 6, false);
    const LogFont oldFont = dc->SelectFont(*noteFont.Get());
    // The height depends on where the lines wrap, so the notes are measured at the width they are
    // drawn with.
    RECT measured = inner;
    dc->DrawText(notes, measured, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int hn = measured.bottom - measured.top;
    RECT noteBox{inner.left, inner.bottom - hn, inner.right, inner.bottom};
    dc->DrawText(notes, noteBox, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    inner.bottom -= hn + 10;
    dc->SelectFont(*headingFont.Get());
    const QString heading = QString::fromStdString(Rc(kNotesHeading));
    measured = inner;
    dc->DrawText(heading, measured, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int hh = measured.bottom - measured.top;
    RECT headingBox{inner.left, inner.bottom - hh, inner.right, inner.bottom};
    dc->DrawText(heading, headingBox, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    dc->SelectFont(oldFont);
    // The 30 pixels are the bottom margin, the gap between heading and notes, and the top margin,
    // 10 each. With hn = 400 and hh = 50 the frame starts 480 above the bottom and the result is
    // 500.
    const int top = area.bottom - 30 - hn - hh;
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, 2, RGB(0, 0, 0)});
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(area.left, top, area.right, area.bottom);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    return area.bottom - top + 20;
}

// The fields take their height from the top and the notes from the bottom; the diary table gets
// what is left, so it has to be drawn last. The result is 0 whether or not the page was drawn.
long CHolterReportGDI::PrintRecordCard(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pInfo == nullptr || !pDC->IsValid())
        return 0;
    CReportPainter painter(GetLoMetric(pDC), pDC);
    pDC->SetBkMode(TRANSPARENT);
    RECT area = pInfo->m_rectDraw;
    painter.DrawPageFrame(area, CardTitle(), pInfo, 0);
    // With results of 200 and 500, the top moves down by 220 and the bottom up by 510.
    area.top += static_cast<int>(painter.DrawRecordCardFields(area)) + 20;
    area.bottom -= static_cast<int>(painter.DrawRecordCardNotes(area)) + 10;
    TableLayout layout = DiaryLayout(1, 7);
    PageFont header(pDC, 6, true);
    PageFont cells(pDC, 5, false);
    // This holds what Get() returned, so both PageFont objects have to live until the table is
    // drawn.
    const TableFonts fonts{header.Get(), cells.Get(), 0, 37};
    painter.DrawReportTable(area, layout, fonts, {Rc(kTimeHeader), Rc(kActivityHeader)}, nullptr, kTableRowLines, 0);
    return 0;
}

long CHolterReportGDI::PrintActivity(CDC* pDC, CPrintInfo* pInfo)
{
    CReportPainter painter(GetLoMetric(pDC), pDC);
    RECT body{};
    // OpenPage sets the body rectangle the table fills; if it reports failure, the page ends here.
    if (!OpenPage(pDC, pInfo, kTitleRecordCard, painter, body))
        return 0;
    TableLayout layout = DiaryLayout(2, 8);
    PageFont header(pDC, 6, true);
    PageFont cells(pDC, 5, false);
    const TableFonts fonts{header.Get(), cells.Get(), 0, 37};
    painter.DrawReportTable(body, layout, fonts, {Rc(kTimeHeader), Rc(kActivityHeader)}, nullptr, kTableActivity, 0);
    return 0;
}

// --- drawing through the page image -------------------------------------------------------------

float CReportPainterPlus::DrawFillInField(float x, float y, float width, float height, const std::string& label)
{
    const QFont font = report_pages::GenericFont(25 * m_scale, false);
    const QRectF field(x, y, width, height);
    const int format = static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    QRectF measured;
    DrawString(label, field, font, &format, &kCardInk, &measured);
    // DrawString reports the label's bounds in `measured`. They are ignored for an empty label,
    // whose line runs from x at height y.
    const double labelHeight = label.empty() ? 0.0 : measured.height();
    const double lineFrom = label.empty() ? x : measured.right();
    // A missing canvas is recorded in m_ok, and the height is still returned so that the callers
    // can go on with their layout.
    if (m_graphics == nullptr) {
        m_ok = false;
    } else {
        m_graphics->save();
        m_graphics->setPen(QPen(kCardInk, 2));
        m_graphics->drawLine(QLineF(lineFrom, y + labelHeight, x + width, y + labelHeight));
        m_graphics->restore();
    }
    return static_cast<float>(labelHeight + 40);
}

// Follows the same geometry as the direct drawing but in floats, so nothing is rounded: W = 1001
// gives a half of 480.5 instead of 480. No font is selected here, because DrawFillInField makes
// its own.
float CReportPainterPlus::DrawRecordCardFields(const QRectF& area)
{
    const float x0 = static_cast<float>(area.x()), y0 = static_cast<float>(area.y());
    const float W = static_cast<float>(area.width()), H = static_cast<float>(area.height());
    const float half = (W - 40) / 2;
    const float quarter = (half - 20) / 2;
    const float x1 = x0 + 10;
    const float x2 = x1 + half + 20;
    const std::string labels = Rc(kCardLabels);
    const float r1 = DrawFillInField(x1, y0 + 30, half, H, LabelPiece(labels, 1));
    DrawFillInField(x2, y0 + 30, half, H, LabelPiece(labels, 2));
    // The third piece of the list is not a field of the card.
    const float row2 = y0 + 30 + r1;
    const float r2 = DrawFillInField(x1, row2, quarter, H, LabelPiece(labels, 4));
    DrawFillInField(x1 + quarter + 20, row2, quarter, H, LabelPiece(labels, 5));
    DrawFillInField(x2, row2, half, H, LabelPiece(Rc(kCardRecordingLabels), 1));
    if (m_graphics != nullptr) {
        m_graphics->save();
        m_graphics->setPen(QPen(kCardInk, 2));
        m_graphics->setBrush(Qt::NoBrush);
        m_graphics->drawRect(QRectF(x0, y0, W, r1 + r2 + 20));
        m_graphics->restore();
    }
    return r1 + r2 + 60;
}

// Bottom alignment replaces the separate measuring pass of the direct drawing: each text is drawn
// first and its height is read from the bounds DrawString reports.
float CReportPainterPlus::DrawRecordCardNotes(const QRectF& area)
{
    const double x = area.x(), y = area.y(), w = area.width(), h = area.height();
    QRectF inner(x + 10, y + 10, w - 20, h - 20);
    const int notesFormat = static_cast<int>(Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap);
    QRectF measured;
    DrawString(NotesText(), inner, report_pages::GenericFont(25 * m_scale, false), &notesFormat, &kCardInk, &measured);
    const double hn = measured.height();
    // setHeight keeps the top edge, so the lower edge rises above the notes and the heading, also
    // aligned to the bottom, lands there. hn has to be read before this, because `measured` is
    // reused for the heading.
    inner.setHeight(inner.height() - hn - 10);
    const int headingFormat = static_cast<int>(Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap);
    DrawString(Rc(kNotesHeading), inner, report_pages::GenericFont(28 * m_scale, true), &headingFormat, &kCardInk, &measured);
    const double hh = measured.height();
    const double top = y + h - 30 - hn - hh;
    if (m_graphics != nullptr) {
        m_graphics->save();
        m_graphics->setPen(QPen(kCardInk, 2));
        m_graphics->setBrush(Qt::NoBrush);
        m_graphics->drawRect(QRectF(x, top, w, y + h - top));
        m_graphics->restore();
    }
    return static_cast<float>(y + h - top + 20);
}

namespace report_plus {

// Takes the page by value, since its edges are moved while the parts are placed.
void DrawRecordCard(CReportPainterPlus& painter, QRectF page, const CPrintInfo* pInfo)
{
    painter.DrawPageFrame(page, CardTitle(), pInfo, 0);
    const float fields = painter.DrawRecordCardFields(page);
    // QRectF::setTop keeps the bottom edge, while setHeight below keeps the top. From top 0 and
    // height 2000, fields of 200 and notes of 500 leave the table 220 to 1490.
    page.setTop(page.top() + fields + 20);
    const float notes = painter.DrawRecordCardNotes(page);
    page.setHeight(page.height() - notes - 10);
    const float s = painter.m_scale;
    painter.DrawReportTable(page, DiaryLayout(1, 7), TextStyle(28 * s, 20 * s, true),
                            {Rc(kTimeHeader), Rc(kActivityHeader)}, nullptr, kTableRowLines);
}

void DrawActivityBody(CReportPainterPlus& painter, const QRectF& body)
{
    const float s = painter.m_scale;
    painter.DrawReportTable(body, DiaryLayout(2, 8), TextStyle(28 * s, 20 * s, true),
                            {Rc(kTimeHeader), Rc(kActivityHeader)}, nullptr, kTableActivity);
}

}  // namespace report_plus

long CPrintManager::PrintRecordCard(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawPlusPage(pDC, pInfo, [&](CReportPainterPlus& painter, QRectF& page) {
        report_plus::DrawRecordCard(painter, page, pInfo);
    });
}

long CPrintManager::PrintActivity(CDC* pDC, CPrintInfo* pInfo)
{
    return report_pages::DrawTitledPlusPage(pDC, pInfo, kTitleRecordCard,
                                            [&](CReportPainterPlus& painter, const QRectF& body) {
                                                report_plus::DrawActivityBody(painter, body);
                                            });
}
