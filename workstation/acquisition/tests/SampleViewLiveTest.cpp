// The live view on its own timers against a box streaming in real time, and a five-minute HRV
// recording (MIT-BIH 100 at 1000 Hz) driven tick by tick into the offline case store.
#include "SampleViewTestSupport.h"

#include <WorkstationCases/ItCaseRecord.h>

#include <Wfdb.h>

#include <QCoreApplication>


namespace workstation {
namespace {

constexpr int kBoxCom = 92;  // QUENTA_COM92 maps to the simulator's pseudo-terminal

TEST_F(LiveView, RealTimersAcquireUntilTheViewCloses)
{
    const std::vector<FrameValues> frames = RecordFrames("s0010_re", 4.0, 2000.0);
    Box box(kBoxCom);
    ASSERT_TRUE(box.Ready());
    // At 40 bytes a frame, 40000 bytes a second gives the 1000 frames. The four seconds of data
    // outlast the 150 blocks waited for, which take three seconds at 20 frames a block.
    box.Stream(acqbox::FrameStream(frames), 40000);  // 1000 frames a second
    CSampleChildDlg::Services services;  // timers started
    view = std::make_unique<CSampleChildDlg>(nullptr, nullptr, services);
    view->resize(1366, 700);
    view->show();
    // The deadline keeps a stalled stream from hanging the test; the block count is then checked
    // after the loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (view->BlocksRead() < 150 && std::chrono::steady_clock::now() < until) {
        // The view's timers fire only while events are processed, so sleeping alone would read
        // nothing.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(view->BlocksRead(), 150);
    EXPECT_EQ(view->State(), kSampleAcquiring);
    EXPECT_TRUE(view->PortOpen());
    EXPECT_FALSE(view->WaveAreaImage().isNull());
    // Closing while the timers run: they stop and the port closes before the stores go.
    view.reset();
}

TEST_F(LiveView, FiveMinuteHrvRecording)
{
    // An ASSERT inside a helper leaves only the helper, so this wrapper is what stops the test
    // itself.
    ASSERT_NO_FATAL_FAILURE(GoOffline());
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    // 570 seconds at 360 Hz become about 570000 samples at 1000 Hz. The test uses 259 + 300
    // seconds, or 559000 frames, which fits in the 560000 kept.
    ASSERT_TRUE(wfdb::ReadSignals(kWfdbData / "100.hea", &header, &signals, &error, 0, 360 * 570)) << error;
    const std::vector<int32_t> mlii = wfdb::Resample(signals[0], header.frequency, 1000.0);
    ASSERT_GE(mlii.size(), 560000u);
    // Converts file units to box units: dividing by the gain gives millivolts, once the baseline
    // has been subtracted.
    const double scale = kAcqUnitsPerMv / header.signals[0].gain;
    std::vector<FrameValues> frames(560000);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i].leads[1] = int16_t(std::lround((mlii[i] - header.signals[0].baseline) * scale));

    CSystemSet& s = CSystemSet::GetInstance();
    // The type and length are set before PlayInto builds the view.
    s.DefCheckType = kCheckHrv;
    s.DefTime_HRV = 300;
    Box box(kBoxCom);
    ASSERT_NO_FATAL_FAILURE(PlayInto(box, frames));
    Answers answers;
    // Declining to continue makes the early stop end the recording; other messages are answered
    // with OK.
    answers.answers[QStringLiteral("是否继续采集")] = platform::ui::IDNO;

    view->OnCommand(kSampleCmdStartRecording);
    // 259 seconds at 50 blocks a second is 12950 blocks, one second short of the 260 required.
    ASSERT_EQ(Pump(259 * 50), 259 * 50);
    view->OnCommand(kSampleCmdStopRecording);
    EXPECT_EQ(answers.shown, std::vector<QString>{QStringLiteral("采集不够260秒，数据无法保存")});
    // The refused recording returns the view to acquiring, from where the next one can start.
    EXPECT_EQ(view->State(), kSampleAcquiring);

    view->OnCommand(kSampleCmdStartRecording);
    // The first attempt used up 259000 frames, so the second recording begins at that index of the
    // fed data.
    const int start = 259 * 1000;
    ASSERT_EQ(Pump(300 * 50), 300 * 50);
    EXPECT_EQ(view->RecordedSamples(), 300000);
    // The display keeps a bounded stretch and does not grow with the 300000 recorded samples.
    EXPECT_LE(view->DisplayLength(), 15000);
    view->OnCommand(kSampleCmdStopRecording);
    EXPECT_EQ(view->LastSaveResult(), 0);

    CItCaseRecord read;
    ASSERT_NO_FATAL_FAILURE(ReadSaved(read));
    EXPECT_EQ(read.Header.RecordType, 7u);
    EXPECT_EQ(read.Wave.LeadSet, 7);
    ASSERT_EQ(read.Wave.SampleCount, 300000);
    bool same = true;
    // The stored wave is indexed one sample per time step and compared with the one lead that was
    // filled. The loop ends at the first difference.
    for (int i = 0; i < 300000 && same; ++i) same = read.Wave.Samples[i] == frames[size_t(start + i)].leads[1];
    EXPECT_TRUE(same) << "the stored HRV samples differ from the frames fed";
}

}  // namespace
}  // namespace workstation
