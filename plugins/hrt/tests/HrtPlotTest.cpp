// The HRT dialog's pictures and rules through the device context: the tachogram's scale, clamps,
// fall-backs to the mean and the empty average (recording paint device), the strip's derived
// leads, its scale in pixels (drawn on a bitmap), the markers and the time axis, and the rules of
// scrolling, beat picking and the rate text.
#include <RecordingPaintDevice.h>
#include <VelmoraHRT/HrtView.h>
#include <VelmoraHRT/PublicBase.h>

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using platform::ui::DeviceContext;

// A record of `frames` frames at `rate` Hz, all zero, with R positions at `r`.
struct ViewFixture {
    std::unique_ptr<ECGRECORD> record = std::make_unique<ECGRECORD>();
    HrtViewState view;
    ViewFixture(int rate, int frames, const std::vector<int>& r) {
        std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
        record->sampleRate = static_cast<uint16_t>(rate);
        record->countsPerMillivolt = 1000;
        record->frameCount = static_cast<uint32_t>(frames);
        view.record = record.get();
        view.rCount = static_cast<int>(r.size());
        std::copy(r.begin(), r.end(), view.rPos);
        view.selectedR = view.rCount > 1 ? view.rPos[1] : 0;
    }
};

// R positions `rr` frames apart from frame 0.
std::vector<int> Evenly(int count, int rr) {
    std::vector<int> r;
    for (int i = 0; i < count; ++i) r.push_back(i * rr);
    return r;
}

std::vector<RecordedOp> LinesOf(const RecordingPaintDevice& device, const QColor& colour) {
    std::vector<RecordedOp> lines;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
        if (op.pen.color() == colour) lines.push_back(op);
    }
    return lines;
}

bool HasText(const RecordingPaintDevice& device, const QString& text) {
    const std::vector<QString> texts = device.Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

const QColor kTachogramGreen(111, 173, 62);
const QColor kMeanLine(19, 74, 95);

// Area 500 x 380: plot (60, 20) - (497, 300), 280 px for 1500 ms, columns of 19 px.
const RECT kArea{0, 0, 500, 380};

TEST(HrtTachogram, ScaleClampsAndTheUnclampedMeanLine) {
    struct Case {
        int meanRR;
        int stepRR;      // every interval of the record
        int meanY;       // the dotted reference line
        int stepY;       // the green line's level
    } cases[] = {
        {1050, 1050, 160, 160},  // half way up the 280-px plot
        {300, 300, 300, 300},    // bottom edge
        {2000, 2000, -18, 20},   // the reference lies above the plot; the steps are held at its top
        {800, 200, 206, 300},    // a step below 300 ms is held at the bottom
    };
    for (const Case& c : cases) {
        // 500 Hz: an interval of stepRR ms is stepRR / 2 frames.
        ViewFixture f(500, 100000, Evenly(40, c.stepRR / 2));
        f.view.meanRR = c.meanRR;
        f.view.selectedBeat = 10;
        RecordingPaintDevice device(500, 380, 96);
        {
            DeviceContext dc(&device);
            hrtplot::DrawTachogramArea(dc, kArea, f.view);
        }
        bool meanFound = false;
        for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
            if (op.pen.style() == Qt::DotLine || op.pen.style() == Qt::CustomDashLine) {
                EXPECT_EQ(op.line.y1(), c.meanY) << c.meanRR;
                EXPECT_EQ(op.line.x1(), 60);
                EXPECT_EQ(op.line.x2(), 497);
                meanFound = true;
            }
        }
        EXPECT_TRUE(meanFound) << c.meanRR;
        const auto green = LinesOf(device, kTachogramGreen);
        ASSERT_FALSE(green.empty());
        for (const RecordedOp& op : green) EXPECT_EQ(op.line.y2(), c.stepY) << c.stepRR;
        // 20 positions of 19 px.
        EXPECT_EQ(green.back().line.x2(), 60 + 20 * 19);
    }
}

