// The single-lead painters on small hand-made strips: beat colouring (with a beat whose RR is 0),
// the label band (class letters, heart rate and RR, the first beat and the beats next to an
// artefact, event marks), the amplitude caliper, and the ST measure lines of the Ex painter.
#include "PainterSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterResults.h>
#include <HolterWidgets/DrawOneWave.h>
#include <HolterWidgets/DrawOneWaveEx.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace platform::ui;
using paintertest::PixelAt;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kFirstSample = 1000;
constexpr int kSamplesPerPoint = 2;
const RECT kBand{0, 15, 200, 40};
const RECT kBound{0, 40, 200, 140};
constexpr int kMiddle = 90;

COLORREF TypeColour(int type)
{
    return CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(type), 0);
}

// A 200-point strip at 2 samples per pixel (256 Hz, 25 mm/s, 5.12 px/mm) with beats at points
// 20, 60, 100, 140 and 180 (R 1040, 1120, 1200, 1280, 1360): the first beat of the results, a
// beat with RR 0, an artefact, a normal beat after it and a ventricular beat.
class BeatStrip : public testing::Test {
protected:
    void SetUp() override
    {
        paintertest::ResetResults();
        paintertest::AddBeat(1040, 80, TEMPLATE_N);
        paintertest::AddBeat(1120, 0, TEMPLATE_N);
        paintertest::AddBeat(1200, 80, TEMPLATE_A);
        paintertest::AddBeat(1280, 80, TEMPLATE_N);
        paintertest::AddBeat(1360, 80, TEMPLATE_V);
        strip = std::make_unique<CDrawOneWave>();
        strip->SetSizePerMM({5.12, 5.12});
        strip->SetBound(kBound);
        strip->SetDrawRRBound(kBand);
        strip->SetFloatSampleRate(2.0f);
        strip->SetPixelStep(1.0f);
        SWaveInfo info;
        info.SampleRate = 256;
        info.LeadType = 3;
        strip->SetWaveInfo(info);
        strip->SetWaveData(paintertest::FlatPoints(200, {20, 60, 100, 140, 180}, kFirstSample, kSamplesPerPoint), 0);
    }
    void TearDown() override
    {
        strip.reset();
        paintertest::ResetResults();
    }
    QImage Labels(EEventType type, int show)
    {
        QImage image = paintertest::WhiteImage(220, 160);
        DeviceContext dc(&image);
        strip->DrawTemplateInfo(&dc, type, show, kFirstSample);
        return image;
    }
    std::unique_ptr<CDrawOneWave> strip;
};

TEST_F(BeatStrip, EachBeatIsColouredFromAQuarterRRBeforeToAQuarterRRAfter) {
    QImage image = paintertest::WhiteImage(220, 160);
    {
        DeviceContext dc(&image);
        strip->DrawWave(&dc);
    }
    struct Span {
        int from, to;  // interior pixels of the segment
        COLORREF colour;
    };
    // The first beat of the results takes the next beat's quarter before it; the beat with RR 0
    // is drawn with 0.3 s (76 samples: 10 points a side).
    const Span spans[] = {{11, 29, TypeColour(TEMPLATE_N)},  {51, 69, TypeColour(TEMPLATE_N)},
                          {91, 109, TypeColour(TEMPLATE_A)}, {131, 149, TypeColour(TEMPLATE_N)},
                          {171, 189, TypeColour(TEMPLATE_V)}};
    for (const Span& s : spans)
        for (int x = s.from; x <= s.to; ++x)
            EXPECT_EQ(PixelAt(image, x, kMiddle), s.colour) << "x " << x;
    for (int x : {2, 40, 80, 120, 160, 195})
        EXPECT_EQ(PixelAt(image, x, kMiddle), kBlack) << "x " << x;
    EXPECT_NE(TypeColour(TEMPLATE_N), TypeColour(TEMPLATE_V));
    EXPECT_EQ(paintertest::StoredRR(1120), 0) << "painting leaves the results as they are";

    // Without beat colouring the strip is plain.
    strip->SetDrawRWave(false);
    QImage plain = paintertest::WhiteImage(220, 160);
    {
        DeviceContext dc(&plain);
        strip->DrawWave(&dc);
    }
    for (int x = 1; x < 199; ++x)
        EXPECT_EQ(PixelAt(plain, x, kMiddle), kBlack) << "x " << x;
}

TEST_F(BeatStrip, StripEndsAtABeatThatLeftTheResults) {
    SWaveData points = paintertest::FlatPoints(200, {20, 60, 100, 140, 180}, kFirstSample, kSamplesPerPoint);
    points[120].BeatFlag = 1;
    points[120].BeatPos = 1240;  // no beat there
    strip->SetWaveData(points, 0);
    QImage image = paintertest::WhiteImage(220, 160);
    {
        DeviceContext dc(&image);
        strip->DrawWave(&dc);
    }
    // The artefact at point 100 has that point as its next beat: the strip ends at the artefact.
    EXPECT_EQ(PixelAt(image, 85, kMiddle), kBlack);
    EXPECT_EQ(PixelAt(image, 105, kMiddle), kWhite);
    EXPECT_EQ(PixelAt(image, 125, kMiddle), kWhite);
}

