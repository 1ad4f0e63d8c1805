// Writes the starting inputs of every fuzz target into <folder>/<target>/, with the project's own
// writers: stored and analysis records and the older program's files from the record library,
// annotated-ECG and DICOM files from the export library, GDT files from the exchange library, recordings
// through the long-term file class, ini files from the ini engine, the consultation replies
// from the client's JSON writers, device packets around a stored record, the result files and a
// case package of analysed MIT-BIH cases through the result-file service, and the recorder cards
// the card fixtures build. The resting signals are a plain synthetic ECG.
#include "CardArchive.h"
#include "ConsultReplies.h"

#include <AcqBoxSimulator.h>

#include "LoopbackCaService.h"
#include "TestPki.h"
#include "ValidationCalls.h"

#include <CasePackageHeader.h>
#include <GdtRecords.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterBase/AlgorithmLibrary.h>
#include <HolterBase/Kinds.h>
#include <HolterBase/PackingLibrary.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterEventAnalyse.h>
#include <HolterEngine/HolterEventStatistics.h>
#include <HolterEngine/HolterQRSStatistics.h>
#include <HolterEngine/HolterTemplateStatistics.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <IEcgRecord.h>
#include <IEcgSignal.h>
#include <LongTermAnalysisSettings.h>
#include <LongTermRecording.h>
#include <PluginFrame/RecordReader.h>
#include <RecordJson.h>
#include <RecorderCards.h>
#include <VelmoraAbpDataMgr/AbpDataMgr.h>
#include <VelmoraAbpDataMgr/AbpPortMgr.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraSocket/VelmoraSocketDemo.h>
#include <WorkstationBackend/DevicePackets.h>
#include <platform/Ini.h>
#include <platform/Text.h>

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern "C" IEcgRecord* GetEcgRecord();
extern "C" IEcgSignal* GetEcgSignal(EcgSampleAllocator allocator);
extern "C" int32_t SaveGDTFile(const char* path, const char* diagnosis, const SGdtPatientData* patient,
                               const SGdtRecordHeader* header, const SGdtTextFields* texts);

namespace {

namespace fs = std::filesystem;

fs::path g_root;
int g_failures = 0;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz seeds: %s\n", what.c_str());
    ++g_failures;
}

fs::path Folder(const std::string& target)
{
    const fs::path folder = g_root / target;
    fs::create_directories(folder);
    return folder;
}

void Put(const std::string& target, const std::string& name, const void* data, std::size_t size)
{
    std::ofstream out(Folder(target) / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        Fail("cannot write " + target + "/" + name);
}

void Put(const std::string& target, const std::string& name, const std::string& bytes)
{
    Put(target, name, bytes.data(), bytes.size());
}

template <typename T>
void Append(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// One lead of a synthetic ECG in microvolts: 72 beats a minute, P, QRS and T waves, a lead-
// dependent amplitude and a slow baseline wander.
double Ecg(int lead, double t)
{
    const double beat = std::fmod(t, 60.0 / 72.0);
    auto wave = [&](double centre, double width, double height) {
        const double x = (beat - centre) / width;
        return height * std::exp(-x * x);
    };
    const double gain = 0.4 + 0.15 * ((lead * 7) % 8);
    return gain * (wave(0.16, 0.025, 150) + wave(0.30, 0.008, -120) + wave(0.32, 0.010, 1200)
                   + wave(0.34, 0.008, -300) + wave(0.60, 0.045, 300))
           + 80 * std::sin(2 * M_PI * 0.2 * t + lead);
}

// Lead-major samples: `leads` x `count` at `rate` Hz, `perMv` counts per millivolt.
std::vector<int16_t> LeadMajor(int leads, int count, int rate, double perMv)
{
    std::vector<int16_t> samples(static_cast<std::size_t>(leads) * count);
    for (int lead = 0; lead < leads; ++lead)
        for (int i = 0; i < count; ++i)
            samples[static_cast<std::size_t>(lead) * count + i] =
                static_cast<int16_t>(std::lround(Ecg(lead, double(i) / rate) * perMv / 1000.0));
    return samples;
}

// Interleaved frames: `channels` samples per frame.
std::string Interleaved(int channels, int frames, int rate, double perMv)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(channels) * frames * 2);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            Append(bytes, static_cast<int16_t>(std::lround(Ecg(c, double(i) / rate) * perMv / 1000.0)));
    return bytes;
}

struct Examination {
    SEcgRecordHeader header{};
    tagECGCheckList check{};
    tagECGPatient patient{};
    SEcgWaveSettings wave{};
    SEcgRhythmBlock rhythm{};
    tagECGResult result{};
    std::vector<int16_t> samples;
    std::vector<int16_t> templates;
    std::u16string diagnosis = u"窦性心律 Sinus rhythm";
    std::u16string feature = u"Normal ECG";

    Examination(int leadSet, int leads, int rate, int seconds)
    {
        header.RecordType = EcgRecordType_Ecg;
        std::memcpy(header.Model, "RX-12", 6);
        std::memcpy(header.Maker, "Velmora", 8);
        check.CollectTime = (uint64_t(2024 << 16 | 3 << 8 | 1) << 32) | (10 << 16);
        platform::Utf8ToField("MR-4711", check.MedicalRecordNo, 32);
        platform::Utf8ToField("City Hospital", check.HospitalName, 64);
        platform::Utf8ToField("Anna", patient.FirstName, 32);
        platform::Utf8ToField("张", patient.LastName, 32);
        patient.Sex = 2;
        patient.Age = 45;
        wave.Resolution = 400;
        wave.LeadSet = static_cast<uint16_t>(leadSet);
        wave.SampleRate = static_cast<uint16_t>(rate);
        wave.Notch = 1;
        wave.LowPass = 5;
        wave.HighPass = 4;
        wave.SampleCount = rate * seconds;
        wave.TemplateCount = static_cast<uint32_t>(rate * 6 / 5);
        samples = LeadMajor(leads, wave.SampleCount, rate, wave.Resolution);
        templates = LeadMajor(leads, static_cast<int>(wave.TemplateCount), rate, wave.Resolution);
        wave.Samples = samples.data();
        wave.Templates = templates.data();
        result.Diagnosis = diagnosis.data();
        result.DiagnosisLength = static_cast<int32_t>(diagnosis.size());
        result.Feature = feature.data();
        result.FeatureLength = static_cast<int32_t>(feature.size());
        result.Measurements.Rate = 72;
    }
};

int16_t* Allocate(uint32_t count) { return new int16_t[count ? count : 1](); }

// The examination as a stored record of the record library; empty when it is not written.
std::vector<uint8_t> StoredRecord(IEcgSignal* signal, Examination& e)
{
    e.header.RecordSize = signal->StoredRecordSize(e.header, e.wave, e.result);
    e.header.Crc = 0;
    e.header.Crc = signal->Crc32(&e.header, sizeof e.header);
    std::vector<uint8_t> record(e.header.RecordSize);
    const int written = signal->WriteRecord(record.data(), static_cast<uint32_t>(record.size()), e.header, e.check,
                                            e.patient, e.wave, e.rhythm, e.result);
    record.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return record;
}

