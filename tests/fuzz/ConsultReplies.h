// The consultation client against a loopback peer that answers every request with the bytes a
// fuzz target chose: the reply runs through the client's whole receive path (HTTP, SOAP, and the
// operation's JSON or binary converters). Each reply ends its connection, so no input leaves
// bytes behind for the next one.
#pragma once

#include "EcgTeleconsult.h"
#include "FuzzSupport.h"
#include "ReplyPeer.h"

#include <CaseQuery.h>
#include <Directory.h>
#include <ExamFiles.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quenta::fuzz {

// A case-list query of `size` rows with the caller's row arrays.
struct QueryPage {
    explicit QueryPage(int size) : rows(size), patients(size), devices(size)
    {
        condition.PageSize = size;
        result.CheckLists = rows.data();
        result.Patients = patients.data();
        result.DeviceSets = devices.data();
    }
    std::vector<ECGCheckListEx> rows;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> devices;
    tagQueryConditon condition{};
    tagQueryResult result{};
};

// The operations whose replies carry more than a code, and the elements of their responses.
struct ReplyOperation {
    const char* name;         // operation; its response is <name>Response
    const char* resultName;   // result element holding the text (JSON for most)
    const char* extra;        // further elements of the response, as the service writes them
    void (*call)(teleconsult::CEcgTeleconsult& client);
};

inline const std::vector<ReplyOperation>& ReplyOperations()
{
    using teleconsult::CEcgTeleconsult;
    static const std::vector<ReplyOperation> operations = {
        {"ValidateUser", "info", "<ns1:ValidateUserResult>true</ns1:ValidateUserResult><ns1:token>T</ns1:token>",
         [](CEcgTeleconsult& c) {
             tagUserInfo user{};
             c.ValidateUser(u"user", u"password", user);
         }},
        {"GetResult", "GetResultResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity), feature(kEcgFeatureCapacity);
             tagECGResult result{};
             result.Diagnosis = diagnosis.data();
             result.Feature = feature.data();
             c.GetResult(u"APP", result);
         }},
        {"GetApplicationList", "GetApplicationListResult", "<ns1:total>3</ns1:total>",
         [](CEcgTeleconsult& c) {
             QueryPage page(3);
             c.GetApplicationList(1, 0, page.condition, page.result);
         }},
        {"TSGetApplicationList", "TSGetApplicationListResult", "<ns1:total>2</ns1:total>",
         [](CEcgTeleconsult& c) {
             QueryPage page(2);
             c.TSGetApplicationList(u"H", 0, page.condition, page.result);
         }},
        {"GetConsultationHospitals", "GetConsultationHospitalsResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<HospitalInfo> hospitals;
             c.GetConsultationHospitals(1, hospitals);
         }},
        {"GetDepartments", "GetDepartmentsResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<tagDepartmentInfo> departments;
             c.GetDepartmentList(1, departments);
         }},
        {"GetDoctors", "GetDoctorsResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<std::u16string> doctors;
             c.GetDoctorList(1, doctors);
         }},
        {"GetAuditDoctors", "GetAuditDoctorsResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<tagUserInfo> doctors;
             c.GetAuditDoctors(1, doctors);
         }},
        {"GetBPAndBGData", "GetBPAndBGDataResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<ECGCheckListEx> rows;
             c.GetPatientBpBgList(u"APP", rows);
         }},
        {"GetMessages", "GetMessagesResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<WebMessage> messages;
             c.GetMessgaes(1, {1, 2}, 5, messages);
         }},
        {"GetPermissions", "GetPermissionsResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<int> permissions;
             c.GetPermissionsList(1, permissions);
         }},
        {"GetApplication", "GetApplicationResult", "",
         [](CEcgTeleconsult& c) {
             ECGCheckListEx check{};
             tagECGPatient patient{};
             tagDeviceSet device{};
             c.GetDetailsAppInfo(u"APP", 0, check, patient, device);
         }},
        {"GetExternalPatientInfo", "GetExternalPatientInfoResult", "",
         [](CEcgTeleconsult& c) {
             tagECGCheckList check{};
             tagECGPatient patient{};
             c.GetExternalPatientInfo(u"APPLY", u"1", check, patient);
         }},
        {"GetIPPort", "GetIPPortResult", "",
         [](CEcgTeleconsult& c) {
             std::u16string address;
             int port = 0;
             c.GetIpPort(address, &port);
         }},
        {"GetFileList", "GetFileListResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<tagFileList> files;
             c.GetFileList(u"APP", files);
         }},
        {"TSGetFileList", "TSGetFileListResult", "",
         [](CEcgTeleconsult& c) {
             std::vector<tagFileList> files;
             c.TSGetFileList(u"APP", files);
         }},
        {"GetESignature", "GetESignatureResult", "",
         [](CEcgTeleconsult& c) {
             tagUkeyinfo signature{};
             c.GetESignature(u"APP", signature);
         }},
        {"GetFile", "GetFileResult", "<ns1:fileContent>H4sIAAAAAAAAA0tMTgEAy0JkwAMAAAA=</ns1:fileContent>",
         [](CEcgTeleconsult& c) {
             uint64_t size = 0;
             c.FreeMemory(c.GetFile(7, &size));
         }},
        {"GetSignatureFile", "GetSignatureFileResult", "<ns1:fileContent>AAEC</ns1:fileContent>",
         [](CEcgTeleconsult& c) {
             int size = 0;
             std::u16string name;
             c.FreeMemory(c.GetSignatureFile(u"APP", &size, name));
         }},
        {"GetVersionNumber", "GetVersionNumberResult", "",
         [](CEcgTeleconsult& c) { c.GetVersionNumber(); }},
    };
    return operations;
}

// XML character data of a text.
inline std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

// A SOAP 1.2 envelope answering `operation` with `text` as its result element.
inline std::string ResponseEnvelope(const ReplyOperation& operation, std::string_view text)
{
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
                       "xmlns:ns1=\"http://tempuri.org/\"><SOAP-ENV:Body><ns1:";
    body += operation.name;
    body += "Response>";
    body += operation.extra;
    body += "<ns1:";
    body += operation.resultName;
    body += ">";
    body += Escaped(text);
    body += "</ns1:";
    body += operation.resultName;
    body += "></ns1:";
    body += operation.name;
    body += "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return body;
}

// The client of the fuzz targets, with short time-outs, pointed at the peer.
struct ReplyBench {
    ReplyPeer peer;
    teleconsult::CEcgTeleconsult client{teleconsult::ExchangeLimits{2, 2, 2, 16ull << 20, 64ull << 20}};
    ReplyBench() { client.SetWebServiceURL(peer.Url().c_str()); }
};

// The process's bench; the run ends when its peer cannot listen (no reply would reach the client).
inline ReplyBench* Bench()
{
    static ReplyBench bench;
    if (!bench.peer.Listening())
        Unreachable("the loopback peer of the consultation client cannot listen");
    return &bench;
}

// The operation an input's first byte selects.
inline const ReplyOperation& TakeOperation(InputReader& in)
{
    const auto& operations = ReplyOperations();
    return operations[in.Take<uint8_t>() % operations.size()];
}

}  // namespace quenta::fuzz
