// Report signatures, report permission, diagnosis locks, referral and the hospital-information-
// system operations against the loopback service.
#include "ClientTestSupport.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <platform/Folders.h>
#include <platform/Ini.h>

#include <gtest/gtest.h>

#include <json/value.h>

#include <cstring>
#include <functional>

using namespace teleconsult::testing;
using teleconsult::ParseJsonText;

namespace {

// Login reply used by the tests below: the user record that the service returns for "doc", with
// user 7 of hospital 3.
constexpr const char* kSignatureHisInfo = R"({"UserId":7,"HospitalId":3})";

// A client logged in with the session token "T1".
struct LoggedIn : ClientFixture {
    // The base fixture is built first, so the service and client already exist here. The user has
    // to be registered before ValidateUser asks for it. The check is EXPECT because the ASSERT
    // macros return from the function, which a constructor does not allow; after a failed login
    // the test still runs, and its token checks fail as well.
    LoggedIn()
    {
        service.AddUser("doc", "secret", kSignatureHisInfo, "T1");
        tagUserInfo user{};
        EXPECT_EQ(client.ValidateUser(u"doc", u"secret", user), 0);
    }
};

// Builds a reply that carries a boolean and, if given, a second text. Without the argument the
// text is absent, which the device look-up test treats as a case of its own.
Answer FlagAnswer(bool flag, std::optional<std::string> extraText = std::nullopt)
{
    Answer answer;
    answer.flag = flag;
    answer.extraText = std::move(extraText);
    return answer;
}

// The values are picked to strain the encoding: a negative id, characters outside ASCII, a quote
// that JSON must escape and angle brackets that XML must escape. A text that comes back unchanged
// has therefore passed both layers correctly.
tagUkeyinfo SampleSignature()
{
    tagUkeyinfo signature;
    signature.ReportDoctorId = -12;
    signature.ReportTime = u"2026-12-16 08:30";
    signature.Content = u"签名\"<数据>";
    signature.ApplicationId = u"A77";
    return signature;
}

}  // namespace

// The flag selects the operation: 0 stores, and the other values tried (1, -1 and 7) update. The
// JSON from these four calls and from the separate UpdateESignature method is collected and must
// be identical, so the choice of operation changes nothing in what is sent.
TEST(TeleconsultSignature, StoringAndUpdatingSendTheSameJsonWithTheSessionToken)
{
    LoggedIn f;
    const tagUkeyinfo signature = SampleSignature();
    struct Case {
        int flag;
        const char* operation;
    } cases[] = {{0, "AddESignature"}, {1, "UpdateESignature"}, {-1, "UpdateESignature"},
                 {7, "UpdateESignature"}};
    std::vector<std::string> texts;
    for (const auto& c : cases) {
        EXPECT_EQ(f.client.DoESignature(signature, c.flag), 0) << c.flag;
        const RecordedRequest request = f.Last();
        EXPECT_EQ(request.operation, c.operation) << c.flag;
        EXPECT_TRUE(request.hadToken) << c.flag;
        EXPECT_EQ(request.token, "T1") << c.flag;
        texts.push_back(ElementText(request.body, "eSignatureJson"));
    }
    // The 1 is no failure here. UpdateESignature reads the server's integer the opposite way from
    // DoESignature, so the same unscripted answer gives 0 above and 1 here, as in the row for
    // server 0 of the next test.
    EXPECT_EQ(f.client.UpdateESignature(signature), 1);
    EXPECT_EQ(f.Last().operation, "UpdateESignature");
    EXPECT_EQ(f.Last().token, "T1");
    texts.push_back(ElementText(f.Last().body, "eSignatureJson"));
    // Compared as raw text, so member order and formatting must match as well as the values.
    for (const auto& text : texts)
        EXPECT_EQ(text, texts[0]);

    // Five members in key order, "ESignatureId" always 0, texts unchanged (UTF-8).
    const std::string& text = texts[0];
    // Each search starts where the previous key was found. A key that stands earlier than it
    // should is thus not found and gives npos, which proves the order in a single pass.
    std::size_t at = 0;
    for (const char* key : {"\"ApplicationId\"", "\"Content\"", "\"ESignatureId\"",
                            "\"ReportDoctorId\"", "\"ReportTime\""}) {
        const auto found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << text;
        at = found;
    }
    Json::Value sent;
    // The values are read after parsing, which undoes the JSON escapes of the quote. The check is
    // an ASSERT because the reads below need a parsed object.
    ASSERT_TRUE(ParseJsonText(text, sent));
    // An exact count rules out an additional member, which the search by key order would not
    // notice.
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent["ESignatureId"].asInt(), 0);
    EXPECT_EQ(sent["ReportDoctorId"].asInt(), -12);
    EXPECT_EQ(sent["Content"].asString(), "签名\"<数据>");
    EXPECT_EQ(sent["ReportTime"].asString(), "2026-12-16 08:30");
    EXPECT_EQ(sent["ApplicationId"].asString(), "A77");

    // A signature that nobody filled in is still sent with all five members instead of leaving out
    // the unset ones.
    tagUkeyinfo empty;
    EXPECT_EQ(f.client.DoESignature(empty, 0), 0);
    ASSERT_TRUE(ParseJsonText(ElementText(f.Last().body, "eSignatureJson"), sent));
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent["Content"].asString(), "");
}

