// File-server synchronisation: the file server's list over HTTP (libcurl), the MD5 comparison
// with the case folder, and unpacking and conversion of complete archives.
#include <WorkstationBackend/FileServerSync.h>

#include <WorkstationBackend/ItHolter.h>
#include <WorkstationCases/CaseTexts.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>

#include <platform/Text.h>

#include <curl/curl.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace workstation {

namespace fs = std::filesystem;

namespace {

// A file list is a few lines of JSON; anything far larger is no file list.
constexpr std::size_t kMaxResponseBytes = 16u << 20;
constexpr long kConnectTimeoutSeconds = 30;
// A server that sends less than one byte a second for this long is given up.
constexpr long kStallSeconds = 60;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Joins the response's lines without their line ends, up to the size limit.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* body = static_cast<std::string*>(user);
    const std::size_t bytes = size * count;
    for (std::size_t i = 0; i < bytes; ++i) {
        if (data[i] == '\r' || data[i] == '\n')
            continue;
        if (body->size() >= kMaxResponseBytes)
            return 0;  // ends the transfer
        body->push_back(data[i]);
    }
    return bytes;
}

bool FileServerSyncEndsWithNoCase(std::u16string_view text, std::u16string_view ending)
{
    if (text.size() < ending.size())
        return false;
    return platform::EqualsNoCase(platform::Utf16ToUtf8(text.substr(text.size() - ending.size())),
                                  platform::Utf16ToUtf8(ending));
}

fs::path FileServerSyncPathOf(const std::u16string& text)
{
    return fs::path(platform::Utf16ToUtf8(text));
}

// A download entry of a server file, with the local path it goes to.
tagFileInfo DownloadEntry(const tagFileInfo& server, const std::u16string& path)
{
    tagFileInfo entry = server;
    entry.LocalPath = path;
    return entry;
}

// A complete archive of the case folder: unpacked when it is not already, and a card image
// converted into the recording file.
void UnpackArchive(const std::u16string& archive, const std::u16string& appId, CItHolter& bridge)
{
    const std::size_t zip = archive.find(u".zip");
    const std::u16string target = zip == std::u16string::npos ? archive : archive.substr(0, zip);
    // The analysis results are opened by the module from their archive.
    if (FileServerSyncEndsWithNoCase(target, u".DATRst"))
        return;
    if (bridge.HolterIsDecompressComplete(archive, target) == 1)
        return;
    bridge.HolterDecompression(archive, target, 0);
    if (!FileServerSyncEndsWithNoCase(target, u".SD"))
        return;
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    if (IServerCommunication* client = CItServerCommunication::GetInstance().Client())
        client->GetDetailsAppInfo(appId, 1, row, patient, deviceSet);
    bridge.RebuildHolterDataFile(1, deviceSet.LeadType, deviceSet.SampleRate, bridge.WorkFolder(), appId);
}

}  // namespace

CHttpClient::~CHttpClient() = default;

std::string CHttpClient::Post(const std::u16string& patientId, int organisationId, int doctorId,
                              const std::u16string& url)
{
    std::string body;
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return {};
    const std::string target = platform::Utf16ToUtf8(url);
    curl_slist* raw = nullptr;
    const auto add = [&](const std::string& header) {
        if (curl_slist* next = curl_slist_append(raw, header.c_str()))
            raw = next;
    };
    add("Content-Type:   application/x-www-form-urlencoded");
    add("Accept:   */*");
    add("ORGID:" + std::to_string(organisationId));
    add("DCTID:" + std::to_string(doctorId));
    // A header line ends at a line break: an id that holds one is cut there.
    std::string id = platform::Utf16ToLegacy(patientId);
    id = id.substr(0, id.find_first_of("\r\n"));
    add("PATID:" + id);
    const std::unique_ptr<curl_slist, SlistDeleter> headers(raw);
    static const char kBody[1] = {0};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, target.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, kBody);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(c);  // a failed exchange keeps whatever was read
    return platform::Utf8ToLegacy(body);
}

std::string GetFileDigest(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return {};
    char block[4096];
    while (in) {
        in.read(block, sizeof block);
        if (in.gcount() > 0 && EVP_DigestUpdate(context.get(), block, static_cast<std::size_t>(in.gcount())) != 1)
            return {};
    }
    if (in.bad())
        return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    std::string text;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

int SyncFileServer(const ECGCheckListEx& row, int hospitalId, int doctorId, const std::vector<tagFileInfo>& localFiles,
                   std::vector<tagFileInfo>& downloads, CItHolter* bridge)
{
    CItHolter& holter = bridge != nullptr ? *bridge : CItHolter::GetInstance();
    const CLoginUser& login = CLoginUser::GetInstance();
    const std::u16string appId(row.ApplicationId, platform::FieldLength(row.ApplicationId, std::size(row.ApplicationId)));

    char url[260];
    std::snprintf(url, sizeof url, "Http://%s:%d/ecg/fileListServlet",
                  platform::LegacyFieldToUtf8(login.m_fileServerHost, sizeof login.m_fileServerHost).c_str(),
                  static_cast<int>(login.m_fileServerPort));
    const std::string response = CHttpClient().Post(appId, hospitalId, doctorId, platform::Utf8ToUtf16(url));

    std::vector<tagFileInfo> serverFiles;
    const int parsed = CItServerCommunication::GetInstance().GetFileListFromFileServer(response.c_str(), serverFiles);
    if (serverFiles.empty())
        return kSyncNoList;
    int result = parsed == 0 ? kSyncNothingToFetch : kSyncNoList;
    for (const tagFileInfo& server : serverFiles) {
        bool matched = false;
        for (const tagFileInfo& local : localFiles) {
            if (server.filename.empty() || local.LocalPath.find(server.filename) == std::u16string::npos)
                continue;
            matched = true;
            const std::string digest = GetFileDigest(FileServerSyncPathOf(local.LocalPath));
            if (digest.empty() || !platform::EqualsNoCase(digest, platform::Utf16ToUtf8(server.md5))) {
                downloads.push_back(DownloadEntry(server, local.LocalPath));
                result = kSyncFetch;
            } else {
                UnpackArchive(local.LocalPath, appId, holter);
            }
        }
        if (!matched) {
            // The list's own path text comes from the server: only a plain name is kept.
            downloads.push_back(DownloadEntry(server, IsPlainFileName(server.LocalPath) ? server.LocalPath : u""));
            result = kSyncFetch;
        }
    }
    return result;
}

}  // namespace workstation
