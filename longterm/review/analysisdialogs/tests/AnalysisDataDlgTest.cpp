// The analysis data dialog: the analysis command (reuse of the stored results or a full
// analysis), the ST step buttons of the parameter page and the messages between the dialog,
// its children and the QRS browser page (the real panel, its calls recorded).
#include "AnalysisDialogsSupport.h"
#include "RstFixture.h"

#include <HolterPageParts/DlgQrs.h>
#include <HolterAnalysisDialogs/AnalysisTimeRange.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisDialogs/DlgModifySTLine.h>
#include <HolterAnalysisDialogs/DlgSetAnalyseTimeRange.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

using namespace analysistest;
namespace fs = std::filesystem;

namespace {

// Case actions that record what the analysis command does.
class RecordingActions : public CAnalysisCaseActions {
public:
    // By default the database holds analysis data and a run succeeds, so a test sets only what it
    // wants to differ.
    bool hasData = true;
    bool analysisSucceeds = true;
    int runs = 0;
    std::vector<SDiagnosisInfo> saved;
    std::vector<SDiagnosisInfo> marked;
    // Called after the run is counted and before its result is returned, so a test can look at the
    // files in the middle of an analysis.
    std::function<void()> duringAnalysis;

    bool HasAnalysisData(const SDiagnosisInfo&) override { return hasData; }
    void SaveDiagnosis(const SDiagnosisInfo& record) override { saved.push_back(record); }
    void MarkAnalysed(const SDiagnosisInfo& record) override { marked.push_back(record); }
    bool RunFullAnalysis() override
    {
        ++runs;
        if (duringAnalysis)
            duringAnalysis();
        return analysisSucceeds;
    }
};

// The case with a recording, beats and both result files: "RstOrg" written with the current
// settings, "Rst" with other result bytes (a later edit).
struct AnalysedCase {
    fs::path data = DataHome() / "case.DAT";
    fs::path rst = DataHome() / "case.DATRst";
    fs::path rstOrg = DataHome() / "case.DATRstOrg";
    SDiagnosisInfo info;

    AnalysedCase()
    {
        // One minute at 128 samples a second: 7680 frames of 12 leads.
        WriteRecording(data, 12, 128, 128 * 60);
        info = OpenCase(data, 12, 128);
        // The R peaks of the first three seconds, 128 samples apart, which makes them beats 1, 2
        // and 3.
        SetBeats({100, 228, 356});
        // The settings are stored as they are at this moment. A test that wants them to differ
        // from the stored ones must change them after constructing the case. The marks 'O' and 'E'
        // make the two files unequal, so a copy from one to the other shows.
        WriteFile(rstOrg, RstWithSettings(CurrentAnalysisSettings(), 'O'));
        WriteFile(rst, RstWithSettings(CurrentAnalysisSettings(), 'E'));
    }
};

}  // namespace

// The settings match those in "RstOrg" and the database has data, so the command goes back to the
// original results without a run. The files differ beforehand, so their equality afterwards shows
// that the edited "Rst" was replaced.
TEST(AnalysisCommand, UnchangedSettingsReuseTheStoredResults)
{
    AnalysedCase c;
    MessageSpy dialog;
    RecordingActions actions;
    CDlgParameter page(&dialog);
    page.SetCaseActions(&actions);
    page.SetDiagnosisInfo(c.info);
    page.OnInitDialog();
    page.OnCommand(IDC_PARAM_ANALYSE);
    // Posted messages reach the spy only when events are processed, so the counts below need this
    // call.
    ProcessEvents();
    EXPECT_EQ(actions.runs, 0);
    EXPECT_EQ(ReadFile(c.rst), ReadFile(c.rstOrg));
    EXPECT_EQ(dialog.Count(WM_HOLTER_CLOSE_TO_LIST), 1);
    ASSERT_EQ(actions.marked.size(), 1u);
    EXPECT_NE(actions.marked[0].Record.AnalysisTime, 0);
    EXPECT_EQ(actions.marked[0].Diagnosis1, "one");  // a reuse keeps the conclusions
}

