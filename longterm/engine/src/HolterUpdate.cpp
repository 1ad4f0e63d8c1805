// The notification hub.
#include <HolterEngine/HolterUpdate.h>

#include "CreateOnce.h"

namespace {

// A function-local static is built on first use, so the lock is ready even when another static
// initialiser asks for it.
CCriticalSection& UpdateCreationLock()
{
    static CCriticalSection lock;
    return lock;
}

std::atomic<CHolterUpdate*> g_hub{nullptr};

}  // namespace

CCriticalSection* CHolterUpdate::m_pCriticalSec = &UpdateCreationLock();

CHolterUpdate* CHolterUpdate::GetInstance()
{
    return holter_engine::CreateOnce(g_hub, UpdateCreationLock(), [] { return new CHolterUpdate; });
}

// The pointer is taken out of g_hub before the object is deleted, so later GetInstance calls do
// not see it. Pointers handed out earlier become invalid.
void CHolterUpdate::ReleaseObject() { delete holter_engine::TakeInstance(g_hub, UpdateCreationLock()); }

void CHolterUpdate::SetAllWindows(int value)
{
    for (std::atomic<int>& flag : m_wndState)
        flag.store(value);
}

// Depends on the enum order: analyses up to ANALYSIS_HRV_LONG start at 0, those after it at 1.
void CHolterUpdate::InitNotify()
{
    SetAllWindows(0);
    for (int analysis = 0; analysis < kHolterAnalysisTypes; ++analysis)
        m_analysisState[analysis].store(analysis <= ANALYSIS_HRV_LONG ? 0 : 1);
}

// Only raises flags. Unlike OnBeginTimeChanged it does not call the receiver, so a refresh needs a
// separate OnNotifyUpdate.
void CHolterUpdate::OnTemplateChanged(EAnalysisType, int allAnalyses)
{
    SetAllWindows(1);
    if (allAnalyses != 0) {
        for (std::atomic<int>& flag : m_analysisState)
            flag.store(1);
    } else {
        m_analysisState[ANALYSIS_EVENT].store(1);
        m_analysisState[ANALYSIS_OVERVIEW].store(1);
    }
}

void CHolterUpdate::OnBeginTimeChanged()
{
    SetAllWindows(1);
    for (int analysis = ANALYSIS_OVERVIEW; analysis <= ANALYSIS_HRV_SHORT; ++analysis)
        m_analysisState[analysis].store(1);
    OnNotifyUpdate();
}

void CHolterUpdate::OnNotifyUpdate()
{
    // Just one receiver is told, the analysis panel if set and otherwise the module. The pointer
    // is loaded once, so the test and the call see the same value.
    IHolterRefreshReceiver* target = m_analysisModuleWnd.load();
    if (target == nullptr)
        target = m_moduleWnd.load();
    if (target != nullptr)
        target->OnHolterRefresh();
}

void CHolterUpdate::OnCloseSecondAndThirdWnd()
{
    if (IHolterRefreshReceiver* panel = m_analysisModuleWnd.load())
        panel->OnHolterClose();
    if (IHolterRefreshReceiver* module = m_moduleWnd.load())
        module->OnHolterClose();
}

void CHolterUpdate::SetWndState(EUpdateWnd window, int value) { m_wndState[window].store(value); }
int CHolterUpdate::GetWndState(EUpdateWnd window) const { return m_wndState[window].load(); }
void CHolterUpdate::SetAnalysisState(EAnalysisType analysis, int value) { m_analysisState[analysis].store(value); }

int CHolterUpdate::GetAnalysisState(EAnalysisType analysis) const
{
    // ANALYSIS_NONE is answered with 0 without touching the array.
    return analysis == ANALYSIS_NONE ? 0 : m_analysisState[analysis].load();
}

// The hub keeps plain pointers and owns neither receiver, so a window has to be replaced or set to
// null here before it is destroyed.
void CHolterUpdate::SetModuleWnd(IHolterRefreshReceiver* window) { m_moduleWnd.store(window); }
void CHolterUpdate::SetAnalysisModuleWnd(IHolterRefreshReceiver* window) { m_analysisModuleWnd.store(window); }
