// The case wave panel on the real graphics library with a 12-lead record made from PTB s0010_re:
// the layout table of the binding, the scroll bar's room, display modes, divider marks, the
// pull-measure values and a picture of the panel.
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationReview/EcgWavePanel.h>
#include <platform/Text.h>
#include <platform/ui/Application.h>

#include <Wfdb.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <filesystem>

using namespace workstation;

namespace {

constexpr int kSamples = 10000;  // 10 s at 1000 Hz

// A case record holding the first 10 s of the 12 standard leads of s0010_re.
void FillS0010(CItCaseRecord& record, int leads = 12, int checkItem = 0, int samples = kSamples)
{
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea";
    // Only the start of the recording is read. ASSERT macros need a function returning void, and a
    // failure here ends this helper alone, leaving the record unfilled.
    ASSERT_TRUE(wfdb::ReadSignals(hea, &header, &signals, &error, 0, samples)) << error;
    // The file may hold more signals than are wanted, as only the first ones are used. Fewer would
    // make the loop below index past the end.
    ASSERT_GE(signals.size(), size_t(leads));
    AllocSampleBuffer(&record.Wave.Samples, uint32_t(leads * samples));
    AllocSampleBuffer(&record.Wave.Templates, uint32_t(leads * samples));
    for (int lead = 0; lead < leads; ++lead)
        for (int i = 0; i < samples; ++i) {
            // The file's values are 32 bits wide and the record's 16. Clamping turns 40000 into
            // 32767, where a plain cast would wrap it to a negative number.
            const auto v = int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
            record.Wave.Samples[size_t(lead) * samples + size_t(i)] = v;
            // Both sample sets get the same values; the ownership test below compares them with
            // each other.
            record.Wave.Templates[size_t(lead) * samples + size_t(i)] = v;
        }
    // The gain of the first signal stands for all leads, as the record has a single resolution.
    record.Wave.Resolution = uint32_t(header.signals[0].gain);
    record.Wave.LeadSet = 0;
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = samples;
    record.Wave.TemplateCount = uint32_t(samples);
    record.Check.CheckItem = uint8_t(checkItem);
    // The reference is given back before the pointer is cleared, since clearing alone would lose
    // it.
    if (record.Codec != nullptr) record.Codec->Release();
    record.Codec = nullptr;  // the lead count follows from the examination type
}

// A 1200 x 700 host with a panel bound to the 12-lead record.
struct Shown {
    // The order of these members matters: the panel is built on the host and bound to the record,
    // so it must be made last and destroyed first.
    QWidget host;
    CItCaseRecord record;
    CEcgWavePanel panel{&host, std::filesystem::path()};
    Shown()
    {
        host.resize(1200, 700);
        FillS0010(record);
        // Binding passes a pointer and makes no copy. Tests can therefore change the record and
        // call Reprepare, or read the analysis results from it.
        panel.BindRecord(&record);
    }
};

int InkedPixels(const QImage& image)
{
    // Every pixel that is not pure white counts, so a drawn grid adds to the number as well as the
    // traces.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return inked;
}

void Keep(const QImage& image, const char* name)
{
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    image.save(QString(QUENTA_ARTEFACTS_DIR) + "/" + name);
}

}  // namespace

TEST(EcgWavePanel, LayoutCodeIsCheckedAgainstTheExaminationType)
{
    struct Case {
        int item, configured, expected;
    };
    // Each examination type accepts its own range of codes and falls back to its default outside
    // it. Type 1 keeps 18 but turns 4 into 16, and type 11 gives 80 for both codes tried.
    const Case cases[] = {
        {0, 6, 0}, {0, 7, 0}, {0, 5, 5}, {0, 4, 4}, {0, -1, 0},
        {1, 18, 18}, {1, 4, 16}, {2, 21, 16},
        {3, 40, 32}, {3, 36, 36},
        {4, 64, 64}, {4, 69, 64},
        {11, 0, 80}, {11, 4, 80},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckLayoutCode(c.item, c.configured), c.expected) << c.item << " " << c.configured;
}

