// The ST episode editor and the episode list: level and length rules, picker times, the rows,
// the check box rules, the polar plots and the edits through the engine.
#include "StFixture.h"

#include <HolterTemplates/Listdlg.h>
#include <HolterTemplates/STEpisode.h>

#include <HolterWidgets/UiText.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPainter>
#include <QTableWidget>

#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

namespace {

using namespace sttest;
using holter_ui::Text;

// Answers the editor with a function that fills its controls and confirms.
class EditorAnswers {
public:
    explicit EditorAnswers(std::function<void(STEpisode&)> fill)
    {
        m_previous = STEpisode::SetModalHook([this, fill](STEpisode& dialog) {
            ++opened;
            rows.push_back(dialog.m_nRowIndex);
            fill(dialog);
            return dialog.Result();
        });
    }
    ~EditorAnswers() { STEpisode::SetModalHook(m_previous); }
    int opened = 0;
    std::vector<int> rows;

private:
    STEpisode::ModalHook m_previous;
};

void SetLevel(STEpisode& dialog, const char* level)
{
    dialog.FindChildById<QLineEdit>(IDC_STEP_LEVEL)->setText(QString::fromLatin1(level));
}

void MovePicker(STEpisode& dialog, int id, int64_t ms)
{
    auto* picker = dialog.FindChildById<QDateTimeEdit>(id);
    picker->setDateTime(picker->dateTime().addMSecs(ms));
}

class StEpisode : public StCase {
protected:
    // The editor as the list opens it, run through OnOK once.
    struct Outcome {
        int result;
        SSTEvent event;
        QStringList messages;
    };
    Outcome Run(int mode, int row, const std::function<void(STEpisode&)>& fill)
    {
        reviewkit::MessageBoxAnswers answers;
        STEpisode dialog;
        dialog.m_nMode = mode;
        dialog.m_nRowIndex = row;
        dialog.m_nSampleRate = 256;
        EXPECT_TRUE(dialog.LoadHostLayout());
        dialog.OnInitDialog();
        fill(dialog);
        dialog.OnOK();
        Outcome out{dialog.Result(), dialog.m_event, {}};
        for (const auto& box : answers.shown)
            out.messages << box.text;
        return out;
    }

    CListdlg& MakeList(int width = 1250, int height = 520)
    {
        list.reset();
        page = std::make_unique<MessageLog>();
        page->resize(width, height);
        list = std::make_unique<CListdlg>(page.get());
        list->resize(width, height);
        list->OnInitDialog();
        return *list;
    }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << list->List()->item(row, c)->text();
        return cells;
    }
    QImage RenderPlot(bool frontal, const int16_t* levels) const
    {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        SCfgST cfg;
        CListdlg::PaintPolar(painter, CListdlg::PolarFigure(image.size(), frontal, levels, cfg));
        return image;
    }
    void TearDown() override
    {
        list.reset();
        page.reset();
        StCase::TearDown();
    }

    std::unique_ptr<MessageLog> page;
    std::unique_ptr<CListdlg> list;
};

// A 60-s three-lead 256-Hz recording: 92160 bytes, 15360 samples.
TEST_F(StEpisode, LevelsAreTenthsRoundedUpAndZeroIsRefused)
{
    OpenCase(3, 256, 60);
    AddRegularBeats(512, 256, 14848);
    struct Case {
        const char* level;
        bool accepted;
        int tenths;
        int type;
    };
    const Case cases[] = {
        {"0.0", false, 0, 0},      {"0.1", true, 1, 30},    {"-1.5", true, -15, 31},
        {"1.25", true, 13, 30},    {"-1.25", true, -12, 31}, {"-0.04", false, 0, 0},
        {"abc", false, 0, 0},
    };
    for (const Case& c : cases) {
        const Outcome out = Run(0, 0, [&](STEpisode& d) { SetLevel(d, c.level); });
        if (c.accepted) {
            EXPECT_EQ(out.result, platform::ui::IDOK) << c.level;
            EXPECT_TRUE(out.messages.isEmpty()) << c.level;
            EXPECT_EQ(out.event.STLevel, c.tenths) << c.level;
            EXPECT_EQ(out.event.Type, c.type) << c.level;
        } else {
            EXPECT_NE(out.result, platform::ui::IDOK) << c.level;
            EXPECT_EQ(out.messages, QStringList{Text(IDS_STEP_LEVEL_ZERO)}) << c.level;
        }
    }
}

