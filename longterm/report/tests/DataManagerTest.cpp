/*
 * Fills the process-wide Holter stores with small hand-made records, asks the report's data
 * provider for what it would print, and compares the texts, scales, pens, paths and wave samples
 * with worked values. The tests share one fixture, which clears the stores, writes the language
 * texts and opens a one-day case before a test, then clears and writes again after it. A test adds
 * its own hours, ST events, overview words or recording file, and the provider reads them back
 * through the same singletons. Those singletons outlive a test, so a setting changed in one can
 * reach the next. The last test runs the provider on a second thread beside a reader bound to
 * another recording.
 */
#include "ReportTestSupport.h"

#include <HolterReport/DataManager.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <QColor>
#include <QDir>
#include <QPen>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

using namespace reporttest;

namespace {

// Gives the tests a common starting state. A test that needs another day count, path or channel
// count calls OpenCase again in its body, and the provider then answers for that case.
class Provider : public testing::Test {
protected:
    void SetUp() override
    {
        // The stores are emptied before the case is opened, so the case set up last is the one the
        // provider sees.
        ResetStore();
        WriteLanguage();
        OpenCase(1, "/data/case/case.dat");
    }
    void TearDown() override
    {
        ResetStore();
        // A test may have replaced language texts with its own; writing them again keeps those
        // from reaching the next test.
        WriteLanguage();
    }
    // The singleton is not owned by the fixture and is the same object in all tests, so nothing
    // here may delete it.
    CDataManager* data = CDataManager::GetInstance();

    // Appends one hour record; the order of the calls is the order of the hours in the tables.
    static void AddHour(int ventricular, int supraventricular, int meanHR, int paced)
    {
        SHourHRInfo hour;
        hour.VentricularBeats = ventricular;
        hour.SupraventricularBeats = supraventricular;
        hour.MeanHR = meanHR;
        // The paced count is split over two slots, the odd beat going to the second: 7 becomes 3
        // and 4. A total that read a single slot would miss half of the beats.
        hour.PacedCounts[0] = paced / 2;
        hour.PacedCounts[3] = paced - paced / 2;
        CHolterDataManager::GetInstance()->GetHRHourInfo()->Add(hour);
    }
    // Stores one event under its lead and its begin sample. Begin and end are sample positions,
    // 128 to the second, and the level is in tenths of a millimetre, so -15 stands for -1.5 mm.
    static void AddSTEvent(int channel, int begin, int end, int level)
    {
        HolterSTEventMap* store = CHolterDataManager::GetInstance()->GetSTEventRst();
        CHolterMapData<SSTEvent>* events = nullptr;
        // The first event of a lead has to create the lead's map. The second FindKey then fetches
        // a pointer to the map held in the store, so the event is added there and not to the
        // temporary passed to AddKey.
        if (!store->FindKey(channel, &events)) {
            store->AddKey(channel, CHolterMapData<SSTEvent>());
            store->FindKey(channel, &events);
        }
        SSTEvent event;
        event.Begin = begin;
        event.End = end;
        event.STLevel = level;
        event.Channel = channel;
        events->AddKey(begin, event);
    }
};

// Date formats wrap round for an index outside the table, whereas gains and speeds fall back to a
// fixed default.
TEST_F(Provider, SettingsIndexesPickFromTheirTables)
{
    const char* formats[] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d", "%m-%d-%Y %H:%M:%S",
                             "%m-%d-%Y", "%d-%m-%Y %H:%M:%S", "%d-%m-%Y"};
    // In C++ the remainder of a negative number is negative, so 6 is added before the second
    // remainder: -1 gives -1, then 5, the last format. The range covers two full turns below zero
    // and two above.
    for (int value = -12; value < 14; ++value)
        EXPECT_STREQ(report_data::DateFormatText(value), formats[((value % 6) + 6) % 6]) << value;

    const float gains[] = {1.25f, 2.5f, 5, 10, 20, 40, 80};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(report_data::PrintGainOfIndex(i), gains[i]);
    const float speeds[] = {6.25f, 12.5f, 25, 50, 100};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(report_data::PrintSpeedOfIndex(i), speeds[i]);
    // 7 is the first index past the gains; it and the negative index both give 10.
    for (int bad : {-1, 7, 1000})
        EXPECT_EQ(report_data::PrintGainOfIndex(bad), 10.0f) << bad;
    // The speed table is shorter, so 5 is already outside it and gives 25.
    for (int bad : {-1, 5, 1000})
        EXPECT_EQ(report_data::PrintSpeedOfIndex(bad), 25.0f) << bad;
}

