// The QRS browser panel and the modal QRS review as real windows offscreen on small cases.
#include "ReviewFixture.h"

#include <HolterPageParts/DlgModuleQRS.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterHost/RecordingCopy.h>
#include <HolterReport/PrintFrame.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/IniReadWrite.h>
#include <HolterBase/LanguageLocale.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QApplication>
#include <RecorderCards.h>

#include <QComboBox>
#include <QPrinter>
#include <QProcess>
#include <QSlider>
#include <QTimer>

namespace {

using namespace reviewtest;
using namespace holter_review;

// Expected captions are looked up by resource id, so the tests hold no literal text of their own
// to keep in step with the resources.
QString QrsText(unsigned id)
{
    return QString::fromStdString(CLoadStringFromRc::LoadRcString(id));
}

// No default printer: the print range is measured on the A4 stand-in page.
class NoPrinter {
public:
    // SetPrinterSource returns the source it replaces. It is kept here and put back by the
    // destructor, so the empty source lasts only as long as this object and must be alive while a
    // print range is measured.
    NoPrinter() : m_previous(platform::ui::SetPrinterSource([] { return std::unique_ptr<QPrinter>(); })) {}
    ~NoPrinter() { platform::ui::SetPrinterSource(m_previous); }

private:
    platform::ui::PrinterSource m_previous;
};

// The print preview on the screen, if any.
CPreviewPrint* ShownPreview()
{
    // Hidden previews are passed over, so one that has been closed but not yet destroyed is not
    // returned. With several on the screen, the first in Qt's list wins.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(top); shown != nullptr && shown->isVisible())
            return shown;
    return nullptr;
}

// The page count pdfinfo reads from a PDF file; -1 when it reads none.
int PdfPageCount(const std::filesystem::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without pdfinfo gives -1 after at most 60 seconds, as a failed run does.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.section(':', 1).trimmed().toInt();
    return -1;
}

// Fixture that holds one panel on a host window which records the messages it receives. Tests call
// OpenCase first, then MakePanel, and drive the panel by calling its handlers directly instead of
// simulating input.
class QrsPanel : public SmallCase {
protected:
    void SetUp() override
    {
        // The settings files live in the data folder and the ini folder (the report ini among
        // them); a fresh test home has neither, and the ini writers never create a folder.
        std::string data;
        CEnvSingleton::Instance()->GetFilePath(data);
        if (!data.empty())
            std::filesystem::create_directories(data);
        std::string reportIni;
        // The path of the report ini is needed before the base set-up runs. A failure here leaves
        // SetUp at once, and the test body is then not run.
        ASSERT_EQ(CIniReadWrite::GetIniFile(reportIni, INI_REPORT), 0);
        std::filesystem::create_directories(std::filesystem::path(reportIni).parent_path());
        SmallCase::SetUp();
    }
    void TearDown() override
    {
        // The panel is built on the host window and goes first. Were the host destroyed before it,
        // Qt's parent-child ownership could delete the panel while the unique_ptr still held it.
        panel.reset();
        host.reset();
        SmallCase::TearDown();
    }

    // Replaces the host and builds a panel of the given size on it. The mode is set before Create,
    // so that creation already sees it, and the size is applied again afterwards in case loading
    // the layout changed it.
    CDlgQrs& MakePanel(int mode = 0, int width = 1000, int height = 400)
    {
        host = std::make_unique<MessageLog>();
        host->resize(width, height);
        panel = std::make_unique<CDlgQrs>(host.get());
        panel->m_nMode = mode;
        panel->resize(width, height);
        EXPECT_TRUE(panel->Create(IDD_QRS_PANEL, host.get()));
        panel->resize(width, height);
        return *panel;
    }

