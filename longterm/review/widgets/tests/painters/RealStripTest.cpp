// Ten seconds of MIT-BIH 208 (frequent ventricular beats) converted to a long-term recording,
// with the reference beats in the beat results (normal as type 0, ventricular as type 1), read
// by the multi-lead painter from the open case and painted three leads high: beat colours,
// heart rate and RR labels, and the same strip on a PDF page read back with pdftoppm.
// The WFDB reader first: its field "signals" is a word Qt headers take.
#include "LongTermRecording.h"
#include "Wfdb.h"

#include "PainterSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/DrawMultiWave.h>
#include <HolterWidgets/DrawOneWave.h>
#include <platform/ui/DeviceContext.h>

#include <QDir>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace platform::ui;
using paintertest::PixelAt;

constexpr int kRate = 360;
constexpr int kFirstFrame = 60 * kRate;  // one minute in
constexpr int kDpi = 102;                // about 4 pixels per millimetre
// 10 s at 25 mm/s is 250 mm, and 250 x 102 / 25.4 rounds to 1004 pixels.
constexpr int kWidth = 1004;             // ten seconds at 25 mm/s
constexpr int kCellHeight = 150;
constexpr int kHeight = CDrawMultiWave::kLabelBandHeight + 3 * kCellHeight;

COLORREF RealStripTypeColour(int type)
{
    return CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(type), 0);
}

// Loads the recording and its reference beats once for the suite, then gives each test a freshly
// filled beat store and a new painter already positioned one minute in.
class Record208 : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // XDG_DATA_HOME must be set in the environment, because the converted recording is written
        // below it.
        const fs::path home(std::getenv("XDG_DATA_HOME"));
        fs::create_directories(home);
        recording = new holtertest::LongTermRecording;
        ASSERT_TRUE(holtertest::MakeLongTermRecording("208", home / "208.dat", recording));
        ASSERT_EQ(recording->rate, kRate);
        std::vector<wfdb::Annotation> annotations;
        std::string error;
        ASSERT_TRUE(wfdb::ReadAnnotations(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "208.atr", &annotations, &error))
            << error;
        // Keyed by sample number, so the map is in time order and the entry before a beat is the
        // previous beat, which both SetUp and the label check use to get RR.
        codes = new std::map<int, int>;
        for (const wfdb::Annotation& a : annotations)
            if (wfdb::IsBeatCode(a.code))
                (*codes)[static_cast<int>(a.sample)] = a.code;
    }
    static void TearDownTestSuite()
    {
        delete recording;
        delete codes;
        recording = nullptr;
        codes = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(recording, nullptr);
        paintertest::ResetResults();
        // -1 means no beat yet. Beats at samples 100 and 400 are stored with RR 0 and 300.
        int previous = -1;
        for (const auto& [r, code] : *codes) {
            paintertest::AddBeat(r, previous < 0 ? 0 : r - previous, wfdb::IsVentricularCode(code) ? TEMPLATE_V : TEMPLATE_N);
            previous = r;
        }
        painter = paintertest::ThreeLeadPainter(recording->path.string(), kRate, recording->adGain, kDpi, 25.0f,
                                                RECT{0, 0, kWidth, kHeight});
        // The start is passed as a fraction of the whole length. Adding 3, half of a frame's 6,
        // aims at the middle of the frame: (21600 x 6 + 3) / 6 is 21600.5, so a small rounding
        // error still lands on frame 21600, which the assertion below demands.
        const double length = static_cast<double>(recording->frames) * 6;
        int begin = -1;
        painter->LoadWaveDataFromFile(begin, (static_cast<double>(kFirstFrame) * 6 + 3) / length, {});
        ASSERT_EQ(begin, kFirstFrame);
    }
    void TearDown() override
    {
        // The painter goes before the store it was used with is released.
        painter.reset();
        paintertest::ResetResults();
    }

    // Both tests draw through this method, so the screen picture and the PDF page come from the
    // same calls in the same order.
    void Paint(DeviceContext& dc)
    {
        painter->DrawWave(&dc);
        painter->DrawTemplateInfo(&dc);
    }

    static holtertest::LongTermRecording* recording;
    static std::map<int, int>* codes;
    std::unique_ptr<CDrawMultiWave> painter;
};

holtertest::LongTermRecording* Record208::recording = nullptr;
std::map<int, int>* Record208::codes = nullptr;

