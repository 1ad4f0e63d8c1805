// The analysis data dialog of a freshly read long-term recording, shown after the pre-analysis
// and before the module window: CDlgAnsData (template 16501), full screen, with four children:
//   - the parameter page CDlgParameter (template 16500): ST measuring points, the two analysis
//     channels, the analysis settings dialog, lead correction and the analysis command, which
//     reuses the stored results when the settings are unchanged or runs the full analysis;
//   - the ST measuring panel (CDlgModifySTLinePanel), the analysis time range strip
//     (CDlgSetAnalyseTimeRange) and the QRS beat browser page.
// The dialog ends with IDOK once the analysis has run or the stored results were reused; the
// opener then finds an analysis time on the open case and opens the module window.
//
// The QRS beat browser belongs to the beat review; the dialog reaches it only through
// IQrsBrowserPage, made by the factory set with SetQrsBrowserPageFactory (without one the dialog
// holds an empty page in its place).
#pragma once

#include <HolterAnalysisDialogs/HolterAnalysisDialogsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <CaseRecords.h>
#include <HolterBase/EnvSettings.h>

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class CDlgModifySTLinePanel;
class CDlgSetAnalyseTimeRange;
class CProgressDlg;
class QComboBox;
class QLabel;
class QSlider;
template <class T> class CHolterMapData;
struct tagDecResult;

// Messages between the dialog and its children (WM_USER + n, decimal).
inline constexpr uint32_t WM_HOLTER_CUR_BEAT = 1125;
inline constexpr uint32_t WM_HOLTER_QRS_SCREEN_MODE = 1130;
inline constexpr uint32_t WM_HOLTER_ST_BEAT_SELECT = 1144;
inline constexpr uint32_t WM_HOLTER_ST_LEAD_CHANGED = 1145;
inline constexpr uint32_t WM_HOLTER_ST_BASE_POINT = 1146;
inline constexpr uint32_t WM_HOLTER_ST_MEASURE_POINT = 1147;
inline constexpr uint32_t WM_HOLTER_CLOSE_TO_LIST = 1148;
inline constexpr uint32_t WM_HOLTER_BEFORE_REANALYSIS = 1205;
inline constexpr uint32_t WM_HOLTER_SHOW_SPEED_GAIN = 1208;
inline constexpr uint32_t WM_HOLTER_RECORDING_REWRITTEN = 1214;
inline constexpr uint32_t WM_HOLTER_ST_J_POINT = 1215;
inline constexpr uint32_t WM_HOLTER_ST_POINTS_EDITED = 1217;
inline constexpr uint32_t WM_HOLTER_QRS_JUMP_TIME = 1220;

inline constexpr unsigned IDD_ANALYSIS_DATA = 16501;
inline constexpr unsigned IDD_ANALYSIS_PARAMETER = 16500;
inline constexpr int IDC_PARAM_DEFAULTS = 16001;
inline constexpr int IDC_PARAM_ANALYSE = 16002;
inline constexpr int IDC_PARAM_SETTINGS = 16037;
inline constexpr int IDC_PARAM_LEAD_CORRECTION = 16063;
inline constexpr int IDC_PARAM_BASE_SLIDER = 16042;
inline constexpr int IDC_PARAM_MEASURE_SLIDER = 16043;
inline constexpr int IDC_PARAM_J_SLIDER = 16516;
inline constexpr int IDC_PARAM_BASE_DOWN = 16054;
inline constexpr int IDC_PARAM_BASE_UP = 16055;
inline constexpr int IDC_PARAM_MEASURE_DOWN = 16057;
inline constexpr int IDC_PARAM_MEASURE_UP = 16056;
inline constexpr int IDC_PARAM_J_DOWN = 16514;
inline constexpr int IDC_PARAM_J_UP = 16515;
inline constexpr int IDC_PARAM_BASE_VALUE = 16047;
inline constexpr int IDC_PARAM_MEASURE_VALUE = 16046;
inline constexpr int IDC_PARAM_J_VALUE = 16517;
inline constexpr int IDC_PARAM_CHANNEL1 = 16032;
inline constexpr int IDC_PARAM_CHANNEL2 = 16033;