// The axis end steps up just below a round number, not on it: 8.5 still fits an axis of 10, but
// 9.2 already gets 100, and 99.5 gets 200. Above that the ends go in hundreds, 250 giving 300.
// Zero still gets an axis of 10.
TEST_F(Provider, AxisEndsAndClockFields)
{
    const std::pair<float, int> ends[] = {{8.5f, 10}, {9.2f, 100}, {10.0f, 100}, {99.5f, 200},
                                          {100.0f, 200}, {250.0f, 300}, {0.0f, 10}};
    for (const auto& [value, end] : ends)
        EXPECT_EQ(CDataManager::GetMaxData(value), end) << value;
    EXPECT_EQ(CDataManager::IntTime2StringTime(7), "07");
    EXPECT_EQ(CDataManager::IntTime2StringTime(0), "00");
    EXPECT_EQ(CDataManager::IntTime2StringTime(12), "12");
}

// A table holds one entry per hour followed by a summary entry, whose meaning depends on the mode.
// With no hours, the summary "0" is still there, so the result is not empty.
TEST_F(Provider, HourlyTablesSummariseByMode)
{
    std::vector<std::string> none;
    EXPECT_EQ(data->GetHourData(none, 14, 2, false), 0);
    EXPECT_EQ(none, std::vector<std::string>({"0"}));

    // The hour of zeros is what tells the two kinds of mean apart: 140 / 2 = 70 when it is
    // skipped, 140 / 3 when it is counted.
    AddHour(0, 0, 0, 0);
    AddHour(95, 3, 60, 60);
    AddHour(10, 1, 80, 80);
    struct Case {
        int mode;
        bool tenths;
        std::vector<std::string> expected;
    } cases[] = {
        {2, false, {"0", "60", "80", "70"}},  // zero hours are not counted in the mean
        {1, false, {"0", "60", "80", "140"}},
        {3, false, {"0", "60", "80", "0"}},
        {4, false, {"0", "60", "80", "80"}},
        {9, false, {"0", "60", "80", "0"}},
        {2, true, {"0.0", "6.0", "8.0", "7.0"}},
    };
    // Mode 1 sums the hours, 2 averages them and 4 takes the largest, while 3 and 9 leave the
    // summary at 0. With tenths set, the values are divided by ten and printed with one decimal,
    // so 60 becomes 6.0.
    for (const Case& c : cases) {
        std::vector<std::string> values;
        EXPECT_EQ(data->GetHourData(values, 14, c.mode, c.tenths), 0);
        EXPECT_EQ(values, c.expected) << c.mode << c.tenths;
    }
    // Paced totals: the mean runs over all hours, rounded (140 / 3 = 46.7).
    std::vector<std::string> paced;
    data->GetHourPaceTotalData(paced, 2, false);
    EXPECT_EQ(paced, std::vector<std::string>({"0", "60", "80", "47"}));

    std::vector<std::string> counts, shares;
    // The closing share is worked out from the totals, not from the hourly shares: 4 of 95 + 10 =
    // 105 beats is 3.81 %. The first hour has 0 of 0 and prints 0.00.
    data->GetHourData(counts, 3, shares, 2);  // supraventricular of ventricular beats
    EXPECT_EQ(counts, std::vector<std::string>({"0", "3", "1", "4"}));
    EXPECT_EQ(shares, std::vector<std::string>({"0.00", "3.16", "10.00", "3.81"}));

    std::vector<std::string> rates, intervals;
    // Here the mean covers all three hours and is cut, not rounded: 140 / 3 gives 46. The interval
    // is 60000 / rate in milliseconds, so 60 gives 1000 and 46 gives 1304; a rate of 0 gives 0 and
    // no division.
    data->GetHourData(rates, 14, intervals);
    EXPECT_EQ(rates, std::vector<std::string>({"0", "60", "80", "46"}));
    EXPECT_EQ(intervals, std::vector<std::string>({"0", "1000", "750", "1304"}));
}

// The scale is taken from the largest hour, so without hour records the call returns 1 and leaves
// the output alone. Results go to the odd places of the output, one for each source entry.
TEST_F(Provider, HistogramScaleRisesToTensAndNeedsHours)
{
    // The -1 marks show which places were written; the even ones must still hold it at the end.
    int dst[4] = {-1, -1, -1, -1};
    const int src[2] = {4, 3};
    EXPECT_EQ(data->GetHistogram(dst, src), 1);  // no hour records: nothing to scale to
    EXPECT_EQ(dst[1], -1);

    // The first hour is the larger in both counts, 95 against 40 and 12 against 4. The step of 20
    // times 6 gives 120; the step of 3 is below ten, is not raised, and gives 3 * 5 = 15.
    AddHour(95, 12, 70, 0);
    AddHour(40, 4, 70, 0);
    EXPECT_EQ(data->GetHistogram(dst, src), 0);
    EXPECT_EQ(dst[1], 120);  // 95 / 6 + 1 = 16, raised to 20
    EXPECT_EQ(dst[3], 15);   // 12 / 5 + 1 = 3
    EXPECT_EQ(dst[0], -1);
    EXPECT_EQ(dst[2], -1);
}