TEST_F(StEpisode, TimesAreCheckedAgainstTheRecording)
{
    OpenCaseBytes(3, 256, 92160);
    AddRegularBeats(512, 256, 14848);
    // Episodes of lead 1 as references: rows 0..3.
    AddEpisode(1, EVENT_ST_ELEVATION, 1001, 15359, 20);  // ends on the last sample
    AddEpisode(1, EVENT_ST_ELEVATION, 2001, 15360, 20);  // one sample later
    AddEpisode(1, EVENT_ST_ELEVATION, 3001, 3000, 20);   // end before begin
    AddEpisode(1, EVENT_ST_DEPRESSION, 4001, 5120, -15);
    AddEpisode(1, EVENT_ST_ELEVATION, 6144, 7168, 10);
    struct Case {
        const char* name;
        int mode;
        int row;
        std::function<void(STEpisode&)> fill;
        unsigned refusal;  // 0: accepted
        int begin;
        int end;
    };
    const auto level = [](STEpisode& d) { SetLevel(d, "1.0"); };
    const Case cases[] = {
        {"end on the last sample", 1, 0, level, 0, 1001, 15359},
        {"end one sample later", 1, 1, level, IDS_STEP_END_AFTER_RECORDING, 0, 0},
        {"end before begin", 1, 2, level, IDS_STEP_END_BEFORE_BEGIN, 0, 0},
        // Only the end picker moves: the begin keeps its exact sample (not a beat, not a
        // whole millisecond).
        {"end moved", 1, 3, [&](STEpisode& d) { MovePicker(d, IDC_STEP_END, 2000); }, 0, 4001, 5120 + 512},
        {"begin before the start", 0, 0,
         [&](STEpisode& d) {
             level(d);
             MovePicker(d, IDC_STEP_BEGIN, -10000);
         },
         IDS_STEP_BEGIN_BEFORE_START, 0, 0},
        // A moved begin is put on the nearest beat.
        {"begin moved", 1, 4, [&](STEpisode& d) { MovePicker(d, IDC_STEP_BEGIN, 1100); }, 0, 6400, 7168},
    };
    for (const Case& c : cases) {
        const Outcome out = Run(c.mode, c.row, c.fill);
        if (c.refusal == 0) {
            EXPECT_EQ(out.result, platform::ui::IDOK) << c.name;
            EXPECT_TRUE(out.messages.isEmpty()) << c.name << " " << out.messages.join('|').toStdString();
            EXPECT_EQ(out.event.Begin, c.begin) << c.name;
            EXPECT_NEAR(out.event.End, c.end, 1) << c.name;
            EXPECT_EQ(out.event.Channel, 1) << c.name;
        } else {
            EXPECT_NE(out.result, platform::ui::IDOK) << c.name;
            EXPECT_EQ(out.messages, QStringList{Text(c.refusal)}) << c.name;
        }
    }
    // The edit mode shows the episode: its lead, its level with one decimal.
    STEpisode shown;
    shown.m_nMode = 1;
    shown.m_nRowIndex = 3;
    shown.m_nSampleRate = 256;
    ASSERT_TRUE(shown.LoadHostLayout());
    shown.OnInitDialog();
    EXPECT_EQ(shown.FindChildById<QComboBox>(IDC_STEP_LEAD)->currentIndex(), 1);
    EXPECT_EQ(shown.FindChildById<QLineEdit>(IDC_STEP_LEVEL)->text(), QStringLiteral("-1.5"));
    shown.resize(380, 280);
    reviewkit::GrabToPng(&shown, "st-episode-editor");
}