TEST(EcgWavePanel, BindingTakesTheConfiguredLayoutOfTheRecordsType)
{
    CSystemSet& set = CSystemSet::GetInstance();
    // The settings object is shared by the whole process, so the old values are kept and put back
    // at the end.
    const int saved12 = set.ECGDisp_ECG12, saved16 = set.ECGDisp_ECG16;
    // Both configured codes are out of range on purpose: 6 must become 0 for type 0, and 40 must
    // become 32 for type 3.
    set.ECGDisp_ECG12 = 6;
    set.ECGDisp_ECG16 = 40;
    QWidget host;
    host.resize(400, 300);
    CItCaseRecord record;
    FillS0010(record);
    CEcgWavePanel panel(&host, std::filesystem::path());
    EXPECT_EQ(panel.Redraw(), 0);  // nothing bound
    struct Case {
        int item, expected;
    };
    for (const Case c : {Case{0, 0}, Case{11, 80}, Case{3, 32}}) {
        // The same record is bound again with another type, which shows that BindRecord works out
        // the layout afresh on each call.
        record.Check.CheckItem = uint8_t(c.item);
        panel.BindRecord(&record);
        EXPECT_EQ(panel.LayoutCode, c.expected) << c.item;
    }
    set.ECGDisp_ECG12 = saved12;
    set.ECGDisp_ECG16 = saved16;
}

TEST(EcgWavePanel, ChestChannelsAreNamedByTheRecordsChestLeadCodes)
{
    Shown shown;
    CItCaseRecord& record = shown.record;
    CEcgWavePanel& panel = shown.panel;
    // A zero code keeps the standard name. Index 1 thus replaces V2 and index 4 replaces V5.
    const uint8_t codes[6] = {0, 15, 0, 0, 12, 0};  // V3R on channel 7, V7 on channel 10
    std::copy(std::begin(codes), std::end(codes), std::begin(record.ChestLeadCodes));
    // The codes were changed after binding, so the names have to be prepared again.
    panel.Reprepare();
    const std::vector<std::u16string> chest = {u"V1", u"V3R", u"V3", u"V4", u"V7", u"V6"};
    EXPECT_EQ(panel.ChestNames, chest);
    panel.LayoutCode = 3;
    ASSERT_EQ(panel.Redraw(), 1);
    // The six limb leads come first, so chest channel i sits in cell 6 + i; V3R is in cell 7.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(std::u16string(panel.Cells[size_t(6 + i)].Name), chest[size_t(i)]) << i;
    // A panel made from a copy of the record shows the same names.
    QWidget other;
    CEcgWavePanel copy(&other, record);
    EXPECT_EQ(copy.ChestNames, chest);
    // 15 leads: the three extra channels follow by their lead codes.
    record.Check.CheckItem = 1;
    // Code 12 names V7 here just as it did among the chest codes, and 14 gives V9. The buffers
    // still hold 12 leads, and the test does not redraw after this.
    record.Wave.ExtraLeads[0] = 12;
    record.Wave.ExtraLeads[1] = 13;
    record.Wave.ExtraLeads[2] = 14;
    panel.Reprepare();
    ASSERT_EQ(panel.ChestNames.size(), 9u);
    EXPECT_EQ(panel.ChestNames[6], u"V7");
    EXPECT_EQ(panel.ChestNames[8], u"V9");
}

TEST(EcgWavePanel, ScrollBarTakesEighteenPixelsAndModesRewind)
{
    Shown shown;
    CEcgWavePanel& panel = shown.panel;
    // The layout is set after binding, because BindRecord overwrites it with the configured one.
    panel.LayoutCode = 3;
    ASSERT_EQ(panel.Redraw(), 1);
    // Of the 700 pixels 18 go to the scroll bar, which leaves 682 for the waves.
    EXPECT_EQ(panel.WaveRect().height(), 700 - kWavePanelScrollBarHeight);
    EXPECT_EQ(panel.Image().height(), 700 - kWavePanelScrollBarHeight);
    EXPECT_EQ(LayoutCells(panel.LayoutWordValue), 12);
    EXPECT_GT(InkedPixels(panel.Image()), 10000);
    Keep(panel.Image(), "wave_panel_s0010_layout3.png");
    // A cell is found under the middle of its own piece of trace (x of its first shown sample
    // on; 25 mm/s over 10 s spans the columns' width).
    const float pixelsPerSample = float(panel.Image().dotsPerMeterX()) / 1000 * panel.Speed / 1000;
    for (int i : {0, 5, 7, 11}) {
        const SLeadCell& c = panel.Cells[size_t(i)];
        // A cell whose trace begins at sample First is drawn that much further right. At 4 pixels
        // per mm, 25 mm/s and 1000 Hz a sample takes 0.1 pixel, so First = 2500 adds 250 pixels.
        const float x = c.TraceStart + float(c.First) * pixelsPerSample + 20;
        EXPECT_EQ(panel.HitTestCell(int(x), int((c.Top + c.Bottom) / 2)), i) << i;
    }
    // The height is right for cell 0, but x = 5 lies left of its trace, so no cell is hit.
    EXPECT_EQ(panel.HitTestCell(5, int((panel.Cells[0].Top + panel.Cells[0].Bottom) / 2)), -1);
    // A baseline never leaves its snapshot cell.
    const SLeadCell before = panel.Cells[0];
    // The shift goes just past the lower edge. With a baseline at 60 and a bottom at 100 it is 41.
    // Such a move is refused as a whole, not cut down to fit.
    panel.ShiftCell(0, int(before.Bottom - before.Baseline) + 1);
    EXPECT_EQ(panel.Cells[0].Baseline, before.Baseline);
    panel.ShiftCell(0, 3);
    EXPECT_EQ(panel.Cells[0].Baseline, before.Baseline + 3);

    panel.ScrollBarOn = 0;
    // The switched-off scroll bar is followed by a redraw before the full height is checked.
    panel.Redraw();
    EXPECT_EQ(panel.WaveRect().height(), 700);

    panel.ScrollBarOn = 1;
    EXPECT_EQ(panel.SetDisplayMode(0, 131), 1);  // code ignored, still redrawn and rewound
    EXPECT_EQ(panel.LayoutCode, 3);
    EXPECT_EQ(panel.ScrollPosition(), 0);
    // An unknown mode is answered with 0.
    EXPECT_EQ(panel.SetDisplayMode(7, 0), 0);
    // Mode 1 shows a single lead, counted from 0, so 1 is lead II.
    EXPECT_EQ(panel.SetDisplayMode(1, 1), 1);
    EXPECT_GT(InkedPixels(panel.Image()), 1000);
    Keep(panel.Image(), "wave_panel_s0010_single_II.png");
}

