// The live acquisition view: the display reduction, the panel rules, and the view driven tick by
// tick against the box simulator on a pseudo-terminal playing real recordings; recordings are
// saved through the case-file manager into the local case store (offline) and read back.
#include <WorkstationAcquisition/SampleChildDlg.h>
#include <WorkstationAcquisition/SampleSettingDlg.h>

#include "AcquisitionTestSupport.h"

#include "SampleViewTestSupport.h"

#include <WorkstationAcquisition/NewCaseDlg.h>
#include <WorkstationCases/ItMgrFiles.h>

#include <QLineEdit>
#include <QPushButton>


namespace workstation {
namespace {

constexpr int kBoxCom = 91;  // QUENTA_COM91 maps to the simulator's pseudo-terminal

// ---------------------------------------------------------------------------------------------
// Rules

TEST(SampleView, DecimationKeepsTurningPoints)
{
    struct Case {
        const char* what;
        std::array<int16_t, 20> samples;
        int16_t last;
        int16_t expected;
    };
    std::array<int16_t, 20> rising{}, fromZero{}, spike{}, falling{};
    for (int i = 0; i < 20; ++i) {
        rising[size_t(i)] = int16_t(i + 1);
        fromZero[size_t(i)] = int16_t(i);
        falling[size_t(i)] = int16_t(100 - i);
    }
    spike[8] = 50;
    const Case cases[] = {
        {"1..20 after 0", rising, 0, 20},
        {"0..19 after 0: flat start is a turning point", fromZero, 0, 0},
        {"a single spike in the ninth place after 0", spike, 0, 0},
        {"100..81 after 200 keeps the lowest", falling, 200, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecimateDisplayPoint(c.samples, c.last), c.expected);
    }
}

TEST(SampleView, PanelRules)
{
    const std::map<int, COLORREF> rates{{49, kSampleBlue}, {50, kSampleGreen}, {81, kSampleGreen},
                                        {120, kSampleGreen}, {121, kSampleRed}};
    for (const auto& [rate, colour] : rates) EXPECT_EQ(HeartRateColour(rate), colour) << rate;

    AcqStatusFlags flags{};
    flags.overflow[0] = 1;  // lead I only
    EXPECT_EQ(MakeElectrodeLists(flags, kCheck12Lead, 0).overflow, "I III aVR aVL aVF ");
    EXPECT_EQ(MakeElectrodeLists(flags, kCheckHrv, 0).overflow, "I ");
    flags.leadOff[0] = 1;  // R off: its channel is not listed as overflowing
    const ElectrodeLists off = MakeElectrodeLists(flags, kCheck12Lead, 0);
    EXPECT_EQ(off.leadOff, "R ");
    EXPECT_EQ(off.overflow, "");

    // Layout codes: one column, two columns.
    const std::pair<int, int> codes[] = {{5, 0}, {19, 21}, {19, 21}, {37, 35}, {69, 67}, {20, 20}, {129, 129}, {130, 130}};
    for (int type = 0; type < 8; ++type) {
        EXPECT_EQ(SampleLayoutCode(type, 1), codes[type].first) << type;
        EXPECT_EQ(SampleLayoutCode(type, 2), codes[type].second) << type;
    }

    // The record's high-pass byte reads back as the frequency chosen (caption table 0.05, 0.01,
    // 0.02, 0.02, 0.35, 0.5, 0.8 Hz).
    const double caption[7] = {0.05, 0.01, 0.02, 0.02, 0.35, 0.5, 0.8};
    const double chosen[6] = {0.01, 0.02, 0.05, 0.35, 0.5, 0.8};
    for (size_t k = 0; k < kAcqHighPassChoices.size(); ++k) {
        const uint8_t byte = RecordHighPassByte(kAcqHighPassChoices[k].step, kAcqHighPassChoices[k].timeConstant);
        ASSERT_LT(byte, 7);
        EXPECT_DOUBLE_EQ(caption[byte], chosen[k]) << kAcqHighPassChoices[k].label;
    }
    EXPECT_EQ(MinimumRecordSeconds(kCheck12Lead), 12);
    EXPECT_EQ(MinimumRecordSeconds(kCheckLatePotentials), 120);
    EXPECT_EQ(MinimumRecordSeconds(kCheckHrv), 260);
}

// ---------------------------------------------------------------------------------------------
// The view against the box

TEST_F(LiveView, TwelveLeadRecordingIsSavedAndReadsBackAsFed)
{
    ASSERT_NO_FATAL_FAILURE(GoOffline());
    const std::vector<FrameValues> frames = RecordFrames("s0010_re", 14.0, 2000.0);
    ASSERT_EQ(frames.size(), 14000u);
    Box box(kBoxCom);
    ASSERT_TRUE(box.Ready());

    // A new case (the appointment's patient reaching the record is the routine road's test).
    MakeView();
    view->OpenBox();
    ASSERT_TRUE(view->PortOpen());
    ASSERT_EQ(view->State(), kSampleAcquiring);
    box.Receive(5);  // the start command
    box.Receive(5);  // the filter command
    ASSERT_GT(view->DisplayLength(), 0) << "libEcgCanvas.so beside the test";
    view->OnCommand(kSampleCmdLowPassFirst + 4);  // 150 Hz
    view->OnCommand(kSampleCmdNotchFirst + 1);    // 50 Hz

    box.Stream(acqbox::FrameStream(frames));
    ASSERT_EQ(Pump(100), 100);
    view->OnCommand(kSampleCmdStartRecording);
    ASSERT_EQ(Pump(600), 600);
    EXPECT_EQ(view->RecordedSamples(), 12000);
    // Full: reading has stopped, the rest of the stream stays on the line.
    EXPECT_EQ(Pump(1), 0);

    Answers answers;
    answers.answers[QStringLiteral("是否继续采集")] = platform::ui::IDNO;
    view->OnCommand(kSampleCmdStopRecording);
    EXPECT_TRUE(answers.Shown(QStringLiteral("是否继续采集")));
    EXPECT_FALSE(answers.Shown(QStringLiteral("是否保存数据")));
    EXPECT_EQ(view->State(), kSampleStopped);
    EXPECT_FALSE(view->PortOpen());
    EXPECT_EQ(view->SaveDecision(), 1);
    ASSERT_EQ(view->LastSaveResult(), 0);

    // The stored record: 12 leads of 12000 samples at 1000 Hz, the frames from 2 s on.
    ASSERT_TRUE(fs::exists(view->CaseRecord().FilePath)) << view->CaseRecord().FilePath;
    CItCaseRecord read;
    ASSERT_NO_FATAL_FAILURE(ReadSaved(read));
    EXPECT_EQ(read.Header.RecordType, 1u);
    EXPECT_EQ(read.Wave.SampleRate, 1000);
    EXPECT_EQ(read.Wave.LeadSet, 0);
    EXPECT_EQ(read.Wave.Resolution, uint32_t(kAcqUnitsPerMv));
    ASSERT_EQ(read.Wave.SampleCount, 12000);
    EXPECT_EQ(read.Wave.LowPass, 4);
    EXPECT_EQ(read.Wave.Notch, 1);
    std::vector<int16_t> expected(12 * 12000);
    AcqChannels channels;
    channels.length = 12000;
    for (int c = 0; c < 12; ++c) channels.channel[size_t(c)] = expected.data() + c * 12000;
    for (int i = 0; i < 12000; ++i) {
        const acqbox::Frame f = acqbox::EncodeFrame(frames[size_t(2000 + i)]);
        ASSERT_EQ(DecodeAcqFrame(f, channels, i, kCheck12Lead, nullptr), kAcqFrameDecoded);
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), read.Wave.Samples)) << "the stored samples differ";