// With no episode at all, the untouched pickers of the add mode give the first two beats.
TEST_F(StEpisode, AddingWithoutEpisodesTakesTheShownTimes)
{
    OpenCase(3, 256, 60);
    AddRegularBeats(512, 256, 14848);
    const Outcome out = Run(0, 0, [](STEpisode& d) {
        SetLevel(d, "-2.0");
        d.FindChildById<QComboBox>(IDC_STEP_LEAD)->setCurrentIndex(2);
    });
    EXPECT_EQ(out.result, platform::ui::IDOK);
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_EQ(out.event.Begin, 512);
    EXPECT_EQ(out.event.End, 768);
    EXPECT_EQ(out.event.Channel, 2);
    EXPECT_EQ(out.event.Type, EVENT_ST_DEPRESSION);
}

TEST_F(StEpisode, RowsShowTheEpisodes)
{
    OpenCase(3, 256, 600);
    AddEpisode(0, EVENT_ST_ELEVATION, 256, 256 * 100, 25);
    AddEpisode(2, EVENT_ST_DEPRESSION, 1024, 1024 + 102, -15, -150);  // 0.4 s
    AddEpisode(0, EVENT_ST_ELEVATION, 20, 3600 * 256 + 61 * 256 + 20, 31);
    CListdlg& l = MakeList();
    ASSERT_EQ(l.RowCount(), 3);
    // Channel by channel, by begin within a channel.
    EXPECT_EQ(Row(0), (QStringList{"10:00:00", l.List()->item(0, 1)->text(), "3.10", "-", "01:01:01"}));
    EXPECT_EQ(Row(1), (QStringList{"10:00:01", l.List()->item(1, 1)->text(), "2.50", "-", "00:01:39"}));
    EXPECT_EQ(Row(2), (QStringList{"10:00:04", l.List()->item(2, 1)->text(), "-1.50", "-1.50", "00:00:01"}));
    EXPECT_NE(l.List()->item(0, 1)->text(), l.List()->item(2, 1)->text());

    // Checking every row one by one sets the all box; unchecking one clears it.
    auto* all = l.findChild<QCheckBox*>();
    ASSERT_NE(all, nullptr);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(all->isChecked());
        l.OnListClick(row, row == 1);
    }
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(l.AllChecked());
    l.OnListClick(1, false);
    EXPECT_FALSE(l.IsChecked(1));
    EXPECT_FALSE(all->isChecked());
    l.OnListClick(-1, false);
    EXPECT_FALSE(all->isChecked());
    l.OnCheckAll(true);
    EXPECT_TRUE(l.AllChecked());
    EXPECT_EQ(l.CurrentRow(), 2);
    l.OnCheckAll(false);
    EXPECT_FALSE(l.IsChecked(0) || l.IsChecked(1) || l.IsChecked(2));
    EXPECT_EQ(l.CurrentRow(), -1);
}

