/*
 * Checks the two page sets, one that draws directly and one that puts page images on the target,
 * for how many pages they report and what they draw. Tests file segments, ST events and HRV
 * records in the engine's shared data manager, then ask both sets for their counts. Drawing tests
 * run the print calls against a recording paint device and count the texts and images it captured.
 * Because both sets read the same shared store, data must be added before a set is asked.
 */
#include "ReportTestSupport.h"
#include "PageCounts.h"

#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>

#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <RecordingPaintDevice.h>

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// The data manager is reached through GetInstance() and outlives a single test, so the store is
// reset on both sides: before, so that leftovers cannot change a count, and after, so that nothing
// leaks into the next test.
class PageSet : public testing::Test {
protected:
    void SetUp() override { ResetStore(); }
    void TearDown() override { ResetStore(); }

    // Files the whole list under its event type as the key. The tests call this once per type, so
    // no key is added twice.
    static void AddSegments(int type, int count)
    {
        CHolterVectorData<SSegment> list;
        for (int i = 0; i < count; ++i) {
            SSegment segment;
            segment.Type = type;
            segment.Begin = i * 1000;
            list.Add(segment);
        }
        CHolterDataManager::GetInstance()->GetSementRst()->AddKey(type, list);
    }
    // The outer key is the channel, the inner one the event's begin. Begins 5000 apart (0, 5000,
    // 10000) give each event its own key, and with a length of 2000 no two events of a channel
    // overlap.
    static void AddSTEvents(int channel, int count)
    {
        CHolterMapData<SSTEvent> events;
        for (int i = 0; i < count; ++i) {
            SSTEvent event;
            event.Begin = i * 5000;
            event.End = event.Begin + 2000;
            event.Channel = channel;
            events.AddKey(event.Begin, event);
        }
        CHolterDataManager::GetInstance()->GetSTEventRst()->AddKey(channel, events);
    }
    // Appends to what is already there: 42 records followed by 1 more make 43.
    static void AddHRVRecords(int count)
    {
        for (int i = 0; i < count; ++i)
            CHolterDataManager::GetInstance()->GetHRVRst()->Add(HHRV_Out_Parameter{});
    }
};

TEST_F(PageSet, FactoryHandsOutOneObjectPerTypeAndNothingForOtherTypes)
{
    CHolterReportInterface* direct = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(CHolterReportFactory::GetInstance(PRINT_TYPE_GDI), direct);
    // The cast checks the concrete class behind the interface pointer, which the null and identity
    // checks cannot show.
    EXPECT_NE(dynamic_cast<CHolterReportGDI*>(direct), nullptr);

    CHolterReportInterface* images = CHolterReportFactory::GetInstance(PRINT_TYPE_GDIPLUS);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(CHolterReportFactory::GetInstance(PRINT_TYPE_GDIPLUS), images);
    EXPECT_NE(dynamic_cast<CPrintManager*>(images), nullptr);
    // The factory's image set and the CPrintManager singleton are two separate objects, so state
    // kept in one would not show up in the other. The upcast makes both sides the same pointer
    // type for the comparison.
    EXPECT_NE(static_cast<CHolterReportInterface*>(CPrintManager::GetInstance()), images);
    EXPECT_EQ(CPrintManager::GetInstance(), CPrintManager::GetInstance());

    // Values that name neither set, above or below the valid ones, give null instead of a default
    // set.
    EXPECT_EQ(CHolterReportFactory::GetInstance(static_cast<EPrintType>(2)), nullptr);
    EXPECT_EQ(CHolterReportFactory::GetInstance(static_cast<EPrintType>(-1)), nullptr);
}

