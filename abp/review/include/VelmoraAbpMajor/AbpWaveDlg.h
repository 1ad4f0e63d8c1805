// The measurement list page of the ABP review (page 3, "波形图", template 51517) and its reading
// wave view (template 51509).
//
// CAbpWaveDlg lists every reading of the open case and lets the physician exclude and restore a
// reading's pressures or heart rate, delete a reading for good, mark readings for the printed wave
// pages, change a heart rate, recompute readings from their cuff waves, derive new coefficients
// from one reading and export the list to a workbook. The page works on its own copy of the
// readings and of the analysis settings; the copy goes back to the data manager only when the user
// agrees to save on leaving the page (hidden or destroyed). Saving puts the settings into memory and
// into the case's result file (never into the settings file, so one case's coefficients do not
// become every later case's defaults), recomputes everything when readings or coefficients changed
// and writes the result file when only print marks changed; the main dialog then hears of it
// (WM_ABP_REANALYSIS with sender 3).
//
// Rows and readings differ when failed readings are not listed: every action maps the list's
// selection mark (the current row) to its reading through m_rowToReading.
//
// CAbpWaveDrawDlg draws the cuff oscillation of the selected reading on a 30-second axis with
// the SYS, MAP and DIA marks, and lets the marks be dragged: the pressure at the new position
// replaces the value in the page's copy and in the list row at once.
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <VelmoraAbpDataMgr/AbpRecords.h>

#include <HolterBase/EnvSettings.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>
#include <GdiTypes.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QTableWidget;
class CVelmoraBTN;
class CAbpWaveDrawDlg;

inline constexpr unsigned IDD_ABP_WAVE = 51517;
inline constexpr unsigned IDD_ABP_WAVE_DRAW = 51509;

// Controls of the page.
inline constexpr int IDC_ABP_WAVE_LIST = 52656;
inline constexpr int IDC_ABP_WAVE_PRINT = 52658;
inline constexpr int IDC_ABP_WAVE_DEL_BP = 52659;
inline constexpr int IDC_ABP_WAVE_RESTORE_BP = 52661;
inline constexpr int IDC_ABP_WAVE_DEL_HR = 52663;
inline constexpr int IDC_ABP_WAVE_RESTORE_HR = 52664;
inline constexpr int IDC_ABP_WAVE_DELETE_FOREVER = 52665;
inline constexpr int IDC_ABP_WAVE_EXPORT = 52666;
inline constexpr int IDC_ABP_WAVE_SUCCESS_CAPTION = 52667;
inline constexpr int IDC_ABP_WAVE_SUCCESS = 52668;
inline constexpr int IDC_ABP_WAVE_SYS_RATIO_CAPTION = 52669;
inline constexpr int IDC_ABP_WAVE_SYS_RATIO = 52670;
inline constexpr int IDC_ABP_WAVE_DIA_RATIO_CAPTION = 52671;
inline constexpr int IDC_ABP_WAVE_DIA_RATIO = 52672;
inline constexpr int IDC_ABP_WAVE_SHOW_WAVE = 52673;
inline constexpr int IDC_ABP_WAVE_ZOOM_IN = 52674;
inline constexpr int IDC_ABP_WAVE_ZOOM_OUT = 52675;
inline constexpr int IDC_ABP_WAVE_RELOCATE = 52676;
inline constexpr int IDC_ABP_WAVE_CALC_RATIO = 52677;
inline constexpr int IDC_ABP_WAVE_RECALC_ALL = 52678;
inline constexpr int IDC_ABP_WAVE_MOD_HR = 52679;
inline constexpr int IDC_ABP_WAVE_SHOW_FAILED = 52721;

// Commands of WM_ABP_WAVE_VIEW.
inline constexpr int kAbpWaveGainUp = 3;
inline constexpr int kAbpWaveGainDown = 5;
inline constexpr int kAbpWaveShow = 7;

// A workbook sheet name made from a file name: characters []:*?/\ become "_", the name is cut to
// 31 characters (UTF-16 units, a pair never split), and an empty result is "Sheet1".
VELMORAABPMAJOR_EXPORT QString AbpWorkbookSheetName(const QString& fileName);

// Writes the measurement list workbook: one sheet named `sheetName` (made valid), the six headers
// and one row per successful reading. Written to a temporary file beside `path` and renamed over
// it, so a failure leaves a file already at `path` as it was. True when written.
VELMORAABPMAJOR_EXPORT bool AbpWriteMeasurementBook(const std::filesystem::path& path, const QString& sheetName,
                                                    const std::vector<SAbpBpInfo>& readings, int64_t recordingStart);

