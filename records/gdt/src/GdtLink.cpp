// GDT 2.10 request reader and result writer.
//
// A GDT line is three digits with the byte length of the whole line (length digits, field id,
// content and CR LF), four digits of field id, the content and CR LF. The reader bounds every
// field by the real line: a length prefix that is short, long or not a number never makes it
// read beyond the line or the file, and a prefix that disagrees with the line marks the request
// as malformed (result 3). The writer builds the record in memory and writes it through a
// private temporary file beside the target, so a failed answer leaves nothing behind.
#include <GdtRecords.h>
#include <QuentaExport.h>

#include <platform/Folders.h>
#include <platform/Time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns a GDT request file into the patient, header and text records, and turns those records plus
// a diagnosis text into an answer file. Reading cuts the file into Line entries, looks for the
// 8000 line that opens a request and passes the fields after it to StoreField. Writing collects
// the fields in one Body and builds the head last, because the head states the size of the whole.
// Refusals return through Refuse, and the exported functions at the end turn exceptions into
// result codes as well.
constexpr std::size_t kMaxRequestBytes = 1 << 20;  // a request is a few kilobytes

template <std::size_t N>
void CopyField(char (&field)[N], std::string_view text)
{
    // Clearing the whole field first removes the rest of an earlier, longer text. At most N - 1
    // bytes are copied, so the last byte stays 0 and the field always ends in a NUL.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Skips blanks, takes one sign and stops at the first character that is not a digit: " -12x" gives
// -12. Text without digits gives 0, so LoadRequest checks a prefix with AllDigits first.
int ToNumber(std::string_view text)
{
    long v = 0;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (negative || (i < text.size() && text[i] == '+'))
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min<long>(v * 10 + (text[i] - '0'), 1000000000L);
    return int(negative ? -v : v);
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Eight digits tried as DDMMYYYY, then MMDDYYYY (each when plausible), else YYYYMMDD.
uint32_t ParseBirthDate(std::string_view text)
{
    if (text.size() < 8 || !AllDigits(text.substr(0, 8)))
        return 0;
    auto n = [&](std::size_t at, std::size_t len) { return ToNumber(text.substr(at, len)); };
    // A true YYYYMMDD text cannot pass the first two tries: its last four digits are MMDD, at most
    // 1231, which is below 1900 as a year. "19800512" therefore reaches the third order and gives
    // 1980, 5, 12.
    auto ok = [](int y, int m, int d) { return y >= 1900 && m >= 1 && m <= 12 && d >= 1 && d <= 31; };
    // Day first wins where both orders fit: "03041980" is 3 April. "12311980" fails with month 31
    // and is read again as 31 December.
    int y = n(4, 4), m = n(2, 2), d = n(0, 2);
    if (!ok(y, m, d)) {
        m = n(0, 2);
        d = n(2, 2);
        if (!ok(y, m, d)) {
            y = n(0, 4);
            m = n(4, 2);
            d = n(6, 2);
        }
    }
    // The year takes the high 16 bits, then month and day 8 bits each: 5 December 1980 is
    // 0x07BC0C05. SaveAnswer treats 0 as no date.
    return uint32_t(y & 0xFFFF) << 16 | uint32_t(m & 0xFF) << 8 | uint32_t(d & 0xFF);
}

struct Line {
    std::string_view text;  // without the line end
    std::size_t bytes;      // with the line end as it stands in the file
    bool crlf;
};

// The views point into the caller's buffer, which must outlive the returned lines. Each pass
// removes at least one byte, so the loop ends.
std::vector<Line> SplitLines(std::string_view file)
{
    std::vector<Line> lines;
    while (!file.empty()) {
        std::size_t lf = file.find('\n');
        std::size_t end = lf == std::string_view::npos ? file.size() : lf;
        std::string_view text = file.substr(0, end);
        bool crlf = !text.empty() && text.back() == '\r';
        if (crlf)
            text.remove_suffix(1);
        std::size_t bytes = lf == std::string_view::npos ? file.size() : lf + 1;
        lines.push_back({text, bytes, crlf});
        file.remove_prefix(bytes);
    }
    return lines;
}

void StoreField(std::string_view id, std::string_view content, int& expected, SGdtPatientData& p,
                SGdtRecordHeader& h, SGdtTextFields& t)
{
    // As a number the id loses its leading zero, so "0102" lands on case 102, and an id without
    // digits becomes 0 and is dropped. A text field that comes twice keeps its last content.
    const int field = ToNumber(id);
    switch (field) {
    case 102: CopyField(t.SoftwareVendor, content); break;
    case 103: CopyField(t.SoftwareName, content); break;
    case 132: CopyField(t.SoftwareRelease, content); break;
    case 3000: CopyField(p.PatientNumber, content); break;
    case 3100: CopyField(t.NamePrefix, content); break;
    case 3101: CopyField(p.LastName, content); break;
    case 3102: CopyField(p.FirstName, content); break;
    case 3103: p.BirthDate = ParseBirthDate(content); break;
    case 3104: CopyField(t.Title, content); break;
    case 3105: CopyField(p.InsuranceNumber, content); break;
    case 3106: CopyField(t.Town, content); break;
    case 3107: CopyField(t.Street, content); break;
    case 3108: t.InsuranceKind = uint8_t(ToNumber(content)); break;
    case 3110: {
        const char c = content.empty() ? 0 : content[0];
        p.Sex = (c == '1' || c == 'M' || c == 'm') ? 1 : (c == '2' || c == 'F' || c == 'f') ? 2 : 0;
        break;
    }
    // The clamp comes before the narrowing cast, so "-5" gives 0 and "70000" gives 65535 instead
    // of a wrapped value.
    case 3622: p.Height = uint16_t(std::clamp(ToNumber(content), 0, 0xFFFF)); break;
    case 3623: p.Weight = uint16_t(std::clamp(ToNumber(content), 0, 0xFFFF)); break;
    case 3628: CopyField(t.NativeLanguage, content); break;
    case 8100: expected = ToNumber(content); break;
    case 8316: CopyField(h.SenderId, content); break;
    case 8402: CopyField(t.DeviceCode, content); break;
    case 8410: CopyField(t.TestId, content); break;
    case 8432: CopyField(t.CollectionDate, content); break;
    case 8439: CopyField(t.CollectionTime, content); break;
    case 9206: h.CharsetCode = uint8_t(std::clamp(ToNumber(content), 0, 255)); break;
    case 9218: CopyField(h.GdtVersion, content); break;
    default: break;  // 8315 and the fields the workstation does not take
    }
}

// A refusal: the entry's result, with a line naming the check that refused.
int32_t Refuse(const char* entry, int32_t result, const char* check)
{
    std::fprintf(stderr, "GdtLink: %s refused (%d): %s\n", entry, int(result), check);
    return result;
}

int32_t LoadRequest(const char* path, SGdtPatientData* patient, SGdtRecordHeader* header, SGdtTextFields* texts)
{
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(path, error))  // a pipe or device would block
        return Refuse("LoadGDTFile", kGdtNoFile, "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refuse("LoadGDTFile", kGdtNoFile, "cannot open the file");
    if (!patient || !header || !texts)
        return Refuse("LoadGDTFile", kGdtNullRecord, "a record is null");
    // One byte more than the limit is requested, so a file that is too long shows itself by
    // filling that byte. A shorter file ends the read early, and gcount tells how much arrived.
    std::string file(kMaxRequestBytes + 1, '\0');
    in.read(file.data(), std::streamsize(file.size()));
    file.resize(std::size_t(in.gcount()));
    if (file.size() > kMaxRequestBytes)
        return Refuse("LoadGDTFile", kGdtMalformed, "file longer than a request can be");

    const std::vector<Line> lines = SplitLines(file);
    std::size_t at = 0;
    for (; at < lines.size(); ++at) {
        std::string_view l = lines[at].text;
        // Prefix, field id and type need 11 characters. An 8000 line of another type is passed
        // over, but its type stays in the header until a later 8000 line replaces it.
        if (l.size() >= 11 && l.substr(3, 4) == "8000") {
            std::string_view type = l.substr(7, 4);
            CopyField(header->RecordType, type);
            if (type == "6301" || type == "6302" || type == "6311")
                break;
        }
    }
    if (at == lines.size())
        return Refuse("LoadGDTFile", kGdtNoRecordType, "no request record (8000 of 6301, 6302 or 6311)");

    bool malformed = false;
    // The 8000 line is already counted: 3 + 4 + 4 + 2 = 13 bytes. The loop adds the stated length
    // of the lines after it.
    long running = 13;
    int expected = 1024;
    // The loop goes on when the total is just reached, so a further valid field line pushes it
    // past the limit and the last comparison refuses the file. Lines under 7 characters after the
    // end change nothing.
    for (++at; at < lines.size() && running <= expected; ++at) {
        std::string_view l = lines[at].text;
        const std::size_t lead = l.find_first_not_of(" \t");
        l = lead == std::string_view::npos ? std::string_view() : l.substr(lead);
        if (l.size() < 7)
            continue;
        const std::string_view prefix = l.substr(0, 3);
        if (!AllDigits(prefix)) {
            malformed = true;
            continue;
        }
        const int length = ToNumber(prefix);
        if (length < 9) {  // no room for a field id and a line end: not a GDT line
            malformed = true;
            continue;
        }
        // The prefix must state the line as it stands; a line whose CR LF is cut to a bare LF
        // (or missing at the end of the file) may count the bytes the standard line end has.
        const std::size_t stands = lines[at].bytes - lead;
        // Take "01330001234", 11 bytes of text. With CR LF, bytes is 13 and none is missing; with
        // a bare LF it is 12 and one is missing; with neither it is 11 and two are missing. Prefix
        // 013 passes in each case, 012 only in the second and 011 only in the third.
        const bool hasLf = lines[at].bytes > lines[at].text.size() + (lines[at].crlf ? 1 : 0);
        const std::size_t missing = lines[at].crlf && hasLf ? 0 : lines[at].crlf || hasLf ? 1 : 2;
        // A wrong prefix marks the request but does not end the loop, so its fields are still
        // stored: after a refusal the caller may find the records partly filled.
        if (std::size_t(length) != stands && std::size_t(length) != stands + missing)
            malformed = true;
        running += length;
        // Nine bytes of the stated length are prefix, id and line end, so 013 leaves 4 for
        // content; the cap at 60 allows at most 51. The second bound keeps to the real text.
        // Neither subtraction can go below 0, because length is at least 9 and l has at least 7
        // characters here.
        const std::size_t contentLength = std::min<std::size_t>(std::size_t(std::min(length, 60) - 9), l.size() - 7);
        StoreField(l.substr(3, 4), l.substr(7, contentLength), expected, *patient, *header, *texts);
    }
    // A code outside 1 to 3, whether sent or already in the record, becomes 2.
    if (header->CharsetCode == 0 || header->CharsetCode > 3)
        header->CharsetCode = 2;
    if (malformed)
        return Refuse("LoadGDTFile", kGdtMalformed, "a line's length prefix is malformed or wrong");
    if (running != expected)
        return Refuse("LoadGDTFile", kGdtMalformed, "the line lengths disagree with field 8100");
    return kGdtDone;
}

// Stops at capacity as well as at a NUL, so a record field filled to its last byte without a
// terminator is not read past its end.
std::string Field(const char* field, std::size_t capacity)
{
    std::size_t n = 0;
    while (n < capacity && field[n])
        ++n;
    return std::string(field, n);
}

template <std::size_t N>
std::string Field(const char (&field)[N])
{
    return Field(field, N);
}

class Body {
public:
    // One line: length, field id, content, CR LF. Line ends inside the content would split the
    // line, so they become blanks.
    void Add(std::string_view id, std::string content)
    {
        std::replace(content.begin(), content.end(), '\r', ' ');
        std::replace(content.begin(), content.end(), '\n', ' ');
        char length[8];
        // The 5 counts three length digits, CR and LF: id 8315 with 8 characters gives 4 + 8 + 5 =
        // 17, written "017". The format pads but does not cut, so content under a four-digit id
        // must stay within 990 bytes.
        std::snprintf(length, sizeof(length), "%03d", int(id.size() + content.size() + 5));
        text_ += length;
        text_ += id;
        text_ += content;
        text_ += "\r\n";
    }
    // A plain field: written when the text is not empty and not longer than `limit`.
    void Plain(std::string_view id, const std::string& text, std::size_t limit)
    {
        // Text over the limit is left out whole, not cut to fit.
        if (!text.empty() && text.size() <= limit)
            Add(id, text);
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string Format(const char* format, auto... args)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, args...);
    return text;
}

std::string Padded(std::string id)
{
    id.resize(8, ' ');
    return id;
}

int32_t SaveAnswer(const char* path, const char* diagnosis, const SGdtPatientData* patient,
                   const SGdtRecordHeader* header, const SGdtTextFields* texts)
{
    if (!path || !*path)
        return Refuse("SaveGDTFile", kGdtNoFile, "no path");
    if (!patient || !header || !texts)
        return Refuse("SaveGDTFile", kGdtNullRecord, "a record is null");
    const std::string type = Field(header->RecordType);
    if (type != "6300" && type != "6310")
        return Refuse("SaveGDTFile", kGdtNoRecordType, "record type not 6300 or 6310");
    const std::string receiver = Field(header->ReceiverId), sender = Field(header->SenderId);
    if (receiver.empty() || receiver.size() > 8)
        return Refuse("SaveGDTFile", kGdtBadReceiverId, "receiver id empty or over 8 characters");
    if (sender.empty() || sender.size() > 8)
        return Refuse("SaveGDTFile", kGdtBadSenderId, "sender id empty or over 8 characters");

    const SGdtPatientData& p = *patient;
    const SGdtTextFields& t = *texts;
    Body body;
    body.Add("8315", Padded(receiver));
    body.Add("8316", Padded(sender));
    if (header->CharsetCode >= 1 && header->CharsetCode <= 3)
        body.Add("9206", Format("%d", header->CharsetCode));
    body.Plain("9218", Field(header->GdtVersion), 5);
    const std::string number = Field(p.PatientNumber);
    body.Add("3000", !number.empty() && number.size() <= 10 ? number : std::string("0"));
    // A 6300 answer stops at the ids, charset, version and patient number; the fields below go
    // into a 6310 answer only.
    if (type == "6310") {
        body.Plain("0102", Field(p.Manufacturer), 60);
        body.Plain("0103", Field(t.SoftwareName), 60);
        body.Plain("0132", Field(t.SoftwareRelease), 60);
        body.Plain("3100", Field(t.NamePrefix), 15);
        body.Plain("3101", Field(p.LastName), 28);
        body.Plain("3102", Field(p.FirstName), 28);
        // 0x07BC0C05 comes out as "05121980", day first, the order ParseBirthDate tries first.
        if (p.BirthDate != 0)
            body.Add("3103", Format("%02u%02u%04u", p.BirthDate & 0xFF, (p.BirthDate >> 8) & 0xFF, p.BirthDate >> 16));
        body.Plain("3104", Field(t.Title), 15);
        const std::string insurance = Field(p.InsuranceNumber);
        if (!insurance.empty() && insurance.size() <= 12) {
            body.Add("3105", insurance);
            if (t.InsuranceKind == 1 || t.InsuranceKind == 3 || t.InsuranceKind == 5)
                body.Add("3108", Format("%d", t.InsuranceKind));
        }
        body.Plain("3106", Field(t.Town), 30);
        body.Plain("3107", Field(t.Street), 28);
        if (p.Sex == 1 || p.Sex == 2)
            body.Add("3110", Format("%d", p.Sex));
        if (p.Height >= 10 && p.Height <= 279)
            body.Add("3622", Format("%d", p.Height));
        if (p.Weight >= 1 && p.Weight <= 499)
            body.Add("3623", Format("%d", p.Weight));
        body.Plain("3628", Field(t.NativeLanguage), 60);
        body.Plain("8402", Field(t.DeviceCode), 6);
        // One reading of the clock serves both fields, so date and time cannot fall on different
        // sides of midnight.
        const platform::SystemTime now = platform::LocalNow();
        body.Add("6200", Format("%02d%02d%04d", now.day, now.month, now.year));
        body.Add("6201", Format("%02d%02d%02d", now.hour, now.minute, now.second));
        body.Plain("6205", Field(p.Symptom), 20);
        const std::string archive = Field(t.ReportArchiveId);
        body.Plain("6302", archive, 60);
        if (!archive.empty()) {
            body.Plain("6303", Field(t.ReportFormat), 60);
            body.Plain("6304", Field(t.ReportContent), 60);
            body.Plain("6305", Field(t.ReportPath), 61);
        }

        const struct {
            const char* id;
            const char* name;
            double value;
            const char* unit;
        } rows[19] = {
            {"HR", "HeartRate", double(p.Rate), "bpm"},      {"PR", "PR", double(p.PRInterval), "ms"},
            {"MidRR", "MidRR", double(p.RRInterval), "ms"},  {"Pdur", "Pdur", double(p.PDuration), "ms"},
            {"QRStime", "QRStime", double(p.QRSDuration), "ms"}, {"QT", "QT", double(p.QTInterval), "ms"},
            {"QTC", "QTC", double(p.QTcInterval), "ms"},     {"Rnumber", "Rnumber", double(p.RNumber), ""},
            {"Paxis", "Paxis", double(p.PAxis), "deg"},      {"QRSaxis", "QRSaxis", double(p.QRSAxis), "deg"},
            {"Taxis", "Taxis", double(p.TAxis), "deg"},      {"RV5", "RV5", double(p.RV5), "mV"},
            {"SV1", "SV1", double(p.SV1), "mV"},             {"Pon", "Pon", double(p.Fiducials[0]), "ms"},
            {"poff", "poff", double(p.Fiducials[1]), "ms"},  {"QRSon", "QRSon", double(p.Fiducials[2]), "ms"},
            {"QRSoff", "QRSoff", double(p.Fiducials[3]), "ms"}, {"Ton", "Ton", double(p.Fiducials[4]), "ms"},
            {"Toff", "Toff", double(p.Fiducials[5]), "ms"},
        };
        // Each row becomes a group of 8410, 8411, 8420 and 8421. The value goes through Add, so a
        // 0 is written too, while the empty unit of Rnumber makes Plain skip 8421. With %g, 72.0
        // prints as "72".
        for (const auto& row : rows) {
            body.Plain("8410", row.id, 20);
            body.Plain("8411", row.name, 60);
            body.Add("8420", Format("%g", row.value));
            body.Plain("8421", row.unit, 60);
        }

        body.Add("6228", "Diagnose:");
        std::string_view text = diagnosis ? diagnosis : "";
        std::size_t end;
        // Text ended by CR LF becomes 6228 lines, and what follows the last CR LF goes to 6220:
        // "A\r\nB" gives " A" under 6228 and "  B" under 6220. Empty lines are dropped, and the
        // text is cut to 60 bytes before its blanks are added.
        while ((end = text.find("\r\n")) != std::string_view::npos) {
            if (end > 0)
                body.Add("6228", " " + std::string(text.substr(0, std::min<std::size_t>(end, 60))));
            text.remove_prefix(end + 2);
        }
        if (!text.empty()) {
            body.Add("6220", "AnalyseResult:");
            body.Add("6220", "  " + std::string(text.substr(0, std::min<std::size_t>(text.size(), 60))));
        }
        const std::string physician = Field(p.ReportDoctor);
        if (!physician.empty() && physician.size() <= 60)
            body.Add("8990", "Diagnose Physician: " + physician);
    }

    // 8000 line (13 bytes) and 8100 line (14 bytes) count themselves.
    const std::size_t total = body.Text().size() + 13 + 14;
    // Field 8100 is written with five digits; a sixth would lengthen its own line and make the 14
    // bytes counted for it wrong.
    if (total > 99999)
        return Refuse("SaveGDTFile", kGdtNoFile, "answer longer than field 8100 can count");
    Body head;
    head.Add("8000", type);
    head.Add("8100", Format("%05d", int(total)));
    if (!platform::WriteFileAtomically(path, head.Text() + body.Text()))
        return Refuse("SaveGDTFile", kGdtNoFile, "cannot write the file");
    return kGdtDone;
}

}  // namespace

QUENTA_C_EXPORT int32_t LoadGDTFile(const char* path, const char* receiverId, const char* senderId,
                                    SGdtPatientData* patient, SGdtRecordHeader* header, SGdtTextFields* texts)
{
    // An exception, such as a failed allocation, must not leave through the exported C interface,
    // so it ends here as a result code.
    try {
        return LoadRequest(path, patient, header, texts);
    } catch (...) {
        return Refuse("LoadGDTFile", kGdtNoFile, "exception while reading");
    }
}

QUENTA_C_EXPORT int32_t SaveGDTFile(const char* path, const char* diagnosis, const SGdtPatientData* patient,
                                    const SGdtRecordHeader* header, const SGdtTextFields* texts)
{
    try {
        return SaveAnswer(path, diagnosis, patient, header, texts);
    } catch (...) {
        return Refuse("SaveGDTFile", kGdtNoFile, "exception while writing");
    }
}
