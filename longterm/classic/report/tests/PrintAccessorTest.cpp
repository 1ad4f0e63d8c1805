// The older build's report data accessor, reached as the report pages reach it: installed as
// the older module's entry object installs it, it is report_data::Accessor(). The case is opened in the older data controller (its
// recording, begin time, beats, overview record and ST episodes) and in the open-case singleton;
// texts are the shipped language file's and the library's own table.
#include <VelmoraPrint/DataManager.h>

#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/DataManager.h>
#include <HolterReport/HolterReportGDI.h>
#include <HolterReport/PrintInfo.h>
#include <HolterReport/ReportPainter.h>
#include <LongTermTestLanguage.h>
#include <RecordingPaintDevice.h>
#include <platform/ui/Application.h>
#include <platform/ui/DeviceContext.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
struct PrintFolder {
    PrintFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-print-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~PrintFolder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

int64_t TimeOfDay(int hours, int minutes)
{
    const int64_t now = CVelmoraDateTime().GetDateTime();
    const int64_t midnight = CVelmoraDateTime::AddMilliSecond(now, -CVelmoraDateTime::MsOf(now));
    return CVelmoraDateTime::AddMilliSecond(midnight, (hours * 60 + minutes) * 60000LL);
}

// A recording of `bytes` zero bytes at `file`, opened in the controller and in the open case
// (channels, rate, days, begin time).
void OpenPrintCase(const fs::path& file, uint64_t bytes, int channels, int rate, int days, int64_t begin)
{
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(bytes) - 1);
        out.put('\0');
    }
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    info.Record.LeadType = channels;
    info.Record.SampleRate = rate;
    info.Record.DataFilePath = file.string();
    info.Record.BeginRecordTime = begin;
    info.DayCount = days;
    info.Diagnosis1 = "first day";
    info.Diagnosis2 = "second day";
    info.Diagnosis3 = "third day";
    open->SetDiagnosisInfo(info);

    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(rate);
    wave.LeadType = static_cast<int16_t>(channels);
    controller->SetWaveInfo(wave);
    controller->SetBeginTime(CVelmoraDateTime(begin, 0));
    controller->SetWavePath(file.string());
}

void SetBeats(const std::vector<classic::tagDecResult>& beats)
{
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock lock(controller->GetDecResultLock());
    classic::BeatMap& map = controller->GetMapDecResult();
    map.clear();
    for (const classic::tagDecResult& beat : beats)
        map[beat.R] = beat;
}

// A three-hour 3-channel case at `rate` Hz from 10:20 in `folder`, with normal beats every `rr`
// samples up to `end`.
void OpenNormalBeatsCase(const PrintFolder& folder, int rate, int end, int rr)
{
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", uint64_t(3) * 3600 * rate * 3 * 2, 3, rate, 1,
                  TimeOfDay(10, 20));
    std::vector<classic::tagDecResult> beats;
    for (int r = 0; r < end; r += rr)
        beats.push_back({r, r == 0 ? 0 : rr, classic::TEMPLATE_N, 0, 0, 0});
    SetBeats(beats);
}

void SetPrintInt(const char* key, int value)
{
    std::string file;
    CIniReadWrite::GetIniFile(file, INI_REPORT);
    QDir().mkpath(QFileInfo(QString::fromStdString(file)).path());
    ASSERT_EQ(CIniReadWrite::SaveInt("PrintSet", key, value, INI_REPORT), 0);
    CEnvSingleton::Instance()->UpdatePrintSetting();
}

std::string FormatCodeShare(int count, int total)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", total != 0 ? 100.0 * count / total : 0.0);
    return text;
}

std::string FormatTenths(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

IHolterReportData* Pages()
{
    return report_data::Accessor();
}

// The pages' accessor once the libraries are loaded, before any test installs one.
IHolterReportData* const g_printAccessorAtStart = report_data::Accessor();

// The older module's entry object installs the older accessor while the module runs.
struct PrintAccessorInstalled : ::testing::Environment {
    void SetUp() override { report_data::SetAccessor(classic::CDataManager::GetInstance()); }
    void TearDown() override { report_data::SetAccessor(nullptr); }
};
[[maybe_unused]] ::testing::Environment* const g_printAccessorInstalled =
    ::testing::AddGlobalTestEnvironment(new PrintAccessorInstalled);

}  // namespace

// Loading the library leaves the pages on the newer report's accessor (a host loads both
// modules); installed, the older one is the pages', and taken away the newer one again.
TEST(PrintAccessor, InstalledTheOlderAccessorIsThePagesAccessor)
{
    EXPECT_EQ(g_printAccessorAtStart, ::CDataManager::GetInstance());
    EXPECT_EQ(Pages(), classic::CDataManager::GetInstance());
    report_data::SetAccessor(nullptr);
    EXPECT_EQ(Pages(), ::CDataManager::GetInstance());
    report_data::SetAccessor(classic::CDataManager::GetInstance());
}

