// The ECG strips: scales and lead stacking, the 1 mV pulse, beat labels, grid colours, pace
// marks and flat leads without a recording; the strip pages: the ten-a-page cells in container
// key order, the full-disclosure lines and labels of a page aligned to the hour, the ECG strip's
// rate and the leads of a recording that is not twelve-lead; a strip of MIT-BIH 208 with its
// reference beats.
#include "ReportTestSupport.h"

#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>
#include <HolterReport/StripGeometry.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <LongTermRecording.h>
#include <RecordingPaintDevice.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <tuple>

using namespace reporttest;
using platform::ui::DeviceContext;

namespace {

constexpr float kStripScale600 = 600.0f / 254.0f;
constexpr QRgb kPulseBlue = qRgb(0x00, 0x03, 0xF6);

class Strips : public testing::Test {
protected:
    void SetUp() override
    {
        ResetStore();
        SFilterCfg filter;
        CEnvSingleton::Instance()->GetFilterCfg(filter);
        m_filter = filter;
        filter.LowPassFilter = 0;  // the samples as written
        CEnvSingleton::Instance()->SetFilterCfg(filter);
    }
    void TearDown() override
    {
        CEnvSingleton::Instance()->SetFilterCfg(m_filter);
        ResetStore();
        SetPrint("fullview_timepage", 15);
        SetPrint("threeFrage_showGrid", 1);
        SetPrintText("threeFrage_selLead", "111111111111");
        OpenCase(1, "/data/case/case.dat");
    }
    // A recording of `frames` frames of `channels` channels whose sample is `sample(frame, channel)`,
    // opened as the case (begins at hh:mm, AD gain 200).
    void OpenRecording(int rate, int channels, int frames, const std::function<int16_t(int, int)>& sample,
                       int hour = 8, int minute = 0)
    {
        const std::string path = m_dir.filePath(QStringLiteral("rec.dat")).toStdString();
        std::vector<int16_t> samples;
        samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                samples.push_back(sample(f, c));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        OpenFile(path, rate, channels, 200, hour, minute);
    }
    static void OpenFile(const std::string& path, int rate, int channels, int adGain, int hour = 8, int minute = 0)
    {
        OpenCase(1, path, 1, channels);
        CPatientManager* patient = CPatientManager::GetPatientInInstance();
        SDiagnosisInfo info;
        patient->GetDiagnosisInfo(info);
        info.Record.SampleRate = rate;
        info.Record.ADGain = adGain;
        info.Record.BeginRecordTime = (int64_t{45292} << 32) | ((hour * 60 + minute) * 60 * 1000);
        patient->SetDiagnosisInfo(info);
    }
    static void AddBeat(int r, int rr, ETemplateType type = TEMPLATE_N)
    {
        tagDecResult beat;
        beat.R = r;
        beat.RR = rr;
        beat.TemplateType = type;
        CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(r, beat);
    }
    static void SetPrint(const char* key, int value)
    {
        std::string file;
        CIniReadWrite::GetIniFile(file, INI_REPORT);
        QDir().mkpath(QFileInfo(QString::fromStdString(file)).path());
        ASSERT_EQ(CIniReadWrite::SaveInt("PrintSet", key, value, INI_REPORT), 0);
        CEnvSingleton::Instance()->UpdatePrintSetting();
    }
    static void SetPrintText(const char* key, const char* value)
    {
        std::string file;
        CIniReadWrite::GetIniFile(file, INI_REPORT);
        QDir().mkpath(QFileInfo(QString::fromStdString(file)).path());
        ASSERT_EQ(CIniReadWrite::SaveString("PrintSet", key, value, INI_REPORT), 0);
        CEnvSingleton::Instance()->UpdatePrintSetting();
    }
    static std::vector<QRectF> Polygons(const RecordingPaintDevice& page, const QColor& colour)
    {
        std::vector<QRectF> out;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Polygon))
            if (op.pen.color() == colour)
                out.push_back(op.rect);
        return out;
    }
    // The distinct tops of the black wave pieces (a lead is drawn in several pieces), top down.
    static std::vector<double> WaveTops(const RecordingPaintDevice& page)
    {
        std::vector<double> tops;
        for (const QRectF& piece : Polygons(page, Qt::black))
            if (std::none_of(tops.begin(), tops.end(), [&](double t) { return std::abs(t - piece.top()) < 0.5; }))
                tops.push_back(piece.top());
        std::sort(tops.begin(), tops.end());
        return tops;
    }
    static double Centre(const RecordingPaintDevice& page, const RecordedOp& op)
    {
        return op.at.x() + QFontMetricsF(op.font, const_cast<RecordingPaintDevice*>(&page)).horizontalAdvance(op.text) / 2;
    }

    QTemporaryDir m_dir;
    SFilterCfg m_filter;
};