// The return value depends on the client method and not on the operation sent. DoESignature gives
// 0 for a server 0 and 1 for the other integers; UpdateESignature gives the reverse. With a server
// 5, DoESignature with flag 1 and UpdateESignature both send "UpdateESignature", yet return 1 and
// 0.
TEST(TeleconsultSignature, ServerIntegerIsReadOneWayWhenStoringAndTheOtherWhenUpdating)
{
    ClientFixture f;
    const tagUkeyinfo signature = SampleSignature();
    const struct {
        int server;
        int store;
        int update;
    } cases[] = {{0, 0, 1}, {1, 1, 0}, {-1, 1, 0}, {5, 1, 0}};
    for (const auto& c : cases) {
        f.service.SetAnswer("AddESignature", IntAnswer(c.server));
        f.service.SetAnswer("UpdateESignature", IntAnswer(c.server));
        EXPECT_EQ(f.client.DoESignature(signature, 0), c.store) << c.server;
        EXPECT_EQ(f.client.DoESignature(signature, 1), c.store) << c.server;
        EXPECT_EQ(f.client.UpdateESignature(signature), c.update) << c.server;
    }
}

// The two kinds of member behave differently. The doctor id is set to -1 whenever the reply gives
// no integer for it, while a text keeps the caller's value unless the reply holds a string. Wrong
// types are not converted: "12" as a string leaves -1, and the number 5 leaves the old content.
TEST(TeleconsultSignature, FetchedSignatureFillsWhatTheReplyHolds)
{
    struct Case {
        // nullopt stands for a reply without the text element, which differs from a text that is
        // there but cannot be parsed.
        std::optional<std::string> text;
        // Only the absent text gives 1. A text that is not JSON, or is an array, still returns 0,
        // so callers cannot use the result to tell whether any member was filled.
        int result;
        int32_t doctor;
        const char16_t* time;
        const char16_t* content;
        const char16_t* appId;
    } cases[] = {
        {R"({"ReportDoctorId":9,"ReportTime":"t","Content":"内容","ApplicationId":"A1","ESignatureId":3})",
         0, 9, u"t", u"内容", u"A1"},
        {"{}", 0, -1, u"old-t", u"old-c", u"old-a"},
        {"not json", 0, -1, u"old-t", u"old-c", u"old-a"},
        {"", 0, -1, u"old-t", u"old-c", u"old-a"},
        {R"({"ReportDoctorId":null,"Content":null,"ReportTime":"x"})", 0, -1, u"x", u"old-c",
         u"old-a"},
        {R"({"ReportDoctorId":"12","Content":5,"ApplicationId":[1]})", 0, -1, u"old-t", u"old-c",
         u"old-a"},
        {R"([1,2])", 0, -1, u"old-t", u"old-c", u"old-a"},
        {std::nullopt, 1, -1, u"old-t", u"old-c", u"old-a"},
    };
    LoggedIn f;
    for (const auto& c : cases) {
        f.service.SetAnswer("GetESignature", TextAnswer(c.text));
        tagUkeyinfo signature;
        // No row expects 55, so both a 9 and a -1 prove that the client wrote the id. The old
        // texts below serve the same purpose in reverse: finding them again shows that nothing was
        // written.
        signature.ReportDoctorId = 55;
        signature.ReportTime = u"old-t";
        signature.Content = u"old-c";
        signature.ApplicationId = u"old-a";
        const std::string label = c.text.value_or("<absent>");
        EXPECT_EQ(f.client.GetESignature(u"申请1", signature), c.result) << label;
        EXPECT_EQ(signature.ReportDoctorId, c.doctor) << label;
        EXPECT_EQ(signature.ReportTime, c.time) << label;
        EXPECT_EQ(signature.Content, c.content) << label;
        EXPECT_EQ(signature.ApplicationId, c.appId) << label;
    }
    EXPECT_EQ(ElementText(f.Last().body, "appId"), "申请1");
    EXPECT_EQ(f.Last().token, "T1");
}