// The operations of the QRS beat browser page that the analysis data dialog uses.
class HOLTERVIEW_EXPORT IQrsBrowserPage {
public:
    virtual ~IQrsBrowserPage();
    // The page's window (a child of the dialog).
    virtual QWidget* Widget() = 0;
    // Shows a sample position: selects the beat there when it is on screen, else reloads the
    // wave centred on it; the position is remembered.
    virtual void ShowSamplePosition(int sample) = 0;
    // The wave window reads its wave from the recording file again and repaints.
    virtual void ReloadWaveFromFile() = 0;
    // The wave window takes the shown-lead list from the settings again and reloads.
    virtual void RefreshShownLeads() = 0;
    // Clears the first display switch (the page's and its wave window's copy).
    virtual void ClearFirstDisplaySwitch() = 0;
};
// Makes the page as a child of `parent` with its first mode byte 0 and its second 1 (its wave
// window then reports the sample at its middle with message 1208 to `parent`).
using QrsBrowserPageFactory = std::function<std::unique_ptr<IQrsBrowserPage>(QWidget* parent)>;
// Sets the factory (empty: the empty stand-in page); returns the previous one.
HOLTERVIEW_EXPORT QrsBrowserPageFactory SetQrsBrowserPageFactory(QrsBrowserPageFactory factory);

// What the analysis command does with the case beyond the settings and the result files: the
// case database, the case record and the full analysis. The default works on the open case,
// its database and CHolterAnalyseManager.
// Texts of a failed full analysis.
inline constexpr unsigned IDS_ANALYSIS_NO_LIBRARY = 15590;
inline constexpr unsigned IDS_ANALYSIS_NO_BEATS = 15591;
inline constexpr unsigned IDS_ANALYSIS_WRITE_FAILED = 15592;
inline constexpr unsigned IDS_ANALYSIS_CANCELLED = 15593;
inline constexpr unsigned IDS_ANALYSIS_FAILED_CAPTION = 126;

class HOLTERVIEW_EXPORT CAnalysisCaseActions {
public:
    virtual ~CAnalysisCaseActions();
    // The case database holds analysis data for the examination id.
    virtual bool HasAnalysisData(const SDiagnosisInfo& record);
    // CPatientManager::SaveDiagnosisInfo.
    virtual void SaveDiagnosis(const SDiagnosisInfo& record);
    // CPatientManager::SetDiagnosisInfo and SetAnalCheck(record, true).
    virtual void MarkAnalysed(const SDiagnosisInfo& record);
    // All analysis steps, then the result files written ("Rst" and "RstOrg" replaced only by
    // a complete new file). True when both ran; otherwise the user is told why (no algorithm
    // library, no beat found, cancelled by the user, result files not written) and the result
    // files stay as they were.
    virtual bool RunFullAnalysis();
    // The stored results made the working results again (the unedited result file copied over
    // the result file): read them into the module's containers.
    virtual void RestoreStoredResults();
    // The module window's save of the user's edits: the result files written
    // (ExecuteRstFileOperation(RST_FILE_WRITE) of the analysis manager).
    virtual void SaveEditedResults();
    // The open case's temporary beat file removed (the module window's last step).
    virtual void DeleteTempFile();
    // The module window's question on closing: true when the working results are those last
    // saved (CHolterRstFileReadAndWrite::CheckRstFileSameFileNormal: "Rst" written afresh and
    // compared with "RstOrg"); false asks the user.
    virtual bool ResultsUnchanged();
    // The module window after the user declined to save: the result file made the last saved
    // results again (CHolterRstFileReadAndWrite::CopyOrg2Rst, undoing the write of the question).
    virtual void RestoreSavedResultFile();
    // The patient page stored a corrected start time of the open case (`begin`, ms stamp):
    // nothing here; a module that keeps the case's times of its own takes it.
    virtual void BeginTimeChanged(int64_t begin);
};

// The case actions of the module that runs the review (the older module fills them with its
// data controller; none: the actions above over the analysis manager). Pages with actions of
// their own (SetCaseActions) keep them. Not owned; returns the previous ones.
HOLTERVIEW_EXPORT CAnalysisCaseActions* SetModuleCaseActions(CAnalysisCaseActions* actions);
// The module's case actions, or null.
HOLTERVIEW_EXPORT CAnalysisCaseActions* ModuleCaseActions();

