// The ABP report list with stored row and cell colours, and the heart-rate dialog.
#include <VelmoraAbpMajor/AbpListCtrl.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpTableText.h"
#include "AbpTemplate.h"

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr unsigned kAbpHrTitle = 51674;  // "修改心率"
constexpr unsigned kAbpHrRange = 51676;  // "有效范围为%d至%d"
constexpr int kAbpListTextIndent = 5;

}  // namespace

// Paints a cell: in the list's own way over a stored row background, or, owner-drawn, a white
// (or highlighted) fill with the cell's stored text colour.
class CAbpListCtrl::Delegate : public QStyledItemDelegate {
public:
    // The list becomes the Qt parent and deletes the delegate with itself.
    explicit Delegate(CAbpListCtrl& list) : QStyledItemDelegate(&list), m_list(list) {}

    // The two modes read different maps: the normal one only the row backgrounds, by row number,
    // the owner-drawn one only the text colours, by cell. Owner-drawn text is set left with an
    // indent, whatever alignment the item carries.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const uint32_t row = static_cast<uint32_t>(index.row());
        if (!m_list.m_ownerDraw) {
            QStyleOptionViewItem opt(option);
            initStyleOption(&opt, index);
            if (const auto it = m_list.m_mapRowBkColor.find(row); it != m_list.m_mapRowBkColor.end()) {
                const QColor colour = platform::ui::ColorFromColorref(it->second);
                painter->fillRect(option.rect, colour);
                opt.backgroundBrush = colour;
            }
            QStyledItemDelegate::paint(painter, opt, index);
            return;
        }
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        // Pen and font are set on the painter the view hands to its cells in turn, so they are put
        // back for the next one.
        painter->save();
        painter->fillRect(option.rect, selected ? palette.color(QPalette::Highlight) : QColor(255, 255, 255));
        QColor text = palette.color(QPalette::WindowText);
        // A stored colour also holds on a selected row, over the highlight.
        const auto it = m_list.m_mapCellTextColor.find(CAbpListCtrl::CellKey(index.row(), index.column()));
        if (it != m_list.m_mapCellTextColor.end())
            text = platform::ui::ColorFromColorref(it->second);
        painter->setPen(text);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(kAbpListTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    CAbpListCtrl& m_list;
};

CAbpListCtrl::CAbpListCtrl(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new Delegate(*this));
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
}

CAbpListCtrl::~CAbpListCtrl() = default;

void CAbpListCtrl::SetOwnerDraw(bool ownerDraw)
{
    m_ownerDraw = ownerDraw;
    // The cells are painted on the viewport, so that is what must be repainted.
    viewport()->update();
}

void CAbpListCtrl::RedrawItems(int first, int last)
{
    // The row last is included. Rows outside the table are dropped: -3 to 99 on a table of 10
    // repaints rows 0 to 9.
    for (int row = std::max(first, 0); row <= last && row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            update(model()->index(row, column));
}

int CAbpListCtrl::InsertColumn(int column, const QString& heading, int width)
{
    // A column equal to the count appends; anything beyond is refused, where InsertItem appends
    // instead.
    if (column < 0 || column > columnCount())
        return -1;
    insertColumn(column);
    auto* item = new QTableWidgetItem(heading);
    item->setTextAlignment(Qt::AlignCenter);
    setHorizontalHeaderItem(column, item);
    setColumnWidth(column, width);
    return column;
}

// An out-of-range row, -1 for instance, appends. Callers should go on with the returned row, which
// may differ from the one asked for. Without columns the row is added but its text has no cell to
// go to.
int CAbpListCtrl::InsertItem(int row, const QString& text)
{
    if (row < 0 || row > rowCount())
        row = rowCount();
    insertRow(row);
    SetItemText(row, 0, text);
    return row;
}

bool CAbpListCtrl::SetItemText(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    // setItem takes ownership of the new item and deletes the one it replaces, so anything a
    // caller set on the old item is lost.
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, cell);
    return true;
}

QString CAbpListCtrl::GetItemText(int row, int column) const
{
    // item returns null for a cell never filled or outside the table; both read as empty text.
    const QTableWidgetItem* cell = item(row, column);
    return cell != nullptr ? cell->text() : QString();
}

void CAbpListCtrl::DeleteAllItems() { setRowCount(0); }

void CAbpListCtrl::DeleteAllColumns() { setColumnCount(0); }

// ---- heart-rate dialog ----

CAbpWaveModHrDlg::CAbpWaveModHrDlg() : CVelmoraModalBaseDlg(IDD_ABP_MOD_HR, nullptr)
{
    abpreview::RegisterAbpTemplateClasses();
    SetTitle(AbpText(kAbpHrTitle));
}

CAbpWaveModHrDlg::~CAbpWaveModHrDlg() = default;

QLineEdit* CAbpWaveModHrDlg::Entry() const { return FindChildById<QLineEdit>(IDC_ABP_MOD_HR_EDIT); }

void CAbpWaveModHrDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    abpreview::ApplyTemplateTexts(Root());
    for (int id : {platform::ui::IDOK, platform::ui::IDCANCEL})
        if (auto* button = FindChildById<CVelmoraBTN>(id))
            abptable::SkinPushButton(*button);
    // m_hr works both ways: it fills the entry here, and OnOK writes it only for an accepted
    // number.
    if (QLineEdit* entry = Entry())
        entry->setText(QString::number(m_hr));
}

bool CAbpWaveModHrDlg::OnEvent(const platform::ui::KitEvent& event)
{
    // OK is taken here and goes no further; other events, Cancel among them, go to the base class.
    if (event.id == platform::ui::EventId::Command && event.senderId == platform::ui::IDOK) {
        OnOK();
        return true;
    }
    return CVelmoraModalBaseDlg::OnEvent(event);
}

void CAbpWaveModHrDlg::OnOK()
{
    const QString text = Entry() != nullptr ? Entry()->text() : QString();
    bool digits = !text.isEmpty();
    // Only 0 to 9 pass, so a sign, a blank or a decimal point makes the entry invalid.
    for (const QChar c : text)
        digits = digits && c >= u'0' && c <= u'9';
    // At most ten digits are read, so a long entry cannot overflow; it is out of range anyway.
    const long long value = digits ? text.left(10).toLongLong() : -1;
    // The length is tested as well because only ten characters were read: 00000000720 would
    // otherwise be cut to 0000000072 and taken for 72.
    if (digits && text.size() <= 10 && value >= kAbpHrMin && value <= kAbpHrMax) {
        m_hr = static_cast<int>(value);
        EndDialog(platform::ui::IDOK);
        return;
    }
    // The dialog stays open with m_hr unchanged, so the entry can be corrected.
    CVelmoraMessageBox box(AbpFormat(kAbpHrRange, kAbpHrMin, kAbpHrMax), AbpText(kAbpHrTitle), VELMORA_MB_OK, 1, this);
    box.DoModal();
}
