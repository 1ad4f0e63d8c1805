// The late-potential main dialog (layout 24000) with its analysis page (24001) and RR page
// (24002) in the frame host, and the wait dialog shown while the detection runs.
#pragma once

#include <VelmoraVLP/VlpAnalysis.h>
#include <VelmoraVLP/VlpPlot.h>

#include <PluginFrame/PluginDialogBase.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QDialog>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace vlpdlg {

class CTestVLPDlg;

// A page of the frame host: a plain widget holding its layout's controls.
class VlpPage : public QWidget {
public:
    VlpPage(CTestVLPDlg* owner, QWidget* parent, const char* layout, const char* name);
    QWidget* Control(int id) const;
    // Paints `id` through a memory bitmap of its size; skipped (nothing drawn) when the bitmap
    // cannot be made or the detection is running.
    void PaintControl(int id, const std::function<void(platform::ui::DeviceContext&, vlp::CVLPPlot&, RECT)>& draw);

protected:
    CTestVLPDlg* owner_;
    QWidget* root_ = nullptr;
};

// CDlgTDA: the raw leads and the result pane of the display mode.
class CDlgTDA : public VlpPage {
public:
    CDlgTDA(CTestVLPDlg* owner, QWidget* parent);
    void LayOut();
    void PaintLeads();
    void PaintResult();
    void PaintAll();
    // Timer 1: the detection under the wait dialog, once.
    void RunDetection();
    int m_nScroll = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// CDlgRR: the RR chart, the strips, the RR window's sliders and the statistics.
class CDlgRR : public VlpPage {
public:
    CDlgRR(CTestVLPDlg* owner, QWidget* parent);
    void LayOut();
    void PaintAll();
    void PaintViews();
    void WriteStatistics();
    int m_nStrip = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

class CTestVLPDlg : public plugin::PluginDialogBase<platform::ui::HostDialog> {
public:
    CTestVLPDlg();
    ~CTestVLPDlg() override;

    int m_nPaperSize = 9;
    int m_nReadResult = -1;  // 0 when the record was read

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnClose() override;

    QString Text(const char* key) const { return texts_.value(QLatin1String(key)); }
    const QHash<QString, QString>& Texts() const { return texts_; }
    const vlp::VlpLanguage& Language() const { return language_; }
    void ShowPage(int page);  // 0, 1, 2 the display modes, 3 the RR page
    void PaintReport(platform::ui::DeviceContext& dc, RECT page, int report);
    int analysisRuns = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ReadTexts();
    void LayOut();
    void LoadButtonImage(int id, const char* file);
    void PaintPatientLine();
    void Diagnose();
    void Print(bool atOnce);

    vlp::VlpLanguage language_;
    QHash<QString, QString> texts_;
    QString hospitalName_;
    QString signature_;
    CDlgTDA* analysis_ = nullptr;
    CDlgRR* rr_ = nullptr;
};

}  // namespace vlpdlg
