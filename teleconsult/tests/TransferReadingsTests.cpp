// Hospital-to-hospital operations and the blood-pressure/glucose readings against the loopback
// service.
#include "ClientTestSupport.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <gtest/gtest.h>

#include <json/value.h>
#include <zlib.h>

#include <cstring>

using namespace teleconsult::testing;
using teleconsult::ParseJsonText;

namespace {

// Decodes the base64 text of a request element and inflates the zlib stream in it; "<invalid>"
// when it is not one whole stream.
std::string InflateBase64(const std::string& text)
{
    // The index of a character in this string is its 6-bit base64 value, so the order of the
    // characters must not change.
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const auto at = alphabet.find(c);
        // Characters outside the alphabet are skipped, which is how the '=' padding at the end
        // drops out.
        if (at == std::string::npos)
            continue;
        // For "TW" the values 19 and 22 give 19 * 64 + 22 = 1238 with 12 bits held; shifting right
        // by the 4 left over yields 77, 'M'. Older bits are never cleared: they move up and out of
        // the unsigned value, and the 0xFF mask hides them.
        buffer = (buffer << 6) | static_cast<unsigned>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // One MiB is the ceiling for the inflated data. A larger payload would make uncompress fail
    // and come back as "<invalid>", so test data has to stay below it.
    std::string out(1 << 20, '\0');
    // Carries the buffer's capacity into uncompress and the real size out of it, which the resize
    // then applies.
    uLongf length = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                   reinterpret_cast<const Bytef*>(bytes.data()), bytes.size())
        != Z_OK)
        return "<invalid>";
    out.resize(length);
    return out;
}

std::string ReadingsDeflate(const std::string& bytes)
{
    // compressBound gives the worst-case size for this input, so compress cannot run out of room;
    // it then replaces length with the size actually used.
    uLongf length = compressBound(bytes.size());
    std::string out(length, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &length,
             reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    out.resize(length);
    return out;
}

}  // namespace

TEST(TeleconsultTransfer, AddCheckNamesTheHospitalAndReportsOutVal)
{
    ClientFixture f;
    f.service.AddUser("", "", "{}", "T0");
    Answer added = TextAnswer("TS-1", 6);
    f.service.SetAnswer("TSAddCheck", added);
    // Everything starts at zero, and DBP gets a value whose bit is not in the mask passed below.
    // BG stays zero although it is expected in the request, so the test shows that the mask
    // decides what is sent, not the values.
    tagECGCheckList checkList{};
    checkList.DBP = 80;
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    int outValue = -1;
    EXPECT_EQ(f.client.TSAddCheck(checkList, patient, deviceSet, 0x200000, u"第一医院", &outValue),
              u"TS-1");
    EXPECT_EQ(outValue, 6);
    auto requests = f.service.Requests();
    // An ASSERT, because the indexing below would run past the end if a request were missing.
    ASSERT_EQ(requests.size(), 2u);  // a fresh client logs in first
    EXPECT_EQ(requests[0].operation, "ValidateUser");
    const RecordedRequest request = requests[1];
    EXPECT_EQ(request.operation, "TSAddCheck");
    EXPECT_EQ(request.token, "T0");
    EXPECT_EQ(ElementText(request.body, "hospitalName"), "第一医院");
    // The mask travels as decimal text: 0x200000 is 2097152.
    EXPECT_EQ(ElementText(request.body, "nValidItem"), "2097152");
    Json::Value sent;
    ASSERT_TRUE(ParseJsonText(ElementText(request.body, "ecgCheckListJson"), sent));
    EXPECT_TRUE(sent.isMember("BG"));
    EXPECT_FALSE(sent.isMember("DBP"));
    EXPECT_FALSE(sent.isMember("SBP"));
    ASSERT_TRUE(ParseJsonText(ElementText(request.body, "patientJson"), sent));
    ASSERT_TRUE(ParseJsonText(ElementText(request.body, "deviceSetJson"), sent));

    // Logged in now: no second login. After SetReLogon: exactly one.
    f.client.TSAddCheck(checkList, patient, deviceSet, 0, u"h", &outValue);
    f.client.SetReLogon();
    f.client.TSAddCheck(checkList, patient, deviceSet, 0, u"h", &outValue);
    requests = f.service.Requests();
    // Two requests from before, one add without a login, then a login and an add after SetReLogon
    // make five.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[2].operation, "TSAddCheck");
    EXPECT_EQ(requests[3].operation, "ValidateUser");

    // A failed exchange: empty text, 4.
    Behaviour drop;
    drop.kind = Behaviour::Kind::Drop;
    drop.operation = "TSAddCheck";
    // The drop is meant for the next call only; the calls after it expect the service to answer
    // again.
    f.service.Push(drop);
    EXPECT_EQ(f.client.TSAddCheck(checkList, patient, deviceSet, 0, u"h", &outValue), u"");
    EXPECT_EQ(outValue, 4);
    // An answer without text also returns an empty string, so only the out value separates it from
    // a failed exchange: 0 here, 4 there.
    f.service.SetAnswer("TSAddCheck", TextAnswer(std::nullopt));
    EXPECT_EQ(f.client.TSAddCheck(checkList, patient, deviceSet, 0, u"h", &outValue), u"");
    EXPECT_EQ(outValue, 0);
    // The out pointer is optional; a null one must not disturb the returned text.
    EXPECT_EQ(f.client.TSAddCheck(checkList, patient, deviceSet, 0, u"h", nullptr), u"");
}

