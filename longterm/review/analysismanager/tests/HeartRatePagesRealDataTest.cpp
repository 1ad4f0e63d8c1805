// The three heart-rate report pages of the analysed day-long case (MIT-BIH 100 and 208 in turn,
// stored form) at 300 dpi: kept as PNG pictures, and checked through the recording paint device
// against the engine's hour records: the upper table of the 24-hour heart-rate page holds the
// hours' beats, mean rate, class-1 beats and the five ventricular event counts with their sums
// (the mean for the rate), and the heart-beat page's lowest-rate summary is the mean over the
// hours that have a lowest rate.
#include "DayLongCaseFixture.h"

#include <HolterReport/PlusPages.h>

#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintManager.h>
#include <HolterReport/ReportPainter.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <LongTermTestLanguage.h>
#include <RecordingPaintDevice.h>
#include <platform/ui/DeviceContext.h>

#include <ArtefactPng.h>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr int kDpi = 300;
constexpr int kA4Width = 2480;   // 210 mm at 300 dpi
constexpr int kA4Height = 3508;  // 297 mm

int Field(const SHourHRInfo& hour, int index)
{
    int value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&hour) + index * 4, 4);
    return value;
}

std::vector<SHourHRInfo> Hours()
{
    std::vector<SHourHRInfo> out;
    CHolterVectorData<SHourHRInfo>* hours = CHolterDataManager::GetInstance()->GetHRHourInfo();
    for (int i = 0; i < hours->GetSize(); ++i) {
        SHourHRInfo* hour = nullptr;
        if (hours->GetAt(i, nullptr, &hour))
            out.push_back(*hour);
    }
    return out;
}

// The column texts a table shows for field `index` of the hours: one per hour (at most 25), then
// the sum, or the mean of the hours whose value is not 0 rounded half up.
std::vector<QString> ExpectedColumn(const std::vector<SHourHRInfo>& hours, int index, bool mean)
{
    std::vector<QString> texts;
    long long sum = 0, counted = 0;
    for (size_t i = 0; i < hours.size(); ++i) {
        const int value = Field(hours[i], index);
        if (i < static_cast<size_t>(kTableHourRows))
            texts.push_back(QString::number(value));
        sum += value;
        counted += value != 0 ? 1 : 0;
    }
    if (mean)
        texts.push_back(QString::number(counted > 0 ? static_cast<long long>(std::floor(double(sum) / counted + 0.5))
                                                    : 0));
    else
        texts.push_back(QString::number(sum));
    return texts;
}

// The texts in the table area (x from `left`, sub-columns `width` wide, y in [top, bottom)) by
// sub-column, top down.
std::map<int, std::vector<QString>> Columns(const RecordingPaintDevice& page, int left, double width, int top,
                                            int bottom)
{
    std::map<int, std::vector<std::pair<double, QString>>> cells;
    for (const RecordedOp& op : page.OfKind(RecordedOp::Text))
        if (op.at.y() >= top && op.at.y() < bottom && op.at.x() >= left)
            cells[static_cast<int>((op.at.x() - left) / width)].emplace_back(op.at.y(), op.text);
    std::map<int, std::vector<QString>> out;
    for (auto& [column, list] : cells) {
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& cell : list)
            out[column].push_back(cell.second);
    }
    return out;
}

// The last `n` entries (the body; the header texts stand above it).
std::vector<QString> Last(const std::vector<QString>& texts, size_t n)
{
    return texts.size() <= n ? texts : std::vector<QString>(texts.end() - static_cast<long>(n), texts.end());
}

// The pages are printed with the shipped Chinese language file, as on a new install.
void UsePageLanguage()
{
    static const bool ok = holtertest::UseShippedLanguage();
    ASSERT_TRUE(ok);
}

class HeartRatePagesOfADay : public realcase::DayLongCase {};