// Stored records of the record library (also the analysis desk's files, plain and zlib data),
// its analysis record in the Zubra layout and the older program's files.
void RecordSeeds()
{
    IEcgSignal* signal = GetEcgSignal(&Allocate);
    if (!signal) {
        Fail("no record library object");
        return;
    }
    // Short records for the parser; the desk analyses ten seconds, so its records hold them.
    struct Kind {
        const char* name;
        int leadSet, leads, rate, seconds;
        bool desk;
    } kinds[] = {{"rest12", 0, 12, 500, 10, true}, {"rest15", 1, 15, 250, 1, false},
                 {"rest18", 4, 18, 250, 1, false}, {"short12", 0, 12, 1000, 1, false}};
    for (const Kind& k : kinds) {
        Examination e(k.leadSet, k.leads, k.rate, k.seconds);
        const std::vector<uint8_t> record = StoredRecord(signal, e);
        if (record.empty()) {
            Fail(std::string("stored record ") + k.name + " not written");
            continue;
        }
        if (!k.desk)
            Put("fuzz_record_parse", std::string(k.name) + ".ecg", record.data(), record.size());
        for (const uint8_t selector : {0, 1}) {
            if (!k.desk)
                break;
            std::string file(1, char(selector));
            file.append(reinterpret_cast<const char*>(record.data()), record.size());
            Put("fuzz_analysis_desk", std::string(k.name) + "-" + char('0' + selector) + ".ecg", file);
        }
        uLongf packedSize = compressBound(static_cast<uLong>(record.size()));
        std::string packed(packedSize, '\0');
        if (k.desk && compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, record.data(),
                      static_cast<uLong>(record.size()), 9) == Z_OK) {
            packed.resize(packedSize);
            for (const uint8_t selector : {2, 3})
                Put("fuzz_analysis_desk", std::string(k.name) + "-" + char('0' + selector) + ".ecg.z",
                    std::string(1, char(selector)) + packed);
        }

        if (k.desk)
            continue;
        // The analysis record has a fixed size of 2.4 MB: one is enough.
        const int size = signal->AnalysisRecordSize(EcgRecordType_Ecg);
        std::vector<uint8_t> analysis(static_cast<std::size_t>(size));
        if (std::string(k.name) == "short12" && signal->BuildAnalysisRecord(analysis.data(), size, e.header, e.check, e.patient, e.wave, e.rhythm,
                                        e.result) == 0)
            Put("fuzz_record_parse", std::string(k.name) + ".analysis", analysis.data(), analysis.size());

        // The older program's ECG and VCG files have a fixed size of 10 MB; the smaller two serve.
        int kind = 0;
        for (const uint32_t mark : {kEcgMarkHrv, kEcgMarkVlp}) {
            const fs::path path = Folder("fuzz_record_parse") / (std::string(k.name) + "-" + std::to_string(kind++) + ".sarvo");
            if (!signal->WriteSarvoFile(path.c_str(), e.check, e.patient, e.wave, e.rhythm, e.result, mark))
                Fail("older-program file not written");
            else if (mark == kEcgMarkVlp)
                fs::copy_file(path, Folder("fuzz_vlp_reader") / (std::string(k.name) + ".vlp"),
                              fs::copy_options::overwrite_existing);
        }
    }
    signal->Release();
}

void AecgSeeds()
{
    IEcgRecord* record = GetEcgRecord();
    if (!record) {
        Fail("no export library object");
        return;
    }
    int n = 0;
    for (const int rate : {250, 500}) {
        for (const int language : {0, 1}) {
            Examination e(0, 12, rate, 1);
            const fs::path path = Folder("fuzz_aecg_reader") / ("aecg-" + std::to_string(n++) + ".xml");
            if (record->SaveXmlFile(path.u16string().c_str(), 12, language, &e.header, &e.check, &e.patient,
                                    &e.wave, &e.result) != 0)
                Fail("annotated-ECG file not written");
        }
    }
    record->Release();
}

void DicomSeeds()
{
    IEcgRecord* record = GetEcgRecord();
    if (!record) {
        Fail("no export library object");
        return;
    }
    int n = 0;
    for (const int rate : {500, 1000}) {
        Examination e(0, 12, rate, 1);
        const fs::path path = Folder("fuzz_dicom_import") / ("ecg-" + std::to_string(n++) + ".dcm");
        if (record->SaveDicomFile(path.u16string().c_str(), 12, 0, &e.header, &e.check, &e.patient, &e.wave,
                                  &e.result) != 0)
            Fail("DICOM file not written");
    }
    record->Release();
}

void GdtSeeds()
{
    SGdtPatientData patient{};
    std::strcpy(patient.PatientNumber, "4711");
    std::strcpy(patient.FirstName, "Anna");
    std::strcpy(patient.LastName, "Schmidt");
    patient.Sex = 2;
    patient.BirthDate = 1978u << 16 | 9u << 8 | 23u;
    patient.Height = 172;
    SGdtTextFields texts{};
    std::strcpy(texts.Town, "Berlin");
    std::strcpy(texts.TestId, "EKG01");
    int n = 0;
    for (const char* type : {"6310", "6300", "6302", "6311"}) {
        for (const uint8_t charset : {1, 2, 3}) {
            SGdtRecordHeader header{};
            std::strcpy(header.RecordType, type);
            std::strcpy(header.ReceiverId, "PRAXIS01");
            std::strcpy(header.SenderId, "ECG_01");
            std::strcpy(header.GdtVersion, "02.10");
            header.CharsetCode = charset;
            const fs::path path = Folder("fuzz_gdt_request") / ("gdt-" + std::to_string(n++) + ".gdt");
            SaveGDTFile(path.c_str(), "Sinusrhythmus\r\nLagetyp normal", &patient, &header, &texts);
        }
    }
    if (fs::is_empty(Folder("fuzz_gdt_request")))
        Fail("no GDT file written");
}

