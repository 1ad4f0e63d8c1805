// CDlgSAECGMain: the signal-averaged ECG (late-potential) page, module 9 of the analysis-module
// panel. From top to bottom: the heart-rate trend for picking the minute where the averaging
// window starts (not for recorder type 2), a row of three result views (filtered vector
// magnitude with the results, averaged beats, spectra) and the X/Y/Z lead view of the window.
// It starts the analysis jobs of the work data, refreshes its views when a job reports back
// (WM_HOLTER_SAECG_DONE, queued) and prints one portrait report page.
#pragma once

#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/SaecgViews.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QPointer>

class HOLTERVIEW_EXPORT CDlgSAECGMain : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSAECGMain(QWidget* parent = nullptr);
    ~CDlgSAECGMain() override;

    // Takes the open case into the work data, attaches the page to it and, when the case's
    // late-potential switch is on, loads the window from minute 0 and detects.
    void OnInitDialog();
    // Creates the views that are missing and places them.
    void CreateSubWnd();
    // The views copy the last results; the page is ready.
    void UpdateWnd();
    // Destroys the views, waits for a running job and empties the work data.
    void DestroyWindow();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    bool IsReady() const { return m_nReady != 0; }
    CDlgModWave* ModWave() const { return m_pModWave; }
    CDlgMixBeatWave* MixBeatWave() const { return m_pMixBeat; }
    CDlgHRTrendWave* HRTrend() const { return m_pHRTrend; }
    CDlgSpectrumWave* SpectrumWave() const { return m_pSpectrum; }
    CDlgXYZLeadWave* LeadWave() const { return m_pLeadWave; }

    // Draws the report page: the lead view's strips and the three result views in the band the
    // report page leaves free; returns that band (empty when the page left none).
    RECT PrintPage(platform::ui::DeviceContext* dc, class CPrintInfo* info);

protected:
    void resizeEvent(class QResizeEvent* event) override;

private:
    void Layout();
    void OnSelectMinute(intptr_t minute);

    QPointer<CDlgModWave> m_pModWave;
    QPointer<CDlgMixBeatWave> m_pMixBeat;
    QPointer<CDlgHRTrendWave> m_pHRTrend;
    QPointer<CDlgSpectrumWave> m_pSpectrum;
    QPointer<CDlgXYZLeadWave> m_pLeadWave;
    int m_nReady = 0;
    bool m_bAttached = false;
    bool m_bLaidOut = false;
};
