/*
 * Shows the recording as pages of fixed-length rows for one lead, with the page scan's events as
 * labelled bars above the wave. Reload reads the rows of the current page and builds their bars;
 * painting uses that stored data, so a change of page, lead, width or events has to go through
 * Reload. RowStart, PositionAt and PointOf convert between sample positions and pixels, and the
 * context menu uses them to find the event to delete.
 */
#include <VelmoraEcgLab/ClassicPageScanPage.h>

#include <VelmoraEcgLab/ClassicReviewPages.h>

#include <HolterPageParts/ReviewCommon.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ConvertString.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/Menu.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using classichost::CClassicPageScanPage;

namespace {

constexpr unsigned IDS_PAGE_SCAN_PREVIOUS = 4008;
constexpr unsigned IDS_PAGE_SCAN_NEXT = 4009;
// Pixels. The controls end at 30 (margin 6 plus height 24), so the rows starting at 36 stay clear
// of them.
constexpr int kScanBarHeight = 14;
constexpr int kScanTop = 36;
constexpr int kScanMargin = 6;
// The wave's height in a row, in points of the reader (its gain 1: 10 points a millivolt).
constexpr double kScanSpan = 30.0;

}  // namespace

CClassicPageScanPage::CClassicPageScanPage(QWidget* parent) : QWidget(parent), m_bars(kRows)
{
    SetClassicPageLook(this);
    // Set before Reload, as the page and row lengths are computed from it and PageCount divides by
    // them.
    m_nRate = ClassicSampleRate();
    SWaveInfo wave;
    CFileCtrlEx::GetInstance()->GetWaveInfo(wave);
    m_leadBox = new QComboBox(this);
    for (int lead = 0; lead < std::max(1, static_cast<int>(wave.LeadType)); ++lead)
        m_leadBox->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(lead), wave.LeadType)));
    m_leadBox->setGeometry(kScanMargin, kScanMargin, 120, 24);
    // Connected only after the box is filled: adding the first item changes the index, and a
    // Reload at that moment would use buttons that do not exist yet.
    connect(m_leadBox, &QComboBox::currentIndexChanged, this, &CClassicPageScanPage::OnLeadChosen);
    m_previous = new QPushButton(holter_ui::Text(IDS_PAGE_SCAN_PREVIOUS), this);
    m_previous->setGeometry(kScanMargin + 130, kScanMargin, 110, 24);
    connect(m_previous, &QPushButton::clicked, this, &CClassicPageScanPage::OnPrevious);
    m_next = new QPushButton(holter_ui::Text(IDS_PAGE_SCAN_NEXT), this);
    m_next->setGeometry(kScanMargin + 250, kScanMargin, 110, 24);
    connect(m_next, &QPushButton::clicked, this, &CClassicPageScanPage::OnNext);
    Reload();
}

CClassicPageScanPage::~CClassicPageScanPage() = default;

int64_t CClassicPageScanPage::Frames() const
{
    SWaveInfo wave;
    CFileCtrlEx::GetInstance()->GetWaveInfo(wave);
    // A frame is one two-byte sample for each lead: with 3 leads it takes 6 bytes, so 6000 bytes
    // are 1000 frames. At least one lead is assumed, which keeps the divisor above zero.
    const int64_t frameBytes = int64_t{2} * std::max(1, static_cast<int>(wave.LeadType));
    return static_cast<int64_t>(CFileCtrlEx::GetInstance()->GetFileLen()) / frameBytes;
}

int CClassicPageScanPage::PageCount() const
{
    const int64_t pageFrames = int64_t{kRows} * kRowSeconds * m_nRate;
    // Rounds up, so a started page counts: with 1000 frames a page, 2500 frames give 3 pages and
    // 2000 give 2. An empty recording still has one page.
    return static_cast<int>(std::max<int64_t>(1, (Frames() + pageFrames - 1) / pageFrames));
}

int CClassicPageScanPage::PageOf(int position) const
{
    return static_cast<int>(std::max(0, position) / (int64_t{kRows} * kRowSeconds * m_nRate));
}

int CClassicPageScanPage::RowStart(int row) const
{
    // Computed in 64 bits and capped, because a late row could exceed the range of int.
    const int64_t start = (int64_t{m_nPage} * kRows + row) * kRowSeconds * m_nRate;
    return static_cast<int>(std::min<int64_t>(start, INT32_MAX));
}

