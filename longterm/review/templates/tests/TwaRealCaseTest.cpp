// The T-wave alternans page on the review kit's day-long case (MIT-BIH 100 and 208 in turn)
// analysed whole by the analysis manager, TWA computed by the real runner and library: a window
// inside record 100's part gives a result, a beat picked on the trend is the one the beat view
// selects, the beat view shows the window's ECG through the report's TWA frame, and excluding
// the beat changes its flag and stays after a lead change and back.
#include <HolterTemplates/DlgTwa.h>

#include <HolterReviewKit.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>

#include <QDir>
#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

TEST(TwaRealCase, WindowPickAndExcludeOnTheAnalysedCase)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.OpenAnalysed());
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    const holtertest::JoinedPiece* piece = nullptr;
    for (const auto& p : kase.Pieces())
        if (p.name.find("100") != std::string::npos && p.frames > 600LL * wave.SampleRate) {
            piece = &p;
            break;
        }
    ASSERT_NE(piece, nullptr);
    const int minute = static_cast<int>(piece->first / (60LL * wave.SampleRate)) + 2;

    CDlgTwa page;
    page.resize(1200, 700);
    page.OnInitDialog();
    page.show();
    // The second channel (V5 of record 100) gives a result in every window of the part.
    page.OnLead(1);
    page.OnSelectMinute(minute);
    const out_twa_res* result = page.Result();
    ASSERT_EQ(result->Status, 0);
    EXPECT_EQ(page.Param().WindowStart, minute * 60 * wave.SampleRate);

    const QRect plot = page.TrendPlot();
    const double pxBeat = plot.width() / 120.0;
    const int j = page.SelectTrendAt(plot.left() + static_cast<int>(20 * pxBeat) + 1);
    ASSERT_GE(j, 0);
    EXPECT_EQ(page.BeatView()->SelectedIndex(), j) << "the view selects the beat the trend picked";
    ASSERT_NE(result->BeatFlag[j], 0);
    const int r = page.BeatView()->SelectedR();
    const int16_t before[] = {result->AltMaxCopy, result->AltMean, result->AltSD, result->Pairs};
    page.OnExclude();
    EXPECT_EQ(page.Result()->BeatFlag[j], 0) << "an excluded beat is not used";
    const int16_t after[] = {page.Result()->AltMaxCopy, page.Result()->AltMean, page.Result()->AltSD,
                             page.Result()->Pairs};
    EXPECT_FALSE(std::equal(std::begin(before), std::end(before), std::begin(after))) << "the result changes";
    page.OnLead(2);
    EXPECT_EQ(page.Choices().count(r), 0U) << "choices are per lead";
    page.OnLead(1);
    EXPECT_EQ(page.Choices().count(r), 1U);
    EXPECT_EQ(page.Result()->BeatFlag[j], 0) << "still excluded after a lead change and back";
    // The beat view shows the window's ECG: the TWA frame's black wave crosses the strip.
    const QImage beats = page.BeatView()->Render();
    int waveColumns = 0;
    for (int x = 0; x < beats.width(); x += 4) {
        bool ink = false;
        for (int y = 0; y < beats.height() - 20 && !ink; ++y) {
            // Grey to black (the wave is drawn smooth), not the grid's pinks or the marks' colours.
            const QColor c = beats.pixelColor(x, y);
            ink = c.red() < 150 && std::abs(c.red() - c.green()) < 30 && std::abs(c.green() - c.blue()) < 30;
        }
        waveColumns += ink ? 1 : 0;
    }
    EXPECT_GT(waveColumns, beats.width() / 4 * 3 / 4) << "the wave runs across most of the strip";
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    beats.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/twa_beat_view_real_case.png")));
    page.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/twa_page_real_case.png")));
}

}  // namespace