    // The local store lists the case with its record file.
    const std::u16string id(read.Check.ApplicationId);
    ASSERT_FALSE(id.empty());
    std::vector<tagFileList> files;
    ASSERT_EQ(GetLocalStore()->LocalGetFileList(id, files), 0);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].FileType, 1);
}

TEST_F(LiveView, AFailedSaveShowsItsErrorAndLeavesNoFile)
{
    // Offline with no case database: the examination cannot be registered.
    ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
    CItSession::GetInstance().m_online = 0;
    const std::vector<FrameValues> frames = RecordFrames("s0010_re", 12.0, 2000.0);
    Box box(kBoxCom);
    ASSERT_NO_FATAL_FAILURE(PlayInto(box, frames));
    view->OnCommand(kSampleCmdStartRecording);
    ASSERT_EQ(Pump(600), 600);
    Answers answers;
    view->OnCommand(kSampleCmdStopAcquisition);
    EXPECT_EQ(view->SaveDecision(), 1);
    EXPECT_NE(view->LastSaveResult(), 0);
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_FALSE(answers.shown[0].isEmpty());
    fs::path folder;
    ASSERT_EQ(CItMgrFiles::GetFileTypeInfo(1, folder, nullptr), 0);
    EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder)) << folder;
}

TEST_F(LiveView, ShortRecordingIsRefusedAndTwelveSecondsAsk)
{
    const std::vector<FrameValues> frames = RecordFrames("s0010_re", 25.0, 2000.0);
    Box box(kBoxCom);
    ASSERT_NO_FATAL_FAILURE(PlayInto(box, frames));
    Answers answers;
    answers.answers[QStringLiteral("是否继续采集")] = platform::ui::IDYES;

    view->OnCommand(kSampleCmdStartRecording);
    ASSERT_EQ(Pump(595), 595);  // 11.9 s
    view->OnCommand(kSampleCmdStopRecording);
    EXPECT_EQ(answers.shown, std::vector<QString>{QStringLiteral("采集不够12秒，数据无法保存")});
    EXPECT_EQ(view->State(), kSampleAcquiring);

    answers.shown.clear();
    view->OnCommand(kSampleCmdStartRecording);
    ASSERT_EQ(Pump(600), 600);  // 12.0 s
    view->OnCommand(kSampleCmdStopRecording);
    EXPECT_EQ(answers.shown, std::vector<QString>{QStringLiteral("是否继续采集")});
    EXPECT_EQ(view->State(), kSampleAcquiring);  // Yes: acquisition goes on
}

