// Every slot of IServerCommunication, through the object the library's factory makes, does its
// work against the loopback service; and the operations of the signature, lock, hospital-system,
// directory, message, hospital-to-hospital and readings families report a failed exchange and
// keep their outputs.
#include "ClientTestSupport.h"
#include "TextConvert.h"

#include <platform/Library.h>
#include <stdsoap2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include <zlib.h>

using namespace teleconsult::testing;

namespace {

// Reply with only a boolean. The device look-up, which needs a text as well, adds it to the result
// by hand.
Answer SlotFlag(bool flag)
{
    Answer answer;
    answer.flag = flag;
    return answer;
}

}  // namespace

// Loads the library as an application would, scripts the service and then calls the slots one
// after another through a helper that records each name. The order matters: the address and login
// come first, AddCheck supplies the application id that most later slots use, DeleteCheck follows
// them, and Release is last. At the end the number of names and the token of each request are
// checked.
TEST(TeleconsultSlots, EverySlotDoesRealWorkAgainstTheService)
{
    // Declared first and so destroyed last: the code of the object made by the factory lives in
    // this library, which has to stay loaded while the object is used.
    platform::Library library("EcgTeleconsult");
    ASSERT_TRUE(library) << library.LastError();
    auto create = library.Function<CreateServerCommunicationFn>("CreateInstance");
    // The ASSERTs here stop the test, since everything below calls through these pointers.
    ASSERT_NE(create, nullptr);
    IServerCommunication* client = create();
    ASSERT_NE(client, nullptr);

    LoopbackConsultService service;
    service.AddUser("doc", "secret", R"({"UserId":7,"HospitalId":3})", "T1");
    // With the store on, operations that have no scripted answer work on what was sent before.
    // This is how the rate 72 and the 4000 bytes of the record come back later.
    service.EnableStore();
    // Answers that only a working operation turns into its success result.
    service.SetAnswer("GetESignature", TextAnswer(R"({"ReportDoctorId":7})"));
    service.SetAnswer("GetModifyReportPermission", SlotFlag(true));
    // Both signature slots must return 0, yet they need different answers: storing succeeds on 0
    // and updating through UpdateESignature on a non-zero integer, here 5.
    service.SetAnswer("AddESignature", IntAnswer(0));
    service.SetAnswer("UpdateESignature", IntAnswer(5));
    // The number after the text comes back through the integer output; AddLocalCheck is expected
    // to report it as exists == 1.
    service.SetAnswer("AddLocalCheck", TextAnswer("L1", 1));
    service.SetAnswer("GetConsultationHospitals", TextAnswer(R"([{"HospitalId":2}])"));
    service.SetAnswer("GetDepartments", TextAnswer(R"([{"DepartmentId":2}])"));
    service.SetAnswer("GetDoctors", TextAnswer(R"([{"RealName":"d"}])"));
    service.SetAnswer("GetAuditDoctors", TextAnswer(R"([{"UserId":2}])"));
    service.SetAnswer("GetBPAndBGData", TextAnswer(R"([{"BG":5.6}])"));
    service.SetAnswer("GetMessages", TextAnswer(R"([{"MessageId":2}])"));
    service.SetAnswer("ViewMessage", SlotFlag(true));
    service.SetAnswer("GetPermissions", TextAnswer("[1000001]"));
    service.SetAnswer("HasPermission", SlotFlag(true));
    service.SetAnswer("GetIPPort", TextAnswer(R"({"IPAddress":"10.0.0.1","Port":21})"));
    service.SetAnswer("GetSignatureFile", ContentAnswer("sign.png", "PNG"));
    service.SetAnswer("GetVersionNumber", TextAnswer("5.0"));
    service.SetAnswer("GetExternalPatientInfo", TextAnswer(R"({"ApplyId":"H7"})"));
    {
        // This slot has two outputs, so its answer needs the flag and the type text together.
        Answer device = SlotFlag(true);
        device.extraText = "pacs";
        service.SetAnswer("HasDeviceId", device);
    }
    service.SetAnswer("Referral", SlotFlag(true));
    service.SetAnswer("SaveResultToHis", SlotFlag(true));
    service.SetAnswer("GetLockState", SlotFlag(true));
    service.SetAnswer("TSAddCheck", TextAnswer("TS1", 2));
    service.SetAnswer("TSGetApplicationList", TextAnswer(R"([{"State":5}])", 1));
    service.SetAnswer("TSGetFileList", TextAnswer(R"([{"EcgRecordId":3}])"));
    {
        const std::string bytes = "stored bytes";
        // TSGetFile delivers zlib data that the client has to inflate. compressBound gives the
        // worst-case size for the buffer, and compress then replaces length with the size actually
        // used.
        uLongf length = compressBound(bytes.size());
        std::string packed(length, '\0');
        compress(reinterpret_cast<Bytef*>(packed.data()), &length,
                 reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        // Cut to the real size; otherwise the unused zero bytes of the buffer would be sent as
        // part of the content.
        packed.resize(length);
        service.SetAnswer("TSGetFile", ContentAnswer("0", packed));
    }
    service.SetAnswer("UploadPicFile", IntAnswer(0));
    service.SetAnswer("UploadCustomFile", IntAnswer(0));
    service.SetAnswer("CheckSeniorSetPassword", IntAnswer(0));

    TempDir dir;
    const std::string source = dir / "record.ECG";
    // The content is long enough for its end to be checked: the GetFile slot looks at the size and
    // at the last byte, index 3999.
    WriteFile(source, std::string(4000, 'e'));
    const std::u16string path = teleconsult::Utf8ToWString(source);

    std::set<std::string> slots;
    // Runs one slot; `works` tells whether it did its work; `operation` is the request it must
    // have sent ("" for a slot that works without the server).
    auto slot = [&](const char* name, const char* operation, const std::function<bool()>& works) {
        // insert reports false for a name that is already there, so running a slot twice fails
        // here and cannot make up for a missing one in the final count.
        EXPECT_TRUE(slots.insert(name).second) << name;
        // Only requests from this position on belong to the slot. PrintReport and SetAppState send
        // the same operation, and without the mark the request of the first would satisfy the
        // second.
        const std::size_t before = service.Requests().size();
        EXPECT_TRUE(works()) << name;
        const auto requests = service.Requests();
        if (*operation != '\0') {
            bool sent = false;
            // Looks through all new requests and not just the last one, so a slot may send others
            // besides the one expected of it.
            for (std::size_t i = before; i < requests.size(); ++i)
                sent = sent || requests[i].operation == operation;
            EXPECT_TRUE(sent) << name << " sent no " << operation;
        }
    };

    std::u16string appId;
    tagUserInfo user{};
    const tagECGCheckList checkList{};
    const tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    // Set before AddCheck sends it; GetDetailsAppInfo later expects the same 500 back from the
    // service.
    deviceSet.SampleRate = 500;

    slot("SetWebServiceURL", "", [&] {
        client->SetWebServiceURL(Wide(service.Url()).c_str());
        return true;  // every later slot reaches the service through it
    });
    slot("ValidateUser", "ValidateUser",
         [&] { return client->ValidateUser(u"doc", u"secret", user) == 0 && user.UserId == 7; });
    // Returns nothing that could be checked. It runs directly before DoCheckLogon, whose part is
    // to send a new login.
    slot("SetReLogon", "", [&] {
        client->SetReLogon();
        return true;
    });
    // Also without a result; the evidence is the second ValidateUser request, which the helper
    // demands.
    slot("DoCheckLogon", "ValidateUser", [&] {
        client->DoCheckLogon();
        return true;
    });
    slot("AddCheck", "AddCheck", [&] {
        // Kept outside the lambda because the slots below work on this application. If it stays
        // empty, they fail as a consequence.
        appId = client->AddCheck(checkList, patient, deviceSet, 0);
        return !appId.empty();
    });
    slot("AddLocalCheck", "AddLocalCheck", [&] {
        int exists = 0;
        return client->AddLocalCheck(checkList, patient, deviceSet, 0, &exists) == u"L1"
               && exists == 1;
    });
    slot("ModifyCheck", "ModifyCheck",
         [&] { return client->ModifyCheck(appId, checkList, patient, deviceSet, 0) == 0; });
    slot("ModifyDeviceSet", "ModifyDeviceSet",
         [&] { return client->ModifyDeviceSet(appId, deviceSet) == 0; });
    slot("CollectComplete", "CollectComplete",
         [&] { return client->CollectComplete(appId, u"d", 1) == 0; });
    // The name of the slot and that of the operation differ here: the request to look for is
    // GetApplication.
    slot("GetDetailsAppInfo", "GetApplication", [&] {
        ECGCheckListEx c{};
        tagECGPatient p{};
        tagDeviceSet s{};
        return client->GetDetailsAppInfo(appId, 1, c, p, s) == 0 && s.SampleRate == 500;
    });
    // Declared outside the slots because three saving calls share it. GetResult runs straight
    // after the first of them and must find its rate of 72.
    tagECGResult result{};
    result.Measurements.Rate = 72;
    slot("SaveResult", "SaveResult", [&] { return client->SaveResult(appId, 1, 7, result) == 0; });
    slot("GetResult", "GetResult", [&] {
        tagECGResult back{};
        return client->GetResult(appId, back) == 0 && back.Measurements.Rate == 72;
    });
    slot("SaveAuditResult", "SaveAuditResult",
         [&] { return client->SaveAuditResult(appId, 1, result) == 0; });
    slot("SaveConsultationResult", "SaveConsultationResult",
         [&] { return client->SaveConsultationResult(appId, 1, result) == 0; });
    slot("SaveFile", "UploadFile",
         [&] { return client->SaveFile(appId, EcgRecordType_Ecg, path) == 0; });
    slot("UpdateFile", "UpdateFile",
         [&] { return client->UpdateFile(appId, EcgRecordType_Ecg, path) == 0; });
    // Filled by the file list and used by GetFile, so the two slots have to stay in this order.
    int fileId = 0;
    slot("GetFileList", "GetFileList", [&] {
        std::vector<tagFileList> files;
        // Exactly one file is expected although SaveFile and UpdateFile have both run: the update
        // replaces the stored record and adds no second one.
        if (client->GetFileList(appId, files) != 0 || files.size() != 1)
            return false;
        fileId = files[0].EcgRecordId;
        return true;
    });
    slot("GetFile", "GetFile", [&] {
        uint64_t size = 0;
        unsigned char* buffer = client->GetFile(fileId, &size);
        // The size is tested before the last byte is read, which keeps the index inside the
        // buffer. The outcome is worked out before the buffer is released in the next statement.
        const bool ok = buffer != nullptr && size == 4000 && buffer[3999] == 'e';
        client->FreeMemory(buffer);
        return ok;
    });
    slot("FreeMemory", "", [&] {
        // Null has to be accepted, since callers release the result of GetFile without looking at
        // it first.
        client->FreeMemory(nullptr);
        return true;  // and the buffers above
    });
    slot("UploadPicFile", "UploadPicFile", [&] { return client->UploadPicFile(appId, 8, path) == 0; });
    slot("UploadCustomFile", "UploadCustomFile",
         [&] { return client->UploadCustomFile(appId, path) == 0; });
    slot("GetApplicationList", "GetApplicationList", [&] {
        std::vector<ECGCheckListEx> c(10);
        std::vector<tagECGPatient> p(10);
        std::vector<tagDeviceSet> s(10);
        // The result structure points into the caller's vectors and owns nothing. Their ten
        // elements match the page size of 10, so a full page would fit.
        tagQueryResult r{0, 0, c.data(), p.data(), s.data(), nullptr};
        tagQueryConditon q{};
        q.PageSize = 10;
        return client->GetApplicationList(3, 1, q, r) == 0 && r.Count == 1 && r.Total == 1;
    });
    // Printing a report has no operation of its own; it is sent as a change of state.
    slot("PrintReport", "SetAppState", [&] { return client->PrintReport(appId) == 0; });
    slot("SetAppState", "SetAppState", [&] { return client->SetAppState(appId, 2) == 0; });
    slot("SubmitPendingApplication", "SubmitPendingApplication",
         [&] { return client->SubmitPendingApplication(appId, 2) == 0; });
    slot("SubmitConsultationApplication", "SubmitConsultationApplication", [&] {
        std::vector<int> hospitals{2};
        return client->SubmitConsultationApplication(appId, hospitals) == 0;
    });
    slot("GetIpPort", "GetIPPort", [&] {
        std::u16string address;
        int port = 0;
        return client->GetIpPort(address, &port) == 0 && address == u"10.0.0.1" && port == 21;
    });
    slot("GetSignatureFile", "GetSignatureFile", [&] {
        int size = 0;
        std::u16string name;
        unsigned char* buffer = client->GetSignatureFile(appId, &size, name);
        // Size 3 is the content "PNG", and the name comes from the same answer. The buffer belongs
        // to the caller until it is given back through FreeMemory.
        const bool ok = buffer != nullptr && size == 3 && name == u"sign.png";
        client->FreeMemory(buffer);
        return ok;
    });
    slot("GetVersionNumber", "GetVersionNumber", [&] { return client->GetVersionNumber() == u"5.0"; });
    slot("ValidateAdvancedSettingPassword", "CheckSeniorSetPassword",
         [&] { return client->ValidateAdvancedSettingPassword(3, u"p") == 0; });
    tagUkeyinfo signature;
    signature.ApplicationId = appId;
    // Flag 0 is what makes this the storing request; another value would send UpdateESignature,
    // the operation of the next slot.
    slot("DoESignature", "AddESignature", [&] { return client->DoESignature(signature, 0) == 0; });
    slot("UpdateESignature", "UpdateESignature",
         [&] { return client->UpdateESignature(signature) == 0; });
    slot("GetESignature", "GetESignature", [&] {
        tagUkeyinfo back;
        return client->GetESignature(appId, back) == 0 && back.ReportDoctorId == 7;
    });
    slot("GetModifyReportPermission", "GetModifyReportPermission", [&] {
        bool allowed = false;
        return client->GetModifyReportPermission(7, 8, allowed) == 0 && allowed;
    });
    slot("GetLockState", "GetLockState", [&] {
        int locked = 0;
        return client->GetLockState(appId, 7, locked) == 0 && locked == 1;
    });
    slot("LockApplication", "LockDiagnosis", [&] { return client->LockApplication(appId, 7) == 0; });
    slot("UnLockApplication", "UnlockDiagnosis",
         [&] { return client->UnLockApplication(appId, 7) == 0; });
    slot("Referral", "Referral", [&] {
        const std::u16string id = appId;
        return client->Referral(id.c_str(), path.c_str()) == 0;
    });
    slot("GetConsultationHospitals", "GetConsultationHospitals", [&] {
        std::vector<HospitalInfo> rows;
        return client->GetConsultationHospitals(3, rows) == 0 && rows.size() == 1
               && rows[0].HospitalId == 2;
    });
    slot("GetDepartmentList", "GetDepartments", [&] {
        std::vector<tagDepartmentInfo> rows;
        return client->GetDepartmentList(3, rows) == 0 && rows.size() == 1;
    });
    slot("GetDoctorList", "GetDoctors", [&] {
        std::vector<std::u16string> rows;
        // Each row is a plain text: of the doctor object only its RealName reaches the caller.
        return client->GetDoctorList(3, rows) == 0 && rows == std::vector<std::u16string>{u"d"};
    });
    slot("GetAuditDoctors", "GetAuditDoctors", [&] {
        std::vector<tagUserInfo> rows;
        return client->GetAuditDoctors(3, rows) == 0 && rows.size() == 1 && rows[0].UserId == 2;
    });
    slot("GetPermissionsList", "GetPermissions", [&] {
        std::vector<int> ids;
        return client->GetPermissionsList(7, ids) == 0 && ids == std::vector<int>{1000001};
    });
    slot("HasPermission", "HasPermission", [&] { return client->HasPermission(7, 1000001); });
    slot("GetMessgaes", "GetMessages", [&] {
        std::vector<WebMessage> rows;
        return client->GetMessgaes(7, {1}, 5, rows) == 0 && rows.size() == 1
               && rows[0].MessageId == 2;
    });
    slot("SetMessageRead", "ViewMessage", [&] { return client->SetMessageRead(7, {2}) == 0; });
    slot("IsGetHisInfoByDeviceNo", "HasDeviceId", [&] {
        int known = 0;
        std::u16string type;
        return client->IsGetHisInfoByDeviceNo(u"D1", known, type) == 0 && known == 1
               && type == u"pacs";
    });
    slot("GetExternalPatientInfo", "GetExternalPatientInfo", [&] {
        tagECGCheckList c{};
        tagECGPatient p{};
        return client->GetExternalPatientInfo(u"H7", u"his", c, p) == 0
               && std::u16string(c.MedicalRecordNo) == u"H7";
    });
    slot("SaveResultToHis", "SaveResultToHis", [&] {
        std::u16string id = appId;
        return client->SaveResultToHis(id, u"") == 0;
    });
    slot("GetPatientBpBgList", "GetBPAndBGData", [&] {
        std::vector<ECGCheckListEx> rows;
        // Compared with a float literal. 5.6 has no exact binary form, so the value rounded to
        // float would differ from the double 5.6.
        return client->GetPatientBpBgList(appId, rows) == 0 && rows.size() == 1
               && rows[0].BG == 5.6f;
    });
    slot("TSAddCheck", "TSAddCheck", [&] {
        int out = 0;
        // The number 2 comes from the scripted answer beside the id "TS1".
        return client->TSAddCheck(checkList, patient, deviceSet, 0, u"h", &out) == u"TS1"
               && out == 2;
    });
    slot("TSCollectComplete", "TSCollectComplete",
         [&] { return client->TSCollectComplete(u"TS1", u"d", 1) == 0; });
    slot("TSGetApplicationList", "TSGetApplicationList", [&] {
        std::vector<ECGCheckListEx> c(2);
        std::vector<tagECGPatient> p(2);
        std::vector<tagDeviceSet> s(2);
        // As with the other list, the vectors must hold as many rows as the page size asks for,
        // here two; the service returns one.
        tagQueryResult r{0, 0, c.data(), p.data(), s.data(), nullptr};
        tagQueryConditon q{};
        q.PageSize = 2;
        return client->TSGetApplicationList(u"h", 1, q, r) == 0 && r.Count == 1
               && c[0].State == 5;
    });
    slot("TSUploadFile", "TSUploadFile", [&] {
        unsigned char data[] = "abcabcabcabcabcabc";
        // sizeof counts the terminator too, so 19 bytes are uploaded: 18 letters and a zero.
        return client->TSUploadFile(u"TS1", u"h", EcgRecordType_Ecg, data, sizeof data) == 0;
    });
    slot("TSGetFileList", "TSGetFileList", [&] {
        std::vector<tagFileList> files;
        return client->TSGetFileList(u"TS1", files) == 0 && files.size() == 1
               && files[0].EcgRecordId == 3;
    });
    slot("TSGetFile", "TSGetFile", [&] {
        uint64_t size = 0;
        unsigned char* buffer = client->TSGetFile(3, &size);
        // 12 is the length of "stored bytes". Receiving the plain text shows that the client
        // inflated the scripted zlib data.
        const bool ok = buffer != nullptr && size == 12
                        && std::memcmp(buffer, "stored bytes", 12) == 0;
        client->FreeMemory(buffer);
        return ok;
    });
    // The operation name is spelled this way in the request and is compared exactly. The slot
    // comes after those that need the application.
    slot("DeleteCheck", "DeleteCHeck", [&] { return client->DeleteCheck(appId) == 0; });

    // The local slots: gzip files and the file server's list.
    const std::string gzipPath = dir / "record.gz";
    // The four gzip slots form a chain: Compress makes the file, its check reads it, UnCompress
    // restores it under this name, and the last check compares the two. Both converting calls take
    // the destination first, while both checks take the gzip file first.
    const std::string restored = dir / "restored.ECG";
    slot("Compress", "", [&] { return client->Compress(gzipPath.c_str(), source.c_str()) == 0; });
    slot("IsCompressFileCorrect", "",
         [&] { return client->IsCompressFileCorrect(gzipPath.c_str(), source.c_str()) == 0; });
    slot("UnCompress", "", [&] {
        return client->UnCompress(restored.c_str(), gzipPath.c_str()) == 0
               && ReadFile(restored) == ReadFile(source);
    });
    slot("IsUnCompressFileCorrect", "",
         [&] { return client->IsUnCompressFileCorrect(gzipPath.c_str(), restored.c_str()) == 0; });
    // Works on the JSON text it is handed, so no request is required and the address inside need
    // not exist.
    slot("GetFileListFromFileServer", "", [&] {
        std::vector<tagFileInfo> files;
        return client->GetFileListFromFileServer(
                   R"({"fileList":[{"filename":"a.dat","url":"http://h/a","md5":"m"}]})", files)
                   == 0
               && files.size() == 1;
    });

    // Release ends the object through the protected destructor, the last two slots.
    slot("Release", "", [&] {
        client->Release();
        return true;
    });
    // Added by hand, because a protected destructor cannot be called from here; Release has just
    // run it.
    slots.insert("~IServerCommunication");
    // 63 names from the helper and the destructor make 64. A slot added to the interface needs a
    // call above and a new number here.
    EXPECT_EQ(slots.size(), 64u);

    // Every request after the login carried the session token, apart from the one hospital-system
    // look-up, which carried the service token.
    for (const auto& request : service.Requests()) {
        // Login requests are left out: they are what fetches the session token.
        if (request.operation == "ValidateUser")
            continue;
        EXPECT_EQ(request.token, request.operation == "GetExternalPatientInfo"
                                     ? std::string(teleconsult::kDefaultServiceToken)
                                     : std::string("T1"))
            << request.operation;
    }
}

// The operations of these families against a SOAP fault, an HTTP error, a dropped connection,
// a reply that is no SOAP envelope and a server that does not answer: their failure result and
// the caller's outputs as they were.
TEST(TeleconsultFailures, DirectoryHisTransferAndSignatureOperationsKeepTheirOutputs)
{
    // All outputs the operations can write, each with a start value that can be recognised later.
    // Every exchange gets a new set, so a change made by one call cannot hide in the next.
    struct Outputs {
        tagUkeyinfo signature;
        bool allowed = true;
        // Shared by the lock state, the device look-up and TSAddCheck.
        int number = -3;
        std::u16string text = u"kept";
        tagECGCheckList checkList;
        tagECGPatient patient;
        std::vector<HospitalInfo> hospitals;
        std::vector<tagDepartmentInfo> departments;
        std::vector<std::u16string> doctors;
        std::vector<tagUserInfo> auditors;
        std::vector<WebMessage> messages;
        std::vector<int> permissions;
        std::vector<ECGCheckListEx> readings;
        std::vector<tagFileList> files;
        // Two rows, matching the page size of the query. The equals sign is needed because a
        // default member initializer cannot use parentheses directly.
        std::vector<ECGCheckListEx> rows = std::vector<ECGCheckListEx>(2);
        std::vector<tagECGPatient> rowPatients = std::vector<tagECGPatient>(2);
        std::vector<tagDeviceSet> rowDeviceSets = std::vector<tagDeviceSet>(2);
        // Negative counts that no reply would give; the row pointers are filled in by the
        // constructor once the vectors exist.
        tagQueryResult result{-7, -8, nullptr, nullptr, nullptr, nullptr};
        uint64_t size = 77;
        Outputs()
        {
            signature.ReportDoctorId = 5;
            signature.Content = u"c";
            // Cleared with memset so that the padding is zero too, as Untouched compares the bytes
            // of the whole record.
            std::memset(&checkList, 0, sizeof checkList);
            std::memset(&patient, 0, sizeof patient);
            patient.Sex = 2;
            // The pointers lead into the vectors of this same object. A copy would still point
            // into the original, so the object is built in place and handed on by reference.
            result.CheckLists = rows.data();
            result.Patients = rowPatients.data();
            result.DeviceSets = rowDeviceSets.data();
        }
        // Tells whether the start values are all still there. The number may also be 4, the value
        // TSAddCheck reports on failure; that operation checks it exactly in its own entry. The
        // doctor id has to stay 5: a failed exchange does not reset it to -1, as a reply without
        // an id does.
        bool Untouched() const
        {
            tagECGCheckList blank;
            std::memset(&blank, 0, sizeof blank);
            return signature.ReportDoctorId == 5 && signature.Content == u"c" && allowed
                   && (number == -3 || number == 4) && text == u"kept"
                   && std::memcmp(&checkList, &blank, sizeof blank) == 0 && patient.Sex == 2
                   && hospitals.empty() && departments.empty() && doctors.empty()
                   && auditors.empty() && messages.empty() && permissions.empty()
                   && readings.empty() && files.empty() && result.Count == -7
                   && result.Total == -8 && size == 77;
        }
    };
    TempDir dir;
    const std::string referral = dir / "referral.txt";
    WriteFile(referral, "text");
    // The file must exist and be readable. Otherwise Referral would return 1 without sending
    // anything, and the wait for its request would fail.
    const std::u16string referralPath = teleconsult::Utf8ToWString(referral);
    tagQueryConditon query{};
    query.PageSize = 2;

    using Call = std::function<bool(teleconsult::CEcgTeleconsult&, Outputs&)>;  // true: failure
    // The first part is the operation name as it is sent, since it both directs the failure to the
    // right request and is compared with the request recorded. The second makes the call and
    // returns true if the client reported failure in that method's own way: a code, a fixed 1,
    // false, an empty id or a null buffer.
    const std::vector<std::pair<const char*, Call>> operations = {
        {"AddESignature", [](auto& c, auto& o) { return c.DoESignature(o.signature, 0) != 0; }},
        {"UpdateESignature",
         [](auto& c, auto& o) {
             // A plain test for non-zero would not do: 1 is how this method reports a server
             // answer of 0, so a failed exchange must show up as some other code.
             const int code = c.UpdateESignature(o.signature);  // 0 and 1 are the server's answers
             return code != 0 && code != 1;
         }},
        {"GetESignature", [](auto& c, auto& o) { return c.GetESignature(u"A", o.signature) != 0; }},
        {"GetModifyReportPermission",
         [](auto& c, auto& o) { return c.GetModifyReportPermission(1, 2, o.allowed) != 0; }},
        {"GetLockState", [](auto& c, auto& o) { return c.GetLockState(u"A", 1, o.number) == 1; }},
        {"LockDiagnosis", [](auto& c, auto&) { return c.LockApplication(u"A", 1) == 1; }},
        {"UnlockDiagnosis", [](auto& c, auto&) { return c.UnLockApplication(u"A", 1) == 1; }},
        {"Referral", [&](auto& c, auto&) { return c.Referral(u"A", referralPath.c_str()) != 0; }},
        {"HasDeviceId",
         [](auto& c, auto& o) { return c.IsGetHisInfoByDeviceNo(u"D", o.number, o.text) != 0; }},
        {"GetExternalPatientInfo",
         [](auto& c, auto& o) {
             return c.GetExternalPatientInfo(u"A", u"his", o.checkList, o.patient) != 0;
         }},
        {"SaveResultToHis",
         [](auto& c, auto&) {
             std::u16string id = u"A";
             return c.SaveResultToHis(id, u"") != 0;
         }},
        {"GetConsultationHospitals",
         [](auto& c, auto& o) { return c.GetConsultationHospitals(1, o.hospitals) != 0; }},
        {"GetDepartments", [](auto& c, auto& o) { return c.GetDepartmentList(1, o.departments) != 0; }},
        {"GetDoctors", [](auto& c, auto& o) { return c.GetDoctorList(1, o.doctors) != 0; }},
        {"GetAuditDoctors", [](auto& c, auto& o) { return c.GetAuditDoctors(1, o.auditors) != 0; }},
        {"GetPermissions", [](auto& c, auto& o) { return c.GetPermissionsList(1, o.permissions) != 0; }},
        {"HasPermission", [](auto& c, auto&) { return !c.HasPermission(1, 2); }},
        {"GetMessages", [](auto& c, auto& o) { return c.GetMessgaes(1, {1}, 5, o.messages) != 0; }},
        {"ViewMessage", [](auto& c, auto&) { return c.SetMessageRead(1, {1}) != 0; }},
        {"GetBPAndBGData", [](auto& c, auto& o) { return c.GetPatientBpBgList(u"A", o.readings) != 0; }},
        {"TSAddCheck",
         [](auto& c, auto& o) {
             // Failure shows in two places here: the returned id is empty and the number is set to
             // 4.
             return c.TSAddCheck({}, {}, {}, 0, u"h", &o.number).empty() && o.number == 4;
         }},
        {"TSCollectComplete", [](auto& c, auto&) { return c.TSCollectComplete(u"A", u"d", 1) != 0; }},
        {"TSGetApplicationList",
         [&](auto& c, auto& o) { return c.TSGetApplicationList(u"h", 1, query, o.result) != 0; }},
        {"TSUploadFile",
         [](auto& c, auto&) {
             // The length passed is 4, which leaves out the terminator of the literal.
             unsigned char data[] = "data";
             return c.TSUploadFile(u"A", u"h", EcgRecordType_Ecg, data, 4) != 0;
         }},
        {"TSGetFileList", [](auto& c, auto& o) { return c.TSGetFileList(u"A", o.files) != 0; }},
        {"TSGetFile", [](auto& c, auto& o) { return c.TSGetFile(3, &o.size) == nullptr; }},
    };

    Behaviour fault;
    fault.kind = Behaviour::Kind::Fault;
    fault.faultCode = "Receiver";
    Behaviour httpError;
    httpError.kind = Behaviour::Kind::HttpError;
    httpError.httpStatus = 503;
    Behaviour drop;
    drop.kind = Behaviour::Kind::Drop;
    Behaviour malformed;
    // The status is 200 and the content type is that of SOAP, so nothing but the body gives the
    // failure away: the client has to notice that it is no envelope.
    malformed.kind = Behaviour::Kind::Raw;
    malformed.httpStatus = 200;
    malformed.contentType = "application/soap+xml; charset=utf-8";
    malformed.body = "<html><body>maintenance</body></html>";
    // Never answered, so the exchange ends only through the client's receive time-out.
    Behaviour hang;
    hang.kind = Behaviour::Kind::Hang;

    // Receive time-out of 300 ms (a negative time is in microseconds).
    ClientFixture f(teleconsult::ExchangeLimits{2, 2, -300000, 16ull << 20});
    f.service.AddUser("u", "p", "{}", "T1");
    tagUserInfo user{};
    ASSERT_EQ(f.client.ValidateUser(u"u", u"p", user), 0);  // so TSAddCheck does not log in first
    for (const auto& [operation, call] : operations) {
        // Taken by value, so that setting the operation below changes a copy and the five prepared
        // failures can be used again for the next operation.
        for (Behaviour behaviour : {fault, httpError, drop, malformed, hang}) {
            behaviour.operation = operation;
            f.service.Push(behaviour);
            Outputs outputs;
            // Read before the call, because the checks below expect exactly one more request.
            const std::size_t before = f.service.Requests().size();
            EXPECT_TRUE(call(f.client, outputs))
                << operation << " kind " << static_cast<int>(behaviour.kind);
            EXPECT_TRUE(outputs.Untouched())
                << operation << " kind " << static_cast<int>(behaviour.kind);
            // A loaded machine can end the short receive time-out before the service has read
            // the request: wait for it to be recorded rather than expect it already.
            ASSERT_TRUE(f.service.WaitForRequests(before + 1, 10000)) << operation;
            // Exactly one: after a failure the client neither repeats the request nor logs in
            // again. This also keeps the failures in step, since each one set up meets the call it
            // was meant for.
            ASSERT_EQ(f.service.Requests().size(), before + 1) << operation;
            EXPECT_EQ(f.Last().operation, operation);
        }
    }
    // Lets go of the requests that were left unanswered before the fixture is torn down at the end
    // of the test.
    f.service.ReleaseHanging();

    // The codes themselves where the exchange code is the result.
    ClientFixture g;
    // The loop worked on copies, so this failure has had no operation until now.
    httpError.operation = "GetDepartments";
    g.service.Push(httpError);
    std::vector<tagDepartmentInfo> departments;
    // The HTTP status comes through unchanged, where the lock operations would return 1.
    EXPECT_EQ(g.client.GetDepartmentList(1, departments), 503);
    fault.operation = "GetMessages";
    g.service.Push(fault);
    std::vector<WebMessage> messages;
    // For a SOAP fault the result is gSOAP's own error code; the fault set up above has the code
    // "Receiver", which blames the server's side.
    EXPECT_EQ(g.client.GetMessgaes(1, {}, 1, messages), SOAP_SVR_FAULT);
}
