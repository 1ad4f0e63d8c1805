// The HRV text tables: labels by number from the language file, numbers with a decimal point,
// the window times, the sleep-risk values and marks with their thresholds, the hours of a
// multi-day recording and the day/night QTc difference.
#include <HolterEngine/HolterHRVDataManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVStatistics.h>

#include <HolterBase/LanguageLocale.h>

#include "HrvTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using enginetest::kHour;
using Table = std::vector<std::string>;

// Fixture for the text tables. The stores behind them are singletons that outlive a test, so each
// test starts and ends with Clear, and runs with a day window of 08:00 to 22:00 and a 256 Hz case
// that begins at 10:02.
class HrvTextsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A language file whose text number n reads "Ln"; number 0 carries the two times.
        const fs::path folder = fs::path(std::getenv("XDG_DATA_HOME")) / "hrv-language";
        fs::create_directories(folder);
        std::ofstream ini(folder / "hrv.ini");
        // Text numbers in the file are 12568 plus the number the tests use, so L1 is IDS12569. The
        // text at 12568 itself is a format with two %s for the begin and end of a window.
        ini << "[Setting]\nLanguage=0\n[String]\nIDS12568=Window %s~%s\n";
        for (int n = 1; n <= 94; ++n)
            ini << "IDS" << 12568 + n << "=L" << n << "\n";
        // Closed before the folder is registered, so the buffered text is on disk when the
        // language is loaded.
        ini.close();
        CLanguageLocale::GetInstance()->AddCatalogLookupPath(folder.string());
        CLanguageLocale::GetInstance()->SetLanguage(0);
    }
    void SetUp() override
    {
        enginetest::SetDayWindow(28800000, 79200000);
        // Two minutes past the hour, so a window time shows that windows are counted from the
        // start of the recording and not from full clock hours.
        enginetest::OpenHrvCase(256, 10 * kHour + 2 * 60000);
        Clear();
    }
    void TearDown() override
    {
        Clear();
        enginetest::CloseHrvCase();
    }
    // Resets what the tables read: the overview, the short-term results, the beats and the three
    // mean records. The long-term day and night vectors are missing here because SetDayNight
    // empties them itself.
    static void Clear()
    {
        CHolterDataManager* store = CHolterDataManager::GetInstance();
        *store->GetOverViewInfo() = SOverViewInfo{};
        store->GetHRVRst()->Clear();
        store->GetQrsRst()->Clear();
        std::memset(&Data().GetDayResult(), 0, sizeof(HHRV_Out_Parameter));
        std::memset(&Data().GetNightResult(), 0, sizeof(HHRV_Out_Parameter));
        std::memset(&Data().GetTotalResult(), 0, sizeof(HHRV_Out_Parameter));
    }
    static CHolterHRVDataManager& Data() { return *CHolterHRVDataManager::GetInstance(); }
    static SOverViewInfo& Overview() { return *CHolterDataManager::GetInstance()->GetOverViewInfo(); }
    // Puts day and night long-term values into the overview the way the statistics step does.
    static void SetDayNight(float daySDNN, float nightSDNN)
    {
        CHolterDataManager* store = CHolterDataManager::GetInstance();
        store->GetHRVDayTimeRst()->Clear();
        store->GetHRVNeightTimeRst()->Clear();
        // The fields used are SDNN, RMSSD (third) and SDNN index (fourth). Only SDNN varies; the
        // fixed values give day minus night differences of 40 - 50 = -10 and 70 - 95 = -25.
        store->GetHRVDayTimeRst()->Add(HCCHRV_Out_Parameter{daySDNN, 0, 40, 70, 0, 0, 0, 0});
        store->GetHRVNeightTimeRst()->Add(HCCHRV_Out_Parameter{nightSDNN, 0, 50, 95, 0, 0, 0, 0});
        CHolterHRVStatistics statistics;
        statistics.InitParam();
        statistics.ExecuteStatistics();
        // Emptied again once the statistics step has copied the values, so a table that shows them
        // afterwards must have taken them from the overview.
        store->GetHRVDayTimeRst()->Clear();
        store->GetHRVNeightTimeRst()->Clear();
    }
    // The sleep-risk table cut into its columns: labels, thresholds, values, marks (18 each).
    struct Risk {
        Table labels, thresholds, values, marks;
    };
    // The table is one flat list of 77 cells: 2 heading cells, then 18 labels, and after that a
    // heading cell before each of the 18 thresholds, values and marks. The heading over the marks
    // is empty.
    static Risk SleepRisk()
    {
        Table t;
        EXPECT_EQ(Data().GetSleepParam(t), 0);
        Risk r;
        EXPECT_EQ(t.size(), 2u + 4 * 18 + 3);
        // EXPECT_EQ only records the failure, and ASSERT_EQ cannot be used in a function that
        // returns a value. The explicit return keeps the iterators below inside the table.
        if (t.size() != 2u + 4 * 18 + 3)
            return r;
        EXPECT_EQ(t[0], "L1");
        EXPECT_EQ(t[1], "L73");
        r.labels.assign(t.begin() + 2, t.begin() + 20);
        EXPECT_EQ(t[20], "L90");
        r.thresholds.assign(t.begin() + 21, t.begin() + 39);
        EXPECT_EQ(t[39], "L91");
        r.values.assign(t.begin() + 40, t.begin() + 58);
        EXPECT_EQ(t[58], "");
        r.marks.assign(t.begin() + 59, t.end());
        return r;
    }
    // Finds a row by its label, because label numbers do not follow the row order: L92 is the
    // fourth row and L93 the sixteenth. The four columns run in parallel, so the index fits each
    // of them.
    static int Row(const Risk& r, int label)
    {
        for (size_t i = 0; i < r.labels.size(); ++i)
            if (r.labels[i] == "L" + std::to_string(label))
                return static_cast<int>(i);
        ADD_FAILURE() << "no row " << label;
        return 0;
    }
};

}  // namespace