// The day comes from the number after the underscore in the file name. A case of one day gives the
// first day's text whatever that number is, as the first row shows with _3. In a longer case a
// missing number, a letter or a day with no text gives an empty string.
TEST_F(Provider, DiagnosisFollowsTheDayOfTheDataFile)
{
    struct Case {
        int days;
        const char* file;
        const char* diagnosis;
    } cases[] = {
        {1, "/data/case/case_3.dat", "first day"},
        {2, "/data/case/day2/case_2.dat", "second day"},
        {3, "/data/case/day3/case_3.dat", "third day"},
        {2, "/data/case/day4/case_4.dat", ""},
        {2, "/data/case/case.dat", ""},
        {2, "/data/case/case_x.dat", ""},
        {2, "/data/ward_3/day1/case_1.dat", "first day"},  // only the file name is read
        {2, "D:\\data\\case\\day2\\case_2.DAT", "second day"},
    };
    for (const Case& c : cases) {
        OpenCase(c.days, c.file);
        EXPECT_EQ(data->GetDianose(), c.diagnosis) << c.file;
    }
}

// A diary record is seven bytes: hour, minute and second of the start, the same for the end, then
// an activity code. It becomes a line with the time span and a line with the activity's text,
// looked up by code: 3 gives text 7036 and 7 gives 7040, that is 7033 plus the code.
TEST_F(Provider, ActivityDiaryGivesTwoEntriesPerRecord)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString caseFolder = root.filePath(QStringLiteral("Wang"));
    ASSERT_TRUE(QDir().mkpath(caseFolder + "/day2"));
    // Two records and the first byte of a third (cut off).
    const char diary[] = {8, 5, 0, 9, 30, 15, 3, 22, 0, 0, 23, 59, 59, 7, 9};
    QFile file(caseFolder + "/Wang.Act");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(diary, 14);
    file.close();
    const std::vector<std::string> expected = {"08:05:00--09:30:15   ", TestText(7036), "22:00:00--23:59:59   ",
                                               TestText(7040)};

    std::vector<std::string> lines;
    OpenCase(1, (caseFolder + "/Wang.dat").toStdString());
    data->GetActivityStr(lines);
    EXPECT_EQ(lines, expected);

    // A day file of a case of several days: the diary is in the case folder above the day folder.
    lines.clear();
    // The expected lines are the same as before, although the data file now lies one folder deeper
    // and carries a day number.
    OpenCase(2, (caseFolder + "/day2/Wang_2.dat").toStdString(), 2);
    data->GetActivityStr(lines);
    EXPECT_EQ(lines, expected);

    // A cut record is not read; codes above 7 print as numbers.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Ten bytes make one whole record and three left over; only the whole one gives lines. The
    // case is not opened again after the rewrite, so the diary has to be read from disk at the
    // call.
    const char odd[] = {1, 2, 3, 4, 5, 6, 12, 1, 2, 3};
    file.write(odd, sizeof odd);
    file.close();
    lines.clear();
    data->GetActivityStr(lines);
    EXPECT_EQ(lines, std::vector<std::string>({"01:02:03--04:05:06   ", "12"}));

    // No diary: the lines stay as they are.
    ASSERT_TRUE(QFile::remove(caseFolder + "/Wang.Act"));
    // A line put in beforehand shows that a missing diary neither clears the list nor adds to it.
    lines = {"kept"};
    data->GetActivityStr(lines);
    EXPECT_EQ(lines, std::vector<std::string>({"kept"}));
}