void CClassicPageScanPage::Reload()
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    // The recording may hold fewer pages than at the last read, so the page number is brought back
    // into range before any row start is derived from it.
    m_nPage = std::clamp(m_nPage, 0, PageCount() - 1);
    const int64_t frames = Frames();
    std::vector<int> starts;
    // Rows that would begin past the end are left out, so the last page may have fewer rows.
    for (int row = 0; row < kRows && RowStart(row) < frames; ++row)
        starts.push_back(RowStart(row));
    const int columns = std::max(2, width() - 2 * kScanMargin);
    m_rows.clear();
    controller->ReadMultiWaveData(m_rows, static_cast<EWaveType>(m_nLead), starts, kRowSeconds * 1000, columns, 1.0,
                                  false, 0.0f);
    // A row's bars: the page scan's event at each second of the row, one bar per event.
    for (int row = 0; row < kRows; ++row) {
        std::vector<SBar>& bars = m_bars[static_cast<size_t>(row)];
        // Cleared before the check for a missing row, so a shorter page keeps no bars of the page
        // shown before.
        bars.clear();
        if (row >= static_cast<int>(starts.size()))
            continue;
        const int first = starts[static_cast<size_t>(row)];
        // The last sample is included: a row of 1000 samples from 2000 ends at 2999, or at 2499 if
        // the recording has 2500.
        const int last = static_cast<int>(std::min<int64_t>(frames, int64_t{first} + kRowSeconds * m_nRate)) - 1;
        for (int position = first; position <= last; position += m_nRate) {
            classic::SEvent found;
            if (!controller->GetPageScanEvent(found, position, static_cast<EWaveType>(m_nLead)))
                continue;
            // The row is probed once a second, so a long event is found repeatedly; the same type
            // and beginning mean the same event, and its bar is kept instead of adding another.
            if (!bars.empty() && bars.back().event.Type == found.Type && bars.back().event.Begin == found.Begin) {
                bars.back().to = std::min(last, found.End);
                continue;
            }
            // The bar is clipped to its row: an event from 900 to 1300 gives a bar from 1000 to
            // 1300 in a row that starts at 1000.
            bars.push_back({std::max(first, found.Begin), std::min(last, found.End), found});
        }
    }
    m_previous->setEnabled(m_nPage > 0);
    m_next->setEnabled(m_nPage + 1 < PageCount());
    update();
}

void CClassicPageScanPage::OnPrevious()
{
    if (m_nPage <= 0)
        return;
    --m_nPage;
    Reload();
}

void CClassicPageScanPage::OnNext()
{
    if (m_nPage + 1 >= PageCount())
        return;
    ++m_nPage;
    Reload();
}

void CClassicPageScanPage::OnLeadChosen(int lead)
{
    // The box reports -1 when nothing is selected.
    if (lead < 0 || lead == m_nLead)
        return;
    m_nLead = lead;
    Reload();
}

void CClassicPageScanPage::OnPositionCommand(int position, unsigned id)
{
    if (id != ID_CLASSIC_PAGE_SCAN_DELETE || !holter_review::CanEditCase())
        return;
    classic::SEvent found;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    // The event is looked up again by position and lead, so a position without an event deletes
    // nothing.
    if (!controller->GetPageScanEvent(found, position, static_cast<EWaveType>(m_nLead)))
        return;
    controller->DeleteEvent(std::vector<classic::SEvent>{found}, static_cast<EWaveType>(m_nLead));
    Reload();
}

QRect CClassicPageScanPage::RowRect(int row) const
{
    // Whole pixels only: the remainder of the division stays empty below the last row.
    const int rowHeight = std::max(1, (height() - kScanTop - kScanMargin) / kRows);
    return {kScanMargin, kScanTop + row * rowHeight, std::max(1, width() - 2 * kScanMargin), rowHeight};
}

int CClassicPageScanPage::PositionAt(const QPoint& point) const
{
    for (int row = 0; row < kRows; ++row) {
        const QRect box = RowRect(row);
        // Both edges count as inside, since bottom() and right() of a QRect are its last pixels.
        // In a box 500 pixels wide showing 1000 samples, 50 pixels from the left is sample 100 of
        // the row.
        if (point.y() >= box.top() && point.y() <= box.bottom() && point.x() >= box.left() && point.x() <= box.right())
            return RowStart(row) + static_cast<int>(int64_t{point.x() - box.left()} * kRowSeconds * m_nRate /
                                                    std::max(1, box.width()));
    }
    return kNoPosition;
}