// The result of save is not asserted: the picture is for looking at, and a failed write does not
// fail the test.
void SaveArtefact(const QImage& image, const QString& name)
{
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/")) + name);
}

TEST_F(Record208, BeatsAreColouredByClassAndLabelledWithRateAndRR) {
    QImage image = paintertest::WhiteImage(kWidth, kHeight);
    {
        // The inner block ends the device context before the picture is saved and its pixels are
        // read.
        DeviceContext dc(&image);
        Paint(dc);
    }
    SaveArtefact(image, QStringLiteral("strip208.png"));

    // The silent third channel is a flat line drawn last: at each beat's x it shows the beat's
    // colour. The first channel shows it at its R vertex (unless a later lead crosses there).
    const CDrawOneWave* first = painter->GetOneWave(WAVE_I);
    const CDrawOneWave* silent = painter->GetOneWave(WAVE_III);
    SWaveData points, flat;
    first->GetWaveData(points);
    silent->GetWaveData(flat);
    // Both leads are indexed with the same i below, so their strips must have the same number of
    // points.
    ASSERT_EQ(points.size(), flat.size());
    ASSERT_GT(points.size(), 900u);
    int normal = 0, ventricular = 0, vertexMisses = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].BeatFlag == 0)
            continue;
        // The painter's beat position must equal a reference sample number exactly; there is no
        // tolerance.
        const int code = codes->count(points[i].BeatPos) ? codes->at(points[i].BeatPos) : -1;
        ASSERT_NE(code, -1) << "a flag without a reference beat at " << points[i].BeatPos;
        const bool isV = wfdb::IsVentricularCode(code);
        if (!isV && code != wfdb::kNormal)
            continue;  // fusion and other beats are stored as normal but not counted
        const COLORREF colour = RealStripTypeColour(isV ? TEMPLATE_V : TEMPLATE_N);
        const int x = silent->PointX(static_cast<int>(i));
        EXPECT_EQ(PixelAt(image, x, silent->ValueY(flat[i].Value)), colour) << "beat at " << points[i].BeatPos;
        // A covered vertex is counted instead of failing at once, because another lead may have
        // been drawn over it.
        vertexMisses += PixelAt(image, first->PointX(static_cast<int>(i)), first->ValueY(points[i].Value)) != colour;
        (isV ? ventricular : normal) += 1;
    }
    std::printf("MIT-BIH 208 from %d s: %d normal and %d ventricular beats checked, %d R vertices covered\n",
                kFirstFrame / kRate, normal, ventricular, vertexMisses);
    // Needs some beats of both kinds, otherwise one of the two colours could go untested.
    EXPECT_GE(normal, 3);
    EXPECT_GE(ventricular, 3);
    // At most one vertex in ten may be covered: with 14 beats checked, one miss passes and two
    // fail.
    EXPECT_LE(vertexMisses * 10, normal + ventricular);

    // Labels: rate and RR of each beat between it and the previous one.
    LogFont font;
    // Must match the font the painter uses for its labels, since TextStandsAt compares glyphs
    // pixel by pixel.
    font.Height = 16;
    font.Face = first->GetFaceName();
    // As used below, spp turns a distance in samples into points and step turns points into
    // pixels.
    const float spp = first->GetFlaotSampleRate(), step = first->GetPixelStep();
    int labelled = 0, previousR = -1;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].BeatFlag == 0)
            continue;
        const int r = points[i].BeatPos;
        // The first loop has already asserted that these flags have a reference beat, so find
        // succeeds here. The beat must not be the first one, as std::prev needs a predecessor.
        const auto it = codes->find(r);
        ASSERT_NE(it, codes->begin()) << "the window starts after the first beat";
        const int rr = r - std::prev(it)->first;
        // The span is the label box's width in samples. An RR of 200 is used as it is; an RR of
        // 350 gives 300 when no flagged beat precedes it on the strip, else the distance to the
        // previous flagged beat. The printed numbers still come from the full rr.
        int span = rr;
        if (rr > 300)
            span = previousR < 0 ? 300 : r - previousR;
        previousR = r;
        // The box ends at the beat and starts one span earlier, cut off at the left edge. With spp
        // 4, step 2, point 100 and span 300, the span is 75 points and the box runs from x 50 to
        // 200.
        const RECT box{std::max(0, static_cast<int>((static_cast<int>(i) - static_cast<int>(span / spp + 0.5f)) * step)), 0,
                       static_cast<int>(static_cast<float>(i) * step), CDrawMultiWave::kLabelBandHeight};
        // Both labels round up: an RR of 250 samples gives 86.4, shown as 87 beats a minute, and
        // 694.4, shown as 695 ms.
        const int rate = static_cast<int>(std::ceil(kRate * 60.0 / rr));
        const int ms = static_cast<int>(std::ceil(rr * 1000.0 / kRate));
        EXPECT_TRUE(paintertest::TextStandsAt(image, QString::number(rate), box, DT_CENTER | DT_TOP | DT_SINGLELINE, font))
            << "rate " << rate << " at " << r;
        EXPECT_TRUE(paintertest::TextStandsAt(image, QString::number(ms), box, DT_CENTER | DT_BOTTOM | DT_SINGLELINE, font))
            << ms << " ms at " << r;
        ++labelled;
    }
    EXPECT_GE(labelled, 10);
}