// Each case breaks one condition for reuse and leaves the others as in the test above, so the run
// can be put down to that condition alone.
TEST(AnalysisCommand, ChangedSettingsRunOneFullAnalysis)
{
    struct Case {
        const char* what;
        // A null function stands for the case in which the settings stay and the database has no
        // data.
        std::function<void(CDlgParameter&)> change;
    };
    const Case cases[] = {
        {"J point 120",
         [](CDlgParameter&) {
             SCfgST st;
             CEnvSingleton::Instance()->GetCfgST(st);
             st.ThirdPoint = 120;
             CEnvSingleton::Instance()->SetCfgST(st);
         }},
        {"range set",
         [](CDlgParameter&) {
             SCfgAna ana;
             CEnvSingleton::Instance()->GetCfgAna(ana);
             ana.BeginSample = 1843200;
             CEnvSingleton::Instance()->SetCfgAna(ana);
         }},
        {"base point on the page", [](CDlgParameter& page) { page.OnCommand(IDC_PARAM_BASE_UP); }},
        {"no analysis data in the database", nullptr},
    };
    for (const Case& k : cases) {
        // The settings live in a singleton and would carry the previous case's change over. The
        // reset must come before AnalysedCase, which writes the current settings into the result
        // files.
        CEnvSingleton::Instance()->ResetConfihInfo();
        AnalysedCase c;
        MessageSpy dialog;
        RecordingActions actions;
        actions.hasData = k.change != nullptr;
        std::string rstSeen;
        // Reads "Rst" while the analysis is running; the text stays empty if the file is gone by
        // then.
        actions.duringAnalysis = [&] { rstSeen = ReadFile(c.rst); };
        CDlgParameter page(&dialog);
        page.SetCaseActions(&actions);
        page.SetDiagnosisInfo(c.info);
        page.OnInitDialog();
        // The change is made after the page is set up, so the command has to notice settings
        // altered while the page is open.
        if (k.change)
            k.change(page);
        page.OnAnalyse();
        ProcessEvents();
        EXPECT_EQ(actions.runs, 1) << k.what;
        ASSERT_EQ(actions.saved.size(), 1u) << k.what;
        // CaseInfo() fills all four texts, so empty ones here show that a full analysis drops the
        // old conclusions before it saves the record.
        EXPECT_TRUE(actions.saved[0].FreeText.empty() && actions.saved[0].Diagnosis1.empty() &&
                    actions.saved[0].Diagnosis2.empty() && actions.saved[0].Diagnosis3.empty())
            << k.what;
        EXPECT_EQ(dialog.Count(WM_HOLTER_BEFORE_REANALYSIS), 1) << k.what;
        EXPECT_EQ(dialog.Count(WM_HOLTER_CLOSE_TO_LIST), 1) << k.what;
        ASSERT_EQ(actions.marked.size(), 1u) << k.what;
        EXPECT_NE(actions.marked[0].Record.AnalysisTime, 0) << k.what;
        // The old results stay on disk while the analysis runs; the writer replaces them.
        EXPECT_FALSE(rstSeen.empty()) << k.what;
    }
}

// When the run fails, the results keep their bytes, the case is not marked as analysed and the
// dialog gets no request to close.
TEST(AnalysisCommand, AFailedAnalysisLeavesBothResultFilesInPlace)
{
    AnalysedCase c;
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    // Differs from the settings stored with the results, which forces a full analysis instead of a
    // reuse.
    st.ThirdPoint = 120;
    CEnvSingleton::Instance()->SetCfgST(st);
    const std::string rst = ReadFile(c.rst);
    const std::string rstOrg = ReadFile(c.rstOrg);
    MessageSpy dialog;
    RecordingActions actions;
    actions.analysisSucceeds = false;
    CDlgParameter page(&dialog);
    page.SetCaseActions(&actions);
    page.SetDiagnosisInfo(c.info);
    page.OnInitDialog();
    page.OnAnalyse();
    ProcessEvents();
    EXPECT_EQ(actions.runs, 1);
    EXPECT_EQ(ReadFile(c.rst), rst);
    EXPECT_EQ(ReadFile(c.rstOrg), rstOrg);
    EXPECT_EQ(dialog.Count(WM_HOLTER_CLOSE_TO_LIST), 0);
    EXPECT_TRUE(actions.marked.empty());
}