    // Declared before the panel, so that member destruction, which runs in reverse order, also
    // removes the panel first.
    std::unique_ptr<MessageLog> host;
    std::unique_ptr<CDlgQrs> panel;
};

TEST(QrsPanelPeriod, SliderPositionsGiveThePlayPeriods)
{
    // Two straight lines meet at position 5. Below it the period is 1000 - 99 * p, so 4 gives 604;
    // from 5 on it is 100 - 18 * (p - 5), so 10 gives 10. Position 5 belongs to the fast line and
    // gives 100, not 505.
    const int expected[] = {1000, 901, 802, 703, 604, 100, 82, 64, 46, 28, 10};
    for (int p = 0; p <= 10; ++p)
        EXPECT_EQ(CDlgQrs::PlayPeriodOf(p), expected[p]) << p;
}

TEST_F(QrsPanel, PlayDirectionsSwitchWithOneClickAndASliderMoveRestartsTheTimer)
{
    OpenCase(3, 128, 600);
    AddBeats(Regular(64, 100, 600 * 128 - 64));
    CDlgQrs& p = MakePanel();
    // A new panel starts at the middle position, whose period is 100 ms. The timer interval
    // checked below comes from this value.
    EXPECT_EQ(p.Slider()->value(), 5);
    EXPECT_EQ(p.GetPlayPeriod(), 100);

    p.OnAutoPlayRight();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.PlayDirection(), 1);
    EXPECT_TRUE(p.PlayTimer()->isActive());
    EXPECT_EQ(p.PlayTimer()->interval(), 100);

    // Back while forward runs: one click switches.
    p.OnAutoPlayLeft();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.PlayDirection(), -1);
    EXPECT_TRUE(p.PlayTimer()->isActive());
    // Switching direction must also release the other button, or both would look pressed.
    EXPECT_EQ(p.Button(IDC_QRS_PLAY_FORWARD)->GetCheck(), 0);

    // A move while playing restarts the timer with the new period.
    p.Slider()->setValue(4);
    // Setting the value is enough to reach the timer: position 4 gives 604 ms. The direction must
    // survive the restart, here still backwards.
    EXPECT_TRUE(p.PlayTimer()->isActive());
    EXPECT_EQ(p.PlayTimer()->interval(), 604);
    EXPECT_EQ(p.PlayDirection(), -1);

    // The same button again stops.
    p.OnAutoPlayLeft();
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.PlayDirection(), 0);
    EXPECT_FALSE(p.PlayTimer()->isActive());

    // The wave's end of play stops the panel.
    p.OnAutoPlayRight();
    intptr_t result = -1;
    // The message is handed straight to the handler, so the stop can be checked at once with no
    // event loop running.
    p.OnWindowMessage(WM_HOLTER_AUTOPLAY_END, 0, 0, result);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.PlayDirection(), 0);
    EXPECT_FALSE(p.PlayTimer()->isActive());
}