// Transfers (8 x 13 bytes) ahead of a recording written through the long-term file class.
void HolterSeeds()
{
    const fs::path scratch = Folder("fuzz_holter_file") / "scratch.dat";
    for (const int channels : {3, 12}) {
        fs::remove(scratch);
        {
            CHolterRecordingBase recording(scratch.string(), false);
            const std::string frames = Interleaved(channels, 2 * 256, 256, 328);
            if (recording.Write(frames.data(), static_cast<uint32_t>(frames.size()), 0) != frames.size())
                Fail("the long-term scratch recording cannot be written");
        }
        std::ifstream in(scratch, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string input;
        const int64_t offsets[8] = {0, -1, 100, -1, static_cast<int64_t>(file.size()) - 10, 0, 7, -1};
        for (int i = 0; i < 8; ++i) {
            Append(input, offsets[i]);
            Append(input, static_cast<uint32_t>(512 * (i + 1)));
            Append(input, static_cast<uint8_t>(i == 3 ? 1 : i == 5 ? 2 : 0));
        }
        Put("fuzz_holter_file", "recording-" + std::to_string(channels) + ".bin", input + file);
    }
    fs::remove(scratch);
}

// Settings ahead of samples for the resting analysis (12 leads at 500 Hz) and the beat detection
// (three channels at 128 and 256 Hz).
void SignalSeeds()
{
    for (const int rate : {500, 1000}) {
        std::string input;
        Append(input, uint8_t(1));       // sex
        Append(input, uint16_t(16000));  // age in days
        Append(input, uint8_t(0));       // QT formula
        Append(input, uint8_t(0));       // suppress codes
        Append(input, uint32_t(400));    // resolution
        Append(input, uint16_t(rate));
        Append(input, uint16_t(0));      // baseline filter
        Append(input, uint16_t(rate == 500 ? 0 : 3));  // pace mode
        Append(input, int32_t(rate * 10));
        Append(input, uint8_t(0));       // lead set: 12 leads
        Append(input, uint16_t(0));      // start sample
        Append(input, uint8_t(0));       // pacing channel
        // Two seconds of lead I; the target repeats them over every lead.
        const std::vector<int16_t> lead = LeadMajor(1, rate * 2, rate, 400);
        input.append(reinterpret_cast<const char*>(lead.data()), lead.size() * 2);
        Put("fuzz_resting_analysis", "rest-" + std::to_string(rate) + ".bin", input);
    }
    for (const int rate : {128, 256}) {
        std::string input;
        for (const int32_t v : {rate, 3, 200, 0x8000, 2, 0, 1, 2, 0})
            Append(input, v);
        Append(input, int64_t(0));
        Append(input, int64_t(330) * rate);
        for (const int32_t v : {1, 300, 15})
            Append(input, v);
        Append(input, 0.4f);
        Append(input, 0.6f);
        for (const int32_t v : {1, 20, 15, 0})
            Append(input, v);
        input += Interleaved(3, rate * 4, rate, 200);
        Put("fuzz_beat_detect", "holter-" + std::to_string(rate) + ".bin", input);
    }
}

void IniSeeds()
{
    int n = 0;
    for (const platform::IniEncoding encoding : {platform::IniEncoding::Utf8, platform::IniEncoding::Utf8Bom,
                                                 platform::IniEncoding::Utf16LE, platform::IniEncoding::Legacy}) {
        const fs::path path = Folder("fuzz_ini") / ("settings-" + std::to_string(n++) + ".ini");
        fs::remove(path);
        platform::IniDocument document;
        document.SetEncoding(encoding);
        document.Set("System", "Language", "2");
        document.Set("System", "HospitalName", "\"  City Hospital  \"");
        document.Set("Login", "User", "张三");
        document.Set("Teleconsult", "Url", "http://127.0.0.1/EcgTeleconsult.asmx");
        if (!document.Save(path))
            Fail("ini file not written");
        platform::IniWriteString(path, "Print", "Copies", "1");
    }
}

// Streams from the acquisition box: each check type, aligned and shifted by a lost byte, with
// lead-off and overflow status.
void AcqFrameSeeds()
{
    std::vector<acqbox::FrameValues> frames(45);
    for (std::size_t n = 0; n < frames.size(); ++n) {
        auto& f = frames[n];
        for (std::size_t k = 0; k < f.leads.size(); ++k)
            f.leads[k] = static_cast<int16_t>(std::lround(1200.0 * std::sin(0.05 * static_cast<double>(n + 7 * k))));
        for (std::size_t k = 0; k < f.extra.size(); ++k)
            f.extra[k] = static_cast<int16_t>(n * 11 + k);
        f.leadOffTag = n % 3 == 0 ? 'F' : 'Z';
        f.leadOff = {0x05, 0x40};
        f.overflowTag = n % 2 ? 0x57 : 0;
        f.overflow = {0x81, 0x21};
    }
    const std::vector<uint8_t> stream = acqbox::FrameStream(frames);
    for (int checkType = 0; checkType < 8; ++checkType) {
        for (int shift : {0, 1}) {
            std::string bytes{static_cast<char>(checkType), 16, 13, 14, static_cast<char>(checkType == 1)};
            bytes.append(stream.begin() + shift, stream.end());
            Put("fuzz_acq_frame", "stream-" + std::to_string(checkType) + "-" + std::to_string(shift), bytes);
        }
    }
}

// Raw records for the local store: a check list, patient and device settings as the workstation
// fills them, a query condition, the valid-item mask and the result texts.
void LocalStoreSeeds()
{
    Examination e(0, 12, 500, 1);
    tagDeviceSet device{};
    device.SampleRate = 500;
    device.LeadType = 12;
    tagQueryConditon condition{};
    condition.PageSize = 4;
    condition.CheckItem = 4095;
    condition.State = 4095;
    platform::Utf8ToField("AdviceTime", condition.OrderField, 32);
    platform::Utf8ToField("ASC", condition.Order, 42);
    for (const bool filtered : {false, true}) {
        if (filtered)
            condition.Patient = e.patient;
        std::string input;
        input.append(reinterpret_cast<const char*>(&e.check), sizeof e.check);
        input.append(reinterpret_cast<const char*>(&e.patient), sizeof e.patient);
        input.append(reinterpret_cast<const char*>(&device), sizeof device);
        input.append(reinterpret_cast<const char*>(&condition), sizeof condition);
        Append(input, uint32_t(0xFFFFFFFF));
        const std::u16string texts = u"窦性心律 O'Brien'); --Normal ECG";
        input.append(reinterpret_cast<const char*>(texts.data()), texts.size() * 2);
        Put("fuzz_local_store", filtered ? "filtered.bin" : "plain.bin", input);
    }
}

// JSON texts of the replies, written by the client's own record writers, and the same texts in
// the SOAP envelopes of the operations that carry them.
void ConsultSeeds()
{
    Examination e(0, 12, 500, 1);
    tagDeviceSet device{};
    device.SampleRate = 500;
    Json::Value check, patient, settings, row, rows(Json::arrayValue);
    teleconsult::CheckListToJson(e.check, check, 0xFFFFFFFF);
    teleconsult::PatientToJson(e.patient, patient);
    teleconsult::DeviceSetToJson(device, settings);
    row = check;
    for (const auto& name : patient.getMemberNames())
        row[name] = patient[name];
    rows.append(row);
    rows.append(row);
    Json::Value object;
    object["CheckList"] = check;
    object["Patient"] = patient;
    object["DeviceSet"] = settings;
    const std::string texts[] = {
        teleconsult::WriteJsonText(object), teleconsult::WriteJsonText(rows), teleconsult::WriteJsonText(row),
        "{\"UserId\":4,\"RealName\":\"王医生\",\"HospitalId\":1,\"DepartmentId\":2}",
        "[{\"Id\":1,\"Name\":\"City Hospital\"},{\"Id\":2,\"Name\":\"\\u4e2d\\u5fc3\"}]",
        "{\"IPAddress\":\"127.0.0.1\",\"Port\":21}", "[1,2,3]", "100"};
    const auto& operations = quenta::fuzz::ReplyOperations();
    for (std::size_t op = 0; op < operations.size(); ++op) {
        for (std::size_t t = 0; t < std::size(texts); ++t) {
            const std::string name = std::string(operations[op].name) + "-" + std::to_string(t);
            Put("fuzz_consult_json_reply", name + ".json", std::string(1, char(op)) + texts[t]);
            if (t % 3 == op % 3) {
                const std::string envelope = quenta::fuzz::ResponseEnvelope(operations[op], texts[t]);
                Put("fuzz_consult_soap_reply", name + ".xml", std::string(1, char(op)) + char(0) + envelope);
                Put("fuzz_consult_soap_reply", name + ".http",
                    std::string(1, char(op)) + char(1)
                        + quenta::fuzz::HttpReply(envelope, "application/soap+xml; charset=utf-8"));
            }
        }
    }
}

std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void AppendLe32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The 8-byte prefix {length, type word} and the data.
std::string DeviceFrame(uint32_t typeWord, const std::string& data, uint32_t length)
{
    std::string frame;
    AppendLe32(frame, length);
    AppendLe32(frame, typeWord);
    return frame + data;
}

// The data of a command packet: first byte, command, the device id at offset 4, the compression
// flag at 136, the rest of the 396-byte header zero, then the payload.
std::string CommandData(uint8_t firstByte, uint8_t command, uint32_t flag, const std::string& deviceId,
                        const std::string& payload)
{
    using namespace workstation;
    std::string data(kCommandHeaderBytes, '\0');
    data[0] = static_cast<char>(firstByte);
    data[1] = static_cast<char>(command);
    data.replace(kRecordPrefixOffset, deviceId.size(), deviceId);
    for (int i = 0; i < 4; ++i)
        data[kCompressionFlagOffset + i] = static_cast<char>((flag >> (8 * i)) & 0xFF);
    return data + payload;
}

std::string Deflate(const std::string& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                  static_cast<uLong>(plain.size()), 9) != Z_OK)
        return {};
    packed.resize(size);
    return packed;
}