TEST_F(Strips, ScalesStackingAndAlignedStarts)
{
    // 25 mm/s at 256 Hz on 600 dpi: 2.307 pixels a sample; 10 mm/mV at 200 units a mV: 1.181.
    EXPECT_NEAR(report_strip::PixelsPerSample(25, kStripScale600, 256), 2.307, 0.0005);
    EXPECT_NEAR(report_strip::PixelsPerUnit(10, kStripScale600, 200), 1.1811, 0.0005);
    struct Case {
        std::vector<float> heights;
        float area;
        std::vector<int> tops;
    } cases[] = {
        {{100, 100, 100}, 1000, {175, 450, 725}},  // equal gaps of 175 above, between and below
        {{0, 0}, 900, {300, 600}},                 // flat leads of a missing recording
        {{400, 600, 300}, 1000, {0, 280, 700}},    // overlapping: the third ends at the foot
        {{1500}, 1000, {0}},                       // one over-tall lead starts at the top
        {{1500, 200}, 1000, {0, 882}},             // the tall first lead reaches lowest: R = 1000 / 1700 kept
    };
    for (const Case& c : cases) {
        const report_strip::LeadStack stack = report_strip::StackLeads(c.heights, c.area);
        EXPECT_EQ(stack.Tops, c.tops) << c.heights.size() << " " << c.heights[0];
    }
    const report_strip::LeadStack overlap = report_strip::StackLeads({400, 600, 300}, 1000);
    EXPECT_EQ(overlap.Tops[2] + overlap.Heights[2], 1000);

    SSegment segment;
    segment.Begin = 10;
    EXPECT_EQ(report_strip::AlignedStart(segment, 1000, 1, 128), 0);  // near the start: from sample 0
    segment.Begin = 5000;
    EXPECT_EQ(report_strip::AlignedStart(segment, 1000, 1, 128), 5000 + 128 - 500);
    segment.ExactPosition = 1;
    EXPECT_EQ(report_strip::AlignedStart(segment, 1000, 1, 128), 5000);
}

TEST_F(Strips, PulseIsTwoThreeTwoMillimetresAndNeverAboveTheStrip)
{
    struct Case {
        float gain;
        int topLimit;
        int expectedTop;
    } cases[] = {
        {10, 0, 550 - static_cast<int>(10 * 10 * kStripScale600)},  // a full 1 mV step
        {20, 400, 400},                                         // held at the strip's top
    };
    for (const Case& c : cases) {
        RecordingPaintDevice page(3000, 3000, 600);
        DeviceContext dc(&page);
        CReportPainter painter(kStripScale600, &dc);
        painter.DrawCalibration(RECT{100, 500, 2000, 700}, 100, 0.5f, c.gain, c.topLimit);
        const std::vector<QRectF> pulse = Polygons(page, QColor(kPulseBlue));
        ASSERT_EQ(pulse.size(), 1u);
        EXPECT_NEAR(pulse[0].left(), 100 + painter.Px(50), 0.5);
        EXPECT_NEAR(pulse[0].width(), painter.Px(70), 0.5);
        EXPECT_NEAR(pulse[0].bottom(), 550, 0.5);
        EXPECT_NEAR(pulse[0].top(), c.expectedTop, 0.5);
    }
}