TEST_F(QrsPanel, SpeedIndexFourDraws100mmWithNoRowAndARowChoiceWritesOnlyTheSpeed)
{
    OpenCase(12, 128, 600);
    // Saved before the panel is made and then applied explicitly. This speed can be stored and
    // drawn, but the box has only four rows, none of them for it, so the selection becomes -1
    // while the paper speed is still 100.
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_100, WAVE_GAIN_20);
    CDlgQrs& p = MakePanel();
    p.ApplyShowSpeedAndGain();
    EXPECT_EQ(p.SpeedBox()->currentIndex(), -1);
    EXPECT_EQ(p.SpeedBox()->count(), 4);
    EXPECT_EQ(p.GainBox()->currentIndex(), WAVE_GAIN_20);
    EXPECT_FLOAT_EQ(p.Wave()->GetWaveInfo().PaperSpeed, 100.0f);

    p.SpeedBox()->setCurrentIndex(3);
    // The handler is called with the same row as the box, because QComboBox emits activated only
    // for a choice made by the user. The outcome therefore does not depend on which signal is
    // connected.
    p.OnSpeedChanged(3);
    EXPECT_FLOAT_EQ(p.Wave()->GetWaveInfo().PaperSpeed, 50.0f);
    // Both variables start at the NONE values, so the checks below can pass only if the getter
    // really filled them in.
    EWavePSpeed speed = WAVE_SPEED_NONE;
    EWaveGain gain = WAVE_GAIN_NONE;
    CEnvSingleton::Instance()->GetShowSpeedAndGain(speed, gain);
    EXPECT_EQ(speed, WAVE_SPEED_50);
    // The gain saved at the start must still be there: a choice in the speed box may not overwrite
    // it. The gain change below is checked the same way against the speed.
    EXPECT_EQ(gain, WAVE_GAIN_20);

    p.OnGainChanged(2);
    EXPECT_FLOAT_EQ(p.Wave()->GetWaveInfo().GainFactor, 0.5f);
    CEnvSingleton::Instance()->GetShowSpeedAndGain(speed, gain);
    EXPECT_EQ(speed, WAVE_SPEED_50);
    EXPECT_EQ(gain, WAVE_GAIN_5);
    // The environment singleton outlives this test, so speed and gain are set to 25 mm/s and 10
    // mm/mV for the tests that follow.
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, WAVE_GAIN_10);
}

TEST_F(QrsPanel, PrintOrientationFollowsTheTwelveLeadDirectionAndThePageCountIsNotAnswered)
{
    OpenCase(3, 128, 600);
    CDlgQrs& p = MakePanel();
    struct Case {
        const char* direction;
        intptr_t orientation;
    };
    for (const Case& c : {Case{"0", DMORIENT_LANDSCAPE}, Case{"1", DMORIENT_PORTRAIT}}) {
        // Writing the ini is not enough by itself: UpdatePrintSetting has to reload it before the
        // panel is asked, or the answer would come from the previous direction.
        ASSERT_EQ(CIniReadWrite::SaveString("PrintSet", "12Lead_direction", c.direction, INI_REPORT), 0);
        CEnvSingleton::Instance()->UpdatePrintSetting();
        intptr_t result = -1;
        // The return value says that the message was handled, and the orientation travels in
        // result. Starting result at -1 keeps an untouched value from passing as an answer.
        EXPECT_TRUE(p.OnWindowMessage(WM_HOLTER_PRINT_PREPAREDC, 0, 0, result));
        EXPECT_EQ(result, c.orientation) << c.direction;
    }
    intptr_t result = -1;
    EXPECT_FALSE(p.OnWindowMessage(WM_HOLTER_PRINT_PREPARE, 0, 0, result));
    // Landscape is put back both in the file and in the loaded settings, since both outlive the
    // test.
    ASSERT_EQ(CIniReadWrite::SaveString("PrintSet", "12Lead_direction", "0", INI_REPORT), 0);
    CEnvSingleton::Instance()->UpdatePrintSetting();
}