// The paragraph has an elevation part and a depression part, and a part without events must say so
// while the other is still described. With no events at all the call returns 1 and does not touch
// the text.
TEST_F(Provider, STParagraphFindsALoneDepression)
{
    std::string text = "untouched";
    EXPECT_EQ(data->GetSTParam(text), 1);
    EXPECT_EQ(text, "untouched");

    // One event of -1.5 mm lasting 2 minutes at 128 Hz on lead 1.
    AddSTEvent(1, 1000, 1000 + 128 * 120, -15);
    ASSERT_EQ(data->GetSTParam(text), 0);
    EXPECT_NE(text.find("No ST elevation."), std::string::npos) << text;
    EXPECT_NE(text.find("ST down -1.5mm for 2.0min"), std::string::npos) << text;
    EXPECT_EQ(text.find("No ST depression."), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nLongest 2.0min -1.5mm"), std::string::npos) << text;

    // Elevation and depression both present.
    AddSTEvent(0, 50000, 50000 + 128 * 60, 20);
    ASSERT_EQ(data->GetSTParam(text), 0);
    EXPECT_NE(text.find("ST up 2.0mm for 1.0min"), std::string::npos) << text;
    EXPECT_NE(text.find("ST down -1.5mm"), std::string::npos) << text;
}

// The language texts serve as printf formats, so their conversions have to match the arguments
// passed. A %s would read a number as a pointer, and %n would write through one; such a text is
// passed over and the values 2.5mm and 1.0min are still printed.
TEST_F(Provider, STTextsWhoseConversionsDoNotFitPrintTheBuiltInForm)
{
    AddSTEvent(0, 0, 128 * 60, 25);
    WriteLanguage({{49609, "%s%s"}, {49612, "%n%s"}});
    std::string text;
    ASSERT_EQ(data->GetSTParam(text), 0);
    EXPECT_NE(text.find("2.5mm 1.0min"), std::string::npos) << text;
}

// The summary is a flat list of twelve texts, four to a lead for three leads. The second of the
// four is the minutes with events, the third the lowest level and its time, the fourth the
// highest.
TEST_F(Provider, STSummaryCoversTheLeadsTheCaseHas)
{
    OpenCase(1, "/data/case/case.dat", 1, 3);
    // Three minutes at 1.2 mm and one minute at -0.8 mm make the 4 minutes expected. The second
    // event begins 600 seconds into the recording, which starts at 08:00:00, hence 08:10:00.
    AddSTEvent(0, 0, 128 * 180, 12);
    AddSTEvent(0, 128 * 600, 128 * 660, -8);
    std::vector<std::string> texts;
    data->GetSTSummary(texts);
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[1], "4");
    EXPECT_EQ(texts[2], "-0.8mm/08:10:00");
    EXPECT_EQ(texts[3], "1.2mm/08:00:00");
    // A lead that exists but has no events prints zeros, with a dash for the time, unlike a lead
    // the recorder lacks.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 5, texts.begin() + 8),
              std::vector<std::string>({"0", "0.0mm/-", "0.0mm/-"}));

    // A two-channel recorder has no third ST lead: its entries stay empty.
    OpenCase(1, "/data/case/case.dat", 1, 2);
    // The same list is passed again and must still hold twelve texts, so the call replaces the
    // contents and does not append.
    data->GetSTSummary(texts);
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_FALSE(texts[4].empty());
    for (int k = 8; k < 12; ++k)
        EXPECT_TRUE(texts[k].empty()) << k;
}

// The texts are built from the record and from a function that turns a sample position into a
// time, so a test can pass its own function and recognise a position in the output.
TEST_F(Provider, OverviewTextsPrintSharesAndTimes)
{
    SOverViewInfo info;
    // Fields are addressed by their place in the record, counted in words of four bytes, so the
    // tests depend on the order in which the record stores them. Adding or moving a field shifts
    // the numbers used here.
    auto setInt = [&](int k, int value) { std::memcpy(reinterpret_cast<char*>(&info) + 4 * k, &value, 4); };
    auto setFloat = [&](int k, float value) { std::memcpy(reinterpret_cast<char*>(&info) + 4 * k, &value, 4); };
    setInt(0, 1000);
    setInt(4, 25);   // 2.50 % of all beats
    setInt(21, 48);
    setInt(22, 128);
    setInt(37, 2100);
    // Position 0 does not go through the time function in this place, which is why 00:00:00 is
    // expected and not t0; word 24, also 0, does print t0.
    setInt(38, 0);   // no long RR: no time
    // These two shares show where the decimals change: 10.0 prints two of them, 10.5 prints one.
    setFloat(52, 10.0f);
    setFloat(61, 10.5f);
    // This word is a duration in seconds: 3725 is 1 hour, 2 minutes and 5 seconds.
    setInt(60, 3725);
    std::vector<std::string> texts;
    report_data::OverviewTexts(info, texts, [](int position) { return "t" + std::to_string(position); });
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "1000\n25(2.50%)\n0(0.00%)\n0(0.00%)\n0\n48/t128\n0/t0\n0\n2100/00:00:00");
    EXPECT_EQ(texts[2].substr(texts[2].size() - 9), "0(10.00%)");
    EXPECT_NE(texts[3].find("\n01:02:05\n0(10.5%)"), std::string::npos) << texts[3];
    EXPECT_EQ(texts[6], "0\n0\n0\n0");

    // No beats at all: shares print as 0.00.
    SOverViewInfo empty;
    texts.clear();
    report_data::OverviewTexts(empty, texts, [](int) { return std::string("x"); });
    EXPECT_EQ(texts[0].substr(0, 13), "0\n0(0.00%)\n0(");
}