// Device packets as ECG machines send them: a stored record of the record library behind its
// 32-byte device id, framed whole ("ECG0", "ECG1") or in a command packet (plain and zlib),
// the reset command, the attachments the workstation skips, and a session of all of them in one
// connection; each in the chunk sizes of a quick and of a trickling network. The decoder alone
// gets the command packets' data.
void DevicePacketSeeds()
{
    using namespace workstation;
    IEcgSignal* signal = GetEcgSignal(&Allocate);
    if (!signal) {
        Fail("no record library object");
        return;
    }
    Examination e(0, 12, 500, 1);
    const std::string stored = Bytes(StoredRecord(signal, e));
    signal->Release();
    if (stored.empty()) {
        Fail("device record not written");
        return;
    }
    const std::string deviceId = "MAC-1200-0000000000000000000042";  // 31 characters and a terminator
    const std::string record = deviceId + std::string(1, '\0') + stored;
    const std::string packed = Deflate(stored);
    const std::string ecgData = CommandData(0x31, kCommandEcgData, 0, deviceId, stored);
    const std::string zlibData = CommandData(0x32, kCommandEcgData, 1, deviceId, packed);
    const std::string resetData = CommandData(0x30, kCommandReset, 0, deviceId, "");
    const auto command = [](const std::string& data) {
        return DeviceFrame(kTypeCommandFirst, data, static_cast<uint32_t>(data.size() + kPrefixBytes));
    };
    const std::string jpeg = DeviceFrame(kTypeJpeg, std::string(300, '\xFF'), 300);
    const std::string xml = DeviceFrame(kTypeXml, "<ecg/>", 6);
    const std::pair<const char*, std::string> streams[] = {
        {"ecg0", DeviceFrame(kTypeEcg0, record, static_cast<uint32_t>(record.size()))},
        {"ecg1", DeviceFrame(kTypeEcg1, record, static_cast<uint32_t>(record.size()))},
        {"command-record", command(ecgData)},
        {"command-zlib", command(zlibData)},
        {"command-reset", command(resetData)},
        {"attachments", jpeg + xml + DeviceFrame(kTypeEcg0, record, static_cast<uint32_t>(record.size()))},
        {"session", command(resetData) + command(zlibData) + jpeg + command(ecgData)},
    };
    for (const auto& [name, stream] : streams) {
        Put("fuzz_device_packets", std::string(name) + "-whole", std::string("\0\0\0\0\0", 5) + stream);
        Put("fuzz_device_packets", std::string(name) + "-trickle", std::string("\0\x05\x01\x10\x02", 5) + stream);
    }
    const std::pair<const char*, std::string> packets[] = {{"record", ecgData}, {"zlib", zlibData}, {"reset", resetData}};
    for (const auto& [name, data] : packets)
        Put("fuzz_device_packets", std::string("decode-") + name, std::string("\x01\0\0\0\0", 5) + data);
}

// A case day made of MIT-BIH record `name` in the stored form, opened as the case, the beats of
// its first five minutes taken from the reference annotations and analysed by the engine (events
// and statistics), and saved through the result-file service: the day's result files are beside
// `data`.
bool AnalysedCase(const std::string& name, const fs::path& data, holtertest::LongTermRecording& recording)
{
    holtertest::JoinedPiece piece;
    fs::create_directories(data.parent_path());
    if (!holtertest::MakeStoredRecording(name, data, &recording, &piece))
        return false;
    SRecordInfo record;
    record.SampleRate = recording.rate;
    record.LeadType = recording.channels;
    record.ADGain = recording.adGain;
    record.TimeLenth = static_cast<int32_t>(recording.frames / recording.rate);
    record.BeginRecordTime = (int64_t(45047) << 32) + 10 * 3600 * 1000;  // 2023-05-01 10:00
    record.DataFilePath = data.string();
    record.RstFilePath = data.string() + "Rst";
    record.RstOrgFilePath = data.string() + "RstOrg";
    CPatientManager::GetPatientInInstance()->SetClientType(1);
    holtertest::AnalyseWholeRecordingOnLeadsIAndII();
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
    SDiagnosisInfo opened;
    opened.Record = record;
    holter_view::OpenCaseForReview(opened, holter_view::ECaseResults::Leave);
    CHolterRstFileReadAndWrite* service = CHolterRstFileReadAndWrite::GetInstance();
    service->SetProgressFnCallBack(nullptr);

    // The first five minutes of beats: the result file stays near libFuzzer's default input
    // length of 1 MiB (its two name tables alone take 800 KiB).
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    int previous = -1;
    for (size_t i = 0; i < piece.beats.size() && piece.beats[i] < int64_t(recording.rate) * 300; ++i) {
        tagDecResult beat;
        beat.R = static_cast<int32_t>(piece.beats[i]);
        if (beat.R <= previous)
            continue;
        beat.RR = previous < 0 ? 0 : beat.R - previous;
        beat.TemplateType = piece.ventricular[i] ? TEMPLATE_V : (piece.excluded[i] ? TEMPLATE_X : TEMPLATE_N);
        beats->AddKey(beat.R, beat);
        previous = beat.R;
    }
    CHolterTemplateStatistics templates;
    templates.InitParam();
    templates.ExecuteStatistics();
    CHolterEventAnalyse events;
    events.InitParam();
    if (beats->GetSize() == 0 || events.Analyse() != 0)
        return false;
    CHolterQRSStatistics qrs;
    qrs.InitParam();
    qrs.ExecuteStatistics();
    CHolterEventStatistics statistics;
    statistics.InitParam();
    statistics.ExecuteStatistics();
    return service->WriteRstToFileV2_1(true);
}

