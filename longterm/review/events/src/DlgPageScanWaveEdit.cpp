// The page-scan wave's editing half: the context menu and the commands behind it. Every command
// that changes the engine passes the edit gate first; the wave does not reload after an edit
// (the page does when the engine marks it dirty).
#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterEvents/DlgPageScanWave.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterWidgets/UiText.h>

#include <HolterPageParts/ReviewEditing.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <platform/ui/MessageBox.h>

#include <QMenu>

using namespace holter_review;
using holter_ui::Text;

namespace {

// Captions of the popup's positions.
constexpr unsigned kTemplateMenuText = 42500;
constexpr unsigned kModifyMenuText = 42499;
constexpr unsigned kDeleteText = 42503;
constexpr unsigned kPageScanWaveEditInsertMenuText = 42498;

QString PageScanWaveEditTemplateName(int type)
{
    return QString::fromStdString(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(type)));
}

}  // namespace

// Builds the menu for the current selection and also sets m_bInsertMode. The modify and insert
// submenus are filled by the same helper, so OnEventCommand and OnCustomEventCommand need that
// flag to tell which was meant.
std::unique_ptr<QMenu> CDlgPageScanWave::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // Position 0: the template classes, 0-2 and 4-17 and then 3 (artefact) last.
    QMenu* templates = menu->addMenu(Text(kTemplateMenuText));
    // The order shown does not change the ids: each is the first id plus the type, so type 4 is
    // ID_RELABEL_FIRST + 4 wherever it stands.
    for (int type = 0; type < kBuiltInBeatTypes; ++type)
        if (type != TEMPLATE_X)
            AddMenuCommand(*templates, PageScanWaveEditTemplateName(type), ID_RELABEL_FIRST + static_cast<unsigned>(type));
    AddMenuCommand(*templates, PageScanWaveEditTemplateName(TEMPLATE_X), ID_RELABEL_FIRST + TEMPLATE_X);
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    if (!custom.empty()) {
        templates->addSeparator();
        QMenu* user = templates->addMenu(Text(342) + Text(340));
        // A key outside the range reserved for user templates is left out, because its id would
        // fall outside the range that OnCommand sends to OnCustomTemplate.
        for (const auto& [key, name] : custom)
            if (key >= 0 && key <= static_cast<int>(ID_RELABEL_USER_LAST - ID_RELABEL_USER_FIRST))
                AddMenuCommand(*user, QString::fromStdString(name), ID_RELABEL_USER_FIRST + static_cast<unsigned>(key));
    }
    menu->addSeparator();  // position 1
    // Position 2: another type for the events of the selection.
    QMenu* modify = menu->addMenu(Text(kModifyMenuText));
    AddEventTypeMenus(*modify);
    // Position 3: delete them.
    QAction* remove = AddMenuCommand(*menu, Text(kDeleteText), ID_PAGE_SCAN_DELETE_EVENTS);
    // Position 4: a new event over the selection.
    QMenu* insert = menu->addMenu(Text(kPageScanWaveEditInsertMenuText));
    AddEventTypeMenus(*insert);

    // A click leaves only the template commands. Otherwise the choice depends on whether the
    // selection covers part of a bar: if so, its events can be modified or deleted, and if not, a
    // new one can be inserted.
    if (m_bClick) {
        modify->menuAction()->setEnabled(false);
        remove->setEnabled(false);
        insert->menuAction()->setEnabled(false);
    } else if (!m_selectedParts.empty()) {
        m_bInsertMode = false;
        insert->menuAction()->setEnabled(false);
    } else {
        m_bInsertMode = true;
        modify->menuAction()->setEnabled(false);
        remove->setEnabled(false);
    }
    return menu;
}