class VELMORAABPMAJOR_EXPORT CAbpWaveDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // The save-file dialog of the export: given the offered file name, the chosen path as the
    // dialog reports it, or an empty text when cancelled. A test puts a hook in place of the
    // dialog (an empty function restores it). Returns the previous hook.
    using SaveFileChooser = std::function<QString(const QString& offeredName)>;
    static SaveFileChooser SetSaveFileChooser(SaveFileChooser chooser);

    explicit CAbpWaveDlg(QWidget* parent = nullptr);
    ~CAbpWaveDlg() override;

    // Asks to save unsaved edits (and relays the change when saved), then drops the wave view.
    void DestroyWindow();

    // Button and check-box handlers.
    void OnTogglePrint();
    void OnDeleteBp();
    void OnRestoreBp();
    void OnDeleteHr();
    void OnRestoreHr();
    void OnModifyHr();
    void OnDeleteForever();
    void OnExportExcel();
    void OnShowWave();
    void OnZoomIn();
    void OnZoomOut();
    void OnRelocateWave();
    void OnRecalcAllBp();
    void OnCalcCoefficients();
    void OnShowFailedWaves();

    // Asks whether the edits are saved: returns whether they were left unsaved (true also when
    // nothing had changed). The modify state is 0 afterwards.
    bool AskSaveChanges();
    void LoadCaseData();
    void RefreshPage();
    void FillReadingList();
    void LayoutControls();

    // The list's selection mark (the current row), -1 for none.
    int SelectionMark() const;
    void SelectRow(int row);
    QTableWidget* List() const { return m_list; }
    CAbpWaveDrawDlg* WaveView() const { return m_pWaveView.get(); }
    CVelmoraBTN* Button(int controlId) const;
    QCheckBox* CheckBox(int controlId) const;

    // WM_ABP_REANALYSIS: marks the page for a reload when it is next shown (result 1).
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // List column positions (the wave view writes the SYS, MAP, DIA and pulse-pressure cells).
    int m_colNumber = 0, m_colTime = 1, m_colSys = 2, m_colMap = 3, m_colDia = 4, m_colHr = 5, m_colPulse = 6,
        m_colRemark = 7, m_colPrint = 8;
    // 0 nothing changed; 1 readings or coefficients changed; -1 only print marks changed.
    int m_modifyState = 0;
    std::vector<SAbpBpInfo> m_readings;
    SAbpAnalysisArgu m_analysisArgu;
    SAbpSummaryResult m_summary = {};
    SRecordInfo m_recordInfo;
    std::vector<unsigned> m_rowToReading;

    // The SYS or DIA cell text of a reading: "%d", with " ↑" above its limit (which 1 SYS, 2 DIA).
    QString PressureText(const SAbpBpInfo& r, int which) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void InitListColumns();
    void InitButtonSkins();
    void LayoutWaveArea(const QRect& area);
    void LayoutListArea(const QRect& area);
    void SetCell(int row, int column, const QString& text);
    void ShowPressureCells(int row, const SAbpBpInfo& r);
    void SendToWaveView(int command, int row);
    // The reading of the selection mark, or null; `row` receives the mark.
    SAbpBpInfo* SelectedReading(int& row);
    // Moves the selected successful reading's exclusion by the step {from, to} that starts at its
    // exclusion and marks the page changed: the reading, or null when no step applies.
    SAbpBpInfo* StepExclusion(int& row, const int16_t (&steps)[2][2]);
    void FocusRow(int row);

    QTableWidget* m_list = nullptr;
    std::unique_ptr<CAbpWaveDrawDlg> m_pWaveView;
    bool m_initialised = false;
    bool m_reloadPending = false;
    bool m_destroyed = false;
};

class VELMORAABPMAJOR_EXPORT CAbpWaveDrawDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CAbpWaveDrawDlg(CAbpWaveDlg* page);
    ~CAbpWaveDrawDlg() override;

    // WM_ABP_WAVE_VIEW (command, row): gain steps, then shows the row's reading (result 1).
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    void RebuildBackground();

    // The gain's label: 1 "1/4", 2 "2/4", 4 "1", 8 "2", 16 "4", 32 "6", 64 "8".
    static QString GainLabel(int gain);
    // The sample position a cursor at x stands for, clamped to the pressure bytes.
    int PositionAt(int x) const;

    // The wave samples and cuff pressures of the reading shown, read from the case data file once
    // for each reading (and case) shown, not on every repaint or resize.
    std::vector<short> m_wave;
    std::vector<unsigned char> m_pressure;
    int m_samplesReading = -1;
    std::string m_samplesFile;
    bool m_initialised = false;
    QImage m_bmpBackground;
    int m_gain = 8;
    int m_samplesPerSecond = 32;
    int m_row = -1;
    int m_reading = -1;
    int m_sampleCount = 0;
    int m_axisLeft = 0, m_axisRight = 0, m_axisY = 0;
    int m_pixelsPerSecond = 0;
    RECT m_rcSys{}, m_rcMap{}, m_rcDia{};
    int m_dragMode = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    SAbpBpInfo* Reading() const;
    // Keeps the samples of `reading` (-1: none), reading them only when the reading or the
    // case's data file differs from the kept ones.
    void KeepSamplesOf(int reading);
    void OnWaveCommand(int command, int row);
    void OnMouseMove(int x, int y);

    CAbpWaveDlg* m_page;
};
