// GDT exchange: request reading (also malformed requests), answer layout and the workstation glue.
#include "ExportFixture.h"

#include <GdtRecords.h>

#include <platform/Text.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <random>
#include <vector>

// Both entry points are declared by hand. With C linkage the linker compares names only, so a
// changed parameter list would still link and then misread its arguments; keep these in step with
// the definitions.
extern "C" int32_t LoadGDTFile(const char*, const char*, const char*, SGdtPatientData*, SGdtRecordHeader*,
                               SGdtTextFields*);
// Result codes depend on the function. For loading, 1 is a null block, 2 no request record and 3 a
// malformed one; for saving, 2 is a missing record type, 3 a bad receiver and 4 a bad sender. Both
// use 0 for success and -1 for a file they cannot use.
extern "C" int32_t SaveGDTFile(const char*, const char*, const SGdtPatientData*, const SGdtRecordHeader*,
                               const SGdtTextFields*);

using namespace exporttest;

namespace {

// The prefix counts the whole line: its own 3 digits, the id, the content and the 2 bytes of CR
// LF, hence the + 5. "3101" with "Schmidt" gives 4 + 7 + 5 = 16, written as 0163101Schmidt. Three
// digits limit a line to 999 bytes.
std::string GdtLine(const std::string& id, const std::string& content)
{
    char length[8];
    std::snprintf(length, sizeof(length), "%03d", int(id.size() + content.size() + 5));
    return length + id + content + "\r\n";
}

// A request record whose 8100 field states its real length.
std::string Request(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& type = "6302")
{
    // The body is built first because field 8100, which stands before it, states the size of the
    // whole record.
    std::string body;
    for (const auto& [id, content] : fields)
        body += GdtLine(id, content);
    char total[8];
    // The two leading lines count as well: 8000 with a four-character type is 4 + 4 + 5 = 13
    // bytes, and 8100 with five digits is 14. The fixed width of %05d keeps the latter constant,
    // so the total does not depend on its own length.
    std::snprintf(total, sizeof(total), "%05d", int(body.size() + 13 + 14));
    return GdtLine("8000", type) + GdtLine("8100", total) + body;
}

// In the request the device is the receiver (8315) and the practice the sender (8316), padded to
// eight characters. The answer must exchange the two.
const std::vector<std::pair<std::string, std::string>> kFields = {
    {"8315", "ECG_01  "}, {"8316", "PRAXIS01"}, {"9206", "2"},        {"9218", "02.10"},
    {"3000", "4711"},     {"3101", "Schmidt"},  {"3102", "Anna"},     {"3103", "23091978"},
    {"3110", "2"},        {"3622", "172"},      {"3623", "70"},       {"3105", "A123456789"},
    {"3106", "12345 Berlin"}, {"8402", "EKG01"}, {"8410", "EKG"}};

// The blocks start zeroed, so a field the request does not carry reads 0 or empty. A fresh set for
// each load keeps values of one case out of the next.
struct Records {
    SGdtPatientData patient{};
    SGdtRecordHeader header{};
    SGdtTextFields texts{};
};

// The request side of the exchange with fixed ids: the device's own first, then the practice's,
// matching fields 8315 and 8316 of kFields.
int32_t Load(const std::filesystem::path& file, Records& r)
{
    return LoadGDTFile(file.c_str(), "ECG_01", "PRAXIS01", &r.patient, &r.header, &r.texts);
}

// Each line keeps its CR LF so that its size can be compared directly with its length prefix.
// Whatever remains after the last CR LF fails the expectation but does not end the caller's test.
std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> lines;
    std::size_t at = 0, end;
    while ((end = file.find("\r\n", at)) != std::string::npos) {
        lines.push_back(file.substr(at, end + 2 - at));
        at = end + 2;
    }
    EXPECT_EQ(at, file.size()) << "bytes after the last CR LF";
    return lines;
}