// The ST leads: every channel of a case that has not 12, whatever the print settings say; the
// print settings' three of a 12-channel case unless all are asked for.
TEST(PrintAccessor, StLeadsFollowTheChannelsAndThePrintSettings)
{
    PrintFolder folder;
    SetPrintInt("threeFrage_lead1", 5);
    SetPrintInt("threeFrage_lead2", 7);
    SetPrintInt("threeFrage_lead3", 9);
    const struct {
        int channels;
        bool all;
        std::vector<int> leads;
    } cases[] = {
        {3, false, {0, 1, 2}},
        {3, true, {0, 1, 2}},
        {12, false, {5, 7, 9}},
        {12, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        OpenPrintCase(folder.path / "C1" / "C1.dat", 1000, c.channels, 256, 1, TimeOfDay(8, 0));
        std::vector<EWaveType> leads;
        EXPECT_EQ(Pages()->GetSTLead(c.all, leads), c.channels);
        EXPECT_EQ(std::vector<int>(leads.begin(), leads.end()), c.leads) << c.channels << " channels, all " << c.all;
    }
}

// The diagnosis of a day: a one-day case has its first text, a case of several days the text of
// the day its recording's file name numbers.
TEST(PrintAccessor, DiagnosisOfTheDayTheRecordingNames)
{
    PrintFolder folder;
    const struct {
        int days;
        const char* file;
        const char* text;
    } cases[] = {
        {1, "CASE/CASE_2.dat", "first day"},
        {2, "CASE/day1/CASE_1.dat", "first day"},
        {2, "CASE/day2/CASE_2.dat", "second day"},
        {3, "CASE/day3/CASE_3.dat", "third day"},
        {3, "CASE/day4/CASE_4.dat", ""},
    };
    for (const auto& c : cases) {
        OpenPrintCase(folder.path / c.file, 1000, 3, 256, c.days, TimeOfDay(8, 0));
        EXPECT_EQ(Pages()->GetDianose(), c.text) << c.file;
    }
}

// The activity list reads the case's diary: each record gives its time text and its kind's
// name; a kind without a name keeps its time with an empty name (the newer report prints its
// number); a part record at the end is left out; without a diary nothing is added.
TEST(PrintAccessor, ActivityListOfTheCaseDiary)
{
    ASSERT_TRUE(holtertest::UseShippedLanguage(0));
    PrintFolder folder;
    const fs::path file = folder.path / "CASE" / "CASE.dat";
    OpenPrintCase(file, 1000, 3, 256, 1, TimeOfDay(8, 0));
    std::vector<std::string> lines{"kept"};
    EXPECT_EQ(Pages()->GetActivity(lines), 0);
    EXPECT_EQ(lines, std::vector<std::string>{"kept"}) << "no diary";

    const unsigned char diary[] = {8, 5, 0, 9, 30, 15, 2, 23, 59, 59, 0, 0, 1, 8, 12, 0, 0, 12, 30, 0};
    {
        std::ofstream out(folder.path / "CASE" / "CASE.Act", std::ios::binary);
        out.write(reinterpret_cast<const char*>(diary), sizeof diary);
    }
    lines.clear();
    Pages()->GetActivity(lines);
    const std::string walking = holtertest::ShippedText(7035).toStdString();
    EXPECT_EQ(lines, (std::vector<std::string>{"08:05:00--09:30:15   ", walking, "23:59:59--00:00:01   ", ""}));

    std::vector<std::string> newer;
    report_data::ActivityLines(diary + 7, 7, newer, [](int) { return std::string("name"); },
                               [](int code) { return std::to_string(code); });
    EXPECT_EQ(newer, (std::vector<std::string>{"23:59:59--00:00:01   ", "8"}));
}

// The patient lines and blocks: the library's own captions and units, the sex by the older rule
// (non-zero male), the length as hours, minutes and seconds, the pacemaker flag.
TEST(PrintAccessor, PatientLinesAndBlocks)
{
    PrintFolder folder;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 1000, 3, 256, 1, CVelmoraDateTime::StringToTime("2023-03-15 08:00:00"));
    CEnvSingleton::Instance()->SetDateFormat(DATE_FORMAT_YMD);
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    info.Patient.Name = "张三";
    info.PatientNo = "H-1";
    info.Patient.Sex = 1;
    info.Patient.Age = 61;
    info.Patient.Height = 70;
    info.Patient.HeightUnit = 1;
    info.Patient.Weight = 68;
    info.Record.TimeLenth = 86399;
    info.Record.PaceSwitch = 1;
    info.Record.AnalysisTime = CVelmoraDateTime::StringToTime("2023-03-16 09:30:00");
    info.AdviceDoctor.DoctorName = "Dr. A";
    info.ReportDoctor.DoctorName = "Dr. R";
    open->SetDiagnosisInfo(info);

    std::vector<std::string> lines;
    Pages()->GetPatientInfo(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"姓名：张三", "病历号：H-1", "检查时间：2023-03-15"}));
    std::string left, right;
    Pages()->GetPatientInfo(left, right);
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    EXPECT_EQ(left, "张三\nH-1\n" + hospital.Department + "\n男\n61岁\n70 Inch\n68 kg");
    EXPECT_EQ(right, "2023-03-15\n23:59:59\n开\n2023-03-16\nDr. A\nDr. R\n");
    info.Patient.Sex = 0;
    info.Record.PaceSwitch = 0;
    open->SetDiagnosisInfo(info);
    Pages()->GetPatientInfo(left, right);
    EXPECT_NE(left.find("\n女\n"), std::string::npos);
    EXPECT_NE(right.find("\n关\n"), std::string::npos);
}

// The end of the recording from its length in bytes, and the begin.
TEST(PrintAccessor, EndTimeFromTheRecordingLength)
{
    PrintFolder folder;
    const struct {
        uint64_t bytes;
        int channels, rate;
        const char* end;
    } cases[] = {
        {55296000, 3, 256, "18:00"},      // 36000 s
        {55296000 + 1535, 3, 256, "18:00"},  // a part second is not counted
        {2 * 12 * 500 * 90, 12, 500, "08:01"},  // 90 s
    };
    for (const auto& c : cases) {
        OpenPrintCase(folder.path / "CASE" / "CASE.dat", c.bytes, c.channels, c.rate, 1, TimeOfDay(8, 0));
        EXPECT_EQ(Pages()->GetEndTime(), c.end) << c.bytes;
        EXPECT_EQ(Pages()->GetBeginTime(), "08-00");
    }
}

// The chart scales and the strip grid's pen of the shared printer rules.
TEST(PrintAccessor, ChartScalesAndTheGridPen)
{
    for (const auto& [value, end] : std::vector<std::pair<float, int>>{{3, 10}, {57, 100}, {250, 300}, {0, 10}, {100, 200}})
        EXPECT_EQ(classic::CDataManager::GetMaxData(value), end) << value;

    CPrintInfo colour;
    colour.m_bColor = true;
    CPrintInfo grey;
    grey.m_bColor = false;
    for (float scale : {1.0f, 2.0f}) {
        const int w = static_cast<int>(std::floor(scale + 1));
        const int d = static_cast<int>(std::floor(5 * scale / w));
        const double g = (50 * scale - 4.0 * d * w) / 5;
        QPen pen;
        EXPECT_EQ(classic::CDataManager::GetGridInfo(&colour, 1, pen, scale), std::lround(g)) << scale;
        EXPECT_EQ(pen.width(), w);
        EXPECT_EQ(pen.color(), QColor(255, 0, 0));
        const QVector<qreal> dashes = pen.dashPattern();
        const QVector<qreal> expected{qreal(d), g / w, qreal(d), g / w, qreal(d), g / w, qreal(d), 2 * g / w};
        ASSERT_EQ(dashes.size(), expected.size());
        for (int k = 0; k < dashes.size(); ++k)
            EXPECT_NEAR(dashes[k], expected[k], 1e-4) << scale << " dash " << k;
        classic::CDataManager::GetGridInfo(&grey, 1, pen, scale);
        EXPECT_EQ(pen.color(), QColor(0, 0, 0)) << "a printer without colour";
    }
    QPen untouched(QColor(1, 2, 3));
    EXPECT_EQ(classic::CDataManager::GetGridInfo(&colour, 0, untouched, 2), 0);
    EXPECT_EQ(untouched.color(), QColor(1, 2, 3));
    COLORREF ink = 0x0000FF;
    classic::CDataManager::GetDrawColor(&grey, ink);
    EXPECT_EQ(ink, 0u);
}