TEST(TeleconsultTransfer, UploadedDataIsAZlibStreamNamedByTheRecordType)
{
    ClientFixture f;
    f.service.SetAnswer("TSUploadFile", IntAnswer(0));
    // Builds 14332 bytes of very repetitive text, well within the limit of InflateBase64.
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "lead " + std::to_string(i % 12) + ";";
    const std::string noise = Noise(300, 7);
    // The expected name is the application id plus an extension chosen by the record type. Types 3
    // and 8 have none, so the bare id is sent.
    struct Case {
        EcgRecordType kind;
        const std::string* data;
        const char* name;
    } cases[] = {{static_cast<EcgRecordType>(1), &text, "A1.ECG"},
                 {static_cast<EcgRecordType>(2), &noise, "A1.RR"},
                 {static_cast<EcgRecordType>(3), &text, "A1"},
                 {static_cast<EcgRecordType>(5), &text, "A1.VCG"},
                 {static_cast<EcgRecordType>(6), &text, "A1.VLP"},
                 {static_cast<EcgRecordType>(7), &text, "A1.HRV"},
                 {static_cast<EcgRecordType>(8), &text, "A1"}};
    for (const auto& c : cases) {
        // The client takes a non-const pointer while the table holds const strings, hence a copy
        // for each case.
        std::string data = *c.data;
        EXPECT_EQ(f.client.TSUploadFile(u"A1", u"医院", c.kind,
                                        reinterpret_cast<unsigned char*>(data.data()),
                                        static_cast<int32_t>(data.size())),
                  0)
            << c.name;
        const RecordedRequest request = f.Last();
        EXPECT_EQ(ElementText(request.body, "originalFileName"), c.name);
        EXPECT_EQ(ElementText(request.body, "fileType"), std::to_string(static_cast<int>(c.kind)));
        EXPECT_EQ(ElementText(request.body, "hospitalName"), "医院");
        EXPECT_EQ(InflateBase64(ElementText(request.body, "fileContent")), data) << c.name;
    }
    std::string empty;
    EXPECT_EQ(f.client.TSUploadFile(u"A1", u"h", static_cast<EcgRecordType>(1), nullptr, 0), 0);
    // An empty upload still has to send a complete zlib stream that inflates to nothing. An empty
    // fileContent would not do, since InflateBase64 would return "<invalid>" for it.
    EXPECT_EQ(InflateBase64(ElementText(f.Last().body, "fileContent")), empty);

    // The service's own result code is handed through unchanged; 12 cannot be confused with the
    // client's 1 for bad arguments.
    f.service.SetAnswer("TSUploadFile", IntAnswer(12));
    EXPECT_EQ(f.client.TSUploadFile(u"A1", u"h", static_cast<EcgRecordType>(1),
                                    reinterpret_cast<unsigned char*>(text.data()), 10),
              12);
    // A null buffer with a non-zero length and a negative length are both refused before anything
    // is sent, so the request count must stand still.
    const std::size_t before = f.service.Requests().size();
    EXPECT_EQ(f.client.TSUploadFile(u"A1", u"h", static_cast<EcgRecordType>(1), nullptr, 5), 1);
    EXPECT_EQ(f.client.TSUploadFile(u"A1", u"h", static_cast<EcgRecordType>(1),
                                    reinterpret_cast<unsigned char*>(text.data()), -1),
              1);
    EXPECT_EQ(f.service.Requests().size(), before);
}

