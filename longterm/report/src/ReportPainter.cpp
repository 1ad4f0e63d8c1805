/*
 * Draws the frame shared by report pages: a title bar, an optional block of patient lines and a
 * footer with label, page number and print time. It does so twice, in whole device pixels through
 * a CDC and in float coordinates through a QPainter. In both, DrawPageFrame insets the caller's
 * rectangle, calls the part methods from top to bottom and takes the height each returns off the
 * rectangle, so what is left on return is the room for the page body. Both footers share the text
 * helpers and, on a real print, write the print time back into the current case.
 */
#include <HolterReport/ReportPainter.h>

#include <HolterReport/DataManager.h>
#include <HolterReport/MyFont.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>

#include <platform/ui/DeviceContext.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <utility>

#include "PlusPage.h"

using namespace platform::ui;

namespace {

constexpr COLORREF kTitleBarColour = RGB(135, 206, 250);  // light sky blue
// Text resource ids, loaded through PainterRc or FormatRcString. The kFrameSecondLabel flag
// decides which of the two footer labels is drawn.
constexpr int kTextFooterLabel = 49537;
constexpr int kTextFooterLabelSecond = 49538;
constexpr int kTextPrintTime = 49539;
constexpr int kTextAnalysisDay = 49661;

// QString::fromStdString reads the bytes as UTF-8, so text in another encoding has to be converted
// before it gets here.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string PainterRc(unsigned id)
{
    return CLoadStringFromRc::LoadRcString(id);
}

// The print time of the footer: text 49539 and the current local time in the date format.
std::string PrintTimeText()
{
    const CVelmoraDateTime now;
    return PainterRc(kTextPrintTime) +
           now.Format(report_data::DateFormatText(CEnvSingleton::Instance()->GetDateFormatW()), nullptr);
}

// Page 3 of 12 gives "- 3 / 12 -". pInfo must not be null; both footers test it, and the page
// count, before they call.
std::string PageNumberText(const CPrintInfo* pInfo)
{
    return FormatTextChecked(0, "- %d / %d -", "- %d / %d -",
                             {static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage())});
}

std::vector<std::string> PatientLines()
{
    std::vector<std::string> lines;
    report_data::Accessor()->GetPatientInfo(lines);
    return lines;
}

}  // namespace

// Reads the whole diagnosis record, changes the print time alone and writes the record back, so
// the other fields keep their values. Each footer of a real print calls this, so the time that
// stays is that of the last page drawn.
void StampCasePrintDate()
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    if (patient == nullptr)
        return;
    SDiagnosisInfo info;
    patient->GetDiagnosisInfo(info);
    info.Record.PrintTime = CVelmoraDateTime().GetDateTime();
    patient->SetDiagnosisInfo(info);
}

// Empty when there is no current patient or the recording covers at most one day, so callers can
// append the result without a test. With the pattern " (%d)" a current day of 2 gives " (2)".
std::string AnalysisDaySuffix()
{
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    if (patient == nullptr || patient->GetRecordDayCounts() <= 1)
        return {};
    return FormatRcString(kTextAnalysisDay, " (%d)", {patient->GetCurrentAnalyDay()});
}

int CReportPainter::PenWidth(double k) const
{
    return static_cast<int>(std::ceil(k * m_scale));
}

// Takes the suffix from the current case; the overload below lets a caller supply another one.
long CReportPainter::DrawPageFrame(RECT& rect, const std::string& title, const CPrintInfo* pInfo, int flags)
{
    return DrawPageFrame(rect, title, pInfo, flags, AnalysisDaySuffix());
}

long CReportPainter::DrawPageFrame(RECT& rect, const std::string& title, const CPrintInfo* pInfo, int flags,
                                   const std::string& daySuffix)
{
    std::string text = title;
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    // The print settings have the last word: with PrintDayInfo at 0 even a suffix passed in by the
    // caller is dropped.
    if (print.PrintDayInfo != 0)
        text += daySuffix;

    const int margin = Px(50);
    rect.left += margin;
    rect.top += margin;
    rect.right -= margin;
    rect.bottom -= margin;

    // The order matters, since each part is drawn at the top left by the one before. If Px(50),
    // Px(150) and Px(20) are 50, 150 and 20, a rect starting at 0 has its bar at 50, and the next
    // part starts at 50 + 151 + 20 = 221.
    rect.top += static_cast<int>(DrawTitleBar(rect, text)) + Px(20);
    if ((flags & kFramePatientBlock) != 0)
        rect.top += static_cast<int>(DrawPatientBlock(rect, PatientLines())) + Px(20);
    // The footer is drawn against the old bottom edge; only then does the edge move up, so the
    // body ends above the footer.
    rect.bottom -= static_cast<int>(DrawPageFooter(rect, pInfo, flags));
    return 0;
}