TEST(AnalysisCommand, ACaseThatMayNotBeEditedIsNotAnalysed)
{
    AnalysedCase c;
    // Opening the case sets client type 1, so this must follow the construction of AnalysedCase or
    // it would be overwritten.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    const std::string rst = ReadFile(c.rst);
    MessageSpy dialog;
    RecordingActions actions;
    // Missing data would otherwise force a full analysis, so zero runs can only come from the
    // editing ban.
    actions.hasData = false;
    CDlgParameter page(&dialog);
    page.SetCaseActions(&actions);
    page.SetDiagnosisInfo(c.info);
    page.OnInitDialog();
    QWidget* analyse = platform::ui::FindChildById(&page, IDC_PARAM_ANALYSE);
    ASSERT_NE(analyse, nullptr);
    // The page is never shown, so isVisible() would be false for every child. isVisibleTo() tells
    // whether the button itself was hidden.
    EXPECT_FALSE(analyse->isVisibleTo(&page));
    ProcessEvents();
    dialog.messages.clear();  // the set-up's lead choice
    // Calls the handler directly: hiding the button is not enough, the command must refuse as
    // well.
    page.OnAnalyse();
    ProcessEvents();
    EXPECT_EQ(actions.runs, 0);
    EXPECT_TRUE(actions.saved.empty());
    EXPECT_TRUE(actions.marked.empty());
    EXPECT_EQ(ReadFile(c.rst), rst);
    EXPECT_TRUE(dialog.messages.empty());
}

// Each row places a point where its button has no step left: the base point at 112 and 12, the
// measuring point at 250 and 2, the J point at 2 and 250.
TEST(ParameterPage, StepButtonsAtTheirLimitsWriteAndPostNothing)
{
    struct Case {
        int button;
        int base;
        int measure;
        int j;
    };
    const Case cases[] = {{IDC_PARAM_BASE_UP, 112, 160, 100},  {IDC_PARAM_BASE_DOWN, 12, 160, 100},
                          {IDC_PARAM_MEASURE_UP, 40, 250, 100}, {IDC_PARAM_MEASURE_DOWN, 40, 2, 2},
                          {IDC_PARAM_J_DOWN, 40, 160, 2},       {IDC_PARAM_J_UP, 40, 250, 250}};
    AnalysedCase c;
    for (const Case& k : cases) {
        SCfgST st;
        CEnvSingleton::Instance()->GetCfgST(st);
        st.BasePoint = k.base;
        st.MeasuerPoint = k.measure;
        st.ThirdPoint = k.j;
        // Stored before the page is created, so that the page starts from these values.
        CEnvSingleton::Instance()->SaveCfgST(st);
        MessageSpy dialog;
        CDlgParameter page(&dialog);
        page.OnInitDialog();
        ProcessEvents();
        // Drops what the set-up posted, so that only the button's messages remain.
        dialog.messages.clear();
        // The whole file is compared, so a change to any key in it is noticed, not just one to the
        // ST points.
        const std::string before = ReadFile(LabIni());
        page.OnCommand(k.button);
        ProcessEvents();
        EXPECT_EQ(ReadFile(LabIni()), before) << k.button;
        EXPECT_TRUE(dialog.messages.empty()) << k.button;
    }
}

