// The older build's report values against the newer report's on the 24-hour recording of the test
// tree (MIT-BIH 100 and 208 in turn, stored form): the day is analysed by the newer full analysis
// (AnalyseAll) and its beats handed to the older controller, whose heart-rate tables and overview
// record are built from them; the older accessor's summary texts and hourly columns are read as
// the pages read them and compared with the newer report's fields and hourly columns.
#include "DayLongCaseFixture.h"

#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReport/DataManager.h>
#include <HolterView/ConclusionTemplate.h>
#include <LongTermTestLanguage.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of a summary text.
std::vector<std::string> PrintLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line, '\n');)
        lines.push_back(line);
    return lines;
}

// The leading number of a line ("125620", "87(0.07%)", "72/08:26:35").
long long PrintNumber(const std::string& line)
{
    return std::strtoll(line.c_str(), nullptr, 10);
}

long long FieldNumber(const holter_view::SReportFieldData& data, int field)
{
    return std::strtoll(holter_view::ReportFieldValue(data, field).c_str(), nullptr, 10);
}

// "HH:MM:SS" in seconds.
long long PrintSeconds(const std::string& text)
{
    int h = 0, m = 0, sec = 0;
    return std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &sec) == 3 ? h * 3600LL + m * 60 + sec : -1;
}

class PrintAgainstNewer : public realcase::DayLongCase {};