// Checks the GDT line rules and the record length; returns "id content" per line.
std::vector<std::string> CheckAnswer(const std::filesystem::path& file)
{
    const std::string bytes = ReadFile(file);
    std::vector<std::string> fields;
    for (const std::string& line : Lines(bytes)) {
        EXPECT_GE(line.size(), 9u);
        // The prefix must equal the size of the line with CR LF, so a writer that counts only the
        // content fails here.
        EXPECT_EQ(std::stoi(line.substr(0, 3)), int(line.size())) << line;
        // Prefix and line end are taken off, 3 + 2 = 5 bytes: a 16-byte line with Schmidt becomes
        // the 11 characters 3101Schmidt.
        fields.push_back(line.substr(3, line.size() - 5));
    }
    EXPECT_GE(fields.size(), 2u);
    // The expectation above does not stop the function, so this guard keeps fields[1] from being
    // read when the answer is too short.
    if (fields.size() >= 2) {
        EXPECT_EQ(fields[1].substr(0, 4), "8100");
        EXPECT_EQ(std::stoi(fields[1].substr(4)), int(bytes.size()));
    }
    return fields;
}

// Whole lines are compared, so padding and number format count: 8316ECG_01 without its two
// trailing blanks is not found.
bool Has(const std::vector<std::string>& fields, const std::string& field)
{
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

}  // namespace

TEST(GdtRequest, ReadsAWellFormedRequest)
{
    TempFolder folder;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(folder / "req.gdt", std::ios::binary) << Request(kFields);
    Records r;
    ASSERT_EQ(Load(folder / "req.gdt", r), 0);
    EXPECT_STREQ(r.header.RecordType, "6302");
    EXPECT_STREQ(r.header.SenderId, "PRAXIS01");
    EXPECT_EQ(r.header.CharsetCode, 2);
    EXPECT_STREQ(r.header.GdtVersion, "02.10");
    EXPECT_STREQ(r.patient.PatientNumber, "4711");
    EXPECT_STREQ(r.patient.LastName, "Schmidt");
    EXPECT_STREQ(r.patient.FirstName, "Anna");
    // The day comes first in the request, 23091978, but the stored value has the year on top, then
    // month, then day.
    EXPECT_EQ(r.patient.BirthDate, 1978u << 16 | 9 << 8 | 23);
    EXPECT_EQ(r.patient.Sex, 2);
    EXPECT_EQ(r.patient.Height, 172);
    EXPECT_EQ(r.patient.Weight, 70);
    EXPECT_STREQ(r.patient.InsuranceNumber, "A123456789");
    EXPECT_STREQ(r.texts.Town, "12345 Berlin");
    EXPECT_STREQ(r.texts.DeviceCode, "EKG01");
    EXPECT_STREQ(r.texts.TestId, "EKG");
}

TEST(GdtRequest, FieldValues)
{
    TempFolder folder;
    const struct {
        const char* field;
        const char* content;
        uint8_t sex;
        // Each request carries one field only, so the other column stays 0. The dates are chosen
        // to be valid in a single order: in 09231978 the 23 can be no month, and 19780923 read
        // from the day would need month 78.
        uint32_t birth;
    } cases[] = {
        {"3110", "W", 0, 0}, {"3110", "M", 1, 0}, {"3110", "f", 2, 0},
        {"3103", "23091978", 0, 1978u << 16 | 9 << 8 | 23},  // DDMMYYYY
        {"3103", "09231978", 0, 1978u << 16 | 9 << 8 | 23},  // MMDDYYYY
        {"3103", "19780923", 0, 1978u << 16 | 9 << 8 | 23},  // YYYYMMDD
        {"3103", "0509197", 0, 0},                           // too short: no date
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "req.gdt", std::ios::binary) << Request({{c.field, c.content}});
        Records r;
        ASSERT_EQ(Load(folder / "req.gdt", r), 0) << c.content;
        EXPECT_EQ(r.patient.Sex, c.sex) << c.content;
        EXPECT_EQ(r.patient.BirthDate, c.birth) << c.content;
    }
    // A patient number of 40 characters is cut to its field and stays terminated.
    std::ofstream(folder / "req.gdt", std::ios::binary) << Request({{"3000", std::string(40, '7')}});
    Records r;
    ASSERT_EQ(Load(folder / "req.gdt", r), 0);
    // 31 characters remain beside the terminating zero, so the nine that do not fit are dropped
    // and the load still succeeds.
    EXPECT_EQ(std::string(r.patient.PatientNumber), std::string(31, '7').substr(0, 31));
}

