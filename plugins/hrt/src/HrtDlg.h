// The heart-rate turbulence dialog (layout 21000): patient line, mode buttons, tachogram area,
// results with the risk criteria, and the scrollable ECG strip with its beat markers.
#pragma once

#include <VelmoraHRT/HrtReport.h>
#include <VelmoraHRT/HrtView.h>

#include <HrtKernel/HrtKernel.h>
#include <PluginFrame/PluginDialogBase.h>
#include <platform/ui/HostWindow.h>

#include <QImage>
#include <QString>

#include <vector>

class QScrollBar;

namespace hrtdlg {

// The host's record path, product and language are the base's texts; the analysis carries no
// features or conclusion.
class CHRTDlg : public plugin::PluginDialogBase<platform::ui::HostDialog> {
public:
    CHRTDlg();
    ~CHRTDlg() override;

    void OnInitDialog() override;
    void OnSize(int sizeType) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Button 1005 prints the report at once, button 1004 shows it in the print preview.
    void OnBnClickedPrint();
    void OnBnClickedPrintPreview();

private:
    void PrintReport(bool atOnce);
    HrtReportInputs ReportInputs() const;
    void RunAnalysis();
    void LoadTexts();
    bool LoadRecord();
    void LayoutControls();
    void FillHistoryCombo();
    void LoadButtonImage(int id, const char* file);
    void SetMode(int mode);
    void WriteResultTexts();
    void OnScroll(int action);
    // The strip of the current mode drawn again into its bitmap, the scroll bar set to its range.
    void RedrawStrip();
    void PaintTachogram(QWidget* area);
    void PaintStrip(QWidget* area);

    CHrtKernel m_kernel;
    std::vector<HRTINFO> m_hrtInfo;
    std::vector<HRTWAVEINFO> m_waveInfo;
    int m_nKernelAux = 0;
    bool m_bAnalysed = false;
    QImage m_stripImage;
    int m_nAnalysisRuns = 0;
};

}  // namespace hrtdlg