// The older accessor's summary numbers and hourly columns against the newer report's, the older
// controller holding the newer analysis's beats (`fullRun` false) or its own full run's.
void CompareWithTheNewerReport(bool fullRun)
{
    const holter_view::SReportFieldData fields = holter_view::ReadReportFieldData();

    // The newer analysis's beats in the older controller, with the case's recording and begin.
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo wave;
    wave.SampleRate = static_cast<int16_t>(info.Record.SampleRate);
    wave.LeadType = static_cast<int16_t>(info.Record.LeadType);
    controller->SetWaveInfo(wave);
    controller->SetWavePath(info.Record.DataFilePath);
    controller->SetBeginTime(CVelmoraDateTime(info.Record.BeginRecordTime, 0));
    if (fullRun) {
        // The full run ends with the event analysis, the hourly table and the overview.
        ASSERT_EQ(controller->AnalysisAll(), 0);
    } else {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        CHolterMapData<tagDecResult>* engine = CHolterDataManager::GetInstance()->GetQrsRst();
        for (int i = 0; i < engine->GetSize(); ++i) {
            tagDecResult* beat = nullptr;
            if (engine->GetAt(i, nullptr, &beat) && beat != nullptr)
                beats[beat->R] = classic::FromEngineBeat(*beat);
        }
        ASSERT_GT(beats.size(), 80000u);
    }
    if (!fullRun) {
        controller->CalcHR();
        controller->AnalysisEvent();
        controller->CalcOverView();
    }

    // Installed as the older module's entry object installs it (and taken away at the end).
    report_data::SetAccessor(classic::CDataManager::GetInstance());
    struct NewerAgain {
        ~NewerAgain() { report_data::SetAccessor(nullptr); }
    } newerAgain;
    IHolterReportData* older = report_data::Accessor();
    ASSERT_EQ(older, classic::CDataManager::GetInstance());
    std::vector<std::string> texts;
    older->GetAnalyseRet(texts);
    ASSERT_EQ(texts.size(), 6u);
    const std::vector<std::string> t1 = PrintLines(texts[0]);
    const std::vector<std::string> t2 = PrintLines(texts[1]);
    const std::vector<std::string> t5 = PrintLines(texts[4]);
    const std::vector<std::string> t6 = PrintLines(texts[5]);
    ASSERT_EQ(t1.size(), 7u);
    ASSERT_EQ(t2.size(), 9u);
    ASSERT_EQ(t5.size(), 8u);
    ASSERT_EQ(t6.size(), 7u);

    // The older full run's artefacts: the beats the detector leaves unclassified (class 8: the
    // beats filled into a gap of the analysed lead from the other lead's detection) are stored
    // by the older run with the detector's class unmapped, and 8 is the older artefact class;
    // the newer analysis maps 8 to its unclassified type X and counts them. Every other beat is
    // where the newer analysis has it.
    long long olderArtefacts = 0;
    if (fullRun) {
        std::map<int, int> newerTypes;
        CHolterMapData<tagDecResult>* engine = CHolterDataManager::GetInstance()->GetQrsRst();
        for (int i = 0; i < engine->GetSize(); ++i) {
            tagDecResult* beat = nullptr;
            if (engine->GetAt(i, nullptr, &beat) && beat != nullptr)
                newerTypes[beat->R] = beat->TemplateType;
        }
        CAutoLock lock(controller->GetDecResultLock());
        const classic::BeatMap& beats = controller->GetMapDecResult();
        EXPECT_EQ(beats.size(), newerTypes.size());
        long long elsewhere = 0, artefactsNotX = 0;
        for (const auto& [r, beat] : beats) {
            const auto found = newerTypes.find(r);
            elsewhere += found == newerTypes.end();
            if (beat.TemplateType == classic::TEMPLATE_A) {
                ++olderArtefacts;
                artefactsNotX += found == newerTypes.end() || found->second != TEMPLATE_X;
            }
        }
        EXPECT_EQ(elsewhere, 0) << "older beats where the newer analysis has none";
        EXPECT_EQ(artefactsNotX, 0) << "older artefacts the newer analysis does not leave unclassified";
        std::printf("older full run: %lld artefacts, all unclassified (X) in the newer analysis\n", olderArtefacts);
    }

    // The same quantities: (what, older text number, newer field number). The older full run's
    // beat count is held as the newer count less those artefacts. The newer overview leaves the
    // slowest and fastest minute (fields 31, 33) 0: those rows are listed, not held.
    struct Quantity {
        const char* what;
        long long older;
        long long newer;
        bool equal;  // held equal; the others are listed
    };
    const std::vector<Quantity> quantities = {
        {"beats (text 1 / field 21) + older artefacts", PrintNumber(t1[0]) + olderArtefacts, FieldNumber(fields, 21),
         true},
        {"V beats (text 1 / field 43)", PrintNumber(t1[2]), FieldNumber(fields, 43), true},
        {"S beats (text 1 / field 66)", PrintNumber(t1[3]), FieldNumber(fields, 66), true},
        {"BBB beats (text 1 / field 24)", PrintNumber(t1[4]), FieldNumber(fields, 24), true},
        {"aberrant beats (text 1 / field 22)", PrintNumber(t1[5]), FieldNumber(fields, 22), true},
        {"mean HR (text 2 / field 26)", PrintNumber(t2[0]), FieldNumber(fields, 26), true},
        {"slowest HR event (text 2 / field 27)", PrintNumber(t2[1]), FieldNumber(fields, 27), true},
        {"fastest HR event (text 2 / field 29)", PrintNumber(t2[2]), FieldNumber(fields, 29), true},
        {"slowest minute (text 2 / field 31)", PrintNumber(t2[3]), FieldNumber(fields, 31), false},
        {"fastest minute (text 2 / field 33)", PrintNumber(t2[4]), FieldNumber(fields, 33), false},
        {"longest NN ms (text 2 / field 35)", PrintNumber(t2[7]), FieldNumber(fields, 35), true},
        {"events 10 (text 5 / field 48)", PrintNumber(t5[0]), FieldNumber(fields, 48), true},
        {"events 11 (text 5 / field 49)", PrintNumber(t5[1]), FieldNumber(fields, 49), true},
        {"events 13 (text 5 / field 50)", PrintNumber(t5[2]), FieldNumber(fields, 50), true},
        {"events 14 (text 5 / field 52)", PrintNumber(t5[3]), FieldNumber(fields, 52), true},
        {"events 12 (text 5 / field 56)", PrintNumber(t5[4]), FieldNumber(fields, 56), true},
        {"events 1 (text 6 / field 71)", PrintNumber(t6[0]), FieldNumber(fields, 71), true},
        {"events 2 (text 6 / field 72)", PrintNumber(t6[1]), FieldNumber(fields, 72), true},
        {"events 3 (text 6 / field 73)", PrintNumber(t6[2]), FieldNumber(fields, 73), true},
        {"events 4 (text 6 / field 75)", PrintNumber(t6[3]), FieldNumber(fields, 75), true},
        {"AF time (text 6 / field 89, s)", PrintSeconds(t6[6]), FieldNumber(fields, 89), true},
    };
    for (const Quantity& q : quantities) {
        std::printf("%-40s older %10lld  newer %10lld%s\n", q.what, q.older, q.newer, q.older == q.newer ? "" : "  differs");
        if (q.equal) {
            EXPECT_EQ(q.older, q.newer) << q.what << (fullRun ? " (older full run)" : " (newer beats)");
        }
    }
    EXPECT_GT(PrintNumber(t1[0]), 80000);
    std::printf("older text 6: %s\n", texts[5].c_str());

    // The hourly columns: beats (field 1) and mean rates (field 14) of each hour and the total.
    std::vector<std::string> olderBeats, newerBeats, olderRates, newerRates, olderIntervals, newerIntervals;
    ASSERT_EQ(older->GetHourData(olderBeats, 1, 1, false), 0);
    ASSERT_EQ(::CDataManager::GetInstance()->GetHourData(newerBeats, 1, 1, false), 0);
    ASSERT_EQ(older->GetHourData(olderRates, 14, olderIntervals), 0);
    ASSERT_EQ(::CDataManager::GetInstance()->GetHourData(newerRates, 14, newerIntervals), 0);
    std::printf("hours: older %zu, newer %zu\n", olderBeats.size() - 1, newerBeats.size() - 1);
    size_t beatRowsDiffer = 0, rateRowsDiffer = 0;
    for (size_t h = 0; h < std::max(olderBeats.size(), newerBeats.size()); ++h) {
        const std::string ob = h < olderBeats.size() ? olderBeats[h] : "-";
        const std::string nb = h < newerBeats.size() ? newerBeats[h] : "-";
        const std::string orr = h < olderRates.size() ? olderRates[h] : "-";
        const std::string nr = h < newerRates.size() ? newerRates[h] : "-";
        beatRowsDiffer += ob != nb;
        rateRowsDiffer += orr != nr;
        std::printf("  row %2zu beats %6s / %6s  mean HR %4s / %4s\n", h, ob.c_str(), nb.c_str(), orr.c_str(), nr.c_str());
    }
    if (!fullRun) {
        EXPECT_EQ(olderBeats, newerBeats) << "the beats of each hour";
    } else {
        // The older run's artefacts above (132 of the day's 125620, about 6 an hour): the
        // hours' beats are held within 1 %, their total as the newer total less the artefacts.
        ASSERT_EQ(olderBeats.size(), newerBeats.size());
        EXPECT_EQ(PrintNumber(olderBeats.back()) + olderArtefacts, PrintNumber(newerBeats.back()));
        for (size_t h = 0; h < olderBeats.size(); ++h)
            EXPECT_NEAR(PrintNumber(olderBeats[h]), PrintNumber(newerBeats[h]), PrintNumber(newerBeats[h]) / 100.0)
                << "row " << h;
    }
    EXPECT_EQ(olderRates, newerRates) << "the mean rate of each hour";
    EXPECT_EQ(olderIntervals, newerIntervals);
    std::printf("rows differing: beats %zu, mean HR %zu\n", beatRowsDiffer, rateRowsDiffer);
}

}  // namespace

TEST_F(PrintAgainstNewer, SummaryNumbersAndHourlyColumnsOfTheNewerBeats)
{
    ASSERT_TRUE(holtertest::UseShippedLanguage());
    ASSERT_NO_FATAL_FAILURE(OpenAnalysedDay());
    CompareWithTheNewerReport(false);
}

TEST_F(PrintAgainstNewer, SummaryNumbersAndHourlyColumnsOfTheOlderFullRun)
{
    ASSERT_TRUE(holtertest::UseShippedLanguage());
    ASSERT_NO_FATAL_FAILURE(OpenAnalysedDay());
    CompareWithTheNewerReport(true);
}
