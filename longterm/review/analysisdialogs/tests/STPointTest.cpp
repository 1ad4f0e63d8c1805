// The ST measuring points on the one-second beat strip: drag and key steps, their limits, what
// each step stores and reports, and the panel's lead choice.
#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisDialogs/DlgModifySTLine.h>

#include <HolterBase/EnvSingleton.h>

#include <QKeyEvent>
#include <QApplication>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

// Moves the base, J and measuring points of the ST segment and checks the limits, the stored
// values and the messages sent. SetStored puts the starting points into CEnvSingleton and must run
// before a PointFixture is built, since the window takes them over during its setup. A drag or key
// step then changes the active point, writes the ConfigST group and notifies the page, which a
// MessageSpy records. The base point counts milliseconds before the R wave, so moving it left
// increases its value.
void SetStored(int base, int measure, int j)
{
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    st.BasePoint = base;
    st.MeasuerPoint = measure;
    st.ThirdPoint = j;
    CEnvSingleton::Instance()->SaveCfgST(st);
}

SCfgST Stored()
{
    SCfgST st;
    CEnvSingleton::Instance()->GetCfgST(st);
    return st;
}

// A point window over a 12-lead 128 Hz case with one beat, 400 pixels a second.
struct PointFixture {
    // Declared before the window so that it is destroyed after it; the window keeps a pointer to
    // this page.
    MessageSpy page;
    CDlgModifySTPoint window;
    PointFixture()
    {
        WriteRecording(DataHome() / "st.DAT", 12, 128, 128 * 10);
        OpenCase(DataHome() / "st.DAT", 12, 128);
        // Sample 640 is 5 s at 128 Hz, the middle of the ten-second recording, so the strip has
        // signal on both sides of the beat.
        SetBeats({640});
        window.resize(600, 200);
        window.SetParamPage(&page);
        window.OnInitDialog();
        window.ComputeScale(4.0);  // 100 mm/s x 4 px/mm = 400 px a second
    }
};

}  // namespace

TEST(STPoint, MoveStPointKeepsEachPointWithinItsLimits)
{
    struct Case {
        const char* what;
        int point;
        int delta;
        SCfgST start;
        int base;
        int measure;
        int j;
    };
    SCfgST s;
    s.BasePoint = 100;
    s.MeasuerPoint = 160;
    s.ThirdPoint = 100;
    // A delta is a movement in time, so it is subtracted from the base point: 100 + 30 = 130 stops
    // at 112, and 100 - 95 = 5 stops at 12. J stays between 2 and the measuring point, which
    // itself stays between 2 and 250. When the measuring point moves below J, as in 160 - 80 = 80,
    // it takes J down with it.
    const Case cases[] = {
        {"base past 112", ST_POINT_BASE, -30, s, 112, 160, 100},
        {"base past 12", ST_POINT_BASE, 95, s, 12, 160, 100},
        {"J above the measuring point", ST_POINT_J, 90, s, 100, 160, 160},
        {"J below 2", ST_POINT_J, -200, s, 100, 160, 2},
        {"measuring point below J pulls J", ST_POINT_MEASURE, -80, s, 100, 80, 80},
        {"measuring point past 250", ST_POINT_MEASURE, 200, s, 100, 250, 100},
        {"measuring point past 2", ST_POINT_MEASURE, -300, s, 100, 2, 2},
    };
    for (const Case& c : cases) {
        SCfgST st = c.start;
        MoveStPoint(st, c.point, c.delta);
        EXPECT_EQ(st.BasePoint, c.base) << c.what;
        EXPECT_EQ(st.MeasuerPoint, c.measure) << c.what;
        EXPECT_EQ(st.ThirdPoint, c.j) << c.what;
    }
}

TEST(STPoint, OnePixelOfDragIsSevenMillisecondsAt128Hertz)
{
    SetStored(40, 160, 100);
    PointFixture f;
    EXPECT_EQ(f.window.WindowPixels(), 400);
    EXPECT_FLOAT_EQ(f.window.SamplesPerPixel(), 0.32f);
    f.window.SetActivePoint(ST_POINT_MEASURE);
    // A pixel covers only 0.32 samples, yet the point moves by one whole sample. That is 1000 /
    // 128 = 7.8125 ms, cut to 7, so 160 becomes 167.
    f.window.DragBy(1);
    EXPECT_EQ(f.window.Settings().MeasuerPoint, 167);
    f.window.SetActivePoint(ST_POINT_BASE);
    f.window.DragBy(-1);
    EXPECT_EQ(f.window.Settings().BasePoint, 47);
}