// The six summary texts of a hand-filled overview record.
TEST(PrintAccessor, SummaryTextsOfTheOverviewRecord)
{
    PrintFolder folder;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 1000, 3, 250, 1, TimeOfDay(8, 0));
    classic::SOverViewInfo o{};
    o.nBeats = 1000;
    o.nPaceBeats = 10;
    o.nVBeats = 25;
    o.nSBeats = 3;
    o.nBBBBeats = 0;
    o.nABEBeats = 1;
    o.nAFBurden = 125;
    o.nMeanHR = 72;
    o.nSlowestMinuteHR = 48;
    o.nSlowestMinuteRPos = 250 * 3600;
    o.nFastestMinuteHR = 130;
    o.nFastestMinuteRPos = 250 * 60;
    o.nBradyBeats = 50;
    o.nTachyBeats = 5;
    o.nLongestNN = 301;  // 1204 ms: 1.204 s rounded up
    o.nLongestNNRPos = 250 * 90;
    o.nLongestPause = 0;
    o.nLongestPauseRPos = 250 * 10;
    o.hrvWhole = HCCHRV_Out_Parameter{101.25f, 90.0f, 30.5f, 45.0f, 20.0f, 77, 12.5f, 18.0f};
    o.nMeanQT = 380;
    o.nMeanQTc = 410;
    o.nMaxQT = 450;
    o.nMaxQTc = 470;
    for (int k = 0; k < 7; ++k)
        o.nVEvents[k] = 10 + k;  // types 10..16
    o.nVTachyBeats = 33;
    for (int k = 0; k < 5; ++k)
        o.nSEvents[k] = 1 + k;  // types 1..5
    o.nSTachyBeats = 44;
    o.nAFSeconds = 3725;
    CFileCtrlEx::GetInstance()->SetSOverviewInfo(o);

    std::vector<std::string> texts;
    EXPECT_EQ(Pages()->GetAnalyseRet(texts), 0);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "1000\n10(1.00%)\n25(2.50%)\n3(0.30%)\n0(0.00%)\n1(0.10%)\n12.50%");
    EXPECT_EQ(texts[1], "72\n0/00:00:00\n0/00:00:00\n48/09:00:00\n130/08:01:00\n50(5.00%)\n5(0.50%)\n1204/08:01:30\n0/00:00:00");
    EXPECT_EQ(texts[2], "101.2\n90.0\n30.5\n45.0\n20.0\n77\n12.5\n18.0");
    EXPECT_EQ(texts[3], "380\n410\n450\n470");
    EXPECT_EQ(texts[4], "10\n11\n13\n14\n12\n15\n33\n16");
    EXPECT_EQ(texts[5], "1\n2\n3\n4\n5\n44\n01:02:05");

    // A record without beats: no share divides by zero.
    CFileCtrlEx::GetInstance()->SetSOverviewInfo(classic::SOverViewInfo{});
    texts.clear();
    Pages()->GetAnalyseRet(texts);
    EXPECT_EQ(texts[0], "0\n0(0.00%)\n0(0.00%)\n0(0.00%)\n0(0.00%)\n0(0.00%)\n0.00%");
    EXPECT_EQ(texts[5], "0\n0\n0\n0\n0\n0\n00:00:00");
}

// Text 2 names the selected slowest and fastest heart-rate windows of the controller's lists:
// 250 Hz from 08:00, a minute of beats at 60/min, then 40 beats at 120/min.
TEST(PrintAccessor, SummaryTextNamesTheSelectedHeartRateEvents)
{
    PrintFolder folder;
    constexpr int rate = 250;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 1000, 3, rate, 1, TimeOfDay(8, 0));
    std::vector<classic::tagDecResult> beats;
    int r = rate;
    for (; r <= 60 * rate; r += rate)
        beats.push_back({r, rate, classic::TEMPLATE_N, 0, 0, 0});
    for (int k = 0; k < 40; ++k, r += rate / 2)
        beats.push_back({r - rate / 2, rate / 2, classic::TEMPLATE_N, 0, 0, 0});
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetSOverviewInfo(classic::SOverViewInfo{});
    controller->CalMaxAndMinHR();

    std::vector<std::string> texts;
    Pages()->GetAnalyseRet(texts);
    ASSERT_EQ(texts.size(), 6u);
    // Slowest: the first 60/min window, from the first beat (1 s); fastest: the first window of
    // 120/min beats, from the beat at 60.5 s.
    EXPECT_EQ(texts[1].rfind("0\n60/08:00:01\n120/08:01:00\n", 0), 0u) << texts[1];

    // Lists without a selection print no event.
    SetBeats({});
    controller->CalMaxAndMinHR();
    texts.clear();
    Pages()->GetAnalyseRet(texts);
    EXPECT_EQ(texts[1].rfind("0\n0/00:00:00\n0/00:00:00\n", 0), 0u) << texts[1];
}

// The clock texts the chart and table pages put under their axes are the controller's times of
// its positions, and the analysed length is the open case's.
TEST(PrintAccessor, ClockTextsOfTheControllersPositionsAndTheAnalysedLength)
{
    PrintFolder folder;
    constexpr int rate = 250;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 1000, 3, rate, 1, TimeOfDay(8, 0));
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    info.Record.TimeLenth = 3725;
    // The case record names another begin than the controller's: the times are the controller's.
    info.Record.BeginRecordTime = TimeOfDay(7, 30);
    open->SetDiagnosisInfo(info);
    const struct {
        int position;
        const char* time;
        const char* hour;
        const char* minute;
    } clocks[] = {
        {0, "08:00:00", "08", "00"},
        {rate * 3725, "09:02:05", "09", "02"},
        {rate * (16 * 3600 + 59 * 60 + 59), "00:59:59", "00", "59"},
    };
    for (const auto& c : clocks) {
        EXPECT_EQ(Pages()->GetTimeStr(c.position), c.time);
        EXPECT_EQ(Pages()->GetHourStr(c.position), c.hour);
        EXPECT_EQ(Pages()->GetMinStr(c.position), c.minute);
    }
    int hours = -1, minutes = -1, seconds = -1;
    EXPECT_EQ(Pages()->GetAnalyseTime(hours, minutes, seconds), 3725);
    EXPECT_EQ(hours, 1);
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(seconds, 5);
}

// The RR-interval columns of the beat chart: the controller's beats by RR ms, the longest list.
TEST(PrintAccessor, RrIntervalColumnsOfTheControllersBeats)
{
    PrintFolder folder;
    constexpr int rate = 250;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 1000, 3, rate, 1, TimeOfDay(8, 0));
    // 1000 ms intervals, then 500 ms ones, an artefact and the beat after it.
    std::vector<classic::tagDecResult> beats;
    int r = 0;
    for (int k = 0; k < 6; ++k, r += rate)
        beats.push_back({r, rate, classic::TEMPLATE_N, 0, 0, 0});
    for (int k = 0; k < 3; ++k, r += rate / 2)
        beats.push_back({r, rate / 2, classic::TEMPLATE_N, 0, 0, 0});
    beats.push_back({r, rate / 2, classic::TEMPLATE_A, 0, 0, 0});
    r += rate / 2;
    beats.push_back({r, rate / 2, classic::TEMPLATE_N, 0, 0, 0});
    SetBeats(beats);

    std::map<int, std::vector<int>> columns;
    int largest = 2;
    EXPECT_EQ(Pages()->GetRRInterval(columns, 0, 100, largest), 0);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[10].size(), 6u);
    EXPECT_EQ(columns[5].size(), 3u);  // the artefact and the beat after it are left out
    EXPECT_EQ(columns[5].front(), 6 * rate);
    EXPECT_EQ(largest, 6);
    SetBeats({});
}

