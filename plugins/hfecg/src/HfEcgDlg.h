// The HF-ECG main dialog (layout 18000): patient line, diagnosis, preview and print, and the
// per-lead page (layout 18001): the lead II strip with its scroll bar, the twelve-lead view, the
// gain box and the notch and slur list.
#pragma once

#include <VelmoraHFECG/HfEcgPlot.h>
#include <VelmoraHFECG/HfEcgView.h>

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginDialogBase.h>

#include <QDialog>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class CListCtrlEx;
class QComboBox;
class QLabel;
class QScrollBar;

namespace hfecgdlg {

// The plug-in's state for the process: texts, settings and the record of the last entry.
plugin::PluginState& TheHfEcgState();
const plugin::PluginStartSpec& HfEcgStartSpec();

class CSubHFECGDlg : public QWidget {
public:
    explicit CSubHFECGDlg(QWidget* parent);
    ~CSubHFECGDlg() override;

    // Lays out, fills the gain box and the list's columns, finds the R waves and runs the notch
    // and slur analysis over the state's record.
    void Initialise();
    void LayOut();
    void FillResultList();
    void PaintStrip();
    void PaintLeads();
    // The list's notch and slur cells of each lead.
    void ListCells(std::array<QString, kEcgRecordLeads>& notch, std::array<QString, kEcgRecordLeads>& slur) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnGainChanged(int selection);
    void OnScrollAction(int action);
    void PublishState();
    int ScreenPixelsPerMillimetre() const;

    QWidget* root_ = nullptr;
    QLabel* strip_ = nullptr;
    QLabel* leads_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QComboBox* gain_ = nullptr;
    CListCtrlEx* list_ = nullptr;
    bool settingRange_ = false;

    std::array<int, kHfEcgPositionCapacity> positions_{};
    int count_ = 0;
    // Rows 2k and 2k + 1: the notch and slur counts of lead k by the analysis' own beats.
    std::unique_ptr<int[][kHfEcgRowLength]> results_;
    std::vector<int> beats_;  // the analysis' beats (frames), in table order
};

class CHFECGDlg : public plugin::PluginDialogBase<QDialog> {
public:
    CHFECGDlg();
    ~CHFECGDlg() override;

    // Start-up after the record was accepted: layout, texts, the per-lead page.
    void Initialise();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    void Diagnose();
    void Print(bool atOnce);
    HfEcgReportInputs ReportInputs() const;

    QWidget* root_ = nullptr;
    CSubHFECGDlg* page_ = nullptr;
};

}  // namespace hfecgdlg