TEST_F(QrsPanel, PrintRangeOnTheA4StandInFollowsTheSpeedWhilePending)
{
    OpenCase(3, 128, 600);
    NoPrinter none;
    CDlgQrs& p = MakePanel();
    // 300 dots per inch, written as 10 / 254 inch per millimetre, make about 11.81 pixels per
    // millimetre.
    const float pixelsPerMm = 300.0f * 10.0f / 254.0f;
    // The long side of an A4 page at 300 dpi is 3508 pixels. Taking 5 mm off at either end leaves
    // 3389 after truncation.
    const int width = static_cast<int>(3508.0f - pixelsPerMm * 5.0f * 2.0f);
    const auto expected = [&](float speed) {
        // Paper width divided by the pixels one sample takes. At 25 mm/s and 128 Hz a sample takes
        // about 2.307 pixels, so 3389 pixels hold 1469 samples; at 50 mm/s they hold 734.
        return static_cast<int>(static_cast<float>(width) / (speed * pixelsPerMm / 128.0f));
    };
    EXPECT_EQ(p.PrintRangeSamples(25.0f), expected(25.0f));
    EXPECT_EQ(p.PrintRangeSamples(50.0f), expected(50.0f));

    p.OnPrint();
    // The first press only arms the print and shows the range on the wave. Segment and caliper are
    // disabled meanwhile, since they would compete for the same mouse actions.
    ASSERT_TRUE(p.IsPrintPending());
    EXPECT_TRUE(p.Wave()->IsPrintRangeMode());
    EXPECT_FALSE(p.Button(IDC_QRS_SEGMENT)->isEnabled());
    EXPECT_FALSE(p.Button(IDC_QRS_MEASURE)->isEnabled());
    // The painter shows the range in whole millimetres of samples.
    const auto shownWidth = [&](int samples) {
        const CDrawMultiWave& painter = p.Wave()->Painter();
        return static_cast<int>((samples / painter.GetSamplesPerMM()) * painter.GetSizePerMM().cx);
    };
    const RECT at25 = p.Wave()->Painter().GetPrintRegion();
    EXPECT_EQ(at25.right - at25.left, shownWidth(expected(25.0f)));
    // A speed change while pending recomputes the range for the new speed.
    p.SpeedBox()->setCurrentIndex(WAVE_SPEED_50);
    p.OnSpeedChanged(WAVE_SPEED_50);
    const RECT at50 = p.Wave()->Painter().GetPrintRegion();
    EXPECT_TRUE(p.Wave()->IsPrintRangeMode());
    EXPECT_EQ(at50.right - at50.left, shownWidth(expected(50.0f)));
    // Guards against a region simply left over from 25 mm/s, which the comparison above might not
    // reveal if the two expected widths happened to agree.
    EXPECT_NE(at50.right - at50.left, at25.right - at25.left);
    // The strip a page prints starts where the shown range starts, never below 0.
    EXPECT_EQ(p.PrintStartSample(), std::max(0, p.Wave()->Painter().GetBeginDrawPos()));
    EXPECT_GE(p.PrintStartSample(), 0);

    // The caliper does nothing while a print is pending; the segment button neither.
    p.OnMeasure();
    EXPECT_FALSE(p.Wave()->IsMeasureMode());
    // Called directly because a disabled button stops only clicks. The handler itself must refuse
    // as well.
    p.OnSegment();
    EXPECT_FALSE(p.IsSegmentPending());
    // The print button again cancels.
    p.OnPrint();
    EXPECT_FALSE(p.IsPrintPending());
    EXPECT_FALSE(p.Wave()->IsPrintRangeMode());
    EXPECT_TRUE(p.Button(IDC_QRS_SEGMENT)->isEnabled());
    // The speed chosen above was also saved as the display setting, so 25 mm/s is stored again for
    // later tests.
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, WAVE_GAIN_NONE);
}