TEST(TeleconsultTransfer, ListsAndFilesOfAnotherHospital)
{
    ClientFixture f;
    // Case list: the hospital by its name, never by an id; rows up to the page.
    f.service.SetAnswer("TSGetApplicationList",
                        TextAnswer(R"([{"State":2,"Sex":1,"SampleRate":500},{"State":3}])", 41));
    std::vector<ECGCheckListEx> checkLists(2);
    std::vector<tagECGPatient> patients(2);
    std::vector<tagDeviceSet> deviceSets(2);
    // The row arrays belong to the caller, and Count and Total start at -1 so that a write to them
    // shows.
    tagQueryResult result{-1, -1, checkLists.data(), patients.data(), deviceSets.data(), nullptr};
    tagQueryConditon query{};
    // The answer holds two rows but the page only one: Count becomes 1 and the second slot keeps
    // State 0 rather than 3. Total comes from the answer's separate value, 41, not from the rows.
    query.PageSize = 1;
    query.ValidItem = 0x400000;
    EXPECT_EQ(f.client.TSGetApplicationList(u"县医院", 3, query, result), 0);
    EXPECT_EQ(result.Count, 1);
    EXPECT_EQ(result.Total, 41);
    EXPECT_EQ(checkLists[0].State, 2u);
    EXPECT_EQ(patients[0].Sex, 1);
    EXPECT_EQ(deviceSets[0].SampleRate, 500);
    EXPECT_EQ(checkLists[1].State, 0u);
    Json::Value sent;
    ASSERT_TRUE(ParseJsonText(ElementText(f.Last().body, "queryConditionJson"), sent));
    EXPECT_EQ(sent["HospitalName"].asString(), "县医院");
    EXPECT_FALSE(sent.isMember("HospitalId"));
    EXPECT_EQ(ElementText(f.Last().body, "nValidItem"), "4194304");
    EXPECT_EQ(ElementText(f.Last().body, "nQueryType"), "3");
    // Empty text, broken JSON and an object in place of an array all fail. The answers carry 9 as
    // their total, so the -1 checks prove that a failed call leaves the result alone.
    for (const char* text : {"", "x", R"({"State":1})"}) {
        f.service.SetAnswer("TSGetApplicationList", TextAnswer(text, 9));
        result.Count = result.Total = -1;
        EXPECT_EQ(f.client.TSGetApplicationList(u"h", 3, query, result), 1) << text;
        EXPECT_EQ(result.Count, -1);
        EXPECT_EQ(result.Total, -1);
    }

    // File list: appended after what the caller holds.
    f.service.SetAnswer("TSGetFileList",
                        TextAnswer(R"([{"EcgRecordId":4,"FileType":1,"FileName":"a.ECG"},)"
                                   R"({"FileType":2,"FileName":null},{"EcgRecordId":6}])"));
    // Two entries are present beforehand, so the three rows land at indexes 2 to 4. A missing
    // number reads as 0 and a null name as empty text.
    std::vector<tagFileList> files(2);
    EXPECT_EQ(f.client.TSGetFileList(u"A1", files), 0);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[2].EcgRecordId, 4);
    EXPECT_EQ(files[2].FileName, u"a.ECG");
    EXPECT_EQ(files[3].EcgRecordId, 0);
    EXPECT_EQ(files[3].FileType, 2);
    EXPECT_EQ(files[3].FileName, u"");
    EXPECT_EQ(files[4].EcgRecordId, 6);
    f.service.SetAnswer("TSGetFileList", TextAnswer(""));
    EXPECT_EQ(f.client.TSGetFileList(u"A1", files), 1);
    EXPECT_EQ(files.size(), 5u);

    // Download: always a zlib stream.
    const std::string bytes = "ECG data " + std::string(5000, 'x');
    // The marker has to be present and non-empty, yet "0" and "100" are treated alike: the content
    // is inflated in both cases.
    struct Case {
        std::optional<std::string> marker;
        std::optional<std::string> content;
        bool ok;
    } cases[] = {
        {"0", ReadingsDeflate(bytes), true},
        {"100", ReadingsDeflate(bytes), true},
        {"100", bytes, false},  // raw content is no stream
        {"", ReadingsDeflate(bytes), false},
        {std::nullopt, ReadingsDeflate(bytes), false},
        {"0", std::nullopt, false},
        {"0", ReadingsDeflate(bytes).substr(0, 20), false},
    };
    for (const auto& c : cases) {
        f.service.SetAnswer("TSGetFile", ContentAnswer(c.marker, c.content));
        // A sentinel: a failed download must leave the caller's size untouched.
        uint64_t size = 77;
        unsigned char* buffer = f.client.TSGetFile(9, &size);
        EXPECT_EQ(buffer != nullptr, c.ok) << c.marker.value_or("<absent>");
        if (buffer != nullptr) {
            ASSERT_EQ(size, bytes.size());
            EXPECT_EQ(std::memcmp(buffer, bytes.data(), bytes.size()), 0);
        } else {
            EXPECT_EQ(size, 77u);
        }
        // The caller gives the buffer back through the client. The failing rows pass null here, so
        // FreeMemory has to accept it.
        f.client.FreeMemory(buffer);
        EXPECT_EQ(ElementText(f.Last().body, "fileId"), "9");
    }

    f.service.SetAnswer("TSCollectComplete", IntAnswer(3));
    EXPECT_EQ(f.client.TSCollectComplete(u"A1", u"王医生", 12), 3);
    EXPECT_EQ(ElementText(f.Last().body, "appId"), "A1");
    EXPECT_EQ(ElementText(f.Last().body, "collectDoctor"), "王医生");
    EXPECT_EQ(ElementText(f.Last().body, "checkItem"), "12");
}

