// The QRS browser wave's editing half: the beat and region context menus and the commands behind
// them. Every command that changes the engine passes the edit gate first.
#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/ViewDataProvider.h>
#include <HolterPageParts/DlgShowQrs.h>

#include <HolterPageParts/ReviewEditing.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <platform/ui/Events.h>
#include <platform/ui/MessageBox.h>

#include <QMenu>

#include <algorithm>
#include <map>

using namespace holter_review;

namespace {

using holter_ui::Text;

using holter_review::AddMenuCommand;
using holter_review::InsertPlainEvent;

// The cast is unchecked, so callers must pass a valid type; AddBeatTypes stays within 0 to
// kBuiltInBeatTypes - 1.
QString ShowQrsEditTemplateName(int type)
{
    return QString::fromStdString(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(type)));
}

// Caption of the insert-event sub-menu.
constexpr unsigned kShowQrsEditInsertMenuText = 35032;

// The 18 built-in beat types from `firstId`, then the user types sub-menu from `userFirstId`.
void AddBeatTypes(QMenu& menu, unsigned firstId, unsigned userFirstId)
{
    // The type travels as an offset in the command id: type 3 gets firstId + 3. The ids from
    // firstId on must therefore stay one unbroken block of kBuiltInBeatTypes values.
    for (int type = 0; type < kBuiltInBeatTypes; ++type)
        AddMenuCommand(menu, ShowQrsEditTemplateName(type), firstId + static_cast<unsigned>(type));
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    // Return before addMenu, so that a setup without user types gets no empty sub-menu.
    if (custom.empty())
        return;
    QMenu* user = menu.addMenu(Text(342) + Text(340));
    // Keys 0 to 100 fit the id block; key 101 gets no entry. The sign test has to come first: key
    // -1 cast to unsigned wraps, and userFirstId - 1 would pass the upper limit and collide with
    // an id outside the block.
    for (const auto& [key, name] : custom)
        if (key >= 0 && userFirstId + static_cast<unsigned>(key) <= userFirstId + 100)
            AddMenuCommand(*user, QString::fromStdString(name), userFirstId + static_cast<unsigned>(key));
}

// The beat result container of the engine.
CHolterMapData<tagDecResult>* Beats()
{
    return CHolterDataManager::GetInstance()->GetQrsRst();
}

// Copies the beat at an index into out. On a null container, a bad index or a failed read it
// returns false and leaves out as it was, so a caller that ignores the result keeps its default
// value.
bool BeatAt(CHolterMapData<tagDecResult>* beats, int index, tagDecResult& out)
{
    tagDecResult* beat = nullptr;
    if (beats == nullptr || index < 0 || index >= beats->GetSize() || !beats->GetAt(index, nullptr, &beat) ||
        beat == nullptr)
        return false;
    out = *beat;
    return true;
}

}  // namespace

// The captions are fixed while building, so the menu must be made anew for each click to show the
// current range state. The widget is the Qt parent, but the unique_ptr destroys the menu first,
// which also detaches it from that parent.
std::unique_ptr<QMenu> CDlgShowQrs::BuildBeatMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    AddBeatTypes(*menu, ID_RELABEL_FIRST, ID_RELABEL_USER_FIRST);
    menu->addSeparator();
    AddMenuCommand(*menu, Text(ID_DELETE_BEAT), ID_DELETE_BEAT);
    // The command is the same with or without a mark; only the caption changes. Choosing it while
    // a range is marked moves the start to the current position.
    AddMenuCommand(*menu, m_rangeMarked ? Text(7012) + PositionTime(m_rangeStart) : Text(ID_RANGE_START), ID_RANGE_START);
    if (m_rangeMarked) {
        // Shows the position TakeRange will use as the range end if a range command is chosen now.
        AddMenuCommand(*menu, Text(7013) + PositionTime(m_currentPosition), ID_RANGE_END_INFO);
    } else {
        QAction* end = AddMenuCommand(*menu, Text(35034), 0);
        end->setEnabled(false);
    }
    // These range entries are offered even when no start is marked; TakeRange then refuses and the
    // handlers return without a change.
    QMenu* insert = menu->addMenu(Text(kShowQrsEditInsertMenuText));
    QMenu* range = insert->addMenu(Text(35033));
    AddBeatTypes(*range, ID_RANGE_RELABEL_FIRST, ID_RANGE_RELABEL_USER_FIRST);
    range->addSeparator();
    AddMenuCommand(*range, Text(2011), ID_RANGE_DELETE);
    insert->addSeparator();
    AddEventTypeMenus(*insert);
    menu->addSeparator();
    AddMenuCommand(*menu, Text(ID_DELETE_BEFORE), ID_DELETE_BEFORE);
    AddMenuCommand(*menu, Text(ID_DELETE_AFTER), ID_DELETE_AFTER);
    return menu;
}