TEST_F(QrsPanel, DoubleClickGoesToTheHostOnlyWithNothingPending)
{
    OpenCase(3, 128, 600);
    CDlgQrs& p = MakePanel();
    intptr_t result = 0;
    p.OnWindowMessage(WM_HOLTER_QRS_DBLCLK, 0, 0, result);
    // The panel posts the double click, so the host's log shows it only after the queue has been
    // delivered.
    DeliverPosted();
    EXPECT_EQ(host->Count(WM_HOLTER_QRS_DBLCLK), 1);

    // A pending print: the preview opens on the PDF printer and the click stays in the panel.
    const std::filesystem::path pdf = folder / "strip.pdf";
    const std::string pdfName = pdf.string();
    // The lambda owns a copy of the file name, because the source may be called at any later time
    // until the previous one is put back at the end of the test.
    const auto previous =
        platform::ui::SetPrinterSource([pdfName] { return platform::ui::PdfPrinter(pdfName.c_str()); });
    p.OnPrint();
    ASSERT_TRUE(p.IsPrintPending());
    p.OnWindowMessage(WM_HOLTER_QRS_DBLCLK, 0, 0, result);
    DeliverPosted();
    EXPECT_EQ(host->Count(WM_HOLTER_QRS_DBLCLK), 1);
    // Opening the preview uses up the pending state, so a further double click would go to the
    // host again. The range on the wave stays until the preview ends.
    EXPECT_FALSE(p.IsPrintPending());
    CPreviewPrint* preview = ShownPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 1u);
    EXPECT_FALSE(preview->PageImage().isNull());
    // GrabToPng returns the path it wrote, and its parent folder is used again so that the preview
    // picture lands beside the panel picture.
    preview->PageImage().save(QString::fromStdString((reviewkit::GrabToPng(&p, "qrs-panel-print").parent_path() /
                                                      "qrs-panel-print-preview.png")
                                                         .string()));
    // Printing from the preview writes the one page; the print ends preview and range.
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    preview->OnPreviewPrint();
    CPrintFrame::SetPrintDialogHook(previousHook);
    DeliverPosted();
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_FALSE(p.Wave()->IsPrintRangeMode());

    // Again, and this time closing the preview ends the wave's range.
    p.OnPrint();
    ASSERT_TRUE(p.IsPrintPending());
    p.OnWindowMessage(WM_HOLTER_QRS_DBLCLK, 0, 0, result);
    DeliverPosted();
    // The preview is looked up afresh, because the first one ended with its print and the old
    // pointer may no longer be valid.
    preview = ShownPreview();
    ASSERT_NE(preview, nullptr);
    preview->OnPreviewClose();
    DeliverPosted();
    EXPECT_FALSE(p.Wave()->IsPrintRangeMode());
    EXPECT_EQ(host->Count(WM_HOLTER_QRS_DBLCLK), 1);
    platform::ui::SetPrinterSource(previous);
}

TEST_F(QrsPanel, RelaysTheWavesReportsToTheHost)
{
    OpenCase(3, 128, 600);
    CDlgQrs& p = MakePanel();
    intptr_t result = 0;
    p.OnWindowMessage(holter_review::WM_HOLTER_CUR_BEAT, 1234, 0, result);
    p.OnWindowMessage(holter_review::WM_HOLTER_SHOW_SPEED_GAIN, 77, 0, result);
    p.OnWindowMessage(WM_HOLTER_EVENT_INSERTED, 5, 0, result);
    EXPECT_EQ(p.m_nPosition, 1234);
    // These two are counted before the queue is delivered, which shows that they reach the host
    // synchronously. The inserted event is posted and must still be missing at this point.
    EXPECT_EQ(host->Count(holter_review::WM_HOLTER_CUR_BEAT), 1);
    EXPECT_EQ(host->Count(holter_review::WM_HOLTER_SHOW_SPEED_GAIN), 1);
    EXPECT_EQ(host->Count(WM_HOLTER_EVENT_INSERTED), 0);  // posted
    DeliverPosted();
    EXPECT_EQ(host->Count(WM_HOLTER_EVENT_INSERTED), 1);

    p.OnScreenMode();
    EXPECT_TRUE(p.IsEnlarged());
    ASSERT_EQ(host->Count(holter_review::WM_HOLTER_QRS_SCREEN_MODE), 1);
    p.OnScreenMode();
    // Each log entry pairs a message id with its parameter. The second call leaves the enlarged
    // view, and its message carries 1.
    EXPECT_EQ(host->messages.back(), (std::pair<uint32_t, int64_t>{holter_review::WM_HOLTER_QRS_SCREEN_MODE, 1}));
    reviewkit::GrabToPng(&p, "qrs-panel");
}

