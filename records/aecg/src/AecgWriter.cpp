// HL7 annotated-ECG (PORT_MT020001) writer: one examination as an XML document that validates
// against the aECG schema. Built with TinyXML and written through a private temporary file
// beside the target, renamed into place when whole.
//
// Texts of the record are written byte for byte; the declared encoding (by the selector) is the
// statement of their code page. Measurements that the schema has no element for (RV5, SV1, paper
// speed, gain) are annotations coded "<manufacturer>_RV5" ... in the method code system.
#include <EcgExportRecord.h>
#include <QuentaExport.h>

#include <platform/Folders.h>
#include <platform/Time.h>

#include <tinyxml.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Receivers resolve a code by its system, so each constant has to stay paired with the codes it is
// used for; kMdc goes with the MDC names and kActCode with the ActCode ones.
constexpr const char* kMdc = "2.16.840.1.113883.6.24";
constexpr const char* kActCode = "2.16.840.1.113883.5.4";
constexpr const char* kMethodCodeSystem = "2.16.840.1.113883.5.84";

using Attributes = std::initializer_list<std::pair<const char*, std::string>>;

// The new element belongs to the parent once it is linked and is freed with the document's tree,
// so callers use the returned pointer but must not delete it. Children are appended, which makes
// the order of the calls the order in the file; the schema prescribes that order.
TiXmlElement* Add(TiXmlNode* parent, const char* name, Attributes attributes = {})
{
    auto* element = new TiXmlElement(name);
    for (const auto& [key, value] : attributes)
        element->SetAttribute(key, value.c_str());
    parent->LinkEndChild(element);
    return element;
}

TiXmlElement* AddText(TiXmlNode* parent, const char* name, const std::string& text, Attributes attributes = {})
{
    TiXmlElement* element = Add(parent, name, attributes);
    // Without a text node the element is written as an empty one.
    if (!text.empty())
        element->LinkEndChild(new TiXmlText(text.c_str()));
    return element;
}

// A code element with an MDC or ActCode code system.
TiXmlElement* AddCode(TiXmlNode* parent, const char* code, const char* system, const char* systemName,
                      const char* displayName = nullptr)
{
    // `code` must not be null, because it is turned into a std::string here. The two optional
    // names are left out when null.
    TiXmlElement* e = Add(parent, "code", {{"code", code}, {"codeSystem", system}});
    if (systemName)
        e->SetAttribute("codeSystemName", systemName);
    if (displayName)
        e->SetAttribute("displayName", displayName);
    return e;
}

// A physical quantity; an unknown value is stated as such (the schema admits no empty number).
TiXmlElement* AddQuantity(TiXmlNode* parent, const char* name, const std::string& value, const char* unit,
                          bool typed = true)
{
    // `typed` is false for the bounds of an interval, where the enclosing value already states the
    // type.
    TiXmlElement* e = Add(parent, name);
    if (typed)
        e->SetAttribute("xsi:type", "PQ");
    // Value and unit are left out together, so a reader does not meet a unit without a number.
    if (value.empty()) {
        e->SetAttribute("nullFlavor", "NI");
    } else {
        e->SetAttribute("value", value.c_str());
        e->SetAttribute("unit", unit);
    }
    return e;
}