// The hourly columns of the controller's table of a small case: 10 Hz from 10:00, the first
// hour a beat a second (60/min), the second hour two a second (120/min) with every tenth a V
// beat.
TEST(PrintAccessor, HourlyColumnsAndHistogramOfTheControllersTable)
{
    PrintFolder folder;
    constexpr int rate = 10;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", uint64_t(2) * 3600 * rate * 3 * 2, 3, rate, 1, TimeOfDay(10, 0));
    std::vector<classic::tagDecResult> beats;
    int r = 0;
    for (; r < 3600 * rate; r += 10)
        beats.push_back({r, r == 0 ? 0 : 10, classic::TEMPLATE_N, 0, 0, 0});
    for (int k = 0; r < 2 * 3600 * rate; r += 5, ++k)
        beats.push_back({r, 5, k % 10 == 9 ? classic::TEMPLATE_V : classic::TEMPLATE_N, 0, 0, 0});
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHourHR();
    const std::vector<classic::SHourHRInfo>& table = controller->GetHourHRInfo();
    ASSERT_EQ(table.size(), 2u);

    // Mean rates (field 14) and their RR intervals; the total is the integer mean.
    std::vector<std::string> rates, intervals;
    EXPECT_EQ(Pages()->GetHourData(rates, 14, intervals), 0);
    EXPECT_EQ(rates, (std::vector<std::string>{std::to_string(table[0].nMeanHR), std::to_string(table[1].nMeanHR),
                                               std::to_string((table[0].nMeanHR + table[1].nMeanHR) / 2)}));
    EXPECT_EQ(table[0].nMeanHR, 60);
    EXPECT_EQ(table[1].nMeanHR, 120);
    EXPECT_EQ(intervals, (std::vector<std::string>{"1000", "500", "666"}));

    // V beats (field 2) and their share of the beats (field 1).
    std::vector<std::string> counts, shares;
    EXPECT_EQ(Pages()->GetHourData(counts, 2, shares, 1), 0);
    EXPECT_EQ(counts, (std::vector<std::string>{"0", "720", "720"}));
    EXPECT_EQ(shares[0], "0.00");
    EXPECT_EQ(shares[1], FormatCodeShare(720, table[1].nBeats));

    // Beats (field 1) by mode: sum, mean rounded half up, minimum, maximum, other; in tenths.
    const int b0 = table[0].nBeats, b1 = table[1].nBeats;
    const struct {
        int mode;
        bool tenths;
        std::string last;
    } modes[] = {
        {1, false, std::to_string(b0 + b1)},
        {2, false, std::to_string((b0 + b1 + 1) / 2)},
        {3, false, std::to_string(std::min(b0, b1))},
        {4, false, std::to_string(std::max(b0, b1))},
        {7, false, std::to_string(b0 + b1)},
        {2, true, FormatTenths((b0 + b1) / 2.0 * 0.1)},
    };
    for (const auto& m : modes) {
        std::vector<std::string> values;
        EXPECT_EQ(Pages()->GetHourData(values, 1, m.mode, m.tenths), 0);
        ASSERT_EQ(values.size(), 3u);
        EXPECT_EQ(values[0], m.tenths ? FormatTenths(b0 / 10.0) : std::to_string(b0));
        EXPECT_EQ(values.back(), m.last) << "mode " << m.mode << " tenths " << m.tenths;
    }

    // Axis ends: 4 steps (6 parts) for V beats: 720 / 6 + 1 = 121, raised to 130, times 6.
    int ends[4] = {};
    const int steps[2] = {4, 4};
    EXPECT_EQ(Pages()->GetHistogram(ends, steps), 0);
    EXPECT_EQ(ends[1], 780);
    EXPECT_EQ(ends[3], 6);
}

// The pages' hour records are the controller's hourly table in the engine's layout: a case at
// 10 Hz from 10:20 with beats to 12:30 gives three records whose positions are where their
// clock hours start (the first the begin), their counts and rates the controller's, and the
// records stay in place when the pages ask again.
TEST(PrintAccessor, HourRecordsOfTheControllersTable)
{
    PrintFolder folder;
    constexpr int rate = 10;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", uint64_t(3) * 3600 * rate * 3 * 2, 3, rate, 1,
                  TimeOfDay(10, 20));
    std::vector<classic::tagDecResult> beats;
    int r = 0;
    for (int k = 0; r < (130 * 60) * rate; r += 10, ++k)
        beats.push_back({r, r == 0 ? 0 : 10, k % 7 == 6 ? classic::TEMPLATE_V : classic::TEMPLATE_N, 0, 0, 0});
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHourHR();
    const std::vector<classic::SHourHRInfo>& table = controller->GetHourHRInfo();
    ASSERT_EQ(table.size(), 3u);

    const std::vector<SHourHRInfo*> records = ContainerRecords(Pages()->GetHourRecords());
    ASSERT_EQ(records.size(), 3u);
    const struct {
        int position;
        const char* clock;
    } starts[] = {{0, "10:20:00"}, {40 * 60 * rate, "11:00:00"}, {100 * 60 * rate, "12:00:00"}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->Position, starts[i].position) << "hour " << i;
        EXPECT_EQ(Pages()->GetTimeStr(records[i]->Position), starts[i].clock);
        EXPECT_EQ(records[i]->Beats, table[i].nBeats);
        EXPECT_EQ(records[i]->VentricularBeats, table[i].nVBeats);
        EXPECT_EQ(records[i]->MeanHR, table[i].nMeanHR);
        EXPECT_EQ(records[i]->MinHR, table[i].nMinHR);
        EXPECT_EQ(records[i]->MaxHR, table[i].nMaxHR);
    }
    EXPECT_EQ(records[0]->MeanHR, 60);
    EXPECT_GT(records[1]->VentricularBeats, 0);
    EXPECT_EQ(records[0]->Beats + records[1]->Beats + records[2]->Beats, static_cast<int>(beats.size()));
    // Asked again, the same records in the same place.
    EXPECT_EQ(ContainerRecords(Pages()->GetHourRecords()), records);

    // Paced beats per hour: the controller's atrial, ventricular, dual-chamber paced beats and
    // failures to capture of each hour, summed.
    const struct {
        int type, r;
    } pacing[] = {{61, 100}, {62, 200}, {63, 300}, {60, 400}, {62, 50 * 60 * rate}, {61, 110 * 60 * rate}};
    for (const auto& p : pacing) {
        classic::SEvent event;
        event.Type = p.type;
        event.Begin = event.End = p.r;
        ASSERT_TRUE(controller->InsertEvent(event)) << p.type;
    }
    controller->CalcHourHR();
    std::vector<std::string> paced;
    EXPECT_EQ(Pages()->GetHourPaceTotalData(paced, 1, false), 0);
    EXPECT_EQ(paced, (std::vector<std::string>{"4", "1", "1", "6"}));

    SetBeats({});
    controller->CalcHourHR();
    EXPECT_EQ(Pages()->GetHourRecords(), nullptr);
}