// Every word of the overview record set by its number in storage order, each to a value of its
// own: the seven texts and the artefact shares print each word on its own line.
TEST_F(Provider, OverviewTextsPrintEveryWordOnItsLine)
{
    SOverViewInfo info;
    // These words hold floats and the others integers. A word listed on the wrong side would be
    // copied with the wrong bit pattern and print a meaningless number.
    const std::set<int> floats = {35, 36, 43, 52, 61, 66, 67, 68, 69, 70, 72, 73, 80, 81};
    for (int k = 0; k < 82; ++k) {
        // An integer word k holds 1000 + k and a float word holds k + 0.3, so a printed value
        // names its word: 1021 is word 21 and 43.30 is word 43. Word 0 is the beat total 1000,
        // hence 1004 prints as 100.40 %, and word 60 holds 1060 seconds, printed 00:17:40.
        const int32_t word = 1000 + k;
        const float real = static_cast<float>(k) + 0.3f;
        std::memcpy(reinterpret_cast<char*>(&info) + 4 * k,
                    floats.count(k) != 0 ? static_cast<const void*>(&real) : static_cast<const void*>(&word), 4);
    }
    std::vector<std::string> texts;
    report_data::OverviewTexts(info, texts, [](int position) { return "t" + std::to_string(position); });
    const std::vector<std::string> expected = {
        "1000\n1004(100.40%)\n1005(100.50%)\n1006(100.60%)\n1020\n1021/t1022\n1023/t1024\n1039\n1037/t1038",
        "43.30%\n1030\n1032\n36.30\n1029\n1031\n35.30",
        "1044\n1045\n1047\n1048\n1046\n1049\n1050\n1051\n1007\n1002(52.3%)",
        "1053\n1054\n1055\n1056\n1057\n1058\n1008\n00:17:40\n1003(61.3%)",
        "1012\n1013\n1014\n1015\n1016\n1017\n1018\n1019",
        "66.30\n67.30\n68.30\n69.30\n70.3\n1071\n72.30\n73.30",
        "1062\n1063\n1064\n1065",
    };
    EXPECT_EQ(texts, expected);

    *CHolterDataManager::GetInstance()->GetOverViewInfo() = info;
    EXPECT_EQ(data->GetArtifactValueStr(), "80.30%\n81.30%");
}

// Colour depends on the printer's colour flag and not on whether the page is a preview. A null
// print info counts as colour.
TEST_F(Provider, GridPenAndColoursTurnBlackForAMonochromePrinterInPrintAndPreview)
{
    const float scale = 600.0f / 254.0f;
    CPrintInfo colourPrint = PageInfo(10, 10, 1, 1, false);
    CPrintInfo monoPrint = colourPrint;
    monoPrint.m_bColor = false;
    CPrintInfo monoPreview = monoPrint;
    monoPreview.m_bPreview = true;

    QPen pen;
    EXPECT_EQ(CDataManager::GetGridInfo(&colourPrint, 1, pen, scale), 16);
    EXPECT_EQ(pen.color(), QColor(255, 0, 0));
    EXPECT_EQ(pen.width(), 3);
    ASSERT_EQ(pen.dashPattern().size(), 8);
    // The dash pattern is in units of the pen width, as Qt defines it, so its entries do not grow
    // with the pen.
    EXPECT_EQ(pen.dashPattern()[0], 3);
    EXPECT_NEAR(pen.dashPattern()[7], 2 * pen.dashPattern()[1], 1e-6);
    CDataManager::GetGridInfo(&monoPrint, 1, pen, scale);
    EXPECT_EQ(pen.color(), QColor(0, 0, 0));
    CDataManager::GetGridInfo(&monoPreview, 1, pen, scale);  // the preview shows what the printer prints
    EXPECT_EQ(pen.color(), QColor(0, 0, 0));
    CDataManager::GetGridInfo(nullptr, 1, pen, scale);
    EXPECT_EQ(pen.color(), QColor(255, 0, 0));
    // A grid kind that draws nothing returns 0 and must leave the caller's pen as it was, even on
    // a monochrome printer.
    QPen untouched(Qt::blue);
    EXPECT_EQ(CDataManager::GetGridInfo(&monoPrint, 2, untouched, scale), 0);
    EXPECT_EQ(untouched.color(), QColor(Qt::blue));

    // For a colour printer or no print info the colour passed in comes back unchanged; the loop
    // after this one expects black, 0, for print and preview alike.
    for (const CPrintInfo* info : {static_cast<const CPrintInfo*>(&colourPrint), static_cast<const CPrintInfo*>(nullptr)}) {
        COLORREF colour = RGB(0, 128, 255);
        CDataManager::GetDrawColor(info, colour);
        EXPECT_EQ(colour, RGB(0, 128, 255));
    }
    for (const CPrintInfo* info : {&monoPrint, &monoPreview}) {
        COLORREF colour = RGB(0, 128, 255);
        CDataManager::GetDrawColor(info, colour);
        EXPECT_EQ(colour, 0u);
    }
}