TEST_F(Strips, MissingRecordingDrawsFlatLeadsUnderTheLabelBand)
{
    OpenFile(m_dir.filePath(QStringLiteral("missing.dat")).toStdString(), 256, 3, 200);
    RecordingPaintDevice page(3000, 3000, 254);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    SWaveInfo wave;
    CDataManager::GetInstance()->GetWaveInfo(wave);
    painter.DrawLeadStrip({WAVE_I, WAVE_II, WAVE_III}, RECT{0, 0, 2000, 1000}, wave, 0, 25, 10, 0);
    // Lead area from 5 mm down, 950 high: three flat leads in equal gaps of 237.5.
    EXPECT_EQ(WaveTops(page), (std::vector<double>{50 + 237, 50 + 474, 50 + 711}));
    for (const QRectF& piece : Polygons(page, Qt::black))
        EXPECT_EQ(piece.height(), 0);
    // Names of the leads, no labels in the band.
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        EXPECT_GT(op.at.y(), 50) << op.text.toStdString();
}

TEST_F(Strips, BeatLabelsFollowTheFlags)
{
    // 128 Hz; beats at 200 (V), 300 (N) and 400 (no interval), strip from sample 150.
    OpenRecording(128, 3, 2000, [](int, int) { return int16_t(0); });
    AddBeat(100, 0);
    AddBeat(200, 100, TEMPLATE_V);
    AddBeat(300, 100);
    AddBeat(400, 0);
    CDataManager* data = CDataManager::GetInstance();
    const QString v = QString::fromStdString(data->GetTemplateName(TEMPLATE_V));
    const QString n = QString::fromStdString(data->GetTemplateName(TEMPLATE_N));
    struct Case {
        int flags;
        std::vector<QString> texts;  // in the label band, left to right
    } cases[] = {
        {0, {}},
        {1, {v}},
        {1 | 2, {v, n}},
        {1 | 4, {v, "782"}},          // ceil(100 x 1000 / 128); none for the strip's first beat
        {1 | 8, {v, "77"}},           // ceil(128 x 60 / 100)
        {1 | 2 | 4 | 8, {v, "782  77", n}},  // interval and rate side by side, half-way back
    };
    for (const Case& c : cases) {
        RecordingPaintDevice page(3000, 3000, 254);
        DeviceContext dc(&page);
        CReportPainter painter(1.0f, &dc);
        SWaveInfo wave;
        data->GetWaveInfo(wave);
        painter.DrawLeadStrip({WAVE_I}, RECT{0, 0, 2000, 1000}, wave, 150, 25, 10, c.flags);
        std::vector<RecordedOp> band;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
            if (op.at.y() <= 50)
                band.push_back(op);
        std::sort(band.begin(), band.end(), [&](const RecordedOp& a, const RecordedOp& b) {
            return Centre(page, a) < Centre(page, b);
        });
        std::vector<QString> texts;
        for (const RecordedOp& op : band)
            texts.push_back(op.text);
        EXPECT_EQ(texts, c.texts) << c.flags;
        const double xStep = 25 * 10 / 128.0;
        for (const RecordedOp& op : band) {
            if (op.text == v) {
                EXPECT_EQ(op.pen.color(), QColor(Qt::red));
                EXPECT_NEAR(Centre(page, op), (200 - 150) * xStep, 1.5);
            } else if (op.text == n) {
                EXPECT_NEAR(Centre(page, op), (300 - 150) * xStep, 1.5);
            } else {
                EXPECT_NEAR(Centre(page, op), (250 - 150) * xStep, 1.5);  // half-way from 200 to 300
            }
        }
    }
}