TEST_F(HrvTextsTest, SleepRiskValuesMarksAndThresholds)
{
    SetDayNight(95, 110);
    Overview().MeanHR = 72;
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    Data().GetDayResult().Fredomain.Welch.LFnorm = 80;
    Data().GetNightResult().Fredomain.Welch.LFnorm = 9.5f;
    Data().GetDayResult().Fredomain.AR.LF_HF = 1.5f;
    Data().GetNightResult().Fredomain.AR.LF_HF = 1.0f;
    struct Case {
        int ventricular;
        const char* perHour;
        const char* mark;
    };
    // A one-day recording of 86400 s: 24 hours.
    const Case cases[] = {{180, "7.50", "√"}, {240, "10.00", "√"}, {300, "12.50", ""}};
    for (const Case& c : cases) {
        Overview().VentricularBeats = c.ventricular;
        const Risk r = SleepRisk();
        EXPECT_EQ(r.values[Row(r, 93)], c.perHour);
        EXPECT_EQ(r.marks[Row(r, 93)], c.mark);
    }
    const Risk r = SleepRisk();
    const Table labels{"L74", "L75", "L76", "L92", "L77", "L78", "L79", "L80", "L81",
                       "L82", "L83", "L84", "L85", "L86", "L87", "L93", "L88", "L89"};
    EXPECT_EQ(r.labels, labels);
    // Display text only. In the rows checked below, a value gets its mark when it is at or below
    // the number shown, whatever sign the text carries.
    const Table thresholds{"",      "",      ">-11",  ">-20",  ">-13",  ">-500", ">-500", ">-400", ">-400",
                           ">70%", ">70%", "-70",   "-70",   ">0.5",  ">0.5",  ">10/hour", ">-20ms", ">72bpm"};
    EXPECT_EQ(r.thresholds, thresholds);
    // Day SDNN 95, night 110: -15 is at most -11, marked. SDNN index 70 - 95 = -25: marked;
    // RMSSD 40 - 50 = -10: not at most -13.
    EXPECT_EQ(r.values[Row(r, 76)], "-15.00");
    EXPECT_EQ(r.marks[Row(r, 76)], "√");
    EXPECT_EQ(r.values[Row(r, 92)], "-25.00");
    EXPECT_EQ(r.marks[Row(r, 92)], "√");
    EXPECT_EQ(r.values[Row(r, 77)], "-10.00");
    EXPECT_EQ(r.marks[Row(r, 77)], "");
    // Welch LFnorm, 80 - 9.5 = 70.5, just above the limit of 70 and so without a mark.
    EXPECT_EQ(r.values[Row(r, 82)], "70.50");
    EXPECT_EQ(r.marks[Row(r, 82)], "");
    // AR LF/HF, 1.5 - 1.0 = 0.5. Both inputs are exact in binary, so the difference lies precisely
    // on the limit, and that still earns the mark.
    EXPECT_EQ(r.values[Row(r, 87)], "0.50");
    EXPECT_EQ(r.marks[Row(r, 87)], "√");
    // The mean heart rate is printed without decimals and is equal to its limit, which counts as
    // reached.
    EXPECT_EQ(r.values[Row(r, 89)], "72");
    EXPECT_EQ(r.marks[Row(r, 89)], "√");
    // A row with no threshold: value and mark stay empty as well.
    EXPECT_EQ(r.values[Row(r, 74)], "");
    EXPECT_EQ(r.marks[Row(r, 74)], "");
    // No beats: QTc difference 0, at most -20 it is not.
    EXPECT_EQ(r.values[Row(r, 88)], "0");
    EXPECT_EQ(r.marks[Row(r, 88)], "");
}

