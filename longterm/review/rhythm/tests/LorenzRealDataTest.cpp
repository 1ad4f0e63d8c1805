// The rhythm views over the engine's analysis of MIT-BIH 208 (the stored form of a card copy,
// 128 Hz): the panel plot colours every cross by its beat's template, a relabel of the points
// of one region changes exactly their beats, and the NN histogram sums to the engine's NN count.
#include "RhythmRealCase.h"
#include "RhythmTestSupport.h"

#include <HolterRhythm/DlgLorenzRRPoint.h>
#include <HolterRhythm/DlgNNIntervalHistogram.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

// Runs one recording through the engine and holds two views against a single snapshot of its beat
// types. The stored recording is opened as the case and its beats are found first, because the HRV
// analysis and both views work from those results. The snapshot then yields the NN count for the
// histogram, the expected colour of each cross in the plot, and the expected beat map after the
// relabel. The relabel comes last, since it changes the engine's beat map that the snapshot was
// taken from.
TEST(RhythmRealData, Record208InThePanelPlotAndTheNNHistogram)
{
    CEnvSingleton::Instance()->InitParam();  // the stored settings, template colours among them
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    // XDG_DATA_HOME has to be set before the run, as its value is the base of this path.
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "rhythm";
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    ASSERT_TRUE(holtertest::MakeStoredRecording("208", dir / "208.dat", &recording, &piece));
    rhythmtest::OpenAndFindBeats(recording, dir / "208.rst");
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    CHolterHRVShortAnalyse hrv;
    hrv.InitParam();
    ASSERT_EQ(hrv.Analyse(), 0);
    hrv.CalcLorenzRRForPlot();

    const std::map<int, int> before = rhythmtest::BeatTypes();
    ASSERT_GT(before.size(), 2500u);
    int ventricular = 0;
    int nn = 0;
    int previous = -1;
    // The map is ordered by R position, so this walks the beats in time and previous is the
    // neighbour just before. An interval counts only when both its beats are N: the types N N V N
    // N give 2, and the first beat gives none because previous starts at -1.
    for (const auto& [r, type] : before) {
        ventricular += type == TEMPLATE_V;
        nn += type == TEMPLATE_N && previous == TEMPLATE_N;
        previous = type;
    }
    ASSERT_GT(ventricular, 500);

    // --- the whole-recording NN histogram ---
    QWidget parent;
    parent.resize(800, 600);
    CDlgNNIntervalHistogram histogram;
    histogram.m_nKind = 3;
    histogram.Create(IDD_EVENT_HISTOGRAM, &parent);
    histogram.setGeometry(0, 0, 580, 380);
    parent.show();
    histogram.show();
    bool has = false;
    const std::map<int, int>* bins = histogram.GetHistogramData(has);
    ASSERT_NE(bins, nullptr);
    int sum = 0;
    for (const auto& [bin, count] : *bins)
        sum += count;
    EXPECT_EQ(sum, nn);
    // One bin is 7.8125 ms, a single sample at 128 Hz. At width 580 a bin is 500 / 192 = 2.604
    // pixels wide, so 700 ms is 89.6 bins or 233 whole pixels, giving x = 284, which lies in bin
    // 89.
    const auto pixelOf = [&](double ms) { return 50 + static_cast<int>(ms / 7.8125 * histogram.m_fXScale) + 1; };
    rhythmtest::Drag(&histogram, {QPoint(pixelOf(700), 200), QPoint(pixelOf(900), 200)});
    EXPECT_EQ(histogram.m_nFirstBin, 89);  // 695.3125 .. 703.125 ms
    EXPECT_EQ(histogram.m_nLastBin, 115);  // 898.4375 .. 906.25 ms
    int selected = 0;
    for (const auto& [bin, count] : *bins)
        if (bin >= histogram.m_nFirstBin && bin <= histogram.m_nLastBin)
            selected += count;
    EXPECT_GT(selected, 0);
    EXPECT_EQ(histogram.m_nTotal, selected);
    // The text ends at the far edge of the last bin: (115 + 1) * 7.8125 = 906.25.
    EXPECT_EQ(histogram.SelectionText(),
              QStringLiteral("695.3125 - 906.2500ms（共%1个心搏）").arg(selected));
    rhythmtest::Grab(&histogram, QStringLiteral("nn-histogram-208"));
    std::printf("208: %zu beats, %d ventricular, %d NN intervals, %d in 695-906 ms\n", before.size(), ventricular, nn,
                selected);

    // --- the panel plot: every cross in its beat's template colour ---
    rhythmtest::MessageSink sink;
    sink.resize(900, 700);
    CDlgLorenzRRPoint plot;
    plot.m_bPanelMode = true;
    plot.m_bColorMode = true;
    plot.resize(640, 560);
    plot.SetTemplate(-1, true);
    plot.Create(&sink);
    sink.show();
    plot.show();
    ASSERT_GT(plot.ScreenPoints().size(), 1000u);
    const QImage image = rhythmtest::Grab(&plot, QStringLiteral("lorenz-panel-208"));
    // The pixels each cross should leave, drawn in the plot's order.
    std::map<std::pair<int, int>, QRgb> expected;
    const RECT p = plot.PlotRect();
    const QRgb vColour = rhythmtest::Rgb(CEnvSingleton::Instance()->GetTemplateWaveColor(TEMPLATE_V, 0));
    // With equal colours for V and N, a cross painted for the wrong type would go unnoticed.
    ASSERT_NE(vColour, rhythmtest::Rgb(CEnvSingleton::Instance()->GetTemplateWaveColor(TEMPLATE_N, 0)));
    int vCrosses = 0;
    for (const SRRPeriod& s : plot.ScreenPoints()) {
        // A cross reaches 2 pixels from its centre, and right and bottom are exclusive. One
        // centred at p.left - 2 still touches the plot and is kept; one at p.right + 2 is skipped.
        if (s.x + 2 < p.left || s.x - 2 >= p.right || s.y + 2 < p.top || s.y - 2 >= p.bottom)
            continue;
        const auto type = before.find(s.FirstPos);
        ASSERT_NE(type, before.end());
        const QRgb colour = rhythmtest::Rgb(CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(type->second), 0));
        vCrosses += type->second == TEMPLATE_V;
        for (int d = -2; d <= 2; ++d) {
            // Where crosses overlap, the later one overwrites the earlier, as on screen, so the
            // points must be taken in drawing order.
            expected[{s.x + d, s.y}] = colour;
            expected[{s.x, s.y + d}] = colour;
        }
    }
    EXPECT_GT(vCrosses, 500);
    int wrong = 0, vPixels = 0;
    for (const auto& [xy, colour] : expected) {
        // A cross kept at the edge may have arms beyond the image, where pixel() has no valid
        // result.
        if (!image.rect().contains(xy.first, xy.second))
            continue;
        wrong += image.pixel(xy.first, xy.second) != colour;
        vPixels += colour == vColour;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(vPixels, 500);

    // --- relabel the points of one region to N: exactly their beats change ---
    // The premature region: RR(n) 200..600 ms, RR(n+1) 600..1400 ms.
    const auto screen = [&](int xMs, int yMs) {
        // RR(n+1) grows upwards while pixel rows grow downwards, hence the subtraction from the
        // bottom.
        return QPoint(static_cast<int>(p.left + xMs * plot.XScale()), static_cast<int>(p.bottom - yMs * plot.YScale()));
    };
    rhythmtest::Drag(&plot, {screen(200, 1400), screen(600, 600)});
    ASSERT_GT(plot.MarkedPoints().size(), 50u);
    std::map<int, int> expectedTypes = before;
    int changed = 0;
    for (const SRRPeriod& s : plot.MarkedPoints()) {
        // Counted before the assignment, so a beat that is marked twice adds only once.
        changed += expectedTypes[s.FirstPos] != TEMPLATE_N;
        expectedTypes[s.FirstPos] = TEMPLATE_N;
    }
    EXPECT_GT(changed, 50);
    plot.OnCommand(35001);
    // Comparing whole maps also catches an unmarked beat that changed type, and a beat added or
    // lost.
    EXPECT_EQ(rhythmtest::BeatTypes(), expectedTypes);

    fs::remove(recording.path);
    // The beat map, patient and library folder belong to the whole process, so they are reset for
    // tests that run afterwards.
    CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
    holter_base::SetAlgorithmLibraryFolder({});
}
