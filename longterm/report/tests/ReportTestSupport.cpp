/*
 * Prepares what the report pages read (language file, open case, engine store, print setting) and
 * judges pages by the pixels they draw. A page comes in as a function; RenderPagePicture runs it
 * on a white picture, and the checks render it twice with one thing changed, such as a text, the
 * colour flag or the stored data, then compare the two pictures. The last overrides given to
 * WriteLanguage are remembered, so that a check can swap a text and put the caller's texts back.
 * Case, store and setting live in process-wide objects and stay as set for later tests.
 */
#include "ReportTestSupport.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>
#include <LongTermTestLanguage.h>

#include <platform/ui/DeviceContext.h>

#include <ArtefactPng.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace reporttest {

namespace {

// Base texts under every language file written here. An id that is neither here nor in the
// overrides gets no line in the file.
const std::map<unsigned, std::string>& Texts()
{
    static const std::map<unsigned, std::string> texts = {
        {49501, "Print"},                {49502, "No default printer."},
        {49537, "Report label"},         {49538, "Second label"},     {49539, "Printed:"},
        {49600, "Name:"},               {49601, "No.:"},            {49602, "Recorded:"},
        {49608, "No ST elevation."},     {49609, "ST up %.1fmm for %.1fmin in %s."},
        {49610, "No ST depression."},    {49611, "ST down %.1fmm for %.1fmin in %s."},
        {49612, "Beats %d.\\%s %s\\Longest %.1fmin %.1fmm %s"},
        {49661, "(day %d)"},
        {7033, "Rest"}, {7034, "Walk"}, {7035, "Run"}, {7036, "Meal"},
        {7037, "Work"}, {7038, "Drug"}, {7039, "Toilet"}, {7040, "Sleep"},
    };
    return texts;
}

// The process id in the name keeps test programs running at the same time from overwriting each
// other's Report.ini.
std::string Folder()
{
    static const std::string folder = QDir::temp().filePath(QStringLiteral("holterreport-lang-%1")
                                                                 .arg(QCoreApplication::applicationPid()))
                                          .toStdString();
    return folder;
}

}  // namespace

namespace {
std::map<unsigned, std::string>& Overrides()
{
    static std::map<unsigned, std::string> overrides;
    return overrides;
}
// A copy, because ExpectTitle keeps it across further WriteLanguage calls, which replace the
// stored map.
std::map<unsigned, std::string> CurrentOverrides() { return Overrides(); }
}  // namespace

// Each call starts again from the base texts, so an override lasts only until the next call, and a
// call without arguments takes all of them back.
void WriteLanguage(const std::map<unsigned, std::string>& overrides)
{
    Overrides() = overrides;
    // In the text sweep the pages draw the shipped texts, once chosen for the run.
    static const bool sweeping = holtertest::TextSweepLanguage() >= 0 &&
                                 holtertest::UseShippedLanguageForSweep(holtertest::TextSweepLanguage());
    if (sweeping)
        return;
    QDir().mkpath(QString::fromStdString(Folder()));
    std::map<unsigned, std::string> texts = Texts();
    for (const auto& [id, text] : overrides)
        texts[id] = text;
    // An INI file with CRLF line ends, one key for each id: 49539 becomes "IDS49539=Printed:".
    std::string file = "[Setting]\r\nLanguage=0\r\n[String]\r\n";
    for (const auto& [id, text] : texts)
        file += "IDS" + std::to_string(id) + "=" + text + "\r\n";
    QFile out(QString::fromStdString(Folder() + "/Report.ini"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file.data(), static_cast<qint64>(file.size()));
    // Closed before the locale is pointed at the folder, so that no text is still in the write
    // buffer when the file is read.
    out.close();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(Folder());
    CLanguageLocale::GetInstance()->SetLanguage(0);
}

// Looks only in the base table: an override written by WriteLanguage does not show here, and an
// unknown id gives an empty string.
std::string TestText(unsigned id)
{
    auto it = Texts().find(id);
    return it == Texts().end() ? std::string() : it->second;
}

void OpenCase(int days, const std::string& dataFile, int day, int channels)
{
    SDiagnosisInfo info;
    info.Patient.Name = "Li Wei";
    info.PatientNo = "H-0042";
    info.DayCount = days;
    info.Diagnosis1 = "first day";
    info.Diagnosis2 = "second day";
    info.Diagnosis3 = "third day";
    info.Record.DataFilePath = dataFile;
    info.Record.LeadType = static_cast<int16_t>(channels);
    info.Record.SampleRate = 128;
    info.Record.TimeLenth = 90061;
    // The day number fills the upper 32 bits and the milliseconds since midnight the lower: 8
    // hours are 28,800,000, which fits in an int and leaves the day untouched.
    info.Record.BeginRecordTime = (int64_t{45292} << 32) | (8 * 3600 * 1000);  // 2024-01-01 08:00:00
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    patient->SetDiagnosisInfo(info);
    patient->SetCurrentAnalyDay(day);
}

void ResetStore()
{
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
}

// Appends to what the store already holds. The mean repeats every 15 minutes and the highest every
// 20, so minute 17 gets 72 and 127; lowest < mean < highest holds for every minute.
void AddMinuteRates(int count)
{
    for (int m = 0; m < count; ++m) {
        SHRInfo minute;
        minute.MeanHR = 70 + m % 15;
        minute.MinHR = 50;
        minute.MaxHR = 110 + m % 20;
        CHolterDataManager::GetInstance()->GetMinHRInfo()->Add(minute);
    }
}

void SetPrintDayInfo(bool on)
{
    // The settings folder of the test's private data home.
    std::string file;
    CIniReadWrite::GetIniFile(file, INI_REPORT);
    // The folder may not exist yet in a fresh data home, and the save below needs it.
    QDir().mkpath(QFileInfo(QString::fromStdString(file)).path());
    ASSERT_EQ(CIniReadWrite::SaveInt("PrintSet", "PrintDayInfo", on ? 1 : 0, INI_REPORT), 0);
    // Saving changes only the file; this call has the settings object take the new value up. The
    // setting outlasts the test, so a test that needs the other value must set it.
    CEnvSingleton::Instance()->UpdatePrintSetting();
}

CPrintInfo PageInfo(int width, int height, unsigned page, unsigned pages, bool preview)
{
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, width, height};
    info.m_nCurPage = page;
    info.SetMaxPage(pages);
    info.m_bPreview = preview;
    return info;
}

