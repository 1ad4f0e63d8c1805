// The FCG page over the 24-hour recording (MIT-BIH 100 and 208 in turn, stored form) with the real
// algorithm library: the heart-rate trend of the analysed day, and at minutes 1 and 600 the six
// curves exactly as the engine's FCG runner computes them at that minute's first sample. The
// page and its report page are kept as pictures.
#include "RhythmRealCase.h"
#include "RhythmTestSupport.h"

#include <HolterRhythm/FcgGraph.h>
#include <HolterRhythm/FcgMainWndDlg.h>

#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterFCGAnalyse.h>
#include <HolterEngine/HolterQRSStatistics.h>
#include <HolterReport/PrintInfo.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

TEST(FcgRealData, TheDayAtMinutesOneAndSixHundred)
{
    CEnvSingleton::Instance()->InitParam();
    CEnvSingleton::Instance()->SetSignature(0);
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(96, 96);
    const fs::path dir = fs::path(std::getenv("XDG_DATA_HOME")) / "fcg";
    fs::create_directories(dir);
    holtertest::LongTermRecording recording;
    std::vector<holtertest::JoinedPiece> pieces;
    ASSERT_TRUE(holtertest::MakeStoredDay(dir / "day.dat", &recording, &pieces));
    // The beats and their minute records, for the trend.
    rhythmtest::OpenAndFindBeats(recording, dir / "day.rst");
    CHolterQRSStatistics statistics;
    statistics.InitParam();
    statistics.ExecuteStatistics();
    ASSERT_GT(CHolterDataManager::GetInstance()->GetMinHRInfo()->GetSize(), 1400);

    QWidget host;
    host.resize(1200, 800);
    std::unique_ptr<IModulePage> module = GetPanelPageFactory(PANEL_FCG)(&host);
    module->Window()->setGeometry(0, 0, 1200, 800);
    host.show();
    module->SetUp();
    module->OnFcgAnalyseMinute(0, 1);
    auto* page = qobject_cast<CFcgMainWndDlg*>(module->Window());
    ASSERT_NE(page, nullptr);

    for (int minute : {1, 600}) {
        if (minute != 1)
            platform::ui::SendWindowMessage(page, 1137, 0, minute);
        page->Trend()->SetSelectedPos(minute, 2);
        // The runner on its own at the minute's first sample.
        const SFCG shown = *CHolterDataManager::GetInstance()->GetFCGRst();
        *CHolterDataManager::GetInstance()->GetFCGRst() = SFCG{};
        CHolterFCGAnalyse runner;
        runner.SetFilePath(recording.path.string());
        runner.InitParam();
        ASSERT_EQ(runner.SetRPos(minute * 60 * recording.rate), 0) << minute;
        const SFCG expected = *CHolterDataManager::GetInstance()->GetFCGRst();
        for (int n = 1; n <= 6; ++n) {
            const SFcgGraphSettings& s = page->Graphs()[static_cast<size_t>(n - 1)]->m_settings;
            ASSERT_FALSE(FcgCurveOf(n, expected)->First.empty()) << minute << " graph " << n;
            EXPECT_EQ(s.ys, FcgCurveOf(n, expected)->First) << minute << " graph " << n;
            EXPECT_EQ(s.xs, FcgCurveOf(n, expected)->Second) << minute << " graph " << n;
            EXPECT_EQ(FcgCurveOf(n, shown)->First, FcgCurveOf(n, expected)->First) << minute << " graph " << n;
        }
        EXPECT_EQ(std::vector<int32_t>(std::begin(shown.PIH.Findings), std::end(shown.PIH.Findings)),
                  std::vector<int32_t>(std::begin(expected.PIH.Findings), std::end(expected.PIH.Findings)));
        rhythmtest::Grab(page, QStringLiteral("fcg_day_minute_%1").arg(minute));

        // The report page of the minute at 150 dpi on A4 landscape.
        QImage paper(1754, 1240, QImage::Format_RGB32);
        paper.setDotsPerMeterX(5906);
        paper.setDotsPerMeterY(5906);
        paper.fill(Qt::white);
        {
            platform::ui::DeviceContext dc(&paper);
            CPrintInfo print;
            print.m_bPreview = true;
            print.m_rectDraw = RECT{0, 0, paper.width(), paper.height()};
            page->Graphs()[0]->OnPrintPage(&dc, &print);
        }
        paper.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/fcg_day_print_minute_%1.png")).arg(minute));
    }
    module.reset();
    holter_base::SetAlgorithmLibraryFolder({});
}
