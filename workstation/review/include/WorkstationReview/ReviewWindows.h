// The review's classic windows inside layouts (<widget class="realwnd">): the diagnosis page's
// wave host window and the analysis page's wave windows. The program's real-window handler
// learns them through RegisterReviewWindows at start-up.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform::ui {
class RealWindowElement;
}

namespace workstation {

inline const QString kWndClassDrawWave = QStringLiteral("Diagnose_DrawWava");
inline const QString kWndClassAnalysis = QStringLiteral("Diagnose_Analysis");
inline const QString kWndClassFastCaseDraw = QStringLiteral("fastcase_DrawECG");

// Makes the window of a layout element.
using RealWindowFactory = std::function<QWidget*(platform::ui::RealWindowElement& element)>;
// Takes one window class: `shared` classes have one window for the whole run (handed to every
// element of the class), the others a new window per element that goes with its element.
using RealWindowRegistrar = std::function<void(const QString& windowClass, bool shared, RealWindowFactory factory)>;

// Registers "Diagnose_DrawWava" (shared: the program's one CDlgDrawWava) and
// "Diagnose_Analysis" and "fastcase_DrawECG" (a new CDlgAnalysisWava per element).
void RegisterReviewWindows(const RealWindowRegistrar& registrar);

}  // namespace workstation
