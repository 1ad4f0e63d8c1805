/*
 * Lays out the event review page and keeps its three panels on the same event type: the type list
 * at the top left, the strip view beside it and the beat browser below. CreateSubWnd builds them
 * in that order, because the type read from the list is handed to the other two. After that,
 * messages reach OnWindowMessage, which stores the type or position and passes it on. The panels
 * do not exist before CreateSubWnd, so the methods test the pointers before use. Hiding the page
 * applies refusals that are still pending.
 */
#include <HolterEvents/DlgVelmoraEvent.h>

#include <HolterEvents/DlgEventSelectList.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/DlgSingleWaveMain.h>
#include <HolterPageParts/ReviewCommon.h>

#include <HolterBase/EnvSingleton.h>
#include <platform/ui/HostWindow.h>

#include <QComboBox>

using namespace holter_review;

namespace {

constexpr COLORREF kChildBackground = RGB(238, 246, 252);
constexpr int kListWidth = 240;
constexpr int kListGap = 10;

}  // namespace

// The base gets no parent, whatever is passed in. The page is attached to its host in Create.
CDlgVelmoraEvent::CDlgVelmoraEvent(QWidget* parent) : CVelmoraBaseWnd(IDD_VELMORA_EVENT, nullptr)
{
    Q_UNUSED(parent);
    // Themes 0 and 1 (and any other) use the light blue of the review pages.
    m_clrChild = kChildBackground;
}

CDlgVelmoraEvent::~CDlgVelmoraEvent()
{
    // The panels are deleted while the members of this class still exist, before the base class
    // takes down its remaining children.
    DestroyWindow();
}

bool CDlgVelmoraEvent::Create(unsigned, QWidget* host)
{
    if (host != nullptr)
        setParent(host);
    return true;
}

void CDlgVelmoraEvent::CreateSubWnd()
{
    // The list is the first panel made, so its pointer shows that the page is already built and a
    // second call does nothing.
    if (m_pEventList != nullptr)
        return;
    const int l = 0;
    const int t = 0;
    const int r = width();
    const int b = height();
    const int f = ((b - t) * 3) / 5;

    m_pEventList = new CDlgEventSelectList(this);
    m_pEventList->Create(IDD_EVENT_SELECT_LIST, this);
    m_pEventList->setGeometry(l, t, kListWidth, f);
    m_pEventList->show();
    // Read once the list has been created and before the other panels are, since both start with
    // this type.
    m_eventType = m_pEventList->GetCurEventType();

    m_pSingleWaveMain = new CDlgSingleWaveMain(this);
    // Colour and type are set before Create, so they are in place when the strip view is built.
    m_pSingleWaveMain->m_clrBackground = m_clrChild;
    m_pSingleWaveMain->m_eventType = m_eventType;
    m_pSingleWaveMain->Create(this);
    // The strip view takes the width the list leaves: on a page 1000 wide it starts at 250 and is
    // 750 wide.
    m_pSingleWaveMain->setGeometry(l + kListWidth + kListGap, t, r - (l + kListWidth + kListGap), f);
    m_pSingleWaveMain->show();
    if (CDlgSingleWave* view = m_pSingleWaveMain->m_pSingleWave)
        view->SetEventEditRunner([this](EEventType type, int startIndex, const HolterRefusedSet& refused) {
            RunEventEditPage(type, startIndex, refused);
        });

    m_pQrs = new CDlgQrs(this);
    m_pQrs->m_nMode = m_bAnalysisPanel ? 2 : 1;
    m_pQrs->m_eventType = m_eventType;
    m_pQrs->Create(IDD_QRS_PANEL, this);
    if (CDlgShowQrs* wave = m_pQrs->Wave())
        wave->SetShowEventType(m_eventType);
    PlaceBrowser();
    m_pQrs->show();

    int position = 0;
    // The first jump comes last because it needs both the strip view's current event and a
    // finished browser. Without a current event the browser stays where it is.
    if (CDlgSingleWave* view = m_pSingleWaveMain->m_pSingleWave; view != nullptr && view->GetCurrentEventPos(position))
        JumpBrowser(position);
}

