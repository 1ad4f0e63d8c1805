// The text sweep of the template and event-edit pages: the template page with its tiles, the
// event edit page and its mode menu, and the tiles' menus of the template, event-edit and
// segment pages, each under every shipped language file.
#include "TilesFixture.h"

#include <HolterTemplates/DlgEventEditMain.h>
#include <HolterTemplates/DlgEventEditWave.h>
#include <HolterTemplates/DlgTemplate.h>
#include <HolterTemplates/TemplateSubDlg.h>
#include <TextSweep.h>

#include <HolterPageParts/SegmentSubDlg.h>

#include <QMenu>

#include <gtest/gtest.h>

using namespace holter_templates;

namespace {

constexpr int kSweepRate = 128;

// Each test runs once per shipped language, with GetParam() giving its code and name. The fixture
// opens the case and owns the pages, while the test body switches the language and makes the
// checks.
class TileTextSweep : public tilestest::TileCase, public testing::WithParamInterface<holtertest::ShippedLanguage> {
protected:
    void TearDown() override
    {
        // The pages go before the base fixture's teardown. As members they would otherwise live
        // until the fixture's destructor, which runs after it.
        templates.reset();
        eventEdit.reset();
        TileCase::TearDown();
    }
    const char* Name() const { return GetParam().name; }
    // Two minutes of beats with V beats among them and V couplets as events.
    void OpenBeatCase()
    {
        OpenCase(kSweepRate, 120);
        std::vector<std::pair<int, int>> beats = Regular(kSweepRate, kSweepRate / 2, 230);
        // The second of each pair is the beat type. Indexes 10, 30, 50 and so on become V before
        // the whole list is handed to AddBeats.
        for (size_t k = 10; k < beats.size(); k += 20)
            beats[k].second = TEMPLATE_V;
        AddBeats(beats);
        HolterEventMap* map = CHolterDataManager::GetInstance()->GetEventRst();
        // The key goes in with an empty list. The events are then added through the pointer
        // FindKey fills in, so the lookup has to follow AddKey.
        map->AddKey(EVENT_V_COUPLET, CHolterVectorData<SPVCEvent>{});
        CHolterVectorData<SPVCEvent>* list = nullptr;
        map->FindKey(EVENT_V_COUPLET, &list);
        for (int i = 0; i < 5; ++i) {
            SPVCEvent e;
            e.Type = EVENT_V_COUPLET;
            // Each couplet lasts one second and starts three seconds after the one before, so none
            // overlap: i = 0 covers samples 256 to 384, i = 4 covers 1792 to 1920.
            e.Begin = (2 + 3 * i) * kSweepRate;
            e.End = e.Begin + kSweepRate;
            e.HeartRate = 72;
            list->Add(e);
        }
        CEnvSingleton::Instance()->SetCustomTemplate({{3, "Wide"}});
    }

    // Held here rather than in the test body, so TearDown still destroys a page when an ASSERT
    // leaves the test early.
    std::unique_ptr<CDlgTemplate> templates;
    std::unique_ptr<CDlgEventEditMain> eventEdit;
};

TEST_P(TileTextSweep, TemplatePageAndItsTileMenus)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    OpenBeatCase();
    // Starts before the page is built, so that lookups made during construction fall within its
    // life.
    holtertest::TextLookupRecorder texts;
    templates = std::make_unique<CDlgTemplate>();
    templates->resize(1200, 700);
    templates->CreateSubWnd();
    templates->show();
    tilestest::DeliverPosted();
    // The wave strip's play buttons (6023, 6024) show arrows.
    EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(*templates, {6023, 6024}));
    // Joining the offending texts and comparing with an empty string makes a failure print them.
    EXPECT_EQ(holtertest::LongTermCutTexts(*templates, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
        << "texts wider than their control";
    holtertest::SaveSweepPicture(*templates, Name(), "template_page");
    for (int type : {TEMPLATE_N, TEMPLATE_V, TEMPLATE_A}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(holtertest::BlankMenuItems(CTemplateSubDlg::ContextMenuItems(type)).join(QLatin1Char(' ')).toStdString(),
                  "")
            << "template tile menu items without a caption";
    }
    // Checked last, so lookups made while building the tile menus count as well.
    EXPECT_NO_TEXT_MISSES(texts);
}

TEST_P(TileTextSweep, EventEditPageItsModeMenuAndTheTileMenus)
{
    holtertest::ShippedLanguageScope language(GetParam().code);
    OpenBeatCase();
    holtertest::TextLookupRecorder texts;
    eventEdit = std::make_unique<CDlgEventEditMain>();
    // The event type is set before the layout is loaded and the page initialised, and matches the
    // couplets stored by OpenBeatCase. OnInitDialog is called directly because the page is shown
    // without a modal loop.
    eventEdit->SetEventType(EVENT_V_COUPLET);
    ASSERT_TRUE(eventEdit->LoadHostLayout());
    eventEdit->OnInitDialog();
    eventEdit->resize(1400, 900);
    eventEdit->show();
    tilestest::DeliverPosted();
    EXPECT_FALSE(eventEdit->GetTitle().trimmed().isEmpty());
    // The paging buttons show pictures.
    EXPECT_WINDOW_TEXTS(texts, holtertest::LongTermBlankControls(*eventEdit, {IDC_EDIT_PAGE_UP, IDC_EDIT_PAGE_DOWN}));
    EXPECT_EQ(holtertest::LongTermCutTexts(*eventEdit, GetParam()).join(QLatin1Char(' ')).toStdString(), "")
        << "texts wider than their control";
    holtertest::SaveSweepPicture(*eventEdit, Name(), "event_edit_page");
    // The test owns this menu, which is destroyed when the body ends, while the page that built it
    // still exists.
    std::unique_ptr<QMenu> mode = eventEdit->BuildModeMenu();
    EXPECT_MENU_TEXTS(texts, *mode);
    holtertest::SaveMenuPictures(*mode, Name(), "event_edit_mode_menu");
    // The tiles of the event edit page (mode 1) and of the segment page (mode 2).
    const std::pair<int, bool> modes[] = {{1, false}, {2, false}, {2, true}};
    for (const auto& [tileMode, segment] : modes) {
        SCOPED_TRACE(tileMode);
        EXPECT_EQ(holtertest::BlankMenuItems(CSegmentSubDlg::ContextMenuItems(tileMode, EVENT_V_COUPLET, segment))
                      .join(QLatin1Char(' '))
                      .toStdString(),
                  "")
            << "tile menu items without a caption";
    }
    EXPECT_NO_TEXT_MISSES(texts);
}

// LanguageName supplies the suffix that tells the runs of each test apart.
INSTANTIATE_TEST_SUITE_P(Shipped, TileTextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);

}  // namespace