// The time-in-band list's records are the controller's burden table: its hour rows (the hours
// rounded up), each at the start of its hour from the begin, then the mean and total
// rows; the columns the leads' burdens.
TEST(PrintAccessor, TimeInBandRecordsOfTheControllersTable)
{
    constexpr int rate = 10, columns = 12;
    std::vector<int> table(26 * columns, 0);
    for (int row = 0; row < 26; ++row)
        for (int k = 0; k < columns; ++k)
            table[static_cast<size_t>(row * columns + k)] = row * 100 + k;
    const std::vector<STIBHourInfo> records = classic::print_data::TIBRecords(table.data(), 3, 26, columns, rate);
    ASSERT_EQ(records.size(), 5u);
    const struct {
        int position, row;
    } rows[] = {{0, 0}, {3600 * rate, 1}, {7200 * rate, 2}, {0, 24}, {0, 25}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].Position, rows[i].position) << "record " << i;
        for (int k = 0; k < columns; ++k)
            EXPECT_EQ(records[i].Burden[k], rows[i].row * 100 + k) << "record " << i << " lead " << k;
    }
    EXPECT_TRUE(classic::print_data::TIBRecords(table.data(), -1, 26, columns, rate).empty());
    EXPECT_TRUE(classic::print_data::TIBRecords(table.data(), 3, 25, columns, rate).empty());
    EXPECT_EQ(classic::print_data::TIBRecords(table.data(), 30, 26, columns, rate).size(), 26u);

    // Through the pages' accessor: beats to 2:30 after the begin give three hours and the two
    // summaries; no beats, no records.
    PrintFolder folder;
    OpenNormalBeatsCase(folder, rate, 150 * 60 * rate, 10);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->AnalysisTIB();
    const std::vector<STIBHourInfo*> pages = ContainerRecords(Pages()->GetTIBRecords());
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[2]->Position, 7200 * rate);
    EXPECT_EQ(ContainerRecords(Pages()->GetTIBRecords()), pages);
    SetBeats({});
    EXPECT_EQ(Pages()->GetTIBRecords(), nullptr);
}

// The minute records of the trend pages: minute i of the controller's heart-rate table and of
// its ST table as one record, as many as the longer table; through the pages' accessor the
// controller's own tables, in place when asked again.
TEST(PrintAccessor, MinuteRecordsOfTheControllersRateAndStTables)
{
    const std::vector<classic::SHRInfo> rates = {{100, 70, 60, 80, 65}, {15460, 72, 61, 90, 70}};
    std::vector<classic::SSTResult> st(3);
    for (int i = 0; i < 3; ++i) {
        st[static_cast<size_t>(i)].nRPos = 105 + i * 15360;
        for (int k = 0; k < 12; ++k) {
            st[static_cast<size_t>(i)].sLevel[k] = static_cast<int16_t>(i * 100 + k - 5);
            st[static_cast<size_t>(i)].sRawLevel[k] = 999;
        }
    }
    const struct {
        size_t rates, st;
        std::vector<int> positions;
    } cases[] = {{2, 3, {100, 15460, 105 + 2 * 15360}}, {2, 1, {100, 15460}}, {0, 2, {105, 105 + 15360}}, {0, 0, {}}};
    for (const auto& c : cases) {
        const std::vector<classic::SHRInfo> r(rates.begin(), rates.begin() + static_cast<long>(c.rates));
        const std::vector<classic::SSTResult> s(st.begin(), st.begin() + static_cast<long>(c.st));
        const std::vector<SHRInfo> records = classic::print_data::MinuteRecords(r, s);
        ASSERT_EQ(records.size(), c.positions.size()) << c.rates << " " << c.st;
        for (size_t i = 0; i < records.size(); ++i) {
            const SCOPED_TRACE(testing::Message() << c.rates << " " << c.st << " minute " << i);
            EXPECT_EQ(records[i].Position, c.positions[i]);
            const classic::SHRInfo none{};
            const classic::SHRInfo& rate = i < r.size() ? r[i] : none;
            EXPECT_EQ(records[i].MeanHR, rate.nMeanHR);
            EXPECT_EQ(records[i].MinHR, rate.nMinHR);
            EXPECT_EQ(records[i].MaxHR, rate.nMaxHR);
            EXPECT_EQ(records[i].Beats, rate.nCount);
            for (int k = 0; k < 12; ++k)
                EXPECT_EQ(records[i].STLevel[k], i < s.size() ? s[i].sLevel[k] : 0) << "lead " << k;
        }
    }

    PrintFolder folder;
    constexpr int rate = 10;
    OpenNormalBeatsCase(folder, rate, 30 * 60 * rate, 8);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->CalcHR();
    const std::vector<classic::SHRInfo>& table = controller->GetHR();
    ASSERT_GE(table.size(), 29u);
    const std::vector<SHRInfo*> pages = ContainerRecords(Pages()->GetMinuteRecords());
    ASSERT_EQ(pages.size(), std::max(table.size(), controller->GetSTRst().size()));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(pages[i]->Position, table[i].nRPos) << i;
        EXPECT_EQ(pages[i]->MeanHR, table[i].nMeanHR) << i;
        EXPECT_EQ(pages[i]->Beats, table[i].nCount) << i;
    }
    EXPECT_EQ(pages[5]->MeanHR, 75);
    EXPECT_EQ(ContainerRecords(Pages()->GetMinuteRecords()), pages);
    SetBeats({});
}