TEST_F(LiveView, FilterChoiceReachesTheBoxAndTheRecord)
{
    Box box(kBoxCom);
    MakeView();
    view->OpenBox();
    ASSERT_TRUE(view->PortOpen());
    box.Receive(10);  // start command, filter command
    view->OnCommand(kSampleCmdHighPassFirst + 5);  // 0.80 HZ
    const std::vector<uint8_t> command = box.Receive(5);
    ASSERT_EQ(command.size(), 5u);
    EXPECT_EQ(command[2], 0x12);
    EXPECT_EQ((command[1] >> 5) & 3, 3);
    EXPECT_EQ(view->CaseRecord().Wave.HighPass, 6);

    // With real-time upload from an ECG machine nothing is sent and nothing read.
    CSystemSet::GetInstance().Machine_Type = 2;
    view->OnCommand(kSampleCmdHighPassFirst + 2);
    EXPECT_TRUE(box.Receive(5, 200).empty());
    EXPECT_EQ(view->CaseRecord().Wave.HighPass, 0);  // 0.05 Hz
    box.Send(acqbox::FrameStream(std::vector<FrameValues>(20)));
    EXPECT_EQ(Pump(1), 0);
}

TEST_F(LiveView, AFilterTheBoxDoesNotTakeIsNotStatedUntilTheBoxIsSetAnew)
{
    Box box(kBoxCom);
    MakeView();
    view->OpenBox();
    ASSERT_TRUE(view->PortOpen());
    box.Receive(10);  // start command, filter command
    const int taken = view->CaseRecord().Wave.LowPass;
    const int chosen = (taken + 1) % 6;

    // The box takes no command: its low-pass filter stays, and so does the record's.
    box.HoldWorkstationOutput(true);
    view->OnCommand(kSampleCmdLowPassFirst + chosen);
    EXPECT_EQ(view->CaseRecord().Wave.LowPass, taken);
    EXPECT_EQ(view->State(), kSampleStopped);
    EXPECT_FALSE(view->PortOpen());
    view->Tick1s();  // the panel tells the user the box is gone; it is not opened while it holds
    EXPECT_FALSE(view->PortOpen());
    acqtest::SaveGrab(view.get(), QStringLiteral("sample_view_filter_refused"));
    box.Stream(acqbox::FrameStream(std::vector<FrameValues>(20)));
    EXPECT_EQ(Pump(1), 0) << "nothing is recorded under filters the record does not state";

    // The box takes commands again: it is opened and set to the chosen filters, and the record
    // states them.
    box.StopStreaming();
    box.HoldWorkstationOutput(false);
    view->Tick1s();
    ASSERT_TRUE(view->PortOpen());
    EXPECT_EQ(view->State(), kSampleAcquiring);
    EXPECT_EQ(view->CaseRecord().Wave.LowPass, chosen);
    const std::vector<uint8_t> sent = box.Receive(10);
    ASSERT_EQ(sent.size(), 10u);
    const AcqCommand expected = *BuildAcqCommand(view->Filters());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), sent.begin() + 5));
}

TEST_F(LiveView, DroppedByteAndLostBox)
{
    std::vector<FrameValues> frames = RecordFrames("s0010_re", 2.0, 2000.0);
    auto box = std::make_unique<Box>(kBoxCom);
    MakeView();
    view->OpenBox();
    ASSERT_TRUE(view->PortOpen());
    std::vector<uint8_t> stream = acqbox::FrameStream(frames);
    stream.erase(stream.begin() + 10 * kAcqBlockBytes + 333);  // one byte lost in block 10
    box->Stream(stream);
    ASSERT_EQ(Pump(10), 10);
    EXPECT_EQ(view->LastDecodeResult(), kAcqFrameDecoded);
    ASSERT_EQ(Pump(1), 1);
    EXPECT_EQ(view->LastDecodeResult(), kAcqFrameRefused);
    // The slots of the failed frames hold the last good sample, not the ring's old content.
    const std::vector<int16_t> lead1 = view->RingOf(0);
    const int lastGood = lead1[size_t(10 * 20 + 7)];
    EXPECT_EQ(lead1[size_t(10 * 20 + 19)], lastGood);
    view->Tick1s();
    ASSERT_EQ(Pump(1), 1);
    EXPECT_EQ(view->LastDecodeResult(), kAcqFrameDecoded);

    // Unplugged: the read fails, the state is 2 and the panel says so; back: acquiring again.
    box->Unplug();
    Pump(1);
    EXPECT_EQ(view->State(), kSampleStopped);
    EXPECT_FALSE(view->PortOpen());
    view->Tick1s();
    EXPECT_FALSE(view->PortOpen());
    acqtest::SaveGrab(view.get(), QStringLiteral("sample_view_no_box"));
    box.reset();
    box = std::make_unique<Box>(kBoxCom);
    view->Tick1s();
    EXPECT_TRUE(view->PortOpen());
    EXPECT_EQ(view->State(), kSampleAcquiring);
    box->Stream(acqbox::FrameStream(frames));
    EXPECT_EQ(Pump(5), 5);
}