long CReportPainter::DrawTitleBar(const RECT& rect, const std::string& title)
{
    CDC* dc = m_pDC;
    const int height = Px(150);
    const RECT bar{rect.left, rect.top, rect.right, rect.top + height};
    dc->FillSolidRect(bar, kTitleBarColour);
    const LogPen oldPen = dc->SelectPen(LogPen{PS_SOLID, PenWidth(1), RGB(0, 0, 0)});
    // With a null brush Rectangle draws just the outline and leaves the colour filled in above
    // visible.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(bar.left, bar.top, bar.right, bar.bottom);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);

    CMyFont font(dc);
    const tagUserFont description = ReportUserFont(7, true);
    const LogFont oldFont = dc->SelectFont(font.GetMyFont(&description));
    // Transparent mode keeps the text from painting a background box over the bar. The old mode
    // and font are put back below because the CDC is shared with the rest of the page.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    RECT text{bar.left, bar.top, bar.right, bar.bottom - Px(15)};
    // DT_NOPREFIX prints an ampersand in the title as it is instead of turning it into an
    // underline.
    dc->DrawText(Q(title), text, DT_CENTER | DT_TOP | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
    return height + 1;
}

long CReportPainter::DrawPatientBlock(const RECT& rect, const std::vector<std::string>& lines)
{
    CDC* dc = m_pDC;
    CMyFont font(dc);
    const tagUserFont description = ReportUserFont(4, false);
    const LogFont oldFont = dc->SelectFont(font.GetMyFont(&description));
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    const RECT area{rect.left + Px(10), rect.top + Px(10.0 / 3.0), rect.right - Px(20), rect.bottom};
    int height = 0;
    const uint32_t aligns[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    // The first three lines go left, centre and right on the same row. Further lines are dropped,
    // and the bound also keeps the index inside aligns. The row height comes from the first line
    // alone.
    for (size_t k = 0; k < lines.size() && k < 3; ++k) {
        RECT line = area;
        const int h = dc->DrawText(Q(lines[k]), line, aligns[k] | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
        if (k == 0)
            height = h;
    }
    // The box comes after the text because its height is measured from it; the null brush keeps it
    // from covering the words.
    const LogBrush oldBrush = dc->SelectBrush(LogBrush{BS_NULL, 0, 0});
    dc->Rectangle(rect.left, rect.top, rect.right, rect.top + height);
    dc->SelectBrush(oldBrush);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
    return height + 1;
}

long CReportPainter::DrawPageFooter(const RECT& rect, const CPrintInfo* pInfo, int flags)
{
    CDC* dc = m_pDC;
    CMyFont font(dc);
    const tagUserFont description = ReportUserFont(4, false);
    const LogFont oldFont = dc->SelectFont(font.GetMyFont(&description));
    const int oldMode = dc->SetBkMode(TRANSPARENT);

    const RECT area{rect.left + Px(10), rect.top, rect.right - Px(10), rect.bottom - Px(10)};
    const uint32_t line = DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX;
    RECT left = area;
    // The height of the label also places the rule above the footer and sets the height returned.
    const int h = dc->DrawText(Q(PainterRc((flags & kFrameSecondLabel) != 0 ? kTextFooterLabelSecond : kTextFooterLabel)),
                               left, DT_LEFT | line);
    // A missing pInfo or a single page leaves the centre of the footer empty.
    if (pInfo != nullptr && pInfo->GetMaxPage() > 1) {
        RECT centre = area;
        dc->DrawText(Q(PageNumberText(pInfo)), centre, DT_CENTER | line);
    }
    RECT right = area;
    dc->DrawText(Q(PrintTimeText()), right, DT_RIGHT | line);
    // Output that is not a real print must not change the case, so the stamp depends on
    // IsRealPrint().
    if (pInfo != nullptr && pInfo->IsRealPrint())
        StampCasePrintDate();

    // Ten units of the Px(20) lie below the text and ten between text and rule. With Px at 1,
    // bottom 1000 and h 30, the text spans 960 to 990, the rule is at 950 and the result is 51, so
    // the body ends at 949.
    const int y = rect.bottom - (Px(20) + h);
    dc->MoveTo(rect.left, y);
    dc->LineTo(rect.right, y);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
    return h + Px(20) + 1;
}

// --- float geometry -------------------------------------------------------------------------

CReportPainterPlus::CReportPainterPlus(float scale, CDC* pDC) : m_scale(scale)
{
    // The painter is borrowed from the CDC, so it must outlive this object. The save() below pairs
    // with the restore() in the destructor, which gives the CDC its own settings back.
    m_graphics = pDC != nullptr ? pDC->Painter() : nullptr;
    m_ok = m_graphics != nullptr;
    if (m_graphics != nullptr) {
        m_graphics->save();
        m_graphics->setRenderHint(QPainter::Antialiasing, true);
        m_graphics->setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_graphics->setRenderHint(QPainter::TextAntialiasing, true);
    }
}

CReportPainterPlus::CReportPainterPlus(float scale, QImage* bitmap, bool fill) : m_scale(scale)
{
    if (bitmap == nullptr || bitmap->isNull()) {
        m_ok = false;
        return;
    }
    // Filling comes before the painter is opened on the image. Without fill, drawing goes on top
    // of what the image already holds.
    if (fill)
        bitmap->fill(QColor(255, 255, 255, 255));
    // The painter works directly on the caller's image, which therefore has to live until the
    // destructor has ended the painting.
    m_graphics = new QPainter(bitmap);
    m_owned = true;
    m_graphics->setRenderHint(QPainter::Antialiasing, true);
    m_graphics->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_graphics->setRenderHint(QPainter::TextAntialiasing, true);
}

CReportPainterPlus::~CReportPainterPlus()
{
    if (m_graphics == nullptr)
        return;
    // An owned painter is ended and deleted, which releases the image; a borrowed one only gets
    // its saved state back.
    if (m_owned) {
        m_graphics->end();
        delete m_graphics;
    } else {
        m_graphics->restore();
    }
}

// Same order as the integer version, but the title is drawn as given, with no day suffix. At scale
// 1 a 1000 by 1400 rect at 0, 0 shrinks to 900 by 1300 at 50, 50; after the title bar y is 221 and
// the height 1129.
long CReportPainterPlus::DrawPageFrame(QRectF& rect, const std::string& title, const CPrintInfo* pInfo, int flags)
{
    const float s = m_scale;
    rect = QRectF(rect.x() + 50 * s, rect.y() + 50 * s, rect.width() - 100 * s, rect.height() - 100 * s);
    const float title_h = DrawTitleBar(rect, title);
    rect.setY(rect.y() + title_h + 20 * s);  // moves the top, shrinking the height
    if ((flags & kFramePatientBlock) != 0) {
        const float block = DrawPatientBlock(rect, PatientLines());
        rect.setY(rect.y() + block + 20 * s);
    }
    const float footer = DrawPageFooter(rect, pInfo, flags);
    // setHeight keeps the top and pulls the bottom up, the opposite of setY above.
    rect.setHeight(rect.height() - footer);
    return 0;
}

float CReportPainterPlus::DrawTitleBar(const QRectF& rect, const std::string& title)
{
    const float s = m_scale;
    const QRectF bar(rect.x(), rect.y(), rect.width(), 150 * s);
    if (m_graphics == nullptr) {
        m_ok = false;
        // Without a painter the bar still reports its full height, so the layout stays the same
        // and m_ok carries the failure.
        return 150 * s + 1;
    }
    QPainter& g = *m_graphics;
    g.fillRect(bar, QColor(0x87, 0xCE, 0xFA));
    g.setPen(QPen(Qt::black, s));
    g.setBrush(Qt::NoBrush);
    g.drawRect(bar);
    g.setFont(report_pages::GenericFont(s * 40, true));
    // The text sits on the bottom of this shorter box, so at scale 1 it ends 135 units down the
    // 150-unit bar.
    const QRectF text(bar.x(), bar.y(), bar.width(), bar.height() - 15 * s);
    g.drawText(text, Qt::AlignHCenter | Qt::AlignBottom, Q(title));
    return 150 * s + 1;
}

float CReportPainterPlus::DrawPatientBlock(const QRectF& rect, const std::vector<std::string>& lines)
{
    const float s = m_scale;
    if (m_graphics == nullptr) {
        m_ok = false;
        return 1;
    }
    QPainter& g = *m_graphics;
    g.setFont(report_pages::GenericFont(s * 25, false));
    g.setPen(QPen(Qt::black, s));
    const QRectF area(rect.x() + 10 * s, rect.y() + 10 * s, rect.width() - 20 * s, rect.height());
    float height = 0;
    const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (size_t k = 0; k < lines.size() && k < 3; ++k) {
        QRectF used;
        // The last argument receives the rectangle the text really took up, which gives the row
        // height without a separate measuring call.
        g.drawText(area, aligns[k] | Qt::AlignTop, Q(lines[k]), &used);
        if (k == 0)
            height = static_cast<float>(used.height());
    }
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(rect.x(), rect.y(), rect.width(), height + 20 * s));
    return height + 1;
}

float CReportPainterPlus::DrawPageFooter(const QRectF& rect, const CPrintInfo* pInfo, int flags)
{
    const float s = m_scale;
    if (m_graphics == nullptr) {
        m_ok = false;
        return 0;
    }
    QPainter& g = *m_graphics;
    g.setFont(report_pages::GenericFont(s * 25, false));
    g.setPen(QPen(Qt::black, s));
    const QRectF area(rect.x() + 10 * s, rect.y(), rect.width() - 20 * s, rect.height() - 10 * s);
    QRectF used;
    g.drawText(area, Qt::AlignLeft | Qt::AlignBottom,
               Q(PainterRc((flags & kFrameSecondLabel) != 0 ? kTextFooterLabelSecond : kTextFooterLabel)), &used);
    const float h = static_cast<float>(used.height());
    if (pInfo != nullptr && pInfo->GetMaxPage() >= 2)
        g.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, Q(PageNumberText(pInfo)));
    g.drawText(area, Qt::AlignRight | Qt::AlignBottom, Q(PrintTimeText()));
    if (pInfo != nullptr && pInfo->IsRealPrint())
        StampCasePrintDate();
    // The same geometry as the integer footer: the text ends 10 * s above the bottom and the rule
    // runs 10 * s above the text.
    const float y = static_cast<float>(rect.bottom()) - (20 * s + h);
    g.drawLine(QPointF(rect.x(), y), QPointF(rect.x() + rect.width(), y));
    return h + 20 * s + 1;
}

// Measures, draws or does both. Drawing needs a format and a colour; with either one null the call
// only fills in measured.
long CReportPainterPlus::DrawString(const std::string& text, const QRectF& layout, const QFont& font,
                                    const int* format, const QColor* colour, QRectF* measured)
{
    if (m_graphics == nullptr) {
        m_ok = false;
        // Gives the caller a defined, empty rectangle at the layout's corner even when nothing can
        // be measured.
        if (measured != nullptr)
            *measured = QRectF(layout.topLeft(), QSizeF(0, 0));
        return 0;
    }
    QPainter& g = *m_graphics;
    // The save and restore pair keeps the font and pen set here from leaking into later drawing.
    g.save();
    g.setFont(font);
    const int flags = format != nullptr ? *format : static_cast<int>(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    // Has to follow setFont, because boundingRect measures with the painter's current font.
    if (measured != nullptr)
        *measured = g.boundingRect(layout, flags, Q(text));
    if (format != nullptr && colour != nullptr) {
        g.setPen(*colour);
        g.drawText(layout, flags, Q(text));
    }
    g.restore();
    return 0;
}

long CReportPainterPlus::DrawImage(QImage image, const RECT& rect)
{
    if (m_graphics == nullptr || image.isNull()) {
        m_ok = false;
        return 0;
    }
    // Pure white becomes transparent; every other pixel keeps its colour. A page image of the
    // image-drawing set (a whole page at the printer's resolution) is handed over, so it is keyed
    // where it lies instead of copied; the rows are reached through one pointer to the pixels.
    // A premultiplied page image stays so: its pixels are opaque or, once keyed, fully
    // transparent, the same in both forms.
    const QImage::Format format = image.format() == QImage::Format_ARGB32_Premultiplied
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_ARGB32;
    QImage keyed = std::move(image).convertToFormat(format);
    const int width = keyed.width(), height = keyed.height();
    // Rows are stepped by bytesPerLine, not by width * 4, since a row may carry padding.
    const qsizetype stride = keyed.bytesPerLine();
    // bits() makes a private copy if the pixels are still shared with another QImage, so keying
    // does not alter an image the caller kept.
    uchar* const pixels = keyed.bits();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels + y * stride);
        // Only opaque, exact white matches; 0xFFFFFFFE, one step off in blue, stays. Zero is
        // transparent in both formats.
        for (int x = 0; x < width; ++x)
            if (line[x] == 0xFFFFFFFFu)
                line[x] = 0;
    }
    // The whole image is stretched to rect, whatever its proportions: 400 pixels drawn into a
    // width of 200 are halved. Both constructors turn on SmoothPixmapTransform, which smooths this
    // scaling.
    m_graphics->drawImage(QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), keyed,
                          QRectF(0, 0, keyed.width(), keyed.height()));
    return 0;
}