// The ST texts without episodes and with an elevation and a depression.
TEST(PrintAccessor, StSentenceAndSummary)
{
    PrintFolder folder;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 1000, 3, 100, 1, TimeOfDay(8, 0));
    SetBeats({{100, 0, classic::TEMPLATE_N, 0, 0, 0}, {200, 100, classic::TEMPLATE_N, 0, 0, 0}});
    CFileCtrlEx::GetInstance()->SetSTEvent({});
    std::string text;
    EXPECT_EQ(Pages()->GetSTParam(text), 1);
    EXPECT_EQ(text, "总心搏数：2\r\n" + classic::PrintText(49608) + "\r\n" + classic::PrintText(49610) +
                        "\r\nST异常最长持续时间 0.00分钟，抬高/压低 0.0mm，发生在 - 导联.");
    std::vector<std::string> summary;
    Pages()->GetSTSummary(summary);
    ASSERT_EQ(summary.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(summary.begin() + 1, summary.begin() + 4),
              (std::vector<std::string>{"0", "0.0mm/-", "0.0mm/-"}));

    auto episode = [](int lead, int begin, int end, int level) {
        classic::SEvent e;
        e.Type = EVENT_ST_ELEVATION;
        e.Begin = begin;
        e.End = end;
        e.Channel = lead;
        e.STLevel = static_cast<int16_t>(level);
        auto episodes = CFileCtrlEx::GetInstance()->GetSTEvent();
        episodes[lead][begin] = e;
        CFileCtrlEx::GetInstance()->SetSTEvent(episodes);
    };
    episode(0, 6000, 6000 + 100 * 90, 15);       // 1.5 mm for 1.5 min
    episode(1, 100 * 600, 100 * 600 + 100 * 240, -22);  // -2.2 mm for 4 min, the longest
    text.clear();
    EXPECT_EQ(Pages()->GetSTParam(text), 0);
    const std::string lead1 = Pages()->GetLeadName(static_cast<EWaveType>(0), 3);
    const std::string lead2 = Pages()->GetLeadName(static_cast<EWaveType>(1), 3);
    EXPECT_EQ(text, "总心搏数：2\r\n最大抬高幅度 1.5mm，持续时间 1.50分钟，发生在 " + lead1 + " 导联;\r\n最大压低幅度 -2.2mm，持续时间 4.00分钟，发生在 " +
                        lead2 + " 导联;\r\nST异常最长持续时间 4.00分钟，抬高/压低 -2.2mm，发生在 " + lead2 + " 导联.");
    summary.clear();
    Pages()->GetSTSummary(summary);
    EXPECT_EQ(summary[0], "ST1(" + lead1 + ")");
    EXPECT_EQ(summary[1], "1");
    EXPECT_EQ(summary[2], "0.0mm/-");
    EXPECT_EQ(summary[3], "1.5mm/" + Pages()->GetPointTime(6000));
    EXPECT_EQ(summary[5], "4");
    EXPECT_EQ(summary[6], "-2.2mm/" + Pages()->GetPointTime(60000));
}

// The encoders are the newer report's; the PDF path lies in the recording's folder and never
// overruns the caller's buffer.
TEST(PrintAccessor, EncoderLookupAndPdfPath)
{
    int encoder = -1;
    int newer = -1;
    const long found = Pages()->GetClsID("IMAGE/PNG", encoder);
    EXPECT_EQ(found, ::CDataManager::GetInstance()->GetClsID("image/png", newer));
    EXPECT_EQ(found, 0) << "the graphics library has a PNG encoder";
    EXPECT_EQ(encoder, newer);
    EXPECT_EQ(Pages()->GetClsID("image/x-none", encoder), 1);

    PrintFolder folder;
    const fs::path file = folder.path / "病例" / "CASE.dat";
    OpenPrintCase(file, 1000, 3, 256, 1, TimeOfDay(8, 0));
    char path[1024];
    EXPECT_EQ(Pages()->GetPDFPath(path, int(sizeof path)), 0);
    const std::string utf8 = CGlobe::Char2Tchar(path);
    EXPECT_EQ(fs::path(utf8).parent_path(), file.parent_path());
    EXPECT_EQ(fs::path(utf8).extension(), ".pdf");
    EXPECT_EQ(std::strlen(path), CGlobe::Tchar2Char(utf8).size()) << "in the legacy code page";

    char small[20];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(Pages()->GetPDFPath(small, 10), 0);
    EXPECT_EQ(small[0], '\0');
    for (size_t k = 10; k < sizeof small; ++k)
        EXPECT_EQ(small[k], 'x') << "byte " << k;
}

// The page head of a two-day case, day 2 selected, with the day flag: the title ends with the
// day text, the body is the page less 50 x scale on each side, the title bar and the foot.
TEST(PrintAccessor, PageHeadOfTheSecondDay)
{
    ASSERT_TRUE(holtertest::UseShippedLanguage(0));
    PrintFolder folder;
    OpenPrintCase(folder.path / "CASE" / "day2" / "CASE_2.dat", 1000, 3, 256, 2, TimeOfDay(8, 0));
    CPatientManager::GetPatientInInstance()->SetCurrentAnalyDay(2);
    SetPrintInt("PrintDayInfo", 1);

    auto draw = [](bool dayFlag, RECT& body) {
        SetPrintInt("PrintDayInfo", dayFlag ? 1 : 0);
        QImage page(2480, 3508, QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(11811);
        page.setDotsPerMeterY(11811);
        {
            platform::ui::DeviceContext dc(&page);
            CPrintInfo info;
            info.m_rectDraw = RECT{0, 0, 2480, 3508};
            info.m_bPreview = true;
            info.SetMaxPage(1);
            CReportPainter painter(2.0f, &dc);
            body = info.m_rectDraw;
            EXPECT_EQ(classic::DrawPageHead(painter, body, "Holter", &info, 0), 0);
        }
        return page;
    };
    RECT withDay{}, without{};
    const QImage dayPage = draw(true, withDay);
    const QImage plain = draw(false, without);
    const QString folderName = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(folderName);
    dayPage.save(folderName + "/page_head_day2.png");
    EXPECT_EQ(withDay.left, 100);
    EXPECT_EQ(withDay.right, 2480 - 100);
    EXPECT_GT(withDay.top, 100 + 40) << "below the title bar";
    EXPECT_LT(withDay.bottom, 3508 - 100) << "above the foot";
    EXPECT_EQ(withDay.top, without.top);
    // The day text widens the title: the two heads differ only in the title bar. The foot below the
    // body is left out: it prints the time, whose second may turn between the two drawings.
    int differing = 0, lowest = 0;
    for (int y = 0; y < withDay.bottom; ++y)
        for (int x = 0; x < dayPage.width(); ++x)
            if (dayPage.pixel(x, y) != plain.pixel(x, y)) {
                ++differing;
                lowest = y;
            }
    EXPECT_GT(differing, 0);
    EXPECT_LT(lowest, withDay.top);
    EXPECT_EQ(classic::PrintText(49661), " - 第%d天");

    // The title as drawn.
    auto titles = [](bool dayFlag) {
        SetPrintInt("PrintDayInfo", dayFlag ? 1 : 0);
        RecordingPaintDevice device(1240, 1754, 150);
        {
            platform::ui::DeviceContext dc(&device);
            CPrintInfo info;
            info.m_rectDraw = RECT{0, 0, 1240, 1754};
            info.m_bPreview = true;
            info.SetMaxPage(1);
            CReportPainter painter(2.0f, &dc);
            RECT body = info.m_rectDraw;
            classic::DrawPageHead(painter, body, "Holter", &info, 0);
        }
        std::vector<QString> texts;
        for (const RecordedOp& op : device.OfKind(RecordedOp::Text))
            texts.push_back(op.text);
        return texts;
    };
    const std::vector<QString> day = titles(true);
    auto joined = [](const std::vector<QString>& texts) {
        QString all;
        for (const QString& t : texts)
            all += t;
        return all.toStdString();
    };
    // A title is drawn in runs of one script each.
    EXPECT_NE(joined(day).find("Holter - 第2天"), std::string::npos) << joined(day);
    const std::vector<QString> noDay = titles(false);
    EXPECT_NE(joined(noDay).find("Holter"), std::string::npos) << joined(noDay);
    EXPECT_EQ(joined(noDay).find("第2天"), std::string::npos) << joined(noDay);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);
    CEnvSingleton::Instance()->InitParam();
    return RUN_ALL_TESTS();
}