TEST_F(HeartRatePagesOfADay, PagesShowTheHourRecordsOfTheAnalysedDay)
{
    ASSERT_NO_FATAL_FAILURE(OpenAnalysedDay());
    ASSERT_NO_FATAL_FAILURE(UsePageLanguage());
    // The print settings as the program loads them (the ST leads of the graph page).
    CEnvSingleton::Instance()->UpdatePrintSetting();
    const std::vector<SHourHRInfo> hours = Hours();
    ASSERT_GE(hours.size(), 24u);
    CHolterReportGDI pages;
    CPrintInfo info;
    info.m_rectDraw = RECT{0, 0, kA4Width, kA4Height};
    info.m_nCurPage = 1;
    info.SetMaxPage(1);
    info.m_bPreview = true;

    // The pictures.
    const QString folder = QString::fromUtf8(QUENTA_REPORT_ARTEFACTS_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    using Page = long (CHolterReportGDI::*)(CDC*, CPrintInfo*);
    const std::pair<Page, const char*> drawn[] = {{&CHolterReportGDI::Print24HHRate, "24h-heart-rate.png"},
                                                   {&CHolterReportGDI::PrintHeartBeat, "heart-beat.png"},
                                                   {&CHolterReportGDI::Print24HGraph, "24h-graph.png"}};
    for (const auto& [print, name] : drawn) {
        QImage image(kA4Width, kA4Height, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        image.fill(Qt::white);
        {
            platform::ui::DeviceContext dc(&image);
            EXPECT_EQ((pages.*print)(&dc, &info), 0);
        }
        EXPECT_TRUE(artefact::SavePng(image, folder + QLatin1Char('/') + QLatin1String(name))) << name;
    }

    // The page body, as the furniture leaves it.
    RecordingPaintDevice page(kA4Width, kA4Height, kDpi);
    platform::ui::DeviceContext dc(&page);
    RECT body = info.m_rectDraw;
    {
        CReportPainter painter(CHolterReportGDI::GetLoMetric(&dc), &dc);
        painter.DrawPageFrame(body, "", &info, kFramePatientBlock);
    }
    const int H = body.bottom - body.top;
    const double width = body.right - body.left;
    const size_t rows = std::min(hours.size(), static_cast<size_t>(kTableHourRows)) + 1;

    // 24-hour heart rate, upper table: nine equal sub-columns.
    page.Clear();
    EXPECT_EQ(pages.Print24HHRate(&dc, &info), 0);
    auto upper = Columns(page, body.left, width / 9, body.top, body.top + H / 2);
    const int fields[8] = {1, 14, 2, 17, 18, 22, 20, 21};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(Last(upper[c + 1], rows), ExpectedColumn(hours, fields[c], fields[c] == 14)) << "field " << fields[c];
    const std::vector<QString> times = Last(upper[0], rows - 1);
    ASSERT_EQ(times.size(), rows - 1);
    EXPECT_EQ(times.front(), QStringLiteral("08:00"));
    EXPECT_EQ(times[1], QStringLiteral("09:00"));

    // Heart beat: the lowest rate of the bradycardia episodes (sub-column 5 of 11) is summed up
    // as the mean of the hours that have one.
    page.Clear();
    EXPECT_EQ(pages.PrintHeartBeat(&dc, &info), 0);
    const double unit = CHolterReportGDI::GetLoMetric(&dc);
    auto beat = Columns(page, body.left, width / 11, body.top,
                        static_cast<int>(body.top + 0.65 * H) - static_cast<int>(30 * unit));
    EXPECT_EQ(Last(beat[5], rows), ExpectedColumn(hours, 44, true));
    EXPECT_EQ(Last(beat[9], rows), ExpectedColumn(hours, 40, true));
    // The heart-rate trend under it, titled with the pieces of its band title (text 49535,
    // "心率\(次/分)") on two lines: no backslash is drawn.
    bool titled = false;
    for (const QString& t : page.Texts()) {
        titled = titled || t.startsWith(QStringLiteral("心率"));
        EXPECT_FALSE(t.contains(QLatin1Char('\\'))) << t.toStdString();
    }
    EXPECT_TRUE(titled);

    // The image-drawing forms of the three pages and of the pacing and QT pages: their pictures; and the 24-hour heart-rate
    // page's upper table (3 mm shorter than half the body) holding the same cells.
    const struct {
        const char* file;
        long (CPrintManager::*print)(CDC*, CPrintInfo*);
    } plusPages[] = {
        {"/plus-24h-heart-rate.png", &CPrintManager::Print24HHRate},
        {"/plus-heart-beat.png", &CPrintManager::PrintHeartBeat},
        {"/plus-24h-graph.png", &CPrintManager::Print24HGraph},
        {"/plus-pacing.png", &CPrintManager::PrintPaceData},
        {"/plus-qt.png", &CPrintManager::PrintQTReport},
    };
    for (const auto& plus : plusPages) {
        QImage image(kA4Width, kA4Height, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        image.fill(Qt::white);
        {
            platform::ui::DeviceContext imageDc(&image);
            EXPECT_EQ((CPrintManager::GetInstance()->*plus.print)(&imageDc, &info), 0);
        }
        EXPECT_TRUE(artefact::SavePng(image, folder + QString::fromLatin1(plus.file)));
    }
    {
        // Drawn as into the page image: the printer's pixels at the image's 96-dpi logical
        // resolution, which the image pages' point sizes are given for.
        RecordingPaintDevice plusPage(kA4Width, kA4Height, 96);
        platform::ui::DeviceContext plusDc(&plusPage);
        const double s = CHolterReportGDI::GetLoMetric(&dc);
        CReportPainterPlus painter(static_cast<float>(s), &plusDc);
        QRectF plusBody(0, 0, kA4Width, kA4Height);
        painter.DrawPageFrame(plusBody, "", &info, kFramePatientBlock);
        plusPage.Clear();
        report_plus::Draw24HHRateBody(painter, plusBody);
        auto plusUpper = Columns(plusPage, static_cast<int>(plusBody.left()), plusBody.width() / 9,
                                 static_cast<int>(plusBody.top()),
                                 static_cast<int>(plusBody.top() + plusBody.height() / 2 - 30 * s));
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(Last(plusUpper[c + 1], rows), ExpectedColumn(hours, fields[c], fields[c] == 14))
                << "image set, field " << fields[c];
        EXPECT_EQ(Last(plusUpper[0], rows - 1), times);
    }
}

}  // namespace