TEST_F(HrvTextsTest, HoursOfTheRecordedDay)
{
    struct Case {
        int dayCount;
        int length;
        const char* path;
        int hours;
    };
    // Hours are rounded up: 3601 s give 2, 50000 s (13.9 h) give 14. In a recording of several
    // days the number after the underscore in the file name is the day: day 2 of 3 counts as a
    // full 24 hours, and only the last day uses the length. The underscore in the folder a_1 is
    // ignored, a missing extension does no harm, and a name with no plain number, such as x_ or
    // x_3b, gives 24.
    const Case cases[] = {
        {1, 86400, "/c/x.dat", 24},      {1, 3601, "/c/x.dat", 2},       {1, 0, "/c/x.dat", 0},
        {3, 50000, "/c/x_2.dat", 24},    {3, 50000, "/c/x_3.dat", 14},   {2, 7200, "/c/a_1/x_2.dat", 2},
        {3, 50000, "/c/x_.dat", 24},     {3, 50000, "/c/x_3", 14},       {3, 50000, "/c/x_3b.dat", 24},
    };
    for (const Case& c : cases) {
        SDiagnosisInfo info;
        info.DayCount = c.dayCount;
        info.Record.TimeLenth = c.length;
        info.Record.DataFilePath = c.path;
        EXPECT_EQ(CHolterHRVDataManager::RecordingHours(info), c.hours) << c.path << " " << c.length;
    }
    // A recording without a length shows no rate rather than a division by zero.
    enginetest::OpenHrvCase(256, 10 * kHour, 0);
    Overview().VentricularBeats = 50;
    const Risk r = SleepRisk();
    EXPECT_EQ(r.values[Row(r, 93)], "0.00");
}

TEST_F(HrvTextsTest, QTcDifferenceOfDayAndNight)
{
    struct Case {
        std::vector<std::pair<int64_t, int>> beats;  // clock offset from 10:02 in ms, QTc
        int difference;
    };
    // 10:02 is day; 12 hours on (22:02) is night.
    const Case cases[] = {
        {{{12 * kHour, 400}, {12 * kHour + 1000, 420}}, -410},
        {{{0, 400}, {1000, 421}}, 410},
        {{{0, 400}, {1000, 421}, {12 * kHour, 300}}, 110},
        {{}, 0},
    };
    for (const Case& c : cases) {
        CHolterDataManager::GetInstance()->GetQrsRst()->Clear();
        for (const auto& [offset, qtc] : c.beats) {
            tagDecResult beat;
            // Milliseconds to samples at 256 Hz. The product is formed in 64 bits, since 12 hours
            // times 256 is about 11 billion; the quotient, 11059200, fits an int again.
            beat.R = static_cast<int>(offset * 256 / 1000);
            beat.QTc = qtc;
            CHolterDataManager::GetInstance()->GetQrsRst()->AddKey(beat.R, beat);
        }
        EXPECT_EQ(Data().CalcQTcDiffDayNight(), c.difference);
    }
}