TEST_F(Strips, GridIsLightInColourAndStrongForAMonochromePrinterInPrintAndPreview)
{
    struct Case {
        bool info;
        bool preview;
        bool colour;
        QRgb major, minor;
    } cases[] = {
        {false, false, false, qRgb(0xFF, 0xA8, 0xA8), qRgb(0xFF, 0xCD, 0xCD)},
        {true, true, true, qRgb(0xFF, 0xA8, 0xA8), qRgb(0xFF, 0xCD, 0xCD)},
        {true, true, false, qRgb(0xFF, 0x14, 0x14), qRgb(0xFF, 0x28, 0x28)},
        {true, false, true, qRgb(0xFF, 0xA8, 0xA8), qRgb(0xFF, 0xCD, 0xCD)},
        {true, false, false, qRgb(0xFF, 0x14, 0x14), qRgb(0xFF, 0x28, 0x28)},
    };
    for (const Case& c : cases) {
        RecordingPaintDevice page(1000, 1000, 254);
        DeviceContext dc(&page);
        CReportPainter painter(1.0f, &dc);
        CPrintInfo info = PageInfo(1000, 1000, 1, 1, c.preview);
        info.m_bColor = c.colour;
        painter.DrawGrid(RECT{0, 0, 100, 50}, c.info ? &info : nullptr);
        int major = 0, minor = 0, other = 0;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Line)) {
            if (op.pen.color().rgb() == c.major)
                ++major;
            else if (op.pen.color().rgb() == c.minor)
                ++minor;
            else
                ++other;
        }
        // Rows 0..40 (strong at 0, light at 10..40), columns 0..90, the bottom and right edges.
        EXPECT_EQ(major, 1 + 2 + 2) << c.info << c.preview << c.colour;
        EXPECT_EQ(minor, 4 + 8) << c.info << c.preview << c.colour;
        EXPECT_EQ(other, 0);
    }
}

TEST_F(Strips, PaceSpikesAtTheFirstSampleAreNotMarked)
{
    OpenRecording(100, 3, 3000, [](int, int) { return int16_t(0); });
    CHolterVectorData<int>* spikes = CHolterDataManager::GetInstance()->GetPacePos();
    for (int p : {900, 1000, 1010, 1100, 1500})
        spikes->Add(p);
    // 25 mm/s at 100 Hz and 254 dpi: 2.5 px a sample, 400 samples over 1000 px from 1000.
    RecordingPaintDevice page(1200, 1200, 254);
    DeviceContext dc(&page);
    CReportPainter painter(1.0f, &dc);
    painter.DrawPaceMarks(25, RECT{0, 0, 1000, 500}, 1000);
    std::vector<double> marks;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
        if (op.line.x1() == op.line.x2())
            marks.push_back(op.line.x1());
    EXPECT_EQ(marks, (std::vector<double>{25, 250}));
}

TEST_F(Strips, SmallSegmentsFillTenCellsInContainerKeyOrder)
{
    OpenRecording(128, 3, 128 * 60, [](int f, int c) { return int16_t((f % 128 < 10 ? 300 : 0) + c); });
    HolterSegmentMap* store = CHolterDataManager::GetInstance()->GetSementRst();
    // Event type 10 is filed first but numbered after type 1 (key order); the cells are found by
    // their strips' times (type 1 from second 10, type 10 from second 0).
    CHolterVectorData<SSegment> later, earlier;
    for (int k = 0; k < 6; ++k) {
        SSegment s;
        s.Type = 10;
        s.Begin = 128 * k;
        s.HeartRate = 105 + k;
        later.Add(s);
    }
    for (int k = 0; k < 5; ++k) {
        SSegment s;
        s.Type = 1;
        s.Begin = 128 * (10 + k);
        s.HeartRate = 100 + k;
        earlier.Add(s);
    }
    store->AddKey(10, later);
    store->AddKey(1, earlier);
    CHolterReportGDI pages;
    ASSERT_EQ(pages.GetSegmentPage(SEGMENT_SMALL), 2);
    auto cells = [&](int pageIndex) {
        RecordingPaintDevice page(kA4Width600 / 2, kA4Height600 / 2, kDpi600 / 2);
        DeviceContext dc(&page);
        CPrintInfo info = PageInfo(kA4Width600 / 2, kA4Height600 / 2);
        EXPECT_EQ(pages.PrintSmallSegment(&dc, &info, pageIndex), 0);
        // The cell numbers by the second of their strip's time.
        std::map<int, QPointF> at;
        const QString minute = QStringLiteral("2024-01-01 08:00:");
        for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
            if (op.text.startsWith(minute) && op.text.size() == minute.size() + 2) {
                const int second = op.text.right(2).toInt();
                at[second >= 10 ? second - 10 + 100 : second + 105] = op.at;
            }
        return at;
    };
    const std::map<int, QPointF> first = cells(0);
    ASSERT_EQ(first.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        ASSERT_TRUE(first.count(100 + k)) << k;
        const QPointF p = first.at(100 + k);
        // Even numbers left, odd right; two a row.
        EXPECT_EQ(p.x() < kA4Width600 / 4.0, k % 2 == 0) << k;
        if (k >= 2) {
            EXPECT_GT(p.y(), first.at(100 + k - 2).y()) << k;
        }
        if (k % 2 == 1) {
            EXPECT_NEAR(p.y(), first.at(100 + k - 1).y(), 1) << k;
        }
    }
    const std::map<int, QPointF> second = cells(1);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(second.count(110));
    EXPECT_NEAR(second.at(110).y(), first.at(100).y(), 1);  // the top cell of the left column
    EXPECT_LT(second.at(110).x(), kA4Width600 / 4.0);
}