TEST_F(StEpisode, ClickingAnEpisodeShowsItsMinute)
{
    OpenCase(12, 256, 600);
    AddRegularBeats(256, 256, 256 * 590);
    AddMinutes({256, 256 * 60, 256 * 120, 256 * 180});
    AddEpisode(3, EVENT_ST_ELEVATION, 256 * 130, 256 * 200, 25);
    CListdlg& l = MakeList();
    std::vector<std::pair<int, int>> shown;
    l.onShowEpisode = [&](int minute, int r) { shown.emplace_back(minute, r); };
    l.OnListClick(0, false);
    EXPECT_EQ(l.PlotMinute(), 2);
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{2, 256 * 130}}));
    // A click on the check box shows nothing.
    l.OnListClick(0, true);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(StEpisode, PolarPlotsDrawLevelsWedgesAndThresholds)
{
    SCfgST cfg;  // Up 2 mm, Down -1 mm
    const QSize size(200, 200);
    int16_t levels[kHolterMaxLeads] = {60, 20, 10, 0, 15, 25, -10, 0, 0, 0, 0, 20};
    const SStPolarFigure frontal = CListdlg::PolarFigure(size, true, levels, cfg);
    EXPECT_EQ(frontal.radius, 75);
    ASSERT_EQ(frontal.data.size(), 6);
    // I beyond 5 mm lies on the outer ring, along 0 degrees; the zero leads at the centre.
    EXPECT_EQ(frontal.data[0], frontal.centre + QPoint(75, 0));
    EXPECT_EQ(frontal.data[1], frontal.centre);
    // The star: 2 mm along the lead directions, 1 mm opposite them, clockwise from 0 degrees.
    ASSERT_EQ(frontal.star.size(), 12);
    EXPECT_EQ(frontal.star[0], frontal.centre + QPoint(30, 0));    // I at 0
    EXPECT_EQ(frontal.star[1], frontal.centre + QPoint(13, 8));    // opposite of aVR at 330
    EXPECT_EQ(frontal.star[2], frontal.centre + QPoint(15, 26));   // II at 300
    EXPECT_EQ(frontal.star[3], frontal.centre + QPoint(0, 30));    // aVF at 270
    EXPECT_EQ(frontal.star[6], frontal.centre + QPoint(-15, 0));   // opposite of I at 180
    EXPECT_EQ(frontal.wedges.size(), 12u);
    const SStPolarFigure horizontal = CListdlg::PolarFigure(size, false, levels, cfg);
    // V1 -1 mm falls opposite its 240 degrees; V6 2 mm along 0 degrees.
    EXPECT_EQ(horizontal.data[0], horizontal.centre + QPoint(8, -13));
    EXPECT_EQ(horizontal.data[5], horizontal.centre + QPoint(30, 0));

    // Without a 12-lead beat: wedges and star only.
    for (bool plane : {true, false}) {
        const QImage twelve = RenderPlot(plane, levels);
        const QImage three = RenderPlot(plane, nullptr);
        EXPECT_GT(CountColour(twelve, QColor(15, 146, 14)), 0) << plane;
        EXPECT_EQ(CountColour(three, QColor(15, 146, 14)), 0) << plane;
        EXPECT_EQ(CountColour(three, QColor(0, 255, 0)), 0) << plane;
        EXPECT_GT(CountColour(three, QColor(0, 100, 0)), 0) << plane;
        EXPECT_GT(CountColour(three, QColor(255, 0, 0)), 0) << plane;
    }
}

TEST_F(StEpisode, AViewOnlyCaseOffersAndMakesNoEdit)
{
    OpenCase(3, 256, 600);
    AddRegularBeats(512, 256, 256 * 590);
    AddEpisode(0, EVENT_ST_ELEVATION, 1024, 4096, 25);
    CPatientManager::GetPatientInInstance()->SetClientType(0);
    CListdlg& l = MakeList();
    l.show();
    for (int id : {IDC_STLIST_ADD, IDC_STLIST_EDIT, IDC_STLIST_DELETE})
        EXPECT_TRUE(platform::ui::FindChildById<QWidget>(&l, id)->isHidden()) << id;
    EditorAnswers editor([](STEpisode& d) {
        SetLevel(d, "1.0");
        d.OnOK();
    });
    reviewkit::MessageBoxAnswers answers;
    l.OnCheckAll(true);
    l.OnAdd();
    l.OnEdit();
    l.OnDelete();
    EXPECT_EQ(editor.opened, 0);
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_EQ(Episodes(), (std::vector<std::vector<int>>{{0, 1024, 4096, 25}}));
}

