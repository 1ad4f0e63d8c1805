// File-server synchronisation of a long-term case (request kind 36): asks the file server which
// files belong to the examination, compares them with the case folder's archives by MD5 digest,
// unpacks (and converts a card image of) what is already complete, and lists what still has to
// be downloaded. Also the small HTTP client that talks to the file server, and the file digest.
#pragma once

#include <EcgCheckList.h>
#include <ExamFiles.h>

#include <filesystem>
#include <string>
#include <vector>

namespace workstation {

class CItHolter;

// Results of kind 36.
inline constexpr int kSyncNothingToFetch = 0;  // every listed file is present
inline constexpr int kSyncNoList = 1;          // the server listed nothing (or the list did not parse)
inline constexpr int kSyncFetch = 3;           // at least one download entry was added

// The file server's HTTP client.
class CHttpClient {
public:
    virtual ~CHttpClient();
    // POSTs one zero byte to `url` with the headers ORGID, DCTID and PATID and returns the
    // response body (the lines joined without separators), converted from UTF-8 to the legacy
    // code page. A failed exchange gives what was read (usually nothing). The status code is not
    // checked. Follows no redirect.
    std::string Post(const std::u16string& patientId, int organisationId, int doctorId, const std::u16string& url);
};

// MD5 of a file's whole content as 32 lower-case hexadecimal characters; empty when the file
// cannot be read.
std::string GetFileDigest(const std::filesystem::path& path);

// Kind 36: `row`'s application id, the hospital and doctor ids, the case folder's archives
// (`localFiles`, their paths) and the download entries to fill. Uses the logged-in user's file
// server and `bridge` (the program's when null) for unpacking and conversion. 0, 1 or 3 above.
int SyncFileServer(const ECGCheckListEx& row, int hospitalId, int doctorId, const std::vector<tagFileInfo>& localFiles,
                   std::vector<tagFileInfo>& downloads, CItHolter* bridge = nullptr);

}  // namespace workstation
