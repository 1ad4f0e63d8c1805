// The beat magnifier: strips, superimposition, values, mark clamping and the dialog on a stored
// record made from PTB s0010_re with the real analysis.
#include "LeadToolsTestSupport.h"

#include <WorkstationCases/AnalysisLibs.h>
#include <WorkstationDrawing/GdiPlusLib.h>
#include <WorkstationLeadTools/WaveExpand.h>
#include <platform/ui/Events.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <numeric>

using namespace workstation;
using leadtools_test::FillS0010;
using leadtools_test::SavePicture;

namespace {

platform::ui::KitEvent Command(const char* name)
{
    platform::ui::KitEvent event;
    event.id = platform::ui::EventId::Command;
    event.senderName = QString::fromLatin1(name);
    return event;
}

platform::ui::KitEvent ComboSelection(const char* name, int index)
{
    platform::ui::KitEvent event;
    event.id = platform::ui::EventId::ComboSelChange;
    event.senderName = QString::fromLatin1(name);
    event.index = index;
    return event;
}

QString LabelText(platform::ui::HostDialog& dialog, const char* name)
{
    auto* label = dialog.FindChildByName<QLabel>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
}

int AngleDistance(int a, int b)
{
    const int d = std::abs(((a - b) % 360 + 360) % 360);
    return std::min(d, 360 - d);
}

}  // namespace

TEST(WaveExpand, StripsCoverTheBeatsWithZerosOutsideTheRecord)
{
    std::vector<int16_t> lead(8000);
    std::iota(lead.begin(), lead.end(), int16_t(1));
    const std::vector<int32_t> positions = {200, 1200, 2200, 3200, 4700};
    const std::span<const int16_t> shortLead(lead.data(), 5000);
    std::vector<int16_t> strip;
    struct Case {
        int beat, shown, count;
        size_t length;
        int leadingZeros;
    };
    for (const Case c : {Case{0, 1, 5, 1000, 300},    // a beat at sample 200: 300 zeros first
                         Case{1, 1, 5, 1000, 0}, Case{1, 3, 5, 3000, 0},
                         Case{3, 3, 5, 1500 + 2000, 0},  // one beat missing: last beat, +1000 each
                         Case{0, 3, 2, 0, 0},            // the first beat with too few beats: empty
                         Case{5, 1, 5, 0, 0}, Case{-1, 1, 5, 0, 0}}) {
        FillBeatStrip(lead, positions, c.beat, c.shown, c.count, strip);
        ASSERT_EQ(strip.size(), c.length) << c.beat << "/" << c.shown << "/" << c.count;
        if (strip.empty()) continue;
        const int origin = positions[size_t(c.beat)] - 500;
        int zeros = 0;
        while (zeros < int(strip.size()) && strip[size_t(zeros)] == 0) ++zeros;
        EXPECT_EQ(zeros, c.leadingZeros);
        EXPECT_EQ(strip[size_t(c.leadingZeros)], lead[size_t(origin + c.leadingZeros)]);
    }
    // Past the lead's end (beat at 4700 + 500 > 5000) the strip holds zeros.
    FillBeatStrip(shortLead, positions, 4, 1, 5, strip);
    ASSERT_EQ(strip.size(), 1000u);
    EXPECT_EQ(strip[799], lead[4999]);
    EXPECT_EQ(strip[800], 0);
    // With missing beats nothing after the last beat + 500 is taken from the lead.
    FillBeatStrip(lead, positions, 1, 5, 5, strip);
    ASSERT_EQ(strip.size(), size_t(4700 - 1200 + 2000));
    EXPECT_EQ(strip[size_t(5199 - 700)], lead[5199]);
    EXPECT_EQ(strip[size_t(5200 - 700)], 0);
}

TEST(WaveExpand, SuperimpositionDrawsFiveExistingLeads)
{
    struct Case {
        int lead, drawn, first;
    };
    for (const Case c : {Case{0, 12, 0}, Case{1, 12, 1}, Case{5, 12, 3}, Case{11, 12, 7}, Case{10, 12, 7},
                         Case{2, 3, 0}, Case{0, 1, 0}, Case{17, 18, 13}})
        EXPECT_EQ(SuperimposeFirstLead(c.lead, c.drawn), c.first) << c.lead << "/" << c.drawn;
}

