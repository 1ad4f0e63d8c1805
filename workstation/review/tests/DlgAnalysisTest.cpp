// The analysis page's choices and its wave window showing all leads superimposed.
#include <WorkstationReview/DlgAnalysis.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>

using namespace workstation;

TEST(DlgAnalysis, LeadButtonsFollowTheLeadSet)
{
    EXPECT_EQ(LeadButtonMask(0), "1111111111111000000");  // 12 leads: 543..548 hidden
    EXPECT_EQ(LeadButtonMask(1), "1111111111111000111");
    EXPECT_EQ(LeadButtonMask(2), "1111111111111000111");
    EXPECT_EQ(LeadButtonMask(3), "1111111111111111100");
    EXPECT_EQ(LeadButtonMask(9), "1111111111111111111");
    struct Case {
        int id, lead;
    };
    for (const Case c : {Case{530, -1}, Case{531, 0}, Case{542, 11}, Case{548, 17}, Case{529, -2}, Case{549, -2}})
        EXPECT_EQ(OverlayLeadOfButton(c.id), c.lead) << c.id;
    EXPECT_EQ(AnalysisSpeedOfIndex(2), 200.0f);
    EXPECT_EQ(AnalysisSpeedOfIndex(-1), 0.0f);
    EXPECT_EQ(AnalysisSpeedOfIndex(4), 0.0f);
    EXPECT_EQ(AnalysisGainOfIndex(0), 25.0f);
    EXPECT_EQ(AnalysisGainOfIndex(4), 200.0f);
    EXPECT_EQ(AnalysisGainOfIndex(5), 0.0f);
}

TEST(DlgAnalysis, WaveWindowPaintsThePanelInOverlay)
{
    CDlgAnalysisWava window;
    window.resize(900, 500);
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    // Without a panel: white.
    const QImage empty = window.grab().toImage();
    EXPECT_EQ(empty.pixel(450, 250) & 0xFFFFFF, 0xFFFFFFu);

    CItCaseRecord record;
    constexpr int kLeads = 12, kSamples = 600;  // one beat-long second sample set at 500 Hz
    AllocSampleBuffer(&record.Wave.Samples, kLeads * kSamples);
    AllocSampleBuffer(&record.Wave.Templates, kLeads * kSamples);
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i) {
            const double t = (i - 300) / 12.0;
            record.Wave.Templates[lead * kSamples + i] = int16_t(std::lround((200 + 60 * lead) * std::exp(-t * t)));
            record.Wave.Samples[lead * kSamples + i] = 0;
        }
    record.Wave.Resolution = 1000;
    record.Wave.SampleRate = 500;
    record.Wave.SampleCount = kSamples;
    record.Wave.TemplateCount = kSamples;
    CEcgWavePanel panel(&window, record);
    panel.ScrollBarOn = 0;
    panel.Gain = AnalysisGainOfIndex(0);
    panel.Speed = AnalysisSpeedOfIndex(0);
    ASSERT_EQ(panel.SetDisplayMode(2, OverlayLeadOfButton(530)), 1);
    EXPECT_EQ(panel.OverlayLead, -1);
    window.SetPanel(&panel);
    const QImage shown = window.grab().toImage();
    shown.save(QString(QUENTA_ARTEFACTS_DIR) + "/analysis_wava_overlay.png");
    EXPECT_EQ(shown.size(), panel.Image().size());
}
