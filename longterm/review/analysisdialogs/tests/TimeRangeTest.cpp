// The analysis time range strip: the recording's length, clicks on the track, the range
// buttons and the cursor from a sample position.
#include "AnalysisDialogsSupport.h"

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterAnalysisDialogs/DlgSetAnalyseTimeRange.h>

#include <HolterBase/EnvSingleton.h>

#include <QMouseEvent>
#include <QApplication>

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

// Exercises the time strip as a widget, from mouse press to message and configuration. Click
// delivers a left press synchronously, so its effects can be checked on the next line. The strip
// derives the recorded length from the file size, turns a click on its track into a cursor minute,
// and asks the dialog to jump to that sample. The begin button then copies the cursor into the
// analysis range held by CEnvSingleton. The recording and the case must therefore be in place
// before OnInitDialog.
void Click(QWidget& widget, int x, int y)
{
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

}  // namespace

TEST(TimeRange, RecordingOfTenAndAHalfHoursIsBlackUpToMinute631)
{
    const auto data = DataHome() / "long.DAT";
    WriteRecording(data, 3, 128, int64_t{37801} * 128);
    OpenCase(data, 3, 128);
    MessageSpy dialog;
    CDlgSetAnalyseTimeRange strip(&dialog);
    strip.resize(1640, 50);
    strip.OnInitDialog();
    EXPECT_EQ(strip.LengthMinutes(), 631);
    EXPECT_EQ(strip.BeginMinute(), 0);
    // With no range stored, the strip covers the whole recording.
    EXPECT_EQ(strip.EndMinute(), 631);
    const QRect track = strip.TrackRect();
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge that
    // the minute calculation yields.
    EXPECT_EQ(strip.RecordedRect().right() + 1,
              static_cast<int>(631 * strip.PixelsPerMinute() + static_cast<float>(track.left())));
    EXPECT_LT(strip.RecordedRect().right(), track.right());
    strip.show();
    SaveArtefact(strip, QStringLiteral("time_range_16535"));
}

TEST(TimeRange, AClickAsksForItsMinuteAndTheBeginButtonKeepsItInMemoryOnly)
{
    const auto data = DataHome() / "fast.DAT";
    WriteRecording(data, 3, 256, int64_t{256} * 60 * 5);  // the strip takes the length from the file
    OpenCase(data, 3, 256);
    MessageSpy dialog;
    CDlgSetAnalyseTimeRange strip(&dialog);
    // The track gets 1440 pixels, one for each minute of a day, and the rest is 110 pixels on
    // either side.
    strip.resize(90 + 20 + 1440 + 20 + 90, 50);  // one pixel a minute
    strip.OnInitDialog();
    // Fatal because the click below uses pixels as minutes; with another scale its expected values
    // would be meaningless.
    ASSERT_FLOAT_EQ(strip.PixelsPerMinute(), 1.0f);
    const std::string before = ReadFile(LabIni());
    strip.OnBeginButton();  // no cursor yet: nothing
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    // -1 marks a range start that is not set, unlike 0, which is the first sample.
    EXPECT_EQ(ana.BeginSample, -1);

    Click(strip, strip.TrackRect().left() + 120, strip.TrackRect().center().y());
    ASSERT_EQ(dialog.Count(WM_HOLTER_QRS_JUMP_TIME), 1);
    // 120 pixels are minute 120, and 120 * 60 * 256 = 1843200 samples. The click is not limited to
    // the five recorded minutes.
    EXPECT_EQ(dialog.messages.back().wParam, 1843200u);
    EXPECT_EQ(strip.CursorMinute(), 120);
    strip.OnBeginButton();
    CEnvSingleton::Instance()->GetCfgAna(ana);
    EXPECT_EQ(ana.BeginSample, 1843200);
    EXPECT_EQ(strip.BeginMinute(), 120);
    EXPECT_EQ(ReadFile(LabIni()), before);

    Click(strip, strip.TrackRect().left() - 5, strip.TrackRect().center().y());  // outside: nothing
    EXPECT_EQ(dialog.Count(WM_HOLTER_QRS_JUMP_TIME), 1);
}

TEST(TimeRange, CursorFromSampleRoundsSecondsUp)
{
    // No recording with this name is written: placing the cursor needs only the sampling rate of
    // the case.
    OpenCase(DataHome() / "none.DAT", 12, 256);
    CDlgSetAnalyseTimeRange strip;
    strip.resize(1000, 50);
    strip.OnInitDialog();
    // 15359 / 256 is just under 60 s and rounds up to a full minute, whereas 15104 is exactly 59
    // s.
    strip.SetCursorFromSample(15359);
    EXPECT_EQ(strip.CursorMinute(), 1);
    strip.SetCursorFromSample(15104);
    EXPECT_EQ(strip.CursorMinute(), 0);
}

TEST(TimeRange, StoredRangeAndAZeroRange)
{
    const auto data = DataHome() / "r.DAT";
    WriteRecording(data, 3, 128, int64_t{128} * 3600);
    OpenCase(data, 3, 128);
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    ana.BeginSample = 128 * 60 * 10 + 1;  // a sample into minute 10 counts as minute 11
    ana.EndSample = 128 * 60 * 30;
    CEnvSingleton::Instance()->SetCfgAna(ana);
    {
        // Lives in a block of its own, so it is gone before the stored range changes; the second
        // strip reads the new range in its own OnInitDialog.
        CDlgSetAnalyseTimeRange strip;
        strip.OnInitDialog();
        EXPECT_EQ(strip.BeginMinute(), 11);
        EXPECT_EQ(strip.EndMinute(), 30);
    }
    // Both ends at 0 describe an empty range, which is taken as no range: the strip then shows all
    // 60 minutes.
    ana.BeginSample = 0;
    ana.EndSample = 0;
    CEnvSingleton::Instance()->SetCfgAna(ana);
    CDlgSetAnalyseTimeRange strip;
    strip.OnInitDialog();
    EXPECT_EQ(strip.BeginMinute(), 0);
    EXPECT_EQ(strip.EndMinute(), 60);
}