void CDlgVelmoraEvent::PlaceBrowser()
{
    if (m_pQrs == nullptr)
        return;
    // The same three fifths as in CreateSubWnd, so the two must change together. The rounding goes
    // to the browser: of a height of 701 the upper part gets 420 and the browser 281.
    const int f = (height() * 3) / 5;
    m_pQrs->setGeometry(0, f, width(), height() - f);
}

void CDlgVelmoraEvent::JumpBrowser(int position)
{
    if (m_pQrs == nullptr)
        return;
    if (CDlgShowQrs* wave = m_pQrs->Wave())
        wave->JumpToPos(position, false);
    // The position is also kept in the panel itself, even when it has no wave to move.
    m_pQrs->m_nPosition = position;
}

// Brings the page up to date after the data has changed. The list goes first, since its current
// type may be another one afterwards, and the strip view and browser then follow that type.
void CDlgVelmoraEvent::UpdateWnd()
{
    if (m_pEventList != nullptr) {
        m_pEventList->UpdateEventTypes();
        m_eventType = m_pEventList->GetCurEventType();
    }
    if (m_pSingleWaveMain != nullptr) {
        if (CDlgSingleWave* view = m_pSingleWaveMain->m_pSingleWave) {
            // Page and index count within the previous list of events, so they go back to the
            // start before UpdateEventType shows the new one.
            view->m_nPage = 0;
            view->m_nFirstIndex = 0;
            view->m_nCurIndex = 0;
            view->UpdateAcceptFlags();
            view->UpdateRefusedSets();
        }
        m_pSingleWaveMain->UpdateEventType(m_eventType);
    }
    if (m_pQrs != nullptr) {
        m_pQrs->m_eventType = m_eventType;
        if (CDlgShowQrs* wave = m_pQrs->Wave()) {
            wave->SetShowEventType(m_eventType);
            wave->ReloadFromFile();
            wave->update();
        }
    }
}

// Ends the play through the handler of the direction that is running, -1 for left and 1 for right.
// This depends on each handler stopping when its own direction is already playing.
void CDlgVelmoraEvent::StopQrsAutoPlay()
{
    if (m_pQrs == nullptr || !m_pQrs->IsPlaying())
        return;
    if (m_pQrs->PlayDirection() == -1)
        m_pQrs->OnAutoPlayLeft();
    else if (m_pQrs->PlayDirection() == 1)
        m_pQrs->OnAutoPlayRight();
}

void CDlgVelmoraEvent::UpdateShowSpeedAndGain()
{
    if (m_pQrs == nullptr)
        return;
    // The configured speed and gain go into the combo boxes, then to the wave.
    m_pQrs->LoadShowSpeedAndGain();
    m_pQrs->ApplyShowSpeedAndGain();
}

HolterRefusedSet CDlgVelmoraEvent::GetRefusedEvents(EEventType type) const
{
    // Without a strip view there are no refusals, and the caller gets an empty set.
    if (m_pSingleWaveMain == nullptr)
        return {};
    return m_pSingleWaveMain->GetRefusedEvents(type);
}

void CDlgVelmoraEvent::RefreshStripReview(EEventType type)
{
    if (m_pSingleWaveMain == nullptr || m_pSingleWaveMain->m_pSingleWave == nullptr)
        return;
    m_pSingleWaveMain->m_pSingleWave->RefreshRefusedSet(type);
    m_pSingleWaveMain->m_pSingleWave->RefreshAcceptFlags(type);
}

void CDlgVelmoraEvent::RunEventEditPage(EEventType type, int startIndex, const HolterRefusedSet& refused)
{
    // The runner is set elsewhere. As long as there is none, the request is dropped.
    if (const EventEditPageRunner& runner = GetEventEditPageRunner())
        runner(type, startIndex, refused);
}

// The strip view is closed through its own DestroyWindow before it is deleted. Deleting a null
// pointer does nothing, so this also works on a page that was not built.
bool CDlgVelmoraEvent::DestroyWindow()
{
    if (m_pSingleWaveMain != nullptr) {
        m_pSingleWaveMain->DestroyWindow();
        delete m_pSingleWaveMain.data();
    }
    delete m_pEventList.data();
    delete m_pQrs.data();
    return true;
}

