// CDlgHRVRPA: the HRV parameter panel beside the graphs of the HRV pages (template 43524). The
// owner picks one of three modes before creating it:
//   0  the time-domain values of one 5-minute segment, as ten lines of text; nothing but the
//      background when the segment has no valid result;
//   2  the day/night table of the long-term parameters: the day, the night and day minus night
//      in 23 value columns (time domain, Welch and autoregressive bands), in a list that covers
//      the panel;
//   3  the long-term summary of the whole recording, as eleven lines of text.
// Every value comes from the HRV data manager; the panel computes only the day-minus-night row.
// Text modes read the engine at every paint; the table is filled at creation and again at every
// UpdateWnd, so it follows a re-analysis.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterRhythm/HrvView.h>

#include <QString>
#include <QStringList>

class QTableWidget;

inline constexpr unsigned IDD_HRV_PARAMETERS = 43524;
inline constexpr int IDC_HRV_DAY_NIGHT_LIST = 44506;

inline constexpr int HRV_PANEL_SEGMENT = 0;
inline constexpr int HRV_PANEL_DAY_NIGHT = 2;
inline constexpr int HRV_PANEL_SUMMARY = 3;
// Value columns of the day/night table (the row names are one more column).
inline constexpr int kHrvDayNightValueColumns = 23;

class HOLTERVIEW_EXPORT CDlgHRVRPA : public CHrvView {
    Q_OBJECT

public:
    CDlgHRVRPA();
    ~CDlgHRVRPA() override;

    // The table (mode 2): full-row selection, grid lines, filled; hidden in the other modes.
    void OnInitDialog();
    // Mode 2: the table refilled from the engine's current day and night records; every mode:
    // a repaint.
    void UpdateWnd();
    // Clears the table and fills it with the day and night records of the engine.
    void FillDayNightList();

    // The text lines of modes 0 and 3 as the next paint draws them (empty in mode 2, and in mode
    // 0 when the segment has no valid result).
    QStringList PanelLines() const;
    QTableWidget* List() const { return m_list; }

    int m_nSegment = 5;
    int m_nMode = HRV_PANEL_SEGMENT;

protected:
    void OnCreate() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* m_list = nullptr;
};
