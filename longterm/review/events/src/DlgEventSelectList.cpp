/*
 * Shows the engine's event types with their counts and lets the user select, edit or delete one
 * type at a time. ReadRows copies types and counts into m_rows and FillList redraws the box from
 * that copy, so a list row number is also an index into m_rows. m_nCurRow holds the chosen row and
 * m_editedTypes the types to be marked as edited. Selections and deletions reach the parent widget
 * as window messages, while a double click runs the edit page through the installed runner. Create
 * has to set the host first, because both the messages and Page() go through parentWidget().
 */
#include <HolterEvents/DlgEventSelectList.h>

#include <HolterEvents/DlgVelmoraEvent.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/UiText.h>

#include <HolterBase/ConvertString.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>

#include <algorithm>

using holter_ui::Text;
using namespace holter_review;

namespace {

constexpr COLORREF kListBackground = RGB(192, 223, 244);
constexpr const char* kEditedMark = "*  ";

}  // namespace

namespace holter_review {

// The fastest and slowest heart rate rows show the name alone; other types get the count appended
// without a space, so a count of 12 ends the text in "(12)".
QString EventTypeRowText(EEventType type, int count)
{
    QString text = QString::fromStdString(CConvertString::ConvertEventType(type));
    if (type != EVENT_FASTEST_HR && type != EVENT_SLOWEST_HR)
        text += QString::asprintf("(%d)", count);
    return text;
}

}  // namespace holter_review

// The parent argument is ignored and the base gets nullptr; the window has no parent until Create
// sets the host.
CDlgEventSelectList::CDlgEventSelectList(QWidget* parent) : CVelmoraBaseWnd(IDD_EVENT_SELECT_LIST, nullptr)
{
    Q_UNUSED(parent);
}

CDlgEventSelectList::~CDlgEventSelectList() = default;

bool CDlgEventSelectList::Create(unsigned, QWidget* host)
{
    setParent(host);
    OnInitDialog();
    return true;
}

// The signals are connected before the first load. That load posts no selection message, because
// FillList and LoadEventTypes block the list's signals while they change it.
void CDlgEventSelectList::OnInitDialog()
{
    SetBKColor(kListBackground);
    if (QListWidget* list = List()) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(list, &QListWidget::currentRowChanged, this, [this](int row) { OnSelChange(row); });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, list](QListWidgetItem* item) { OnDblClk(list->row(item)); });
        // Mouse events of an item view arrive at its viewport, not at the list widget itself, so
        // the filter has to sit there for eventFilter to see right clicks.
        list->viewport()->installEventFilter(this);
    }
    LoadEventTypes();
    if (auto* caption = platform::ui::FindChildById<QLabel>(this, IDC_EVENT_TYPE_CAPTION))
        caption->setText(Text(IDC_EVENT_TYPE_CAPTION));
}

QListWidget* CDlgEventSelectList::List() const
{
    return platform::ui::FindChildById<QListWidget>(this, IDC_EVENT_TYPE_LIST);
}

// Gives null when the host is not a CDlgVelmoraEvent; OnDblClk then works with an empty refused
// set and skips the strip refresh.
CDlgVelmoraEvent* CDlgEventSelectList::Page() const { return qobject_cast<CDlgVelmoraEvent*>(parentWidget()); }

// Expects the caller to hold m_lock, and leaves the list box out of step with m_rows until
// FillList has run.
void CDlgEventSelectList::ReadRows()
{
    m_rows.clear();
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    std::vector<EEventType> types;
    engine->GetAllEventType(types);
    m_rows.reserve(types.size());
    for (EEventType type : types)
        m_rows.emplace_back(type, engine->GetEventCount(type));
}

// Rows are added in m_rows order without sorting, which keeps list rows usable as indexes into
// m_rows. The edited mark is put in front of the text only when marked is true.
void CDlgEventSelectList::FillList(bool marked)
{
    QListWidget* list = List();
    if (list == nullptr)
        return;
    // Filling the box moves its selection; the stored row stays what the caller decides.
    const QSignalBlocker blocker(list);
    list->clear();
    for (const auto& [type, count] : m_rows) {
        QString text = EventTypeRowText(type, count);
        if (marked && m_editedTypes.count(type) != 0)
            text.prepend(QLatin1String(kEditedMark));
        list->addItem(text);
    }
    // Long names scroll horizontally (the list box's own scroll bar).
    list->update();
}