TEST(WaveExpand, ValuesOfABeat)
{
    EVERYBEATPAR beat{};
    beat.RrBefore = 800;
    beat.POnset = 100;
    beat.PEnd = 190;
    beat.QrsOnset = 260;
    beat.QrsEnd = 350;
    beat.TOnset = 450;
    beat.TEnd = 660;
    SBeatValues v = BeatValues(beat, 1000);
    EXPECT_EQ(v.HeartRate, 75);
    EXPECT_EQ(v.PR, 160);
    EXPECT_EQ(v.P, 90);
    EXPECT_EQ(v.QRS, 90);
    EXPECT_EQ(v.QT, 400);
    EXPECT_EQ(v.QTc, int(400 / std::sqrt(0.8)));
    EXPECT_EQ(v.ST, 100);
    EXPECT_EQ(v.T, 210);
    // At 500 Hz a sample is 2 ms.
    v = BeatValues(beat, 500);
    EXPECT_EQ(v.HeartRate, 37);
    EXPECT_EQ(v.QT, 800);
    beat.RrBefore = 0;
    v = BeatValues(beat, 1000);
    EXPECT_EQ(v.HeartRate, 0);
    EXPECT_EQ(v.QTc, 0);
}

TEST(WaveExpand, MarksStayBetweenTheirNeighboursAndRecomputeTheAxis)
{
    EVERYBEATPAR start{};
    start.POnset = 1100;
    start.PEnd = 1190;
    start.QrsOnset = 1260;
    start.QrsEnd = 1350;
    start.TOnset = 1450;
    start.TEnd = 1660;
    std::vector<std::pair<int, int>> calls;
    auto axis = [&calls](int onset, int end) {
        calls.push_back({onset, end});
        return 42;
    };
    struct Case {
        int mark, p, expected;
    };
    const int s = 1000;
    for (const Case c : {Case{0, 900, 1000}, Case{0, 1300, 1190}, Case{1, 1000, 1100}, Case{1, 1300, 1260},
                         Case{2, 1400, 1350}, Case{2, 1200, 1200}, Case{3, 1200, 1260}, Case{3, 1500, 1450},
                         Case{4, 1300, 1350}, Case{4, 1700, 1660}, Case{5, 1400, 1450}, Case{5, 2600, 2300}}) {
        EVERYBEATPAR beat = start;
        calls.clear();
        MoveBeatMark(beat, c.mark, c.p, s, axis);
        const int32_t got[6] = {beat.POnset, beat.PEnd, beat.QrsOnset, beat.QrsEnd, beat.TOnset, beat.TEnd};
        EXPECT_EQ(got[c.mark], c.expected) << c.mark << " " << c.p;
        ASSERT_EQ(calls.size(), 1u);
        const int wave = c.mark / 2;  // P, QRS, T
        const int32_t* pair = &got[wave * 2];
        EXPECT_EQ(calls[0], std::make_pair(int(pair[0]), int(pair[1])));
        EXPECT_EQ((wave == 0 ? beat.PAxis : wave == 1 ? beat.QrsAxis : beat.TAxis), 42);
    }
}

TEST(WaveExpand, BeatsWithoutAParameterRecordReadNothing)
{
    // A list of 60 records on the heap: beat indexes up to 99 never reach past it.
    auto list = std::make_unique<EVERYBEATPAR[]>(60);
    for (int beat = 0; beat < kExpandPositions; ++beat) {
        EVERYBEATPAR* params = BeatParamOf(list.get(), 60, beat);
        if (beat == 0 || beat > 60) {
            EXPECT_EQ(params, nullptr) << beat;
        } else {
            ASSERT_NE(params, nullptr);
            EXPECT_EQ(params, &list[size_t(beat - 1)]);
            volatile int32_t read = params->TEnd;
            (void)read;
        }
    }
    EXPECT_EQ(BeatParamOf(nullptr, 60, 3), nullptr);
    EXPECT_EQ(BeatParamOf(list.get(), 500, 200), nullptr);  // never beyond the buffer's room

    CItCaseRecord record;
    FillS0010(record, 3000);
    CWaveExpandWnd wave;
    wave.resize(800, 500);
    wave.SetRecord(&record, nullptr);
    wave.BeatList = list.get();
    wave.BeatListCount = 60;
    wave.BeatCount = 100;
    for (int beat : {60, 61, 80, 99}) {
        wave.CurrentBeat = beat;
        wave.MoveMark(beat, 2, 100, 0);
        wave.DrawBeats();
        wave.Compose();
    }
}