// A path is handed out only for a case inside the data folder, and a name already taken by a file
// is not given again. Failure is reported as an empty string in the buffer.
TEST_F(Provider, PdfPathStaysInTheDataFolderAndNamesANewFile)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    std::string kept;
    // The data folder is a setting of the whole process, so the old value is kept and put back at
    // the end of the test.
    CEnvSingleton::Instance()->GetFilePath(kept);
    CEnvSingleton::Instance()->SetFilePath(root.path().toStdString());
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("Case 病例"))));
    // The folder name has characters outside ASCII, so the path must pass through as UTF-8 without
    // loss.
    OpenCase(1, root.filePath(QStringLiteral("Case 病例/case.dat")).toStdString());

    char path[512];
    data->GetPDFPath(path, sizeof path);
    const QString first = QString::fromUtf8(path);
    EXPECT_TRUE(first.startsWith(root.filePath(QStringLiteral("Case 病例/")))) << path;
    EXPECT_TRUE(first.endsWith(QStringLiteral(".pdf")));
    // The first name is made into a real file, because a second call has to differ from it only
    // once the file exists.
    QFile made(first);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    data->GetPDFPath(path, sizeof path);
    EXPECT_NE(QString::fromUtf8(path), first);

    // Outside the data folder, or a buffer too small: no path.
    OpenCase(1, root.filePath(QStringLiteral("../elsewhere/case.dat")).toStdString());
    data->GetPDFPath(path, sizeof path);
    EXPECT_STREQ(path, "");
    OpenCase(1, root.filePath(QStringLiteral("Case 病例/case.dat")).toStdString());
    // Eight bytes cannot hold the path. The result must be empty, since a shortened path would
    // name some other file.
    data->GetPDFPath(path, 8);
    EXPECT_STREQ(path, "");
    CEnvSingleton::Instance()->SetFilePath(kept);
}

}  // namespace