TEST(GdtRequest, MalformedRequestsAreRefusedWithoutReadingPastTheLines)
{
    TempFolder folder;
    const std::string good = Request(kFields);
    std::string shortPrefix = good;
    // The three characters before the id are the line's prefix, hence the - 3. The inserted line
    // is 9 bytes long but claims 5, less than prefix, id and CR LF need together.
    shortPrefix.insert(shortPrefix.find("3101Schmidt") - 3, "0053000\r\n");  // prefix below 9
    std::string lyingLong = good;
    // The true prefix is 016. Claiming 99 bytes reaches into the lines that follow, which a reader
    // trusting the prefix would take as part of the name.
    lyingLong.replace(lyingLong.find("3101Schmidt") - 3, 3, "099");          // prefix beyond its line
    std::string notNumber = good;
    notNumber.replace(notNumber.find("3101Schmidt") - 3, 3, "x14");
    const struct {
        const char* name;
        std::string text;
        int32_t result;
    } cases[] = {
        {"one more line", good + GdtLine("6220", "extra"), 3},
        {"no request", GdtLine("8000", "6310") + GdtLine("3000", "1"), 2},
        {"empty", "", 2},
        {"short prefix", shortPrefix, 3},
        {"lying prefix", lyingLong, 3},
        {"not a number", notNumber, 3},
        {"cut in the middle", good.substr(0, good.size() / 2), 3},
        {"8000 only", GdtLine("8000", "6302"), 3},
        {"bare line feeds", [&] {
             // Only the CR bytes go; prefixes and field 8100 keep their values, so 016 now stands
             // before 15 bytes. The expected result 0 means the reader has to accept such a
             // request with lengths that still count CR LF.
             std::string s = good;
             // Each pass searches from the start and removes one CR, so the loop ends when no pair
             // is left.
             for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;)
                 s.erase(at, 1);
             return s;
         }(), 0},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "bad.gdt", std::ios::binary) << c.text;
        Records r;
        EXPECT_EQ(Load(folder / "bad.gdt", r), c.result) << c.name;
    }
    // Random bytes and random cuts of a good request: never past the buffer (run under ASan).
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        // The cut may leave anything from nothing to the whole request; up to five bytes are then
        // overwritten. A readable file with all blocks given may end only in done, no request or
        // malformed, not in the codes for a missing file or block.
        std::string s = good.substr(0, random() % (good.size() + 1));
        for (int k = 0; k < 5 && !s.empty(); ++k)
            s[random() % s.size()] = char(random());
        std::ofstream(folder / "fuzz.gdt", std::ios::binary) << s;
        Records r;
        const int32_t result = Load(folder / "fuzz.gdt", r);
        EXPECT_TRUE(result == 0 || result == 2 || result == 3) << result;
    }
    Records r;
    EXPECT_EQ(Load(folder / "missing.gdt", r), -1);
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opens
    // first and checks the kind later would hang the test here.
    ASSERT_EQ(mkfifo((folder / "pipe.gdt").c_str(), 0600), 0);
    EXPECT_EQ(Load(folder / "pipe.gdt", r), -1);  // refused, not waited on
    EXPECT_EQ(Load(folder.Path(), r), -1);
    // bad.gdt still holds the last case of the table, which loads with 0, so the 1 can only come
    // from the null patient block.
    EXPECT_EQ(LoadGDTFile((folder / "bad.gdt").c_str(), "", "", nullptr, &r.header, &r.texts), 1);
}

// Each refusal says on stderr which check refused, beside the result the caller gets.
TEST(GdtRequest, RefusalsNameTheCheckThatRefused)
{
    TempFolder folder;
    const std::string good = Request(kFields);
    std::string lyingLong = good;
    lyingLong.replace(lyingLong.find("3101Schmidt") - 3, 3, "099");
    const struct {
        const char* name;
        std::string text;
        int32_t result;
        // A fragment of the message, enough to tell the checks apart: the last two cases return
        // the same code and differ only in this text.
        const char* check;
    } cases[] = {
        {"no request", GdtLine("8000", "6310"), kGdtNoRecordType, "no request record"},
        {"lying prefix", lyingLong, kGdtMalformed, "length prefix"},
        {"one more line", good + GdtLine("6220", "extra"), kGdtMalformed, "disagree with field 8100"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / "bad.gdt", std::ios::binary) << c.text;
        Records r;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(folder / "bad.gdt", r), c.result) << c.name;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("LoadGDTFile refused"), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.check), std::string::npos) << c.name << ": " << log;
    }
    Records r;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Load(folder / "missing.gdt", r), kGdtNoFile);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);

    SGdtPatientData patient{};
    SGdtRecordHeader header{};
    SGdtTextFields texts{};
    // With a record type set, the save gets past its first check and reaches the empty receiver
    // id. Four bytes are copied without a terminator, which the zeroed header supplies.
    std::memcpy(header.RecordType, "6310", 4);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveGDTFile((folder / "answer.gdt").c_str(), "", &patient, &header, &texts), kGdtBadReceiverId);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SaveGDTFile refused (3): receiver id"), std::string::npos);
    testing::internal::CaptureStderr();
    Records good2;
    std::ofstream(folder / "good.gdt", std::ios::binary) << good;
    EXPECT_EQ(Load(folder / "good.gdt", good2), kGdtDone);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // a request read says nothing
}