TEST_F(BeatStrip, LabelsCarryHeartRateAndRRExceptAtTheFirstBeatAndNextToAnArtefact) {
    const QImage image = Labels(static_cast<EEventType>(0), 1);
    LogFont font;
    font.Height = 16;
    font.Face = strip->GetFaceName();
    const uint32_t top = DT_CENTER | DT_TOP | DT_SINGLELINE, bottom = DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
    // RR 0 is shown as 0.3 s: 76 samples at 256 Hz, 203 per minute, 297 ms.
    EXPECT_TRUE(paintertest::TextStandsAt(image, QStringLiteral("203"), RECT{22, 15, 60, 40}, top, font));
    EXPECT_TRUE(paintertest::TextStandsAt(image, QStringLiteral("297"), RECT{22, 15, 60, 40}, bottom, font));
    // 80 samples: 192 per minute, 312.5 ms rounded up.
    EXPECT_TRUE(paintertest::TextStandsAt(image, QStringLiteral("192"), RECT{140, 15, 180, 40}, top, font));
    EXPECT_TRUE(paintertest::TextStandsAt(image, QStringLiteral("313"), RECT{140, 15, 180, 40}, bottom, font));
    const uint32_t centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    EXPECT_TRUE(paintertest::TextStandsAt(image, QStringLiteral("N"), RECT{-10, 15, 50, 40}, centred, font));
    EXPECT_TRUE(paintertest::TextStandsAt(image, QStringLiteral("V"), RECT{150, 15, 210, 40}, centred, font));
    // No rate before the first beat, the artefact and the beat after it: the top of the band
    // between the letters stays white.
    for (auto [from, to] : {std::pair{1, 13}, std::pair{66, 94}, std::pair{108, 132}})
        for (int x = from; x <= to; ++x)
            for (int y = 15; y < 24; ++y)
                ASSERT_EQ(PixelAt(image, x, y), kWhite) << "x " << x << " y " << y;
    // Ticks under each beat.
    for (int x : {20, 60, 100, 140, 180})
        EXPECT_EQ(PixelAt(image, x, 36), kBlack) << "tick at " << x;
    EXPECT_EQ(paintertest::StoredRR(1120), 0);
}

TEST_F(BeatStrip, ShowZeroOnlyClearsTheBand) {
    QImage image(220, 160, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        DeviceContext dc(&image);
        strip->DrawTemplateInfo(&dc, static_cast<EEventType>(0), 0, kFirstSample);
    }
    QImage expected(220, 160, QImage::Format_RGB32);
    expected.fill(Qt::black);
    for (int y = kBand.top; y < kBand.bottom; ++y)
        for (int x = kBand.left; x < kBand.right; ++x)
            expected.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_EQ(image, expected);
}