// A fresh load goes back to the first row and shows no edited marks, unlike UpdateEventTypes,
// which keeps both the row and the marks.
void CDlgEventSelectList::LoadEventTypes()
{
    QMutexLocker locker(&m_lock);
    ReadRows();
    FillList(false);
    // With no types, m_nCurRow is still 0 while the list gets -1, so readers of m_nCurRow must
    // also check it against the size of m_rows.
    m_nCurRow = 0;
    if (QListWidget* list = List()) {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(m_rows.empty() ? -1 : 0);
    }
}

// Rereads the engine after an edit. The selection is kept by row number, not by type, so it can
// land on another type when the rows before it have changed.
void CDlgEventSelectList::UpdateEventTypes()
{
    QMutexLocker locker(&m_lock);
    ReadRows();
    // Drops the marks of types the engine no longer lists, so that a type which comes back later
    // does not start out marked. erase returns the next iterator, which keeps the loop valid.
    for (auto it = m_editedTypes.begin(); it != m_editedTypes.end();) {
        const bool present = std::any_of(m_rows.begin(), m_rows.end(),
                                         [&](const auto& row) { return static_cast<int>(row.first) == *it; });
        it = present ? std::next(it) : m_editedTypes.erase(it);
    }
    FillList(true);
    // Pulls the row back when the list got shorter: row 5 with 5 rows left becomes 4, and with no
    // rows left it becomes -1, which clears the selection in the list.
    if (m_nCurRow >= static_cast<int>(m_rows.size()))
        m_nCurRow = static_cast<int>(m_rows.size()) - 1;
    if (QListWidget* list = List()) {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(m_nCurRow);
    }
}

// With no valid row the result is the enum value 0, which a caller cannot tell from a real type of
// that value.
EEventType CDlgEventSelectList::GetCurEventType()
{
    QMutexLocker locker(&m_lock);
    if (m_nCurRow < 0 || m_nCurRow >= static_cast<int>(m_rows.size()))
        return static_cast<EEventType>(0);
    return m_rows[static_cast<size_t>(m_nCurRow)].first;
}

void CDlgEventSelectList::OnSelChange(int row)
{
    QMutexLocker locker(&m_lock);
    // Stored before the range check, so that a cleared selection (-1) is remembered too, although
    // no message goes out for it.
    m_nCurRow = row;
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // Posted, so the parent handles it from its message queue and not inside this handler, where
    // m_lock is held. The type travels in lParam.
    if (parentWidget() != nullptr)
        platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_EVENT_TYPE_SELECT, 0,
                                        static_cast<intptr_t>(m_rows[static_cast<size_t>(row)].first));
}

void CDlgEventSelectList::OnDblClk(int row)
{
    // The lock is held through the edit page and is taken again in UpdateEventTypes, so m_lock
    // must be a mutex that one thread may lock twice.
    QMutexLocker locker(&m_lock);
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_nCurRow = row;
    const EEventType type = m_rows[static_cast<size_t>(row)].first;
    CDlgVelmoraEvent* page = Page();
    const HolterRefusedSet refused = page != nullptr ? page->GetRefusedEvents(type) : HolterRefusedSet{};
    const EventEditPageRunner& runner = GetEventEditPageRunner();
    // Without an installed runner nothing is edited, so the type gets no mark and the rows stay as
    // they are.
    if (!runner)
        return;
    runner(type, 0, refused);
    if (page != nullptr)
        page->RefreshStripReview(type);
    // Marked before UpdateEventTypes, which redraws with marks and removes this one again if the
    // edit left the type out of the engine's list.
    m_editedTypes.insert(static_cast<int>(type));
    UpdateEventTypes();
}

// Returns null when the case may not be edited or no row is chosen. The action carries its command
// id as data, which OnRightClick reads back after the menu closes.
std::unique_ptr<QMenu> CDlgEventSelectList::BuildContextMenu()
{
    if (!CanEditCase() || m_nCurRow < 0)
        return nullptr;
    // The caller owns the menu; deleting it also detaches it from this parent, so it is not
    // deleted twice.
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(Text(ID_DELETE_EVENT_TYPE))->setData(ID_DELETE_EVENT_TYPE);
    return menu;
}