// Pixels of the traces (black and the beat colours) below the label band.
bool IsTrace(QRgb p)
{
    // The match is exact, so this suits the screen picture, whose pixels carry the colours as
    // drawn; the rendered PDF page is compared with Near instead.
    const COLORREF c = RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
    return c == RGB(0, 0, 0) || c == RealStripTypeColour(TEMPLATE_N) || c == RealStripTypeColour(TEMPLATE_V);
}

bool Near(QRgb a, QRgb b)
{
    // Each channel may differ by up to 47.
    return std::abs(qRed(a) - qRed(b)) < 48 && std::abs(qGreen(a) - qGreen(b)) < 48 && std::abs(qBlue(a) - qBlue(b)) < 48;
}

// Paints the strip once on a picture and once on a PDF page at the same resolution, renders the
// page and looks for the picture's trace pixels on it.
TEST_F(Record208, TheSameStripOnAPdfPageReadsBackWithPdftoppm) {
    QImage screen = paintertest::WhiteImage(kWidth, kHeight);
    {
        DeviceContext dc(&screen);
        Paint(dc);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("strip.pdf"));
    {
        // The block must close before pdftoppm runs: dc ends first, then the writer, and the file
        // is complete only once painting has ended.
        QPdfWriter writer(pdf);
        writer.setResolution(kDpi);
        // 1004 pixels at 102 dpi are about 250 mm. The extra millimetre keeps rounding from making
        // the rendered page smaller than the strip, which is asserted further down.
        writer.setPageSize(QPageSize(QSizeF(kWidth * 25.4 / kDpi + 1, kHeight * 25.4 / kDpi + 1), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        DeviceContext dc(&writer);
        ASSERT_TRUE(dc.IsValid());
        // Equal resolution makes one drawing unit one pixel in both pictures, so positions can be
        // compared directly.
        ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSX), kDpi);
        Paint(dc);
    }
    QProcess render;
    // Smoothing is switched off so that thin lines keep their plain colours, and -singlefile makes
    // the output name page.png without a page number.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), QStringLiteral("-aa"), QStringLiteral("no"),
                                              QStringLiteral("-aaVector"), QStringLiteral("no"), pdf,
                                              folder.filePath(QStringLiteral("page"))});
    // Also false when pdftoppm could not be started, so the tool must be on the path.
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page = QImage(folder.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    // A missing or unreadable page.png gives a null image, which stays null through the
    // conversion.
    ASSERT_FALSE(page.isNull());
    SaveArtefact(page, QStringLiteral("strip208_pdf.png"));
    ASSERT_GE(page.width(), kWidth);
    ASSERT_GE(page.height(), kHeight);

    // The comparison runs one way: screen trace pixels are sought on the page, while extra marks
    // on the page are not counted. The label band is left out.
    int trace = 0, found = 0;
    for (int y = CDrawMultiWave::kLabelBandHeight; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = screen.pixel(x, y);
            if (!IsTrace(p))
                continue;
            ++trace;
            bool near = false;
            // Searches the 5 x 5 square around the pixel and stops at the first match, which
            // allows for small shifts between the two renderers.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = page.valid(x + dx, y + dy) && Near(page.pixel(x + dx, y + dy), p);
            found += near;
        }
    std::printf("PDF round trip: %d of %d trace pixels within 2 px\n", found, trace);
    // Guards the percentage below: a nearly empty strip would otherwise pass with few pixels
    // compared.
    ASSERT_GT(trace, 3000);
    // 97 percent in whole numbers: of 4000 trace pixels at least 3880 must be found.
    EXPECT_GE(found * 100, trace * 97);
}

}  // namespace