TEST_F(PageSet, SegmentPagesRoundUpOverAllEventTypes)
{
    CHolterReportGDI direct;
    CPrintManager* images = CPrintManager::GetInstance();
    struct Case {
        SegmentType type;
        long pages;
    };
    // No saved segment: no page of any kind (an unknown kind still answers 1).
    for (const Case& c : {Case{SEGMENT_SMALL, 0}, Case{SEGMENT_BIG, 0}, Case{SEGMENT_LEAD, 0},
                          Case{static_cast<SegmentType>(5), 1}}) {
        EXPECT_EQ(direct.GetSegmentPage(c.type), c.pages) << c.type;
        EXPECT_EQ(images->GetSegmentPage(c.type), c.pages) << c.type;
    }
    // Eleven segments filed under two event types.
    AddSegments(10, 6);
    AddSegments(1, 5);
    // Big segments go three to a page: 11 fill three pages and leave two over for a fourth. Lead
    // segments take a page each, hence 11. The unknown kind still gives 1, whatever the store
    // holds.
    for (const Case& c : {Case{SEGMENT_SMALL, 2}, Case{SEGMENT_BIG, 4}, Case{SEGMENT_LEAD, 11},
                          Case{static_cast<SegmentType>(5), 1}}) {
        EXPECT_EQ(direct.GetSegmentPage(c.type), c.pages) << c.type;
        EXPECT_EQ(images->GetSegmentPage(c.type), c.pages) << c.type;
    }
}

TEST_F(PageSet, STEventAndHRVPagesBreakAfterAFullPage)
{
    CHolterReportGDI direct;
    CPrintManager* images = CPrintManager::GetInstance();
    // With an empty store both counts are 0, not one blank page.
    EXPECT_EQ(direct.GetSTEventPage(), 0);
    EXPECT_EQ(direct.GetHRVStaticsPage(), 0);

    // Events of all leads are summed before dividing into pages: 20 + 15 = 35 fit on one page,
    // while rounding each lead by itself would give two.
    AddSTEvents(0, 20);
    AddSTEvents(2, 15);  // 35 events over two leads: one page
    EXPECT_EQ(direct.GetSTEventPage(), 1);
    EXPECT_EQ(images->GetSTEventPage(), 1);
    AddSTEvents(1, 1);   // the 36th starts a second page
    EXPECT_EQ(direct.GetSTEventPage(), 2);
    EXPECT_EQ(images->GetSTEventPage(), 2);

    // 42 records fill one page exactly, so the count must stay at 1 here; the 43rd opens the
    // second page.
    AddHRVRecords(42);
    EXPECT_EQ(direct.GetHRVStaticsPage(), 1);
    EXPECT_EQ(images->GetHRVStaticsPage(), 1);
    AddHRVRecords(1);
    EXPECT_EQ(direct.GetHRVStaticsPage(), 2);
    EXPECT_EQ(images->GetHRVStaticsPage(), 2);
}

// Calls the counting functions directly with null stores, which the page sets' own methods give no
// way to pass in. The last argument picks the rules: false for the direct set, true for the image
// set.
TEST_F(PageSet, WithoutEngineStoresTheTwoSetsAnswerDifferently)
{
    using namespace report_pages;
    // direct set: 1, 1, -1; image set: 0, 0, 0 (and 1 for an unknown segment kind).
    EXPECT_EQ(SegmentPages(nullptr, 0, false), 1);
    EXPECT_EQ(SegmentPages(nullptr, 2, false), 1);
    EXPECT_EQ(STEventPages(nullptr, false), 1);
    EXPECT_EQ(HRVStaticsPages(nullptr, false), -1);
    EXPECT_EQ(SegmentPages(nullptr, 0, true), 0);
    EXPECT_EQ(SegmentPages(nullptr, 1, true), 0);
    EXPECT_EQ(SegmentPages(nullptr, 2, true), 0);
    EXPECT_EQ(SegmentPages(nullptr, 7, true), 1);
    EXPECT_EQ(STEventPages(nullptr, true), 0);
    EXPECT_EQ(HRVStaticsPages(nullptr, true), 0);
}