// --- beats, saved strips and ST events of the controller through the pages ---

namespace {

// A page of the newer page set drawn by `draw` on a recording device of 1240 x 1754 at 150 dpi.
template <typename Draw>
std::vector<QString> PrintPageTexts(Draw draw)
{
    RecordingPaintDevice device(1240, 1754, 150);
    {
        platform::ui::DeviceContext dc(&device);
        CPrintInfo info;
        info.m_rectDraw = RECT{0, 0, 1240, 1754};
        info.m_bPreview = true;
        info.SetMaxPage(1);
        draw(&dc, &info);
    }
    return device.Texts();
}

bool PrintHasText(const std::vector<QString>& texts, const QString& part)
{
    for (const QString& t : texts)
        if (t.contains(part))
            return true;
    return false;
}

}  // namespace

// The controller's beats reach the pages in the engine's layout (the older classes converted), a
// range bounded by its ends and the limit; a position without a beat reads all zero.
TEST(PrintAccessor, BeatRecordsOfTheControllerInTheEnginesClasses)
{
    PrintFolder folder;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 256 * 3 * 2 * 60, 3, 256, 1, TimeOfDay(8, 0));
    // Older classes N, V, S, E (escape), A (artefact) and BBB.
    SetBeats({{100, 0, 0}, {300, 200, 1}, {500, 200, 2}, {700, 200, 3}, {900, 200, 8}, {1100, 200, 9}});
    struct Case {
        int first, last, limit;
        std::vector<int> r;
    } cases[] = {
        {0, 100000, -1, {100, 300, 500, 700, 900, 1100}},
        {300, 700, -1, {300, 500, 700}},
        {301, 699, -1, {500}},
        {300, 100000, 2, {300, 500}},
        {1101, 2000, -1, {}},
        {700, 300, -1, {}},
    };
    for (const Case& c : cases) {
        std::vector<tagDecResult> beats;
        EXPECT_EQ(Pages()->GetBeatRecords(c.first, c.last, c.limit, beats), 0);
        std::vector<int> r;
        for (const tagDecResult& b : beats)
            r.push_back(b.R);
        EXPECT_EQ(r, c.r) << c.first << ".." << c.last << " limit " << c.limit;
    }
    std::vector<tagDecResult> all;
    Pages()->GetBeatRecords(0, 100000, -1, all);
    ASSERT_EQ(all.size(), 6u);
    const int engineClasses[] = {::TEMPLATE_N, ::TEMPLATE_V, ::TEMPLATE_S, ::TEMPLATE_VE, ::TEMPLATE_A, ::TEMPLATE_BBB};
    for (size_t k = 0; k < all.size(); ++k)
        EXPECT_EQ(all[k].TemplateType, engineClasses[k]) << k;
    tagDecResult beat;
    EXPECT_EQ(Pages()->GetDecResult(beat, 700), 0);
    EXPECT_EQ(beat.R, 700);
    EXPECT_EQ(beat.RR, 200);
    EXPECT_EQ(Pages()->GetTemplateName(static_cast<::ETemplateType>(beat.TemplateType)),
              CConvertString::ConvertTemplateSimpleType(::TEMPLATE_VE));
    Pages()->GetDecResult(beat, 701);
    EXPECT_EQ(beat.R, 0);
    EXPECT_EQ(beat.TemplateType, 0);
    // What the older build has none of: no pace spikes, no artefact shares; the AF time is the
    // overview record's.
    EXPECT_EQ(Pages()->GetPacePosData(), nullptr);
    EXPECT_EQ(Pages()->GetArtifactValueStr(), "");
    classic::SOverViewInfo overview = CFileCtrlEx::GetInstance()->GetSOverviewInfo();
    overview.nAFSeconds = 3725;
    CFileCtrlEx::GetInstance()->SetSOverviewInfo(overview);
    double af = 0;
    EXPECT_TRUE(Pages()->GetAFSeconds(af));
    EXPECT_EQ(af, 3725);
    overview.nAFSeconds = 0;
    CFileCtrlEx::GetInstance()->SetSOverviewInfo(overview);
    SetBeats({});
}