TEST(TeleconsultReadings, PressureIsCutToWholeNumbersAndGlucoseKeepsItsDecimals)
{
    // Rows already in the caller's list stay in front.
    std::vector<ECGCheckListEx> rows(3);
    for (auto& row : rows) {
        std::memset(&row, 0, sizeof row);
        row.State = 9;
    }
    ClientFixture f;
    // Fractions are cut toward zero, so 80.9 becomes 80 and -1.5 becomes -1, not -2. 70000 does
    // not fit in int16_t and "6" is text, so both read as 0. The null row still counts as a blank
    // one, giving 3 + 4 = 7 rows.
    f.service.SetAnswer("GetBPAndBGData",
                        TextAnswer(R"([{"DBP":80.9,"SBP":120,"BG":5.6,"UploadTime":"x","State":4},)"
                                   R"({"DBP":-1.5,"BG":null,"UploadTime":null},)"
                                   R"({"SBP":70000,"BG":"6","UploadTime":")" + std::string(40, 't') + R"("},)"
                                   R"(null])"));
    EXPECT_EQ(f.client.GetPatientBpBgList(u"A3", rows), 0);
    EXPECT_EQ(ElementText(f.Last().body, "appId"), "A3");
    ASSERT_EQ(rows.size(), 7u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i].State, 9u);

    auto expected = [](int16_t dbp, int16_t sbp, float bg, const char16_t* uploaded) {
        ECGCheckListEx row;
        // The rows are compared with memcmp below, so padding bytes matter too and must be zero on
        // both sides. State stays 0 here, which also checks that the "State":4 in the answer is
        // not taken over.
        std::memset(&row, 0, sizeof row);
        row.DBP = dbp;
        row.SBP = sbp;
        row.BG = bg;
        teleconsult::CopyToField(uploaded, row.UploadTimeText, 32);
        return row;
    };
    const ECGCheckListEx want[] = {
        expected(80, 120, 5.6f, u"x"),
        expected(-1, 0, 0.0f, u""),
        expected(0, 0, 0.0f, std::u16string(31, u't').c_str()),  // out-of-range and text values
        expected(0, 0, 0.0f, u""),
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(&rows[3 + i], &want[i], sizeof want[i]), 0) << i;
    EXPECT_FLOAT_EQ(rows[3].BG, 5.6f);

    // An empty array and a JSON null both succeed with no rows, while empty or absent text, broken
    // JSON and a lone object give 1. In each case the caller's list keeps its seven rows.
    const struct {
        std::optional<std::string> text;
        int result;
    } cases[] = {{"[]", 0}, {"null", 0}, {"", 1}, {std::nullopt, 1}, {"[", 1}, {R"({"DBP":1})", 1}};
    for (const auto& c : cases) {
        f.service.SetAnswer("GetBPAndBGData", TextAnswer(c.text));
        EXPECT_EQ(f.client.GetPatientBpBgList(u"A3", rows), c.result) << c.text.value_or("<absent>");
        EXPECT_EQ(rows.size(), 7u);
    }
}
