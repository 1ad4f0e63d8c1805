// The QT-dispersion main dialog (layout 20002): patient line, speed and gain menus, caliper,
// doctor's advice, preview and print, the twelve-lead plot with its cursors and scroll bar, and
// the results panel; and the advice dialog (layout 20000).
#pragma once

#include <VelmoraQTd/QtdPlot.h>
#include <VelmoraQTd/QtdView.h>

#include <PluginFrame/PluginDialog.h>
#include <PluginFrame/PluginDialogBase.h>

#include <QDialog>
#include <QPoint>
#include <QStringList>

class QAbstractButton;
class QLabel;
class QScrollBar;

namespace qtddlg {

plugin::PluginState& TheQtdState();
const plugin::PluginStartSpec& QtdStartSpec();

class CDoctorAdviceDlg : public QDialog {
public:
    explicit CDoctorAdviceDlg(QWidget* parent);
    QString m_strAdvice;
    int RunModal();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CQTdDlg : public plugin::PluginDialogBase<QDialog> {
public:
    CQTdDlg();
    ~CQTdDlg() override;

    // Start-up after the record was accepted: layout, texts, beat and QT detection.
    void Initialise();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOut();
    void Detect();
    void Redraw();
    void DrawPlot();
    void DrawPanel();
    void DrawPatientLine();
    void PublishState();
    int PopupChoice(int id, const QStringList& items, int current);
    void OnSpeed();
    void OnGain();
    void OnAdvice();
    void CaliperOff();
    void OnScrollAction(int action);
    void Print(bool atOnce);
    void SelectBeat(int j);
    int CursorX(int sample) const;
    int SampleAt(int x) const;
    int HitCursor(QPoint at) const;
    void PlotPress(QPoint at);
    void PlotMove(QPoint at);
    void PlotRelease();

    QWidget* root_ = nullptr;
    QLabel* plot_ = nullptr;
    QLabel* panel_ = nullptr;
    QScrollBar* bar_ = nullptr;
    QAbstractButton* measure_ = nullptr;
    bool settingRange_ = false;
    QtdPlotLayout plotLayout_;

    int caliperState_ = 0;
    QPoint caliper_[2];
    QString caliperText_;
    int grabbed_ = 0;
    int dragState_ = 0;
    int cursorX_[kQtdCursors] = {};
    int rr_ = 0;
};

}  // namespace qtddlg
