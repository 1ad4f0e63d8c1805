// The review's window classes for the real-window handler.
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/ReviewWindows.h>

namespace workstation {

// Passes the registrar a factory for three window classes: the wave drawing class returns one
// shared instance, while the other two build a new dialog on each call.
void RegisterReviewWindows(const RealWindowRegistrar& registrar)
{
    // An empty registrar would throw when called.
    if (!registrar) return;
    registrar(kWndClassDrawWave, true, [](platform::ui::RealWindowElement&) -> QWidget* {
        return &CDlgDrawWava::Instance();
    });
    const RealWindowFactory wave = [](platform::ui::RealWindowElement&) -> QWidget* { return new CDlgAnalysisWava; };
    registrar(kWndClassAnalysis, false, wave);
    registrar(kWndClassFastCaseDraw, false, wave);
}

}  // namespace workstation
