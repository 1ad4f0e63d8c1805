// The text sweep of the beat and event review: the QRS browser's beat and region menus, the
// page scan's menu and its page, each under every shipped language file.
#include "ReviewFixture.h"
#include "SingleWaveFixture.h"

#include <HolterEvents/DlgAFCharts.h>
#include <HolterEvents/DlgAFMain.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterEvents/DlgPageScanFrame.h>
#include <HolterEvents/DlgPageScanWave.h>
#include <TextSweep.h>

#include <QElapsedTimer>
#include <QMenu>
#include <QThread>

namespace {

using holtertest::ShippedLanguage;

// Each case runs once per shipped language. The fixture owns the windows because they must outlive
// the test body and still go before the base fixture's own clean-up.
class TextSweep : public reviewtest::SmallCase, public testing::WithParamInterface<ShippedLanguage> {
protected:
    void TearDown() override
    {
        // Both windows were constructed with the base fixture's `parent` pointer. Left to the
        // member destructors, they would go only after SmallCase::TearDown has run.
        pageWave.reset();
        frame.reset();
        SmallCase::TearDown();
    }
    // A case of `minutes` with a beat every second and two user-defined beat and event types.
    void OpenBeatCase(int leads, int64_t minutes)
    {
        OpenCase(leads, 128, minutes * 60);
        // The last argument is the final sample index of the case: 2 minutes at 128 Hz give 2 * 60
        // * 128 - 1 = 15359.
        AddBeats(Regular(64, 128, static_cast<int>(minutes * 60 * 128) - 1));
        CEnvSingleton::Instance()->SetCustomTemplate({{3, "Wide"}});
        CEnvSingleton::Instance()->SetCustomEvent({{1, "Pain"}});
    }
    const char* Name() const { return GetParam().name; }

