// The diagnosis page's wave host opens the magnifier on a double-clicked lead with every beat
// of the panel's analysis, the last one included.
#include "LeadToolsTestSupport.h"

#include <WorkstationCases/AnalysisLibs.h>
#include <WorkstationLeadTools/WaveExpand.h>
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace workstation;
using leadtools_test::FillS0010;

TEST(BeatMagnifierHook, DoubleClickOnALeadOpensTheMagnifierWithEveryBeat)
{
    if (GetEcgAnalyzerLib().Object() == nullptr) GTEST_SKIP() << "EcgAnalyzer is not built";
    CDlgDrawWava window;
    window.resize(1200, 700);
    CItCaseRecord record;
    FillS0010(record);
    CEcgWavePanel panel(&window, std::filesystem::path());
    panel.BindRecord(&record);
    panel.LayoutCode = 4;
    window.SetPanel(&panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(panel.Redraw(), 1);

    std::vector<int> opened;
    CDlgDrawWava::SetLeadOpener([&](CEcgWavePanel& shown, int cell) {
        EXPECT_EQ(&shown, &panel);
        opened.push_back(cell);
    });
    // Between the cells (the pulse margin) nothing opens; on a lead its cell does.
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(2, int(panel.Cells[0].Baseline)));
    EXPECT_TRUE(opened.empty());
    const SLeadCell& cell1 = panel.Cells[1];
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier,
                       QPoint(int(cell1.TraceStart) + 40, int((cell1.Top + cell1.Bottom) / 2)));
    EXPECT_EQ(opened, std::vector<int>{1});
    ASSERT_GT(panel.Beats.size(), 5u);  // the double click analysed the record

    // The installed opener runs the magnifier with the panel's whole beat table.
    InstallBeatMagnifier();
    int beatCount = -1, lead = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CWaveExpandDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        beatCount = dialog->BeatCount();
        lead = dialog->CurrentLead();
        dialog->EndDialog(1);
    });
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier,
                       QPoint(int(cell1.TraceStart) + 40, int((cell1.Top + cell1.Bottom) / 2)));
    EXPECT_EQ(beatCount, int(panel.Beats.size()));
    EXPECT_EQ(lead, 1);
    CDlgDrawWava::SetLeadOpener({});
}
