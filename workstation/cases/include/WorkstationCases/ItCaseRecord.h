// The workstation's case record: one resting examination in memory (the stored record's header,
// the examination, the patient, the wave settings with the samples, the record's results block
// and the diagnosis result) with the two library objects that parse, write and export it.
//
// The record owns every buffer its blocks point to (samples, second sample block, diagnosis and
// feature texts, per-beat buffer): all are 16-bit arrays (the record library allocates sample
// buffers and the stored beat list through AllocRecordSamples) freed with the array delete. It
// also owns its two library objects. One thread uses an instance at a time.
#pragma once

#include <EcgStoredRecord.h>
#include <IEcgRecord.h>
#include <IEcgSignal.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace workstation {

// Results of the case record's operations.
inline constexpr int kCaseOk = 0;
inline constexpr int kCaseFailed = -1;
inline constexpr int kCaseNoGdt = -2;  // ImportGdt: no export library, GDT off or no request file

// Kind codes of the special-analysis input files.
inline constexpr uint32_t kPluginEcg = 0x45434730;  // 'ECG0' -> Tmp.ecg
inline constexpr uint32_t kPluginVcg = 0x56434730;  // 'VCG0' -> Tmp.vcg
inline constexpr uint32_t kPluginVlp = 0x564C5030;  // 'VLP0' -> Tmp.vlp
inline constexpr uint32_t kPluginHrv = 0x48525630;  // 'HRV0' -> Tmp.hrv

// Room of the per-beat buffer (120 records of 84 bytes).
inline constexpr std::size_t kBeatParamBufferBytes = 10080;

class CItMgrFiles;

class CItCaseRecord {
public:
    // An empty record with the library objects of the program's case-file manager, or of
    // `files` (null when a library is missing).
    CItCaseRecord();
    explicit CItCaseRecord(const CItMgrFiles& files);
    ~CItCaseRecord();
    CItCaseRecord(const CItCaseRecord&) = delete;
    CItCaseRecord& operator=(const CItCaseRecord&) = delete;

    // Zeroes every block (forgetting what they pointed to) and gives the record a fresh per-beat
    // buffer.
    void Reset();
    // Frees the sample buffers, the texts and the per-beat buffer and clears their pointers.
    void FreeBuffers();

    // Reads a stored record file whole and parses it, keeping its measurements. 0, or -1 without
    // the record library, for a file that cannot be read or a record not recognised.
    [[nodiscard]] int LoadFile(const std::filesystem::path& path);
    // Reads a DICOM 12-lead ECG waveform file (explicit VR little endian) into a fresh case with
    // the fixed geometry of the program's exports: the patient's name, id, sex and age, the
    // diagnosis and measurements of the waveform annotations and the waveform. 0, also for a file
    // in which nothing was recognised (a silent case); -1 without the record library or for a file
    // that cannot be read.
    [[nodiscard]] int LoadDicomFile(const std::filesystem::path& path);
    // Parses a record held in memory. With `keepMeasurements` 0 the measurement table of the
    // result is zeroed (device records never keep a device's measurements). 0 recognised, else -1.
    [[nodiscard]] int ParseRecord(const uint8_t* bytes, uint32_t length, int keepMeasurements);
    // Writes the case as a stored record file. 0, or -1 without the record library, when the
    // writer refuses or the file cannot be created (the target is untouched then).
    [[nodiscard]] int SaveFile(const std::filesystem::path& path);
    // The record file path: <folder of the record type>/<ApplicationId><extension>, creating the
    // folder. A case without an id gets a new GUID id first. -1 for a record type without a
    // folder or an id that is no plain file name.
    [[nodiscard]] int MakeFilePath(std::filesystem::path& path);
    // FilePath, made by MakeFilePath when still empty (empty when that fails).
    std::filesystem::path GetFilePath();
    // Writes the input file of a special-analysis plug-in (Tmp.ecg, .vcg, .vlp, .hrv in the data
    // folder by `kind`) and its path into `path`. 0, or -1.
    [[nodiscard]] int WritePluginFile(std::filesystem::path& path, uint32_t kind);
    // Reads the GDT request file into Patient and Check when GDT is on: the export library's
    // result, or -2 (nothing changed).
    int ImportGdt();
    // Caption of the record's filter settings into `text` (64 units). The library's result, or -1.
    int GetFilterCaption(char16_t* text);
    // Copies the given records (null: keep) into Check and Patient, gives the result fresh empty
    // texts and fetches the examination's result (request kind 8). The request's result.
    int SetRecordData(const tagECGCheckList* checkList, const tagECGPatient* patient);
    // Gives the result the feature and conclusion texts its examination keeps in the store,
    // leaving the measurements as they are. A record read from its file holds the beat list where
    // the texts go, and a save of it must not store that as the conclusion. Without a stored
    // result the texts are empty. The request's result.
    int TakeStoredTexts();

    IEcgRecord* Exporter = nullptr;
    IEcgSignal* Codec = nullptr;
    std::filesystem::path FilePath;
    SEcgRecordHeader Header{};
    tagECGCheckList Check{};
    tagECGPatient Patient{};
    SEcgWaveSettings Wave{};
    SEcgRhythmBlock Results{};
    tagECGResult Result{};
    uint32_t AnnotationSeen = 0;  // DICOM import: the waveform annotation sequence was met
    uint32_t NumericCount = 0;    // DICOM import: numeric values met after it
    // The lead code each chest channel 6..11 shows (index channel - 6; 0 the channel's own name,
    // V1..V6). The record file keeps them in the wave settings' lead-number bytes, after the six
    // of leads 13..18 (bytes 6..11 of ExtraLeads); a file written before has zeros there.
    uint8_t ChestLeadCodes[6] = {};
    // The stored record's beat list. The file keeps it where the result's diagnosis text would
    // go; the record holds it here, so that Result only ever holds the examination's texts (a
    // save of a case read from its file must not store the beat list as its conclusion). Written
    // back in its place with the file.
    std::vector<int16_t> BeatList;

private:
    // Geometry and header template of a DICOM import, with a silent waveform.
    void SetDicomTemplate();
};

// "First Last" with leading and trailing blanks removed; empty for null.
std::u16string GetPatientFullName(const tagECGPatient* patient);
// Record file type of an examination type: 0..4 and 11 ECG (1), 5 VCG, 6 VLP, 7 HRV, 8 RR (2),
// any other 0.
int FileTypeOfCheckItem(int checkItem);
// n zeroed 16-bit samples; the allocator handed to the record library.
int16_t* AllocRecordSamples(uint32_t count);
// n 16-bit samples (not cleared) into `buffer`.
void AllocSampleBuffer(int16_t** buffer, uint32_t count);
// Frees a buffer of the two above and clears the pointer.
void FreeSampleBuffer(int16_t** buffer);

}  // namespace workstation
