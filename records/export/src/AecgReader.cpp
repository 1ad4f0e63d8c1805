// HL7 annotated-ECG reader over tinyxml2. Element lookups walk a subtree depth-first in
// document order and take the last match, as files of other writers nest the same names at
// several levels.
#include "AecgReader.h"

#include "Log.h"

#include <platform/Text.h>

#include <sys/stat.h>

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ecgrecord {

namespace {

using tinyxml2::XMLElement;

using Match = std::function<bool(const XMLElement*)>;

// Visits e itself and then its whole subtree, leaving the latest match in last; without a match,
// last keeps the value it came with. Since match runs once per element in document order, callers
// can also use it to collect data along the way.
void FindLastIn(const XMLElement* e, const Match& match, const XMLElement*& last)
{
    // Iterative depth-first walk in document order: deep documents must not exhaust the stack.
    std::vector<const XMLElement*> stack{e};
    while (!stack.empty()) {
        const XMLElement* at = stack.back();
        stack.pop_back();
        if (match(at))
            last = at;
        std::vector<const XMLElement*> children;
        for (const XMLElement* c = at->FirstChildElement(); c; c = c->NextSiblingElement())
            children.push_back(c);
        // The stack hands back the newest entry first, so children go on in reverse to be visited
        // first to last. Pushing them forwards would make "last" mean the first sibling.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

// The start element can itself be the result, and a null start gives null, so lookups can be
// chained. With attr null the name alone decides; with attr set, value must not be null because it
// goes to strcmp. A match nested inside another match wins, as it is visited later.
const XMLElement* FindLast(const XMLElement* start, const char* name, const char* attr = nullptr,
                           const char* value = nullptr)
{
    if (!start)
        return nullptr;
    const XMLElement* last = nullptr;
    FindLastIn(start, [&](const XMLElement* e) {
        if (std::strcmp(e->Name(), name) != 0)
            return false;
        if (!attr)
            return true;
        const char* a = e->Attribute(attr);
        return a && std::strcmp(a, value) == 0;
    }, last);
    return last;
}

// A null element and a missing attribute both give an empty string, which lets callers pass a
// lookup result straight in and test only for empty text.
std::string Attr(const XMLElement* e, const char* name)
{
    const char* a = e ? e->Attribute(name) : nullptr;
    return a ? a : "";
}

// Gives an empty string for a null element as well as for one without leading text.
std::string TextOf(const XMLElement* e)
{
    const char* t = e ? e->GetText() : nullptr;
    return t ? t : "";
}

// Reads the leading number and ignores the rest: "72.6" gives 72, and text without a number gives
// 0. The clamp matters where long is wider than int.
int ToInt(const std::string& text)
{
    long v = std::strtol(text.c_str(), nullptr, 10);
    return int(std::clamp<long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Value of the `value` element that follows `code` with the given code attribute.
const XMLElement* CodedValueElement(const XMLElement* start, const char* codeElement, const char* code)
{
    const XMLElement* c = FindLast(start, codeElement, "code", code);
    // Takes the first later sibling named value, so other elements may stand between the two. Null
    // when either the code or such a sibling is absent.
    return c ? c->NextSiblingElement("value") : nullptr;
}

// "%04d%02d%02d%02d%02d%02d" into a packed date (high half) and time (low half). False when the
// text does not start with a four-digit year.
bool ParseTimestamp(const std::string& text, uint64_t& packed)
{
    int field[6] = {0, 0, 0, 0, 0, 0};
    const int width[6] = {4, 2, 2, 2, 2, 2};
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        int digits = 0, v = 0;
        // Takes at most the field's width in digits, so the fields need no separators between
        // them.
        while (digits < width[i] && at < text.size() && text[at] >= '0' && text[at] <= '9') {
            v = v * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        // Only the year is mandatory. Returning here leaves packed as the caller set it.
        if (i == 0 && digits < 4)
            return false;
        if (digits == 0)
            break;
        field[i] = v;
        // A short or missing field ends the parse and the later ones stay 0: "202403" gives month
        // 3, day 0 and time 0. A fraction or zone after the seconds is not looked at.
        if (digits < width[i])
            break;
    }
    // The year takes the upper 16 bits of the date, month and day one byte each; the time is laid
    // out likewise. "20240301123456" becomes 0x07E80301 and 0x000C2238, together
    // 0x07E80301000C2238.
    const uint64_t date = uint64_t(field[0]) << 16 | uint64_t(field[1] & 0xFF) << 8 | uint64_t(field[2] & 0xFF);
    const uint64_t time = uint64_t(field[3] & 0xFF) << 16 | uint64_t(field[4] & 0xFF) << 8 | uint64_t(field[5] & 0xFF);
    packed = date << 32 | time;
    return true;
}

// Sample texts of the twelve standard leads, split at white space.
constexpr const char* kLeadCodes[12] = {"MDC_ECG_LEAD_I",   "MDC_ECG_LEAD_II",  "MDC_ECG_LEAD_III",
                                        "MDC_ECG_LEAD_AVR", "MDC_ECG_LEAD_AVL", "MDC_ECG_LEAD_AVF",
                                        "MDC_ECG_LEAD_V1",  "MDC_ECG_LEAD_V2",  "MDC_ECG_LEAD_V3",
                                        "MDC_ECG_LEAD_V4",  "MDC_ECG_LEAD_V5",  "MDC_ECG_LEAD_V6"};

struct LeadSamples {
    std::vector<int16_t> leads[12];
    // Length of the longest lead; shorter or absent leads are filled up to it when the buffer is
    // built.
    std::size_t perLead = 0;
};

// Appends one sample per piece of text between white space, limited to the 16-bit range: "12 x
// 40000" appends 12, 0 and 32767. Null text appends nothing.
void ParseDigits(const char* text, std::vector<int16_t>& out)
{
    if (!text)
        return;
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        if (!*p)
            break;
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 10);
        if (end == p) {  // not a number: skip the piece
            while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
                ++p;
            // An unreadable piece still counts as a sample of 0, otherwise all later samples of
            // this lead would move forward in time against the other leads.
            out.push_back(0);
            continue;
        }
        out.push_back(int16_t(std::clamp<long>(v, -32768, 32767)));
        p = end;
        // Drops what is left of the piece after its number, so "12.5" is the single sample 12 and
        // not 12 followed by another piece.
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            ++p;
    }
}

// Collects the leads by their code, so their order in the document does not matter. A lead that is
// not found stays empty, and a null start gives a result with perLead 0.
LeadSamples ReadLeads(const XMLElement* start)
{
    LeadSamples s;
    if (!start)
        return s;
    for (int k = 0; k < 12; ++k) {
        const XMLElement* value = CodedValueElement(start, "code", kLeadCodes[k]);
        const XMLElement* digits = value ? value->FirstChildElement("digits") : nullptr;
        if (digits)
            ParseDigits(digits->GetText(), s.leads[k]);
        s.perLead = std::max(s.perLead, s.leads[k].size());
    }
    return s;
}

// Lays the leads one after another, perLead samples each: with 5000 per lead, the second lead
// starts at index 5000. Null means either no samples or no memory, and the caller must then set
// its count to 0.
int16_t* LeadMajorBuffer(const LeadSamples& s)
{
    if (s.perLead == 0)
        return nullptr;
    // calloc supplies the zeros that pad leads shorter than perLead. The block is to be released
    // with free.
    auto* buffer = static_cast<int16_t*>(std::calloc(12 * s.perLead, sizeof(int16_t)));
    if (!buffer)
        return nullptr;
    for (int k = 0; k < 12; ++k)
        std::copy(s.leads[k].begin(), s.leads[k].end(), buffer + k * s.perLead);
    return buffer;
}

// The declared encoding of the document, as an iconv name (UTF-8 when none is declared).
std::string DeclaredEncoding(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[256] = {};
    // The declaration has to stand at the very start of the document, so the first 255 bytes are
    // enough to look at; gcount covers files shorter than that.
    in.read(head, sizeof(head) - 1);
    std::string text(head, std::size_t(in.gcount()));
    if (text.rfind("<?xml", 0) != 0)
        return "UTF-8";
    std::size_t end = text.find("?>");
    std::size_t at = text.find("encoding");
    // An "encoding" found after the closing "?>" belongs to the document's content and declares
    // nothing.
    if (at == std::string::npos || (end != std::string::npos && at > end))
        return "UTF-8";
    std::size_t q = text.find_first_of("\"'", at);
    if (q == std::string::npos)
        return "UTF-8";
    // XML allows either quote character, so the closing one must equal the opening one:
    // encoding="GBK" yields gbk, which is mapped below.
    std::size_t q2 = text.find(text[q], q + 1);
    if (q2 == std::string::npos)
        return "UTF-8";
    std::string name = platform::ToLowerAscii(text.substr(q + 1, q2 - q - 1));
    if (name == "gb2312" || name == "gbk" || name == "gb18030")
        return "GB18030";  // the superset reads all three
    return name.empty() ? "UTF-8" : name;
}

// Holds the document's declared encoding and converts element and attribute text to UTF-8 before
// it is stored in the output structures.
class TextDecoder {
public:
    explicit TextDecoder(std::string encoding) : encoding_(std::move(encoding)) {}
    std::string Utf8(const std::string& text) const
    {
        if (platform::EqualsNoCase(encoding_, "utf-8") || text.empty())
            return text;
        // tinyxml2 resolved character references to UTF-8; plain bytes are in the declared code page.
        std::string out;
        // A failed conversion, for instance from an encoding name the converter does not know,
        // falls back to the text as read rather than losing the field.
        if (platform::ConvertEncoding(encoding_, "UTF-8", text, out))
            return out;
        return text;
    }

private:
    std::string encoding_;
};

// Puts a text into the result's buffer of `capacity` units, or into a new one.
void InstallText(const std::u16string& text, char16_t*& buffer, int32_t& length, int32_t capacity)
{
    std::size_t n = text.size();
    // A buffer supplied by the caller has a fixed size, so the text is cut to leave room for the
    // terminator: capacity 8 keeps at most 7 units. Zeroing the full capacity removes earlier text
    // and terminates the new one.
    if (buffer) {
        n = std::min<std::size_t>(n, std::size_t(capacity - 1));
        std::memset(buffer, 0, std::size_t(capacity) * sizeof(char16_t));
    } else {
        // A new buffer is sized to the whole text plus a terminator, so capacity does not limit
        // it. It comes from calloc and is released with free.
        buffer = static_cast<char16_t*>(std::calloc(n + 1, sizeof(char16_t)));
        if (!buffer) {
            length = 0;
            return;
        }
    }
    std::memcpy(buffer, text.data(), n * sizeof(char16_t));
    // The length counts UTF-16 units without the terminator.
    length = int32_t(n);
}

}  // namespace

// Returns 0 once the document is parsed, even if sections are missing, and -1 on a null argument
// or a file that cannot be opened, is not regular, is too large or is not well-formed. The -1
// returns all come before the first write to an output structure. Most fields whose source is
// missing keep the caller's value; the birth date, the sample counts and the measurements are
// among those set to zero instead.
int32_t ReadAecgXml(const std::filesystem::path& path, SEcgRecordHeader* header, tagECGCheckList* check,
                    tagECGPatient* patient, tagECGResult* result, SEcgWaveSettings* wave)
{
    if (!header || !check || !patient || !result || !wave)
        return -1;
    // The size is checked on the open file, before anything is read: the document is read whole.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return -1;
    struct stat st {};
    // Only for a regular file does st_size tell how much there is to read; a pipe or device would
    // slip past the limit below.
    if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    if (static_cast<uint64_t>(st.st_size) > kAecgMaxFileBytes) {
        LogMessage("ReadAecgXml: " + path.string() + " holds " + std::to_string(st.st_size)
                   + " bytes, beyond the " + std::to_string(kAecgMaxFileBytes)
                   + " an annotated-ECG file may hold; not read");
        return -1;
    }
    tinyxml2::XMLDocument doc;
    // Parses through the same handle whose size was checked, so replacing the file at that path in
    // between has no effect on what is read.
    if (doc.LoadFile(file.get()) != tinyxml2::XML_SUCCESS)
        return -1;
    // The parsed document keeps its own copy of the content, so the handle can go;
    // DeclaredEncoding opens the path again by itself.
    file.reset();
    const XMLElement* root = doc.RootElement();
    if (!root)
        return -1;
    const TextDecoder decode(DeclaredEncoding(path));

    // Examination time: the end of the recording, as the writer takes it from the examination;
    // files that state only the start (or a centre) give that.
    if (const XMLElement* time = root->FirstChildElement("effectiveTime")) {
        std::string stamp = Attr(FindLast(time, "high"), "value");
        if (stamp.empty())
            stamp = Attr(FindLast(time, "low"), "value");
        if (stamp.empty())
            stamp = Attr(FindLast(time, "center"), "value");
        uint64_t packed = 0;
        // An absent or unreadable time leaves CollectTime as the caller set it.
        if (ParseTimestamp(stamp, packed))
            check->CollectTime = packed;
    }

    if (const XMLElement* subject = root->FirstChildElement("componentOf")) {
        // Only an id directly below trialSubject counts; ids nested deeper are ignored. The
        // patientid element is the fallback when this gives no text.
        std::string recordNo = Attr(FindLast(subject, "trialSubject") ? FindLast(subject, "trialSubject")->FirstChildElement("id") : nullptr, "extension");
        if (recordNo.empty())
            recordNo = Attr(FindLast(subject, "patientid"), "extension");
        platform::Utf8ToField(decode.Utf8(recordNo), check->MedicalRecordNo, 32);
        std::string technician = Attr(FindLast(subject, "technician"), "extension");
        if (technician.empty()) {
            // Without a technician code, the performer's name stands in. The search starts at the
            // performer so that other names under componentOf cannot match.
            const XMLElement* performer = FindLast(subject, "studyEventPerformer");
            technician = TextOf(performer ? FindLast(performer, "name") : nullptr);
        }
        platform::Utf8ToField(decode.Utf8(technician), check->CollectDoctor, 32);
        platform::Utf8ToField(decode.Utf8(TextOf(FindLast(subject, "given"))), patient->FirstName, 32);
        platform::Utf8ToField(decode.Utf8(TextOf(FindLast(subject, "family"))), patient->LastName, 32);
        uint64_t birth = 0;
        if (ParseTimestamp(Attr(FindLast(subject, "birthTime"), "value"), birth))
            patient->Birthdate = birth;
        else
            patient->Birthdate = 0;
    }

    const XMLElement* component = root->FirstChildElement("component");
    const XMLElement* series = component ? component->FirstChildElement("series") : nullptr;
    if (series) {
        if (const XMLElement* name = FindLast(series, "name"))
            platform::Utf8ToLegacyField(decode.Utf8(TextOf(name)), header->Maker, sizeof(header->Maker));

        // The buffers hold the twelve standard leads; the rate and the amplitude resolution
        // come from the rhythm set's time increment and scale when the file states them.
        const XMLElement* rhythmSet = series->FirstChildElement("component");
        wave->LeadSet = 0;
        if (const XMLElement* increment = FindLast(rhythmSet, "increment")) {
            const double seconds = std::strtod(Attr(increment, "value").c_str(), nullptr);
            // The increment is the time between samples: 0.002 gives 500 per second. A missing
            // value reads as 0 and fails the first test, keeping the caller's rate; the upper
            // bound ensures that the rounded result still fits 16 bits.
            if (seconds > 0 && 1.0 / seconds < 65535.5)
                wave->SampleRate = uint16_t(1.0 / seconds + 0.5);
        }
        if (const XMLElement* scale = FindLast(rhythmSet, "scale")) {
            const double microvolts = std::strtod(Attr(scale, "value").c_str(), nullptr);
            // Converts the size of one step into steps per millivolt: 2.5 gives 1000 / 2.5 = 400.
            // The bound keeps the rounded value within 32 bits, and a missing or non-positive
            // scale keeps the caller's resolution.
            if (microvolts > 0 && 1000.0 / microvolts < 4294967295.0)
                wave->Resolution = uint32_t(1000.0 / microvolts + 0.5);
        }
        const LeadSamples rhythm = ReadLeads(rhythmSet);
        wave->SampleCount = int32_t(std::min<std::size_t>(rhythm.perLead, INT32_MAX));
        // The caller takes over this block, and the one in Templates, and has to free them.
        wave->Samples = LeadMajorBuffer(rhythm);
        // Keeps count and pointer consistent: a null buffer must not come with a count that
        // invites reading it.
        if (!wave->Samples)
            wave->SampleCount = 0;
        // The averaged beat sits under derivation and uses the same lead codes, so the same reader
        // serves for it.
        const LeadSamples beat = ReadLeads(series->FirstChildElement("derivation"));
        wave->TemplateCount = uint32_t(beat.perLead);
        wave->Templates = LeadMajorBuffer(beat);
        if (!wave->Templates)
            wave->TemplateCount = 0;

        const XMLElement* results = series->FirstChildElement("subjectOf");
        // A measurement absent from the document comes out as 0, since each step of the lookup
        // passes on null or empty text.
        auto number = [&](const char* code) {
            return ToInt(Attr(CodedValueElement(results, "code", code), "value"));
        };
        tagECGMeasurements& m = result->Measurements;
        if (results) {
            m.Rate = int16_t(number("MDC_ECG_HEART_RATE"));
            m.PDuration = int16_t(number("MDC_ECG_TIME_PD_P"));
            m.QRSDuration = int16_t(number("MDC_ECG_TIME_PD_QRS"));
            m.RRInterval = number("MDC_ECG_TIME_PD_RR");
            m.PRInterval = int16_t(number("MDC_ECG_TIME_PD_PR"));
            m.QTInterval = int16_t(number("MDC_ECG_TIME_PD_QT"));
            m.QTcInterval = int16_t(number("MDC_ECG_TIME_PD_QTc"));
            m.PAxes = int16_t(number("MDC_ECG_ANGLE_P_FRONT"));
            m.QRSAxes = int16_t(number("MDC_ECG_ANGLE_QRS_FRONT"));
            m.TAxes = int16_t(number("MDC_ECG_ANGLE_T_FRONT"));

            // RV5 and SV1 under the manufacturer's method code prefix, whatever the manufacturer.
            auto method = [&](const char* suffix) {
                const XMLElement* last = nullptr;
                FindLastIn(results, [&](const XMLElement* e) {
                    // Our writer codes these as annotation codes; older files as method codes.
                    if (std::strcmp(e->Name(), "methodCode") != 0 && std::strcmp(e->Name(), "code") != 0)
                        return false;
                    const std::string code = Attr(e, "code");
                    auto endsWith = [&](std::string_view tail) {
                        // The strict size comparison demands some prefix before the suffix.
                        return code.size() > tail.size() && code.compare(code.size() - tail.size(), tail.size(), tail) == 0;
                    };
                    // A code ending in "_RV5_PLUS_SV1" also ends in "_SV1"; without the exclusion,
                    // the sum of both amplitudes could be stored as SV1.
                    return endsWith(suffix) && !endsWith("_RV5_PLUS_SV1");
                }, last);
                const XMLElement* value = last ? last->NextSiblingElement("value") : nullptr;
                return float(std::strtod(Attr(value, "value").c_str(), nullptr));
            };
            m.RV5 = method("_RV5");
            m.SV1 = method("_SV1");

            // Statements in document order, then the summary.
            std::string statements;
            const XMLElement* none = nullptr;
            // The walk serves only to visit the elements: the callback appends each statement and
            // always returns false, so none stays null.
            FindLastIn(results, [&](const XMLElement* e) {
                if (std::strcmp(e->Name(), "code") == 0 && Attr(e, "code") == "MDC_ECG_INTERPRETATION_STATEMENT")
                    statements += TextOf(e->NextSiblingElement("value")) + "\r\n";
                return false;
            }, none);
            const std::string summary = TextOf(CodedValueElement(results, "code", "MDC_ECG_INTERPRETATION_SUMMARY"));
            // Each statement ends in a line break and the summary follows as the last line: "Sinus
            // rhythm" with the summary "Normal ECG" gives "Sinus rhythm\r\nNormal ECG". Feature
            // below receives the summary alone.
            const std::u16string diagnosis = platform::Utf8ToUtf16(decode.Utf8(statements + summary));
            const std::u16string feature = platform::Utf8ToUtf16(decode.Utf8(summary));
            InstallText(diagnosis, result->Diagnosis, result->DiagnosisLength, kEcgDiagnosisCapacity);
            InstallText(feature, result->Feature, result->FeatureLength, kEcgFeatureCapacity);
        }
    }
    return 0;
}

}  // namespace ecgrecord