TEST_F(Strips, FullDisclosurePagesAlignToTheHour)
{
    // Begins 08:17 with 45 minutes of samples, 30 minutes a page.
    OpenRecording(64, 3, 64 * 60 * 45, [](int f, int) { return int16_t(f % 64 < 4 ? 200 : 0); }, 8, 17);
    SetPrint("fullview_timepage", 30);
    SetPrint("fullview_lead", 1);
    CHolterReportGDI pages;
    struct Case {
        int fragment;
        std::vector<QString> labels;
        int flat;
    } cases[] = {
        {0, {"08:00", "08:05", "08:10", "08:15", "08:20", "08:25"}, 17},
        {1, {"08:30", "08:35", "08:40", "08:45", "08:50", "08:55"}, 0},
    };
    for (const Case& c : cases) {
        RecordingPaintDevice page(kA4Width600 / 2, kA4Height600 / 2, kDpi600 / 2);
        DeviceContext dc(&page);
        CPrintInfo info = PageInfo(kA4Width600 / 2, kA4Height600 / 2);
        pages.PrintFullView(&dc, &info, c.fragment);
        std::vector<QString> labels;
        for (const QString& t : page.Texts())
            if (t.size() == 5 && t[2] == QLatin1Char(':'))
                labels.push_back(t);
        EXPECT_EQ(labels, c.labels) << c.fragment;
        // Flat lines before the recording's first minute, waves from it on.
        const double waveWidth = kA4Width600 / 2 - 2 * 50 * (300.0 / 254) - 2 * 150 * (300.0 / 254);
        int flat = 0;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Line))
            flat += op.line.y1() == op.line.y2() && std::abs(op.line.length() - waveWidth) < 3 ? 1 : 0;
        EXPECT_EQ(flat, c.flat) << c.fragment;
        EXPECT_EQ(static_cast<int>(WaveTops(page).size()), 30 - c.flat) << c.fragment;
    }
}

TEST_F(Strips, ECGStripRateAndLeadsOfTheRecording)
{
    OpenRecording(128, 3, 128 * 30, [](int f, int c) { return int16_t((f % 100 < 5 ? 400 : 0) + 10 * c); });
    AddBeat(1000, 0);
    AddBeat(1100, 100);
    AddBeat(1200, 100);
    AddBeat(1250, 50);
    SetPrintText("threeFrage_selLead", "010000000000");  // a twelve-lead choice; this recording has 3
    CHolterReportGDI pages;
    // The rate of the beats the strip shows: (n - 1) intervals over the first to the last R.
    struct Case {
        int start;
        const char* rate;
    } cases[] = {
        {1000, "92bpm"},   // four beats: 3 intervals over 250 samples
        {1100, "102bpm"},  // three beats: 2 over 150
        {1190, "154bpm"},  // two beats: 1 over 50
        {1240, "154bpm"},  // one beat: the rate of its own RR (50)
        {1700, "--bpm"},   // no beat on the strip
    };
    for (const Case& c : cases) {
        RecordingPaintDevice page(kA4Width600 / 2, kA4Height600 / 2, kDpi600 / 2);
        DeviceContext dc(&page);
        CPrintInfo info = PageInfo(kA4Width600 / 2, kA4Height600 / 2);
        EXPECT_EQ(pages.PrintECGReport(&dc, &info, c.start, 25, 10, false), 0);
        EXPECT_NE(page.FindText(QString::fromLatin1(c.rate)), nullptr) << c.start;
        // Every channel of the recording, named.
        int named = 0;
        for (int lead = 0; lead < 3; ++lead)
            named += page.FindText(QString::fromStdString(CDataManager::GetInstance()->GetLeadName(
                         static_cast<EWaveType>(lead), 3))) != nullptr
                         ? 1
                         : 0;
        EXPECT_EQ(named, 3) << c.start;
    }
    EXPECT_FALSE(CDataManager::GetInstance()->GetPrintEcgWaveFlag());
}

