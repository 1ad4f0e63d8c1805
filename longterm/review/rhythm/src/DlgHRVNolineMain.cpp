/*
 * Fills one page with three plots side by side: two RR scatter views and a DFA view. They are
 * built once, on creation, and later calls just pass on refreshes. A change of segment sets a
 * segment number on the DFA view alone; the scatter views are simply told to refresh.
 */
#include <HolterRhythm/DlgHRVNolineMain.h>

#include "RhythmDrawing.h"

#include <HolterRhythm/DlgHRVDFAWave.h>
#include <HolterRhythm/DlgLorenzRRPoint.h>

namespace {

// Plot kinds: RR intervals and successive RR differences of all beat classes.
constexpr int kHRVNolineMainAllIntervals = -1;
constexpr int kHRVNolineMainAllDifferences = 4;

}  // namespace

CDlgHRVNolineMain::CDlgHRVNolineMain() : CHrvView(IDD_HRV_NONLINEAR)
{
}

CDlgHRVNolineMain::~CDlgHRVNolineMain() = default;

void CDlgHRVNolineMain::OnCreate()
{
    CreateSubWnd();
}

void CDlgHRVNolineMain::CreateSubWnd()
{
    if (m_rr != nullptr)
        return;
    const int w = width(), h = height();
    const int third = w / 3;
    const auto plot = [&](int kind, int left) {
        auto view = std::make_unique<CDlgLorenzRRPoint>();
        view->m_nShortWindow = 1;
        view->SetTemplate(kind, true);
        view->resize(third, h);
        view->Create(this);
        view->setGeometry(left, 0, third, h);
        view->show();
        return view;
    };
    m_rr = plot(kHRVNolineMainAllIntervals, 0);
    m_diff = plot(kHRVNolineMainAllDifferences, third);
    m_dfa = std::make_unique<CDlgHRVDFAWave>();
    // The last plot takes what integer division leaves over, so no strip stays bare: a width of
    // 1000 gives 333, 333 and 334.
    m_dfa->resize(w - 2 * third, h);
    m_dfa->Create(this);
    m_dfa->setGeometry(2 * third, 0, w - 2 * third, h);
    m_dfa->show();
}

void CDlgHRVNolineMain::SetSegment(int segment)
{
    // Before the plots exist the segment number is dropped, not kept for later.
    if (m_rr == nullptr || m_diff == nullptr || m_dfa == nullptr)
        return;
    m_rr->Refresh();
    m_diff->Refresh();
    m_dfa->m_nSegment = segment;
    m_dfa->InitData();
    m_dfa->update();
}

void CDlgHRVNolineMain::UpdateWnd()
{
    for (CDlgLorenzRRPoint* plot : {m_rr.get(), m_diff.get()})
        if (plot != nullptr)
            plot->Refresh();
    if (m_dfa != nullptr)
        m_dfa->update();
}
