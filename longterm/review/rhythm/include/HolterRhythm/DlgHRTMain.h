// CDlgHRTMain: the heart-rate turbulence page, module 5 of the analysis-module panel (template
// 1414). The result list (top right) and the RR tachogram of its selected result (top left) take
// the upper three fifths; the beat browser the rest, and it moves to the premature beat of a
// clicked row. The page prints the turbulence report page (one portrait page) through the report
// library with the means of the list and the tachogram of the shown result.
#pragma once

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/QrsPanelHost.h>
#include <HolterRhythm/DlgHRTList.h>
#include <HolterRhythm/DlgHRTRRWave.h>
#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterResults.h>

#include <QPointer>


inline constexpr unsigned IDD_HRT_MAIN = 1414;

class HOLTERVIEW_EXPORT CDlgHRTMain : public CQrsPanelHost {
    Q_OBJECT

public:
    explicit CDlgHRTMain(QWidget* parent = nullptr);
    ~CDlgHRTMain() override;

    void OnInitDialog();
    // Creates and places the list, the tachogram and the browser (once).
    void CreateSubWnd();
    // The results again after an analysis: the list rebound and refilled from its first row, the
    // tachogram of the selected result, and the browser's window reloaded.
    void UpdateWnd();
    // Destroys the children; runs once (also from the destructor).
    void DestroyWindow();

    // 1169: the list's selected result into the tachogram; the browser moves to its beat.
    void OnHrtSelect();
    // 1170: the print preview of the report page.
    void OnHrtPrint();
    // 2025: the report page on the printer's device context (`info` a CPrintInfo).
    void OnPrintPage(platform::ui::DeviceContext* dc, void* info);
    // 1130: 1 the split layout, anything else the browser over the whole page.
    void OnQrsScreenMode(uintptr_t split);

    // The report's text and axis record of the current state (what OnPrintPage hands over).
    QString ReportText() const;
    void ReportAxis(int axis[6]) const;

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgHRTList* List() const { return m_pList; }
    CDlgHRTRRWave* Wave() const { return m_pWave; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    QPointer<CDlgHRTRRWave> m_pWave;
    QPointer<CDlgHRTList> m_pList;
    bool m_bDestroyed = false;
};