TEST(GdtAnswer, AnswersTheRequestWithTheExamination)
{
    TempFolder folder;
    EcgRecordLibrary lib;
    ASSERT_TRUE(lib.record);
    std::ofstream(folder / "req.gdt", std::ios::binary) << Request(kFields);
    Examination exam;
    tagECGPatient patient{};
    tagECGCheckList check{};
    // The ids are given from the answer's side here, receiver first, the reverse of LoadGDTFile.
    // SaveGdtFile takes no ids although its answer carries them, so a request has to be loaded
    // before an answer is saved.
    ASSERT_EQ(lib.record->LoadGdtFile((folder / "req.gdt").u16string().c_str(), u"PRAXIS01", u"ECG_01", &patient, &check),
              0);
    EXPECT_EQ(platform::FieldToUtf8(patient.LastName, 32), "Schmidt");
    EXPECT_EQ(platform::FieldToUtf8(check.MedicalRecordNo, 32), "4711");
    // The request gives 172 cm and the block holds tenths of a centimetre, so the value is
    // multiplied by 10 on reading and divided again on writing.
    EXPECT_EQ(patient.Height, 1720);
    // The packed date occupies the upper 32 bits of the 64-bit value, leaving the lower half zero.
    EXPECT_EQ(patient.Birthdate, uint64_t(1978u << 16 | 9 << 8 | 23) << 32);

    std::ofstream(folder / "report.pdf") << "%PDF";
    const auto answer = folder / "answer.gdt";
    exam.patient.Height = 1725;  // 172.5 cm
    ASSERT_EQ(lib.record->SaveGdtFile(answer.u16string().c_str(), &exam.header, &exam.check, &exam.patient,
                                      &exam.result, (folder / "report.pdf").u16string().c_str(), 1),
              0);
    const auto fields = CheckAnswer(answer);
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[0], "80006310");
    // The lines are looked up one by one, without regard to order. Height 1725 must come out as
    // 172, its half centimetre dropped, and field 3000 shows the examination's MR-4711 and not the
    // 4711 of the request.
    for (const char* expected :
         {"8315PRAXIS01", "8316ECG_01  ", "92062", "921802.10", "3000MR-4711", "0102Velmora", "0103ECG-GDT",
          "0132V1.0", "3101Schmidt", "3102Anna", "310323091978", "31102", "3622172", "362370", "6205Palpitations",
          "6302000001", "6303PDF", "6304Analysis of Data", "8410HR", "8411HeartRate", "842072", "8421bpm",
          "8411Paxis", "8410QRSaxis", "8421deg", "84201.5", "8421mV", "6228Diagnose:", "6228 Sinus rhythm",
          "6220AnalyseResult:", "6220  Normal ECG", "8990Diagnose Physician: Wilson"})
        EXPECT_TRUE(Has(fields, expected)) << expected;
    EXPECT_TRUE(Has(fields, "6305" + (folder / "report.pdf").string()));

    // 300 cm writes no height; an empty diagnosis leaves only its heading before the physician.
    exam.patient.Height = 3000;
    exam.result.DiagnosisLength = 0;
    ASSERT_EQ(lib.record->SaveGdtFile(answer.u16string().c_str(), &exam.header, &exam.check, &exam.patient,
                                      &exam.result, nullptr, 0),
              0);
    const auto bare = CheckAnswer(answer);
    // rfind with position 0 can match only at the start of the line, so this asks whether any line
    // has the id 3622, whatever its content.
    EXPECT_FALSE(std::any_of(bare.begin(), bare.end(), [](const std::string& f) { return f.rfind("3622", 0) == 0; }));
    const auto heading = std::find(bare.begin(), bare.end(), "6228Diagnose:");
    ASSERT_NE(heading, bare.end());
    // Heading and physician must be the last two lines. The check also has to precede the access
    // to heading + 1, which would otherwise run past the end.
    ASSERT_EQ(bare.end() - heading, 2);
    EXPECT_EQ(*(heading + 1), "8990Diagnose Physician: Wilson");
}

