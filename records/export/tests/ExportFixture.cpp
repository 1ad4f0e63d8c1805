/*
 * Builds a complete examination in memory and supplies the helpers the export tests use to write,
 * inspect and clean up files. The Examination constructor fills the records with fixed values that
 * the tests repeat as literals, so a change here must be matched there. Its samples and beats come
 * from formulas, which lets a test compare whole buffers. RunTool is the base for outside
 * programs: HaveTool goes through it, and paths placed in its command line need Quote.
 */
#include "ExportFixture.h"

#include <platform/Text.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <fstream>
#include <iterator>
#include <random>

namespace exporttest {

namespace {

void Set(char16_t* field, std::size_t units, const char* utf8)
{
    platform::Utf8ToField(utf8, field, units);
}

}  // namespace

// wave and result point into this object's own vectors and string. A copy would still point into
// the original, and a test that replaces diagnosis must set the pointer and length again.
Examination::Examination(int leadCount, int rate, int seconds) : leads(leadCount)
{
    std::memcpy(header.Maker, "Velmora", 8);
    std::memcpy(header.Model, "RX-12", 6);
    header.RecordType = EcgRecordType_Ecg;
    // Five seconds after midnight on 1 March 2024, so a ten-second recording begins on the leap
    // day.
    check.CollectTime = (uint64_t(2024 << 16 | 3 << 8 | 1) << 32) | (0 << 16 | 0 << 8 | 5);
    check.Pacemaker = 0;
    Set(check.MedicalRecordNo, 32, "MR-4711");
    Set(check.PatientNo, 32, "P-0815");
    Set(check.MedicareNo, 32, "INS-1234");
    Set(check.HospitalName, 64, "City Hospital");
    Set(check.AdviceDept, 32, "Cardiology");
    Set(check.AdviceDoctor, 32, "House");
    Set(check.ReportDoctor, 32, "Wilson");
    Set(check.RefPhysician, 32, "Cuddy");
    Set(check.CollectDoctor, 32, "Chase");
    Set(check.DeviceId, 64, "SN-998877");
    Set(check.BedNo, 32, "12B");
    Set(patient.FirstName, 32, "Anna");
    Set(patient.LastName, 32, "Schmidt");
    Set(patient.DrugTherapy, 256, "Metoprolol 50 mg");
    Set(patient.Symptom, 256, "Palpitations");
    patient.Sex = 2;
    patient.Age = 45 * 365 + 12;
    patient.Height = 1725;
    patient.Weight = 700;
    patient.Birthdate = uint64_t(1978 << 16 | 9 << 8 | 23) << 32;
    patient.BloodPressure = 120u << 16 | 80u;
    patient.Race = 2;

    wave.Resolution = 400;
    wave.LeadSet = leadCount == 15 ? 1 : leadCount == 18 ? 4 : 0;
    wave.SampleRate = uint16_t(rate);
    const uint8_t extra[6] = {12, 13, 14, 16, 17, 18};
    std::memcpy(wave.ExtraLeads, extra, 6);
    wave.Notch = 1;     // 50 Hz
    wave.LowPass = 5;   // 150 Hz
    wave.HighPass = 4;  // 0.35 Hz
    wave.DeviceWord2 = 3;  // gain 10 mm/mV
    wave.SampleCount = rate * seconds;
    wave.TemplateCount = 600;
    samples.resize(std::size_t(leadCount) * wave.SampleCount);
    // The lead number enters the formula, so swapped leads show up: sample 0 is -600 in lead 0 and
    // -469 in lead 1.
    for (int lead = 0; lead < leadCount; ++lead)
        for (int k = 0; k < wave.SampleCount; ++k)
            samples[std::size_t(lead) * wave.SampleCount + k] = SampleAt(lead, k);
    beats.resize(std::size_t(leadCount) * 600);
    for (std::size_t i = 0; i < beats.size(); ++i)
        beats[i] = int16_t(int(i % 600) - 300 + int(i / 600));
    // Taken after the resizes, which may move the buffers.
    wave.Samples = samples.data();
    wave.Templates = beats.data();

    tagECGMeasurements& m = result.Measurements;
    m.Rate = 72;
    m.PRInterval = 160;
    m.RRInterval = 833;
    m.PDuration = 104;
    m.QRSDuration = 96;
    m.QTInterval = 380;
    m.QTcInterval = 416;
    m.QrsCount = 12;
    m.PAxes = 45;
    m.QRSAxes = 60;
    m.TAxes = 40;
    m.RV5 = 1.5f;
    m.SV1 = 0.75f;
    // Agrees with the durations above: 204 - 100 = 104 for P, 376 - 280 = 96 for QRS, 660 - 280 =
    // 380 for QT.
    const int32_t fiducials[6] = {100, 204, 280, 376, 500, 660};
    std::memcpy(m.Fiducials, fiducials, sizeof(fiducials));
    diagnosis = u"Sinus rhythm\r\nNormal ECG";
    result.Diagnosis = diagnosis.data();
    result.DiagnosisLength = int32_t(diagnosis.size());
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "exports-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder. On failure path_ stays
    // empty and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data()))
        path_ = made;
}

TempFolder::~TempFolder()
{
    std::error_code error;
    if (!path_.empty())
        std::filesystem::remove_all(path_, error);
}

int RunTool(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> chunk;
    std::size_t n;
    // Reads to the end before pclose, so a tool with much output is not cut off.
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        output.append(chunk.data(), n);
    const int status = pclose(pipe);
    // A tool ended by a signal has no exit code and gives -1, like a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTool(const std::string& tool)
{
    std::string out;
    return RunTool("command -v " + tool, out) == 0;
}

std::string Quote(const std::filesystem::path& path)
{
    std::string quoted = "'";
    for (char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that cannot be opened gives an empty string, so callers check for that where it matters.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// record is declared after library and so is destroyed first: Release runs before library goes. If
// the function is not found, record stays null.
EcgRecordLibrary::EcgRecordLibrary() : library("EcgRecord"), record(nullptr, [](IEcgRecord* r) { if (r) r->Release(); })
{
    if (auto factory = library.Function<GetEcgRecordFn>("GetEcgRecord"))
        record.reset(factory());
}

}  // namespace exporttest