// The answer arrives twice: as the output flag and, turned round, as the result. A permission that
// is granted returns 0 and one that is refused returns 1, although both exchanges worked.
TEST(TeleconsultSignature, ReportPermissionIsTheServersAnswer)
{
    LoggedIn f;
    for (const bool answer : {true, false}) {
        f.service.SetAnswer("GetModifyReportPermission", FlagAnswer(answer));
        // Starts as the opposite of the expected value, so an output that was never written fails
        // the check below.
        bool allowed = !answer;
        EXPECT_EQ(f.client.GetModifyReportPermission(4, -9, allowed), answer ? 0 : 1);
        EXPECT_EQ(allowed, answer);
        EXPECT_EQ(ElementText(f.Last().body, "currentReportDoctorId"), "4");
        EXPECT_EQ(ElementText(f.Last().body, "lastReportDoctorId"), "-9");
        EXPECT_EQ(f.Last().token, "T1");
    }
}

// Unlike the report permission, the result here says nothing about the answer. A lock state of
// false still returns 0 and is seen only in the output; the integers 5 and -3 returned by the lock
// and unlock operations are dropped.
TEST(TeleconsultLocks, LockStateAndLockingReportOnlyWhetherTheExchangeWorked)
{
    LoggedIn f;
    for (const bool answer : {true, false}) {
        f.service.SetAnswer("GetLockState", FlagAnswer(answer));
        // 42 is neither of the values the client stores, so the check cannot pass on an output
        // left alone.
        int locked = 42;
        EXPECT_EQ(f.client.GetLockState(u"A5", 8, locked), 0);
        EXPECT_EQ(locked, answer ? 1 : 0);
    }
    EXPECT_EQ(ElementText(f.Last().body, "appId"), "A5");
    EXPECT_EQ(ElementText(f.Last().body, "currentUserId"), "8");
    EXPECT_EQ(f.Last().token, "T1");

    // Non-zero integers on purpose: if the client passed the server's number on, the results below
    // would be 5 and -3 instead of 0.
    f.service.SetAnswer("LockDiagnosis", IntAnswer(5));
    f.service.SetAnswer("UnlockDiagnosis", IntAnswer(-3));
    EXPECT_EQ(f.client.LockApplication(u"A5", 8), 0);
    EXPECT_EQ(f.Last().operation, "LockDiagnosis");
    EXPECT_EQ(ElementText(f.Last().body, "lockerId"), "8");
    EXPECT_EQ(f.client.UnLockApplication(u"A5", 9), 0);
    EXPECT_EQ(f.Last().operation, "UnlockDiagnosis");
    EXPECT_EQ(ElementText(f.Last().body, "unlockerId"), "9");
    EXPECT_EQ(f.Last().token, "T1");

    // A failed exchange is 1 (not its code) and the lock state stays as the caller set it.
    Behaviour unavailable;
    unavailable.kind = Behaviour::Kind::HttpError;
    unavailable.httpStatus = 503;
    for (const char* operation : {"GetLockState", "LockDiagnosis", "UnlockDiagnosis"}) {
        // One failure is set up per operation before the calls start, so each of the three calls
        // below meets its own.
        unavailable.operation = operation;
        f.service.Push(unavailable);
    }
    int locked = 42;
    // The 503 is reduced to 1, unlike the device look-up further down, which returns the HTTP code
    // itself.
    EXPECT_EQ(f.client.GetLockState(u"A5", 8, locked), 1);
    EXPECT_EQ(locked, 42);
    EXPECT_EQ(f.client.LockApplication(u"A5", 8), 1);
    EXPECT_EQ(f.client.UnLockApplication(u"A5", 8), 1);
}

