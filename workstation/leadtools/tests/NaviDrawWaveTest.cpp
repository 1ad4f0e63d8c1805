// The wave strip and its two plain hosts on the real graphics library: layout codes, relabelled
// lead names, sample edits, drag scrolling, the cell hit test, and the lead-combine window's
// double click and hint band.
#include "LeadToolsTestSupport.h"

#include <WorkstationConfig/SystemSet.h>
#include <WorkstationControls/ClassicControls.h>
#include <WorkstationDrawing/GdiPlusLib.h>
#include <WorkstationLeadTools/LeadCombineDlg.h>
#include <WorkstationLeadTools/OriginalDataWnd.h>
#include <platform/Text.h>
#include <platform/ui/HostWindow.h>

#include <QTest>

#include <memory>
#include <vector>

using namespace workstation;
using leadtools_test::FillS0010;
using leadtools_test::SavePicture;

namespace {

std::u16string U16(const char* text) { return platform::Utf8ToUtf16(text); }

// A host window that keeps the messages sent to it.
class MessageSink : public platform::ui::HostWindow {
public:
    MessageSink() : HostWindow(QStringLiteral("LAYOUT:no_such_layout")) {}
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        messages.push_back({message, wParam, lParam});
        result = 0;
        return true;
    }
    struct Message {
        uint32_t id;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Message> messages;
};

// The middle of a lead cell, relative to the wave rectangle: a row's cells share its width, each
// showing its own span of samples (cells are numbered column by column).
QPoint CellCentre(const SLeadCell& cell, float speed, int sampleRate)
{
    CGraphicsPtr conversions(QImage(1, 1, QImage::Format_RGB32), nullptr);
    const float x = cell.TraceStart + 1 + conversions->ValueToPixels((cell.First + cell.Last) / 2, sampleRate, speed);
    return QPoint(int(x), int((cell.Top + cell.Bottom) / 2));
}

}  // namespace

TEST(NaviDrawWave, LayoutCodesFollowTheExaminationItem)
{
    struct Case {
        int item, configured, expected;
    };
    for (const Case c : {Case{0, 7, 4}, Case{0, 3, 3}, Case{0, -1, 4}, Case{1, 18, 18}, Case{2, 21, 16},
                         Case{3, 36, 36}, Case{3, 31, 32}, Case{4, 69, 64}, Case{11, 0, 80}, Case{11, 80, 80},
                         Case{5, 7, 7}, Case{9, 130, 130}})
        EXPECT_EQ(NaviValidLayout(c.item, c.configured), c.expected) << c.item << " " << c.configured;

    // Through the configuration: a 12-lead record with a configured layout 7 shows layout 4.
    CSystemSet& set = CSystemSet::GetInstance();
    const int saved = set.ECGDisp_ECG12;
    set.ECGDisp_ECG12 = 7;
    CItCaseRecord record;
    record.Check.CheckItem = 0;
    CNaviDrawWave strip;
    strip.Record = &record;
    strip.LoadDisplaySettings();
    strip.ValidateLayout();
    EXPECT_EQ(strip.LayoutCode, 4);
    set.ECGDisp_ECG12 = saved;
}

TEST(NaviDrawWave, LeadNamesAreRebuiltFromTheRecordAndStayInsideTheCells)
{
    CItCaseRecord record;
    record.Check.CheckItem = 1;  // 15 leads
    record.Wave.LeadSet = 1;
    const uint8_t chest[6] = {0, 15, 0, 0, 0, 0};
    std::copy(std::begin(chest), std::end(chest), record.ChestLeadCodes);
    record.Wave.ExtraLeads[0] = 16;  // V4R
    record.Wave.ExtraLeads[1] = 12;  // V7
    record.Wave.ExtraLeads[2] = 24;  // Z
    CNaviDrawWave strip;
    strip.Record = &record;
    const std::vector<std::u16string> expected = {U16("V1"), U16("V3R"), U16("V3"), U16("V4"), U16("V5"),
                                                  U16("V6"), U16("V4R"), U16("V7"), U16("Z")};
    // Loading again (speed, gain or record changed) never appends to the earlier names.
    for (int load = 0; load < 5; ++load) {
        strip.LoadDisplaySettings();
        EXPECT_EQ(strip.LeadNames, expected);
    }
    // Names land in cells 6 onward; a longer array still stops at the last of the 21 cells
    // (a heap array, so an overrun is caught under the address sanitizer).
    auto cells = std::make_unique<SLeadCell[]>(kMaxLeadCells);
    strip.ApplyLeadNames(cells.get());
    EXPECT_EQ(std::u16string(cells[7].Name), U16("V3R"));
    EXPECT_EQ(std::u16string(cells[14].Name), U16("Z"));
    strip.LeadNames.assign(40, std::u16string(50, u'x'));
    strip.ApplyLeadNames(cells.get());
    EXPECT_EQ(std::u16string(cells[kMaxLeadCells - 1].Name), std::u16string(31, u'x'));

    // Only 12- and 15-lead items carry relabelled names.
    record.Check.CheckItem = 3;
    strip.LoadDisplaySettings();
    EXPECT_TRUE(strip.LeadNames.empty());
}