TEST(ParameterPage, StepInsideTheLimitsSavesAndPostsOnce)
{
    AnalysedCase c;
    MessageSpy dialog;
    CDlgParameter page(&dialog);
    page.OnInitDialog();
    ProcessEvents();
    dialog.messages.clear();
    // The start value comes from the page, so the test holds for any base point that has room for
    // a step down.
    const int base = page.BasePoint();
    page.OnCommand(IDC_PARAM_BASE_DOWN);
    ProcessEvents();
    EXPECT_EQ(page.BasePoint(), base - 1);
    // The step must show in three places with the same value: on the page, in the ini file and in
    // the message's lParam.
    EXPECT_EQ(LabValue("ConfigST", "BasePoint"), std::to_string(base - 1));
    ASSERT_EQ(dialog.messages.size(), 1u);
    EXPECT_EQ(dialog.messages[0].id, WM_HOLTER_ST_BASE_POINT);
    EXPECT_EQ(dialog.messages[0].lParam, base - 1);
}

// Both points start at 160. The button takes the J point to 161, past the measuring point, while
// moving the measuring slider to 80 pulls the page's J point and its maximum down to 80.
TEST(ParameterPage, JPointButtonMayPassTheMeasuringPointButItsSliderMayNot)
{
    AnalysedCase c;
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    st.MeasuerPoint = 160;
    st.ThirdPoint = 160;
    CEnvSingleton::Instance()->SaveCfgST(st);
    MessageSpy dialog;
    CDlgParameter page(&dialog);
    page.OnInitDialog();
    page.OnCommand(IDC_PARAM_J_UP);
    EXPECT_EQ(page.JPoint(), 161);
    // The measuring-point slider moved below the J point lowers the J point on the page only.
    page.OnSliderMoved(IDC_PARAM_MEASURE_SLIDER, 80);
    EXPECT_EQ(page.MeasurePoint(), 80);
    EXPECT_EQ(page.JPoint(), 80);
    EXPECT_EQ(page.JPointMax(), 80);
    CEnvSingleton::Instance()->GetCfgST(st);
    EXPECT_EQ(st.MeasuerPoint, 80);
    // The stored J point is still the 161 the button wrote; the slider stored only the measuring
    // point.
    EXPECT_EQ(st.ThirdPoint, 161);
}

namespace {

// The real QRS browser page (the panel this library installs) with the operations called on it
// recorded on the way through.
class RecordedQrsPage : public IQrsBrowserPage {
public:
    // Takes ownership of the real page but not of the call list, which must outlive this object.
    RecordedQrsPage(std::unique_ptr<IQrsBrowserPage> page, std::vector<std::string>* calls)
        : m_page(std::move(page)), m_calls(calls)
    {
    }
    QWidget* Widget() override { return m_page->Widget(); }
    void ShowSamplePosition(int sample) override
    {
        // Recorded before the call is passed on, so the list keeps the order in which calls arrive
        // even if one leads to another.
        m_calls->push_back("show " + std::to_string(sample));
        m_page->ShowSamplePosition(sample);
    }
    void ReloadWaveFromFile() override
    {
        m_calls->push_back("reload");
        m_page->ReloadWaveFromFile();
    }
    void RefreshShownLeads() override
    {
        m_calls->push_back("leads");
        m_page->RefreshShownLeads();
    }
    void ClearFirstDisplaySwitch() override
    {
        m_calls->push_back("clear");
        m_page->ClearFirstDisplaySwitch();
    }

private:
    std::unique_ptr<IQrsBrowserPage> m_page;
    std::vector<std::string>* m_calls;
};

// The position the real page's panel holds, and how far its wave's selection lies from it (the
// wave selects the beat on the pixel column of the position).
std::pair<int, int> ShownPosition(IQrsBrowserPage* page)
{
    // A missing page, a widget of another class or a panel without a wave gives -1, -1, which
    // matches none of the expected positions.
    auto* panel = page != nullptr ? qobject_cast<CDlgQrs*>(page->Widget()) : nullptr;
    if (panel == nullptr || panel->Wave() == nullptr)
        return {-1, -1};
    return {panel->m_nPosition, std::abs(panel->Wave()->GetCurrentPosition() - panel->m_nPosition)};
}

}  // namespace

