// The analysis record of the Zubra family (the layout the resting analysis reads), built from
// the workstation's blocks: the inverse of the Zubra reader.
#include "Parse.h"

#include <IEcgSignal.h>

#include <algorithm>
#include <cstring>

namespace records {

namespace {

// Computes how many bytes an analysis record needs and writes one into a buffer the caller
// provides. AnalysisRecordNeed comes first, because BuildAnalysisRecord stores at fixed offsets
// without any bounds check of its own. Both branch on the record type: an ECG record carries
// results, templates and samples, an RR record the rhythm block and slotted samples, and other
// types end after the patient and wave areas.
constexpr uint64_t kAnalysisRecordEcgSize = 2466980;
constexpr uint64_t kRrRecordSize = 612968;
constexpr uint64_t kFixedAreasEnd = 1794;  // patient and wave areas
constexpr uint64_t kRhythmSlots = 300000;

}  // namespace

uint64_t AnalysisRecordNeed(const SEcgRecordHeader& header, const SEcgWaveSettings& wave)
{
    const uint64_t n = static_cast<uint64_t>(std::max(wave.SampleCount, 0));
    if (header.RecordType == EcgRecordType_Ecg) {
        const uint64_t leads = static_cast<uint64_t>(LeadCountOfLeadSet(wave.LeadSet));
        // Samples start at 306980 and templates at 252980 with 1500 two-byte values a lead. For 12
        // leads of 10000 samples this is 306980 + 240000 = 546980. The template term is larger
        // only beyond 18 leads, as 18 leads of templates end exactly at 306980.
        return std::max<uint64_t>(306980 + 2 * leads * n, 252980 + 2 * leads * 1500);
    }
    if (header.RecordType == EcgRecordType_Rr) {
        // With 3 leads a slot has 100000 samples. A longer lead would run into the next one, so
        // the answer is UINT64_MAX, a size no buffer can meet. The fixed size is 12968 + 2 *
        // 300000 = 612968.
        const uint64_t d = static_cast<uint64_t>(RhythmLeadCount(wave.LeadSet));
        // Every lead keeps to its slot of the sample area.
        if (n > kRhythmSlots / d) return UINT64_MAX;
        return kRrRecordSize;
    }
    return kFixedAreasEnd;
}

// The buffer must hold the bytes AnalysisRecordNeed asks for and be zeroed beforehand, because
// gaps, short templates and the unused ends of rhythm slots are not written here.
void BuildAnalysisRecord(uint8_t* r, const SEcgRecordHeader& header, const tagECGCheckList& exam,
                         const tagECGPatient& patient, const SEcgWaveSettings& wave,
                         const SEcgRhythmBlock& rhythm, const tagECGResult& results, ITimeConvert& time)
{
    const uint32_t type = header.RecordType;
    if (type == EcgRecordType_Ecg) {
        Put<uint32_t>(r, 0, kEcgMarkEcg);
        // States the fixed size of the layout, not the length AnalysisRecordNeed works out for
        // these samples.
        Put<uint32_t>(r, 4, static_cast<uint32_t>(kAnalysisRecordEcgSize));
    } else if (type == EcgRecordType_Rr) {
        Put<uint32_t>(r, 0, kEcgMarkRr);
        Put<uint32_t>(r, 4, static_cast<uint32_t>(kRrRecordSize));
    }
    // The high half of the packed time is the date and the low half the time, matching
    // CollectTimeFromRecord.
    Put<uint32_t>(r, 24, static_cast<uint32_t>(exam.CollectTime >> 32));
    Put<uint32_t>(r, 28, static_cast<uint32_t>(exam.CollectTime));
    SetFixedText(reinterpret_cast<char*>(r + 8), 16, "Mirel-QJ");

    // Patient area.
    uint8_t* a = r + 120;
    FieldToLegacy(a + 0, 32, exam.MedicalRecordNo);
    FieldToLegacy(a + 64, 32, patient.FirstName);
    FieldToLegacy(a + 96, 32, patient.LastName);
    a[128] = patient.Sex;
    const uint32_t birthTime = static_cast<uint32_t>(patient.Birthdate);
    const uint32_t birthDate = static_cast<uint32_t>(patient.Birthdate >> 32);
    // Age is counted in days; the cap keeps a huge unsigned value from turning negative in the
    // int.
    const int age = static_cast<int>(std::min<uint32_t>(patient.Age, INT32_MAX));
    if (age > 372) {
        a[129] = 0;
        Put<uint32_t>(a, 132, static_cast<uint32_t>(time.YearsForDays(birthTime, birthDate, age)));
    } else if (age >= 32) {
        a[129] = 1;
        Put<uint32_t>(a, 132, static_cast<uint32_t>(time.MonthsForDays(birthTime, birthDate, age)));
    } else if (age >= 8) {
        a[129] = 1;
        Put<uint32_t>(a, 132, static_cast<uint32_t>(age / 7));
    } else {
        a[129] = 3;
        Put<uint16_t>(a, 130, static_cast<uint16_t>(age));
    }
    Put<uint16_t>(a, 140, patient.Height);
    Put<uint16_t>(a, 142, patient.Weight);
    Put<uint32_t>(a, 144, patient.BloodPressure);
    a[148] = patient.Race;
    FieldToLegacy(a + 152, 256, patient.DrugTherapy);
    FieldToLegacy(a + 664, 20, patient.Symptom);
    FieldToLegacy(a + 976, 32, patient.IDNo);
    Put<uint16_t>(a, 684, exam.Pacemaker);
    a[1298] = exam.ApplicationType;
    FieldToLegacy(a + 1300, 32, exam.HospitalizedNo);
    FieldToLegacy(a + 912, 32, exam.BedNo);
    FieldToLegacy(a + 32, 32, exam.PatientNo);
    FieldToLegacy(a + 688, 64, exam.HospitalName);
    // The same places the Zubra reader takes these four names from.
    FieldToLegacy(a + 752, 32, exam.AdviceDept);
    FieldToLegacy(a + 784, 32, exam.RefPhysician);
    FieldToLegacy(a + 816, 32, exam.AdviceDoctor);
    FieldToLegacy(a + 848, 32, exam.CollectDoctor);
    FieldToLegacy(a + 1072, 32, exam.ReportDoctor);
    FieldToLegacy(a + 880, 32, exam.DeviceId);
    FieldToLegacy(a + 1008, 32, exam.MedicareNo);
    FieldToLegacy(a + 1104, 32, exam.UserDef1);
    FieldToLegacy(a + 1168, 32, exam.UserDef2);
    FieldToLegacy(a + 1232, 32, exam.UserDef3);

    // Wave area.
    Put<uint32_t>(r, 1736, wave.Resolution);
    Put<uint16_t>(r, 1740, 24);
    Put<uint16_t>(r, 1742, wave.SampleRate);
    r[1744] = wave.Notch;
    r[1746] = wave.LowPass;
    r[1748] = wave.HighPass;
    Put<uint32_t>(r, 1756, static_cast<uint32_t>(wave.SampleCount));
    Put<uint16_t>(r, 1760, static_cast<uint16_t>(wave.TemplateCount));
    r[1766] = static_cast<uint8_t>(wave.LeadSet);
    std::memcpy(r + 1767, wave.ExtraLeads, 6);
    std::memcpy(r + 1773, wave.RhythmLeads, 3);
    std::memcpy(r + 1776, wave.LeadBytes, 18);

    // A negative count is treated as 0, so it cannot become a huge copy length.
    const uint64_t n = static_cast<uint64_t>(std::max(wave.SampleCount, 0));
    if (type == EcgRecordType_Ecg) {
        std::memcpy(r + 1812, &results.Measurements, sizeof(tagECGMeasurements));
        std::memcpy(r + 2072, results.VcgResult, kVcgResultSize);
        std::memcpy(r + 2536, results.Statements, 80);
        std::memcpy(r + 2616, results.MinnesotaCodes, 20);
        const uint64_t leads = static_cast<uint64_t>(LeadCountOfLeadSet(wave.LeadSet));
        if (wave.Templates && wave.TemplateCount) {
            // 1500 samples a lead; a shorter template block leaves the rest of each lead 0.
            const uint64_t m = std::min<uint64_t>(wave.TemplateCount, 1500);
            for (uint64_t l = 0; l < leads; ++l)
                std::memcpy(r + 252980 + 2 * l * 1500, wave.Templates + l * wave.TemplateCount, 2 * m);
        }
        // ECG leads follow one another without gaps, n samples each, unlike the rhythm slots
        // below.
        if (wave.Samples && n) std::memcpy(r + 306980, wave.Samples, 2 * leads * n);
    } else if (type == EcgRecordType_Rr) {
        std::memcpy(r + 1796, &rhythm, sizeof rhythm);
        const uint64_t d = static_cast<uint64_t>(RhythmLeadCount(wave.LeadSet));
        // The source packs leads n samples apart, the record a whole slot apart: with 3 leads,
        // lead 1 starts at 12968 + 200000 = 212968.
        const uint64_t slot = kRhythmSlots / d;
        if (wave.Samples && n)
            for (uint64_t i = 0; i < d; ++i) std::memcpy(r + 12968 + 2 * i * slot, wave.Samples + i * n, 2 * n);
    }
}

}  // namespace records