class HOLTERVIEW_EXPORT CDlgParameter : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // `dialog` receives the page's messages (the analysis data dialog); it is also the parent.
    explicit CDlgParameter(QWidget* dialog);
    ~CDlgParameter() override;

    // The case record copy, set by the dialog right after the page is made.
    void SetDiagnosisInfo(const SDiagnosisInfo& info) { m_diagnosisInfo = info; }
    const SDiagnosisInfo& DiagnosisInfo() const { return m_diagnosisInfo; }
    // Replaces the case actions (tests); null restores the default. Not owned.
    void SetCaseActions(CAnalysisCaseActions* actions);

    // Set-up: captions, buttons, sliders, the channel boxes and the first lead choice.
    void OnInitDialog();
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Commands (also reached by the controls).
    void OnCommand(int id);
    // A slider moved to `position` (16042, 16043, 16516).
    void OnSliderMoved(int id, int position);
    // Channel box 16032 or 16033 selected `index`.
    void OnLeadChoice(int id, int index);
    // The analysis command (16002). Refused on a case that may not be edited (client type 0).
    void OnAnalyse();
    // Lead correction commands 34548..34563. Refused on a case that may not be edited and on a
    // recording without 12 leads.
    void OnLeadCorrection(int command);
    // Shows the lead-correction menu at the cursor.
    void ShowLeadCorrectionMenu();

    int BasePoint() const { return m_nBasePoint; }
    int MeasurePoint() const { return m_nMeasurePoint; }
    int JPoint() const { return m_nJPoint; }
    int JPointMax() const { return m_nJPointMax; }
    int BeatNo() const { return m_nBeatNo; }
    // The result of the last lead correction (ELeadCorrectionResult), 1 before any.
    int LastLeadCorrection() const { return m_nLastCorrection; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class EStPoint { Base, Measure, J };
    void InitButtons();
    void InitSliders();
    void InitChannels();
    void SetStPoint(EStPoint point, int value, bool moveSlider);
    void SetMeasureFromSlider(int value);
    void ShowValue(int staticId, int value);
    void MoveSlider(int sliderId, int value);
    void OnDefaults();
    void OnSettingsDialog();
    void OnBeatStep(int delta);
    void ApplyShownLeads(const SCfgAna& ana);
    bool ReuseStoredResults();
    void ReAnalyse();
    void Finish();
    void Post(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool MayEdit() const;
    CAnalysisCaseActions& Actions();

    QWidget* m_pDialog = nullptr;
    int m_nBasePoint = 40;
    int m_nMeasurePoint = 160;
    int m_nJPoint = 100;
    int m_nJPointMax = 250;
    int m_nBeatNo = 1;
    int m_nBeatCount = 0;
    bool m_bUpdating = false;  // sliders being moved by the page itself
    SDiagnosisInfo m_diagnosisInfo;
    CHolterMapData<tagDecResult>* m_pQrsRst = nullptr;
    CAnalysisCaseActions m_defaultActions;
    CAnalysisCaseActions* m_pActions = nullptr;
    QPointer<CProgressDlg> m_pProgress;
    int m_nLastCorrection = 1;
};

class HOLTERVIEW_EXPORT CDlgAnsData : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgAnsData(QWidget* parent = nullptr);
    ~CDlgAnsData() override;

    // The case record, filled by the opener before DoModal.
    SDiagnosisInfo m_diagnosisInfo;

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgParameter* ParameterPage() const { return m_pParameter; }
    CDlgModifySTLinePanel* STPanel() const { return m_pSTPanel; }
    CDlgSetAnalyseTimeRange* TimeRange() const { return m_pTimeRange; }
    IQrsBrowserPage* QrsPage() const { return m_pQrsPage.get(); }

private:
    QRect PlacementRect() const;
    void PlaceChildren();
    void ShowBeat(int index);

    CDlgParameter* m_pParameter = nullptr;
    CDlgModifySTLinePanel* m_pSTPanel = nullptr;
    CDlgSetAnalyseTimeRange* m_pTimeRange = nullptr;
    std::unique_ptr<IQrsBrowserPage> m_pQrsPage;
    CHolterMapData<tagDecResult>* m_pQrsRst = nullptr;
    bool m_bInited = false;
    bool m_bQrsFullScreen = false;
};