    std::unique_ptr<CDlgPageScanWave> pageWave;
    std::unique_ptr<CDlgPageScanFrame> frame;
};

TEST_P(TextSweep, QrsBrowserMenus)
{
    // The language is set before any window or menu is built. As the first local it is also
    // destroyed last, after the recorder and the menus.
    holtertest::ShippedLanguageScope language(GetParam().code);
    OpenBeatCase(3, 2);
    // Started after the case is set up but before the window is made, so it is in place while the
    // window and both menus are built.
    holtertest::TextLookupRecorder texts;
    CDlgShowQrs& w = MakeWave(756);
    std::unique_ptr<QMenu> beat = w.BuildBeatMenu();
    EXPECT_MENU_TEXTS(texts, *beat);
    holtertest::SaveMenuPictures(*beat, Name(), "qrs_browser_beat_menu");
    std::unique_ptr<QMenu> region = w.BuildRegionMenu();
    EXPECT_MENU_TEXTS(texts, *region);
    holtertest::SaveMenuPictures(*region, Name(), "qrs_browser_region_menu");
}

TEST_P(TextSweep, PageScanMenuAndPage)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    OpenBeatCase(3, 30);
    holtertest::TextLookupRecorder texts;
    parent = std::make_unique<reviewtest::MessageLog>();
    frame = std::make_unique<CDlgPageScanFrame>(parent.get());
    frame->resize(1400, 900);
    frame->Create(IDD_PAGE_SCAN, parent.get());
    frame->CreateSubWnd();
    frame->show();
    // Posted messages are delivered before the texts are read, so the sweep sees the page after
    // its creation work.
    DeliverPosted();
    // The play and paging buttons show pictures.
    EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(*frame, {29517, 29518, 29519, 29520}));
    // The cut texts are joined into one string and compared with an empty one, so a failure prints
    // the offending texts themselves.
    EXPECT_EQ(holtertest::LongTermCutTexts(*frame, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
        << "texts wider than their control";
    holtertest::SaveSweepPicture(*frame, Name(), "page_scan");

    // A separate wave window, not the one inside the frame. It gets its size before InitWave and
    // CalcScale, and its page is loaded before the menu is built.
    pageWave = std::make_unique<CDlgPageScanWave>(parent.get());
    pageWave->resize(1000, 600);
    pageWave->InitWave();
    pageWave->CalcScale();
    pageWave->LoadPage();
    std::unique_ptr<QMenu> menu = pageWave->BuildContextMenu();
    EXPECT_MENU_TEXTS(texts, *menu);
    holtertest::SaveMenuPictures(*menu, Name(), "page_scan_menu");
}

INSTANTIATE_TEST_SUITE_P(Shipped, TextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace

// ---- the single-event strips of a 12-lead case ----

namespace {

class StripTextSweep : public reviewtest::StripCase, public testing::WithParamInterface<holtertest::ShippedLanguage> {};

TEST_P(StripTextSweep, StripPanelAndItsMenusOnTwelveLeads)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    // The events go in before the panel is made, and the panel is opened for the same event type.
    OpenCase(12, 256, 60);
    AddRegular(EVENT_V_COUPLET, 3);
    holtertest::TextLookupRecorder texts;
    CDlgSingleWaveMain& panel = MakePanel(EVENT_V_COUPLET);
    DeliverPosted();
    // The paging arrows show pictures.
    EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(panel, {52810, 52811}));
    EXPECT_EQ(holtertest::LongTermCutTexts(panel, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
        << "texts wider than their control";
    holtertest::SaveSweepPicture(panel, GetParam().name, "event_strips");
    std::unique_ptr<QMenu> menu = View().BuildContextMenu();
    EXPECT_MENU_TEXTS(texts, *menu);
    holtertest::SaveMenuPictures(*menu, GetParam().name, "event_strips_menu");
    std::unique_ptr<QMenu> mode = panel.BuildModeMenu();
    // This menu is checked for its texts only; no picture of it is saved.
    EXPECT_MENU_TEXTS(texts, *mode);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StripTextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace

// ---- the AF page ----

namespace {

class AFTextSweep : public reviewtest::SmallCase, public testing::WithParamInterface<holtertest::ShippedLanguage> {
protected:
    void TearDown() override
    {
        page.reset();
        QElapsedTimer timer;
        timer.start();
        // Workers may still be running once the page is gone, so the base clean-up waits for their
        // count to reach 0. Events are processed between checks to keep work queued to this thread
        // moving, and the 20-second limit keeps a stuck worker from hanging the run.
        while (CDlgAFRRColorHis::RunningWorkers() != 0 && timer.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        SmallCase::TearDown();
    }
    std::unique_ptr<CDlgAFMain> page;
};

TEST_P(AFTextSweep, AFPageWithAnEpisode)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    OpenCase(3, 128, 10 * 60);
    // A step of 96 samples at 128 Hz is 0.75 s, which makes 80 beats a minute.
    AddBeats(Regular(64, 96, 10 * 60 * 128 - 1));
    SPVCEvent episode;
    episode.Type = EVENT_AF;
    // Positions are sample indexes: the episode runs from 7680 to 23040, minute 1 to minute 3 of
    // the ten, and is stored under its begin before the page is made.
    episode.Begin = 128 * 60;
    episode.End = 128 * 180;
    CHolterDataManager::GetInstance()->GetAFEventRst()->AddKey(episode.Begin, episode);
    holtertest::TextLookupRecorder texts;
    page = std::make_unique<CDlgAFMain>();
    page->resize(1200, 900);
    page->Create(IDD_AF_MAIN, nullptr);
    page->CreateSubWnd();
    page->show();
    DeliverPosted();
    // The QRS browser panel's play buttons show pictures.
    EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(*page, {6023, 6024}));
    EXPECT_EQ(holtertest::LongTermCutTexts(*page, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
        << "texts wider than their control";
    holtertest::SaveSweepPicture(*page, GetParam().name, "af_page");
}

INSTANTIATE_TEST_SUITE_P(Shipped, AFTextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace
