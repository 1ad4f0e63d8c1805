// The HRV main dialog (layout 23000): patient line, RR plot, detrending choice, the three result
// panels behind their tab buttons, diagnosis, print preview and print.
#pragma once

#include <VelmoraHRV/HrvLabels.h>
#include <VelmoraHRV/HrvReport.h>

#include <HrvCalc/Hrvana.h>
#include <PluginFrame/PluginDialogBase.h>
#include <platform/ui/HostWindow.h>

#include <QHash>
#include <QString>

#include <memory>

class QLabel;

namespace hrvdlg {

class CTestHRVDlg : public plugin::PluginDialogBase<platform::ui::HostDialog> {
public:
    CTestHRVDlg();
    ~CTestHRVDlg() override;

    int m_nReadResult = -1;    // 0 when the record was read
    int m_nSelectedPanel = 0;  // 0 time domain, 1 frequency domain, 2 nonlinear
    int m_nPaperSize = 9;

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnClose() override;

private:
    void ReadTexts();
    void LayOut();
    void LoadButtonImage(int id, const char* file);
    void SelectPanel(int panel);
    void SetDetrending(int order);
    void Diagnose();
    void Print(bool atOnce);
    HrvReportInputs ReportInputs() const;

    // Each painted control gets a memory bitmap of its size drawn through `draw`.
    template <class Draw>
    void PaintControl(int id, unsigned long background, Draw draw);
    void PaintPatientLine();
    void PaintDetrendPanel();
    void PaintRRPlot();
    void PaintResultPanel();
    void PaintAll();

    HrvLanguage language_;
    QHash<QString, QString> texts_;
    QString hospitalName_;
    QString signature_;
    QString reportConclusion_;
    std::unique_ptr<CHrvana> calc_;
    int analysisRuns_ = 0;
};

}  // namespace hrvdlg