TEST(STPoint, EachStepStoresTheGroupAndReportsOnce)
{
    SetStored(110, 160, 100);
    PointFixture f;
    f.window.SetActivePoint(ST_POINT_BASE);
    f.window.DragBy(-1);  // 7 ms later... earlier: the base point grows past 112 and stops there
    EXPECT_EQ(f.window.Settings().BasePoint, 112);
    EXPECT_EQ(LabValue("ConfigST", "BasePoint"), "112");
    // A step that ends at a limit is still stored and reported.
    EXPECT_EQ(f.page.Count(WM_HOLTER_ST_POINTS_EDITED), 1);

    f.window.SetActivePoint(ST_POINT_MEASURE);
    // The eleven samples are converted as one sum: 85.9 ms, cut to 85. Converting them one by one
    // at 7 ms would give 77 and a measuring point of 83.
    f.window.DragBy(-11);  // -11 samples = -85 ms: 75, below the J point 100
    EXPECT_EQ(f.window.Settings().MeasuerPoint, 75);
    EXPECT_EQ(f.window.Settings().ThirdPoint, 75);
    // J was only pulled along, but it must be stored with the group; otherwise the stored J would
    // lie beyond the measuring point.
    EXPECT_EQ(Stored().ThirdPoint, 75);
    EXPECT_EQ(LabValue("ConfigST", "MeasuerPoint"), "75");
    EXPECT_EQ(f.page.Count(WM_HOLTER_ST_POINTS_EDITED), 2);

    f.window.SetActivePoint(ST_POINT_J);
    f.window.KeyStep(1);  // J may not pass the measuring point
    EXPECT_EQ(f.window.Settings().ThirdPoint, 75);
    // A key step is one millisecond, not one sample as in a drag.
    f.window.KeyStep(-1);
    EXPECT_EQ(f.window.Settings().ThirdPoint, 74);
    // Both key steps are counted, including the first, which left J where it was.
    EXPECT_EQ(f.page.Count(WM_HOLTER_ST_POINTS_EDITED), 4);
}

TEST(STPoint, ArrowKeysDoNothingBeforeAPointIsChosen)
{
    SetStored(40, 160, 100);
    PointFixture f;
    const std::string before = ReadFile(LabIni());
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // Sent directly to the window, so the test needs no keyboard focus and the key has been
    // handled when the call returns.
    QApplication::sendEvent(&f.window, &left);
    EXPECT_EQ(f.window.ActivePoint(), ST_POINT_NONE);
    EXPECT_EQ(f.window.Settings().BasePoint, 40);
    EXPECT_EQ(ReadFile(LabIni()), before);
    EXPECT_EQ(f.page.Count(WM_HOLTER_ST_POINTS_EDITED), 0);

    f.window.SetActivePoint(ST_POINT_BASE);
    QApplication::sendEvent(&f.window, &left);
    EXPECT_EQ(f.window.Settings().BasePoint, 41);  // left moves the base point away from R
    EXPECT_EQ(f.page.Count(WM_HOLTER_ST_POINTS_EDITED), 1);
}

TEST(STPanel, ThreeChannelCaseChoosesTheFirstChannelAndAllLeadsToggles)
{
    WriteRecording(DataHome() / "three.DAT", 3, 128, 128 * 10);
    OpenCase(DataHome() / "three.DAT", 3, 128);
    SetBeats({228, 356});
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    // Channel 7 is outside the three channels, so the panel must fall back to channel 0.
    ana.Channel1 = static_cast<EWaveType>(7);
    CEnvSingleton::Instance()->SetCfgAna(ana);
    MessageSpy dialog;
    CDlgModifySTLinePanel panel(&dialog);
    panel.resize(620, 260);
    panel.OnInitDialog();
    EXPECT_EQ(panel.SelectedLead(), 0);
    EXPECT_EQ(panel.PointWindow()->Leads(), std::vector<int>{0});
    EXPECT_EQ(panel.BeatCount(), 2);
    // Button 12 toggles all leads: the first press shows the three channels, the second returns to
    // the single lead chosen before.
    panel.OnLeadButton(12);
    EXPECT_EQ(panel.PointWindow()->Leads(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(panel.PointWindow()->WaveCount(), 3);
    panel.OnLeadButton(12);
    EXPECT_EQ(panel.PointWindow()->Leads(), std::vector<int>{0});
    panel.OnNextBeat();
    panel.OnNextBeat();  // stops at the beat count
    ProcessEvents();
    EXPECT_EQ(panel.BeatNo(), 2);
    // Must be fatal, since back() on an empty message list is undefined. A single message for two
    // presses shows that the press at the last beat selects nothing new.
    ASSERT_EQ(dialog.Count(WM_HOLTER_ST_BEAT_SELECT), 1);
    EXPECT_EQ(dialog.messages.back().lParam, 2);
    panel.show();
    SaveArtefact(panel, QStringLiteral("st_panel_16519"));
}