TEST_F(QrsPanel, ViewOnlyCaseHidesTheSegmentButton)
{
    OpenCase(3, 128, 600);
    // Set after the case is open and before the panel is made, so the panel finds the view-only
    // type while it is being created.
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    CDlgQrs& p = MakePanel();
    // isHidden asks about the button itself, whereas isVisible would also depend on whether the
    // parent windows are shown.
    EXPECT_TRUE(p.Button(IDC_QRS_SEGMENT)->isHidden());
    EXPECT_FALSE(p.Button(IDC_QRS_PRINT)->isHidden());
    EXPECT_TRUE(p.Button(IDC_QRS_LEADS)->isHidden());  // not a twelve-lead recording
}

// ---- the modal review ----

class ModuleQrs : public SmallCase {};

TEST_F(ModuleQrs, ActivityModeShowsAllLeadsWithoutPlayControlsAndItsSegmentButtonDeletesTheCase)
{
    OpenCase(12, 128, 600);
    AddBeats(Regular(64, 100, 600 * 128 - 64));
    MessageLog notify;
    CDlgModuleQRS review;
    review.m_bActivityMode = true;
    // The review keeps a plain pointer to this window. The window is declared first and so
    // outlives the review.
    review.m_hNotifyWnd = &notify;
    int code = -1;
    // DoModal blocks, so the checks are queued beforehand and run inside its event loop. The
    // review is the timer's context object, so the call is dropped if the review is destroyed
    // first.
    QTimer::singleShot(0, &review, [&] {
        CDlgQrs* p = review.Panel();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->m_bActivityMode);
        EXPECT_EQ(p->Wave()->GetShownLeads().size(), 12u);
        for (int id : {IDC_QRS_PLAY_BACK, IDC_QRS_PLAY_FORWARD, IDC_QRS_SLIDER, IDC_QRS_SLOW, IDC_QRS_FAST, IDC_QRS_SCREEN})
            EXPECT_TRUE(platform::ui::FindChildById(p, id)->isHidden()) << id;
        EXPECT_EQ(p->Button(IDC_QRS_PRINT)->GetCaption(), QrsText(7046));
        EXPECT_EQ(p->Button(IDC_QRS_SEGMENT)->GetCaption(), QrsText(7047));
        EXPECT_EQ(review.GetTitle(), QrsText(7049));
        EXPECT_EQ(p->y(), kModuleQrsTitleBand);
        reviewkit::GrabToPng(&review, "qrs-review-activity");
        // In activity mode this button marks nothing on the wave: it sends the delete request to
        // the notify window and ends the review, so DoModal returns IDCANCEL.
        p->OnSegment();
    });
    code = review.DoModal();
    EXPECT_EQ(code, platform::ui::IDCANCEL);
    EXPECT_EQ(notify.Count(holter_review::WM_HOLTER_DELETE_CASE_FILE), 1);
}

TEST_F(ModuleQrs, EndsWithOkOnADoubleClickOrAClose)
{
    OpenCase(3, 128, 600);
    AddBeats(Regular(64, 100, 600 * 128 - 64));
    for (const bool byClose : {false, true}) {
        CDlgModuleQRS review;
        // Sample 3064 is the beat at 64 + 100 * 30, so the review opens on a real beat.
        review.m_nStartPos = 3064;
        QTimer::singleShot(0, &review, [&] {
            CDlgQrs* p = review.Panel();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_nMode, 3);
            EXPECT_TRUE(p->IsEnlarged());
            EXPECT_TRUE(p->Button(IDC_QRS_SCREEN)->isHidden());
            EXPECT_EQ(p->m_nPosition, 3064);
            EXPECT_EQ(review.GetTitle(), QrsText(7045));
            if (!byClose)
                reviewkit::GrabToPng(&review, "qrs-review");
            if (byClose) {
                review.close();
            } else {
                intptr_t result = 0;
                // In the review nothing is pending, so the double click goes on to the dialog and
                // ends it. Closing the window takes the other branch, and both must give the same
                // code.
                p->OnWindowMessage(WM_HOLTER_QRS_DBLCLK, 0, 0, result);
            }
        });
        EXPECT_EQ(review.DoModal(), platform::ui::IDOK) << byClose;
    }
}