// The level of the green line at each of the 20 positions.
std::vector<int> Levels(const RecordingPaintDevice& device) {
    std::vector<int> levels(20, -1);
    for (const RecordedOp& op : LinesOf(device, kTachogramGreen)) {
        if (op.line.y1() != op.line.y2()) continue;  // the risers
        const int a = static_cast<int>(std::min(op.line.x1(), op.line.x2()));
        const int b = static_cast<int>(std::max(op.line.x1(), op.line.x2()));
        for (int p = 0; p < 20; ++p) {
            const int x = 60 + p * 19;
            if (a <= x && x + 19 <= b) levels[static_cast<std::size_t>(p)] = static_cast<int>(op.line.y1());
        }
    }
    return levels;
}

int YOf(int ms) { return static_cast<int>(std::floor(300 - (ms - 300) * 280 / 1500.0)); }

TEST(HrtTachogram, SingleModeStartsAndEndsWithTheMeanWhereTheRecordHasNoIntervals) {
    struct Case {
        const char* what;
        int count;
        int selected;
        int leadingMean;   // positions shown as the mean before the first interval
        int firstMissing;  // the first position past the record (20: none)
    } cases[] = {
        {"selected beat 2", 40, 2, 2, 20},
        {"selected beat 1", 40, 1, 3, 20},
        {"selected beat 8", 40, 8, 0, 20},
        {"ten R positions", 10, 1, 3, 12},  // RR(1) .. RR(9) at positions 3 .. 11
        {"one R position", 1, 1, 20, 20},   // no interval at all: the mean throughout
    };
    for (const Case& c : cases) {
        // Interval i (ending at R i) is 600 + 20 i ms: each position tells which interval it shows.
        std::vector<int> r{0};
        for (int i = 1; i < c.count; ++i) r.push_back(r.back() + (600 + 20 * i) / 2);
        ViewFixture f(500, 100000, r);
        f.view.meanRR = 1000;
        f.view.selectedBeat = c.selected;
        RecordingPaintDevice device(500, 380, 96);
        {
            DeviceContext dc(&device);
            hrtplot::DrawSingleTachogram(dc, hrtplot::TachogramPlot(kArea), f.view, 0);
        }
        const std::vector<int> levels = Levels(device);
        for (int p = 0; p < 20; ++p) {
            const int beat = c.selected - 3 + p;
            const bool mean = p < c.leadingMean || p >= c.firstMissing;
            EXPECT_EQ(levels[static_cast<std::size_t>(p)], mean ? YOf(1000) : YOf(600 + 20 * beat))
                << c.what << " position " << p;
        }
    }
}

TEST(HrtTachogram, MeanModeRowsOrNoVirtualValue) {
    ViewFixture f(500, 100000, Evenly(40, 400));
    f.view.meanRR = 800;
    f.view.mode = 0;
    for (int p = 0; p < kHrtTachogramPositions; ++p) {
        f.view.average.meanRR[p] = 700 + 10 * p;
        f.view.average.maxRR[p] = 900 + p;
        f.view.average.minRR[p] = 500 + p;
    }
    {
        f.view.analysisResult = 3;
        RecordingPaintDevice device(500, 380, 96);
        {
            DeviceContext dc(&device);
            hrtplot::DrawTachogramArea(dc, kArea, f.view);
        }
        EXPECT_EQ(device.FindText(QStringLiteral("No virtual value!")), nullptr);
        // Entries 1 to 20 of each row under their positions; entry 0 and 21 are not shown.
        for (const char* t : {"710", "890", "901", "920", "501", "520"}) {
            EXPECT_TRUE(HasText(device, QLatin1String(t))) << t;
        }
        for (const char* t : {"700", "921", "500"}) EXPECT_FALSE(HasText(device, QLatin1String(t))) << t;
        EXPECT_EQ(Levels(device)[5], YOf(750));
    }
    {
        f.view.analysisResult = 0;
        RecordingPaintDevice device(500, 380, 96);
        {
            DeviceContext dc(&device);
            hrtplot::DrawTachogramArea(dc, kArea, f.view);
        }
        EXPECT_NE(device.FindText(QStringLiteral("No virtual value!")), nullptr);
        EXPECT_FALSE(HasText(device, QStringLiteral("710")));
        // The flat mean line.
        for (int level : Levels(device)) EXPECT_EQ(level, YOf(800));
    }
}