TEST(EcgWavePanel, PanelFromARecordImageOwnsItsBuffers)
{
    QWidget host;
    host.resize(600, 400);
    CItCaseRecord record;
    FillS0010(record);
    record.Result.DiagnosisLength = 3;
    // The parentheses fill the buffer with zeros. The copy below writes three characters and no
    // terminator, so those zeros end the string.
    record.Result.Diagnosis = new char16_t[kEcgDiagnosisCapacity]();
    std::copy_n(u"RBB", 3, record.Result.Diagnosis);
    {
        // The inner block destroys the panel before the caller's record is checked again.
        CEcgWavePanel panel(&host, record);
        CItCaseRecord* copy = panel.Record();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &record);
        EXPECT_NE(copy->Wave.Samples, record.Wave.Samples);
        EXPECT_NE(copy->Result.Diagnosis, record.Result.Diagnosis);
        EXPECT_NE(copy->Result.BeatParams, record.Result.BeatParams);
        EXPECT_TRUE(std::equal(record.Wave.Samples, record.Wave.Samples + 12 * kSamples, copy->Wave.Samples));
        EXPECT_EQ(std::u16string(copy->Result.Diagnosis), u"RBB");
        EXPECT_EQ(panel.Redraw(), 1);
    }
    // The caller's record is whole after the panel went (ASan reports a use after free).
    EXPECT_EQ(std::u16string(record.Result.Diagnosis), u"RBB");
    // The helper wrote equal values to both sets, so the last sample of one can be checked against
    // the other.
    EXPECT_EQ(record.Wave.Samples[12 * kSamples - 1], record.Wave.Templates[12 * kSamples - 1]);
}

TEST(EcgWavePanel, OverlayOfAllLeadsStaysInsideAThreeLeadRecord)
{
    QWidget host;
    host.resize(800, 500);
    CItCaseRecord record;
    // Three leads give buffers of 30000 values. A loop over twelve leads would read past their
    // end.
    FillS0010(record, 3, 11);
    CEcgWavePanel panel(&host, std::filesystem::path());
    panel.BindRecord(&record);
    EXPECT_EQ(panel.LayoutCode, 80);
    EXPECT_EQ(panel.SetDisplayMode(2, -1), 1);
    EXPECT_GT(InkedPixels(panel.Image()), 1000);
    Keep(panel.Image(), "wave_panel_overlay_3_leads.png");
}