void CDlgEventSelectList::OnRightClick(QPoint point)
{
    if (!CanEditCase())
        return;
    QListWidget* list = List();
    if (list == nullptr)
        return;
    // Only a click on a row selects it; below the last row the current row stays.
    const QModelIndex index = list->indexAt(point);
    // The page follows the row before the menu opens (sent, not posted).
    if (index.isValid() && index.row() < static_cast<int>(m_rows.size())) {
        {
            // Keeps OnSelChange from posting a second select message besides the one sent below.
            const QSignalBlocker blocker(list);
            list->setCurrentRow(index.row());
        }
        m_nCurRow = index.row();
        if (parentWidget() != nullptr)
            platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_EVENT_TYPE_SELECT, 0,
                                            static_cast<intptr_t>(m_rows[static_cast<size_t>(m_nCurRow)].first));
    }
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (menu == nullptr)
        return;
    const QPoint screen = list->viewport()->mapToGlobal(point);
    unsigned command = 0;
    // A set m_menuRunner takes the place of the blocking menu and returns the command itself. A
    // menu closed without a choice leaves command at 0, and nothing is deleted.
    if (m_menuRunner) {
        command = m_menuRunner(*menu, screen);
    } else if (QAction* chosen = menu->exec(screen)) {
        command = chosen->data().toUInt();
    }
    if (command == ID_DELETE_EVENT_TYPE)
        OnDeleteType();
}

void CDlgEventSelectList::OnDeleteType()
{
    // The engine reloads the page from inside the deletion; the rows are not rebuilt here.
    if (!CanEditCase())
        return;
    // The type is copied out under the lock and the lock is released before DeleteEvent, since the
    // reload from inside the deletion can replace m_rows.
    EEventType type;
    {
        QMutexLocker locker(&m_lock);
        if (m_nCurRow < 0 || m_nCurRow >= static_cast<int>(m_rows.size()))
            return;
        type = m_rows[static_cast<size_t>(m_nCurRow)].first;
    }
    // Here the type travels in wParam, while the select message carries it in lParam. It is queued
    // before the deletion starts.
    if (parentWidget() != nullptr)
        platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_CLEAR_EVENT_TYPE, static_cast<uintptr_t>(type), 0);
    CHolterDataGetSingleton::GetInstance()->DeleteEvent(std::vector<EEventType>{type});
    m_editedTypes.erase(static_cast<int>(type));
}

bool CDlgEventSelectList::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    // An edit made elsewhere is reported with its type in wParam and ends in the same mark and
    // refresh as a double click.
    if (message == WM_HOLTER_EVENTS_EDITED) {
        m_editedTypes.insert(static_cast<int>(wParam));
        UpdateEventTypes();
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

void CDlgEventSelectList::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Inside a 5-pixel margin: the caption's 20 pixels on top, the list from 25 pixels below
    // the top edge to 10 pixels above the bottom edge.
    const QRect inner = rect().adjusted(5, 5, -5, -5);
    if (auto* caption = platform::ui::FindChildById<QLabel>(this, IDC_EVENT_TYPE_CAPTION))
        caption->setGeometry(inner.left(), inner.top(), inner.width(), 20);
    // For a window 300 pixels high, inner starts at 5 and is 290 high, so the list starts at 30
    // and is 255 high. Below a height of 45 the list height stays at 0 instead of going negative.
    if (QListWidget* list = List())
        list->setGeometry(inner.left(), inner.top() + 25, inner.width(), std::max(0, inner.height() - 35));
}

// Takes the right button's release and returns true, so the list does not handle it as well; other
// events go on to the base class. The position is relative to the viewport, as indexAt expects.
bool CDlgEventSelectList::eventFilter(QObject* watched, QEvent* event)
{
    QListWidget* list = List();
    if (list != nullptr && watched == list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            OnRightClick(mouse->position().toPoint());
            return true;
        }
    }
    return CVelmoraBaseWnd::eventFilter(watched, event);
}