// The result files of analysed MIT-BIH cases (100, and 208 with its ventricular beats), alone,
// with the pacing switch, and with the beat file the engine saves while beats are edited; and a
// case package of each exported through the result-file service (the recording cut to a minute;
// 208 with pacing, diary and activity files and a 256 Hz rate to convert).
void LongTermResultSeeds(const fs::path& executableFolder)
{
    holter_base::SetAlgorithmLibraryFolder(executableFolder);
    const fs::path scratch = fs::temp_directory_path() / ("quenta-fuzz-seeds-" + std::to_string(::getpid()));
    for (const std::string name : {"100", "208"}) {
        const fs::path data = scratch / name / (name + ".DAT");
        holtertest::LongTermRecording recording;
        if (!AnalysedCase(name, data, recording)) {
            Fail("analysed case " + name + " not written");
            continue;
        }
        const std::string rst = ReadFile(data.string() + "Rst");
        Put("fuzz_rst_file", "mitbih-" + name + ".rst", std::string(1, '\0') + rst);
        Put("fuzz_rst_file", "mitbih-" + name + "-pace.rst", std::string(1, '\1') + rst);
        // The same result file converted for a package of half and a quarter the rate (the
        // factor byte takes 1 + its value modulo 8).
        Put("fuzz_rst_positions", "mitbih-" + name + "-half.rst", std::string(1, '\1') + rst);
        Put("fuzz_rst_positions", "mitbih-" + name + "-quarter.rst", std::string(1, '\3') + rst);
        CHolterDataGetSingleton::GetInstance()->SaveQRSToTempFile();
        const fs::path beatFile = data.parent_path() / (name + ".QRS");
        if (fs::is_regular_file(beatFile)) {
            std::string input(1, '\2');
            const std::string beats = ReadFile(beatFile);
            AppendLe32(input, static_cast<uint32_t>(beats.size()));
            Put("fuzz_rst_file", "mitbih-" + name + "-edited.rst", input + beats + rst);
        } else {
            Fail("no beat file of case " + name);
        }
        CHolterDataGetSingleton::GetInstance()->DeleteTempFile();

        // The package: a case record of the day, its recording cut to a minute.
        fs::resize_file(data, static_cast<uintmax_t>(recording.rate) * 60 * recording.channels * 2);
        SDiagnosisInfo info;
        info.PatientNo = "MIT-BIH-" + name;
        info.Patient.Name = "测试 Patient";
        info.Patient.Sex = 1;
        info.Patient.Age = 69;
        info.DayCount = 1;
        info.Record.DataFilePath = data.string();
        info.Record.RstFilePath = data.string() + "Rst";
        info.Record.RstOrgFilePath = data.string() + "RstOrg";
        info.Record.LeadType = recording.channels;
        info.Record.SampleRate = recording.rate;
        info.Record.ADGain = recording.adGain;
        if (name == "208") {
            info.Record.SampleRate = 256;
            info.Record.PaceSwitch = 1;
            std::string positions;
            for (uint32_t p : {1000u, 5000u, 9000u})
                AppendLe32(positions, p);
            std::ofstream(data.parent_path() / (name + ".Pac"), std::ios::binary) << positions;
            std::string diary;
            for (uint32_t v : {0xFFFFFFFFu, 2u, 3000u, 1u, 7000u, 2u})
                AppendLe32(diary, v);
            std::ofstream(data.parent_path() / (name + ".Evt"), std::ios::binary) << diary;
            std::ofstream(data.parent_path() / (name + ".Act"), std::ios::binary) << std::string(256, '\3');
        }
        CHolterRstFileReadAndWrite* service = CHolterRstFileReadAndWrite::GetInstance();
        const fs::path exports = scratch / ("export-" + name);
        fs::create_directories(exports);
        service->SetExpAndImpPath(exports.string());
        if (!service->ExportCase(&info) || service->LastPackagePath().empty()) {
            Fail("case package of " + name + " not written");
            continue;
        }
        Put("fuzz_case_package", "mitbih-" + name + ".BBKP", ReadFile(service->LastPackagePath()));

        // The recording minute and the result file as the network case files and the file
        // server's archives hold them: packed by the packing library (one flag byte ahead: 1
        // for a stale target already there), and the recording as a gzip download.
        const holter_base::PackingEntries packer;
        for (const fs::path plain : {data, fs::path(data.string() + "Rst")}) {
            const fs::path packed = plain.string() + ".zip";
            if (holter_base::CallPacker(packer, &holter_base::PackingEntries::encode, platform::Utf8ToUtf16(plain.string()),
                                        platform::Utf8ToUtf16(packed.string()), 6) != 0) {
                Fail("packed file of " + plain.filename().string() + " not written");
                continue;
            }
            const std::string bytes = ReadFile(packed);
            Put("fuzz_lzma_unpack", plain.filename().string() + ".zip", std::string(1, '\0') + bytes);
            Put("fuzz_lzma_unpack", plain.filename().string() + "-stale.zip", std::string(1, '\1') + bytes);
        }
        teleconsult::CEcgTeleconsult client;
        const fs::path gz = data.string() + ".gz";
        if (client.Compress(gz.c_str(), data.c_str()) != 0) {
            Fail("gzip file of " + name + " not written");
        } else {
            Put("fuzz_gzip_download", name + ".DAT.gz", std::string(1, '\0') + ReadFile(gz));
            Put("fuzz_gzip_download", name + "-stale.DAT.gz", std::string(1, '\1') + ReadFile(gz));
        }
    }
    CHolterDataGetSingleton::ReleaseObject();
    CHolterDataManager::ReleaseDM();
    CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

// Card folders of each recorder type as the card fixtures build them, as archives; the sample
// files are cut to their first 16 KiB (the card readers read headers, lengths and a few sectors).
void RecorderCardSeeds()
{
    const fs::path scratch = fs::temp_directory_path() / ("quenta-fuzz-cards-" + std::to_string(::getpid()));
    const std::pair<const char*, bool (*)(const fs::path&)> builders[] = {
        {"ini3", [](const fs::path& root) { return recorder_cards::BuildIniCard3(root); }},
        {"ini12", [](const fs::path& root) { return recorder_cards::BuildIniCard12(root); }},
        {"setup3", [](const fs::path& root) { return recorder_cards::BuildSetupFileCard3(root); }},
        {"setup12", [](const fs::path& root) { return recorder_cards::BuildSetupFileCard12(root); }},
        {"zelo3", [](const fs::path& root) { return recorder_cards::BuildZelo3Card(root); }},
    };
    const auto& names = quenta::fuzz::CardFiles();
    for (const auto& [kind, build] : builders) {
        const fs::path root = scratch / kind;
        fs::create_directories(root);
        if (!build(root)) {
            Fail(std::string("recorder card ") + kind + " not built");
            continue;
        }
        std::string archive[2] = {std::string(1, '\1'), std::string(1, '\0')};
        int taken = 0;
        for (uint8_t i = 0; i < names.size(); ++i) {
            const fs::path file = root / names[i];
            if (!fs::is_regular_file(file))
                continue;
            std::string bytes = ReadFile(file);
            bytes.resize(std::min<std::size_t>(bytes.size(), 16384));
            for (std::string& a : archive)
                quenta::fuzz::AppendCardEntry(a, i, bytes);
            ++taken;
        }
        if (taken == 0) {
            Fail(std::string("recorder card ") + kind + " holds none of the card files");
            continue;
        }
        Put("fuzz_recorder_card", std::string(kind) + ".card", archive[0]);
        Put("fuzz_recorder_card", std::string(kind) + "-recording.card", archive[1]);
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}


// Blood-pressure recorder files laid out at the recorder's offsets (a day of readings every 30 and
// 60 minutes, some failed, one excluded), and the result files the data manager writes when it
// converts them, once as converted and once with a user range added.
void AbpSeeds()
{
    const fs::path scratch = fs::temp_directory_path() / ("quenta-fuzz-abp-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    CAbpDataMgr* mgr = CAbpDataMgr::GetInstance();
    for (const int count : {0, 12, 48}) {
        std::string rep(24592 + 16 * count, '\0');
        const std::string name = "Wang Fang           ";
        rep.replace(528, 20, name);
        rep.replace(548, 3, "61 ");
        rep[551] = '0';
        rep.replace(552, 3, "158");
        rep.replace(555, 5, "52   ");
        rep.replace(560, 16, "ABP-0042        ");
        const unsigned char start[] = {0xEA, 0x07, 3, 2, 9, 15, 0};  // 2026-03-02 09:15:00
        rep.replace(610, sizeof start, reinterpret_cast<const char*>(start), sizeof start);
        rep[621] = 7, rep[624] = 30, rep[625] = 22, rep[628] = 60;
        rep[265] = 23, rep[266] = 45;
        rep[260] = static_cast<char>(count);
        for (int i = 0; i < count; ++i) {
            const int minutes = i * 30;
            const unsigned char m[16] = {static_cast<unsigned char>(minutes / 60), static_cast<unsigned char>(minutes % 60),
                                         static_cast<unsigned char>(50 + i % 40), static_cast<unsigned char>(25 + i % 20),
                                         static_cast<unsigned char>(10 + i % 25), static_cast<unsigned char>(60 + i % 35),
                                         static_cast<unsigned char>(i % 11 == 5 ? 0x23 : 0), 70, 0x20, 0x01, 0x80, 0x01,
                                         0xE0, 0x01, static_cast<unsigned char>(i % 7 == 0), static_cast<unsigned char>(i % 13 == 6 ? 112 : 0)};
            rep.replace(24592 + 16 * i, 16, reinterpret_cast<const char*>(m), 16);
        }
        const std::string stem = "abp-" + std::to_string(count);
        Put("fuzz_abp_recorder_file", stem + ".rep", rep);
        const fs::path data = scratch / (stem + ".abp");
        std::ofstream(scratch / (stem + ".rep"), std::ios::binary) << rep;
        SDiagnosisInfo info;
        info.Record.DataFilePath = data.string();
        CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
        if (mgr->ReadPatientFromRepFile() != 1 || mgr->ReadResult() != 0) {
            Fail("ABP recorder file " + stem + " not converted");
            continue;
        }
        const fs::path result = scratch / (stem + ".result");
        Put("fuzz_abp_result", stem + ".result", ReadFile(result));
        if (mgr->CalcDev(0, 3600, "first hour") != 0) {
            Fail("ABP user range of " + stem + " not saved");
            continue;
        }
        Put("fuzz_abp_result", stem + "-range.result", ReadFile(result));
        // The case's data file (a cuff deflation with 1 Hz pulses per reading) and its package.
        std::string blocks(static_cast<std::size_t>(count) * 3072, '\0');
        for (int i = 0; i < count; ++i)
            for (int t = 0; t < 900; ++t) {
                const int v = 3600 - 3 * t + ((t % 32) < 4 ? 150 : 0);
                blocks[3072 * i + 2 * t] = static_cast<char>(v & 0xFF);
                blocks[3072 * i + 2 * t + 1] = static_cast<char>(v >> 8);
                blocks[3072 * i + 2048 + t / 1] = t < 900 ? static_cast<char>(160 - t / 7) : '\0';
            }
        std::ofstream(data, std::ios::binary) << blocks;
        SDiagnosisInfo converted;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(converted);
        int exported = 0;
        mgr->ExportAbpData([&](int done, int) { exported = done > 0 ? done : exported; }, {converted}, scratch.string());
        bool put = false;
        for (const auto& entry : fs::directory_iterator(scratch))
            if (entry.path().extension() == ".abpback") {
                Put("fuzz_abp_package", stem + ".abpback", ReadFile(entry.path()));
                fs::remove(entry.path());
                put = true;
            }
        if (exported != 1 || !put)
            Fail("ABP package of " + stem + " not exported");
    }
    mgr->ReleaseData();
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(SDiagnosisInfo{});
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}
// The case transfer: patient files written by the transfer's own writer, and the byte streams of
// peer connections built from them (one file, two files, an empty file, a refused identifier).
void CaseTransferSeeds()
{
    const fs::path scratch = fs::temp_directory_path() / ("quenta-fuzz-transfer-seeds-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    SDiagnosisInfo info;
    info.PatientNo = "0007";
    info.Patient.Name = "张三";
    info.ReportDoctor.DoctorName = "Dr. Li";
    info.Record.DataFilePath = (scratch / "data.dat").string();
    info.Record.PaceSwitch = 1;
    info.Diagnosis1 = "窦性心律";
    std::string path;
    if (CVelmoraSocketDemo::GetInstance()->CreatePatientFile(info, path) != 1) {
        Fail("patient file not written");
        return;
    }
    const std::string patient = ReadFile(path);
    Put("fuzz_patient_file", "patient.dat", patient);
    SDiagnosisInfo empty;
    empty.Record.DataFilePath = info.Record.DataFilePath;
    if (CVelmoraSocketDemo::GetInstance()->CreatePatientFile(empty, path) == 1)
        Put("fuzz_patient_file", "empty-case.dat", ReadFile(path));

    const auto header = [](int32_t length, int32_t kind, const std::string& id) {
        CaseTransferHeader h;
        h.Length = length;
        h.Kind = kind;
        std::memcpy(h.CaseId, id.data(), std::min<std::size_t>(id.size(), 31));
        return std::string(reinterpret_cast<const char*>(&h), sizeof h);
    };
    const auto size = static_cast<int32_t>(patient.size());
    Put("fuzz_transfer_stream", "patient.stream", header(size, 1, "0007") + patient);
    Put("fuzz_transfer_stream", "two-files.stream",
        header(size, 1, "0007") + patient + header(6, 2, "0007") + std::string("\1\2\3\4\5\6", 6));
    Put("fuzz_transfer_stream", "empty-file.stream", header(0, 4, "0007"));
    Put("fuzz_transfer_stream", "refused-id.stream", header(5, 1, "..") + "hello");
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}


// The ABP recorder's serial line: the query's 0xFF, the open command's 16-byte block, a flood
// of 1500 bytes framed as such blocks and the same with no block expected. The first byte picks
// the expected length (1: one byte, 2: sixteen, 0: none), the second the line's piece size.
void AbpRecorderLinkSeeds()
{
    const auto line = [](uint8_t expected, uint8_t piece, std::size_t count) {
        std::string bytes{static_cast<char>(expected), static_cast<char>(piece)};
        for (std::size_t i = 0; i < count; ++i)
            bytes.push_back(static_cast<char>(0xA0 + i % 96));
        return bytes;
    };
    std::string query = line(1, 1, 0);
    query.push_back(static_cast<char>(0xFF));
    Put("fuzz_abp_recorder_link", "query-reply.line", query);
    Put("fuzz_abp_recorder_link", "open-reply.line", line(2, 16, CVelmoraAbpPortMgr::kOpenReplyBytes));
    Put("fuzz_abp_recorder_link", "flood-blocks.line", line(2, 200, 1500));
    Put("fuzz_abp_recorder_link", "flood-unexpected.line", line(0, 0, 1500));
}
}  // namespace

// Leads II and V1 of a few seconds of rhythm for the heart-rate turbulence kernel, at 500 and
// 250 Hz.
void HrtKernelSeeds()
{
    for (const int rate : {500, 250}) {
        std::string input;
        Append(input, uint16_t(rate));
        input += Interleaved(2, rate * 6, rate, 1000);
        Put("fuzz_hrt_kernel", "hrt-" + std::to_string(rate) + ".bin", input);
    }
}

// Blocks of the serial monitor: recorder frames (23 bytes: flags at byte 2, int16 leads from
// byte 4) of a 12-lead and a 3-channel recording, whole blocks and blocks with a broken tail.
void MonitorFrameSeeds()
{
    std::string frames;
    for (int n = 0; n < 70; ++n) {
        char frame[23] = {};
        frame[2] = static_cast<char>(n % 10 == 0 ? 0x04 : 0x03);
        for (int k = 0; k < 8; ++k) {
            const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(1500.0 * std::sin(0.07 * (n + 9 * k)))));
            frame[4 + 2 * k] = static_cast<char>(v & 0xFF);
            frame[5 + 2 * k] = static_cast<char>(v >> 8);
        }
        frames.append(frame, sizeof frame);
    }
    const struct {
        const char* name;
        uint8_t pick, length, offset;
        std::size_t bytes;
    } seeds[] = {{"twelve-leads", 0x01, 40, 0, 736 * 2}, {"three-channels-filtered", 0x02, 16, 0, 736},
                 {"broken-tail", 0x03, 63, 0, 750}, {"offset", 0x05, 7, 23, 1000}};
    for (const auto& s : seeds) {
        std::string bytes{static_cast<char>(s.pick), static_cast<char>(s.length), static_cast<char>(s.offset)};
        bytes.append(frames.substr(0, std::min(s.bytes, frames.size())));
        Put("fuzz_monitor_frames", s.name, bytes);
    }
}

// The record converters' inputs, made by the converters themselves from a short recording: a
// form byte, then the start of a Mirel-KF, Mirel-KE or resting-analysis record, a device stream,
// or a packed record.
void RecordConvertSeeds()
{
    auto record = std::make_unique<ECGRECORD>();
    std::memset(static_cast<void*>(record.get()), 0, sizeof(ECGRECORD));
    std::strcpy(record->patientName, "Ann Lee");
    record->countsPerMillivolt = 437;
    record->sampleRate = 500;
    record->frameCount = 40;
    for (int f = 0; f < 40; ++f)
        for (int l = 0; l < 12; ++l)
            record->samples[f][l] = static_cast<int16_t>(100 * std::sin(f * 0.3 + l));
    CMyReadFile reader;
    auto put = [](const char* name, uint8_t form, const void* data, std::size_t size) {
        std::string bytes(1, static_cast<char>(form));
        bytes.append(static_cast<const char*>(data), size);
        Put("fuzz_record_convert", name, bytes);
    };
    std::vector<unsigned char> analysis(kAnalysisImageBytes);
    reader.EcgRecordToAnalysis(reinterpret_cast<RESTECG_RECORD*>(analysis.data()), record.get());
    put("analysis", 0, analysis.data(), kRestEcgSampleOffset + 2 * 18 * 40);
    auto kf = std::make_unique<MIRELKF_RECORD>();
    reader.EcgRecordToMirelKf(kf.get(), record.get());
    put("mirel-kf", 1, kf.get(), offsetof(MIRELKF_RECORD, samples) + 40 * sizeof kf->samples[0]);
    auto ke = std::make_unique<MIRELKE_RECORD>();
    reader.EcgRecordToMirelKe(ke.get(), record.get());
    put("mirel-ke", 2, ke.get(), offsetof(MIRELKE_RECORD, samples) + 40 * sizeof ke->samples[0]);
    std::vector<unsigned char> stream(kDeviceStreamSize, 0);
    const unsigned char signature[8] = {0xFF, 0x00, 0xAA, 0x55, 'O', 'K', 0, 0x80};
    std::memcpy(stream.data(), signature, sizeof signature);
    put("stream", 3, stream.data(), stream.size());
    put("stream-analysis", 4, stream.data(), stream.size());
    std::vector<unsigned char> packed(offsetof(ECGRECORD, samples) + 40 * 36 + (sizeof(ECGRECORD) - offsetof(ECGRECORD, beatTable)));
    int32_t length = 0;
    reader.PackEcgRecord(record.get(), packed.data(), &length);
    put("packed", 5, packed.data(), static_cast<std::size_t>(length));
}

// The VCG plug-in's ".txt" sample files: rate, channels, duration, five fiducials, then the
// samples channel after channel (a small loop in X and Y, Z flat).
void VcgTxtSeeds()
{
    auto file = [](int16_t rate, int16_t channels, int32_t duration, long values) {
        std::string bytes;
        Append(bytes, rate);
        Append(bytes, channels);
        Append(bytes, duration);
        for (const int32_t f : {10, 30, 40, 70, 180})
            Append(bytes, f);
        const long n = static_cast<long>(rate) * duration / 1000;
        for (long k = 0; k < values; ++k) {
            const long i = k % (n > 0 ? n : 1);
            const double t = 6.283185307179586 * static_cast<double>(i) / static_cast<double>(n > 0 ? n : 1);
            const long channel = n > 0 ? k / n : 0;
            const double v = channel == 0 ? 800 * std::cos(t) : channel == 1 ? 500 * std::sin(t) : 0;
            Append(bytes, static_cast<int16_t>(v));
        }
        return bytes;
    };
    Put("fuzz_vcg_txt", "beat-500hz.txt", file(500, 3, 400, 3 * 200));
    Put("fuzz_vcg_txt", "beat-4ch.txt", file(1000, 4, 200, 4 * 200));
    Put("fuzz_vcg_txt", "short.txt", file(500, 3, 400, 3 * 200 - 1));
    Put("fuzz_vcg_txt", "two-channels.txt", file(500, 2, 400, 2 * 200));
}

// The serial library's marked received stream: a first byte choosing the read pieces and the
// error-byte setting, then bytes as the line discipline marks them (0377 doubled, 0377 0 0 for a
// break, 0377 0 c for a byte with a framing or parity error).
void SerialMarksSeeds()
{
    const std::string plain = "$Debug ENTER%";
    std::string doubled;
    for (int i = 0; i < 64; ++i) {
        const char c = static_cast<char>(i * 37);
        doubled += c;
        if (c == '\xFF') doubled += c;
    }
    const std::string breakAndError = std::string("AB\xFF\x00\x00", 5) + "CD" + std::string("\xFF\x00\x51", 3) + "EF";
    Put("fuzz_serial_marks", "plain.bin", std::string(1, '\x07') + plain);
    Put("fuzz_serial_marks", "doubled.bin", std::string(1, '\x01') + doubled);
    Put("fuzz_serial_marks", "break-error.bin", std::string(1, '\x42') + breakAndError);
}

// The older review module's files, written by its controller: a result file with beats, events, ST
// episodes and minutes, the temporary beat file of its beats, and a case package of the case (256
// Hz, with pacing and diary files, so the import converts them).
void ClassicControllerSeeds()
{
    const fs::path scratch = fs::temp_directory_path() / ("quenta-fuzz-classic-" + std::to_string(::getpid()));
    const fs::path folder = scratch / "C1";
    fs::create_directories(folder);
    const fs::path wave = folder / "C1.DAT";
    std::ofstream(wave, std::ios::binary) << std::string(256 * 3 * 2 * 8, '\1');
    std::string positions;
    for (uint32_t p : {300u, 900u})
        AppendLe32(positions, p);
    std::ofstream(folder / "C1.Pac", std::ios::binary) << positions;
    std::ofstream(folder / "C1.Evt", std::ios::binary) << positions;
    SDiagnosisInfo info;
    info.DayCount = 1;
    info.Patient.Name = "测试";
    info.Record.SampleRate = 256;
    info.Record.LeadType = 3;
    info.Record.PaceSwitch = 1;
    info.Record.DataFilePath = wave.string();
    info.Record.RstFilePath = wave.string() + "Rst";
    info.Record.RstOrgFilePath = wave.string() + "RstOrg";
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    SWaveInfo waveInfo;
    waveInfo.SampleRate = 256;
    waveInfo.LeadType = 3;
    controller->SetWaveInfo(waveInfo);
    controller->SetWavePath(wave.string());
    {
        CAutoLock lock(controller->GetDecResultLock());
        classic::BeatMap& beats = controller->GetMapDecResult();
        beats.clear();
        for (int i = 1; i <= 7; ++i) {
            classic::tagDecResult beat;
            beat.R = 256 * i;
            beat.RR = 256;
            beat.TemplateType = i == 4 ? classic::TEMPLATE_V : classic::TEMPLATE_N;
            beats[beat.R] = beat;
        }
    }
    for (int i = 1; i <= 7; ++i) {
        classic::SSTResult level;
        level.nRPos = 256 * i;
        level.sLevel[0] = level.sRawLevel[0] = static_cast<int16_t>(i * 3 - 10);
        controller->GetMapSTCalcRst()[level.nRPos] = level;
        controller->AnalysisShortQT(256 * i, 0);
    }
    classic::SEvent event;
    event.Type = 3;
    event.Begin = 512;
    event.End = 1024;
    event.nBeatCount = 3;
    event.nHeartRate = 75;
    controller->GetNewEventResult()[event.Type].push_back(event);
    event.Type = 31;
    event.Channel = 0;
    event.STLevel = -12;
    controller->SetSTEvent({{0, {{event.Begin, event}}}});
    controller->CalcHR();
    controller->CalcST();
    controller->SetAnalDataFlag(false);
    controller->SaveResultToFile();
    const std::string rst = ReadFile(info.Record.RstFilePath);
    Put("fuzz_classic_rst", "beats.rst", std::string(1, '\0') + rst);
    Put("fuzz_classic_rst", "beats-pace-org.rst", std::string(1, '\3') + rst);
    controller->SaveQRSToTempFile();
    Put("fuzz_classic_qrs", "beats.QRS", ReadFile(folder / "C1.QRS"));
    fs::remove(folder / "C1.QRS");
    const fs::path exports = scratch / "out";
    fs::create_directories(exports);
    controller->SetExpAndImpPath(exports.string());
    controller->ExportCase();
    bool exported = false;
    for (const auto& entry : fs::directory_iterator(exports)) {
        Put("fuzz_classic_package", "case.BBKP", ReadFile(entry.path()));
        exported = true;
    }
    if (rst.empty() || !exported)
        Fail("the older controller's files not written");
    controller->CloseFile();
    CPatientManager::GetPatientInInstance()->SetRecordInfo(SRecordInfo{});
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}

// The older controller's patient diary file: positions of one day at 256 Hz, and the second
// layout (header -1, 2, then {position, flags}) of day 2 of a two-day case at 200 Hz.
void DiarySeeds()
{
    auto words = [](std::initializer_list<int32_t> values) {
        std::string bytes;
        for (int32_t value : values)
            for (int b = 0; b < 4; ++b)
                bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * b)) & 0xFF);
        return bytes;
    };
    const std::string oneDay = std::string("\x00\x00\x00\x01", 4);  // 1 day, day 1, 256 Hz
    Put("fuzz_diary_file", "positions.bin", oneDay + words({5000, 120000, 120003, 22118300}));
    const std::string secondDay = std::string("\x01\x01\xC8\x00", 4);  // 2 days, day 2, 200 Hz
    Put("fuzz_diary_file", "records.bin",
        secondDay + words({-1, 2, 17280500, static_cast<int32_t>(0x8000000Eu), 17290000, 0x00010000,
                           17300000, static_cast<int32_t>(0x8000000Eu), 34560001, static_cast<int32_t>(0x8000000Eu)}));
}