TEST_F(ModuleQrs, TemplateClassSetsTheEnginesSubTemplateFlagForTheReviewOnly)
{
    OpenCase(3, 128, 600);
    AddBeats(Regular(64, 100, 600 * 128 - 64));
    CDlgModuleQRS review;
    review.m_bSubTemplate = true;
    review.m_templateType = TEMPLATE_V;
    bool flagDuring = false;
    QTimer::singleShot(0, &review, [&] {
        // Read while the modal loop runs, the only time the flag may be set. The review object
        // still exists at the last check, so the flag must be cleared by the end of the modal run
        // and not by the destructor.
        flagDuring = CHolterDataGetSingleton::GetInstance()->GetSubTemplateChangeRFlag();
        review.close();
    });
    EXPECT_EQ(review.DoModal(), platform::ui::IDOK);
    EXPECT_TRUE(flagDuring);
    EXPECT_FALSE(CHolterDataGetSingleton::GetInstance()->GetSubTemplateChangeRFlag());
}

// The QRS check after a card copy: the recording of an ini card copied into a new case folder opens
// in the activity review; its segment button asks the owner to delete the case and ends the
// check with IDCANCEL. The review itself deletes nothing: the files are the owner's to remove.
TEST_F(ModuleQrs, QrsCheckOfACopiedCardRecordingAsksItsOwnerToDeleteTheCase)
{
    const std::filesystem::path card = folder / "card";
    const std::filesystem::path caseFolder = folder / "Holter File" / "P100";
    std::filesystem::create_directories(caseFolder);
    ASSERT_TRUE(recorder_cards::BuildIniCard3(card));
    SDiagnosisInfo info;
    info.Record.DeviceType = 0;
    info.Record.LeadType = 3;
    info.Record.SampleRate = 256;
    info.Record.ADGain = 200;
    info.Record.BeginRecordTime = reviewkit::BeginTime();
    CRecordingCopy copy;
    copy.SetFilePath(card / "VELMORAECG.DAT", caseFolder / "P100.DAT");
    copy.SetDiagnosisInfo(info);
    ASSERT_EQ(copy.Run(), kCardCopyDone);
    // The copy works on its own record of the case, so the result is read back before the path is
    // pointed at the copied file. Opening the old info would miss whatever the copy filled in.
    info = copy.GetDiagnosisInfo();
    info.Record.DataFilePath = (caseFolder / "P100.DAT").string();
    // The client type lives in a shared patient object, and another test in these suites sets it
    // to 0, so it is set explicitly before the case is opened.
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);

    MessageLog owner;
    int shownLeads = 0;
    bool activity = false;
    // The dialog is created inside RunRecordingQrsCheck and cannot be named here. The timer
    // therefore has no context object, and the dialog is found as the active modal widget once its
    // loop runs.
    QTimer::singleShot(0, [&] {
        auto* check = qobject_cast<CDlgModuleQRS*>(QApplication::activeModalWidget());
        ASSERT_NE(check, nullptr);
        CDlgQrs* p = check->Panel();
        ASSERT_NE(p, nullptr);
        activity = p->m_bActivityMode;
        // Copied into locals because the dialog belongs to the function under test and is out of
        // reach after it returns.
        shownLeads = static_cast<int>(p->Wave()->GetShownLeads().size());
        EXPECT_EQ(check->GetTitle(), QrsText(7049));
        reviewkit::GrabToPng(check, "qrs-check-card");
        p->OnSegment();
    });
    EXPECT_EQ(RunRecordingQrsCheck(&owner), platform::ui::IDCANCEL);
    EXPECT_TRUE(activity);
    EXPECT_EQ(shownLeads, 3);
    EXPECT_EQ(owner.Count(holter_review::WM_HOLTER_DELETE_CASE_FILE), 1);
    EXPECT_TRUE(std::filesystem::exists(caseFolder / "P100.DAT"));
    EXPECT_TRUE(std::filesystem::exists(caseFolder / "P100.Evt"));
}

