// Readers of the acquisition-device record families KF, JZ, WQ, Zubra and Sarvo.
//
// Every reader first checks that the record is long enough for every part its header and
// counts imply, then fills the staged blocks. The layouts are fixed by the devices; the
// offsets below are those of the device records.
#include "Parse.h"

#include <IEcgSignal.h>
#include <MirelRecords.h>

#include <algorithm>
#include <cstring>

namespace records {

namespace {

// Translates five device record layouts into one staged set of header, examination, patient, wave,
// result and sample blocks. Each reader works out the record type, refuses a wrong type, length or
// count before it writes to the staging, and then copies field by field from fixed offsets.
// Samples and templates end up lead by lead, whatever order the device used. The wave settings
// must be staged before the shared rhythm and check-item steps, which read them. The readers use
// env.time without testing it, so it must be set; env.vcg may be empty.
constexpr int32_t kMaxFrames = kMirelMaxFrames;  // KF and JZ sample areas
constexpr uint32_t kRhythmCapacity = 300000;   // samples of the common rhythm layout
constexpr uint64_t kRhythmLayoutSize = 604004;

// Common header step of the KF, JZ, Zubra and Sarvo readers.
void CommonHeader(const Bytes& in, Staging& s)
{
    s.header.FormatWord = 0x04000000;
    SetFixedText(s.header.Maker, sizeof s.header.Maker, "Velmora");
    // An unknown mark gives 0 and leaves the type that was already staged. The readers fall back
    // on the same staged type when they choose their layout.
    if (const uint32_t type = RecordTypeOfMark(in.U32(0))) s.header.RecordType = type;
    SetFixedText(s.header.Model, sizeof s.header.Model, in.Text(8, 16));
}

// Collection date-time from record offsets 24 (date) and 28 (time).
void CollectTimeFromRecord(const Bytes& in, Staging& s)
{
    s.exam.CollectTime = (static_cast<uint64_t>(in.U32(24)) << 32) | in.U32(28);
}

// Examination check item after the body: the lead-set code for type 1, 8 for type 2, else the type.
void SetCheckItem(Staging& s)
{
    // Reads LeadSet and RecordType from the staging, so it has to run after the wave block is
    // filled.
    switch (s.header.RecordType) {
    case EcgRecordType_Ecg: s.exam.CheckItem = static_cast<uint8_t>(s.wave.LeadSet); break;
    case EcgRecordType_Rr: s.exam.CheckItem = 8; break;
    case EcgRecordType_Vcg:
    case EcgRecordType_Vlp:
    case EcgRecordType_Hrv: s.exam.CheckItem = static_cast<uint8_t>(s.header.RecordType); break;
    default: break;
    }
}

// The current local date-time, packed, as the time converter's clock gives it.
uint64_t PackedNow(ITimeConvert& time)
{
    platform::SystemTime t;
    // Gives 0 when the clock cannot deliver a date.
    return time.DateDaysAgo(0, t) ? time.PackSystemTime(t) : 0;
}

// Birth date (date half only) of a patient `days` days old today.
uint64_t BirthDateDaysAgo(ITimeConvert& time, int days)
{
    platform::SystemTime t;
    if (!time.DateDaysAgo(days, t)) return 0;
    // The mask clears the low 32 bits, the time of day, so the result has the same form as a birth
    // date taken from a record.
    return time.PackSystemTime(t) & 0xFFFFFFFF00000000ull;
}

// Filter byte of the KF and Sarvo families: notch bits 0-1, low-pass bits 2-4, high-pass bits 5-7.
void SplitFilterByte(uint8_t b, Staging& s)
{
    // For example 0xB6, binary 101 101 10, gives HighPass 5, LowPass 5 and Notch 2.
    s.wave.Notch = b & 0x3;
    s.wave.LowPass = (b >> 2) & 0x7;
    s.wave.HighPass = (b >> 5) & 0x7;
}

// Deinterleaves `leads` channels starting at `firstChannel` of `frames` frames of `perFrame`
// values at `offset` into lead-major `out` (leads starting at `firstLead`, `stride` a lead).
void Deinterleave(const Bytes& in, uint64_t offset, int perFrame, int firstChannel, int leads, uint64_t frames,
                  int16_t* out, int firstLead, uint64_t stride)
{
    // Reads through the raw pointer without the range checks of Bytes, so the caller must already
    // have checked that all frames lie inside the record. The output needs room for stride values
    // in each lead, and stride must not be less than frames.
    const uint8_t* base = in.Data() + offset;
    for (int c = 0; c < leads; ++c) {
        int16_t* dst = out + static_cast<uint64_t>(firstLead + c) * stride;
        const uint8_t* src = base + 2 * static_cast<uint64_t>(firstChannel + c);
        // Frames are 2 * perFrame bytes apart. With 12 values a frame, channel 2 is read at bytes
        // 4, 28, 52 and so on. memcpy is used because the record bytes need not be aligned for
        // int16_t.
        for (uint64_t f = 0; f < frames; ++f) std::memcpy(dst + f, src + 2 * perFrame * f, 2);
    }
}

// The common rhythm layout at `start`: rhythm block, two words and one lead of N samples.
// `leads` sample leads are staged (the record carries the first one).
ReadResult ReadRhythmLayout(const Bytes& in, uint64_t start, Staging& s)
{
    // The layout is 4000 bytes of rhythm block, two 2-byte words and 300000 two-byte samples: 4000
    // + 4 + 600000 = 604004.
    if (!in.Fits(start, kRhythmLayoutSize)) return ReadResult::Short;
    in.Copy(start, s.rhythm.Data, sizeof s.rhythm.Data);
    s.rhythm.Word3720 = in.I16(start + 4000);
    s.rhythm.Word3722 = in.I16(start + 4002);
    // SampleCount comes from the record and is not trusted: a negative count becomes 0 and a large
    // one stops at the 300000 samples the layout holds, which keeps the copy below inside the
    // range just checked.
    s.wave.SampleCount = std::min<int32_t>(std::max(s.wave.SampleCount, 0), kRhythmCapacity);
    const uint64_t n = static_cast<uint64_t>(s.wave.SampleCount);
    // Room for every lead a rhythm record of this lead set has, so no consumer reads past it.
    s.samples.assign(static_cast<uint64_t>(RhythmLeadCount(s.wave.LeadSet)) * n, 0);
    if (n) in.Copy(start + 4004, s.samples.data(), 2 * n);
    s.hasSamples = true;
    return ReadResult::Read;
}

}  // namespace

// Reads a KF record: a 360-byte head, followed by measurements, templates and samples for an ECG
// or by the common rhythm layout for an RR record. Other types consist of the head alone.
ReadResult ReadKF(const Bytes& in, Staging& s, const Environment& env)
{
    // The record's length must be exactly what its type implies.
    if (!in.Fits(0, 360)) return ReadResult::Short;
    const uint32_t markType = RecordTypeOfMark(in.U32(0));
    const uint32_t type = markType ? markType : s.header.RecordType;
    const uint64_t length = in.Size();
    // The longer ECG length marks a record with a VCG block at its end. That block starts at
    // 473212, and its samples end at 473212 + 316 + 6000 = 479528.
    const bool vcg = type == EcgRecordType_Ecg && length == 479528;
    if (type == EcgRecordType_Ecg) {
        if (length != kMirelKfRecordSize && length != 479528) return ReadResult::WrongLength;
    } else if (type == EcgRecordType_Rr) {
        // The 360-byte head plus the 604004 bytes of the rhythm layout.
        if (length != 604364) return ReadResult::WrongLength;
    } else if (length != 360) {
        return ReadResult::WrongLength;
    }

    CommonHeader(in, s);
    CollectTimeFromRecord(in, s);
    LegacyToField(s.exam.MedicalRecordNo, in.Text(72, 32));
    LegacyToField(s.exam.PatientNo, in.Text(104, 32));
    // The device's name field is 64 bytes; it runs on from FirstName through LastName.
    LegacyToField(s.patient.FirstName, 64, in.Text(136, 64));
    // The staged code is one above the device's, so 0 in the record becomes 1.
    s.patient.Sex = static_cast<uint8_t>(in.U8(200) + 1);
    // The device gives whole years; Age is staged in days, which the time converter counts back
    // from its clock.
    s.patient.Age = static_cast<uint32_t>(env.time->DaysInLastYears(in.U8(201)));
    s.patient.Birthdate = static_cast<uint64_t>(in.U32(204)) << 32;
    // Height and weight are staged in tenths of the device's unit, so 175 becomes 1750.
    s.patient.Height = static_cast<uint16_t>(in.I16(208) * 10);
    s.patient.Weight = static_cast<uint16_t>(in.I16(210) * 10);
    s.patient.BloodPressure = in.U32(212);
    s.patient.Race = in.U8(216);
    in.Copy(220, s.patient.DrugTherapy, 20);
    s.wave.Resolution = in.U32(280);
    s.wave.DeviceWord = in.I16(284);
    s.wave.SampleRate = in.U16(286);
    SplitFilterByte(in.U8(288), s);
    // The cap keeps the frames read further down inside the fixed sample area, whatever count the
    // record states.
    s.wave.SampleCount = static_cast<int32_t>(std::min<uint32_t>(in.U32(292), kMaxFrames));
    s.wave.LeadSet = in.U8(302);
    in.Copy(303, s.wave.ExtraLeads, 6);
    in.Copy(309, s.wave.RhythmLeads, 3);
    in.Copy(312, s.wave.LeadBytes, 18);
    s.wave.TemplateCount = 1500;

    if (type == EcgRecordType_Ecg) {
        auto& g = s.results.Measurements;
        g.Rate = in.I16(360);
        g.PRInterval = in.I16(362);
        g.RRInterval = in.I16(364);
        g.PDuration = 9999;
        g.QRSDuration = in.I16(366);
        g.QTInterval = in.I16(368);
        g.QTcInterval = in.I16(370);
        // Copies 200 bytes straight over the measurements from byte 16 on, so it depends on the
        // exact member layout of that struct. The named fields after it are set later, so their
        // values stand even where the two ranges meet.
        in.Copy(372, reinterpret_cast<uint8_t*>(&g) + 16, 200);
        g.QrsCount = in.U16(732);
        g.PAxes = in.I16(734);
        g.QRSAxes = in.I16(736);
        g.TAxes = in.I16(738);
        in.Copy(740, &g.RV5, 4);
        in.Copy(744, &g.SV1, 4);
        in.Copy(752, s.results.Statements, 128);
        in.Copy(1152, s.results.MinnesotaCodes, 20);

        const int leads = LeadCountOfLeadSet(s.wave.LeadSet);
        const uint64_t n = static_cast<uint64_t>(s.wave.SampleCount);
        // The template block has room for 15 leads whatever the lead set.
        const int templateLeads = std::max(leads, 15);
        s.templates.assign(static_cast<uint64_t>(templateLeads) * 1500, 0);
        Deinterleave(in, 3908, 12, 0, std::min(leads, 12), 1500, s.templates.data(), 0, 1500);
        s.hasTemplates = true;
        // Frames always have 12 channels. A lead set with fewer leads takes the first ones, and
        // one with 15 or more takes three further leads from a separate area with 6 values a
        // frame. Leads with no source stay 0.
        s.samples.assign(static_cast<uint64_t>(leads) * n, 0);
        Deinterleave(in, offsetof(MIRELKF_RECORD, samples), 12, 0, std::min(leads, 12), n, s.samples.data(), 0, n);
        if (leads >= 15) Deinterleave(in, offsetof(MIRELKF_RECORD, extraSamples), 6, 0, 3, n, s.samples.data(), 12, n);
        s.hasSamples = true;

        if (vcg) {
            const uint64_t v = 473212;
            s.header.VcgFlag = 5;
            // Replaces the resolution read from the head, so that it agrees with the
            // countsPerMillivolt passed to the VCG calculation.
            s.wave.Resolution = 3495;
            for (int i = 0; i < 6; ++i) g.Fiducials[i] = in.I16(v + 18 + 2 * i);
            std::vector<int16_t> xyz(3000);
            in.Copy(v + 316, xyz.data(), 6000);
            // The three VCG leads go into template leads 12 to 14, which is why the block always
            // has room for 15. Each fills 1000 of its 1500 values and the rest stays 0.
            for (int lead = 0; lead < 3; ++lead)
                std::copy_n(xyz.data() + 1000 * lead, 1000, s.templates.data() + (12 + lead) * 1500);
            VCGPARA_IN vin{};
            vin.samples = xyz.data();
            vin.count = 1000;
            vin.pOnset = g.Fiducials[0];
            vin.pOffset = g.Fiducials[1];
            vin.qrsOnset = g.Fiducials[2];
            vin.qrsOffset = g.Fiducials[3];
            vin.tOnset = g.Fiducials[4];
            vin.tOffset = g.Fiducials[5];
            vin.sampleRate = in.I16(v);
            vin.countsPerMillivolt = 3495;
            VCGPARA_OUT vout;
            // The output starts from the staged result and is copied back only when the
            // calculation reports success. A missing or failing env.vcg therefore leaves VcgResult
            // unchanged.
            std::memcpy(&vout, s.results.VcgResult, sizeof vout);
            if (env.vcg && env.vcg(&vin, &vout)) std::memcpy(s.results.VcgResult, &vout, sizeof vout);
        }
    } else if (type == EcgRecordType_Rr) {
        if (const ReadResult r = ReadRhythmLayout(in, 360, s); r != ReadResult::Read) return r;
    }
    SetCheckItem(s);
    return ReadResult::Read;
}

// Reads a JZ record. Unlike KF, it accepts a record longer than its type needs. The device stores
// 8 of the 12 leads, and the others are derived after the copy.
ReadResult ReadJZ(const Bytes& in, Staging& s, const Environment& env)
{
    const uint32_t markType = RecordTypeOfMark(in.U32(0));
    const uint32_t type = markType ? markType : s.header.RecordType;
    // An RR record needs its 244-byte head and the rhythm layout, 604248 bytes; types without a
    // body need 229, the last byte read being the rhythm lead at 228.
    const uint64_t need = type == EcgRecordType_Ecg ? offsetof(MIRELKE_RECORD, reserved219420) : type == EcgRecordType_Rr ? 244 + kRhythmLayoutSize : 229;
    if (!in.Fits(0, need)) return ReadResult::Short;

    CommonHeader(in, s);
    CollectTimeFromRecord(in, s);
    LegacyToField(s.exam.MedicalRecordNo, in.Text(offsetof(MIRELKE_RECORD, patientId), 32));
    LegacyToField(s.exam.PatientNo, in.Text(offsetof(MIRELKE_RECORD, recordNumber), 32));
    LegacyToField(s.patient.FirstName, in.Text(offsetof(MIRELKE_RECORD, patientName), 32));
    s.patient.Sex = static_cast<uint8_t>(in.U8(offsetof(MIRELKE_RECORD, sex)) + 1);
    s.patient.Age = static_cast<uint32_t>(env.time->DaysInLastYears(in.U8(offsetof(MIRELKE_RECORD, age))));
    s.patient.Birthdate = static_cast<uint64_t>(in.U32(offsetof(MIRELKE_RECORD, birthDate))) << 32;
    s.patient.Height = static_cast<uint16_t>(in.I16(offsetof(MIRELKE_RECORD, height)) * 10);
    s.patient.Weight = static_cast<uint16_t>(in.I16(offsetof(MIRELKE_RECORD, weight)) * 10);
    s.patient.BloodPressure = in.U32(offsetof(MIRELKE_RECORD, bloodPressure));
    s.patient.Race = in.U8(offsetof(MIRELKE_RECORD, race));
    in.Copy(offsetof(MIRELKE_RECORD, medication), s.patient.DrugTherapy, 4);
    s.wave.LeadSet = 0;
    s.wave.Resolution = type == EcgRecordType_Rr ? 405 : 419;
    s.wave.DeviceWord = in.I16(offsetof(MIRELKE_RECORD, acquisitionWord1));
    s.wave.SampleRate = in.U16(offsetof(MIRELKE_RECORD, sampleRate));
    s.wave.Notch = in.U8(offsetof(MIRELKE_RECORD, filterCode));
    // Both counts are capped to the frames the fixed areas hold, since the length check covers
    // those areas and not the counts the record states.
    s.wave.SampleCount = static_cast<int32_t>(std::min<uint32_t>(in.U32(offsetof(MIRELKE_RECORD, frameCount)), kMaxFrames));
    s.wave.TemplateCount = std::min<uint16_t>(in.U16(offsetof(MIRELKE_RECORD, templateCount)), kMirelKeTemplateFrames);
    if (type == EcgRecordType_Rr) {
        s.wave.RhythmLeads[0] = in.U8(228);
        s.wave.RhythmLeads[1] = 255;
        s.wave.RhythmLeads[2] = 255;
    }

    if (type == EcgRecordType_Ecg) {
        auto& g = s.results.Measurements;
        g.Rate = in.I16(244);
        g.PRInterval = in.I16(246);
        g.PDuration = 9999;
        g.QRSDuration = in.I16(248);
        g.QTInterval = in.I16(250);
        g.QTcInterval = in.I16(252);
        in.Copy(254, reinterpret_cast<uint8_t*>(&g) + 16, 200);
        g.QrsCount = in.U16(614);
        g.PAxes = in.I16(616);
        g.QRSAxes = in.I16(618);
        g.TAxes = in.I16(620);
        in.Copy(624, &g.RV5, 4);
        in.Copy(628, &g.SV1, 4);
        // Codes and values lie in two separate arrays: eight 4-byte codes from 632 to 663, then
        // eight 2-byte values from 664.
        for (int i = 0; i < 8; ++i) {
            s.results.Statements[i].Code = static_cast<int32_t>(in.U32(632 + 4 * i));
            s.results.Statements[i].Value = in.I16(664 + 2 * i);
        }
        const uint64_t n = static_cast<uint64_t>(s.wave.SampleCount);
        s.samples.assign(12 * n, 0);
        Deinterleave(in, offsetof(MIRELKE_RECORD, samples), 8, 0, 2, n, s.samples.data(), 0, n);  // I, II
        Deinterleave(in, offsetof(MIRELKE_RECORD, samples), 8, 2, 6, n, s.samples.data(), 6, n);  // V1..V6
        DeriveLimbLeads(s.samples.data(), n);
        s.hasSamples = true;
        // The device's template area always holds 1000 frames; M of them fill each lead.
        const uint64_t m = s.wave.TemplateCount;
        // Without template frames hasTemplates is not set here, so the stage does not claim an
        // empty block.
        if (m) {
            s.templates.assign(12 * m, 0);
            Deinterleave(in, offsetof(MIRELKE_RECORD, templates), 12, 0, 12, m, s.templates.data(), 0, m);
            s.hasTemplates = true;
        }
    } else if (type == EcgRecordType_Rr) {
        if (const ReadResult r = ReadRhythmLayout(in, 244, s); r != ReadResult::Read) return r;
    }
    // Needs Age, staged above: a record without a birth date gets the date that many days before
    // today.
    if (s.patient.Birthdate == 0) s.patient.Birthdate = BirthDateDaysAgo(*env.time, static_cast<int>(s.patient.Age));
    SetCheckItem(s);
    return ReadResult::Read;
}

// Reads a WQ stream, which is taken as an ECG without looking at a mark. One check of the fixed
// size covers every offset below, because no count in the stream changes the layout.
ReadResult ReadWQ(const Bytes& in, Staging& s, const Environment& env)
{
    constexpr uint64_t kEnd = kDeviceStreamSize;
    constexpr uint64_t kSamplesPerLead = kDeviceStreamChannelSamples;
    constexpr uint64_t kTemplatePerLead = kDeviceStreamBeatSamples;
    if (!in.Fits(0, kEnd)) return ReadResult::Short;

    s.header.FormatWord = 0x04000000;
    s.header.RecordType = EcgRecordType_Ecg;
    SetFixedText(s.header.Model, sizeof s.header.Model, "Mirel-WQ");
    SetFixedText(s.header.Maker, sizeof s.header.Maker, "Velmora");
    // The collection time is the moment of reading, taken from the converter's clock and not from
    // the stream.
    s.exam.CollectTime = PackedNow(*env.time);

    const uint8_t flags = in.U8(offsetof(DEVICE_STREAM, flags));
    s.wave.DeviceFlags = flags;
    s.wave.Notch = flags & 1;
    s.wave.LowPass = (flags >> 1) & 1;
    s.wave.HighPass = (flags >> 2) & 1;
    // A first choice from the flag bit; the rate field read near the end replaces it when it holds
    // 800, 960 or 1000.
    s.wave.SampleRate = (flags & 0x40) ? 960 : 800;
    s.wave.Resolution = 405;
    s.wave.LeadSet = 0;
    s.wave.SampleCount = static_cast<int32_t>(kSamplesPerLead);
    s.wave.TemplateCount = kTemplatePerLead;

    s.samples.assign(12 * kSamplesPerLead, 0);
    in.Copy(offsetof(DEVICE_STREAM, channels), s.samples.data(), 2 * 2 * kSamplesPerLead);  // I, II
    in.Copy(offsetof(DEVICE_STREAM, channels[2]), s.samples.data() + 6 * kSamplesPerLead,
            6 * 2 * kSamplesPerLead);  // V1..V6
    DeriveLimbLeads(s.samples.data(), kSamplesPerLead);
    s.hasSamples = true;
    s.templates.assign(12 * kTemplatePerLead, 0);
    in.Copy(offsetof(DEVICE_STREAM, beats), s.templates.data(), 12 * 2 * kTemplatePerLead);
    s.hasTemplates = true;

    const int ageYears = in.U8(offsetof(DEVICE_STREAM, age));
    s.patient.Birthdate = BirthDateDaysAgo(*env.time, env.time->DaysInLastYears(ageYears));
    s.patient.Sex = static_cast<uint8_t>(in.U8(offsetof(DEVICE_STREAM, sex)) + 1);
    LegacyToField(s.exam.PatientNo, in.Text(offsetof(DEVICE_STREAM, patientId), 32));
    LegacyToField(s.patient.FirstName, in.Text(offsetof(DEVICE_STREAM, patientName), 32));
    LegacyToField(s.exam.MedicareNo, in.Text(offsetof(DEVICE_STREAM, patientText), 32));

    constexpr uint64_t m = offsetof(DEVICE_STREAM, measurements);
    auto& g = s.results.Measurements;
    g.Rate = in.I16(m + 18);
    // Integer division drops the last digit: 1234 is staged as 123.
    g.PRInterval = static_cast<int16_t>(in.I16(m + 16) / 10);
    g.QRSDuration = static_cast<int16_t>(in.I16(m + 14) / 10);
    g.QTInterval = static_cast<int16_t>(in.I16(m + 10) / 10);
    g.QTcInterval = static_cast<int16_t>(in.I16(m + 12) / 10);
    g.PAxes = static_cast<int16_t>(in.I16(m + 4) / 10);
    g.QRSAxes = static_cast<int16_t>(in.I16(m + 6) / 10);
    g.TAxes = static_cast<int16_t>(in.I16(m + 8) / 10);
    g.RV5 = static_cast<float>(in.I16(m + 0) / 100);
    g.SV1 = static_cast<float>(in.I16(m + 2) / 100);
    // The device sends 32 codes; the statement table holds 16 pairs, so codes 17..32 are not
    // kept (the fields after the table must stay intact).
    for (int i = 0; i < 10; ++i) s.results.Statements[i].Code = in.I16(offsetof(DEVICE_STREAM, furtherValues) + 2 * i);
    // Continues with codes 11 to 16, after the ten that went into Statements.
    for (int i = 0; i < 6; ++i) s.results.MoreStatements[i].Code = in.I16(offsetof(DEVICE_STREAM, furtherValues) + 2 * (10 + i));
    LegacyToField(s.exam.MedicalRecordNo, in.Text(offsetof(DEVICE_STREAM, recordNumber), 14));
    const uint16_t rate = in.U16(offsetof(DEVICE_STREAM, sampleRate));
    if (rate == 800 || rate == 960 || rate == 1000) s.wave.SampleRate = rate;
    s.exam.CheckItem = 0;
    return ReadResult::Read;
}

// Reads a Zubra record in two steps: the first 1794 bytes give the counts and the lead set, and
// those give the length the body must have. Nothing is staged until both checks pass.
ReadResult ReadZubra(const Bytes& in, Staging& s, const Environment& env)
{
    const uint32_t markType = RecordTypeOfMark(in.U32(0));
    const uint32_t type = markType ? markType : s.header.RecordType;
    if (type != EcgRecordType_Ecg && type != EcgRecordType_Rr && type != EcgRecordType_Hrv)
        return ReadResult::WrongType;
    // Patient and wave areas, then the body by type.
    if (!in.Fits(0, 1794)) return ReadResult::Short;
    // Capped so the count fits int32_t and cannot turn negative; a count this large then fails the
    // checks on the length or the slot.
    const int32_t n = static_cast<int32_t>(std::min<uint32_t>(in.U32(1756), INT32_MAX));
    const int leadSet = in.U8(1766);
    uint64_t need = 0;
    if (type == EcgRecordType_Ecg) {
        const uint64_t leads = static_cast<uint64_t>(LeadCountOfLeadSet(leadSet));
        // Templates start at 252980 with 3000 bytes a lead, so 18 leads end exactly at 306980,
        // where the samples begin. More leads would make the two areas overlap.
        if (leads > 18) return ReadResult::Counts;
        need = 306980 + 2 * leads * static_cast<uint64_t>(n);
    } else {
        const uint64_t d = static_cast<uint64_t>(RhythmLeadCount(leadSet));
        const uint64_t slot = kRhythmCapacity / d;
        if (static_cast<uint64_t>(n) > slot) return ReadResult::Counts;  // a lead cannot leave its slot
        // Only the last lead may end before its slot does. With 3 leads of 50000 samples the need
        // is 12968 + 2 * (2 * 100000 + 50000) = 512968 bytes.
        need = 12968 + 2 * ((d - 1) * slot + static_cast<uint64_t>(n));
    }
    if (!in.Fits(0, need)) return ReadResult::Short;

    CommonHeader(in, s);
    CollectTimeFromRecord(in, s);
    constexpr uint64_t a = 120;  // patient area
    LegacyToField(s.exam.MedicalRecordNo, in.Text(a + 0, 32));
    LegacyToField(s.exam.PatientNo, in.Text(a + 32, 32));
    LegacyToField(s.patient.FirstName, in.Text(a + 64, 32));
    LegacyToField(s.patient.LastName, in.Text(a + 96, 32));
    s.patient.Sex = in.U8(a + 128);
    const uint8_t ageUnit = in.U8(a + 129);
    const uint16_t ageValue = in.U16(a + 130);
    // Unit 0 counts 372 to the year and unit 1 counts 31 to the month, so 800 becomes 2 years and
    // 100 becomes 3 months; the converter then turns them into days. With other units the value is
    // kept as it stands.
    if (ageUnit == 0) s.patient.Age = static_cast<uint32_t>(env.time->DaysInLastYears(ageValue / 372));
    else if (ageUnit == 1) s.patient.Age = static_cast<uint32_t>(env.time->DaysInLastMonths(ageValue / 31));
    else s.patient.Age = ageValue;
    const uint32_t birth = in.U32(a + 136);
    // Falls back on Age, so it must come after the age has been staged.
    s.patient.Birthdate = birth ? static_cast<uint64_t>(birth) << 32
                                : BirthDateDaysAgo(*env.time, static_cast<int>(s.patient.Age));
    s.patient.Height = in.U16(a + 140);
    s.patient.Weight = in.U16(a + 142);
    s.patient.BloodPressure = in.U32(a + 144);
    s.patient.Race = in.U8(a + 148);
    LegacyToField(s.patient.DrugTherapy, in.Text(a + 152, 256));
    LegacyToField(s.patient.Symptom, in.Text(a + 664, 20));
    s.exam.Pacemaker = in.U8(a + 684);
    LegacyToField(s.exam.HospitalName, in.Text(a + 688, 64));
    LegacyToField(s.exam.AdviceDept, in.Text(a + 752, 32));
    LegacyToField(s.exam.RefPhysician, in.Text(a + 784, 32));
    LegacyToField(s.exam.AdviceDoctor, in.Text(a + 816, 32));
    LegacyToField(s.exam.CollectDoctor, in.Text(a + 848, 32));
    LegacyToField(s.exam.DeviceId, in.Text(a + 880, 32));
    LegacyToField(s.exam.BedNo, in.Text(a + 912, 32));
    LegacyToField(s.patient.IDNo, in.Text(a + 976, 32));
    LegacyToField(s.exam.MedicareNo, in.Text(a + 1008, 32));
    LegacyToField(s.exam.ReportDoctor, in.Text(a + 1072, 32));
    LegacyToField(s.exam.UserDef1, in.Text(a + 1104, 32));
    LegacyToField(s.exam.UserDef2, in.Text(a + 1168, 32));
    LegacyToField(s.exam.UserDef3, in.Text(a + 1232, 32));
    // Any nonzero byte is staged as 1; a zero leaves the staged value alone.
    if (in.U8(a + 1298) != 0) s.exam.ApplicationType = 1;
    LegacyToField(s.exam.HospitalizedNo, in.Text(a + 1300, 32));
    s.exam.State = 1;

    s.wave.Resolution = in.U32(1736);
    s.wave.DeviceWord = in.I16(1740);
    s.wave.SampleRate = in.U16(1742);
    s.wave.Notch = in.U8(1744);
    s.wave.LowPass = in.U8(1746);
    s.wave.HighPass = in.U8(1748);
    s.wave.FilterCode4 = in.U8(1750);
    s.wave.DeviceWord2 = in.I16(1754);
    s.wave.SampleCount = n;
    s.wave.LeadSet = static_cast<uint16_t>(leadSet);
    in.Copy(1767, s.wave.ExtraLeads, 6);
    in.Copy(1773, s.wave.RhythmLeads, 3);
    s.wave.TemplateCount = 1500;

    const uint64_t count = static_cast<uint64_t>(n);
    if (type == EcgRecordType_Ecg) {
        in.Copy(1812, &s.results.Measurements, sizeof(s.results.Measurements));
        in.Copy(2072, s.results.VcgResult, kVcgResultSize);
        in.Copy(2536, s.results.Statements, 80);
        in.Copy(2616, s.results.MinnesotaCodes, 20);
        const uint64_t leads = static_cast<uint64_t>(LeadCountOfLeadSet(leadSet));
        s.templates.resize(leads * 1500);
        in.Copy(252980, s.templates.data(), 2 * leads * 1500);
        s.hasTemplates = true;
        s.samples.resize(leads * count);
        if (count) in.Copy(306980, s.samples.data(), 2 * leads * count);
        s.hasSamples = true;
        // Lead set 2 gets the same VcgFlag as a KF record with a VCG block.
        if (leadSet == 2) s.header.VcgFlag = 5;
    } else {
        in.Copy(1796, &s.rhythm, sizeof s.rhythm);
        const uint64_t d = static_cast<uint64_t>(RhythmLeadCount(leadSet));
        const uint64_t slot = kRhythmCapacity / d;
        s.samples.assign(d * count, 0);
        // Takes each lead from the start of its slot and packs the leads count samples apart, so
        // the unused ends of the slots are left out.
        for (uint64_t i = 0; i < d && count; ++i)
            in.Copy(12968 + 2 * i * slot, s.samples.data() + i * count, 2 * count);
        s.hasSamples = true;
    }
    SetCheckItem(s);
    return ReadResult::Read;
}

// Reads a Sarvo record, whose wave area and text block move with the type and the sample count.
// The collection time comes from the clock, not from the record.
ReadResult ReadSarvo(const Bytes& in, Staging& s, const Environment& env)
{
    const uint32_t markType = RecordTypeOfMark(in.U32(0));
    const uint32_t type = markType ? markType : s.header.RecordType;
    if (type != EcgRecordType_Ecg && type != EcgRecordType_Hrv) return ReadResult::WrongType;
    const uint64_t w = type == EcgRecordType_Ecg ? 280 : 728;  // wave area
    // The 50 bytes reach to the end of LeadBytes, at w + 32 with 18 bytes, so the count and the
    // lead set can be read before the full length is known.
    if (!in.Fits(0, w + 50)) return ReadResult::Short;
    const uint64_t n = in.U32(w + 12);
    const int leadSet = in.U8(w + 22);
    const int leads = LeadCountOfLeadSet(leadSet);
    uint64_t textBlock = 280;
    uint64_t need = 0;
    if (type == EcgRecordType_Ecg) {
        // The text block follows all sample and template areas. The 36 bytes a sample are 12 main
        // and 6 extra channels of 2 bytes, so 10000 samples put it at 429716 and the record needs
        // 430740 bytes. In 64 bits even the largest 32-bit count does not overflow.
        textBlock = 69716 + 36 * n;
        need = textBlock + 1024;
    } else {
        if (n > kRhythmCapacity) return ReadResult::Counts;
        need = 808 + kRhythmLayoutSize;
    }
    if (!in.Fits(0, need)) return ReadResult::Short;

    CommonHeader(in, s);
    const uint64_t now = PackedNow(*env.time);
    constexpr uint64_t a = 72;  // patient area
    // The name field holds first and last name separated by blanks.
    const std::string_view name = in.Text(a + 64, 64);
    std::string_view first, last;
    {
        // Takes the first two words: "  Anna  Berg Jr" gives "Anna" and "Berg", and a third word
        // is dropped. One word leaves the last name empty, and a blank field leaves both empty.
        std::size_t i = name.find_first_not_of(' ');
        if (i != std::string_view::npos) {
            std::size_t j = name.find(' ', i);
            first = name.substr(i, (j == std::string_view::npos ? name.size() : j) - i);
            if (j != std::string_view::npos) {
                std::size_t k = name.find_first_not_of(' ', j);
                if (k != std::string_view::npos) {
                    std::size_t e = name.find(' ', k);
                    last = name.substr(k, (e == std::string_view::npos ? name.size() : e) - k);
                }
            }
        }
    }
    LegacyToField(s.patient.FirstName, first.substr(0, 32));
    LegacyToField(s.patient.LastName, last.substr(0, 32));
    s.patient.Sex = in.U8(a + 128);
    const uint32_t birth = in.U32(a + 132);
    s.patient.Birthdate = birth ? static_cast<uint64_t>(birth) << 32 : now;
    s.patient.Age = in.U16(a + 188);
    s.patient.Height = static_cast<uint16_t>(in.I16(a + 136) * 10);
    s.patient.Weight = static_cast<uint16_t>(in.I16(a + 138) * 10);
    s.patient.BloodPressure = in.U32(a + 140);
    s.patient.Race = in.U8(a + 144);
    LegacyToField(s.patient.DrugTherapy, in.Text(a + 146, 256));
    LegacyToField(s.patient.Symptom, in.Text(a + 166, 20));
    s.exam.Pacemaker = in.U8(a + 190);

    s.wave.Resolution = in.U32(w);
    s.wave.DeviceWord = in.I16(w + 4);
    s.wave.SampleRate = in.U16(w + 6);
    const uint8_t filter = in.U8(w + 8);
    SplitFilterByte(filter, s);
    const uint8_t h = (filter >> 5) & 0x7;
    // Replaces the high-pass code SplitFilterByte has just staged, so the order matters. This
    // family numbers the codes differently: 2 becomes 5 and 5 becomes 2, while 0 stays 0.
    s.wave.HighPass = h == 0 ? 0 : h <= 3 ? static_cast<uint8_t>(h + 3) : static_cast<uint8_t>(h - 3);
    s.wave.SampleCount = static_cast<int32_t>(std::min<uint64_t>(n, INT32_MAX));
    s.wave.LeadSet = static_cast<uint16_t>(leadSet);
    in.Copy(w + 23, s.wave.ExtraLeads, 6);
    in.Copy(w + 29, s.wave.RhythmLeads, 3);
    in.Copy(w + 32, s.wave.LeadBytes, 18);
    s.wave.TemplateCount = 1500;

    const uint64_t t = textBlock;
    LegacyToField(s.patient.Address, in.Text(t + 96, 128));
    LegacyToField(s.patient.Phone, in.Text(t + 224, 16));
    LegacyToField(s.exam.OutpatientNo, in.Text(t + 0, 32));
    LegacyToField(s.exam.HospitalizedNo, in.Text(t + 32, 32));
    LegacyToField(s.exam.AdviceDept, in.Text(t + 272, 32));
    LegacyToField(s.exam.AdviceDoctor, in.Text(t + 304, 32));
    LegacyToField(s.exam.ReportDoctor, in.Text(t + 336, 32));
    LegacyToField(s.exam.CollectDoctor, in.Text(t + 368, 32));
    LegacyToField(s.exam.ExtraText, in.Text(t + 400, 64));
    LegacyToField(s.exam.Ward, in.Text(t + 64, 16));
    LegacyToField(s.exam.BedNo, in.Text(t + 80, 16));
    s.exam.State = 1;
    s.exam.CollectTime = now;
    s.exam.AdviceTime = now;
    s.exam.AppointmentTime = now;

    if (type == EcgRecordType_Ecg) {
        s.samples.assign(static_cast<uint64_t>(leads) * n, 0);
        s.templates.assign(static_cast<uint64_t>(leads) * 1500, 0);
        const int main = std::min(leads, 12);
        // Main samples start at 41636, right after the main templates: 5636 + 12 * 2 * 1500 =
        // 41636.
        Deinterleave(in, 41636, 12, 0, main, n, s.samples.data(), 0, n);
        Deinterleave(in, 5636, 12, 0, main, 1500, s.templates.data(), 0, 1500);
        // Leads from the 13th on come from a second group with 6 values a frame. Its samples start
        // after the 24 * n bytes of the main samples, and its templates end where the text block
        // begins: 51716 + 18000 = 69716, plus 36 * n.
        if (leads > 12) {
            Deinterleave(in, 41636 + 24 * n, 6, 0, leads - 12, n, s.samples.data(), 12, n);
            Deinterleave(in, 51716 + 36 * n, 6, 0, leads - 12, 1500, s.templates.data(), 12, 1500);
        }
        s.hasSamples = true;
        s.hasTemplates = true;
    } else {
        // Uses the SampleCount and LeadSet staged above to size the sample block.
        if (const ReadResult r = ReadRhythmLayout(in, 808, s); r != ReadResult::Read) return r;
    }
    SetCheckItem(s);
    return ReadResult::Read;
}

}  // namespace records