TEST_F(BeatStrip, HeartRateEventsAreARedLineOverTheirBeats) {
    SHREvent fastest;
    fastest.Type = EVENT_FASTEST_HR;
    fastest.Begin = 1280;
    fastest.End = 1360;
    CHolterDataManager::GetInstance()->GetMaxHRRst()->Add(fastest);
    const QImage image = Labels(EVENT_FASTEST_HR, 1);
    const auto red = [&](int x) {
        return PixelAt(image, x, kBand.bottom) == RGB(255, 0, 0) || PixelAt(image, x, kBand.bottom - 1) == RGB(255, 0, 0);
    };
    for (int x = 141; x < 179; ++x)
        EXPECT_TRUE(red(x)) << "x " << x;
    EXPECT_FALSE(red(130));
    EXPECT_FALSE(red(190));
    for (int y = 40; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_NE(PixelAt(image, x, y), RGB(137, 196, 233)) << "no box for a heart-rate event";
}

TEST_F(BeatStrip, DiaryPointEventGetsAOneSecondBoxEndingAtItsTime) {
    SEvent mark;
    mark.Type = EVENT_PATIENT;
    mark.Begin = mark.End = 1300;
    CHolterDataManager::GetInstance()->GetPatientEvent()->AddKey(1300, mark);
    SEvent outside = mark;
    outside.Begin = outside.End = 1500;  // beyond the 400 samples of the window
    CHolterDataManager::GetInstance()->GetPatientEvent()->AddKey(1500, outside);
    const QImage image = Labels(EVENT_PATIENT, 1);
    // 1300 is 150 px into the window; one second is 256 samples = 128 px.
    EXPECT_EQ(PixelAt(image, 22, 47), kBlack);
    EXPECT_EQ(PixelAt(image, 149, 47), kBlack);
    EXPECT_EQ(PixelAt(image, 21, 47), kWhite);
    EXPECT_EQ(PixelAt(image, 150, 47), kWhite);
    EXPECT_EQ(PixelAt(image, 80, kBand.bottom), kBlack);
    EXPECT_EQ(PixelAt(image, 80, kBand.bottom + 14), kBlack);
    EXPECT_EQ(PixelAt(image, 80, kBand.bottom + 15), kWhite);
    int hatch = 0;
    for (int y = kBand.bottom; y < kBand.bottom + 15; ++y)
        for (int x = 0; x < 220; ++x)
            hatch += PixelAt(image, x, y) == RGB(137, 196, 233);
    EXPECT_GT(hatch, 50);
    DeviceContext probe(const_cast<QImage*>(&image));
    LogFont font;
    font.Height = FontHeightForPoints(9, probe.GetDeviceCaps(LOGPIXELSY));
    font.Face = strip->GetFaceName();
    EXPECT_TRUE(paintertest::TextStandsAt(image, paintertest::kDiaryName, RECT{22, 40, 150, 55},
                                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, font));
}

TEST_F(BeatStrip, AmplitudeCaliper) {
    SWaveData points = paintertest::FlatPoints(200, {}, kFirstSample, kSamplesPerPoint);
    points[50].Value = 40;
    strip->SetWaveData(points, 0);
    QImage image = paintertest::WhiteImage(220, 160);
    {
        DeviceContext dc(&image);
        strip->DrawMeaResult(&dc, 10, 50);
        strip->DrawMeaResult(&dc, 10, 200);  // past the points: nothing
    }
    // 40 px at gain 1 and 5.12 px/mm: 0.78 mV, beside point 50 (the strip's middle, mean 0).
    LogFont font;
    font.Height = 14;
    font.Weight = 500;
    font.Face = strip->GetFaceName();
    const RECT box{55, kMiddle - 10, 115, kMiddle + 10};
    EXPECT_TRUE(paintertest::TextStandsAt(image, QStringLiteral("0.78 mV"), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE, font));
    for (int y = 0; y < 160; ++y)
        for (int x = 150; x < 220; ++x)
            ASSERT_EQ(PixelAt(image, x, y), kWhite);
}

// ---- ST measure lines ----

class STStrip : public testing::Test {
protected:
    void SetUp() override
    {
        paintertest::ResetResults();
        ex = std::make_unique<CDrawOneWaveEx>();
        ex->SetSizePerMM({4.0, 4.0});
        ex->SetBound(RECT{100, 0, 300, 200});
        ex->SetWaveData(paintertest::FlatPoints(100, {20}, 0, 1), 0);
    }
    std::unique_ptr<CDrawOneWaveEx> ex;
};

TEST_F(STStrip, HandleHitTestChoosesByTheDistanceFromR) {
    QImage image = paintertest::WhiteImage(320, 220);
    {
        DeviceContext dc(&image);
        ex->DrawSTMeasureLine(&dc, 10, 2, 3);
    }
    // 100 points over 200 px: R at step 20 stands at x 141; the lines at 121, 145 and 147.
    EXPECT_EQ(ex->GetRx(), 141);
    EXPECT_EQ(ex->GetHandleRect(0).left, 118);
    EXPECT_EQ(ex->GetHandleRect(1).left, 142);
    EXPECT_EQ(ex->GetHandleRect(2).left, 144);
    EXPECT_EQ(PixelAt(image, 145, 150), RGB(255, 0, 255));
    struct Case {
        int x, y, handle;
    };
    const Case cases[] = {
        {121, 100, 0},  // the first line
        {143, 100, 1},  // second only
        {149, 100, 2},  // third only
        {147, 100, 1},  // both, 6 px right of R: more than two point steps
        {144, 100, 2},  // both, 3 px right of R
        {146, 5, 1},    // both, 5 px right of R; the rows 0..199 (line height 200)
        {145, 100, 2},  // both, exactly two point steps right of R
        {147, 200, -1}, // below the handles
        {200, 100, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ex->GetPointInRectType(POINT{c.x, c.y}), c.handle) << c.x << "," << c.y;
        EXPECT_EQ(ex->GetSelectedHandle(), c.handle);
    }
}

TEST_F(STStrip, EarlierAnalysisWaveWithTwoPointsOnlyMoves) {
    ex->SetWaveData(paintertest::FlatPoints(2, {}, 0, 1), 0);
    QImage image = paintertest::WhiteImage(320, 220);
    {
        DeviceContext dc(&image);
        ex->DrawPrevAnalySTMeasureWave(&dc);
    }
    EXPECT_EQ(image, paintertest::WhiteImage(320, 220));
    // Three points: one line from point 0 at the left edge to point 2 at the x of step 1.
    ex->SetWaveData(paintertest::FlatPoints(3, {}, 0, 1), 0);
    {
        DeviceContext dc(&image);
        ex->DrawPrevAnalySTMeasureWave(&dc);
    }
    const int step1 = 100 + 1 + 200 / 3;
    EXPECT_EQ(PixelAt(image, 120, 100), kBlack);
    EXPECT_EQ(PixelAt(image, step1 + 2, 100), kWhite);
}

}  // namespace
