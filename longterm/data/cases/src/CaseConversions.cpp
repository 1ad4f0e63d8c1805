// Case records to and from the workstation's examination records, the packed day diagnoses and
// the stored form of quotes.
#include <HolterCases/VelmoraDataBaseEx.h>

#include <HolterCases/DayDiagnoses.h>

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <HolterBase/VelmoraDateTime.h>

#include <platform/Text.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

// Moves a long-term case between its own records and the workstation's fixed-size examination
// records, in both directions. TransStructA and TransStructB carry the plain fields; SDiag2ECGRst
// and ECGRst2SDiag carry the day diagnoses as one packed text; the ConvertString methods switch
// quotes between plain and stored form, in place. The functions share no state, and the directions
// must mirror each other, or a case changes each time it is stored and loaded. The record
// conversions do not escape quotes themselves, so a caller that wants the stored form converts its
// copy first.
template <std::size_t N>
void PutText(const std::string& text, char16_t (&field)[N])
{
    platform::Utf8ToField(text, field, N);
}

template <std::size_t N>
std::string GetText(const char16_t (&field)[N])
{
    return platform::FieldToUtf8(field, N);
}

// Source and destination may differ in size: at most M - 1 units are copied, so a terminating zero
// always fits, and the rest is zeroed so that nothing of a longer earlier value remains.
template <std::size_t N, std::size_t M>
void CopyField(const char16_t (&from)[N], char16_t (&to)[M])
{
    const std::size_t n = std::min(platform::FieldLength(from, N), M - 1);
    std::copy_n(from, n, to);
    std::fill(to + n, to + M, char16_t(0));
}

// A converted code into the destination; -1 (outside the coding) leaves it as it was.
template <typename To>
void PutCode(int code, To& destination)
{
    // The test is for negative, not for zero, because 0 is a real code in both codings: male in
    // the long-term one, unknown in the workstation's.
    if (code >= 0)
        destination = static_cast<To>(code);
}

uint64_t Packed(int64_t time)
{
    uint64_t packed = 0;
    CVelmoraDateTime::HolterTm2ECGTm(packed, time);
    return packed;
}

int64_t LongTerm(uint64_t packed)
{
    int64_t time = 0;
    CVelmoraDateTime::ECGTm2HolterTm(time, packed);
    return time;
}

// Searching resumes behind the inserted text, so a replacement is never scanned again. `from` must
// not be empty, or the loop would match at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// Must stay the exact inverse of LongTermSexOf: long-term 1 goes out as 2, and 2 comes back as 1.
// Changing one switch alone would alter a patient's sex on a store and reload.
int CVelmoraDataBaseEx::WorkstationSexOf(int longTermSex)
{
    switch (longTermSex) {
    case 0: return 1;  // male
    case 1: return 2;  // female
    case 2: return 0;  // unknown
    default: return kNoSexCode;
    }
}

int CVelmoraDataBaseEx::LongTermSexOf(int workstationSex)
{
    switch (workstationSex) {
    case 1: return 0;
    case 2: return 1;
    case 0: return 2;
    default: return kNoSexCode;
    }
}

// The day diagnoses and the file paths are not converted here; the diagnoses travel through
// SDiag2ECGRst.
void CVelmoraDataBaseEx::TransStructA(const SDiagnosisInfo& info, tagECGCheckList& c, tagECGPatient& p,
                                      tagDeviceSet& s, uint32_t& mask)
{
    // Bits the caller had set are dropped. The bits added below are unconditional and together
    // give 0x6021C, the value of kCaseFieldMask, so a bit added here has to be added to that
    // constant too.
    mask = 0;
    const SRecordInfo& r = info.Record;
    CopyField(info.CaseId, c.ApplicationId);
    // The check-list only gets on or off; the unreduced switch value goes into the recorder
    // settings, and TransStructB reads it from there.
    c.Pacemaker = r.PaceSwitch != 0 ? 1 : 0;
    c.ReportTime = Packed(r.AnalysisTime);
    c.PrintDate = Packed(r.PrintTime);
    c.DeviceType = static_cast<uint32_t>(r.DeviceType);
    PutText(info.PatientNo, c.PatientNo);
    PutText(info.AdviceDoctor.DoctorName, c.AdviceDoctor);
    PutText(info.ReportDoctor.DoctorName, c.ReportDoctor);
    PutText(info.ClinicalInfo, c.ClinicalInfo);
    // The same text goes into both records because TransStructB lets the patient's copy win;
    // filling only the check-list would lose the text on reload.
    PutText(info.ClinicalInfo, p.DrugTherapy);
    mask |= 0x20000u;

    const SPatientInfo& pi = info.Patient;
    CopyField(pi.PatientId, p.PatientId);
    PutText(pi.Name, p.FirstName);
    PutCode(WorkstationSexOf(pi.Sex), p.Sex);
    mask |= 0x4u;
    // A negative age is raised to 0 before the cast; as unsigned, -1 would become a huge number of
    // years.
    p.Age = static_cast<uint32_t>(CVelmoraDateTime::YearToAgeDay(pi.Birthdate, static_cast<unsigned>(std::max<int16_t>(pi.Age, 0))));
    mask |= 0x40000u;
    p.Height = static_cast<uint16_t>(pi.Height);
    mask |= 0x8u;
    p.Weight = static_cast<uint16_t>(pi.Weight);
    mask |= 0x10u;
    p.HeightUnit = static_cast<uint8_t>(pi.HeightUnit);
    mask |= 0x200u;
    p.WeightUnit = static_cast<uint8_t>(pi.WeightUnit);
    mask |= 0x10u;
    p.Birthdate = Packed(pi.Birthdate);

    s.DayCount = static_cast<int16_t>(info.DayCount);
    s.BeginTime = Packed(r.BeginRecordTime);
    s.RecordLength = r.TimeLenth;
    s.LeadType = r.LeadType;
    s.SampleRate = static_cast<int16_t>(r.SampleRate);
    s.AdGain = static_cast<int16_t>(r.ADGain);
    s.PaceSwitch = r.PaceSwitch;
    s.BatteyInfo = static_cast<int16_t>(r.BatteryInfo);
    s.VlpSwitch = r.VlpSwitch;
    s.DayTimeInterval = r.DayTimeInterval;
    s.NightTimeInterval = r.NightTimeInterval;
    s.MeasureCount = r.MeasureCount;
}

