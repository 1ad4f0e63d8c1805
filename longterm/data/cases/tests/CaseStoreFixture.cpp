/*
 * Gives the database tests a fresh start and an independent view of what was stored. SetUp deletes
 * the old database and opens the store library, after which NewStore can create store objects from
 * it. Sql looks at the same file through an outside tool, so a test can compare the stored form
 * with what the code under test reads back. SampleCase supplies the input for such round trips,
 * and Text turns the fixed UTF-16 fields into strings that can be compared.
 */
#include "CaseStoreFixture.h"

#include <HolterBase/VelmoraDateTime.h>

#include <platform/Folders.h>
#include <platform/Text.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace casetest {

void CaseStore::SetUp()
{
    std::error_code error;
    // remove_all also clears a folder standing at this path, which one test creates on purpose.
    // The error_code form keeps a failed removal from throwing.
    std::filesystem::remove_all(DatabasePath(), error);
    ASSERT_TRUE(library_.Open("LocalStore")) << library_.LastError();
}

std::filesystem::path CaseStore::DatabasePath()
{
    return platform::DataFolder() / "TavrinDB.db";
}

StorePtr CaseStore::NewStore()
{
    auto factory = library_.Function<GetDbCtrlFn>("GetDbCtrl");
    return StorePtr(factory != nullptr ? factory() : nullptr);
}

std::string CaseStore::Sql(const std::string& sql)
{
    const std::filesystem::path script = platform::DataFolder() / "query.sql";
    {
        // The inner scope closes the stream, and so flushes the statement to disk, before the tool
        // reads the script.
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out << sql << '\n';
    }
    // Paths of the private test folder hold no quote.
    const std::string command = "sqlite3 -readonly -batch -noheader '" + DatabasePath().string() + "' < '" +
                                script.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk;
        std::size_t n = 0;
        while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
            output.append(chunk.data(), n);
        ::pclose(pipe);
    }
    // One line break is dropped; those between rows stay, so several rows compare as "a\nb".
    if (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

SDiagnosisInfo SampleCase(const std::string& name)
{
    // The ids and CaseId keep their unset defaults, so the first save of a sample creates a new
    // examination. AnalysisTime and PrintTime are also left alone; tests that need them set them.
    SDiagnosisInfo d;
    d.PatientNo = "H-2024-17";
    d.Patient.Name = name;
    d.Patient.Sex = 1;
    d.Patient.Age = 63;
    d.Patient.Birthdate = CVelmoraDateTime::StringToTime("1961-05-04 00:00:00");
    d.Patient.Height = 172;
    d.Patient.Weight = 81;
    d.Patient.HeightUnit = 1;
    d.Patient.WeightUnit = 2;
    d.ReportDoctor.DoctorName = "Dr Wang";
    d.AdviceDoctor.DoctorName = "Dr Li";
    d.ClinicalInfo = "Palpitations; metoprolol";
    d.Record.DeviceType = 3;
    d.Record.BeginRecordTime = CVelmoraDateTime::StringToTime("2024-03-05 08:15:30");
    d.Record.TimeLenth = 86400;
    d.Record.BatteryInfo = 87;
    d.Record.LeadType = 12;
    d.Record.SampleRate = 256;
    d.Record.ADGain = 328;
    d.Record.PaceSwitch = 1;
    d.Record.VlpSwitch = 1;
    d.Record.DayTimeInterval = 15;
    d.Record.NightTimeInterval = 30;
    d.Record.MeasureCount = 96;
    d.Record.DataFilePath = "/cases/A1/ECG.dat";
    d.Diagnosis1 = "Sinus rhythm";
    return d;
}

std::string Text(const char16_t* field, std::size_t capacity)
{
    return platform::FieldToUtf8(field, capacity);
}

} // namespace casetest