// The small-segment page prints the controller's saved segments: each with its time and the rate
// of the controller's beats on its strip; the ST event table lists the controller's episodes.
TEST(PrintAccessor, SegmentAndStEventPagesShowTheControllersRecords)
{
    ASSERT_TRUE(holtertest::UseShippedLanguage(0));
    PrintFolder folder;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 256 * 3 * 2 * 600, 3, 256, 1, TimeOfDay(8, 0));
    // A beat every 200 samples: 76.8 a minute, printed 77.
    std::vector<classic::tagDecResult> beats;
    for (int r = 200; r < 256 * 590; r += 200)
        beats.push_back({r, 200, 0});
    SetBeats(beats);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    classic::SSegment first{10, 256 * 60, 256 * 68, 77};
    classic::SSegment second{10, 256 * 120, 256 * 128, 77};
    classic::SSegment other{3, 256 * 300, 256 * 308, 77};
    controller->SetSegment({{10, {first, second}}, {3, {other}}});

    CHolterMapData<CHolterVectorData<SSegment>>* saved = Pages()->GetSegment();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetSize(), 2);  // types 3 and 10
    CHolterReportGDI pages;
    const std::vector<QString> texts =
        PrintPageTexts([&](CDC* dc, CPrintInfo* info) { return pages.PrintSmallSegment(dc, info, 0); });
    EXPECT_TRUE(PrintHasText(texts, QStringLiteral("77bpm")));
    EXPECT_FALSE(PrintHasText(texts, QStringLiteral("--bpm")));
    for (const classic::SSegment& segment : {first, second, other})
        EXPECT_TRUE(PrintHasText(texts, QString::fromStdString(Pages()->GetPointTime(segment.Begin))))
            << segment.Begin;
    EXPECT_TRUE(PrintHasText(texts, QString::fromStdString(Pages()->GetEventName(static_cast<EEventType>(10)))));
    // The big strips mark the controller's beats: a ventricular beat in the first one is named.
    {
        std::vector<classic::tagDecResult> marked = beats;
        for (classic::tagDecResult& beat : marked)
            if (beat.R == 15600)  // near the first strip's centre, a second after its begin
                beat.TemplateType = classic::TEMPLATE_V;
        SetBeats(marked);
    }
    const QString ventricular = QString::fromStdString(CConvertString::ConvertTemplateSimpleType(::TEMPLATE_V));
    const std::vector<QString> big =
        PrintPageTexts([&](CDC* dc, CPrintInfo* info) { return pages.PrintBigSegment(dc, info, 0); });
    EXPECT_NE(std::count(big.begin(), big.end(), ventricular), 0) << ventricular.toStdString();
    SetBeats(beats);

    // An elevation of 1.5 mm on the second channel, alone.
    controller->SetSTEvent({});
    classic::SEvent episode;
    episode.Type = 30;
    episode.Channel = 1;
    episode.Begin = 256 * 200;
    episode.End = 256 * 260;
    episode.STLevel = 15;
    controller->SetSTEvent({{1, {{episode.Begin, episode}}}});
    CHolterMapData<CHolterMapData<SSTEvent>>* events = Pages()->GetSTEventRecords();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->GetSize(), 1);
    const std::vector<QString> table =
        PrintPageTexts([&](CDC* dc, CPrintInfo* info) { return pages.PrintSTEvent(dc, info, 0); });
    EXPECT_TRUE(PrintHasText(table, QString::fromStdString(Pages()->GetPointTime(episode.Begin))));
    EXPECT_TRUE(PrintHasText(table, QStringLiteral("00:01:00")));  // its length
    EXPECT_TRUE(PrintHasText(table, QStringLiteral("1.50")));

    controller->SetSTEvent({});
    controller->SetSegment({});
    EXPECT_EQ(Pages()->GetSegment(), nullptr);
    EXPECT_EQ(Pages()->GetSTEventRecords(), nullptr);
    SetBeats({});
}

namespace {

std::vector<std::string> PrintSummaryLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    lines.push_back(text.substr(begin));
    return lines;
}

}  // namespace

// The summary page's boxes take the newer report's layout: the controller's overview record lands
// in them field by field (beats, classes, rates with their events' times, the longest NN interval,
// ventricular and supraventricular events with their tachycardias' beats, AF time, paced beats,
// HRV and QT).
TEST(PrintAccessor, SummaryBoxesOfTheControllersOverviewRecord)
{
    PrintFolder folder;
    OpenPrintCase(folder.path / "CASE" / "CASE.dat", 256 * 3 * 2 * 60, 3, 256, 1, TimeOfDay(8, 0));
    classic::SOverViewInfo o;
    o.nBeats = 1000;
    o.nVBeats = 100;
    o.nSBeats = 50;
    o.nBBBBeats = 7;
    o.nABEBeats = 3;
    o.nJBeats = 2;
    o.nEBeats = 4;
    o.nMeanHR = 71;
    o.nLongestNN = 384;  // 1500 ms at 256 Hz
    o.nLongestNNRPos = 256 * 60;
    o.nPauses = 6;
    for (int k = 0; k < 7; ++k)
        o.nVEvents[k] = 11 + k;
    o.nVTachyBeats = 40;
    for (int k = 0; k < 5; ++k)
        o.nSEvents[k] = 21 + k;
    o.nSTachyBeats = 30;
    o.nAFSeconds = 3725;
    o.nAPaceBeats = 8;
    o.nVPaceBeats = 9;
    o.nDPaceBeats = 10;
    o.nMeanQT = 380;
    o.nMeanQTc = 410;
    o.nMaxQT = 450;
    o.nMaxQTc = 480;
    o.hrvWhole.SDNN = 45.5f;
    o.hrvWhole.NN50 = 4271;
    classic::SEvent slowest;
    slowest.nHeartRate = 52;
    slowest.Begin = 256 * 120;
    classic::SEvent fastest;
    fastest.nHeartRate = 140;
    fastest.Begin = 256 * 180;
    std::vector<std::string> texts;
    report_data::OverviewTexts(classic::print_data::SummaryOverview(o, 256, 800, &slowest, &fastest), texts,
                               [](int position) { return Pages()->GetTimeStr(position); });
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(PrintSummaryLines(texts[0]),
              (std::vector<std::string>{"1000", "2(0.20%)", "7(0.70%)", "3(0.30%)", "71", "52/08:02:00", "140/08:03:00",
                                        "6", "1500/08:01:00"}));
    EXPECT_EQ(PrintSummaryLines(texts[1])[0], "80.00%");  // 800 normal beats of 1000
    EXPECT_EQ(PrintSummaryLines(texts[2]), (std::vector<std::string>{"11", "12", "14", "15", "13", "16", "40", "17",
                                                                     "4", "100(10.00%)"}));
    EXPECT_EQ(PrintSummaryLines(texts[3]), (std::vector<std::string>{"21", "22", "23", "24", "25", "30", "0",
                                                                     "01:02:05", "50(5.00%)"}));
    EXPECT_EQ(PrintSummaryLines(texts[4])[1], "9");   // ventricular paced
    EXPECT_EQ(PrintSummaryLines(texts[4])[2], "8");   // atrial paced
    EXPECT_EQ(PrintSummaryLines(texts[4])[3], "10");  // dual-chamber paced
    EXPECT_EQ(PrintSummaryLines(texts[5])[0], "45.50");
    EXPECT_EQ(PrintSummaryLines(texts[5])[5], "4271");
    EXPECT_EQ(PrintSummaryLines(texts[6]), (std::vector<std::string>{"380", "410", "450", "480"}));

    // Through the accessor the page reads: the controller's record and its class-N beats.
    CFileCtrlEx::GetInstance()->SetSOverviewInfo(o);
    SetBeats({{100, 0, 0}, {300, 200, 1}, {500, 200, 0}});
    std::vector<std::string> page;
    EXPECT_EQ(Pages()->GetSummaryTexts(page), 0);
    ASSERT_EQ(page.size(), 7u);
    EXPECT_EQ(PrintSummaryLines(page[0])[0], "1000");
    EXPECT_EQ(PrintSummaryLines(page[1])[0], "0.20%");  // 2 normal beats of 1000
    EXPECT_EQ(PrintSummaryLines(page[2]), PrintSummaryLines(texts[2]));
    CFileCtrlEx::GetInstance()->SetSOverviewInfo(classic::SOverViewInfo{});
    SetBeats({});
}