// Returns the chosen command id, or 0 when the menu is closed without a choice. A runner that has
// been set takes the place of the modal menu and gets the point in screen coordinates.
unsigned CDlgPageScanWave::RunMenu(QMenu& menu, QPoint clientPoint)
{
    const QPoint screen = mapToGlobal(clientPoint);
    if (m_menuRunner)
        return m_menuRunner(menu, screen);
    const QAction* chosen = menu.exec(screen);
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

void CDlgPageScanWave::OnContextMenu(QPoint point)
{
    // The template commands need a beat too, so without a selected one the menu does not open at
    // all.
    if (m_nSelectedBeat == -1 || !CanEditCase())
        return;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (const unsigned id = RunMenu(*menu, point))
        OnCommand(id);
}

// Sorts the ids by range. The built-in templates end before their upper limit, while the other
// ranges include their last id. An id outside them all is ignored.
void CDlgPageScanWave::OnCommand(unsigned id)
{
    if (id >= ID_RELABEL_FIRST && id < ID_RELABEL_FIRST + kBuiltInBeatTypes)
        OnChangeTemplate(id);
    else if (id >= ID_RELABEL_USER_FIRST && id <= ID_RELABEL_USER_LAST)
        OnCustomTemplate(id);
    else if (id >= ID_INSERT_EVENT_FIRST && id <= ID_INSERT_EVENT_LAST)
        OnEventCommand(id);
    else if (id >= ID_INSERT_USER_EVENT_FIRST && id <= ID_INSERT_USER_EVENT_LAST)
        OnCustomEventCommand(id);
    else if (id == ID_PAGE_SCAN_DELETE_EVENTS)
        DeleteEvents();
}

std::vector<SEvent> CDlgPageScanWave::EventsInSelection(int lo, int hi) const
{
    std::vector<SEvent> chosen;
    // An event counts as soon as it touches the range: one from 100 to 200 is chosen for a
    // selection from 200 to 300. The result holds copies, so m_pageEvents stays as LoadPage filled
    // it.
    for (const SEvent& event : m_pageEvents)
        if (event.End >= lo && event.Begin <= hi)
            chosen.push_back(event);
    return chosen;
}

void CDlgPageScanWave::OnChangeTemplate(unsigned id)
{
    int lo = 0;
    int hi = 0;
    // A selection with an end that has no beat stops the command here, before the engine is
    // called.
    if (!CanEditCase() || !SelectionRange(lo, hi))
        return;
    const int type = CHolterGlobalParamSingleton::GetInstance()->GetTemplateTypeFromID(id);
    CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(lo, hi, static_cast<ETemplateType>(type));
}

void CDlgPageScanWave::OnCustomTemplate(unsigned id)
{
    int lo = 0;
    int hi = 0;
    if (!CanEditCase() || !SelectionRange(lo, hi))
        return;
    CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(lo, hi, static_cast<ETemplateType>(RelabelTypeFromCommand(id)));
}

void CDlgPageScanWave::OnEventCommand(unsigned id)
{
    if (!CanEditCase())
        return;
    if (!m_bInsertMode) {
        // The ids are those of the insert commands in both modes, so the same conversion gives the
        // new type.
        ModifyEvents(InsertEventTypeFromCommand(id));
        return;
    }
    InsertEvent(id);
    // Reached after a cancelled ST dialog as well, so the bands go in either case.
    m_bands.clear();
}

void CDlgPageScanWave::OnCustomEventCommand(unsigned id)
{
    if (!CanEditCase())
        return;
    if (m_bInsertMode)
        InsertCustomEvent(id);
    else
        ModifyEvents(InsertEventTypeFromCommand(id));
}

// The edit gate is not repeated here; both callers have passed it. A negative type or a selection
// without events ends the call with nothing changed.
void CDlgPageScanWave::ModifyEvents(int type)
{
    int lo = 0;
    int hi = 0;
    if (type < 0 || !SelectionRange(lo, hi))
        return;
    std::vector<SEvent> events = EventsInSelection(lo, hi);
    if (events.empty())
        return;
    CHolterDataGetSingleton::GetInstance()->ModifyEvent(events, static_cast<EEventType>(type), m_lead);
}

void CDlgPageScanWave::DeleteEvents()
{
    int lo = 0;
    int hi = 0;
    // OnCommand comes here directly, so this method has to ask the edit gate itself.
    if (!CanEditCase() || !SelectionRange(lo, hi))
        return;
    std::vector<SEvent> events = EventsInSelection(lo, hi);
    if (events.empty())
        return;
    std::vector<SEvent*> pointers;
    pointers.reserve(events.size());
    // The engine takes pointers, and these point into the local vector. It must neither grow nor
    // go away before the call below.
    for (SEvent& event : events)
        pointers.push_back(&event);
    CHolterDataGetSingleton::GetInstance()->DeleteEvent(pointers, m_lead);
}

void CDlgPageScanWave::InsertEvent(unsigned id)
{
    int lo = 0;
    int hi = 0;
    if (!SelectionRange(lo, hi))
        return;
    // The two ST commands go through a dialog, which starts from a draft with the selected range,
    // the current lead and a level of 0. Other types are inserted without asking.
    if (id == ID_INSERT_ST || id == ID_INSERT_ST_DEPRESSION) {
        SSTEvent st;
        st.Type = id == ID_INSERT_ST ? EVENT_ST_ELEVATION : EVENT_ST_DEPRESSION;
        st.Begin = lo;
        st.End = hi;
        st.STLevel = 0;
        st.Channel = m_lead;
        CDlgAddSTEvent dialog;
        dialog.SetSTEvent(st);
        // Cancelling drops the draft before the engine has seen it.
        if (dialog.DoModal() != platform::ui::IDOK)
            return;
        dialog.GetSTEvent(st);
        CHolterDataGetSingleton::GetInstance()->InsertSTEvent(st, 1);
        return;
    }
    const int type = InsertEventTypeFromCommand(id);
    // A negative type stands for an id without an event type, and nothing is inserted for it.
    if (type >= 0)
        InsertPlainEvent(type, lo, hi);
}

void CDlgPageScanWave::InsertCustomEvent(unsigned id)
{
    int lo = 0;
    int hi = 0;
    if (!SelectionRange(lo, hi))
        return;
    InsertPlainEvent(InsertEventTypeFromCommand(id), lo, hi);
}