TEST_F(HrvTextsTest, WindowTimesAndTheTimeDomainTables)
{
    std::string text;
    // Window 3 starts 3 * 5 = 15 minutes after 10:02.
    Data().FormatIndexTime(text, 3);
    EXPECT_EQ(text, "Window 10:17~10:22");

    Table none;
    EXPECT_EQ(Data().GetTimeDomain(none, -1), 1);  // no short-term results
    EXPECT_TRUE(none.empty());

    HHRV_Out_Parameter r{};
    r.Timedomain = {812.3f, 50.5f, 73.9f, 30.2f, 20.0f, 17, 4.25f, 12.0f, 200};
    r.Nonlinear.RQA_Lmax = 9;
    r.Nonlinear.ApEn = 1.005f;
    // An empty record fills window 0, so the one with values is window 1, from 10:07 to 10:12.
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(HHRV_Out_Parameter{});
    CHolterDataManager::GetInstance()->GetHRVRst()->Add(r);
    // Numbers keep their decimal point under a locale whose separator is a comma.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string the returned pointer refers
    // to.
    const std::string saved = previous != nullptr ? previous : "C";
    // The locale may not be installed on the machine. The test then still runs under the current
    // one, and the failure text tells which case it was.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    Table t;
    EXPECT_EQ(Data().GetTimeDomain(t, 1), 0);
    // Restored before the comparison, so the comma does not leak into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    const Table expected{"Window 10:07~10:12", "L2", "L3", "L4",                    //
                         "L5",  "812.30", "L6",  "L7",  "50.50", "L6",  "L8",  "73.90", "L9",
                         "L10", "30.20",  "L6",  "L11", "20.00", "L6",  "L12", "17",    "L13",
                         "L14", "4.25",   "(%)", "L15", "12.00", "",    "L16", "200",   "L6"};
    EXPECT_EQ(t, expected) << (comma ? "with a comma locale" : "C locale only");
    const size_t cells = t.size();
    // Window 2 is past the two stored records: the call returns 1 and leaves the filled table as
    // it was.
    EXPECT_EQ(Data().GetTimeDomain(t, 2), 1);
    EXPECT_EQ(t.size(), cells);

    // The whole recording from the overview: mean NN from the mean heart rate.
    Overview().MeanHR = 75;
    SetDayNight(95, 110);
    Table whole;
    EXPECT_EQ(Data().GetTimeDomain(whole, -1), 0);
    // Four heading cells and nine rows of label, value and unit, as for a single window, but heart
    // rate comes first here, and mean NN second as 60000 / 75 = 800. The fifth row carries L94, a
    // label the window table does not have.
    ASSERT_EQ(whole.size(), 4u + 9 * 3);
    EXPECT_EQ(whole[4], "L8");
    EXPECT_EQ(whole[5], "75.00");
    EXPECT_EQ(whole[8], "800.00");
    EXPECT_EQ(whole[16], "L94");

    Table nonlinear;
    EXPECT_EQ(Data().GetNonLinear(nonlinear, 1), 0);
    ASSERT_EQ(nonlinear.size(), 11u + 9 + 4);
    EXPECT_EQ(nonlinear[1], "L26");
    EXPECT_EQ(nonlinear[12], "9");
    EXPECT_EQ(nonlinear[17], "1.00");  // ApEn 1.005 as a float rounds down
    EXPECT_EQ(Data().GetNonLinear(nonlinear, 2), 1);
    // Unlike the time-domain table, this one has no form for the whole recording, so -1 is refused
    // even though the overview is filled.
    EXPECT_EQ(Data().GetNonLinear(nonlinear, -1), 1);

    Table welch, ar;
    // An index without a record gives -1 here, where the other tables return 1.
    EXPECT_EQ(Data().GetShortFreqDomain(welch, ar, 5), -1);
    // Window 0 holds only zeros and still gets its full table.
    EXPECT_EQ(Data().GetShortFreqDomain(welch, ar, 0), 0);
    EXPECT_EQ(welch.size(), 1u + 7 + 7 + 7);
    EXPECT_EQ(ar[1], "L22");
    EXPECT_EQ(ar.back(), "(%)");
}

TEST_F(HrvTextsTest, DayNightTablesAndTheLongTermRecord)
{
    Data().GetDayResult().Timedomain.SDNN = 100;
    Data().GetNightResult().Timedomain.SDNN = 120.5f;
    Data().GetDayResult().Timedomain.NN50 = 300;
    Data().GetNightResult().Fredomain.AR.HFnorm = 55;
    Table time, freq;
    EXPECT_EQ(Data().GetSleepParam(time, freq), 0);
    // One heading cell, 11 labels and 11 units, then three blocks of 12 cells for day, night and
    // difference. Each block is a heading and 11 values, so they start at 23, 35 and 47, and SDNN
    // is the second value in each.
    ASSERT_EQ(time.size(), 1u + 11 + 11 + 3 * 12);
    EXPECT_EQ(time[1], "L5");
    EXPECT_EQ(time[12], "L6");
    EXPECT_EQ(time[23], "L42");
    EXPECT_EQ(time[25], "100.00");   // day SDNN
    EXPECT_EQ(time[28], "300.00");   // day NN50
    EXPECT_EQ(time[35], "L43");
    EXPECT_EQ(time[37], "120.50");
    EXPECT_EQ(time[47], "L44");
    // Day minus night: 100 - 120.5.
    EXPECT_EQ(time[49], "-20.50");
    ASSERT_EQ(freq.size(), time.size());
    // The last cell is the difference of AR HFnorm, which was set for the night only: 0 - 55.
    EXPECT_EQ(freq.back(), "-55.00");

    // Mean NN is 60000 divided by the heart rate. A rate of 0 must give 0 instead of a division by
    // zero, and 60 gives 1000 ms.
    Overview().MeanHR = 0;
    SetDayNight(95, 110);
    HHRV_LongTime_Param param;
    Data().GetLongHRVParam(param);
    EXPECT_EQ(param.MeanNN, 0.0f);
    Overview().MeanHR = 60;
    Data().GetLongHRVParam(param);
    EXPECT_EQ(param.MeanNN, 1000.0f);
}