void CDlgVelmoraEvent::showEvent(QShowEvent* event)
{
    // Speed and gain are read again at each show, so a change made while the page was hidden takes
    // effect.
    if (m_pQrs != nullptr) {
        m_pQrs->LoadShowSpeedAndGain();
        m_pQrs->ApplyShowSpeedAndGain();
    }
    CVelmoraBaseWnd::showEvent(event);
}

void CDlgVelmoraEvent::hideEvent(QHideEvent* event)
{
    // Refused events are deleted before the hide returns (the browser panel closes its own
    // jump-to-time dialog when it is hidden).
    if (m_pSingleWaveMain != nullptr) {
        CDlgSingleWave* view = m_pSingleWaveMain->m_pSingleWave;
        if (view != nullptr && view->HasPendingRefusals())
            view->ApplyRefused();
    }
    CVelmoraBaseWnd::hideEvent(event);
}

bool CDlgVelmoraEvent::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Messages handled here return true with a result of 0. Others go to the base class, which may
    // set its own result.
    result = 0;
    switch (message) {
    case WM_HOLTER_EVENT_TYPE_SELECT:
        m_eventType = static_cast<EEventType>(lParam);
        // Without the strip view only the type is stored, and the browser is not told either.
        if (m_pSingleWaveMain != nullptr) {
            if (m_pQrs != nullptr) {
                m_pQrs->m_eventType = m_eventType;
                if (CDlgShowQrs* wave = m_pQrs->Wave())
                    wave->SetShowEventType(m_eventType);
            }
            if (CDlgSingleWave* view = m_pSingleWaveMain->m_pSingleWave) {
                // An index from the old type may lie beyond the events of the new one, so it is
                // reset before ReloadEventType.
                view->m_nPage = 0;
                view->m_nFirstIndex = 0;
                view->m_nCurIndex = 0;
            }
            m_pSingleWaveMain->m_eventType = m_eventType;
            if (m_pSingleWaveMain->m_pSingleWave != nullptr)
                m_pSingleWaveMain->ReloadEventType();
        }
        return true;
    case WM_HOLTER_CUR_EVENT:
        // The position comes in lParam. With wParam 1 the message is taken but the browser stays
        // put.
        if (wParam != 1)
            JumpBrowser(static_cast<int>(lParam));
        return true;
    case WM_HOLTER_CUR_BEAT: return true;
    case WM_HOLTER_QRS_SCREEN_MODE: {
        // 1 means the split layout with all three panels. Another value gives the browser the
        // whole page and hides the list and the strip view.
        const bool split = wParam == 1;
        if (split)
            PlaceBrowser();
        else if (m_pQrs != nullptr)
            m_pQrs->setGeometry(rect());
        if (m_pSingleWaveMain != nullptr)
            m_pSingleWaveMain->setVisible(split);
        if (m_pEventList != nullptr)
            m_pEventList->setVisible(split);
        if (m_pQrs != nullptr)
            m_pQrs->show();
        return true;
    }
    case WM_HOLTER_SHOW_SPEED_GAIN:
        if (m_pQrs != nullptr)
            m_pQrs->ApplyShowSpeedAndGain();
        return true;
    case WM_HOLTER_CLEAR_EVENT_TYPE:
    case WM_HOLTER_EVENT_INSERTED:
        if (m_pSingleWaveMain != nullptr)
            platform::ui::PostWindowMessage(m_pSingleWaveMain, message, wParam, lParam);
        return true;
    case WM_HOLTER_EVENTS_EDITED:
        if (m_pEventList != nullptr)
            platform::ui::PostWindowMessage(m_pEventList, message, wParam, lParam);
        return true;
    case WM_HOLTER_APPLY_REFUSED:
        // Sent and not posted, so the strip view has dealt with the refusals before the sender
        // goes on.
        if (m_pSingleWaveMain != nullptr)
            platform::ui::SendWindowMessage(m_pSingleWaveMain, message, 0, 0);
        return true;
    default: return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}