// A random UUID (version 4), new for every id of every export.
std::string NewId(std::mt19937_64& random)
{
    uint64_t hi = random(), lo = random();
    // The top four bits of the third group become the version, so 0xABCD turns into 0x4BCD.
    hi = (hi & ~0xF000ull) | 0x4000ull;
    // The top two bits of the fourth group become binary 10, the variant, so that group starts
    // with 8, 9, a or b.
    lo = (lo & ~(3ull << 62)) | (2ull << 62);
    // The text takes 36 characters and its terminator.
    char text[40];
    std::snprintf(text, sizeof(text), "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xFFFF),
                  unsigned(hi & 0xFFFF), unsigned(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

// A record text up to its terminator, never past its field. Control characters, which XML 1.0
// cannot carry even as references, become blanks.
std::string Field(const char* field, std::size_t capacity)
{
    // A field filled to its last byte has no terminator, so the capacity has to end the loop as
    // well.
    std::size_t n = 0;
    while (n < capacity && field[n])
        ++n;
    std::string text(field, n);
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would count as
    // control characters, which would blank the Chinese and Cyrillic texts.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text;
}

// Takes the capacity from the array's type, so a record field cannot be paired with a wrong size.
// It does not accept a bare pointer.
template <std::size_t N>
std::string Field(const char (&field)[N])
{
    return Field(field, N);
}

std::string Timestamp(int year, int month, int day, int hour, int minute, int second)
{
    // Zero padding gives the fixed 14 digits of an HL7 time: 5 March 2021, 07:08:09 becomes
    // 20210305070809.
    char text[32];
    std::snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
    return text;
}

// End time (the examination's) and start time (the recording length earlier).
void RecordingTimes(const SEcgExportRecord& r, std::string& start, std::string& end)
{
    // Date and time are packed with the year or hour from bit 16, the month or minute in bits 8 to
    // 15 and the day or second in the low byte.
    const int year = int(r.CheckDate >> 16), month = int((r.CheckDate >> 8) & 0xFF), day = int(r.CheckDate & 0xFF);
    const int hour = int((r.CheckTime >> 16) & 0xFF), minute = int((r.CheckTime >> 8) & 0xFF),
              second = int(r.CheckTime & 0xFF);
    end = Timestamp(year, month, day, hour, minute, second);
    // The start equals the end until it can be computed, so an invalid date or a zero rate still
    // yields a usable pair. The check also keeps the division below from dividing by zero.
    start = end;
    if (!platform::IsValidDate(year, month, day) || r.SampleRate == 0)
        return;
    // Whole seconds only: 5250 samples at 500 Hz count as 10 s.
    const int64_t length = int64_t(r.RhythmSamples / r.SampleRate);
    // Working in seconds since the epoch lets the subtraction cross midnight, month and year: an
    // examination at 00:00:05 with 10 s of recording started at 23:59:55 the day before.
    int64_t total = platform::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - length;
    // Division in C++ rounds toward zero, so totals before the epoch need this correction to round
    // down. A total of -1 gives day -1 and a rest of 86399, which is 23:59:59.
    int64_t days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    int64_t rest = total - days * 86400;
    int y = 0, m = 0, d = 0;
    platform::CivilFromDays(days, y, m, d);
    start = Timestamp(y, m, d, int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
}

std::string Digits(const int16_t* samples, std::size_t count)
{
    std::string text;
    // The longest value, -32768, has six characters and a blank follows it, so the reserved size
    // is enough for the whole text.
    text.reserve(count * 7);
    char number[8];
    for (std::size_t k = 0; k < count; ++k) {
        // Eight characters hold any int16_t, so the conversion cannot run out of room and `ec`
        // needs no check. With a count of 0 the samples are not touched and may be null.
        auto [end, ec] = std::to_chars(number, number + sizeof(number), samples[k]);
        text.append(number, end);
        text.push_back(' ');
    }
    return text;
}

std::string Printf(const char* format, double value)
{
    // The format has to contain exactly one conversion, for a double. A longer result would be cut
    // to 63 characters.
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string Integer(long value)
{
    return std::to_string(value);
}

const char* LeadCode(int slot, const SEcgExportRecord& r)
{
    static const char* const kStandard[12] = {"MDC_ECG_LEAD_I",   "MDC_ECG_LEAD_II",  "MDC_ECG_LEAD_III",
                                              "MDC_ECG_LEAD_AVR", "MDC_ECG_LEAD_AVL", "MDC_ECG_LEAD_AVF",
                                              "MDC_ECG_LEAD_V1",  "MDC_ECG_LEAD_V2",  "MDC_ECG_LEAD_V3",
                                              "MDC_ECG_LEAD_V4",  "MDC_ECG_LEAD_V5",  "MDC_ECG_LEAD_V6"};
    static const char* const kExtra[14] = {"MDC_ECG_LEAD_V7",  "MDC_ECG_LEAD_V8",  "MDC_ECG_LEAD_V9",
                                           "MDC_ECG_LEAD_V2R", "MDC_ECG_LEAD_V3R", "MDC_ECG_LEAD_V4R",
                                           "MDC_ECG_LEAD_V5R", "MDC_ECG_LEAD_V6R", "MDC_ECG_LEAD_V7R",
                                           "MDC_ECG_LEAD_V8R", "MDC_ECG_LEAD_V9R", "MDC_ECG_LEAD_X",
                                           "MDC_ECG_LEAD_Y",   "MDC_ECG_LEAD_Z"};
    // The first twelve slots have fixed leads; from slot 12 on the record names the lead. Code 16
    // picks kExtra[4], V3R, and code 23 picks kExtra[11], X. Other codes give null, which
    // RecordRefusal has to catch before the document is built.
    if (slot < 12)
        return kStandard[slot];
    const int code = r.ExtraLeadCodes[slot - 12];
    return code >= 12 && code <= 25 ? kExtra[code - 12] : nullptr;
}

int LeadCount(uint8_t leadSet)
{
    // Zero stands for an unknown lead set, and RecordRefusal turns it into a refusal.
    switch (leadSet) {
    case 0: return 12;
    case 1: return 15;
    case 4: return 18;
    default: return 0;
    }
}

const char* EncodingName(int32_t selector)
{
    // Any selector other than 0 and 2 is declared as ISO-8859-1. The name has to match the bytes
    // the record holds, since no text is converted.
    return selector == 0 ? "GB2312" : selector == 2 ? "windows-1251" : "ISO-8859-1";
}

// Statement lines (each ended by CR LF) and the summary (the rest), each at most 2999 bytes.
void SplitDiagnosis(const char* diagnosis, std::vector<std::string>& statements, std::string& summary)
{
    // A null diagnosis is treated as empty. The view refers to the caller's text, and the pieces
    // are copied out of it.
    std::string_view text = diagnosis ? diagnosis : "";
    std::size_t at;
    // "A\r\nB\r\nC" gives the statements A and B and the summary C. A text that ends in CR LF
    // leaves an empty summary, and an empty line becomes an empty statement.
    while ((at = text.find("\r\n")) != std::string_view::npos) {
        statements.emplace_back(text.substr(0, std::min<std::size_t>(at, 2999)));
        // Steps over the whole line, so what exceeds 2999 bytes is dropped and does not turn up as
        // another statement.
        text.remove_prefix(at + 2);
    }
    summary = std::string(text.substr(0, std::min<std::size_t>(text.size(), 2999)));
    // A lone CR or LF does not split the text and ends up here as a blank; tabs are kept because
    // XML 1.0 allows them.
    for (std::string* line : {&summary})
        for (char& c : *line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                c = ' ';
    for (std::string& line : statements)
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                c = ' ';
}

void AddSequenceSet(TiXmlElement* parent, const SEcgExportRecord& r, int leads, bool rhythm,
                    const std::string& startTime, const std::string& interval, const std::string& scale)
{
    // The first sequence is the time axis and the leads follow, one sequence each, all sharing
    // that axis. The rhythm counts from the recording's start time, the representative beat from
    // zero.
    TiXmlElement* set = Add(Add(parent, "component"), "sequenceSet");
    TiXmlElement* sequence = Add(Add(set, "component"), "sequence");
    if (rhythm) {
        AddCode(sequence, "TIME_ABSOLUTE", kActCode, "ActCode", "Absolute Time");
        TiXmlElement* value = Add(sequence, "value", {{"xsi:type", "GLIST_TS"}});
        // Adds the milliseconds to the 14 digits; the recording times are known to the second
        // only.
        Add(value, "head", {{"value", startTime + ".000"}});
        Add(value, "increment", {{"value", interval}, {"unit", "s"}});
    } else {
        AddCode(sequence, "TIME_RELATIVE", kActCode, "ActCode", "Relative Time");
        TiXmlElement* value = Add(sequence, "value", {{"xsi:type", "GLIST_PQ"}});
        Add(value, "head", {{"value", "0.000"}, {"unit", "s"}});
        Add(value, "increment", {{"value", interval}, {"unit", "s"}});
    }
    for (int slot = 0; slot < leads; ++slot) {
        TiXmlElement* lead = Add(Add(set, "component"), "sequence");
        // LeadCode cannot be null here, because RecordRefusal has already looked at the extra
        // slots.
        AddCode(lead, LeadCode(slot, r), kMdc, "MDC");
        TiXmlElement* value = Add(lead, "value", {{"xsi:type", "SLIST_PQ"}});
        Add(value, "origin", {{"value", "0.000"}, {"unit", "uV"}});
        // A reader gets microvolts as origin + digit * scale: with a scale of 5.000, the digit 200
        // means 1000 uV.
        Add(value, "scale", {{"value", scale}, {"unit", "uV"}});
        // The rhythm lies lead after lead, RhythmSamples apart, so slot 2 of a 5000-sample rhythm
        // starts at 10000. Leads beyond the beat slots get a null pointer with a count of 0, which
        // leaves their sequence in place with empty digits.
        const std::string digits = rhythm
                                       ? Digits(r.RhythmWave + std::size_t(slot) * r.RhythmSamples, r.RhythmSamples)
                                       : Digits(slot < int(kExportBeatSlots) ? r.BeatWave[slot] : nullptr,
                                                slot < int(kExportBeatSlots) ? r.BeatSamples : 0);
        AddText(value, "digits", digits);
    }
}

// A refusal: the entry's result, with a line naming the check that refused.
int32_t Refuse(const char* check)
{
    // Returns the result code so that callers can log and leave in one statement.
    std::fprintf(stderr, "AecgWriter: AecgWriter refused (%d): %s\n", int(kAecgRefused), check);
    return kAecgRefused;
}

// What every part of the document shares: the record, its lead count, the id source and the
// texts derived once from the record.
struct AecgDocument {
    // Held by reference, so the record has to outlive this object.
    const SEcgExportRecord& r;
    int leads = 0;
    std::mt19937_64 random;
    // Decides for all measurements together; when it is false, Measure and Millivolt ignore the
    // value they are given.
    bool measured = false;  // the record holds measurements (a heart rate)
    std::string startTime, endTime;
    std::string interval;  // seconds between samples
    std::string scale;     // microvolts per unit of the samples
    std::string manufacturer;

    AecgDocument(const SEcgExportRecord& record, int leadCount) : r(record), leads(leadCount)
    {
        std::random_device entropy;
        // Two draws fill the 64 bits of the seed, so the ids differ from one export to the next.
        random.seed((uint64_t(entropy()) << 32) ^ entropy());
        measured = r.HeartRate != 0;
        RecordingTimes(r, startTime, endTime);
        // 500 Hz gives "0.002". A zero rate is caught here so that it does not divide.
        interval = r.SampleRate ? Printf("%.3f", 1.0 / r.SampleRate) : std::string("0.000");
        // 200 units per millivolt give "5.000" microvolts per unit; a zero gain falls back to one
        // microvolt per unit.
        scale = r.AdcPerMv ? Printf("%.3f", 1000.0 / r.AdcPerMv) : std::string("1.000");
        manufacturer = Field(r.Manufacturer);
    }

    // Advances the generator, which is why the functions that write ids take the document by
    // non-const reference and the others by const reference.
    std::string Id() { return NewId(random); }
    // A measurement, or the schema's stated unknown when the record was not measured.
    std::string Measure(long value) const { return measured ? Integer(value) : std::string("9999"); }
    std::string Millivolt(double value) const { return measured ? Printf("%.2f", value) : std::string("9999.00"); }
};

TiXmlElement* AddAnnotation(TiXmlElement* parent)
{
    // The outer element is the schema's relation and the inner one the annotation itself. Callers
    // add the code first, then the value, then nested annotations.
    return Add(Add(parent, "component"), "annotation");
}

// The check the record must pass before anything is written: the refusal's text, or null.
const char* RecordRefusal(const SEcgExportRecord& r, int leads)
{
    // Has to come first: with no leads the product below would be 0 and pass.
    if (leads == 0)
        return "lead set not 12, 15 or 18 leads";
    // The product is formed in 64 bits so that a huge sample count cannot wrap to a small one.
    // This bound keeps the reads in AddSequenceSet inside the rhythm area.
    if (uint64_t(leads) * r.RhythmSamples > kExportRhythmSamples)
        return "rhythm larger than the record's rhythm area";
    if (r.BeatSamples > kExportBeatSamples)
        return "beat longer than the record's beat slot";
    // Only the extra slots can lack a name. Letting one through would hand a null pointer to
    // AddCode.
    for (int slot = 12; slot < leads; ++slot)
        if (!LeadCode(slot, r))
            return "extra lead code outside 12..25";
    return nullptr;
}

// The declaration in the selector's encoding and the two leading comments.
void AddPrologue(TiXmlDocument& doc, int32_t selector)
{
    // The declaration has to be the document's first node. Its empty third argument leaves out the
    // standalone attribute.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", EncodingName(selector), ""));
    doc.LinkEndChild(new TiXmlComment(" HL7/FDA Annotated ECG "));
    // The local time of the export, not of the examination, so two exports of one record differ
    // here as well as in their ids.
    const platform::SystemTime now = platform::LocalNow();
    char created[64];
    std::snprintf(created, sizeof(created), " File created on %02d/%02d/%04d %02d:%02d:%02d ", now.month, now.day,
                  now.year, now.hour, now.minute, now.second);
    doc.LinkEndChild(new TiXmlComment(created));
}

TiXmlElement* AddRoot(TiXmlDocument& doc, AecgDocument& d)
{
    TiXmlElement* root = Add(&doc, "AnnotatedECG",
                             {{"xmlns", "urn:hl7-org:v3"},
                              {"xmlns:voc", "urn:hl7-org:v3/voc"},
                              {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                              {"xsi:schemaLocation", "urn:hl7-org:v3/HL7/aECG/2003-12/schema/PORT_MT020001.xsd"}});
    Add(root, "id", {{"root", d.Id()}});
    Add(root, "code", {{"code", "93000"}, {"codeSystem", "2.16.840.1.113883.6.12"}});
    TiXmlElement* time = Add(root, "effectiveTime");
    // The same pair of times appears on the rhythm series and on the derived series, so all three
    // spans agree.
    Add(time, "low", {{"value", d.startTime}});
    Add(time, "high", {{"value", d.endTime}});
    return root;
}

void AddDemographics(TiXmlElement* subject, const SEcgExportRecord& r)
{
    TiXmlElement* person = Add(subject, "subjectDemographicPerson");
    TiXmlElement* name = Add(person, "name");
    AddText(name, "family", Field(r.LastName));
    AddText(name, "given", Field(r.FirstName));
    // Any value other than 1 and 2 is written as undifferentiated. Both lines have to test the
    // same values so that code and name match.
    const char* gender = r.Sex == 1 ? "M" : r.Sex == 2 ? "F" : "UN";
    const char* genderName = r.Sex == 1 ? "Male" : r.Sex == 2 ? "Female" : "Undifferentiated";
    Add(person, "administrativeGenderCode",
        {{"code", gender}, {"codeSystem", "2.16.840.1.113883.5.1"}, {"codeSystemName", "AdministrativeGender"},
         {"displayName", genderName}});
    // The birth date is packed like the examination date. Zero means that none is known, and this
    // is stated as such instead of writing a date of zeros.
    if (r.BirthDate != 0) {
        char birth[16];
        std::snprintf(birth, sizeof(birth), "%04u%02u%02u", r.BirthDate >> 16, (r.BirthDate >> 8) & 0xFF,
                      r.BirthDate & 0xFF);
        Add(person, "birthTime", {{"value", birth}});
    } else {
        Add(person, "birthTime", {{"nullFlavor", "UNK"}});
    }
}

// The clinical trial the schema requires around the subject: ids only, its texts empty.
void AddClinicalTrial(TiXmlElement* assignment, AecgDocument& d)
{
    // The ids are new in each export, so they cannot be used to group files of one trial.
    TiXmlElement* trial = Add(Add(assignment, "componentOf"), "clinicalTrial");
    Add(trial, "id", {{"root", d.Id()}});
    Add(trial, "title");
    TiXmlElement* protocol = Add(Add(trial, "componentOf"), "clinicalTrialProtocol");
    Add(protocol, "id", {{"root", d.Id()}});
    Add(protocol, "title");
    TiXmlElement* sponsor = Add(Add(Add(trial, "author"), "clinicalTrialSponsor"), "sponsorOrganization");
    Add(sponsor, "id", {{"root", d.Id()}});
    Add(sponsor, "name");
    TiXmlElement* site = Add(Add(trial, "location"), "trialSite");
    Add(site, "id", {{"root", d.Id()}, {"extension", "0"}});
    Add(Add(site, "location"), "name");
    TiXmlElement* investigator = Add(Add(trial, "responsibleParty"), "trialInvestigator");
    Add(investigator, "id", {{"root", d.Id()}});
    Add(Add(investigator, "investigatorPerson"), "name");
}

// The timepoint: the technician who recorded, the subject and the trial.
void AddSubjectAndTrial(TiXmlElement* root, AecgDocument& d)
{
    TiXmlElement* timepoint = Add(Add(root, "componentOf"), "timepointEvent");
    Add(timepoint, "code");
    const std::string technician = Field(d.r.CollectDoctor);
    // Without a technician the whole performer branch is left out, so no person with an empty name
    // appears.
    if (!technician.empty())
        AddText(Add(Add(Add(timepoint, "performer"), "studyEventPerformer"), "assignedPerson"), "name", technician);
    TiXmlElement* assignment = Add(Add(timepoint, "componentOf"), "subjectAssignment");
    TiXmlElement* subject = Add(Add(assignment, "subject"), "trialSubject");
    // The root is random, so the medical record number in the extension is what identifies the
    // patient across exports.
    Add(subject, "id", {{"root", d.Id()}, {"extension", Field(d.r.MedicalRecordNo)}});
    AddDemographics(subject, d.r);
    AddClinicalTrial(assignment, d);
}

// The low-pass, high-pass and notch filters as the series' control variables, in hertz.
void AddFilters(TiXmlElement* series, const SEcgExportRecord& r)
{
    // The counts passed with the text tables belong to those tables and have to change with them.
    // An empty text ends up in AddQuantity as "no information".
    const struct {
        const char* code;
        const char* display;
        const char* value;
    } filters[3] = {
        {"MDC_ECG_CTL_VBL_ATTR_FILTER_LOW_PASS", "Low pass filter", ExportFilterText(kExportLowPassText, 7, r.LowPassCode)},
        {"MDC_ECG_CTL_VBL_ATTR_FILTER_HIGH_PASS", "High pass filter",
         ExportFilterText(kExportHighPassText, 7, r.HighPassCode)},
        {"MDC_ECG_CTL_VBL_ATTR_FILTER_NOTCH", "Notch filter", ExportFilterText(kExportNotchText, 3, r.NotchCode)},
    };
    for (const auto& filter : filters) {
        // The doubled name is intended: the outer element is the relation, the inner one the
        // variable.
        TiXmlElement* variable = Add(Add(series, "controlVariable"), "controlVariable");
        AddCode(variable, filter.code, kMdc, "MDC", filter.display);
        AddQuantity(variable, "value", filter.value, "Hz");
    }
}

// The rhythm series with its time span, device, filters and the rhythm samples of every lead.
TiXmlElement* AddRhythmSeries(TiXmlElement* root, AecgDocument& d)
{
    // The series is returned because the annotations and the representative beats are attached to
    // it later.
    TiXmlElement* series = Add(Add(root, "component"), "series");
    Add(series, "id", {{"root", d.Id()}});
    AddCode(series, "RHYTHM", kActCode, "ActCode", "Rhythm Waveforms");
    TiXmlElement* seriesTime = Add(series, "effectiveTime");
    Add(seriesTime, "low", {{"value", d.startTime}});
    Add(seriesTime, "high", {{"value", d.endTime}});
    TiXmlElement* author = Add(Add(series, "author"), "seriesAuthor");
    TiXmlElement* device = Add(author, "manufacturedSeriesDevice");
    Add(device, "id", {{"extension", "0"}});
    AddText(device, "manufacturerModelName", Field(d.r.DeviceModel));
    AddText(Add(author, "manufacturerOrganization"), "name", d.manufacturer);
    AddFilters(series, d.r);
    AddSequenceSet(series, d.r, d.leads, true, d.startTime, d.interval, d.scale);
    return series;
}

// Heart rate, intervals and axes of the examination.
void AddIntervals(TiXmlElement* set, const AecgDocument& d)
{
    const SEcgExportRecord& r = d.r;
    {
        TiXmlElement* a = AddAnnotation(set);
        AddCode(a, "MDC_ECG_HEART_RATE", kMdc, "MDC");
        AddQuantity(a, "value", d.Measure(r.HeartRate), "bpm");
    }
    // PR and PQ are both written from PRInterval, so a reader finds the value under either code.
    const struct {
        const char* code;
        long value;
        const char* unit;
    } measurements[10] = {
        {"MDC_ECG_TIME_PD_P", r.PDuration, "ms"},      {"MDC_ECG_TIME_PD_QRS", r.QRSDuration, "ms"},
        {"MDC_ECG_TIME_PD_RR", long(r.RRInterval), "ms"}, {"MDC_ECG_TIME_PD_PR", r.PRInterval, "ms"},
        {"MDC_ECG_TIME_PD_PQ", r.PRInterval, "ms"},    {"MDC_ECG_TIME_PD_QT", r.QTInterval, "ms"},
        {"MDC_ECG_TIME_PD_QTc", r.QTcInterval, "ms"},  {"MDC_ECG_ANGLE_P_FRONT", r.PAxis, "deg"},
        {"MDC_ECG_ANGLE_QRS_FRONT", r.QRSAxis, "deg"}, {"MDC_ECG_ANGLE_T_FRONT", r.TAxis, "deg"},
    };
    // In a record without a heart rate all ten entries are still written, with 9999 as their
    // value.
    for (const auto& m : measurements) {
        TiXmlElement* a = AddAnnotation(set);
        AddCode(a, m.code, kMdc, "MDC");
        AddQuantity(a, "value", d.Measure(m.value), m.unit);
    }
}

// The interpretation: one statement annotation per line of the diagnosis, then its summary.
void AddInterpretation(TiXmlElement* set, const char* diagnosis)
{
    TiXmlElement* a = AddAnnotation(set);
    Add(a, "code", {{"code", "MDC_ECG_INTERPRETATION"}, {"codeSystem", kMdc}});
    // With no diagnosis the annotation stays, holding only its code.
    if (!diagnosis || !*diagnosis)
        return;
    std::vector<std::string> statements;
    std::string summary;
    SplitDiagnosis(diagnosis, statements, summary);
    for (const std::string& line : statements) {
        // Statements are nested inside the interpretation annotation, not placed beside it in the
        // set.
        TiXmlElement* s = AddAnnotation(a);
        Add(s, "code", {{"code", "MDC_ECG_INTERPRETATION_STATEMENT"}, {"codeSystem", kMdc}});
        AddText(s, "value", line, {{"xsi:type", "ST"}});
    }
    // The summary is written even when it is empty, as for a diagnosis whose last line ends in CR
    // LF.
    TiXmlElement* s = AddAnnotation(a);
    Add(s, "code", {{"code", "MDC_ECG_INTERPRETATION_SUMMARY"}, {"codeSystem", kMdc}});
    AddText(s, "value", summary, {{"xsi:type", "ST"}});
}

// The P, QRS and T boundaries of the representative beat, in milliseconds.
void AddWaveBoundaries(TiXmlElement* beat, const AecgDocument& d)
{
    const SEcgExportRecord& r = d.r;
    // The T wave has an end but no onset in this table, so hasLow drops its lower bound; writing
    // the 0 would claim an onset at the start of the beat.
    const struct {
        const char* wave;
        int32_t low;
        int32_t high;
        bool hasLow;
    } waves[3] = {
        {"MDC_ECG_WAVC_PWAVE", r.POnset, r.POffset, true},
        {"MDC_ECG_WAVC_QRSWAVE", r.QRSOnset, r.QRSOffset, true},
        {"MDC_ECG_WAVC_TWAVE", 0, r.TOffset, false},
    };
    for (const auto& w : waves) {
        TiXmlElement* a = AddAnnotation(beat);
        AddCode(a, "MDC_ECG_WAVC", kMdc, "MDC");
        Add(a, "value", {{"xsi:type", "CE"}, {"code", w.wave}, {"codeSystem", kMdc}, {"codeSystemName", "MDC"}});
        TiXmlElement* roi = Add(Add(a, "support"), "supportingROI");
        Add(roi, "code", {{"code", "ROIPS"}, {"codeSystem", kActCode}});
        TiXmlElement* boundary = Add(Add(roi, "component"), "boundary");
        AddCode(boundary, "TIME_RELATIVE", kActCode, "ActCode", "Relative Time");
        TiXmlElement* value = Add(boundary, "value", {{"xsi:type", "IVL_PQ"}});
        if (w.hasLow)
            AddQuantity(value, "low", d.Measure(int16_t(w.low)), "ms", false);
        // The cast reads the low 16 bits as a signed number, so a field holding 65535 is written
        // as -1.
        AddQuantity(value, "high", d.Measure(int16_t(w.high)), "ms", false);
    }
}

// The measurements the schema has no element for, coded in the manufacturer's method system.
void AddManufacturerMeasurements(TiXmlElement* beat, const AecgDocument& d)
{
    const SEcgExportRecord& r = d.r;
    // Both tables are indexed by the record's codes, so their order is fixed: speed code 4 is "25"
    // and gain code 3 is "10".
    static const char* const kPaperSpeed[6] = {"5", "6.25", "10", "12.5", "25", "50"};
    static const char* const kGain[8] = {"1.25", "2.5", "5", "10", "20", "10.5", "20.10", "10"};
    // The sum is formed from the unrounded values: 1.004 and 1.004 are written as "1.00" each but
    // as "2.01" together. Codes outside the tables give an empty text and so "no information".
    // Speed and gain are settings and do not depend on `measured`.
    const struct {
        const char* suffix;
        std::string value;
        const char* unit;
    } methods[5] = {
        {"_RV5", d.Millivolt(r.RV5), "mV"},
        {"_SV1", d.Millivolt(r.SV1), "mV"},
        {"_RV5_PLUS_SV1", d.Millivolt(double(r.RV5) + double(r.SV1)), "mV"},
        {"_PAPER_SPEED", r.PaperSpeedCode < 6 ? kPaperSpeed[r.PaperSpeedCode] : "", "mm/s"},
        {"_GAIN", r.GainCode < 8 ? kGain[r.GainCode] : "", "mm/mV"},
    };
    for (const auto& m : methods) {
        TiXmlElement* a = AddAnnotation(beat);
        // The code depends on the record's manufacturer text: "ABC" gives "ABC_RV5". An empty
        // manufacturer leaves the bare suffix.
        Add(a, "code", {{"code", d.manufacturer + m.suffix}, {"codeSystem", kMethodCodeSystem}});
        AddQuantity(a, "value", m.value, m.unit);
    }
}

// The annotation set of the rhythm series: measurements, interpretation and the normal beat.
void AddAnnotations(TiXmlElement* series, const AecgDocument& d, const char* diagnosis)
{
    TiXmlElement* set = Add(Add(series, "subjectOf"), "annotationSet");
    AddIntervals(set, d);
    AddInterpretation(set, diagnosis);
    // The wave boundaries and the manufacturer's measurements are nested in this beat annotation,
    // while the intervals sit directly in the set.
    TiXmlElement* beat = AddAnnotation(set);
    AddCode(beat, "MDC_ECG_BEAT", kMdc, "MDC");
    Add(beat, "value", {{"xsi:type", "CE"}, {"code", "MDC_ECG_BEAT_NORMAL"}, {"codeSystem", kMdc}, {"codeSystemName", "MDC"}});
    AddWaveBoundaries(beat, d);
    AddManufacturerMeasurements(beat, d);
}

// The representative beats as a series derived from the rhythm series.
void AddRepresentativeBeats(TiXmlElement* series, AecgDocument& d)
{
    // Linked below the rhythm series, which tells a reader which recording the beats were derived
    // from.
    TiXmlElement* derived = Add(Add(series, "derivation"), "derivedSeries");
    Add(derived, "id", {{"root", d.Id()}});
    AddCode(derived, "REPRESENTATIVE_BEAT", kActCode, "ActCode", "Representative Beat Waveforms");
    TiXmlElement* derivedTime = Add(derived, "effectiveTime");
    Add(derivedTime, "low", {{"value", d.startTime}});
    Add(derivedTime, "high", {{"value", d.endTime}});
    AddSequenceSet(derived, d.r, d.leads, false, d.startTime, d.interval, d.scale);
}

int32_t WriteAecg(const SEcgExportRecord* record, int32_t selector, const char* path, const char* diagnosis)
{
    if (!record)
        return Refuse("no record");
    if (!path || !*path)
        return Refuse("no path");
    // All checks run before the document is built, so a record they refuse leaves the target path
    // untouched.
    const int leads = LeadCount(record->LeadSet);
    if (const char* refusal = RecordRefusal(*record, leads))
        return Refuse(refusal);

    AecgDocument d(*record, leads);
    TiXmlDocument doc;
    AddPrologue(doc, selector);
    // The order is fixed by the pointers: the root has to exist before the subject and the series,
    // and the series before its annotations and beats. All of them belong to `doc`.
    TiXmlElement* root = AddRoot(doc, d);
    AddSubjectAndTrial(root, d);
    TiXmlElement* series = AddRhythmSeries(root, d);
    AddAnnotations(series, d, diagnosis);
    AddRepresentativeBeats(series, d);

    TiXmlPrinter printer;
    printer.SetIndent("  ");
    doc.Accept(&printer);
    // The view points into the printer's own buffer, so the printer has to live until this call
    // returns.
    if (!platform::WriteFileAtomically(path, std::string_view(printer.CStr(), printer.Size())))
        return Refuse("cannot write the file");
    return kAecgWritten;
}

}  // namespace

QUENTA_C_EXPORT int32_t AecgWriter(const SEcgExportRecord* record, int32_t encoding, const char* path,
                                   const char* diagnosis)
{
    // Callers reach this through a C interface, which an exception must not cross. Failures such
    // as running out of memory therefore become the ordinary refusal.
    try {
        return WriteAecg(record, encoding, path, diagnosis);
    } catch (...) {
        return Refuse("exception while writing");
    }
}