TEST(EcgWavePanel, DividerMarksRepeatTheBeatInterval)
{
    struct Case {
        int32_t end, visible;
        std::vector<int32_t> expected;
        int32_t endAfter;
    };
    // The first two beats, 600 and 1100, give an interval of 500 and 2000 / 500 = 4 marks. An
    // accepted end of 1300 makes the interval 700, and 2100 / 700 = 3 marks.
    const Case cases[] = {
        {0, 2000, {600, 1100, 1600, 2100}, 0},
        {1100, 2000, {600, 1100, 1600, 2100}, 0},  // not beyond the third beat: dropped
        {900, 2000, {600, 1100, 1600, 2100}, 0},
        {1300, 2100, {600, 1300, 2000}, 1300},
        {0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        // The function takes the end by reference and sets a dropped one to 0, so it works on a
        // copy of the case's value.
        int32_t end = c.end;
        EXPECT_EQ(DividerPositions(600, 1100, end, c.visible), c.expected) << c.end;
        EXPECT_EQ(end, c.endAfter);
    }
    int32_t end = 0;
    EXPECT_TRUE(DividerPositions(1100, 1100, end, 5000).empty());  // no interval divides nothing
    // Beats in the wrong order would give an interval of -500; the answer is an empty list.
    EXPECT_TRUE(DividerPositions(1100, 600, end, 5000).empty());
}

TEST(EcgWavePanel, PullMeasureValues)
{
    const float ppm = 4.0f;
    SMeasureValues v;
    // The box is 100 by 40 pixels, or 25 by 10 mm at 4 pixels per mm. At 25 mm/s that lasts 1000
    // ms, at 10 mm/mV it is 1 mV, and 60000 / 1000 gives a rate of 60.
    ASSERT_TRUE(MeasureBoxValues(int(25 * ppm), int(10 * ppm), ppm, 25, 10, 500, 5000, v));
    EXPECT_EQ(v.Ms, 1000);
    EXPECT_NEAR(v.Mv, 1.00, 1e-6);
    EXPECT_EQ(v.Rate, 60);
    EXPECT_EQ(v.Millimetres, 25);
    EXPECT_EQ(v.MvTimesGain, 10);
    // A box without width has no duration and so no rate.
    EXPECT_FALSE(MeasureBoxValues(0, 40, ppm, 25, 10, 500, 5000, v));
    EXPECT_FALSE(MeasureBoxValues(100, 40, ppm, 25, 10, 0, 5000, v));
}

TEST(EcgWavePanel, AnalysisOfTheShownWindowFindsTheRightBundleBranchBlock)
{
    Shown shown;
    QWidget& host = shown.host;
    CItCaseRecord& record = shown.record;
    CEcgWavePanel& panel = shown.panel;
    panel.LayoutCode = 0;
    ASSERT_EQ(panel.Redraw(), 1);
    panel.UpdateScrollRange();
    ASSERT_EQ(panel.Analyse(), 1);
    EXPECT_NEAR(record.Result.Measurements.Rate, 82, 2);
    ASSERT_GE(panel.Beats.size(), 2u);
    std::u16string feature, conclusion;
    // The language is chosen before the texts are fetched, because the search below expects
    // English.
    CSystemSet::GetInstance().Language = kLangEnglish;
    panel.GetStatementTexts(1, feature, conclusion);
    const std::string text = platform::Utf16ToUtf8(conclusion);
    EXPECT_NE(text.find("Right bundle branch block"), std::string::npos) << text;
    panel.GetStatementTexts(0, feature, conclusion);  // no request: untouched
    EXPECT_EQ(platform::Utf16ToUtf8(conclusion), text);

    // From a scrolled window of a 20 s record the beats are positions of the whole recording.
    CItCaseRecord longer;
    FillS0010(longer, 12, 0, 2 * kSamples);
    panel.BindRecord(&longer);
    // Binding the longer record brought back the configured layout, so it is set again.
    panel.LayoutCode = 0;
    ASSERT_EQ(panel.Redraw(), 1);
    panel.UpdateScrollRange();
    ASSERT_EQ(panel.Analyse(), 1);
    // The beats are copied, as the next analysis replaces the panel's list.
    const std::vector<int32_t> whole = panel.Beats;
    auto* bar = host.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // The scroll position counts samples, so 2000 is 2 s into the recording at 1000 Hz.
    bar->setValue(2000);
    ASSERT_EQ(panel.ScrollPosition(), 2000);
    ASSERT_EQ(panel.Analyse(), 1);
    ASSERT_FALSE(panel.Beats.empty());
    // At a rate near 82 the beats are about 730 samples apart. A first beat counted from the
    // window's own start would thus be well below 2000.
    EXPECT_GE(panel.Beats.front(), 2000);
    // The two runs see different stretches of signal, so a beat may differ by up to 40 samples,
    // which is 40 ms.
    const auto same = std::find_if(whole.begin(), whole.end(),
                                   [&](int32_t b) { return std::abs(b - panel.Beats.front()) <= 40; });
    EXPECT_NE(same, whole.end()) << panel.Beats.front() << " " << ::testing::PrintToString(whole);
    EXPECT_EQ(int(longer.Result.Measurements.QrsPositions[0]), panel.Beats.front());
}

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is made, so it is set first. A platform
    // chosen in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // GoogleTest takes its own flags out of the arguments before the application sees them.
    testing::InitGoogleTest(&argc, argv);
    // Widgets need a living application object, so it spans the whole test run.
    platform::ui::KitApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