TEST(GdtAnswer, RefusedAnswersLeaveNoFile)
{
    TempFolder folder;
    Examination exam;
    SGdtPatientData patient{};
    SGdtRecordHeader header{};
    SGdtTextFields texts{};
    const auto answer = folder / "answer.gdt";
    // The checks run in a fixed order, and each call below supplies just what the previous one
    // lacked: record type, then receiver, then sender. The null block is reported as 1 although
    // the sender is still missing.
    EXPECT_EQ(SaveGDTFile(answer.c_str(), "", &patient, &header, &texts), 2);  // no request read
    std::memcpy(header.RecordType, "6310", 4);
    EXPECT_EQ(SaveGDTFile(answer.c_str(), "", &patient, &header, &texts), 3);  // no receiver
    std::memcpy(header.ReceiverId, "12345678", 8);
    EXPECT_EQ(SaveGDTFile(answer.c_str(), "", &patient, &header, &texts), 4);  // no sender
    EXPECT_EQ(SaveGDTFile(answer.c_str(), "", nullptr, &header, &texts), 1);
    // The folder itself is examined, not just the answer's name, so a temporary file left behind
    // by a refused save fails too.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    // A master-data answer holds only the header lines and the patient number.
    std::memcpy(header.SenderId, "ECG", 3);
    std::memcpy(header.RecordType, "6300", 4);
    header.CharsetCode = 2;
    std::memcpy(header.GdtVersion, "02.10", 5);
    std::memcpy(patient.PatientNumber, "4711", 4);
    std::memcpy(patient.LastName, "Schmidt", 7);
    // The last name and the text with a line break are given on purpose: neither may show up in an
    // answer of type 6300, which the exact list below confirms.
    ASSERT_EQ(SaveGDTFile(answer.c_str(), "A\r\nB", &patient, &header, &texts), 0);
    const auto fields = CheckAnswer(answer);
    // The 8100 line is taken from the answer itself, since CheckAnswer has already compared its
    // number with the file size. ECG is padded with five blanks to the eight characters of an id.
    const std::vector<std::string> expected = {"80006300", fields.size() > 1 ? fields[1] : "", "831512345678",
                                               "8316ECG     ", "92062", "921802.10", "30004711"};
    EXPECT_EQ(fields, expected);
    // A path in a missing folder cannot be written.
    EXPECT_EQ(SaveGDTFile((folder / "no" / "answer.gdt").c_str(), "", &patient, &header, &texts), -1);
}

TEST(GdtAnswer, RequestIdsTooLongForTheAnswerAreRefused)
{
    TempFolder folder;
    EcgRecordLibrary lib;
    std::ofstream(folder / "req.gdt", std::ios::binary) << Request(kFields);
    tagECGPatient patient{};
    tagECGCheckList check{};
    Examination exam;
    const struct {
        const char16_t* receiver;
        const char16_t* sender;
        int32_t result;
    } cases[] = {{u"PRAXIS01X", u"ECG_01", 3}, {u"PRAXIS01", u"ECG_01_LONG", 4}, {u"PRAXIS01", u"ECG_01", 0}};
    // Ids hold at most eight characters: nine in the receiver give 3, eleven in the sender give 4.
    // Loading accepts them, and only the save refuses. All cases share one file name and refusals
    // must leave no file, so the successful case has to stay last.
    for (const auto& c : cases) {
        ASSERT_EQ(lib.record->LoadGdtFile((folder / "req.gdt").u16string().c_str(), c.receiver, c.sender, &patient,
                                          &check),
                  0);
        const auto answer = folder / "a.gdt";
        EXPECT_EQ(lib.record->SaveGdtFile(answer.u16string().c_str(), &exam.header, &exam.check, &exam.patient,
                                          &exam.result, nullptr, 0),
                  c.result);
        EXPECT_EQ(std::filesystem::exists(answer), c.result == 0);
    }
}