TEST_F(Strips, SavedStripCaptionsStateTheRateOfTheBeatsShown)
{
    // A minute at 75 beats a minute (RR 102 at 128 Hz) with a ventricular couplet at 20 s
    // (coupling RR 60 and 60, 128/min) and its pause (RR 144, 53/min). The couplet's strip was
    // saved with the rate of its coupling interval doubled up to the cap, an ST strip with 0:
    // each caption states the rate of the beats on its strip instead, between 53 and 128.
    OpenRecording(128, 3, 128 * 60, [](int f, int c) { return int16_t((f % 102 < 6 ? 300 : 0) + c); });
    int r = 64;
    AddBeat(r, 0);
    while (r + 102 <= 128 * 20) {
        r += 102;
        AddBeat(r, 102);
    }
    for (int gap : {60, 60, 144}) {
        r += gap;
        AddBeat(r, gap, gap == 60 ? TEMPLATE_V : TEMPLATE_N);
    }
    while (r + 102 < 128 * 58) {
        r += 102;
        AddBeat(r, 102);
    }
    CHolterVectorData<SSegment> couplets, st;
    SSegment couplet;
    couplet.Type = 11;
    couplet.Begin = 128 * 20;
    couplet.HeartRate = 300;
    couplets.Add(couplet);
    SSegment episode;
    episode.Type = 30;
    episode.Begin = 128 * 40;
    episode.HeartRate = 0;
    st.Add(episode);
    CHolterDataManager::GetInstance()->GetSementRst()->AddKey(11, couplets);
    CHolterDataManager::GetInstance()->GetSementRst()->AddKey(30, st);
    CHolterReportGDI pages;
    using Draw = std::function<long(CDC*, CPrintInfo*)>;
    struct Page {
        const char* name;
        bool landscape;
        Draw draw;
        size_t captions;
    };
    const Page kinds[] = {
        {"ten a page", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintSmallSegment(dc, i, 0); }, 2},
        {"three a page", false, [&](CDC* dc, CPrintInfo* i) { return pages.PrintBigSegment(dc, i, 0); }, 2},
        {"one a page, couplet", true, [&](CDC* dc, CPrintInfo* i) { return pages.PrintLeadSegment(dc, i, 0); }, 1},
        {"one a page, ST", true, [&](CDC* dc, CPrintInfo* i) { return pages.PrintLeadSegment(dc, i, 1); }, 1},
    };
    for (const Page& kind : kinds) {
        const int w = kind.landscape ? 3508 : 2480, h = kind.landscape ? 2480 : 3508;
        RecordingPaintDevice page(w, h, 300);
        {
            DeviceContext dc(&page);
            CPrintInfo info = PageInfo(w, h);
            EXPECT_EQ(kind.draw(&dc, &info), 0) << kind.name;
        }
        std::vector<int> rates;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
            if (op.text.endsWith(QStringLiteral("bpm")) && op.text.size() > 3 && op.text[0].isDigit())
                rates.push_back(op.text.chopped(3).toInt());
        ASSERT_EQ(rates.size(), kind.captions) << kind.name;
        for (int rate : rates) {
            EXPECT_GE(rate, 53) << kind.name;
            EXPECT_LE(rate, 128) << kind.name;
        }
    }
}