QImage RenderPagePicture(const PageDraw& draw, int width, int height, int dpi, const QString& name)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, two renderings of the same page could
    // differ where nothing is drawn.
    picture.fill(Qt::white);
    // Qt keeps the resolution in dots per metre: 300 dpi is 11811.02, rounded to 11811.
    picture.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    picture.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    {
        // The inner block ends the device context before the picture is saved or returned, so that
        // no painter is still open on it.
        platform::ui::DeviceContext dc(&picture);
        CPrintInfo info = PageInfo(width, height);
        EXPECT_EQ(draw(&dc, &info), 0) << name.toStdString();
    }
    if (!name.isEmpty()) {
        const QString folder = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(artefact::SavePng(picture, folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    }
    return picture;
}

namespace {

struct GreyTrendGrid {
    // Pixel counts within the band. Grid and Bars are counted on the colour page, Pale and TooDark
    // are the grid pixels that fail on the grey page, and RedLeft is the grid red still found
    // there.
    long Grid = 0, Pale = 0, TooDark = 0, Bars = 0, RedLeft = 0;
    // Highest grey level that a bar pixel has on the grey page; grid pixels below it count as
    // TooDark.
    int LightestBar = 0;
};

// The colour page serves as the map: its exact colours tell which pixels are grid and which are
// bar, and the grey page is read at the same positions. This holds only while both renderings
// place everything alike. Without any bars all counts stay 0, which the caller's assertions
// reject.
GreyTrendGrid TrendGridOnGrey(const PageDraw& draw, const QString& name)
{
    constexpr QRgb kGridRed = qRgb(0xFF, 0xCD, 0xCD), kBarGrey = qRgb(0x80, 0x80, 0x80);
    auto render = [&](bool colour) {
        return RenderPagePicture(
            [&](CDC* dc, CPrintInfo* info) {
                // PageInfo sets preview by default; here the page has to be drawn as for a
                // printer.
                info->m_bPreview = false;
                info->m_bColor = colour;
                return draw(dc, info);
            },
            2480, 3508, 300, name + (colour ? QStringLiteral("_colour") : QStringLiteral("_gray")));
    };
    const QImage colour = render(true);
    const QImage gray = render(false);
    GreyTrendGrid t;
    // The trend's band: from its bars out to the black rules that close it (the plot's left axis,
    // the chart's frame and the band separators), so that the ink of an ECG strip elsewhere on
    // the page, which has its own rule, is left out.
    // The bars are the runs of at least 10 bar-grey pixels down a column (the grey edges of
    // smoothed text are not): the topmost run and every run that overlaps the rows they span
    // (the bars of a chart further down the page are not).
    // The pixels are read straight from the pictures' rows (both are RGB32, as drawn): a call of
    // QImage::pixel for each of the 8.7 million pixels of each picture, several times over, was most
    // of this check's time.
    const auto* colourBits = reinterpret_cast<const QRgb*>(colour.constBits());
    const auto* grayBits = reinterpret_cast<const QRgb*>(gray.constBits());
    const qsizetype colourStride = colour.bytesPerLine() / 4, grayStride = gray.bytesPerLine() / 4;
    const int width = colour.width(), height = colour.height();
    auto colourAt = [&](int x, int y) { return colourBits[y * colourStride + x]; };
    // The runs are followed down every column at once, row by row (the order of the runs does not
    // matter: they are sorted by their top below, and runs of the same top join the bars alike).
    std::vector<QRect> runs;
    std::vector<int> down(static_cast<size_t>(width), 0);
    // One pass more than there are rows: at y == height there is no line, which ends the runs that
    // reach the bottom edge.
    for (int y = 0; y <= height; ++y) {
        const QRgb* line = y < height ? colourBits + y * colourStride : nullptr;
        for (int x = 0; x < width; ++x) {
            int& run = down[static_cast<size_t>(x)];
            if (line != nullptr && line[x] == kBarGrey) {
                ++run;
                continue;
            }
            // The run ended on the row above: 12 pixels ending before row 100 give rows 88 to 99.
            if (run >= 10) runs.emplace_back(x, y - run, 1, run);
            run = 0;
        }
    }
    // Sorted by top, one pass is enough to join the runs: rows 500-600 and 590-700 grow to
    // 500-700, and a run at 900-950 stays out.
    std::stable_sort(runs.begin(), runs.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    QRect bars;
    for (const QRect& run : runs)
        if (bars.isEmpty() || (run.top() <= bars.bottom() && run.bottom() >= bars.top())) bars |= run;
    if (bars.isEmpty()) return t;
    // A column is a rule when more than four fifths of the bars' rows are dark: of 200 rows at
    // least 161. Bar grey is 128, above the limit of 100, so the bars never pass for a rule.
    auto darkColumn = [&](int x) {
        int n = 0;
        for (int y = bars.top(); y <= bars.bottom(); ++y)
            n += qGray(colourAt(x, y)) < 100 ? 1 : 0;
        return n * 5 > bars.height() * 4;
    };
    // Each side moves out until its neighbour is a rule, which itself stays outside, or until the
    // picture ends.
    int left = bars.left(), right = bars.right();
    while (left > 0 && !darkColumn(left - 1))
        --left;
    while (right + 1 < width && !darkColumn(right + 1))
        ++right;
    // Measures across left to right, so the columns must be settled before this is called.
    auto darkRow = [&](int y) {
        int n = 0;
        const QRgb* line = colourBits + y * colourStride;
        for (int x = left; x <= right; ++x)
            n += qGray(line[x]) < 100 ? 1 : 0;
        return n * 5 > (right - left + 1) * 4;
    };
    int top = bars.top(), bottom = bars.bottom();
    while (top > 0 && !darkRow(top - 1))
        --top;
    while (bottom + 1 < height && !darkRow(bottom + 1))
        ++bottom;
    const QRect band(QPoint(left, top), QPoint(right, bottom));
    // A pass of its own, since LightestBar must be final before any grid pixel is compared with
    // it.
    for (int y = band.top(); y <= band.bottom(); ++y) {
        const QRgb* c = colourBits + y * colourStride;
        const QRgb* g = grayBits + y * grayStride;
        for (int x = band.left(); x <= band.right(); ++x)
            if (c[x] == kBarGrey) {
                ++t.Bars;
                t.LightestBar = std::max(t.LightestBar, qGray(g[x]));
            }
    }
    for (int y = band.top(); y <= band.bottom(); ++y) {
        const QRgb* c = colourBits + y * colourStride;
        const QRgb* g = grayBits + y * grayStride;
        for (int x = band.left(); x <= band.right(); ++x) {
            // Counted over the whole band, also where the colour page has no grid.
            t.RedLeft += g[x] == kGridRed ? 1 : 0;
            if (c[x] == kGridRed) {
                ++t.Grid;
                const int level = qGray(g[x]);
                // With a lightest bar of 140, a grid level of 200 is pale, 130 is too dark and 160
                // is neither.
                t.Pale += level > 180 ? 1 : 0;
                t.TooDark += level < t.LightestBar ? 1 : 0;
            }
        }
    }
    std::printf("%s: band %d,%d %dx%d: %ld grid pixels, %ld pale, %ld darker than the bars (grey %d, %ld pixels)\n",
                name.toUtf8().constData(), band.x(), band.y(), band.width(), band.height(), t.Grid, t.Pale, t.TooDark,
                t.LightestBar, t.Bars);
    return t;
}

}  // namespace

void ExpectTrendGridGreyBelowTheData(const std::vector<SetPage>& pages, const QString& prefix, long leastGrid)
{
    CHolterReportGDI direct;
    const struct {
        const char* name;
        CHolterReportInterface* set;
    } sets[] = {{"direct", &direct}, {"image", CPrintManager::GetInstance()}};
    for (const auto& set : sets)
        for (const SetPage& page : pages) {
            SCOPED_TRACE(testing::Message() << set.name << " " << page.Name);
            const GreyTrendGrid t = TrendGridOnGrey(
                [&](CDC* dc, CPrintInfo* i) { return page.Draw(set.set, dc, i); },
                QStringLiteral("%1_%2_%3").arg(prefix, QLatin1String(set.name), QLatin1String(page.Name)));
            // These two come first because the zero checks below would pass on a page without grid
            // or bars. A failure leaves the function, so the remaining pages and sets are not
            // checked.
            ASSERT_GT(t.Grid, leastGrid);  // the grid is drawn: 25 hour columns and the value lines
            ASSERT_GT(t.Bars, 500);        // and the trend's bars over it
            EXPECT_EQ(t.RedLeft, 0);
            EXPECT_EQ(t.Pale, 0);
            EXPECT_EQ(t.TooDark, 0);
        }
}

QRect ChangedArea(const QImage& a, const QImage& b)
{
    // Pictures of different sizes count as changed over the larger width and height.
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size().expandedTo(b.size()));
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // The bounds start inside out, so the first differing pixel sets all four; right stays -1 when
    // there is none. Differences at (10,5) and (30,8) give a rectangle 21 wide and 4 high.
    int left = x.width(), right = -1, top = x.height(), bottom = -1;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (p[col] != q[col]) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {

// The page above its footer (the bottom twentieth, whose print time changes from one drawing to
// the next).
QImage AboveFooter(const QImage& page)
{
    // Integer arithmetic: of 3508 rows the upper 3332 stay.
    return page.copy(0, 0, page.width(), page.height() * 19 / 20);
}

}  // namespace

void ExpectTitle(const PageDraw& draw, unsigned titleId, int width, int height, int dpi)
{
    // In a text sweep WriteLanguage returns before writing, so the two titles would come out
    // alike.
    if (holtertest::TextSweepLanguage() >= 0)
        return;
    // The text may stand elsewhere on the page too (a table's heading); the title bar is the top
    // eighth of the page.
    const auto topEighth = [&](const PageDraw& page) {
        return RenderPagePicture(page, width, height, dpi).copy(0, 0, width, height / 8);
    };
    std::map<unsigned, std::string> texts = CurrentOverrides();
    const std::map<unsigned, std::string> kept = texts;
    // A very narrow and a very wide text: whatever differs between the two pictures is the space
    // the title takes.
    texts[titleId] = "I";
    WriteLanguage(texts);
    const QImage shortText = topEighth(draw);
    texts[titleId] = "WWWWWWWWWWWWWWWWWWWW";
    WriteLanguage(texts);
    const QImage longText = topEighth(draw);
    // Restored before the assertion, which may leave the function early.
    WriteLanguage(kept);
    const QRect title = ChangedArea(shortText, longText);
    ASSERT_FALSE(title.isEmpty()) << "no text " << titleId << " in the title bar";
    // On a page 2480 wide the middle of the title must lie less than 248 pixels from 1240.
    EXPECT_LT(std::abs(title.center().x() - width / 2), width / 10) << titleId;
}

QRect DataArea(const PageDraw& draw, const std::function<void()>& clear, int width, int height, int dpi)
{
    // Has to be drawn before clear runs. The data is not put back, so the caller goes on without
    // it.
    const QImage with = AboveFooter(RenderPagePicture(draw, width, height, dpi));
    clear();
    return ChangedArea(with, AboveFooter(RenderPagePicture(draw, width, height, dpi)));
}

}  // namespace reporttest