// The validation service's replies as the tests' loopback service answers the signature client:
// the client's requests, recorded by a raw server, replayed to the service; the first byte selects
// the call the reply answers (bit 0: the certificate check) and the framing (bit 1: the whole HTTP
// reply).
void CaValidationSeeds()
{
    using namespace casign::testing;
    const TestPki& pki = Pki();
    casign::CaSignSettings settings;
    settings.serviceNamespace = kTestServiceNamespace;
    RawHttpServer recorder(RawHttpServer::SoapReply("<none/>"));
    const std::u16string base = platform::Utf8ToUtf16(recorder.BaseUrl());
    const std::u16string good = platform::Utf8ToUtf16(pki.key.certBase64);
    const std::u16string self = platform::Utf8ToUtf16(pki.selfSigned.certBase64);
    casign::ValidateCertificate(good, base, u"", settings);
    casign::ValidateCertificate(self, base, u"", settings);
    casign::ValidateSignature(good, u"签名的文本", u"U0lHTg==", base, u"", settings);
    const char* names[] = {"certificate-valid", "certificate-self-signed", "signature-refused"};
    const uint8_t calls[] = {1, 1, 0};
    const std::vector<RawRequest> requests = recorder.Requests();
    if (requests.size() != std::size(names)) {
        Fail("the signature client's requests were not recorded");
        return;
    }
    LoopbackValidationService service(pki.ca.certPem);
    const std::string port = service.BaseUrl().substr(service.BaseUrl().rfind(':') + 1);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string reply;
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request = requests[i].head + "\r\n\r\n" + requests[i].body;
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            char buffer[8192];
            for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, static_cast<std::size_t>(n));
        }
        if (fd >= 0)
            ::close(fd);
        const std::size_t body = reply.find("\r\n\r\n");
        if (body == std::string::npos) {
            Fail(std::string("no validation reply to ") + names[i]);
            continue;
        }
        Put("fuzz_ca_validation_reply", std::string(names[i]) + ".http", std::string(1, char(calls[i] | 2)) + reply);
        Put("fuzz_ca_validation_reply", std::string(names[i]) + ".xml", std::string(1, char(calls[i])) + reply.substr(body + 4));
    }
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    fs::create_directories(g_root);
    RecordSeeds();
    AecgSeeds();
    DicomSeeds();
    GdtSeeds();
    HolterSeeds();
    SignalSeeds();
    IniSeeds();
    AcqFrameSeeds();
    LocalStoreSeeds();
    ConsultSeeds();
    DevicePacketSeeds();
    LongTermResultSeeds(fs::read_symlink("/proc/self/exe").parent_path());
    RecorderCardSeeds();
    HrtKernelSeeds();
    AbpSeeds();
    MonitorFrameSeeds();
    RecordConvertSeeds();
    CaseTransferSeeds();
    AbpRecorderLinkSeeds();
    VcgTxtSeeds();
    SerialMarksSeeds();
    ClassicControllerSeeds();
    DiarySeeds();
    CaValidationSeeds();
    return g_failures == 0 ? 0 : 1;
}