TEST_F(Strips, EveryStripPageOfBothSetsIsDrawnAndKept)
{
    // Two minutes of three channels at 128 Hz with a beat a second, two saved segments.
    OpenRecording(128, 3, 128 * 120, [](int f, int c) { return int16_t((f % 128 < 6 ? 250 : 0) - 20 * c); });
    for (int r = 64; r < 128 * 120; r += 128)
        AddBeat(r, r == 64 ? 0 : 128, r % 1280 == 64 + 640 ? TEMPLATE_V : TEMPLATE_N);
    CHolterVectorData<SSegment> list;
    for (int k = 0; k < 2; ++k) {
        SSegment segment;
        segment.Type = 10;
        segment.Begin = 128 * (20 + 30 * k);
        segment.HeartRate = 60;
        list.Add(segment);
    }
    CHolterDataManager::GetInstance()->GetSementRst()->AddKey(10, list);
    CHolterDataManager::GetInstance()->GetPacePos()->Add(128 * 21);
    CHolterReportGDI direct;
    CPrintManager* image = CPrintManager::GetInstance();
    using Draw = std::function<long(CDC*, CPrintInfo*)>;
    // What each page shows: the strip headers of the segments with their speed and gain, the
    // rate, the leads and the beat labels (the V beat every ten seconds); the image-drawing
    // forms come as one picture of the page.
    const QString first = QStringLiteral("2024-01-01 08:00:20"), second = QStringLiteral("2024-01-01 08:00:50");
    struct Page {
        QString name;
        bool landscape;
        Draw draw;
        QStringList shows;
    };
    const std::vector<Page> pages = {
        {"strip_small_segments", false, [&](CDC* dc, CPrintInfo* i) { return direct.PrintSmallSegment(dc, i, 0); },
         {first, second, "60bpm", "CH1", "CH2", "CH3", "12.5mm/s  2.5mm/mV"}},
        {"strip_big_segments", false, [&](CDC* dc, CPrintInfo* i) { return direct.PrintBigSegment(dc, i, 0); },
         {first + "  25.0mm/s  5.0mm/mV", second + "  25.0mm/s  5.0mm/mV", "N", "1000  60", "CH3"}},
        {"strip_lead_segment", true, [&](CDC* dc, CPrintInfo* i) { return direct.PrintLeadSegment(dc, i, 1); },
         {"2024-01-01 08:00:45  25.00mm/s  10.00mm/mV", "V", "N", "1000  60", "CH1"}},
        {"strip_full_view", false, [&](CDC* dc, CPrintInfo* i) { return direct.PrintFullView(dc, i, 0); },
         {"08:00", "08:05", "08:10"}},
        {"strip_ecg", true, [&](CDC* dc, CPrintInfo* i) { return direct.PrintECGReport(dc, i, 128 * 20, 25, 10, true); },
         {first + "  25.00mm/s  10.00mm/mV", "V", "N", "60bpm", "CH2"}},
        {"image_strip_small_segments", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintSmallSegment(dc, i, 0); }, {}},
        {"image_strip_big_segments", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintBigSegment(dc, i, 0); }, {}},
        {"image_strip_lead_segment", true, [&](CDC* dc, CPrintInfo* i) { return image->PrintLeadSegment(dc, i, 1); }, {}},
        {"image_strip_full_view", false, [&](CDC* dc, CPrintInfo* i) { return image->PrintFullView(dc, i, 0); }, {}},
        {"image_strip_ecg", true, [&](CDC* dc, CPrintInfo* i) { return image->PrintECGReport(dc, i, 128 * 20, 25, 10, false); }, {}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name.toStdString());
        const int w = p.landscape ? 3508 : 2480, h = p.landscape ? 2480 : 3508;
        RenderPagePicture(p.draw, w, h, 300, p.name);  // kept to be looked at
        RecordingPaintDevice page(w, h, 300);
        {
            DeviceContext dc(&page);
            CPrintInfo info = PageInfo(w, h);
            EXPECT_EQ(p.draw(&dc, &info), 0);
        }
        if (p.shows.isEmpty()) {
            const std::vector<RecordedOp> images = page.OfKind(RecordedOp::Image);
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].rect.toRect(), QRect(0, 0, w, h));
            continue;
        }
        QStringList texts;
        for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
            texts << op.text;
        for (const QString& text : p.shows)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join('|').toStdString();
    }
}