// The dialog on a stored record of s0010_re, analysed by the real analysis.
class WaveExpandRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GetEcgAnalyzerLib().Object() == nullptr) GTEST_SKIP() << "EcgAnalyzer is not built";
        CItCaseRecord made;
        FillS0010(made);
        ASSERT_TRUE(folder.isValid());
        const std::filesystem::path file = folder.filePath("s0010.ecg").toStdString();
        ASSERT_EQ(made.SaveFile(file), kCaseOk);
        ASSERT_EQ(record.LoadFile(file), kCaseOk);
        ASSERT_EQ(record.Wave.SampleCount, 10000);
        ASSERT_NE(record.Wave.Samples, nullptr);
        ASSERT_EQ(record.Wave.LeadSet, 0);
        // Room for the analysis' median beats (1.5 s of each lead).
        FreeSampleBuffer(&record.Wave.Templates);
        record.Wave.TemplateCount = 1500;
        AllocSampleBuffer(&record.Wave.Templates, 12 * 1500);
        if (record.Codec != nullptr) record.Codec->Release();
        record.Codec = nullptr;
    }

    QTemporaryDir folder;
    CItCaseRecord record;
};

TEST_F(WaveExpandRecord, AnalysedBeatsValuesMarksAndSteps)
{
    // The real analysis through the magnifier's own re-analysis.
    CWaveExpandWnd probe;
    probe.resize(900, 700);
    probe.SetRecord(&record, nullptr);
    ASSERT_TRUE(probe.Reanalyse());
    const int beats = probe.BeatCount;
    ASSERT_GT(beats, 5);
    const int analysisAxis = record.Result.Measurements.QRSAxes;
    EXPECT_NEAR(analysisAxis, -80, 20);
    // The axis function of the marks, over the analysis' own QRS boundaries on its median beat,
    // agrees with the analysis (the two-lead axis of I and III reads -96 degrees where the
    // analysis reports -78).
    const auto& fiducials = record.Result.Measurements.Fiducials;
    const int16_t* medianI = record.Wave.Templates;
    const int16_t* medianIII = record.Wave.Templates + 2 * size_t(record.Wave.TemplateCount);
    EXPECT_LE(AngleDistance(GetEcgAnalyzerLib().Object()->GetQrsAxis(medianI, medianIII, fiducials[2], fiducials[3]),
                            analysisAxis),
              20);
    // Over a single beat's boundaries on the raw leads the wave window's axis stays near it.
    const EVERYBEATPAR* params = BeatParamOf(probe.BeatList, probe.BeatListCount, 3);
    ASSERT_NE(params, nullptr);
    EXPECT_LE(AngleDistance(probe.AxisBetween(params->QrsOnset, params->QrsEnd), analysisAxis), 25);
    // Record i describes beat i + 1: its QRS lies around that beat's position.
    EXPECT_LT(std::abs(params->QrsOnset - probe.Positions[3]), 150);

    std::vector<int32_t> positions(probe.Positions.begin(), probe.Positions.begin() + beats);
    CWaveExpandDlg dialog(&record, beats, 0, positions);
    std::vector<std::pair<float, float>> caliperOpenings;
    dialog.OpenCalipers = [&](float speed, float gain) { caliperOpenings.push_back({speed, gain}); };
    bool closed = false;
    auto exercise = [&] {
        CWaveExpandWnd* wave = dialog.WaveWindow();
        ASSERT_NE(wave, nullptr);
        EXPECT_TRUE(LabelText(dialog, "WaveExpandNameTitl").startsWith("50.0mm/mV   125.0mm/s"));
        dialog.DispatchEvent(ComboSelection("WaveExpandMulCmb", 0));
        EXPECT_TRUE(LabelText(dialog, "WaveExpandNameTitl").startsWith("10.0mm/mV   25.0mm/s"));
        dialog.DispatchEvent(ComboSelection("WaveExpandMulCmb", 4));
        EXPECT_FLOAT_EQ(wave->Scale, 1.0f);

        // Stepping right reaches the last beat and stops there.
        for (int i = 0; i < beats + 3; ++i) dialog.DispatchEvent(Command("ExpandRight"));
        EXPECT_EQ(dialog.CurrentBeat(), beats - 1);
        for (int i = 0; i < beats - 3; ++i) dialog.DispatchEvent(Command("ExpandLeft"));
        EXPECT_EQ(dialog.CurrentBeat(), 2);
        EXPECT_EQ(LabelText(dialog, "ExpandLeadName"), "I");

        // Values of beat 2 follow its parameter record.
        const EVERYBEATPAR* beat2 = BeatParamOf(wave->BeatList, wave->BeatListCount, 2);
        ASSERT_NE(beat2, nullptr);
        const SBeatValues v = BeatValues(*beat2, record.Wave.SampleRate);
        EXPECT_EQ(LabelText(dialog, "ExpandQRS"), QString("%1ms").arg(v.QRS));
        EXPECT_EQ(LabelText(dialog, "ExpandQTc"), QString("%1ms").arg(v.QTc));
        SavePicture(dialog, "wave_expand_dialog.png");

        // Drag QRS onset past QRS end: it stops at QRS end, the axis is recomputed and 9024
        // updates the values.
        const int qrsEnd = beat2->QrsEnd;
        const int stripStart = wave->StripStart();
        CGraphicsPtr conversions(QImage(1, 1, QImage::Format_RGB32), nullptr);
        ASSERT_TRUE(conversions);
        auto xOf = [&](int position) {
            return int(std::lround(conversions->ValueToPixels(position - stripStart, record.Wave.SampleRate, 125.0f)));
        };
        QTest::mousePress(wave, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(beat2->QrsOnset), 100));
        EXPECT_EQ(wave->DraggedMark, 2);
        QTest::mouseMove(wave, QPoint(xOf(qrsEnd + 40), 100));
        QTest::mouseRelease(wave, Qt::LeftButton, Qt::NoModifier, QPoint(xOf(qrsEnd + 40), 100));
        EXPECT_EQ(beat2->QrsOnset, qrsEnd);
        EXPECT_EQ(beat2->QrsAxis, 0);  // no QRS left to measure
        QCoreApplication::processEvents();
        EXPECT_EQ(LabelText(dialog, "ExpandQRS"), "0ms");

        // Superimposition around lead 0 and around the last of 12 leads.
        dialog.DispatchEvent(Command("WaveExpandSupWave"));
        EXPECT_EQ(wave->PaintedLeads(), (std::vector<int>{0, 1, 2, 3, 4}));
        for (int i = 0; i < 15; ++i) dialog.DispatchEvent(Command("ExpandDown"));
        EXPECT_EQ(dialog.CurrentLead(), 11);
        EXPECT_EQ(wave->PaintedLeads(), (std::vector<int>{7, 8, 9, 10, 11}));
        SavePicture(dialog, "wave_expand_superimposed.png");
        dialog.DispatchEvent(Command("WaveExpandSupWave"));

        // Voltage mode opens the calipers at the magnifier's speed and gain and hides the marks.
        auto* button = dialog.FindChildByName<QPushButton>("WaveExpandVolMeasure");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString("电压测量"));
        dialog.DispatchEvent(Command("WaveExpandVolMeasure"));
        EXPECT_EQ(button->text(), QString("间期测量"));
        EXPECT_EQ(dialog.IntervalMode(), 0);
        ASSERT_EQ(caliperOpenings.size(), 1u);
        EXPECT_FLOAT_EQ(caliperOpenings[0].first, 125.0f);
        EXPECT_FLOAT_EQ(caliperOpenings[0].second, 50.0f);
        dialog.DispatchEvent(Command("WaveExpandVolMeasure"));
        EXPECT_EQ(button->text(), QString("电压测量"));
        EXPECT_EQ(dialog.IntervalMode(), 1);

        dialog.DispatchEvent(Command("WaveExpandBtnClose"));
        closed = true;
    };
    QTimer::singleShot(0, &dialog, [&] {
        exercise();
        if (!closed) dialog.EndDialog(2);  // a failed check above must not hang
    });
    EXPECT_EQ(dialog.RunModal(nullptr), 1);
}
