// The original-data window and the lead-combine window: two hosts of the wave strip.
#include <WorkstationLeadTools/LeadCombineDlg.h>
#include <WorkstationLeadTools/OriginalDataWnd.h>

#include <WorkstationDrawing/GdiPlusLib.h>
#include <platform/ui/HostWindow.h>

#include <QMouseEvent>
#include <QPainter>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

// Shared by the strip and the text above it, so that both start at the same left edge.
constexpr int kSideMargin = 10;
constexpr int kBandHeight = 18;
const QColor kHintColour(0x3D, 0x5A, 0x99);

// A host of 800 by 400 gives a strip at (10, 18) measuring 780 by 364: one band above for the text
// and an equal one below.
QRect StripRect(const QWidget& host)
{
    return host.rect().adjusted(kSideMargin, kBandHeight, -kSideMargin, -kBandHeight);
}

QFont ConfiguredFont(int index)
{
    // The index is clamped, so a setting out of range picks the first or last font. The table must
    // hold at least one font for the clamp to be valid.
    const auto& fonts = GetStandardFonts();
    return fonts[size_t(std::clamp(index, 0, int(fonts.size()) - 1))];
}

void PaintWork(QPainter& painter, CNaviDrawWave& strip)
{
    // The finished surface is drawn unscaled at the strip's corner, so it has to be sized again
    // whenever WaveRect changes. Before it exists, nothing is drawn.
    if (!strip.WorkSurface().isNull()) painter.drawImage(strip.WaveRect.topLeft(), strip.WorkSurface());
}

}  // namespace

// Host and strip are two views of the same window: one supplies the size, the other the surface.
// The wave image comes last and covers whatever lies beneath it.
void PaintTitledStrip(QWidget& host, CNaviDrawWave& strip, const QString& title, int fontIndex)
{
    QPainter painter(&host);
    painter.fillRect(QRect(0, 0, host.width(), kBandHeight), QColor(0xF6, 0xF7, 0xF8));
    painter.setPen(QPen(QColor(0xB5, 0xB5, 0xB5), 1.0));
    // The pen draws on the right and bottom edges just outside a rectangle, so it is shrunk by one
    // pixel to keep the frame visible.
    painter.drawRect(host.rect().adjusted(0, 0, -1, -1));
    painter.setFont(ConfiguredFont(fontIndex));
    painter.setPen(kHintColour);
    painter.drawText(QRect(kSideMargin, 0, host.width() - 2 * kSideMargin, kBandHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    PaintWork(painter, strip);
}

CNaviStripWindow::CNaviStripWindow(QWidget* parent) : QWidget(parent)
{
    SetPaintTarget(this);
}

void CNaviStripWindow::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a strip action. The base handler runs afterwards in any case and
    // leaves the event ignored, so Qt can offer it to the parent.
    if (event->button() == Qt::LeftButton) NaviButtonDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CNaviStripWindow::mouseMoveEvent(QMouseEvent* event)
{
    NaviMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CNaviStripWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) NaviButtonUp();
    QWidget::mouseReleaseEvent(event);
}

COriginalDataWnd::COriginalDataWnd(QWidget* parent) : CNaviStripWindow(parent) {}

// ResultBlock points into the record, so the record must stay alive while it is set here. Settings
// are loaded and validated before Relayout uses them.
void COriginalDataWnd::SetRecord(CItCaseRecord* record)
{
    Record = record;
    ResultBlock = record != nullptr ? &record->Result : nullptr;
    LoadDisplaySettings();
    ValidateLayout();
    Relayout();
}

// WaveRect is set first, then the scroll bar and surfaces follow, and only then is anything drawn.
// The background goes before the waves.
void COriginalDataWnd::Relayout()
{
    WaveRect = StripRect(*this);
    PlaceScrollBar(this, false);
    SizeSurfaces();
    DrawBackground();
    CNaviDrawWave::Redraw();
    UpdateScrollRange();
}

void COriginalDataWnd::paintEvent(QPaintEvent*) { PaintTitledStrip(*this, *this, Title, TitleFontIndex); }

void COriginalDataWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

CLeadCombineDlg::CLeadCombineDlg(QWidget* parent) : CNaviStripWindow(parent) { LayoutCode = 5; }

// Unlike the original-data window, this one draws nothing here; the waves appear after Redraw or a
// resize. That lets a caller set the lead names first.
void CLeadCombineDlg::SetRecord(CItCaseRecord* record)
{
    Record = record;
    ResultBlock = record != nullptr ? &record->Result : nullptr;
    CombineRecord = record;
    LeadNames.clear();
    LoadDisplaySettings();
    ValidateLayout();
    PlaceWave();
}

void CLeadCombineDlg::PlaceWave()
{
    WaveRect = StripRect(*this);
    PlaceScrollBar(this, false);
    SizeSurfaces();
}

void CLeadCombineDlg::Redraw()
{
    DrawBackground();
    // The qualified call reaches the base drawing; without it the function would call itself
    // without end.
    CNaviDrawWave::Redraw();
    UpdateScrollRange();
}

void CLeadCombineDlg::SetLeadNames(const char16_t (*names)[32], int count)
{
    if (names == nullptr) return;
    // Surplus names are dropped and cells beyond count keep theirs. The last character is always
    // overwritten, so a name holds at most 31 characters. Nothing is redrawn here.
    for (int i = 0; i < count && i < kMaxLeadCells; ++i) {
        std::copy_n(names[i], 32, Cells[size_t(i)].Name);
        Cells[size_t(i)].Name[31] = u'\0';
    }
}

void CLeadCombineDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF6, 0xF7, 0xF9));
    painter.setFont(ConfiguredFont(1));
    painter.setPen(kHintColour);
    painter.drawText(QRect(kSideMargin, 0, width() - 2 * kSideMargin, kBandHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     platform::ui::Translate(QString::fromUtf16(kCombineLeadHint)));
    PaintWork(painter, *this);
}

void CLeadCombineDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before a record is set; there is nothing to lay out then.
    if (Record != nullptr) {
        PlaceWave();
        Redraw();
    }
}

void CLeadCombineDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Cells are tested relative to the strip: with its corner at (10, 18), a click at (110, 68)
    // becomes (100, 50).
    const QPoint at = event->position().toPoint() - WaveRect.topLeft();
    SelectedCell = WaveRect.contains(event->position().toPoint()) ? HitTestCell(at.x(), at.y()) : -1;
    // A click outside the strip or between cells gives -1, which must not reach the parent, since
    // the cast would turn it into a huge index.
    if (SelectedCell != -1) platform::ui::SendWindowMessage(parentWidget(), kMsgCombineLeadPicked, uintptr_t(SelectedCell), 0);
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace workstation