TEST_F(Strips, RealStripOfRecord208LabelsTheReferenceBeats)
{
    holtertest::LongTermRecording recording;
    holtertest::JoinedPiece piece;
    const std::filesystem::path path = m_dir.filePath(QStringLiteral("208.dat")).toStdString();
    ASSERT_TRUE(holtertest::MakeStoredRecording("208", path, &recording, &piece));
    OpenFile(path.string(), recording.rate, recording.channels, recording.adGain);
    const int rate = recording.rate;
    const int start = 60 * rate;  // a 10-s strip from the first minute
    const int end = start + 10 * rate;
    std::map<int, std::pair<int, bool>> reference;  // R -> RR, ventricular
    for (size_t k = 1; k < piece.beats.size(); ++k) {
        const int r = static_cast<int>(piece.beats[k]);
        AddBeat(r, static_cast<int>(piece.beats[k] - piece.beats[k - 1]), piece.ventricular[k] ? TEMPLATE_V : TEMPLATE_N);
        if (r > start && r < end - 2)
            reference[r] = {static_cast<int>(piece.beats[k] - piece.beats[k - 1]), piece.ventricular[k]};
    }
    ASSERT_GT(reference.size(), 8u);

    // 25 mm/s, 10 mm/mV, 300 dpi: 250 mm of strip, 2953 px.
    constexpr int kDpi = 300;
    const float s = kDpi / 254.0f;
    RecordingPaintDevice page(3200, 1500, kDpi);
    DeviceContext dc(&page);
    CReportPainter painter(s, &dc);
    SWaveInfo wave;
    CDataManager::GetInstance()->GetWaveInfo(wave);
    const RECT strip{0, 0, static_cast<int>(250 * 10 * s), 1400};
    painter.DrawLeadStrip({WAVE_I, WAVE_II}, strip, wave, start, 25, 10, 1 | 2 | 4);
    const std::vector<QRectF> pulses = Polygons(page, QColor(kPulseBlue));
    ASSERT_EQ(pulses.size(), 2u);
    for (const QRectF& pulse : pulses)
        EXPECT_NEAR(pulse.height(), 118, 0.5);

    const double xStep = 25 * 10 * s / rate;
    const QString v = QString::fromStdString(CDataManager::GetInstance()->GetTemplateName(TEMPLATE_V));
    std::vector<RecordedOp> band;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        if (op.at.y() <= 5 * 10 * s)
            band.push_back(op);
    int templates = 0, intervals = 0;
    for (const auto& [r, info] : reference) {
        const double x = (r - start) * xStep;
        const RecordedOp* label = nullptr;
        for (const RecordedOp& op : band)
            if (!op.text.at(0).isDigit() && std::abs(Centre(page, op) - x) < 1.0)
                label = &op;
        ASSERT_NE(label, nullptr) << r;
        ++templates;
        if (info.second) {
            EXPECT_EQ(label->text, v) << r;
            EXPECT_EQ(label->pen.color(), QColor(Qt::red)) << r;
        }
        // The interval before it, half-way back, in ms: the reference RR within one sample.
        for (const RecordedOp& op : band) {
            if (!op.text.at(0).isDigit() || std::abs(Centre(page, op) - (x - info.first * xStep / 2)) > 1.5)
                continue;
            ++intervals;
            EXPECT_NEAR(op.text.toInt() * rate / 1000.0, info.first, 1.0) << r;
        }
    }
    EXPECT_EQ(templates, static_cast<int>(reference.size()));
    EXPECT_GE(intervals, static_cast<int>(reference.size()) - 1);

    QImage image(3200, 1500, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
    {
        DeviceContext imageDc(&image);
        CReportPainter imagePainter(s, &imageDc);
        imagePainter.DrawGrid(strip, nullptr);
        imagePainter.DrawLeadStrip({WAVE_I, WAVE_II}, strip, wave, start, 25, 10, 1 | 2 | 4);
    }
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    EXPECT_TRUE(image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/strip_208.png"))));
}

}  // namespace
