// Files of the older PC program, written for the special-analysis plug-ins.
#include "Parse.h"

#include <IEcgSignal.h>
#include <VlpRecord.h>
#include <platform/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace records {

namespace {

constexpr uint32_t kEcgRecordSize = 10870740;
constexpr uint32_t kHrvFileSize = 605836;
constexpr uint64_t kFrameCapacity = 300000;  // frames the fixed sample areas hold

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Kind, size mark, program and maker texts, collection date and time.
void WriteHead(uint8_t* img, uint32_t kind, const tagECGCheckList& exam)
{
    Put<uint32_t>(img, 0, kind);
    Put<uint32_t>(img, 4, kEcgRecordSize);
    SetFixedText(reinterpret_cast<char*>(img + 8), 16, "Sarvo");
    Put<uint32_t>(img, 24, static_cast<uint32_t>(exam.CollectTime >> 32));
    Put<uint32_t>(img, 28, static_cast<uint32_t>(exam.CollectTime));
    SetFixedText(reinterpret_cast<char*>(img + 32), 24, "Velmora");
}

void WritePatientArea(uint8_t* a, const tagECGCheckList& exam, const tagECGPatient& patient, ITimeConvert& time)
{
    // The record number (the examination's number, also the one the automatic numbering fills):
    // the plug-ins print it in the patient line and the report header, and as the barcode.
    FieldToLegacy(a + 32, 32, exam.PatientNo);
    std::u16string name(patient.FirstName, platform::FieldLength(patient.FirstName, 32));
    const std::size_t lastLength = platform::FieldLength(patient.LastName, 32);
    if (lastLength) name += u' ' + std::u16string(patient.LastName, lastLength);
    FieldToLegacy(a + 64, 64, name.c_str(), name.size() + 1);
    Put<uint16_t>(a, 188, static_cast<uint16_t>(patient.Age & 0xFFFF));
    // Whole years of the age in days from the birth date. A case whose age was typed (the
    // new-case form stores the days alone) has no birth date: it is the day that many days ago,
    // as the case lists reckon it, so that the plug-ins show the age the lists show.
    const int days = static_cast<int>(std::min<uint32_t>(patient.Age, INT32_MAX));
    PackedDateTime birth = patient.Birthdate;
    if (birth == 0 && days > 0) {
        platform::SystemTime born;
        if (time.DateDaysAgo(days, born) != 0) birth = time.PackSystemTime(born);
    }
    const int years = time.YearsForDays(static_cast<uint32_t>(birth), static_cast<uint32_t>(birth >> 32), days);
    a[129] = static_cast<uint8_t>(std::clamp(years, 0, 255));
    a[130] = 89;
    // The record's codes: 1 male, 0 female, 2 not given (the workstation's 2 is female, and any
    // other value leaves the sex open).
    a[128] = patient.Sex == 1 ? 1 : patient.Sex == 2 ? 0 : 2;
    a[190] = exam.Pacemaker;
}

void WriteTextBlock(uint8_t* t, const tagECGCheckList& exam)
{
    FieldToLegacy(t + 0, 32, exam.OutpatientNo);
    FieldToLegacy(t + 32, 32, exam.HospitalizedNo);
    FieldToLegacy(t + 64, 16, exam.Ward);
    FieldToLegacy(t + 80, 16, exam.BedNo);
    FieldToLegacy(t + 272, 32, exam.AdviceDept);
    FieldToLegacy(t + 304, 32, exam.AdviceDoctor);
    FieldToLegacy(t + 336, 32, exam.ReportDoctor);
}

// High-pass code of the workstation in the older program's numbering (and back: the mapping
// is its own inverse).
uint8_t OlderHighPass(uint8_t code)
{
    if (code >= 1 && code <= 3) return static_cast<uint8_t>(code + 3);
    if (code >= 4 && code <= 6) return static_cast<uint8_t>(code - 3);
    return 0;
}

void WriteWaveArea(uint8_t* w, const SEcgWaveSettings& wave, uint32_t frames)
{
    Put<uint32_t>(w, 0, wave.Resolution);
    Put<uint16_t>(w, 4, 24);
    Put<uint16_t>(w, 6, wave.SampleRate);
    w[8] = static_cast<uint8_t>((wave.Notch & 0x3) | ((wave.LowPass & 0x7) << 2) | (OlderHighPass(wave.HighPass) << 5));
    Put<uint16_t>(w, 10, 10);
    Put<uint32_t>(w, 12, frames);
}

bool WriteAll(const char* path, const uint8_t* data, std::size_t size)
{
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path, "wb"));
    if (!f) return false;
    if (size && std::fwrite(data, 1, size, f.get()) != size) return false;
    return std::fflush(f.get()) == 0;
}

}  // namespace