// Uses the same relabel ids as the beat menu. OnRelabelBeats tests for the dragged region again,
// so the region must still exist when the command runs.
std::unique_ptr<QMenu> CDlgShowQrs::BuildRegionMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    AddBeatTypes(*menu, ID_RELABEL_FIRST, ID_RELABEL_USER_FIRST);
    menu->addSeparator();
    AddMenuCommand(*menu, Text(ID_ERASE_REGION), ID_ERASE_REGION);
    AddMenuCommand(*menu, Text(7050), ID_FILL_MISSED);
    return menu;
}

// Returns the chosen command id, or 0 when the menu is dismissed. If m_menuRunner is set it
// replaces the blocking exec call and has to follow the same convention.
unsigned CDlgShowQrs::RunMenu(QMenu& menu, QPoint clientPoint)
{
    const QPoint screen = mapToGlobal(clientPoint);
    if (m_menuRunner)
        return m_menuRunner(menu, screen);
    const QAction* chosen = menu.exec(screen);
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

void CDlgShowQrs::OnRButtonDown(QPoint point)
{
    if (!CanEditCase() || !ViewDataOrEngine(m_pData)->OffersBeatEdits())
        return;
    // While measuring, a right click only removes the caliper; no menu opens.
    if (m_measureMode) {
        ClearCaliper();
        Repaint();
        return;
    }
    const int drawnRight = FirstLeadDrawnRight();
    std::unique_ptr<QMenu> menu;
    // Without a region the click position alone decides. With one, the region must also contain at
    // least one beat, since the region commands work on that list.
    if (!HasDraggedRegion()) {
        if (point.x() > drawnRight)
            return;
        menu = BuildBeatMenu();
    } else {
        std::vector<int> beats;
        m_painter.GetSelAllRPos(beats);
        if (beats.empty() || point.x() > drawnRight)
            return;
        menu = BuildRegionMenu();
    }
    if (const unsigned id = RunMenu(*menu, point))
        OnCommand(id);
}

void CDlgShowQrs::OnCommand(unsigned id)
{
    // Stepping between beats is handled ahead of the edit gate, so it still works on a case opened
    // for viewing only.
    if (id == ID_PREVIOUS_BEAT || id == ID_NEXT_BEAT) {
        OnStepBeat(id == ID_PREVIOUS_BEAT);
        return;
    }
    // Everything else edits the results: not on a case opened for viewing only, nor over
    // results the engine's edits do not reach.
    if (!CanEditCase() || !ViewDataOrEngine(m_pData)->OffersBeatEdits())
        return;
    if (RelabelTypeFromCommand(id) >= 0)
        OnRelabelBeats(id);
    else if (id == ID_DELETE_BEAT)
        OnDeleteBeat();
    else if (id == ID_RANGE_START)
        OnMarkRangeStart();
    else if (id == ID_DELETE_BEFORE || id == ID_DELETE_AFTER)
        OnDeleteBeforeAfter(id);
    else if (RangeRelabelTypeFromCommand(id) >= 0 || id == ID_RANGE_DELETE)
        OnRangeCommand(id);
    else if (id >= ID_INSERT_EVENT_FIRST && id <= ID_INSERT_EVENT_LAST)
        OnInsertEvent(id);
    else if (id >= ID_INSERT_USER_EVENT_FIRST && id <= ID_INSERT_USER_EVENT_LAST)
        OnInsertCustomEvent(id);
    else if (id == ID_ERASE_REGION)
        EraseSelectedBeats();
    else if (id == ID_FILL_MISSED)
        FillMissedBeats();
}

// Three cases: a dragged region relabels all its beats, a selected beat is relabelled alone, and
// with neither a beat of this type is added through the painter. The selection is emptied only
// after the edit, because the painter supplies the positions from it.
void CDlgShowQrs::OnRelabelBeats(unsigned id)
{
    const auto type = static_cast<ETemplateType>(RelabelTypeFromCommand(id));
    if (HasDraggedRegion()) {
        std::vector<int> beats;
        m_painter.GetSelAllRPos(beats);
        // Keyed by R position, so the whole region goes to the engine as one change set.
        std::map<int, ETemplateType> changes;
        for (int r : beats)
            changes[r] = type;
        CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(changes, true);
    } else if (m_painter.GetCurSelPos() != -1) {
        m_painter.ModifyRTemplate(type);
    } else {
        m_painter.AddTTemplate(type);
    }
    Load();
    EmptySelection();
    m_buttonHeld = false;
    Repaint();
}

void CDlgShowQrs::OnDeleteBeat()
{
    if (m_painter.GetCurSelPos() != -1)
        m_painter.DelTemplate();
    EmptySelection();
    m_buttonHeld = false;
    Load();
    Repaint();
}

// Only remembers the position; the engine is not touched until a range command calls TakeRange.
void CDlgShowQrs::OnMarkRangeStart()
{
    m_rangeStart = m_currentPosition;
    m_rangeMarked = true;
}

// The limit handed to the engine is the neighbour of the selected beat, so the selected beat
// itself stays. With beats at 100, 200 and 300 and 200 selected, the limit is 100 for deleting
// before and 300 for deleting after.
void CDlgShowQrs::OnDeleteBeforeAfter(unsigned id)
{
    const int r = m_painter.GetCurSelPos();
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    if (r != -1) {
        const int n = engine->GetNearestRPos(r);
        tagDecResult neighbour;
        // Without a beat on that side nothing is deleted (never the whole recording).
        if (id == ID_DELETE_BEFORE) {
            if (n >= 0 && engine->GetPreResult(neighbour, n, false))
                engine->DeleteRTemplate(neighbour.R, -1, 2, true);
        } else if (n >= 0 && engine->GetNextResult(neighbour, n, false)) {
            engine->DeleteRTemplate(-1, neighbour.R, 3, true);
        }
    }
    m_buttonHeld = false;
    Load();
    Repaint();
}

// Turns the mark and the current position into a pair of beat positions with a <= b, and uses up
// the mark, so each range command needs a new start. Marking near 5000 and ending near 1200 gives
// a = 1200 and b = 5000. Without a mark it returns false and leaves a and b alone.
bool CDlgShowQrs::TakeRange(int& a, int& b)
{
    if (!m_rangeMarked)
        return false;
    m_rangeEnd = m_currentPosition;
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    a = engine->GetNearestRPos(m_rangeStart);
    b = engine->GetNearestRPos(m_rangeEnd);
    if (a > b)
        std::swap(a, b);
    m_rangeMarked = false;
    return true;
}

void CDlgShowQrs::OnRangeCommand(unsigned id)
{
    int a = 0;
    int b = 0;
    if (!TakeRange(a, b))
        return;
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    // No beat near the range (an empty recording): nothing to change.
    if (a >= 0 && b >= 0) {
        // Any id other than ID_RANGE_DELETE is taken as a relabel, which relies on OnCommand
        // having checked it.
        if (id == ID_RANGE_DELETE)
            engine->DeleteRTemplate(a, b, 1, true);
        else
            engine->ModifyRTemplate(a, b, static_cast<ETemplateType>(RangeRelabelTypeFromCommand(id)));
    }
    Load();
    Repaint();
}

void CDlgShowQrs::InsertWithSegment(int type, int a, int b)
{
    SSegment segment;
    segment.Type = type;
    segment.Begin = a;
    segment.End = b;
    CHolterDataGetSingleton::GetInstance()->AddSegment(segment);
}

void CDlgShowQrs::OnInsertEvent(unsigned id)
{
    int a = 0;
    int b = 0;
    if (!TakeRange(a, b))
        return;
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    int type = InsertEventTypeFromCommand(id);
    bool inserted = false;
    // ST events go through a dialog prefilled with the range; other types are inserted directly.
    if (id == ID_INSERT_ST || id == ID_INSERT_ST_DEPRESSION) {
        SSTEvent st;
        st.Type = id == ID_INSERT_ST ? EVENT_ST_ELEVATION : EVENT_ST_DEPRESSION;
        st.Begin = a;
        st.End = b;
        type = st.Type;
        CDlgAddSTEvent dialog;
        dialog.SetSTEvent(st);
        if (dialog.DoModal() == platform::ui::IDOK) {
            dialog.GetSTEvent(st);
            engine->InsertSTEvent(st, 1);
            // Read the type back, since the message and the segment below must match what the
            // dialog returned.
            type = st.Type;
            inserted = true;
        }
    } else if (type >= 0) {
        InsertPlainEvent(type, a, b);
        inserted = true;
    }
    // The clamp keeps a negative type from turning into a huge unsigned value in the message.
    PostParent(WM_HOLTER_EVENT_INSERTED, static_cast<uintptr_t>(std::max(0, type)));
    if (inserted)
        InsertWithSegment(type, a, b);
}

void CDlgShowQrs::OnInsertCustomEvent(unsigned id)
{
    int a = 0;
    int b = 0;
    if (!TakeRange(a, b))
        return;
    const int type = InsertEventTypeFromCommand(id);
    InsertPlainEvent(type, a, b);
    PostParent(WM_HOLTER_EVENT_INSERTED, static_cast<uintptr_t>(type));
    InsertWithSegment(type, a, b);
}

void CDlgShowQrs::EraseSelectedBeats()
{
    if (HasDraggedRegion()) {
        std::vector<int> beats;
        m_painter.GetSelAllRPos(beats);
        CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
        for (int r : beats)
            engine->ErasureRTemplate(r, false);
        // The update calls come once after the loop, not once per beat.
        CHolterUpdate::GetInstance()->OnTemplateChanged(ANALYSIS_NONE, 1);
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
    }
    Load();
    EmptySelection();
    m_buttonHeld = false;
    Repaint();
}

// Looks for gaps at the selected beats and at the one following them, and fills each with beats
// spaced by the local mean RR. A beat's RR is treated as the interval that ends at it, so new
// beats go between the previous beat and this one.
void CDlgShowQrs::FillMissedBeats()
{
    std::vector<int> selected;
    m_painter.GetSelAllRPos(selected);
    CHolterMapData<tagDecResult>* beats = Beats();
    int added = 0;
    if (!selected.empty() && beats != nullptr && beats->GetSize() > 0) {
        CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
        const int mean = engine->GetAvgRROfWholeCase();
        const int lastIndex = beats->GetSize() - 1;
        tagDecResult first;
        BeatAt(beats, 0, first);
        const int i1 = std::max(0, beats->IndexOfKey(selected.front()));
        tagDecResult previous;
        BeatAt(beats, std::max(0, i1 - 1), previous);
        const int iL = std::min(beats->IndexOfKey(selected.back()) + 1, lastIndex);
        tagDecResult closing;
        // The beat after the selection joins the list because its RR covers the gap behind the
        // last selected beat.
        if (BeatAt(beats, iL, closing))
            selected.push_back(closing.R);

        // Local mean RR over up to five beats before the selection and five after it.
        int64_t sum = 0;
        int counted = 0;
        const auto count = [&](int from, int to) {
            for (int i = from; i <= to; ++i) {
                tagDecResult beat;
                // The first selected beat is left out of the mean, as its RR may be the very gap
                // to fill.
                if (BeatAt(beats, i, beat) && beat.R != selected.front()) {
                    sum += beat.RR;
                    ++counted;
                }
            }
        };
        count(i1 - 5 < 0 ? 1 : i1 - 5, i1);
        count(iL, std::min(iL + 5, lastIndex));
        // Guards the division, and a local mean of zero would leave the filling loop without a
        // usable step.
        if (counted > 0 && sum / counted > 0) {
            const int local = static_cast<int>(sum / counted);
            SCfgAna ana;
            CEnvSingleton::Instance()->GetCfgAna(ana);
            for (int r : selected) {
                tagDecResult* found = nullptr;
                if (!beats->FindKey(r, &found) || found == nullptr)
                    continue;
                tagDecResult b = *found;
                // The whole-case mean decides whether a gap exists, the local mean how far it is
                // filled. With both at 200, previous.R at 1000 and b.R at 1800, RR 800 exceeds
                // 400. Beats go in at 1200, 1400 and 1600 as RR drops to 600, 400 and 200, which
                // is no longer above 300. The recording's first beat has no predecessor and is
                // skipped.
                if (b.RR > 2 * mean && b.R != first.R) {
                    int k = 0;
                    while (b.RR > (3 * local) / 2) {
                        ++k;
                        tagDecResult fill;
                        fill.R = previous.R + k * local;
                        fill.Channel = static_cast<uint8_t>(ana.Channel1);
                        const int before = b.RR;
                        engine->AddRTemplate(fill, b.R, false);
                        ++added;
                        // b is a copy, so the beat is looked up again for its new RR. Requiring a
                        // smaller RR on each pass guarantees that the loop ends.
                        if (!beats->FindKey(r, &found) || found == nullptr || found->RR >= before)
                            break;  // the gap did not shrink
                        b = *found;
                    }
                }
                // Moves on even when nothing was filled, so the next gap is measured from this
                // beat.
                previous = b;
            }
        }
    }
    if (added > 0) {
        CHolterUpdate::GetInstance()->OnTemplateChanged(ANALYSIS_NONE, 1);
        CHolterUpdate::GetInstance()->OnNotifyUpdate();
    }
    Load();
    EmptySelection();
    m_buttonHeld = false;
    Repaint();
}
