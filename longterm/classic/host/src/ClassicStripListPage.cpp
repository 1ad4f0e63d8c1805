/*
 * Provides the shared page of a type list, a strip table and a beat browser below them. A derived
 * page supplies the type rows through SetTypeRows and the strips through SetStrips. Choosing a
 * type runs FillStrips, and choosing a strip moves the browser to its beginning. Both setters
 * block their widget's signals while they refill it, so SetStrips calls OnStripChosen itself, and
 * the caller of SetTypeRows must fill the strips afterwards.
 */
#include <VelmoraEcgLab/ClassicStripListPage.h>

#include <VelmoraEcgLab/ClassicReviewPages.h>

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterWidgets/UiText.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>
#include <set>

using classichost::CClassicStripListPage;

namespace {

constexpr unsigned IDS_START_TIME = 207;
constexpr unsigned IDS_DURATION = 2004;
constexpr unsigned IDS_HEART_RATE = 12626;
constexpr int kStripTypeListWidth = 220;
constexpr int kStripGap = 8;
constexpr int kStripUpperPercent = 45;

// Gives whole elapsed seconds as hours, minutes and seconds, dropping the fraction. At 256 samples
// a second, 0 to 1000000 is 3906 s, shown as 01:05:06.
QString DurationText(int begin, int end, int rate)
{
    // The subtraction is done in 64 bits so that it cannot overflow. An end before the beginning
    // gives zero, and a rate below 1 counts as 1 to avoid dividing by zero.
    const int64_t seconds = std::max<int64_t>(0, int64_t{end} - begin) / std::max(1, rate);
    return QString::asprintf("%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                             static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

}  // namespace

CClassicStripListPage::CClassicStripListPage(QWidget* parent) : QWidget(parent)
{
    SetClassicPageLook(this);
    m_nRate = ClassicSampleRate();

    m_types = new QListWidget(this);
    m_types->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt delivers mouse-made context menu events to the viewport of a scrolling view, so the
    // filter goes there and not on the list itself.
    m_types->viewport()->installEventFilter(this);
    connect(m_types, &QListWidget::currentRowChanged, this, &CClassicStripListPage::OnTypeChosen);

    m_strips = new QTableWidget(0, 3, this);
    m_strips->setHorizontalHeaderLabels(
        {holter_ui::Text(IDS_START_TIME), holter_ui::Text(IDS_DURATION), holter_ui::Text(IDS_HEART_RATE)});
    m_strips->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_strips->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_strips->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_strips->verticalHeader()->setVisible(false);
    m_strips->horizontalHeader()->setStretchLastSection(true);
    m_strips->viewport()->installEventFilter(this);
    connect(m_strips, &QTableWidget::currentCellChanged, this, [this](int row) { OnStripChosen(row); });

    m_pQrs = MakeClassicBrowser(this, m_data);
}

CClassicStripListPage::~CClassicStripListPage() = default;

// Gives the type behind the selected row, or -1 when no row is selected or the row has no entry in
// m_typeRows.
int CClassicStripListPage::CurrentType() const
{
    const int row = m_types->currentRow();
    return row >= 0 && row < static_cast<int>(m_typeRows.size()) ? m_typeRows[static_cast<size_t>(row)].first : -1;
}

void CClassicStripListPage::SetTypeRows(std::vector<std::pair<int, int>> rows,
                                        const std::function<QString(int, int)>& text)
{
    // Read before m_typeRows is replaced, because the list's current row is an index into the old
    // rows.
    const int keep = CurrentType();
    m_typeRows = std::move(rows);
    const QSignalBlocker quiet(m_types);
    m_types->clear();
    // The first row is the fallback when the kept type has gone: with type 5 current, new rows of
    // types 3 and 8 select type 3. An empty list selects nothing.
    int row = m_typeRows.empty() ? -1 : 0;
    for (size_t i = 0; i < m_typeRows.size(); ++i) {
        m_types->addItem(text(m_typeRows[i].first, m_typeRows[i].second));
        if (m_typeRows[i].first == keep)
            row = static_cast<int>(i);
    }
    m_types->setCurrentRow(row);
}

void CClassicStripListPage::SetStrips(const std::vector<SStrip>& strips)
{
    m_shownStrips = strips;
    const QSignalBlocker quiet(m_strips);
    m_strips->clearContents();
    m_strips->setRowCount(static_cast<int>(strips.size()));
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    for (size_t i = 0; i < strips.size(); ++i) {
        std::string begin;
        controller->Point2Time(begin, strips[i].begin, "%H:%M:%S");
        const int row = static_cast<int>(i);
        m_strips->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(begin)));
        m_strips->setItem(row, 1, new QTableWidgetItem(DurationText(strips[i].begin, strips[i].end, m_nRate)));
        m_strips->setItem(row, 2, new QTableWidgetItem(QString::number(strips[i].heartRate)));
    }
    // With no strips the browser stays at its last position. Otherwise the first strip is
    // selected, and the direct call moves the browser because the blocked table emits no cell
    // change.
    if (!strips.empty()) {
        m_strips->selectRow(0);
        m_strips->setCurrentCell(0, 0);
        OnStripChosen(0);
    }
}

void CClassicStripListPage::OnTypeChosen(int) { FillStrips(); }

void CClassicStripListPage::OnStripChosen(int row)
{
    if (row < 0 || row >= static_cast<int>(m_shownStrips.size()) || m_pQrs == nullptr || m_pQrs->Wave() == nullptr)
        return;
    // A strip that begins before the recording is shown from sample 0, and the jump and the stored
    // position use the same clamped value.
    const int begin = std::max(0, m_shownStrips[static_cast<size_t>(row)].begin);
    m_pQrs->Wave()->JumpToPos(begin, false);
    m_pQrs->m_nPosition = begin;
}

// The set makes the rows unique and ascending, since the selection model gives no such order.
// Without a selected row, the current row stands in for the selection.
std::vector<int> CClassicStripListPage::ChosenRows() const
{
    std::set<int> rows;
    for (const QModelIndex& index : m_strips->selectionModel()->selectedRows())
        rows.insert(index.row());
    if (rows.empty() && m_strips->currentRow() >= 0)
        rows.insert(m_strips->currentRow());
    return {rows.begin(), rows.end()};
}

void CClassicStripListPage::ReloadBrowser() { ReloadClassicBrowser(m_pQrs, m_data); }

// A context menu over either viewport is answered here, and returning true keeps the event from
// going further. Other events take the base class's path.
bool CClassicStripListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const QPoint global = static_cast<QContextMenuEvent*>(event)->globalPos();
        if (watched == m_types->viewport()) {
            TypeMenu(global);
            return true;
        }
        if (watched == m_strips->viewport()) {
            StripMenu(global);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CClassicStripListPage::LayoutChildren()
{
    // The upper part takes 45 percent of the height: at 600 pixels it is 270 high, and the browser
    // starts at 278 with 322 left. The subtractions below are held at zero for windows too small
    // for the fixed widths and gaps.
    const int upper = height() * kStripUpperPercent / 100;
    m_types->setGeometry(0, 0, kStripTypeListWidth, upper);
    m_strips->setGeometry(kStripTypeListWidth + kStripGap, 0, std::max(0, width() - kStripTypeListWidth - kStripGap),
                          upper);
    if (m_pQrs != nullptr)
        m_pQrs->setGeometry(0, upper + kStripGap, width(), std::max(0, height() - upper - kStripGap));
}

void CClassicStripListPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}