TEST_F(LiveView, FifteenLeadAdultAfterResetDecodesItsPicks)
{
    Box box(kBoxCom);
    MakeView();
    view->OpenBox();
    ASSERT_TRUE(view->PortOpen());
    CSystemSet& s = CSystemSet::GetInstance();
    s.DefCheckType = kCheck15Lead;
    s.ExLeadType = 0;  // 标准成人
    s.DefTime_ECG15 = 12;
    view->OnCommand(kSampleCmdReset);
    EXPECT_EQ(view->Channels(), 15);
    EXPECT_EQ(view->State(), kSampleAcquiring);
    std::vector<FrameValues> frames(20);
    for (FrameValues& f : frames)
        for (int e = 0; e < 6; ++e) f.extra[size_t(e)] = int16_t(100 * (e + 1));
    box.Stream(acqbox::FrameStream(frames));
    ASSERT_EQ(Pump(1), 1);
    EXPECT_EQ(view->RingOf(12)[0], 500);  // V4R from E4
    EXPECT_EQ(view->RingOf(13)[0], 200);  // V8 from E1
    EXPECT_EQ(view->RingOf(14)[0], 300);  // V9 from E2
}

TEST_F(LiveView, HrvStoreAndDisplayLength)
{
    CSystemSet& s = CSystemSet::GetInstance();
    s.DefCheckType = kCheckHrv;
    s.DefTime_HRV = 300;
    MakeView();
    EXPECT_EQ(view->Channels(), 1);
    EXPECT_EQ(view->RingOf(0).size(), 300000u);
    EXPECT_LE(view->DisplayLength(), 15000);
    EXPECT_GT(view->DisplayLength(), 0) << "libEcgCanvas.so beside the test";
    // A duration beyond what the settings accept is held to it.
    s.DefTime_HRV = 100000;
    view->OnCommand(kSampleCmdReset);
    EXPECT_EQ(view->DurationSeconds(), kMaxSampleSeconds);
}

TEST_F(LiveView, HeartRateAndTracePictures)
{
    const std::vector<FrameValues> frames = RecordFrames("s0010_re", 22.0, 2000.0);
    Box box(kBoxCom);
    MakeView();
    view->show();
    view->OpenBox();
    ASSERT_TRUE(view->PortOpen());
    box.Stream(acqbox::FrameStream(frames));
    // The heart-rate detector of the analysis library locks on after about 13 s.
    for (int second = 0; second < 18; ++second) {
        ASSERT_EQ(Pump(50), 50);
        view->Tick100ms();
        view->Tick1s();
    }
    const int rate = view->HeartRate();
    EXPECT_NEAR(rate, 81, 6);
    EXPECT_EQ(HeartRateColour(rate), kSampleGreen);

    // Traces are drawn smoothly: count the pixels close to the trace colours.
    auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                n += std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
                     std::abs(qBlue(p) - qBlue(colour)) < 40;
            }
        return n;
    };
    const QRgb orange = qRgb(0xFF, 0x69, 0x00), blue = qRgb(0x00, 0x00, 0xFF);
    QImage idle = view->WaveAreaImage();
    EXPECT_GT(count(idle, orange), 500);
    EXPECT_EQ(count(idle, blue), 0);
    QCoreApplication::processEvents();
    acqtest::SaveGrab(view.get(), QStringLiteral("sample_view_idle"));

    view->OnCommand(kSampleCmdStartRecording);
    ASSERT_EQ(Pump(150), 150);
    view->Tick100ms();
    view->Tick1s();
    const QImage recording = view->WaveAreaImage();
    EXPECT_GT(count(recording, blue), 500);
    QCoreApplication::processEvents();
    acqtest::SaveGrab(view.get(), QStringLiteral("sample_view_recording"));
}

}  // namespace
}  // namespace workstation