void CVelmoraDataBaseEx::TransStructB(const tagECGCheckList& c, const tagECGPatient& p, const tagDeviceSet& s,
                                      SDiagnosisInfo& info)
{
    SRecordInfo& r = info.Record;
    CopyField(c.ApplicationId, info.CaseId);
    r.BeginRecordTime = LongTerm(s.BeginTime);
    r.AnalysisTime = LongTerm(c.ReportTime);
    r.PrintTime = LongTerm(c.PrintDate);
    r.DeviceType = static_cast<int32_t>(c.DeviceType);
    info.PatientNo = GetText(c.PatientNo);
    info.AdviceDoctor.DoctorName = GetText(c.AdviceDoctor);
    info.ReportDoctor.DoctorName = GetText(c.ReportDoctor);
    info.ClinicalInfo = GetText(c.ClinicalInfo);
    info.ClinicalInfo = GetText(p.DrugTherapy);  // the patient's text is the one that stays

    SPatientInfo& pi = info.Patient;
    pi.Name = GetText(p.FirstName);
    CopyField(p.PatientId, pi.PatientId);
    PutCode(LongTermSexOf(p.Sex), pi.Sex);
    // Works on the workstation's packed birth date, while the call in TransStructA takes the
    // long-term one; the two forms must not be swapped.
    const long years = CVelmoraDateTime::AgeDayToYear(p.Birthdate, p.Age);
    // A result of -1 is stored as age 0, so it never reaches the case as an age.
    pi.Age = static_cast<int16_t>(years == -1 ? 0 : years);
    pi.Height = static_cast<int16_t>(p.Height);
    pi.Weight = static_cast<int16_t>(p.Weight);
    pi.HeightUnit = p.HeightUnit;
    pi.WeightUnit = p.WeightUnit;
    pi.Birthdate = LongTerm(p.Birthdate);

    info.DayCount = s.DayCount;
    r.TimeLenth = s.RecordLength;
    r.LeadType = s.LeadType;
    r.SampleRate = s.SampleRate;
    r.ADGain = s.AdGain;
    r.PaceSwitch = s.PaceSwitch;
    r.BatteryInfo = s.BatteyInfo;
    r.VlpSwitch = s.VlpSwitch;
    r.DayTimeInterval = static_cast<int16_t>(s.DayTimeInterval);
    r.NightTimeInterval = static_cast<int16_t>(s.NightTimeInterval);
    r.MeasureCount = static_cast<int16_t>(s.MeasureCount);
}