SarvoWrite WriteSarvoFile(const char* path, const tagECGCheckList& exam, const tagECGPatient& patient,
                          const SEcgWaveSettings& wave, uint32_t kind, ITimeConvert& time)
{
    if (!path) return SarvoWrite::NoPath;
    // The fixed sample areas hold 300000 frames; longer recordings are cut to them.
    const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(std::max(wave.SampleCount, 0)), kFrameCapacity);
    const int leads = LeadCountOfLeadSet(wave.LeadSet);
    // `n` is the frame count written; the buffer is lead-major with SampleCount samples a lead.
    const uint64_t stride = static_cast<uint64_t>(std::max(wave.SampleCount, 0));
    const auto at = [&wave, stride, leads](int lead, uint64_t i) -> int16_t {
        return wave.Samples && lead < leads ? wave.Samples[static_cast<uint64_t>(lead) * stride + i] : 0;
    };

    std::vector<uint8_t> img;
    if (kind == kEcgMarkEcg || kind == kEcgMarkVcg) {
        img.assign(kEcgRecordSize, 0);
        WriteHead(img.data(), kind, exam);
        WritePatientArea(img.data() + 72, exam, patient, time);
        WriteTextBlock(img.data() + 10869716, exam);
        WriteWaveArea(img.data() + 280, wave, static_cast<uint32_t>(n));
        // Leads 1..12, or for a VCG leads 1..9 followed by 13, 14, 15 (X, Y, Z).
        int order[12];
        for (int c = 0; c < 12; ++c) order[c] = (kind == kEcgMarkVcg && c >= 9) ? c + 3 : c;
        uint8_t* frames = img.data() + 41636;
        for (uint64_t i = 0; i < n; ++i)
            for (int c = 0; c < 12; ++c) Put<int16_t>(frames, 24 * i + 2 * c, at(order[c], i));
    } else if (kind == kEcgMarkHrv) {
        img.assign(kHrvFileSize, 0);
        WriteHead(img.data(), kind, exam);
        WritePatientArea(img.data() + 72, exam, patient, time);
        WriteTextBlock(img.data() + 280, exam);
        WriteWaveArea(img.data() + 728, wave, static_cast<uint32_t>(n));
        for (uint64_t i = 0; i < n; ++i) Put<int16_t>(img.data(), 4812 + 2 * i, at(0, i));
    } else if (kind == kEcgMarkVlp) {
        // A VLP recording holds X, Y and Z one after the other: 3N samples.
        const uint64_t count = wave.Samples ? stride : 0;
        img.assign(vlprec::kHeadBytes + 12 * count, 0);
        WriteHead(img.data(), kind, exam);
        WritePatientArea(img.data() + 72, exam, patient, time);
        WriteTextBlock(img.data() + 280, exam);
        WriteWaveArea(img.data() + vlprec::kRecordingBlock, wave, static_cast<uint32_t>(stride));
        Put<uint32_t>(img.data(), vlprec::kArrayWords, vlprec::kHeadBytes);
        Put<uint32_t>(img.data(), vlprec::kArrayWords + 4, static_cast<uint32_t>(vlprec::kHeadBytes + 4 * stride));
        Put<uint32_t>(img.data(), vlprec::kArrayWords + 8, static_cast<uint32_t>(vlprec::kHeadBytes + 8 * stride));
        Put<uint32_t>(img.data(), vlprec::kArrayWords + 12, 0);
        for (uint64_t i = 0; i < 3 * count; ++i)
            Put<int32_t>(img.data(), vlprec::kHeadBytes + 4 * i, wave.Samples[i]);
    }
    return WriteAll(path, img.data(), img.size()) ? SarvoWrite::Written : SarvoWrite::NotWritten;
}

}  // namespace records