TEST(HrtStrip, DerivedLimbLeads) {
    struct Case {
        int16_t i, ii;
        int values[6];  // I, II, III, aVR, aVL, aVF
    } cases[] = {
        {3, 2, {3, 2, -1, -2, 2, 1}},      // aVR: -5 / 2 truncated toward zero
        {-3, -2, {-3, -2, 1, 2, -2, -1}},
        {1000, -1000, {1000, -1000, -2000, 0, 1500, -1500}},
    };
    for (const Case& c : cases) {
        int16_t frame[kEcgRecordLeads] = {c.i, c.ii, 99, 99, 99, 99, 7, 8, 9, 10, 11, 12};
        for (int ch = 1; ch <= 6; ++ch) EXPECT_EQ(hrtplot::ChannelValue(frame, ch), c.values[ch - 1]) << ch;
        for (int ch = 7; ch <= 12; ++ch) EXPECT_EQ(hrtplot::ChannelValue(frame, ch), ch) << ch;
    }
}

TEST(HrtStrip, OneSecondIsOneHundredPixelsAndOneMillivoltTwentyAt500Hz) {
    ViewFixture f(500, 5000, {});
    // Lead I is 1 mV from frame 500 (1 s) on.
    for (int frame = 500; frame < 5000; ++frame) f.record->samples[frame][0] = 1000;
    auto memory = DeviceContext::CreateMemory(nullptr, 800, 200);
    memory->FillSolidRect(RECT{0, 0, 800, 200}, RGB(255, 255, 255));
    f.view.stripWidth = 700;
    CHRTPlot plot(*memory, f.view);
    plot.DrawLead(50, 150, 1, 5, 25.0f);
    EXPECT_EQ(f.view.visibleSamples, 3500);  // 700 px at 0.2 px a frame
    const QImage image = memory->Bitmap()->copy();
    auto blue = [&](int x, int y) { return image.pixelColor(x, y) == QColor(0, 0, 200); };
    EXPECT_TRUE(blue(120, 150));   // the baseline before 1 s
    EXPECT_TRUE(blue(160, 130));   // 20 px up after
    EXPECT_FALSE(blue(160, 150));
    // The step lies 100 px right of the origin.
    for (int y = 131; y < 150; ++y) EXPECT_TRUE(blue(150, y) || blue(149, y)) << y;
    EXPECT_FALSE(blue(148, 140));
    EXPECT_FALSE(blue(152, 140));
}

TEST(HrtStrip, MarkersSelectedRedFirstAndLastNoneAndRates) {
    // Eight beats 400 frames (800 ms) apart at 500 Hz; beat 3 selected; an RR of 0 between 5 and 6.
    std::vector<int> r{100, 500, 900, 1300, 1700, 1700, 2100, 2500};
    ViewFixture f(500, 4000, r);
    f.view.beatLabel[2] = 1;
    f.view.selectedBeat = 3;
    f.view.selectedR = 1300;
    f.view.stripWidth = 2000;
    f.view.visibleSamples = 4000;
    RecordingPaintDevice device(2000, 300, 96);
    {
        DeviceContext dc(&device);
        CHRTPlot plot(dc, f.view);
        plot.DrawBeatMarkers(RECT{0, 0, 2000, 300}, f.view.rPos, f.view.beatLabel, f.view.rCount, 25.0f);
    }
    std::vector<RecordedOp> hearts;
    for (const RecordedOp& op : device.OfKind(RecordedOp::Polygon)) {
        if (op.rect.width() == 18 && op.rect.height() == 12) hearts.push_back(op);
    }
    // Beats 1 to 6; 0 and 7 have none.
    ASSERT_EQ(hearts.size(), 6u);
    for (std::size_t k = 0; k < hearts.size(); ++k) {
        const int beat = static_cast<int>(k) + 1;
        const int x = (r[static_cast<std::size_t>(beat)] - 0) * 25 * 4 / 500;
        EXPECT_EQ(hearts[k].rect.left(), x + 22 - 9) << beat;
        EXPECT_EQ(hearts[k].brush.color(), beat == 3 ? QColor(255, 0, 0) : QColor(190, 190, 190)) << beat;
    }
    const std::vector<QString> texts = device.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("75")), 5);  // beat 5 has RR 0: no rate
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("0")), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("V")), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("N")), 5);
}