// The content of the file is sent as text, so a zero byte ends it: of the seven bytes "abc", zero,
// "def" only "abc" is sent. A file that starts with a zero byte still leads to a request and to
// success. The result follows the server's flag, 0 for true and 1 for false.
TEST(TeleconsultReferral, FileTextGoesUpToItsFirstZeroByte)
{
    TempDir dir;
    struct Case {
        // A std::string, because its length can be given explicitly. Built from a plain literal it
        // would stop at the zero byte, and the file would never hold the bytes behind it.
        std::string bytes;
        const char* sent;
    } cases[] = {
        {std::string("abc\0def", 7), "abc"},
        {"", ""},
        {"\xB2\xE2\xCA\xD4 text", "测试 text"},  // the legacy code page's bytes, sent as UTF-8
        {std::string("\0abc", 4), ""},
    };
    LoggedIn f;
    f.service.SetAnswer("Referral", FlagAnswer(true));
    for (const auto& c : cases) {
        // All cases write to the same name, so the last content is still there for the call below
        // that gets a false answer.
        const std::string path = dir / "referral.txt";
        WriteFile(path, c.bytes);
        EXPECT_EQ(f.client.Referral(u"A9", teleconsult::Utf8ToWString(path).c_str()), 0);
        EXPECT_EQ(f.Last().operation, "Referral");
        EXPECT_EQ(ElementText(f.Last().body, "fileContent"), c.sent);
        EXPECT_EQ(ElementText(f.Last().body, "appId"), "A9");
        EXPECT_EQ(f.Last().token, "T1");
    }
    // The file is readable and the request goes out; the 1 comes from the server's refusal alone.
    f.service.SetAnswer("Referral", FlagAnswer(false));
    EXPECT_EQ(f.client.Referral(u"A9", teleconsult::Utf8ToWString(dir / "referral.txt").c_str()), 1);

    // Nothing readable: 1 and no request.
    const std::size_t before = f.service.Requests().size();
    EXPECT_EQ(f.client.Referral(u"A9", teleconsult::Utf8ToWString(dir / "missing.txt").c_str()), 1);
    EXPECT_EQ(f.client.Referral(u"A9", teleconsult::Utf8ToWString(dir.path.string()).c_str()), 1);
    EXPECT_EQ(f.client.Referral(u"A9", nullptr), 1);
    // A result of 1 also stands for a refusal by the server, so only the unchanged number of
    // requests shows that a missing file, a directory and a null path end before anything is sent.
    EXPECT_EQ(f.service.Requests().size(), before);
}

// The look-up uses the service token for its own exchange only, and the session token must be back
// for the next request. Each part therefore makes a look-up and then some other call whose token
// is inspected. A session token left replaced would show up there.
TEST(TeleconsultHis, PatientLookUpGoesUnderTheServiceTokenAndNothingElseDoes)
{
    LoggedIn f;
    f.service.SetAnswer("GetExternalPatientInfo", TextAnswer(R"({"ApplyId":"X1"})"));
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    EXPECT_EQ(f.client.GetExternalPatientInfo(u"X1", u"his", checkList, patient), 0);
    EXPECT_EQ(f.Last().operation, "GetExternalPatientInfo");
    EXPECT_EQ(f.Last().token, teleconsult::kDefaultServiceToken);
    EXPECT_EQ(ElementText(f.Last().body, "applyId"), "X1");
    EXPECT_EQ(ElementText(f.Last().body, "type"), "his");
    // Called only for the request it sends; the version it returns does not matter here.
    f.client.GetVersionNumber();
    EXPECT_EQ(f.Last().token, "T1");

    // Also after an exchange that failed before its reply was read.
    for (const auto kind : {Behaviour::Kind::Drop, Behaviour::Kind::HttpError}) {
        Behaviour failure;
        // Both kinds end the exchange without a usable reply, so restoring the session token must
        // not depend on having read one.
        failure.kind = kind;
        failure.operation = "GetExternalPatientInfo";
        f.service.Push(failure);
        // Only non-zero is asked for, since the two kinds of failure need not share a code.
        EXPECT_NE(f.client.GetExternalPatientInfo(u"X1", u"his", checkList, patient), 0);
        // A request that the service refused unread: its token is found in the raw body.
        EXPECT_NE(f.Last().body.find(std::string("<ns1:TokenId>") + teleconsult::kDefaultServiceToken
                                     + "</ns1:TokenId>"),
                  std::string::npos);
        int locked = 0;
        f.client.GetLockState(u"A", 1, locked);
        EXPECT_EQ(f.Last().token, "T1");
    }

    // Messages polled on the other context carry the session token too.
    std::vector<WebMessage> messages;
    f.client.GetMessgaes(1, {}, 5, messages);
    EXPECT_EQ(f.Last().token, "T1");

    // The setter replaces the default token for the look-ups that follow.
    f.client.SetServiceToken("site0000000000000000001");
    f.client.GetExternalPatientInfo(u"X1", u"his", checkList, patient);
    EXPECT_EQ(f.Last().token, "site0000000000000000001");
}