// Values are computed from frame and channel, so a wrong start, lead or step shows up as a wrong
// number. Two forms are covered: several leads at full rate, and one lead at half rate.
TEST_F(Provider, PrintStripsReadTheOpenCasesRecording)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::filesystem::path folder = root.filePath(QStringLiteral("Li")).toStdString();
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Li.dat").string();
    // 3 channels at 128 Hz (the test case's layout), 256 frames: frame f, channel c holds 10 f + c.
    {
        std::vector<int16_t> samples;
        for (int f = 0; f < 256; ++f)
            for (int c = 0; c < 3; ++c)
                samples.push_back(static_cast<int16_t>(10 * f + c));
        // The stream is a temporary, closed at the end of this statement, so the samples are on
        // disk before the case is opened.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    SFilterCfg filter;
    filter.LowPassFilter = 0;  // unfiltered samples
    CEnvSingleton::Instance()->SetFilterCfg(filter);
    OpenCase(1, path);
    tagDecResult beat;
    beat.R = 20;
    // The beat is keyed by its R position in frames of the recording, not of the strip.
    CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(20, beat);

    // Several leads: every frame of leads I and III from frame 10, the beat marked on frame 20.
    std::vector<tagWaveData> first(50), third(50);
    std::vector<tagWaveData*> strips = {first.data(), third.data()};
    std::vector<int16_t> maxima, minima;
    // Strip point j is frame 10 + j, so the beat at frame 20 falls on j = 10, while BeatPos keeps
    // the frame number 20. The last point is frame 59, which gives the maxima 590 and 592.
    EXPECT_EQ(data->GetPrintData(strips, maxima, minima, {WAVE_I, WAVE_III}, 10, 50), 0);
    for (int j = 0; j < 50; ++j) {
        EXPECT_EQ(first[j].Value, 10 * (10 + j)) << j;
        EXPECT_EQ(third[j].Value, 10 * (10 + j) + 2) << j;
        EXPECT_EQ(first[j].BeatFlag, j == 10 ? 1 : 0) << j;
    }
    EXPECT_EQ(first[10].BeatPos, 20);
    EXPECT_EQ(maxima, std::vector<int16_t>({590, 592}));
    EXPECT_EQ(minima, std::vector<int16_t>({100, 102}));

    // One lead at 64 points a second: pairs of frames averaged, count becomes the points.
    std::vector<tagWaveData> minute(64);
    // The count goes in as frames to read and comes back as points written: 64 frames at 128 a
    // second give 32 points.
    int maximum = 0, minimum = 0, count = 64;
    EXPECT_EQ(data->GetPrintData(minute.data(), &maximum, &minimum, WAVE_II, 0, &count), 0);
    ASSERT_EQ(count, 32);
    // Point k averages frames 2k and 2k + 1 of channel 1: (20k + 1 + 20k + 11) / 2 = 20k + 6.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(minute[k].Value, 20 * k + 6) << k;
    EXPECT_EQ(maximum, 20 * 31 + 6);
    EXPECT_EQ(minimum, 6);

    // A case whose recording is missing reads nothing and creates no file.
    const std::string gone = (folder / "gone" / "gone.dat").string();
    OpenCase(1, gone);
    std::vector<tagWaveData> kept(4);
    // A recognisable value in the buffer shows that neither form writes to it when there is no
    // recording.
    kept[0].Value = 77;
    strips = {kept.data()};
    maxima.clear();
    minima.clear();
    data->GetPrintData(strips, maxima, minima, {WAVE_I}, 0, 4);
    count = 4;
    data->GetPrintData(kept.data(), &maximum, &minimum, WAVE_I, 0, &count);
    EXPECT_EQ(kept[0].Value, 77);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(maxima.empty());
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// The provider passes on the HRV manager's results without working on them, so the test needs no
// HRV data of its own and compares the two sides.
TEST_F(Provider, HrvResultsAreThoseOfTheHrvManager)
{
    CHolterHRVDataManager* hrv = CHolterHRVDataManager::GetInstance();
    // Every series and histogram handed through is the manager's own, period and class alike.
    const std::pair<std::vector<SRRPeriod>*, std::vector<SRRPeriod>*> series[] = {
        {&data->GetRRPeriod_N(), &hrv->GetWholeSeries()[RR_N]},   {&data->GetRRPeriod_S(), &hrv->GetWholeSeries()[RR_S]},
        {&data->GetRRPeriod_V(), &hrv->GetWholeSeries()[RR_V]},   {&data->GetRRDiff_N(), &hrv->GetWholeSeries()[DIFF_N]},
        {&data->GetRRDiff_S(), &hrv->GetWholeSeries()[DIFF_S]},   {&data->GetRRDiff_V(), &hrv->GetWholeSeries()[DIFF_V]},
        {&data->GetSrtRRPeriod_N(), &hrv->GetSrtSeries()[RR_N]},  {&data->GetSrtRRDiff_V(), &hrv->GetSrtSeries()[DIFF_V]},
        {&data->GetDayRRPeriod_S(), &hrv->GetDaySeries()[RR_S]},  {&data->GetDayRRDiff_N(), &hrv->GetDaySeries()[DIFF_N]},
        {&data->GetNightRRPeriod_V(), &hrv->GetNightSeries()[RR_V]},
        {&data->GetNightRRDiff_S(), &hrv->GetNightSeries()[DIFF_S]},
    };
    // Addresses are compared, not contents: a copy, or the series of another period or beat class,
    // would fail even when both are empty.
    for (size_t i = 0; i < std::size(series); ++i)
        EXPECT_EQ(series[i].first, series[i].second) << i;
    const std::pair<HolterHistogram*, HolterHistogram*> histograms[] = {
        {&data->GetNNIntvalData(), &hrv->GetMapNNPeriod()},         {&data->GetNNDiffirenceData(), &hrv->GetMapNNDiff()},
        {&data->GetSrtNNIntvalData(), &hrv->GetMapSrtNNPeriod()},   {&data->GetSrtNNDiffirenceData(), &hrv->GetMapSrtNNDiff()},
        {&data->GetDayNNIntvalData(), &hrv->GetMapDayNNPeriod()},   {&data->GetDayNNDiffirenceData(), &hrv->GetMapDayNNDiff()},
        {&data->GetNightNNIntvalData(), &hrv->GetMapNightNNPeriod()},
        {&data->GetNightNNDiffirenceData(), &hrv->GetMapNightNNDiff()},
    };
    for (size_t i = 0; i < std::size(histograms); ++i)
        EXPECT_EQ(histograms[i].first, histograms[i].second) << i;
    EXPECT_EQ(data->GetTotalResult(), &hrv->GetTotalResult());
    EXPECT_EQ(data->GetDayResult(), &hrv->GetDayResult());
    EXPECT_EQ(data->GetNightResult(), &hrv->GetNightResult());

    // The tables are the manager's tables of the same name (the window form of the frequency
    // domain is its short-term table, the nonlinear table its GetNonLinear).
    std::vector<std::string> mine, theirs, mine2, theirs2;
    data->GetTimeDomain(mine, 0);
    hrv->GetTimeDomain(theirs, 0);
    EXPECT_EQ(mine, theirs);
    // Both lists are emptied between tables, so that rows from the table before cannot take part
    // in the next comparison.
    mine.clear(), theirs.clear();
    data->GetFreqDomain(mine, mine2, 0);
    hrv->GetShortFreqDomain(theirs, theirs2, 0);
    EXPECT_EQ(mine, theirs);
    EXPECT_EQ(mine2, theirs2);
    mine.clear(), theirs.clear();
    data->GetNonlinearParam(mine, 0);
    hrv->GetNonLinear(theirs, 0);
    EXPECT_EQ(mine, theirs);
    mine.clear(), theirs.clear();
    data->GetFreqDomain(mine);
    hrv->GetFreqDomain(theirs);
    EXPECT_EQ(mine, theirs);
    mine.clear(), theirs.clear();
    data->GetSleepParam(mine);
    hrv->GetSleepParam(theirs);
    EXPECT_EQ(mine, theirs);
    // The flag starts as true, so finding it false proves that the call set it. An index outside
    // the results, 5 here and -1 below, gives a null pointer.
    bool valid = true;
    EXPECT_EQ(data->GetFredomainResult(valid, 5), nullptr);
    EXPECT_FALSE(valid);
    valid = true;
    EXPECT_EQ(data->GetNonlinearData(valid, -1), nullptr);
    EXPECT_FALSE(valid);
}

// The report's save job reads print strips on a pool thread while the wave pages read through
// the process's recording reader on the GUI thread, bound to whatever they show: the strips
// stay those of the open case.
TEST_F(Provider, PrintStripsOnAnotherThreadAreNotDisturbedByTheWavePages)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Writes a three-channel recording in a folder of its own name and returns its path. A sample
    // is offset + (f % 1000) * 3 + c, at most 2999 above the offset, so recordings with offsets 0
    // and 10000 have no value in common and both fit 16 bits.
    const auto write = [&](const char* name, int offset) {
        const std::filesystem::path folder = root.filePath(QString::fromLatin1(name)).toStdString();
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (std::string(name) + ".dat")).string();
        std::vector<int16_t> samples;
        for (int f = 0; f < 2048; ++f)
            for (int c = 0; c < 3; ++c)
                samples.push_back(static_cast<int16_t>(offset + (f % 1000) * 3 + c));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return path;
    };
    const std::string open = write("Open", 0);
    const std::string shown = write("Shown", 10000);
    SFilterCfg filter;
    filter.LowPassFilter = 0;
    CEnvSingleton::Instance()->SetFilterCfg(filter);
    OpenCase(1, open);

    // The thread counts its mismatches here and the test judges the number after the join, so no
    // check is made off the main thread.
    std::atomic<int> wrong{0};
    std::atomic<bool> done{false};
    std::thread save([&] {
        for (int round = 0; round < 300; ++round) {
            std::vector<tagWaveData> strip(500);
            std::vector<tagWaveData*> strips = {strip.data()};
            std::vector<int16_t> maxima, minima;
            data->GetPrintData(strips, maxima, minima, {WAVE_I}, 100, 500);
            for (int j = 0; j < 500; ++j)
                if (strip[j].Value != ((100 + j) % 1000) * 3)
                    ++wrong;
        }
        // Set after the last round, so the wave page loop keeps reading for as long as strips are
        // being read.
        done = true;
    });
    // The wave pages: the process's reader bound to another recording, reading all the while.
    CHolterRecordingBase other(shown, true);
    SWaveInfo wave{0, 1.0f, 128, 25.0f, 3};
    CHolterEcgRecordReader& pages = CHolterEcgRecordReader::Instance();
    while (!done) {
        // The binding is set again in each round, so the shared reader changes state repeatedly
        // while the other thread reads. Strips read through this reader would pick up the other
        // recording.
        pages.SetFileInterface(&other);
        pages.SetWaveInfo(wave);
        pages.SetQRSResultPtr(CHolterDataManager::GetInstance()->GetQrsRst());
        std::vector<tagWaveData> strip(500);
        std::vector<tagWaveData*> strips = {strip.data()};
        std::vector<int16_t> maxima, minima;
        pages.ReadPrintWaveData(strips, maxima, minima, {WAVE_I}, 0, 500, false);
    }
    // The shared reader outlives this test, so it must let go of the local recording before that
    // is destroyed.
    pages.SetFileInterface(nullptr);
    // The thread uses local variables by reference and must end before they go out of scope; the
    // count is final only after this.
    save.join();
    EXPECT_EQ(wrong.load(), 0);
}