TEST(NaviDrawWave, SwapAndInvertAreTheirOwnInverse)
{
    constexpr int kLeads = 12, kSamples = 257;
    CItCaseRecord record;
    AllocSampleBuffer(&record.Wave.Samples, uint32_t(kLeads * kSamples));
    for (int i = 0; i < kLeads * kSamples; ++i) record.Wave.Samples[i] = int16_t(i * 37 - 20000);
    record.Wave.Samples[3 * kSamples + 5] = -32768;
    record.Wave.Samples[3 * kSamples + 6] = 32767;
    record.Wave.SampleCount = kSamples;
    const std::vector<int16_t> original(record.Wave.Samples, record.Wave.Samples + kLeads * kSamples);
    auto same = [&] { return std::equal(original.begin(), original.end(), record.Wave.Samples); };
    CNaviDrawWave strip;
    strip.Record = &record;

    strip.SwapLeads(1, 7);
    EXPECT_FALSE(same());
    EXPECT_EQ(record.Wave.Samples[1 * kSamples + 10], original[7 * kSamples + 10]);
    strip.SwapLeads(1, 7);
    EXPECT_TRUE(same());

    strip.InvertLead(3);
    EXPECT_EQ(record.Wave.Samples[3 * kSamples + 5], -32768);
    EXPECT_EQ(record.Wave.Samples[3 * kSamples + 6], -32767);
    EXPECT_EQ(record.Wave.Samples[3 * kSamples + 7], int16_t(-original[3 * kSamples + 7]));
    strip.InvertLead(3);
    EXPECT_TRUE(same());

    // Leads the record does not hold are left alone (no write past the buffer).
    for (const int bad : {-1, kLeads, 40}) {
        strip.InvertLead(bad);
        strip.SwapLeads(0, bad);
    }
    EXPECT_TRUE(same());
}

TEST(NaviDrawWave, OriginalDataWindowScrollsByDraggingAndHitsCells)
{
    CItCaseRecord record;
    FillS0010(record);
    COriginalDataWnd window;
    window.resize(1000, 600);
    window.SetRecord(&record);
    window.LayoutCode = 4;  // 3 x 4 cells
    window.DrawBackground();
    window.Redraw();
    window.UpdateScrollRange();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(window.ScrollBar(), nullptr);
    EXPECT_FALSE(window.ScrollBar()->isVisible());
    EXPECT_EQ(window.WaveRect, QRect(10, 18, 980, 564));

    const int y = window.WaveRect.center().y();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(100, y));
    QTest::mouseMove(&window, QPoint(130, y));
    QTest::mouseMove(&window, QPoint(160, y));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(160, y));
    EXPECT_EQ(window.ScrollPosition(), 60);
    SavePicture(window, "original_data_window.png");

    // A drag that starts outside the wave rectangle (in the title band) does not scroll.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
    QTest::mouseMove(&window, QPoint(200, 5));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    EXPECT_EQ(window.ScrollPosition(), 60);

    // The range ends one page before the end and every update rewinds.
    window.UpdateScrollRange();
    EXPECT_EQ(window.ScrollPosition(), 0);
    const int page = window.VisibleSamples() / LayoutColumns(window.DrawnLayout);
    EXPECT_EQ(window.ScrollBar()->maximum(), record.Wave.SampleCount - page);

    // Layout 4: every cell centre hits its cell; the pulse margin and the area below the cells
    // hit nothing.
    const int drawn = LayoutCells(window.DrawnLayout);
    ASSERT_EQ(drawn, 12);
    for (int i = 0; i < drawn; ++i) {
        const QPoint at = CellCentre(window.Cells[size_t(i)], window.Speed, record.Wave.SampleRate);
        EXPECT_EQ(window.HitTestCell(at.x(), at.y()), i) << i;
    }
    const SLeadCell& first = window.Cells[0];
    EXPECT_EQ(window.HitTestCell(int(first.Left), int((first.Top + first.Bottom) / 2)), -1);
    float lowest = 0;
    for (int i = 0; i < drawn; ++i) lowest = std::max(lowest, window.Cells[size_t(i)].Bottom);
    EXPECT_EQ(window.HitTestCell(CellCentre(first, window.Speed, 1000).x(), int(lowest) + 3), -1);
}

