// Flattening of one examination into SEcgExportRecord.
#include "ExportRecord.h"

#include <platform/Text.h>

#include <algorithm>
#include <cstring>

namespace ecgrecord {

// Clearing comes before the null test, so a missing field gives an empty text and not old bytes. A
// capacity of 0 writes nothing, as there is no room even for the terminator. The text passes
// through UTF-8 on its way to the legacy code page.
void Utf16FieldToLegacy(const char16_t* field, std::size_t fieldUnits, char* out, std::size_t capacity)
{
    if (capacity == 0)
        return;
    std::memset(out, 0, capacity);
    if (!field)
        return;
    platform::Utf8ToLegacyField(platform::FieldToUtf8(field, fieldUnits), out, capacity);
}

// Unlike the field helpers this one has no length limit, so a text that is not null must be
// terminated.
std::string Utf16ToLegacyText(const char16_t* text)
{
    if (!text)
        return {};
    return platform::Utf16ToLegacy(std::u16string_view(text));
}

std::string FieldText(const char* field, std::size_t capacity)
{
    return std::string(field, platform::FieldLength(field, capacity));
}

// Has no default branch, so a compiler can point out a new ExportFill value without a text. The
// last return serves only values outside the enumeration.
const char* ExportFillCheck(ExportFill fill)
{
    switch (fill) {
    case ExportFill::Filled: return "";
    case ExportFill::NoRecord: return "no record to fill";
    case ExportFill::MissingBlock: return "a header, check, patient, wave or result record is null";
    case ExportFill::LeadCount: return "lead count outside 1..18";
    case ExportFill::SampleBuffer: return "sample count below 0 or samples without their buffer";
    case ExportFill::RhythmTooLong: return "rhythm larger than the export record's rhythm area";
    }
    return "unknown";
}

// All checks run before the first field is copied. A refusal therefore leaves the record zeroed,
// never partly filled, except for NoRecord, where there is nothing to clear.
ExportFill FillExportRecord(SEcgExportRecord* record, const SEcgRecordHeader* header, const tagECGCheckList* check,
                            const tagECGPatient* patient, const SEcgWaveSettings* wave, const tagECGResult* result,
                            int32_t leadCount)
{
    if (!record)
        return ExportFill::NoRecord;
    std::memset(record, 0, sizeof(*record));
    if (!header || !check || !patient || !wave || !result)
        return ExportFill::MissingBlock;
    if (leadCount < 1 || leadCount > 18)
        return ExportFill::LeadCount;
    // No samples at all is accepted, even with a null buffer. Negative counts must stop here,
    // because the cast to unsigned below would turn -1 into a huge number.
    if (wave->SampleCount < 0 || (wave->SampleCount > 0 && !wave->Samples))
        return ExportFill::SampleBuffer;
    // Multiplied in 64 bits so that a large count cannot wrap to a small total and pass. With 18
    // leads, 24000 samples give exactly 432000 and fit; 24001 give 432018 and are refused.
    const uint64_t rhythmTotal = uint64_t(leadCount) * uint64_t(wave->SampleCount);
    if (rhythmTotal > kExportRhythmSamples)
        return ExportFill::RhythmTooLong;

    // CollectTime packs the date in its upper 32 bits and the time in its lower 32:
    // 0x0000000200000003 gives date 2 and time 3.
    record->CheckDate = uint32_t(check->CollectTime >> 32);
    record->CheckTime = uint32_t(check->CollectTime & 0xFFFFFFFFu);
    // Copies as many bytes as the destination holds, so the source must not be smaller. A name
    // that fills the field has no terminator, so the last byte is set to 0 afterwards.
    std::memcpy(record->Manufacturer, header->Maker, sizeof(record->Manufacturer));
    record->Manufacturer[sizeof(record->Manufacturer) - 1] = 0;
    std::memcpy(record->DeviceModel, header->Model, sizeof(record->DeviceModel));
    record->DeviceModel[sizeof(record->DeviceModel) - 1] = 0;

    auto text = [](const char16_t* field, std::size_t units, char* out, std::size_t capacity) {
        Utf16FieldToLegacy(field, units, out, capacity);
    };
    // The second argument is the length of the source field in UTF-16 units and must follow its
    // declaration: a larger number would read into the next field.
    text(check->MedicalRecordNo, 32, record->MedicalRecordNo, sizeof(record->MedicalRecordNo));
    text(patient->FirstName, 32, record->FirstName, sizeof(record->FirstName));
    text(patient->LastName, 32, record->LastName, sizeof(record->LastName));
    record->Sex = patient->Sex;
    record->AgeUnit = 3;
    record->Age = uint16_t(std::min<uint32_t>(patient->Age, 0xFFFF));
    record->BirthDate = uint32_t(patient->Birthdate >> 32);
    // Height and weight keep their stored unit here, whereas SaveGdtFile divides them by ten for
    // its own record.
    record->Height = patient->Height;
    record->Weight = patient->Weight;
    record->BloodPressure = patient->BloodPressure;
    record->Race = patient->Race;
    record->Pacemaker = check->Pacemaker;
    text(check->HospitalName, 64, record->HospitalName, sizeof(record->HospitalName));
    text(check->AdviceDept, 32, record->AdviceDept, sizeof(record->AdviceDept));
    text(check->AdviceDoctor, 32, record->AdviceDoctor, sizeof(record->AdviceDoctor));
    text(check->RefPhysician, 32, record->RefPhysician, sizeof(record->RefPhysician));
    text(check->CollectDoctor, 32, record->CollectDoctor, sizeof(record->CollectDoctor));
    text(check->DeviceId, 64, record->DeviceId, sizeof(record->DeviceId));
    text(check->BedNo, 32, record->BedNo, sizeof(record->BedNo));
    text(patient->DrugTherapy, 256, record->DrugTherapy, sizeof(record->DrugTherapy));
    text(check->PatientNo, 32, record->PatientNo, sizeof(record->PatientNo));
    // DeviceId fills two fields of the record, this one and DeviceId above.
    text(check->DeviceId, 64, record->DeviceNo, sizeof(record->DeviceNo));

    const tagECGMeasurements& m = result->Measurements;
    record->HeartRate = m.Rate;
    record->PRInterval = m.PRInterval;
    record->RRInterval = uint32_t(m.RRInterval);
    record->PDuration = m.PDuration;
    record->QRSDuration = m.QRSDuration;
    record->QTInterval = m.QTInterval;
    record->QTcInterval = m.QTcInterval;
    record->PAxis = m.PAxes;
    record->QRSAxis = m.QRSAxes;
    record->TAxis = m.TAxes;
    record->RV5 = m.RV5;
    record->SV1 = m.SV1;
    // The order of the six fiducials is fixed: onset and offset of P, then of QRS, then of T.
    record->POnset = m.Fiducials[0];
    record->POffset = m.Fiducials[1];
    record->QRSOnset = m.Fiducials[2];
    record->QRSOffset = m.Fiducials[3];
    record->TOnset = m.Fiducials[4];
    record->TOffset = m.Fiducials[5];

    record->AdcPerMv = wave->Resolution;
    record->SampleRate = wave->SampleRate;
    record->NotchCode = wave->Notch;
    record->LowPassCode = wave->LowPass;
    record->HighPassCode = wave->HighPass;
    record->WaveByte35 = wave->FilterCode4;
    record->PaperSpeedCode = 0;
    record->GainCode = uint16_t(wave->DeviceWord2);
    // Keeps only the low byte: 0x0102 becomes 0x02.
    record->LeadSet = uint8_t(wave->LeadSet & 0xFF);
    std::memcpy(record->ExtraLeadCodes, wave->ExtraLeads, sizeof(record->ExtraLeadCodes));

    // The representative beat: twelve leads at most, never more than the buffer holds and never
    // more than a 1500-sample slot, so the writers' loops over BeatSamples stay in their slot.
    const uint32_t beatCount = wave->Templates ? wave->TemplateCount : 0;
    // With 2000 samples a lead, 1500 are copied and BeatSamples says 1500.
    const uint32_t beatCopy = std::min<uint32_t>(beatCount, kExportBeatSamples);
    record->BeatSamples = uint16_t(beatCopy);
    // The source advances by the full beatCount, not by the shortened copy: at 2000 samples a
    // lead, lead 1 starts at sample 2000 although 1500 were taken from lead 0. Leads from the
    // thirteenth on have no beat, and unused slots stay zero.
    for (int32_t k = 0; k < std::min<int32_t>(leadCount, 12) && beatCopy > 0; ++k)
        std::memcpy(record->BeatWave[k], wave->Templates + std::size_t(k) * beatCount, beatCopy * sizeof(int16_t));

    record->RhythmSamples = uint32_t(wave->SampleCount);
    // The samples are taken over in one block in their stored order; the RhythmTooLong check above
    // is what keeps this copy inside the record. An empty rhythm skips it, as its buffer may be
    // null.
    if (rhythmTotal > 0)
        std::memcpy(record->RhythmWave, wave->Samples, rhythmTotal * sizeof(int16_t));
    return ExportFill::Filled;
}

}  // namespace ecgrecord