// A review of one template class changes only what the engine collects (the beats moving in and
// out of the class); the step commands still go from beat to beat whatever the beats' types.
TEST_F(ModuleQrs, StepCommandsInATemplateClassReviewGoFromBeatToBeat)
{
    OpenCase(3, 128, 600);
    std::vector<Beat> beats;
    // The types alternate: even i is N and odd i is V. Beat 31 at sample 3164 is therefore V, with
    // an N beat 100 samples to either side.
    for (int r = 64, i = 0; r <= 600 * 128 - 64; r += 100, ++i)
        beats.push_back({r, i % 2 == 0 ? TEMPLATE_N : TEMPLATE_V});
    AddBeats(beats);
    const int start = 64 + 100 * 31;  // a V beat
    CDlgModuleQRS review;
    review.m_bSubTemplate = true;
    review.m_templateType = TEMPLATE_V;
    review.m_nStartPos = start;
    std::vector<int> forward;
    std::vector<int> backward;
    QTimer::singleShot(0, &review, [&] {
        CDlgQrs* p = review.Panel();
        ASSERT_NE(p, nullptr);
        CDlgShowQrs* w = p->Wave();
        int x = 0;
        // Asks the painter for the column of the start beat; a press and release on that column is
        // a click that selects it. The steps below need this selection as their starting point.
        ASSERT_TRUE(w->Painter().FindRWave(x, start));
        w->OnLButtonDown(QPoint(x, 100));
        w->OnLButtonUp(QPoint(x, 100));
        ASSERT_EQ(w->Painter().GetCurSelPos(), start);
        for (int i = 0; i < 3; ++i) {
            w->OnStepBeat(false);
            // From 3164 the steps must reach 3264, 3364 and 3464. Stepping within the V class
            // would give 3364, 3564 and 3764 instead.
            forward.push_back(p->m_nPosition);
        }
        for (int i = 0; i < 3; ++i) {
            w->OnStepBeat(true);
            backward.push_back(p->m_nPosition);
        }
        review.close();
    });
    EXPECT_EQ(review.DoModal(), platform::ui::IDOK);
    EXPECT_EQ(forward, (std::vector<int>{start + 100, start + 200, start + 300}));
    EXPECT_EQ(backward, (std::vector<int>{start + 200, start + 100, start}));
}

}  // namespace

namespace {

// The analysis data dialog's QRS page is the panel in report-centre mode.
TEST_F(QrsPanel, AnalysisDataDialogShowsTheRealPanel)
{
    OpenCase(3, 128, 600);
    AddBeats(Regular(64, 100, 600 * 128 - 64));
    CDlgAnsData dialog;
    // The layout must be loaded before OnInitDialog. The dialog is driven by hand here, without
    // DoModal, so both calls are made explicitly and in this order.
    ASSERT_TRUE(dialog.LoadHostLayout());
    dialog.OnInitDialog();
    ASSERT_NE(dialog.QrsPage(), nullptr);
    // The cast yields null for any other widget, so the check after it proves that the page holds
    // the panel class itself.
    auto* page = qobject_cast<CDlgQrs*>(dialog.QrsPage()->Widget());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->m_bReportCentre);
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_TRUE(page->IsInitialised());
    // Sample 7664 is the beat at 64 + 100 * 76. The position has to arrive both in the panel's
    // field and in the wave below it.
    dialog.QrsPage()->ShowSamplePosition(7664);
    EXPECT_EQ(page->m_nPosition, 7664);
    EXPECT_EQ(page->Wave()->GetCurrentPosition(), 7664);
    dialog.resize(1400, 860);
    reviewkit::GrabToPng(&dialog, "analysis-data-qrs-page");
}

}  // namespace