TEST(LeadCombineDlg, DoubleClickReportsTheCellAndTheHintBandIsPainted)
{
    CItCaseRecord record;
    FillS0010(record);
    MessageSink page;
    page.resize(1100, 700);
    auto* combine = new CLeadCombineDlg(&page);
    combine->setGeometry(0, 0, 1100, 700);
    EXPECT_EQ(combine->LayoutCode, 5);
    EXPECT_EQ(combine->SelectedCell, -1);
    combine->SetRecord(&record);
    EXPECT_EQ(combine->CombineRecord, &record);
    combine->Redraw();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // With no names from the page, the derived ones show (12-lead: V1..V6 in cells 6..11).
    EXPECT_EQ(std::u16string(combine->Cells[6].Name), U16("V1"));

    ASSERT_GT(LayoutCells(combine->DrawnLayout), 3);
    const QPoint cell3 = combine->WaveRect.topLeft() + CellCentre(combine->Cells[3], combine->Speed, 1000);
    QTest::mouseDClick(combine, Qt::LeftButton, Qt::NoModifier, cell3);
    ASSERT_EQ(page.messages.size(), 1u);
    EXPECT_EQ(page.messages[0].id, kMsgCombineLeadPicked);
    EXPECT_EQ(page.messages[0].wParam, 3u);
    EXPECT_EQ(page.messages[0].lParam, 0);
    EXPECT_EQ(combine->SelectedCell, 3);

    // Outside every cell (the hint band, the pulse margin): nothing sent, selection -1.
    for (const QPoint outside : {QPoint(50, 5), combine->WaveRect.topLeft() + QPoint(2, 40)}) {
        QTest::mouseDClick(combine, Qt::LeftButton, Qt::NoModifier, outside);
        EXPECT_EQ(page.messages.size(), 1u);
        EXPECT_EQ(combine->SelectedCell, -1);
    }

    // Dragging scrolls; Redraw returns to the start.
    const int y = combine->WaveRect.center().y();
    QTest::mousePress(combine, Qt::LeftButton, Qt::NoModifier, QPoint(300, y));
    QTest::mouseMove(combine, QPoint(420, y));
    QTest::mouseRelease(combine, Qt::LeftButton, Qt::NoModifier, QPoint(420, y));
    EXPECT_EQ(combine->ScrollPosition(), 120);
    combine->Redraw();
    EXPECT_EQ(combine->ScrollPosition(), 0);

    // Names from the page replace the cells' names.
    char16_t names[2][32] = {u"aa", u"bb"};
    combine->SetLeadNames(names, 2);
    EXPECT_EQ(std::u16string(combine->Cells[1].Name), u"bb");

    // The hint text is in the band: pixels of its colour family on the band's background.
    const QImage picture = combine->grab().toImage();
    int textPixels = 0;
    for (int x = 10; x < 400; ++x)
        for (int yy = 0; yy < 18; ++yy)
            if (picture.pixelColor(x, yy) != QColor(0xF6, 0xF7, 0xF9)) ++textPixels;
    EXPECT_GT(textPixels, 50);
    SavePicture(*combine, "lead_combine_window.png");
}