TEST_F(StEpisode, EditsGoThroughTheEngine)
{
    OpenCase(3, 256, 600);
    AddRegularBeats(512, 256, 256 * 590);
    CListdlg& l = MakeList();
    for (int id : {IDC_STLIST_ADD, IDC_STLIST_EDIT, IDC_STLIST_DELETE})
        EXPECT_FALSE(platform::ui::FindChildById<QWidget>(&l, id)->isHidden()) << id;
    reviewkit::MessageBoxAnswers answers;
    // Nothing checked: edit and delete say so.
    l.OnEdit();
    l.OnDelete();
    EXPECT_EQ(answers.shown.size(), 2u);
    if (answers.shown.size() == 2u) {
        EXPECT_EQ(answers.shown[0].text, Text(IDS_STLIST_NONE_TO_EDIT));
        EXPECT_EQ(answers.shown[1].text, Text(IDS_STLIST_NONE_TO_DELETE));
        EXPECT_EQ(answers.shown[1].caption, Text(IDS_STLIST_CAPTION));
    }
    {
        // Added with no episode: the shown times.
        EditorAnswers editor([](STEpisode& d) {
            SetLevel(d, "1.5");
            d.OnOK();
        });
        l.OnAdd();
        EXPECT_EQ(editor.opened, 1);
    }
    ASSERT_EQ(l.RowCount(), 1);
    EXPECT_EQ(Episodes(), (std::vector<std::vector<int>>{{0, 512, 768, 15}}));

    // Two episodes of lead 0 checked; the first is moved after the second: the second is still
    // the one edited next, found again by its channel and begin.
    AddEpisode(0, EVENT_ST_ELEVATION, 2048, 4096, 20);
    l.FillList();
    l.OnCheckAll(true);
    {
        int call = 0;
        EditorAnswers editor([&](STEpisode& d) {
            if (call++ == 0) {
                MovePicker(d, IDC_STEP_BEGIN, 60000);  // 512 -> 15872
                MovePicker(d, IDC_STEP_END, 60000);
            } else {
                SetLevel(d, "-3.0");
            }
            d.OnOK();
        });
        l.OnEdit();
        EXPECT_EQ(editor.rows, (std::vector<int>{0, 0}));
    }
    EXPECT_EQ(Episodes(), (std::vector<std::vector<int>>{{0, 2048, 4096, -30}, {0, 15872, 15872 + 256, 15}}));
    EXPECT_FALSE(l.findChild<QCheckBox*>()->isChecked());

    // The exit button ends the round.
    l.OnCheckAll(true);
    {
        EditorAnswers editor([](STEpisode& d) { d.OnBnClickedModalExitBtn(); });
        l.OnEdit();
        EXPECT_EQ(editor.opened, 1);
    }

    // Delete asks first; Cancel keeps everything, OK deletes every checked episode.
    answers.shown.clear();
    {
        reviewkit::MessageBoxAnswers cancel(platform::ui::IDCANCEL);
        l.OnDelete();
        ASSERT_EQ(cancel.shown.size(), 1u);
        EXPECT_EQ(cancel.shown[0].text, Text(IDS_STLIST_CONFIRM_DELETE));
    }
    EXPECT_EQ(Episodes().size(), 2u);
    l.OnDelete();
    EXPECT_TRUE(Episodes().empty());
    EXPECT_EQ(l.RowCount(), 0);
}

TEST_F(StEpisode, ThePanelPicture)
{
    OpenCase(12, 256, 600);
    AddRegularBeats(256, 256, 256 * 590);
    int16_t levels[kHolterMaxLeads] = {15, 25, 10, -20, 5, 18, -12, -8, 4, 22, 30, 12};
    CHolterDataManager::GetInstance()->GetQrsRst()->RemoveKey(256 * 60);
    AddBeat(256 * 60, std::vector<int16_t>(std::begin(levels), std::end(levels)));
    AddMinutes({256, 256 * 60});
    AddEpisode(0, EVENT_ST_ELEVATION, 256 * 60, 256 * 200, 25);
    AddEpisode(6, EVENT_ST_DEPRESSION, 256 * 300, 256 * 420, -15, -150);
    CListdlg& l = MakeList();
    l.show();
    l.DrawFrontalPlot(1);
    l.DrawHorizontalPlot(1);
    const std::filesystem::path png = reviewkit::GrabToPng(&l, "st-episode-list");
    EXPECT_FALSE(png.empty());
    // The frontal plot shows the beat's polygon.
    const QImage grabbed(QString::fromStdString(png.string()));
    EXPECT_GT(CountColour(grabbed, QColor(15, 146, 14)), 0);
}

}  // namespace