TEST(HrtStrip, TimeAxisLongTicksOnWholeSeconds) {
    struct Case {
        int rate;
        int position;
        int firstLong;  // k of the first long tick
        const char* label;
    } cases[] = {{1000, 3, 7, "1s"}, {1000, 0, 0, "0s"}, {500, 7, 6, "2s"}};
    for (const Case& c : cases) {
        ViewFixture f(c.rate, 20000, {});
        f.view.scrollPos = c.position;
        f.view.stripLeft = 20;
        f.view.visibleSamples = 2 * c.rate;  // 2 s: 200 px at 4 px/mm and 25 mm/s
        RecordingPaintDevice device(400, 300, 96);
        {
            DeviceContext dc(&device);
            CHRTPlot plot(dc, f.view);
            plot.DrawTimeAxis(RECT{0, 0, 400, 300});
        }
        std::vector<int> longTicks;
        int shortTicks = 0;
        for (const RecordedOp& op : device.OfKind(RecordedOp::Line)) {
            if (op.line.y1() != 300) continue;
            if (op.line.y2() == 280) longTicks.push_back(static_cast<int>(op.line.x1()));
            if (op.line.y2() == 290) ++shortTicks;
        }
        ASSERT_FALSE(longTicks.empty()) << c.rate << " " << c.position;
        EXPECT_EQ(longTicks.front(), 20 + c.firstLong * 10) << c.rate << " " << c.position;
        EXPECT_EQ(shortTicks, 21);  // 0.1-s ticks over 2 s, both ends included
        const RecordedOp* label = device.FindText(QLatin1String(c.label));
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_GE(label->at.x(), 20 + c.firstLong * 10);
    }
}

TEST(HrtStrip, ScaleTextAndUnitsByLanguage) {
    for (const char* language : {"English", "Russian", "russian"}) {
        ViewFixture f(500, 5000, Evenly(5, 400));
        f.view.language = QLatin1String(language);
        RecordingPaintDevice device(1200, 500, 96);
        {
            DeviceContext dc(&device);
            hrtplot::DrawStrip(dc, RECT{0, 0, 1200, 500}, f.view);
        }
        const bool russian = std::strcmp(language, "Russian") == 0;
        const QString scale = russian ? QStringLiteral("     5мм/мВ  25.0мм/с") : QStringLiteral("     5mm/mV  25.0mm/s");
        EXPECT_NE(device.FindText(scale.trimmed()), nullptr) << language;
        EXPECT_NE(device.FindText(russian ? QStringLiteral("0с") : QStringLiteral("0s")), nullptr) << language;
        // Twelve calibration names in single mode.
        for (const char* name : {"I", "aVR", "V6"}) EXPECT_NE(device.FindText(QLatin1String(name)), nullptr) << name;
        // The gain is back at 5 after a mean-mode strip, which draws three leads.
        f.view.mode = 0;
        device.Clear();
        {
            DeviceContext dc(&device);
            hrtplot::DrawStrip(dc, RECT{0, 0, 1200, 500}, f.view);
        }
        EXPECT_EQ(f.view.gain, 5);
        EXPECT_EQ(f.view.rowHeight, 125);
        EXPECT_NE(device.FindText(russian ? QStringLiteral("10мм/мВ") : QStringLiteral("10mm/mV")), nullptr);
        EXPECT_EQ(device.FindText(QStringLiteral("aVR")), nullptr);
    }
}

TEST(HrtStrip, ScrollRangeNeverBelowZero) {
    // A record shorter than the strip.
    ViewFixture f(500, 300, Evenly(2, 100));
    RecordingPaintDevice device(1200, 500, 96);
    {
        DeviceContext dc(&device);
        hrtplot::DrawStrip(dc, RECT{0, 0, 1200, 500}, f.view);
    }
    EXPECT_EQ(f.view.visibleSamples, 300);
    EXPECT_EQ(f.view.scrollMax, 0);
    ViewFixture g(500, 20000, Evenly(2, 100));
    {
        DeviceContext dc(&device);
        hrtplot::DrawStrip(dc, RECT{0, 0, 1200, 500}, g.view);
    }
    EXPECT_EQ(g.view.visibleSamples, (1200 - 20) * 5);
    EXPECT_EQ(g.view.scrollMax, (20000 - 5900) / 100);
}