// Each setting is written before its client is built, and each block has a fixture of its own, so
// no token carries over from one to the other. The first client must use the configured token and
// the second must fall back to the default.
TEST(TeleconsultHis, ServiceTokenComesFromTheInstallationsSettings)
{
    const auto settings = platform::DataFolder() / "SystemSet.ini";
    ASSERT_TRUE(platform::IniWriteString(settings, "Teleconsult", "ServiceToken",
                                         "local12345678901234567890"));
    {
        ClientFixture f;
        tagECGCheckList checkList{};
        tagECGPatient patient{};
        f.client.GetExternalPatientInfo(u"X1", u"his", checkList, patient);
        EXPECT_EQ(f.Last().token, "local12345678901234567890");
    }
    ASSERT_TRUE(platform::IniWriteString(settings, "Teleconsult", "ServiceToken", ""));
    {
        ClientFixture f;
        tagECGCheckList checkList{};
        tagECGPatient patient{};
        f.client.GetExternalPatientInfo(u"X1", u"his", checkList, patient);
        EXPECT_EQ(f.Last().token, teleconsult::kDefaultServiceToken);
    }
    // The settings file lies in the data folder and not in a temporary directory, so it is removed
    // to keep it from the clients of other tests.
    std::filesystem::remove(settings);
}