// Calls every slot of a page set once.
int CallEverySlot(CHolterReportInterface* set, CDC* dc, CPrintInfo* info)
{
    // Slots that take a rectangle get the full drawing area. The empty map and the null pointers
    // stand for results the case does not have, so each slot must cope with missing data.
    RECT rect = info->m_rectDraw;
    std::map<int, int> af;
    set->Print24HHRate(dc, info);
    set->PrintPaceData(dc, info);
    set->Print24HGraph(dc, info);
    set->PrintHeartBeat(dc, info);
    set->PrintSTEvent(dc, info, 0);
    set->PrintQTReport(dc, info);
    set->PrintSTReport(dc, info, 0);
    set->PrintSmallSegment(dc, info, 0);
    set->PrintBigSegment(dc, info, 0);
    set->PrintLeadSegment(dc, info, 0);
    set->PrintFullView(dc, info, 1);
    set->PrintECGReport(dc, info, 0, 25.0f, 10.0f, false);
    set->PrintSAECGReport(dc, info, rect, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
    set->PrintHRVTDReport(dc, info, 0);
    set->PrintHRVTDReport(dc, info);
    set->PrintHRVFDReport(dc, info, 0);
    set->PrintHRVFDReport(dc, info);
    set->PrintHRVNLReport(dc, info, 0);
    set->PrintHRV3DReport(dc, info, 0);
    set->PrintHRVStatics(dc, info);
    set->PrintSleepReport(dc, info, 1);
    set->PrintSleepRiskReport(dc, info);
    set->PrintHRTReport(dc, info, nullptr, nullptr, nullptr);
    set->PrintDCReport(dc, info, rect, 0, 25.0f, 10.0f);
    set->PrintFCGReport(dc, info, rect);
    set->PrintHolterSummary(dc, info, 0);
    set->PrintAFReport(dc, info, af, 0, 0, 0);
    set->PrintTWAReport(dc, info, nullptr, nullptr);
    set->PrintRecordCard(dc, info);
    set->PrintActivity(dc, info);
    set->PrintTIBReport(dc, info);
    // Must equal the number of calls above, with each overload counted separately, because the
    // caller derives its expected footer labels, patient blocks and images from it. Adding or
    // removing a call means changing this number too.
    return 31;
}

TEST_F(PageSet, EverySlotOfBothSetsDrawsAFramedPage)
{
    // The case has to be open before drawing, since the patient name counted below comes from it.
    OpenCase(1, "/data/case/case.dat");
    RecordingPaintDevice page(kA4Width600, kA4Height600, kDpi600);
    platform::ui::DeviceContext dc(&page);
    CPrintInfo info = PageInfo(kA4Width600, kA4Height600);

    const int slotCount = CallEverySlot(CHolterReportFactory::GetInstance(PRINT_TYPE_GDI), &dc, &info);
    // Each page has one footer label; 29 pages have a patient block, the record card and the
    // summary page (whose body holds the patient data) none.
    int labels = 0, patients = 0;
    // Counts text operations, not occurrences: a text holding the label twice still adds one. With
    // 31 slots the test expects 31 labels and 29 patient names.
    for (const QString& text : page.Texts()) {
        labels += text.contains(QString::fromStdString(TestText(49537))) ? 1 : 0;
        patients += text.contains(QStringLiteral("Li Wei")) ? 1 : 0;
    }
    EXPECT_EQ(labels, slotCount);
    EXPECT_EQ(patients, slotCount - 2);

    // The image set puts one image per page on the target, covering the page rectangle (an A4
    // page at 96 dpi keeps the images small); its AF, late-potential, DC and TWA pages put nothing
    // there for a case without hour records.
    RecordingPaintDevice screen(794, 1123, 96);
    platform::ui::DeviceContext screenDc(&screen);
    CPrintInfo screenInfo = PageInfo(794, 1123);
    // Runs the same slots on the singleton rather than on the factory's image set.
    CallEverySlot(CPrintManager::GetInstance(), &screenDc, &screenInfo);
    const auto images = screen.OfKind(RecordedOp::Image);
    // 31 slots less the four that put nothing on the target leave 27 images. This is an ASSERT
    // because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(static_cast<int>(images.size()), slotCount - 4);
    EXPECT_EQ(images.front().rect, QRectF(0, 0, 794, 1123));
    // The image set's texts are part of its page images, so the target itself records no text
    // operation.
    EXPECT_TRUE(screen.Texts().empty());
}

TEST_F(PageSet, ScaleIsDevicePixelsPerTenthOfAMillimetre)
{
    RecordingPaintDevice page(100, 100, kDpi600);
    platform::ui::DeviceContext dc(&page);
    // An inch has 254 tenths of a millimetre, so 600 dpi gives 600 / 254, about 2.36 pixels per
    // tenth. The page's size of 100 by 100 plays no part. A null device context gives 0, so a
    // caller dividing by the scale must check it first.
    EXPECT_FLOAT_EQ(CHolterReportGDI::GetLoMetric(&dc), 600.0f / 254.0f);
    EXPECT_EQ(CHolterReportGDI::GetLoMetric(nullptr), 0.0f);
}

}  // namespace
