// The frame of every VCG report page: the header (barcode of the record number, title, patient
// box), the diagnosis box with the doctor's signature and the footer. Each piece selects its own
// font, draws in device pixels (y downward) and returns the height it used.
#include <VelmoraVcgEx/ViewCardiacVector.h>

#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/VecEcgSignal.h>

#include <PluginFrame/PrintBarCode.h>
#include <PluginFrame/ReportLines.h>

#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform::ui;

namespace {

// Selects a font for one piece and the previous one back at scope end.
class PageFrameFont {
public:
    PageFrameFont(DeviceContext& dc, const LogFont& font) : dc_(dc), previous_(dc.SelectFont(font)) {}
    ~PageFrameFont() { dc_.SelectFont(previous_); }
    // A copy would select the previous font back a second time.
    PageFrameFont(const PageFrameFont&) = delete;
    PageFrameFont& operator=(const PageFrameFont&) = delete;

private:
    DeviceContext& dc_;
    LogFont previous_;
};

// The one-line size of a text: width and height.
SIZE PageFrameLineSize(DeviceContext& dc, const QString& text, const RECT& within)
{
    // Measures on a copy, since DT_CALCRECT rewrites the rectangle instead of drawing. On a single
    // line the width may come out larger than the given rectangle, which is how callers notice
    // that a text does not fit.
    RECT r = within;
    dc.DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The height of a text wrapped at words within the rectangle's width.
int PageFrameWrappedHeight(DeviceContext& dc, const QString& text, const RECT& within, uint32_t flags = 0)
{
    RECT r = within;
    return dc.DrawText(text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | flags);
}

void PageFrameLine(DeviceContext& dc, int x0, int y0, int x1, int y1)
{
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

// A record text of the signal's record (system code page).
template <std::size_t N>
QString PageFrameField(const char (&field)[N])
{
    // N is deduced from the array, so the size passed always matches the field, and a plain
    // pointer does not compile.
    return plugin::RecordText(field, N);
}

}  // namespace

int CViewCardiacVector::DrawHeader(DeviceContext& dc, const RECT& rect)
{
    SIZE barcode{0, 0};
    // strnlen stops at the array's end, so a number that fills the field without a terminator is
    // still read within bounds.
    const QByteArray number =
        m_pData ? QByteArray(m_pData->m_szRecordNumber,
                             static_cast<int>(strnlen(m_pData->m_szRecordNumber, sizeof m_pData->m_szRecordNumber)))
                : QByteArray();
    // Comes before the title because the title's layout depends on the barcode's size.
    DrawBarCode(rect, dc, number, barcode);
    const int h1 = DrawTitle(dc, rect, barcode);
    RECT below = rect;
    below.top += static_cast<int>(h1 + m_dScaleY);
    const int h2 = DrawPatientInfo(dc, below);
    return h1 + h2;
}

void CViewCardiacVector::DrawBarCode(RECT rect, DeviceContext& dc, const QByteArray& text, SIZE& size)
{
    // Whole device pixels per millimetre: 8 mm bars of 0.2 mm modules (4 pixels at 600 dpi).
    const int p = static_cast<int>(std::ceil(dc.GetDeviceCaps(LOGPIXELSX) / 25.4));
    const int height = static_cast<int>(p * 8.0);
    // At 96 dpi p is 4 and 0.2 of it truncates to 0, so the lower limit of 1 keeps the bars
    // visible.
    const int module = std::max(1, static_cast<int>(p * 0.2));
    const bool encodable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 32 && u <= 127;
    });
    // Code 128 set B: start, one symbol per character, check symbol (11 modules each), stop (13).
    const int width = encodable ? module * (11 * (static_cast<int>(text.size()) + 2) + 13) : 0;
    // Set before the early return, so the title is laid out the same with or without a painter. A
    // text that cannot be encoded has no width but still reserves the bar height.
    size = SIZE{width, height};
    QPainter* painter = dc.Painter();
    if (!encodable || !painter) return;
    const QRectF bars(rect.right - width, rect.top, width, height);
    CPrintBarCode::Paint(*painter, bars, std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                         CPrintBarCode::Symbology::Code128);
}