QPoint CClassicPageScanPage::PointOf(int position) const
{
    // A position on another page has no point here and gives (-1, -1).
    if (PageOf(position) != m_nPage)
        return {-1, -1};
    const int offset = position - RowStart(0);
    // With 1000 samples a row, offset 2500 lies in row 2 with 500 left over, so x is half way
    // across that row.
    const int row = offset / (kRowSeconds * m_nRate);
    const QRect box = RowRect(row);
    const int x = box.left() + static_cast<int>(int64_t{offset - row * kRowSeconds * m_nRate} * box.width() /
                                                (int64_t{kRowSeconds} * m_nRate));
    return {x, box.center().y()};
}

void CClassicPageScanPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int rowFrames = kRowSeconds * m_nRate;
    for (int row = 0; row < static_cast<int>(m_rows.size()) && row < kRows; ++row) {
        const QRect box = RowRect(row);
        painter.fillRect(box.adjusted(0, 1, 0, -1), QColor(255, 250, 250));
        for (const SBar& bar : m_bars[static_cast<size_t>(row)]) {
            const int x0 = box.left() + static_cast<int>(int64_t{bar.from - RowStart(row)} * box.width() / rowFrames);
            const int x1 = box.left() + static_cast<int>(int64_t{bar.to - RowStart(row)} * box.width() / rowFrames);
            // At least two pixels wide, so a very short event stays visible.
            const QRect strip(x0, box.top() + 1, std::max(2, x1 - x0), kScanBarHeight);
            painter.fillRect(strip, QColor(255, 200, 120));
            painter.setPen(Qt::black);
            // The text area reaches 200 pixels past the bar, so the name is not limited to a
            // narrow bar.
            painter.drawText(strip.adjusted(2, 0, 200, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             ClassicEventName(bar.event.Type));
        }
        const SWaveData& wave = m_rows[static_cast<size_t>(row)];
        // One point makes no line, and the x step below divides by the size minus one.
        if (wave.size() < 2)
            continue;
        const double mid = box.top() + kScanBarHeight + (box.height() - kScanBarHeight) / 2.0;
        // Values from -30 to 30 fill the height under the bar: a row 74 pixels high leaves 60, so
        // one point is one pixel and zero lies 44 below the top. Larger values are clamped to the
        // row.
        const double scale = (box.height() - kScanBarHeight) / (2.0 * kScanSpan);
        QPainterPath path;
        for (size_t i = 0; i < wave.size(); ++i) {
            const double x = box.left() + box.width() * static_cast<double>(i) / static_cast<double>(wave.size() - 1);
            const double y = std::clamp(mid - wave[i].Value * scale, static_cast<double>(box.top()),
                                        static_cast<double>(box.bottom()));
            if (i == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
        }
        painter.setPen(QPen(QColor(20, 20, 20), 1.0));
        painter.drawPath(path);
        std::string time;
        CFileCtrlEx::GetInstance()->Point2Time(time, RowStart(row), "%H:%M:%S");
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(box.adjusted(2, 0, 0, -2), Qt::AlignLeft | Qt::AlignBottom, QString::fromStdString(time));
    }
}

void CClassicPageScanPage::contextMenuEvent(QContextMenuEvent* event)
{
    const int position = PositionAt(event->pos());
    classic::SEvent found;
    // The menu opens only over an event in an editable case.
    if (position == kNoPosition || !holter_review::CanEditCase() ||
        !CFileCtrlEx::GetInstance()->GetPageScanEvent(found, position, static_cast<EWaveType>(m_nLead)))
        return;
    platform::ui::MenuItem remove;
    remove.id = static_cast<int>(ID_CLASSIC_PAGE_SCAN_DELETE);
    remove.text = holter_ui::Text(ID_CLASSIC_PAGE_SCAN_DELETE);
    platform::ui::KitMenu menu;
    menu.SetItems({remove});
    const int chosen = menu.TrackPopupMenu(event->globalPos(), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnPositionCommand(position, static_cast<unsigned>(chosen));
}

void CClassicPageScanPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The number of columns read follows the width, so a resize needs a new read and not just a
    // repaint.
    Reload();
}
