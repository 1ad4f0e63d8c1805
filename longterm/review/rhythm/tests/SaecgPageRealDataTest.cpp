// The late-potential page with the real algorithm library on PTB s0010_re as a twelve-lead
// 1000-Hz case of 300 s (beats from the long-term QRS detector in the beat map): the page becomes
// ready with the averaged beats, the filtered modulus and the spectra, and prints one page. The
// page and the print are kept as PNGs.
// The WFDB reader names a member "signals", which Qt defines as a keyword: it and the one
// function that reads its header come before any Qt header.
#include "Wfdb.h"
#include "XyzBeats.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The record's channels and the AD gain of its first channel.
bool ReadRecord(const std::filesystem::path& hea, int* gain, std::vector<std::vector<int32_t>>* out,
                std::string* error)
{
    wfdb::Header header;
    if (!wfdb::ReadSignals(hea, &header, out, error) || header.signals.empty())
        return false;
    *gain = static_cast<int>(header.signals[0].gain);
    return true;
}

}  // namespace

#include <HolterRhythm/DlgSAECGMain.h>
#include <HolterRhythm/SaecgViews.h>
#include <HolterRhythm/SaecgWorkData.h>

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterContainers.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintInfo.h>
#include <HolterResults.h>
#include <platform/ui/DeviceContext.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;


TEST(SaecgPageRealData, PtbCaseShowsAndPrintsItsLatePotentials)
{
    holter_base::SetAlgorithmLibraryFolder(VELMORA_ZIP_DIR);
    CThreadManager::GetInstance()->RunThreadPool(2);
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(96, 96);
    const fs::path home(std::getenv("XDG_DATA_HOME"));
    fs::create_directories(home);

    int gain = 0;
    std::vector<std::vector<int32_t>> channels;
    std::string error;
    ASSERT_TRUE(ReadRecord(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &gain, &channels, &error))
        << error;
    constexpr int kCopies = 8;
    const size_t frames = channels[0].size();
    std::vector<int16_t> data(frames * 12 * kCopies);
    for (int c = 0; c < kCopies; ++c)
        for (size_t f = 0; f < frames; ++f)
            for (size_t k = 0; k < 12; ++k)
                data[((static_cast<size_t>(c) * frames) + f) * 12 + k] =
                    static_cast<int16_t>(std::clamp(channels[k][f], -32768, 32767));
    const fs::path path = home / "s0010_re.dat";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                static_cast<std::streamsize>(data.size() * 2));
    saecgtest::XyzRecording frank;
    ASSERT_TRUE(saecgtest::LoadXyz("s0010_re", kCopies, &frank, &error)) << error;
    int32_t previous = 0;
    for (int32_t r : frank.r) {
        tagDecResult beat;
        beat.R = r;
        beat.RR = previous > 0 ? r - previous : 0;  // the first beat's RR is no interval
        previous = r;
        CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(r, beat);
    }
    SRecordInfo record;
    record.DeviceType = 0;
    record.SampleRate = 1000;
    record.ADGain = gain;
    record.LeadType = 12;
    record.VlpSwitch = 1;
    record.DataFilePath = path.string();
    SDiagnosisInfo info;
    info.Record = record;
    holter_view::OpenCaseForReview(info, holter_view::ECaseResults::Leave);
    // The minute and hour heart rates come from the beats as the analysis makes them: its QRS
    // statistics step.
    CHolterAnalyseManager::GetInstance()->StaticQRS();

    auto page = std::make_unique<CDlgSAECGMain>();
    page->OnInitDialog();
    page->resize(1400, 900);
    page->CreateSubWnd();
    page->show();
    QElapsedTimer clock;
    clock.start();
    while (!page->IsReady() && clock.elapsed() < 20000)
        QTest::qWait(10);
    ASSERT_TRUE(page->IsReady());
    EXPECT_EQ(page->ModWave()->Curve().size(), 800u);
    EXPECT_GT(*std::max_element(page->ModWave()->Curve().begin(), page->ModWave()->Curve().end()), 40)
        << "the filtered QRS rises above 40 uV";
    // The heart-rate trend shows the case's minutes: its mean-rate line (near black) runs over
    // the first minutes of the day axis, and nothing is drawn at noon, where the case has no data.
    ASSERT_NE(page->HRTrend(), nullptr);
    EXPECT_GE(page->HRTrend()->RecordCount(), 5);
    {
        const QImage trend = page->HRTrend()->grab().toImage();
        const auto darkRows = [&](float minute) {
            const int x = 31 + 1 + static_cast<int>(minute * page->HRTrend()->XScale());
            int dark = 0;
            for (int y = 22; y < trend.height() - 22; ++y)
                dark += qGray(trend.pixel(x, y)) < 60;
            return dark;
        };
        EXPECT_GT(darkRows(1.5f) + darkRows(2.5f), 0) << "the first minutes of the trend are drawn";
        EXPECT_EQ(darkRows(720.5f), 0) << "nothing is drawn where the case has no minutes";
    }
    page->LeadWave()->SelectAt(300, 100);
    QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
    page->grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/saecg_page_ptb.png")));

    QImage image(2480, 3508, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    {
        platform::ui::DeviceContext dc(&image);
        CPrintInfo info;
        info.m_rectDraw = RECT{0, 0, 2480, 3508};
        info.m_bPreview = true;
        intptr_t result = -1;
        page->OnWindowMessage(WM_HOLTER_PRINT_PAGE, reinterpret_cast<uintptr_t>(&dc), reinterpret_cast<intptr_t>(&info),
                              result);
    }
    image.save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/saecg_print_ptb.png")));
    // The printed page's strips: ten seconds of X, Y and Z, each lead's black trace running across
    // the whole strip (the strips fill the page's middle, between 37 % and 72 % of its height).
    const int stripTop = image.height() * 37 / 100, stripBottom = image.height() * 72 / 100;
    for (int lead = 0; lead < 3; ++lead) {
        const int top = stripTop + (stripBottom - stripTop) * lead / 3;
        const int bottom = stripTop + (stripBottom - stripTop) * (lead + 1) / 3;
        int left = image.width(), right = -1;
        long trace = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 60) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    ++trace;
                }
        EXPECT_LT(left, image.width() * 5 / 100) << "lead " << lead;
        EXPECT_GT(right, image.width() * 95 / 100) << "lead " << lead;
        EXPECT_GT(trace, image.width()) << "lead " << lead;  // at least a line across
        // The beats: a QRS stroke spans more than 1.5 mm in one column (the row of beat labels at
        // the band's top left out); a flat strip spans only its line width.
        int tallest = 0;
        for (int x = image.width() * 5 / 100; x < image.width(); ++x) {
            int high = bottom, low = -1;
            for (int y = top + (bottom - top) / 8; y < bottom; ++y)
                if (qGray(image.pixel(x, y)) < 60) {
                    high = std::min(high, y);
                    low = std::max(low, y);
                }
            tallest = std::max(tallest, low - high);
        }
        EXPECT_GT(tallest, 300 * 15 / 254) << "lead " << lead;  // 300 dpi
    }
    page.reset();
    CHolterDataManager::GetInstance()->GetHRHourInfo()->Clear();
    CHolterDataManager::GetInstance()->GetMinHRInfo()->Clear();
    CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
}
