// The wave host window on a 12-lead panel: Ctrl-drag keeps a lead inside its cell, a scroll
// cancels an armed pull measurement, a plain drag scrolls.
#include <WorkstationReview/DlgDrawWava.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <gtest/gtest.h>

#include <ArtefactPng.h>
#include <QDir>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace workstation;

namespace {

// A 12-lead case of slow sine waves, 10 s at 500 Hz.
void FillSine(CItCaseRecord& record)
{
    constexpr int kLeads = 12, kSamples = 5000;
    AllocSampleBuffer(&record.Wave.Samples, uint32_t(kLeads * kSamples));
    for (int lead = 0; lead < kLeads; ++lead)
        for (int i = 0; i < kSamples; ++i)
            record.Wave.Samples[lead * kSamples + i] = int16_t(std::lround(500.0 * std::sin(0.02 * i + lead)));
    record.Wave.Resolution = 1000;
    record.Wave.SampleRate = 500;
    record.Wave.SampleCount = kSamples;
    record.Check.CheckItem = 0;
}

}  // namespace

TEST(DlgDrawWava, CtrlDragKeepsTheLeadInsideItsCellAndScrollsCancelThePull)
{
    CDlgDrawWava window;
    window.resize(1200, 700);
    CItCaseRecord record;
    FillSine(record);
    CEcgWavePanel panel(&window, std::filesystem::path());
    panel.BindRecord(&record);
    panel.LayoutCode = 3;
    window.SetPanel(&panel);
    window.show();
    ASSERT_EQ(panel.Redraw(), 1);
    panel.UpdateScrollRange();

    const SLeadCell cell = panel.Snapshot[0];
    const QPoint start(int(cell.TraceStart + 40), int(cell.Baseline));
    QTest::keyPress(&window, Qt::Key_Control);
    QTest::mousePress(&window, Qt::LeftButton, Qt::ControlModifier, start);
    EXPECT_EQ(window.SelectedCell, 0);
    for (int step = 1; step <= 40; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start.x(), start.y() + 10 * step), window.mapToGlobal(QPointF(start.x(), start.y() + 10 * step)),
                         Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        QCoreApplication::sendEvent(&window, &move);
        EXPECT_GT(panel.Cells[0].Baseline, cell.Top);
        EXPECT_LT(panel.Cells[0].Baseline, cell.Bottom);
    }
    EXPECT_GT(panel.Cells[0].Baseline, cell.Baseline);  // it did move
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::ControlModifier, start);
    QTest::keyRelease(&window, Qt::Key_Control);
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    artefact::SavePng(window.grab().toImage(), QString(QUENTA_ARTEFACTS_DIR) + "/draw_wava_shifted_lead.png");

    // Ctrl-drag outside every cell selects nothing and moves nothing.
    const auto before = panel.Cells;
    QTest::keyPress(&window, Qt::Key_Control);
    QTest::mousePress(&window, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_EQ(window.SelectedCell, -1);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    QTest::keyRelease(&window, Qt::Key_Control);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(panel.Cells[size_t(i)].Baseline, before[size_t(i)].Baseline);

    // An armed pull measurement survives a button press and ends with a scroll.
    window.PullState = 2;
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_EQ(window.PullState, 1);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_EQ(window.PullState, 2);
    ASSERT_NE(panel.ScrollBar(), nullptr);
    panel.ScrollBar()->setValue(panel.ScrollBar()->value() + 100);
    EXPECT_EQ(window.PullState, 0);
}