TEST(AnalysisDataDlg, ChildrenAndTheQrsPageFollowTheDialogMessages)
{
    AnalysedCase c;
    std::vector<std::string> calls;
    QrsBrowserPageFactory real;
    // The lambda holds `real` by reference. It runs when the dialog creates its page, and by then
    // `real` has received the earlier factory returned here.
    real = SetQrsBrowserPageFactory([&](QWidget* parent) {
        return std::make_unique<RecordedQrsPage>(real(parent), &calls);
    });
    ASSERT_TRUE(real) << "the library installs the QRS browser panel as the page";
    std::vector<std::pair<int, int>> shown;
    std::vector<std::string> seen;
    int rangeCursor = -1;
    int panelBeat = 0;
    int measure = 0;
    {
        // The inner scope destroys the dialog and its recorded page while `calls` still exists and
        // before the factory is put back.
        CDlgAnsData dialog;
        dialog.m_diagnosisInfo = c.info;
        const int code = RunModal(dialog, [&] {
            intptr_t result = 0;
            shown.push_back(ShownPosition(dialog.QrsPage()));
            // The beat number counts from 1, so 3 selects the beat at R 356.
            dialog.OnWindowMessage(WM_HOLTER_ST_BEAT_SELECT, 0, 3, result);
            shown.push_back(ShownPosition(dialog.QrsPage()));
            // 7680 is 60 * 128, the position just after the last frame of the one-minute
            // recording.
            dialog.OnWindowMessage(WM_HOLTER_QRS_JUMP_TIME, 7680, 0, result);
            shown.push_back(ShownPosition(dialog.QrsPage()));
            dialog.OnWindowMessage(WM_HOLTER_RECORDING_REWRITTEN, 0, 0, result);
            dialog.OnWindowMessage(WM_HOLTER_BEFORE_REANALYSIS, 0, 0, result);
            // 15359 is the last sample of the second minute at 128 samples a second, so it tests
            // the edge of a minute.
            dialog.OnWindowMessage(WM_HOLTER_SHOW_SPEED_GAIN, 15359, 0, result);
            rangeCursor = dialog.TimeRange()->CursorMinute();
            dialog.OnWindowMessage(WM_HOLTER_CUR_BEAT, 228, 0, result);
            panelBeat = dialog.STPanel()->BeatNo();
            dialog.OnWindowMessage(WM_HOLTER_ST_MEASURE_POINT, 0, 180, result);
            measure = dialog.STPanel()->PointWindow()->Settings().MeasuerPoint;
            // Copied before the resize and the close, so that calls they cause do not enter the
            // comparison.
            seen = calls;
            dialog.resize(1600, 900);
            ProcessEvents();
            SaveArtefact(dialog, QStringLiteral("analysis_data_16501"));
            // Posted, not handled at once, so that this step returns before the dialog closes.
            // Without it the loop would run until the guard in RunModal() ends it with -1.
            platform::ui::PostWindowMessage(&dialog, WM_HOLTER_CLOSE_TO_LIST, 0, 0);
        });
        EXPECT_EQ(code, platform::ui::IDOK);
    }
    // The factory is shared by the whole process, and the installed lambda refers to locals of
    // this test.
    SetQrsBrowserPageFactory(real);
    // Beat 0 when the dialog opens, then beat 3 (the third, R 356), the jump, the reload, the switch.
    const std::vector<std::string> expected{"show 100", "show 356", "show 7680", "reload", "clear"};
    // The set-up may make calls of its own first, so only the last five are compared. The size
    // check keeps the start of that range inside the list.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), seen.end() - static_cast<long>(expected.size())));
    // The panel's wave went where the dialog sent it.
    ASSERT_EQ(shown.size(), 3u);
    const int expectedShown[] = {100, 356, 7680};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, expectedShown[i]);
        EXPECT_LE(shown[i].second, 4) << expectedShown[i];
    }
    EXPECT_EQ(rangeCursor, CursorMinuteFromSample(15359, 128));
    // R 228 is the second beat, counted from 1.
    EXPECT_EQ(panelBeat, 2);
    EXPECT_EQ(measure, 180);
}