int CViewCardiacVector::DrawTitle(DeviceContext& dc, const RECT& rect, SIZE barcode)
{
    PageFrameFont font(dc, PointFont(dc, 226, FW_BOLD));
    const QString report = LoadResString(11099);
    QString title = m_strHospitalName + QLatin1Char(' ') + report;
    // An empty hospital name would leave the joining blank in front and push the centred title off
    // the middle.
    while (title.startsWith(QLatin1Char(' ')))
        title.remove(0, 1);
    const SIZE line = PageFrameLineSize(dc, title, rect);
    int height = std::max<int>(line.cy, barcode.cy);
    // The title is centred on the full width, so the barcode at the right has to be kept free on
    // both sides. With 4000 pixels and a 580-pixel barcode, one line may take up to 2840.
    if (line.cx > (rect.right - rect.left) - 2 * barcode.cx) {
        RECT narrowed = rect;
        narrowed.left += barcode.cx;
        narrowed.right -= barcode.cx;
        // If the hospital name fits on one line, the break is put right after it; otherwise the
        // word wrap picks the breaks.
        if (PageFrameLineSize(dc, m_strHospitalName, narrowed).cx <= narrowed.right - narrowed.left) {
            title = m_strHospitalName + QLatin1Char('\n') + report;
        }
        RECT box = narrowed;
        dc.DrawText(title, box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        height = std::max(height, PageFrameWrappedHeight(dc, title, narrowed, DT_CENTER));
    } else {
        RECT box{rect.left, rect.top, rect.right, rect.top + height};
        dc.DrawText(title, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    return height;
}

int CViewCardiacVector::DrawPatientInfo(DeviceContext& dc, const RECT& rect)
{
    PageFrameFont font(dc, PointFont(dc, 113, FW_NORMAL));
    const int mm = static_cast<int>(m_dScaleY);
    const CVecEcgSignal* data = m_pData;
    const ECGRECORD* record = data ? data->GetRecord() : nullptr;

    RECT line{rect.left + mm, rect.top, rect.right - mm, rect.bottom};
    const QString number = data ? PageFrameField(data->m_szRecordNumber) : QString();
    const QDateTime exam = data ? data->GetExamTime() : QDateTime();
    const QString examText =
        exam.isValid() ? exam.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("Invalid DateTime");
    RECT left = line, right = line;
    // The height of this line is the unit for the whole box below and for the returned height.
    const int h =
        dc.DrawText(LoadResString(11028) + QLatin1Char(':') + number, left, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText(LoadResString(11033) + QLatin1Char(':') + examText, right, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);

    const int top = rect.top + static_cast<int>(h + m_dScaleY);
    // Room for three text lines and two millimetres. With h 80 and 23.6 pixels per millimetre, top
    // lies 103 below rect.top and bottom another 287, which together make the 390 returned at the
    // end.
    const int bottom = static_cast<int>(top + 3.0 * h + 2.0 * m_dScaleY);
    // A null brush makes Rectangle draw the outline only and leave the inside unpainted.
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
    dc.Rectangle(rect.left, top, rect.right, bottom);
    dc.SelectBrush(oldBrush);

    const int w5 = (rect.right - rect.left) / 5;
    // Six columns from seven edges, the second and third only half a fifth wide: a width of 1000
    // gives 0, 200, 300, 400, 600, 800, 1000. Using rect.right as the last edge puts the remainder
    // of the division into the last column.
    const int edges[7] = {rect.left,          rect.left + w5,     rect.left + static_cast<int>(1.5 * w5),
                          rect.left + 2 * w5, rect.left + 3 * w5, rect.left + 4 * w5,
                          rect.right};
    QString texts[6];
    texts[0] = LoadResString(11001) + QLatin1Char(':') + (data ? PageFrameField(data->m_szName) : QString());
    // The record's sex code: male, female, or no value when it is not given.
    texts[1] = LoadResString(11002) + QLatin1Char(':') +
               (record ? plugin::SexText(record->sex, LoadResString(11041), LoadResString(11042))
                       : LoadResString(data && data->m_bMale ? 11041 : 11042));
    if (record) {
        texts[2] = QStringLiteral("%1:%2").arg(LoadResString(11003)).arg(record->age);
        // The unit is stored as a character code and follows the number directly; zero means no
        // unit.
        if (record->ageUnit != 0) texts[2] += QChar::fromLatin1(static_cast<char>(record->ageUnit));
        // The inpatient number takes precedence; the outpatient number, with its own label,
        // appears only when that is empty.
        const QString inpatient = PageFrameField(record->texts.hospitalizedNo);
        texts[3] = inpatient.isEmpty()
                       ? LoadResString(11031) + QLatin1Char(':') + PageFrameField(record->texts.outpatientNo)
                       : LoadResString(11032) + QLatin1Char(':') + inpatient;
        texts[4] = LoadResString(11029) + QLatin1Char(':') + PageFrameField(record->texts.adviceDept);
        texts[5] = LoadResString(11030) + QLatin1Char(':') + PageFrameField(record->texts.bedNo);
    } else {
        // Without a record the labels stay, so the box keeps its form with empty values.
        texts[2] = LoadResString(11003) + QLatin1Char(':');
        texts[3] = LoadResString(11031) + QLatin1Char(':');
        texts[4] = LoadResString(11029) + QLatin1Char(':');
        texts[5] = LoadResString(11030) + QLatin1Char(':');
    }
    for (int k = 0; k < 6; ++k) {
        RECT cell{edges[k] + mm, top + mm, edges[k + 1], bottom};
        const int th = PageFrameWrappedHeight(dc, texts[k], cell);
        // DT_VCENTER works on single lines only, so wrapped text is centred by hand: in a cell 264
        // high, text of 80 leaves 184 and moves down 92. Text taller than the cell starts at its
        // top.
        const int d = (cell.bottom - cell.top) - th;
        if (d > 0) {
            cell.top += d / 2;
            cell.bottom -= d / 2;
        }
        dc.DrawText(texts[k], cell, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
        if (k < 5) PageFrameLine(dc, edges[k + 1], top, edges[k + 1], bottom);
    }
    return static_cast<int>(4.0 * h + 3.0 * m_dScaleY);
}

int CViewCardiacVector::DrawDiagnosis(DeviceContext& dc, RECT rect)
{
    PageFrameFont font(dc, PointFont(dc, 113, FW_NORMAL));
    const int mm = static_cast<int>(m_dScaleY);
    const QString label = LoadResString(11043) + QLatin1Char(':');
    const int h = PageFrameLineSize(dc, label, rect).cy;

    // Built upward from rect.bottom: seven lines and two millimetres, the first line inside being
    // the label's.
    const RECT box{rect.left, static_cast<int>(rect.bottom - 7.0 * h - 2.0 * m_dScaleY), rect.right, rect.bottom};
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    dc.SelectBrush(oldBrush);
    const RECT inner{box.left + mm, box.top + mm, box.right, box.bottom - mm};

    RECT labelRect = inner;
    dc.DrawText(label, labelRect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);

    // The diagnosis breaks only at its own line ends and is clipped to its rectangle.
    RECT textRect{inner.left + static_cast<int>(2.0 * m_dScaleY), inner.top + h, inner.right, inner.bottom};
    {
        // The saved state takes the clip away again; otherwise the signature, drawn further right,
        // would be cut by it.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(textRect);
        RECT drawn = textRect;
        dc.DrawText(m_strDiagnosis, drawn, DT_NOPREFIX);
        dc.RestoreDC(saved);
    }
    RECT measured = textRect;
    // Without word wrap this yields the width of the longest line, which decides where the
    // signature may start.
    dc.DrawText(m_strDiagnosis, measured, DT_CALCRECT | DT_NOPREFIX);
    const int tw = measured.right - measured.left;

    const int innerWidth = inner.right - inner.left;
    // Starts at two thirds of the inner width, or further right when the diagnosis is wide. With
    // 3000 inside and 20 pixels per millimetre, a text of 1500 keeps 2000, while one of 2400 moves
    // it to 2500. The 5 mm include the text's own 2 mm indent, so 3 mm stay clear.
    const int signatureLeft =
        inner.left + static_cast<int>(std::max(2 * innerWidth / 3, static_cast<int>(tw + 5.0 * m_dScaleY)));
    RECT area{signatureLeft, inner.top, inner.right, inner.bottom};
    QString signature = LoadResString(11118) + QLatin1Char(':') + m_strSignature;
    if (PageFrameLineSize(dc, signature, area).cx > area.right - area.left) {
        // The second line begins after a tab of four characters (the tab width's flag bits would
        // overlap the other flags, so the tab is expanded here). The block is measured as drawn, so
        // that its last line is not clipped.
        signature = LoadResString(11118) + QStringLiteral(":\n    ") + m_strSignature;
        const int h2 = PageFrameWrappedHeight(dc, signature, area);
        // DT_BOTTOM applies to single lines only, so the measured height sets the top that makes
        // the block end at the inner bottom.
        RECT wrapped{signatureLeft, inner.bottom - h2, inner.right, inner.bottom};
        dc.DrawText(signature, wrapped, DT_WORDBREAK | DT_NOPREFIX);
    } else {
        dc.DrawText(signature, area, DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    }
    return inner.bottom - inner.top;
}

int CViewCardiacVector::DrawFooter(DeviceContext& dc, const RECT& rect)
{
    PageFrameFont font(dc, PointFont(dc, 85, 100));
    // Reads the clock at each call, so the time shown is that of drawing this footer, not of the
    // examination.
    const QString printed = LoadResString(11046) + QLatin1Char(':') +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Both texts share the bottom line of the same rectangle, one from each side, so the height of
    // one is the footer's height.
    RECT right = rect, left = rect;
    dc.DrawText(printed, right, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText(LoadResString(11127), left, DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    return PageFrameLineSize(dc, printed, rect).cy;
}