// Each case starts two pairs of records from the same prepared state. The client fills one pair
// from the reply, the case's function edits the other by hand, and both must then agree byte for
// byte. A case therefore names only what changes, and the rest is checked to be untouched.
TEST(TeleconsultHis, OutsideApplicationFillsTheExaminationAndPatient)
{
    using teleconsult::FieldText;
    // Records as the workstation passes them: every field that the reply may fill is set.
    auto prepared = [](tagECGCheckList& c, tagECGPatient& p) {
        // memset and not a member-wise reset, because the records are compared with memcmp:
        // padding bytes must be equal as well.
        std::memset(&c, 0, sizeof c);
        std::memset(&p, 0, sizeof p);
        for (char16_t* field : {c.MedicalRecordNo, c.PatientNo, c.BedNo, c.AdviceDoctor,
                                c.AdviceDept, c.OutpatientNo, c.HospitalizedNo, c.UserDef1})
            teleconsult::CopyToField(u"old", field, 32);
        teleconsult::CopyToField(u"old", c.ClinicalInfo, 256);
        teleconsult::CopyToField(u"old", p.FirstName, 32);
        teleconsult::CopyToField(u"old", p.Address, 128);
        teleconsult::CopyToField(u"old", p.Phone, 16);
        teleconsult::CopyToField(u"old", p.IDNo, 32);
        // These four numbers differ from what the replies set, so a field that was kept and a
        // field that was written can be told apart. Medical type 9 surviving, for instance, shows
        // that the reply did not set it.
        c.MedicalType = 9;
        c.State = 3;
        p.Sex = 2;
        p.Age = 400;
    };
    tagECGCheckList base{};
    tagECGPatient basePatient{};
    prepared(base, basePatient);

    struct Case {
        std::optional<std::string> text;
        // A reply that parses but has no usable ApplyId returns 0 and changes nothing, even if it
        // holds a sex or a name. An absent or broken text returns 1 and changes nothing either.
        int result;
        std::function<void(tagECGCheckList&, tagECGPatient&)> expect;  // from the prepared records
    };
    const std::vector<Case> cases = {
        {R"({"ApplyId":"A9"})", 0,
         [](auto& c, auto& p) {
             teleconsult::CopyToField(u"A9", c.MedicalRecordNo, 32);
             // Without a PatientNo the apply id fills that field too.
             teleconsult::CopyToField(u"A9", c.PatientNo, 32);
             // A missing sex is written as 0 and does not keep the prepared 2, whereas a missing
             // age stays at 400.
             p.Sex = 0;
         }},
        {R"({"ApplyId":"A9","PatientNo":"P1","PatientName":"王五","Sex":1,"Age":12000,)"
         R"("Address":"街道","Phone":"123","IDNo":"ID","BedNo":"B","ApplyDoctor":"D",)"
         R"("ApplyDepartment":"科","ClinicalInfo":"info","Extra":1})",
         0,
         [](auto& c, auto& p) {
             teleconsult::CopyToField(u"A9", c.MedicalRecordNo, 32);
             // A PatientNo in the reply takes precedence over the apply id. The unknown member
             // "Extra" has no effect.
             teleconsult::CopyToField(u"P1", c.PatientNo, 32);
             teleconsult::CopyToField(u"王五", p.FirstName, 32);
             p.Sex = 1;
             p.Age = 12000;
             teleconsult::CopyToField(u"街道", p.Address, 128);
             teleconsult::CopyToField(u"123", p.Phone, 16);
             teleconsult::CopyToField(u"ID", p.IDNo, 32);
             teleconsult::CopyToField(u"B", c.BedNo, 32);
             teleconsult::CopyToField(u"D", c.AdviceDoctor, 32);
             teleconsult::CopyToField(u"科", c.AdviceDept, 32);
             teleconsult::CopyToField(u"info", c.ClinicalInfo, 256);
         }},
        {R"({"ApplyId":"A9","MedicalType":1,"FCode":"F1"})", 0,
         [](auto& c, auto& p) {
             teleconsult::CopyToField(u"A9", c.MedicalRecordNo, 32);
             teleconsult::CopyToField(u"A9", c.PatientNo, 32);
             p.Sex = 0;
             c.MedicalType = 1;
             // The medical type decides where FCode goes: 1 fills the outpatient number, 2 the
             // hospitalized number, and another value UserDef1.
             teleconsult::CopyToField(u"F1", c.OutpatientNo, 32);
         }},
        {R"({"ApplyId":"A9","MedicalType":2,"FCode":"F1"})", 0,
         [](auto& c, auto& p) {
             teleconsult::CopyToField(u"A9", c.MedicalRecordNo, 32);
             teleconsult::CopyToField(u"A9", c.PatientNo, 32);
             p.Sex = 0;
             c.MedicalType = 2;
             teleconsult::CopyToField(u"F1", c.HospitalizedNo, 32);
         }},
        {R"({"ApplyId":"A9","MedicalType":257,"FCode":"F1"})", 0,
         [](auto& c, auto& p) {
             teleconsult::CopyToField(u"A9", c.MedicalRecordNo, 32);
             teleconsult::CopyToField(u"A9", c.PatientNo, 32);
             p.Sex = 0;
             // 257 is stored as 1, its low byte (257 - 256), yet FCode goes to UserDef1 and not to
             // the outpatient number. The field is thus chosen from the full number before it is
             // narrowed.
             c.MedicalType = 1;
             teleconsult::CopyToField(u"F1", c.UserDef1, 32);
         }},
        {R"({"ApplyId":"A9","MedicalType":1})", 0,
         [](auto& c, auto& p) {
             teleconsult::CopyToField(u"A9", c.MedicalRecordNo, 32);
             teleconsult::CopyToField(u"A9", c.PatientNo, 32);
             p.Sex = 0;
             c.MedicalType = 1;
             // With type 1 the outpatient number is overwritten even though the reply has no
             // FCode; it does not stay at "old".
             teleconsult::CopyToField(u"", c.OutpatientNo, 32);
         }},
        {R"({"ApplyId":"A9","FCode":"F1","Sex":null})", 0,
         [](auto& c, auto& p) {
             teleconsult::CopyToField(u"A9", c.MedicalRecordNo, 32);
             teleconsult::CopyToField(u"A9", c.PatientNo, 32);
             // A null sex counts as missing and gives 0. FCode without a medical type goes
             // nowhere, and the type stays at 9.
             p.Sex = 0;
         }},
        {R"({"ApplyId":"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"})", 0,
         [](auto& c, auto& p) {
             // The reply holds 40 characters and the field 32 units including the terminator, so
             // 31 are kept: three full runs of ten and one more.
             teleconsult::CopyToField(u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", c.MedicalRecordNo, 32);
             teleconsult::CopyToField(u"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", c.PatientNo, 32);
             p.Sex = 0;
         }},
        {R"({"PatientName":"x","Sex":1})", 0, [](auto&, auto&) {}},
        {R"({"ApplyId":null,"Sex":1})", 0, [](auto&, auto&) {}},
        {"{}", 0, [](auto&, auto&) {}},
        {"", 1, [](auto&, auto&) {}},
        {std::nullopt, 1, [](auto&, auto&) {}},
        {"{broken", 1, [](auto&, auto&) {}},
    };
    ClientFixture f;
    for (const auto& c : cases) {
        const std::string label = c.text.value_or("<absent>");
        f.service.SetAnswer("GetExternalPatientInfo", TextAnswer(c.text));
        tagECGCheckList checkList;
        tagECGPatient patient;
        prepared(checkList, patient);
        tagECGCheckList expectedCheckList;
        tagECGPatient expectedPatient;
        prepared(expectedCheckList, expectedPatient);
        c.expect(expectedCheckList, expectedPatient);
        EXPECT_EQ(f.client.GetExternalPatientInfo(u"A9", u"his", checkList, patient), c.result)
            << label;
        // Comparing whole records also catches a write to a field that no case mentions.
        EXPECT_EQ(std::memcmp(&checkList, &expectedCheckList, sizeof checkList), 0) << label;
        EXPECT_EQ(std::memcmp(&patient, &expectedPatient, sizeof patient), 0) << label;
    }
}

// The two operations treat the server's flag differently. The device look-up puts it in an output
// and returns 0 for either value, while the hand-back turns it into its result.
TEST(TeleconsultHis, DeviceLookUpAndResultHandBack)
{
    LoggedIn f;
    struct Case {
        bool flag;
        // When the server sends no type, the caller's text is cleared and not kept, as the second
        // row shows.
        std::optional<std::string> outType;
        int known;
        const char16_t* type;
    } cases[] = {{true, "pacs", 1, u"pacs"}, {true, std::nullopt, 1, u""},
                 {false, "检查", 0, u"检查"}};
    for (const auto& c : cases) {
        f.service.SetAnswer("HasDeviceId", FlagAnswer(c.flag, c.outType));
        int known = -1;
        std::u16string type = u"kept";
        EXPECT_EQ(f.client.IsGetHisInfoByDeviceNo(u"设备7", known, type), 0);
        EXPECT_EQ(known, c.known);
        EXPECT_EQ(type, c.type);
        // The device number travels in the element called "type".
        EXPECT_EQ(ElementText(f.Last().body, "type"), "设备7");
        EXPECT_EQ(f.Last().token, "T1");
    }
    Behaviour unavailable;
    unavailable.kind = Behaviour::Kind::HttpError;
    unavailable.httpStatus = 404;
    f.service.Push(unavailable);
    int known = -1;
    std::u16string type = u"kept";
    // Here the HTTP status itself is the result, and both outputs keep what the caller put in.
    EXPECT_EQ(f.client.IsGetHisInfoByDeviceNo(u"d", known, type), 404);
    EXPECT_EQ(known, -1);
    EXPECT_EQ(type, u"kept");

    std::u16string applyId = u"H1";
    for (const bool flag : {true, false}) {
        f.service.SetAnswer("SaveResultToHis", FlagAnswer(flag));
        EXPECT_EQ(f.client.SaveResultToHis(applyId, u"never-sent"), flag ? 0 : 1);
        EXPECT_EQ(ElementText(f.Last().body, "applyId"), "H1");
        // The second argument does not reach the server at all: only the apply id is in the
        // request.
        EXPECT_EQ(f.Last().body.find("never-sent"), std::string::npos);
        EXPECT_EQ(f.Last().token, "T1");
    }
}