TEST(HrtRules, ScrollTargets) {
    struct Case {
        int code, position, thumb, visible, frames, expected;
    } cases[] = {
        {hrtview::kPageLeft, 3, 0, 5000, 60000, 0},
        {hrtview::kPageLeft, 15, 0, 5000, 60000, 5},
        {hrtview::kLineLeft, 0, 0, 5000, 60000, 0},
        {hrtview::kLineLeft, 4, 0, 5000, 60000, 3},
        {hrtview::kLineRight, 49, 0, 5000, 10000, 50},   // 5000 + 5000 fits exactly
        {hrtview::kLineRight, 50, 0, 5000, 10000, 50},   // another 100 would not fit
        {hrtview::kPageRight, 40, 0, 5000, 10000, 50},
        {hrtview::kPageRight, 41, 0, 5000, 10000, 41},
        {hrtview::kLineRight, 0, 0, 8000, 300, 0},       // a record shorter than the strip
        {hrtview::kThumb, 7, 12, 5000, 60000, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hrtview::ScrollTarget(c.code, c.position, c.thumb, c.visible, c.frames), c.expected)
            << c.code << " from " << c.position;
    }
}

TEST(HrtRules, ClickInTheMarkerBandSelectsTheBeatUnderIt) {
    ViewFixture f(500, 20000, {200, 600, 1000, 1400});
    const QRect strip(100, 500, 1500, 300);
    // 0.2 px a frame: beat i's marker is 22 px plus R / 5 right of the strip's left edge.
    auto at = [&](int i, int dy) { return QPoint(strip.left() + 22 + f.view.rPos[i] / 5, strip.top() + dy); };
    EXPECT_EQ(hrtview::BeatAtClick(f.view, strip, at(2, 10)), 2);
    EXPECT_EQ(hrtview::BeatAtClick(f.view, strip, at(1, 1)), 1);
    EXPECT_EQ(hrtview::BeatAtClick(f.view, strip, at(3, 17)), 3);
    EXPECT_EQ(hrtview::BeatAtClick(f.view, strip, at(2, 20)), -1);  // below the band
    EXPECT_EQ(hrtview::BeatAtClick(f.view, strip, at(2, 0)), -1);   // on its edge
    EXPECT_EQ(hrtview::BeatAtClick(f.view, strip, at(0, 10)), -1);  // beat 0 is never selected
    // Scrolled by 4 units (400 frames), beat 2 lies 400 frames further left.
    f.view.scrollPos = 4;
    EXPECT_EQ(hrtview::BeatAtClick(f.view, strip, QPoint(strip.left() + 22 + 600 / 5, strip.top() + 10)), 2);
    // Fewer than two R positions: nothing to select, nothing read past them.
    ViewFixture one(500, 20000, {200});
    EXPECT_EQ(hrtview::BeatAtClick(one.view, strip, QPoint(strip.left() + 22 + 40, strip.top() + 10)), -1);
}

TEST(HrtRules, MeanRRAndTheRateText) {
    struct Case {
        std::vector<int> r;
        int rate;
        int meanRR;
        const char* language;
        QString text;
    } cases[] = {
        {{0, 400}, 500, 800, "English", QStringLiteral("75 bpm")},
        {{1000}, 500, 0, "English", QStringLiteral(" bpm")},
        {{}, 500, 0, "English", QStringLiteral(" bpm")},
        {{0, 400, 801}, 500, 801, "Russian", QStringLiteral("74 уд/мин")},  // 800 + 802 ms
        {{0, 400}, 500, 800, "russian", QStringLiteral("75 bpm")},
        {{0, 333, 666}, 1000, 333, "English", QStringLiteral("180 bpm")},
    };
    for (const Case& c : cases) {
        const int mean = hrtview::MeanRR(c.r.data(), static_cast<int>(c.r.size()), c.rate);
        EXPECT_EQ(mean, c.meanRR);
        EXPECT_EQ(hrtview::HeartRateText(mean, QLatin1String(c.language)), c.text);
    }
    EXPECT_EQ(hrtview::ValueText(-3.125f), QStringLiteral("-3.1250"));
}

}  // namespace
