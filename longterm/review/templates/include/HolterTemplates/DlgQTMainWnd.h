// CDlgQTMainWnd: the QT page of the analysis-module panel (module 0, template 22003). Under the
// heart-rate trend three 24-hour strips (CDlgQTWave of kinds 1 QT, 2 QTc, 3 QT dispersion) show
// the per-minute maximum, mean and minimum, and the beat browser (CDlgQrs) fills the rest. A
// minute picked on the trend (1137) or on a strip (1139) moves the cursors of the others and
// brings the minute's first beat into the browser. The browser's layout switch (1130) gives it
// the whole page and back. The page refreshes in UpdateWnd when the panel finds the QT window
// flag set; printing and the hourly table are on the strips' menu.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/QrsPanelHost.h>
#include <HolterTemplates/DlgQTWave.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterContainers.h>
#include <HolterResults.h>

#include <QPointer>

#include <array>

inline constexpr unsigned IDD_QT_MAIN = 22003;
// The page background the panel gives its pages.
inline constexpr COLORREF kQtPageBackground = RGB(245, 246, 250);

class HOLTERVIEW_EXPORT CDlgQTMainWnd : public CQrsPanelHost {
    Q_OBJECT

public:
    explicit CDlgQTMainWnd(QWidget* parent = nullptr);
    ~CDlgQTMainWnd() override;

    // Creates the five children (OnInitDialog runs CreateSubWnd).
    void OnInitDialog();
    void CreateSubWnd();
    // Reloads the strips, the trend and the browser's wave window, and repaints them.
    void UpdateWnd();
    // WPARAM 0: from the trend; 1..3: from the strip of that kind. `minute` from the recording's start.
    void OnSelectMinute(uintptr_t source, int minute);
    // 1130: non-zero the normal layout, 0 the browser over the whole page.
    void OnQrsScreenMode(uintptr_t normal);
    // Destroys the children and forgets the per-minute records; runs once (also from the destructor).
    void DestroyWindow();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgQTWave* Wave(int kind) const;
    CDlgHRTrendWave* Trend() const { return m_pTrend; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    std::array<QPointer<CDlgQTWave>, 3> m_waves;
    QPointer<CDlgHRTrendWave> m_pTrend;
    CHolterVectorData<SHRInfo>* m_pMinHR = nullptr;
    bool m_bDestroyed = false;
};