bool CVelmoraDataBaseEx::SDiag2ECGRst(const SDiagnosisInfo& info, tagECGResult& result)
{
    if (result.Diagnosis == nullptr)
        return false;
    // Clearing comes before any check of the texts, so a false return leaves no earlier diagnosis
    // behind. The caller's buffer must really hold kEcgDiagnosisCapacity units, as all of them are
    // written.
    std::fill_n(result.Diagnosis, kEcgDiagnosisCapacity, char16_t(0));
    result.DiagnosisLength = 0;
    std::array<std::u16string, 3> texts;
    if (!HolterDayDiagnoses(info, texts))
        return false;
    // Three lengths of at most four digits and their commas: the room the texts may take.
    constexpr std::size_t kHeaderRoom = 3 * 5;
    // The extra unit taken off keeps a terminating zero after the longest packed text. Cutting
    // must precede the header, because the lengths written there are those of the cut texts.
    HolterFitDayDiagnoses(texts, kEcgDiagnosisCapacity - 1 - kHeaderRoom);
    std::u16string packed;
    // All three lengths are written even for a one-day case: a day-1 text "ab" alone packs to
    // "2,0,0,ab".
    for (const std::u16string& text : texts)
        packed += platform::Utf8ToUtf16(std::to_string(text.size())) + u",";
    for (const std::u16string& text : texts)
        packed += text;
    std::copy(packed.begin(), packed.end(), result.Diagnosis);
    result.DiagnosisLength = static_cast<int32_t>(packed.size());
    return true;
}

namespace {

// Reads a decimal number and the comma after it; false when there is none.
bool ReadLength(std::u16string_view& text, long long& value)
{
    // On success the view is moved past the comma: "12,0,0,abc" yields 12 and leaves "0,0,abc". On
    // failure the view is unchanged, but `value` may already be overwritten.
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    const size_t digits = at;
    value = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        // Stops the value from overflowing on a long run of digits; further digits are consumed
        // but ignored, so "12345678," yields 1234567.
        if (value < 1000000)
            value = value * 10 + (text[at] - u'0');
        ++at;
    }
    if (at == digits || at >= text.size() || text[at] != u',')
        return false;
    if (negative)
        value = -value;
    text.remove_prefix(at + 1);
    return true;
}

} // namespace

void CVelmoraDataBaseEx::ECGRst2SDiag(const tagECGResult& result, SDiagnosisInfo& info)
{
    if (result.Diagnosis == nullptr || result.DiagnosisLength <= 0)
        return;
    // The view is bounded by both the stated length and the buffer's capacity, so a wrong
    // DiagnosisLength cannot lead past the buffer.
    std::u16string_view rest(result.Diagnosis,
                             platform::FieldLength(result.Diagnosis, static_cast<size_t>(std::min(result.DiagnosisLength,
                                                                                                  kEcgDiagnosisCapacity))));
    long long lengths[3] = {};
    // All three lengths are read before any day text is assigned, so a malformed header cannot
    // leave the case half changed.
    for (long long& length : lengths) {
        if (!ReadLength(rest, length))
            return;  // not a packed text: the case keeps its texts
    }
    std::string* days[3] = {&info.Diagnosis1, &info.Diagnosis2, &info.Diagnosis3};
    for (int i = 0; i < 3; ++i) {
        // Each length is limited to what is left, and a negative one counts as 0. For
        // "5,9,0,abcdefg" day 1 gets "abcde", day 2 "fg" and day 3 becomes empty.
        const size_t n = static_cast<size_t>(std::clamp<long long>(lengths[i], 0, static_cast<long long>(rest.size())));
        *days[i] = platform::Utf16ToUtf8(rest.substr(0, n));
        rest.remove_prefix(n);
    }
}

// "O'Neil" becomes "O#*#Neil" and back. Escaping an already escaped text changes nothing, since no
// single quote is left in it.
void CVelmoraDataBaseEx::ConvertStingSingleQuote(std::string& text, bool toStored)
{
    if (toStored)
        ReplaceAll(text, "'", "#*#");
    else
        ReplaceAll(text, "#*#", "'");
}

void CVelmoraDataBaseEx::ConvertStringDiagnosisInfo(SDiagnosisInfo& info, bool toStored)
{
    for (std::string* text : {&info.FreeText, &info.Diagnosis1, &info.Diagnosis2, &info.Diagnosis3, &info.PatientNo,
                              &info.ClinicalInfo})
        ConvertStingSingleQuote(*text, toStored);
    ConvertStringPatientInfo(info.Patient, toStored);
    ConvertStringSRecordInfo(info.Record, toStored);
    ConvertStringSDoctorInfor(info.AdviceDoctor, toStored);
}

void CVelmoraDataBaseEx::ConvertStringPatientInfo(SPatientInfo& patient, bool toStored)
{
    ConvertStingSingleQuote(patient.Name, toStored);
}

void CVelmoraDataBaseEx::ConvertStringSRecordInfo(SRecordInfo& record, bool toStored)
{
    for (std::string* path : {&record.DataFilePath, &record.RstFilePath, &record.RstOrgFilePath})
        ConvertStingSingleQuote(*path, toStored);
}

// Only the number and name are converted; other fields of the doctor record stay as they are.
void CVelmoraDataBaseEx::ConvertStringSDoctorInfor(SDoctorInfo& doctor, bool toStored)
{
    ConvertStingSingleQuote(doctor.DoctorNo, toStored);
    ConvertStingSingleQuote(doctor.DoctorName, toStored);
}
