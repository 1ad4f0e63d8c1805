// Examination files (uploads, lists, downloads), the file server's list and the gzip utilities of
// the client object.
#include "ClientImpl.h"
#include "FileTransport.h"
#include "RecordJson.h"
#include "TextConvert.h"

#include <FileServerList/FileServerList.h>
#include <GzFileOps/GzFileOps.h>

#include <cstdio>
#include <cstring>

namespace teleconsult {
namespace {

// Content handed to a request's base64 element; the request refers to the bytes.
void Attach(EcgSoap::xsd__base64Binary& element, std::vector<unsigned char>& bytes)
{
    // Stands in for the content of an empty vector, whose data() may be null. The element then has
    // a valid pointer with size 0. The byte is shared by all calls and must stay unwritten.
    static unsigned char empty = 0;
    element.__ptr = bytes.empty() ? &empty : bytes.data();
    // The cast relies on the callers: ReadForUpload and UploadPicFile both refuse content above
    // INT32_MAX bytes before it gets here.
    element.__size = static_cast<int>(bytes.size());
}

// Reads and compresses a file for a compressed upload; false when it cannot be sent.
bool ReadForUpload(const std::u16string& path, std::vector<unsigned char>& stream)
{
    std::vector<unsigned char> raw;
    switch (ReadWholeFile(WideToUtf8String(path), raw)) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::Missing:
        std::fputs("EcgTeleconsult: file does not exist\n", stderr);
        return false;
    case ReadStatus::OpenFailed:
        std::fputs("EcgTeleconsult: open file failed\n", stderr);
        return false;
    // Returns without a message, unlike the two cases above; the caller sees the same false for
    // all three.
    case ReadStatus::ReadFailed:
        return false;
    }
    // The limit applies to the compressed stream, because that is what Attach measures. A 3 GiB
    // file passes if it shrinks to 2147483647 bytes or fewer. An empty file may give a null
    // raw.data(), which DeflateUploadBuffer accepts.
    return DeflateUploadBuffer(raw.data(), raw.size(), stream)
           && stream.size() <= static_cast<std::size_t>(INT32_MAX);
}

}  // namespace

// Reads and compresses first and returns 1 without contacting the server if that fails. Any other
// code comes from the exchange.
int CEcgTeleconsult::SaveFile(const std::u16string& appId, EcgRecordType kind,
                              const std::u16string& path)
{
    return Guarded(kInternalFailure, [&] {
        // Taken before the file is read, so the lock is held during disk access and compression as
        // well as the exchange; a large file keeps other users of d->lock waiting that long.
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        std::vector<unsigned char> stream;
        if (!ReadForUpload(path, stream))
            return 1;
        std::string id = WideToUtf8String(appId);
        std::string name = WideToUtf8String(UploadFileName(path));
        EcgSoap::xsd__base64Binary content{};
        // From here on content points into stream. The vector must not be resized or destroyed
        // until MainExchange has returned, or the pointer would dangle.
        Attach(content, stream);
        EcgSoap::_ns1__UploadFile request;
        request.appId = Child(id);
        request.fileType = static_cast<int>(kind);
        request.originalFileName = Child(name);
        request.fileContent = &content;
        EcgSoap::_ns1__UploadFileResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.UploadFile(&request, response); },
            [&] { return response.UploadFileResult; });
    });
}

// Prepares the content exactly as SaveFile does, but the request names its fields fileName and
// fileNewContent. The name sent is that of the local file, without its folder.
int CEcgTeleconsult::UpdateFile(const std::u16string& appId, EcgRecordType kind,
                                const std::u16string& path)
{
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        std::vector<unsigned char> stream;
        if (!ReadForUpload(path, stream))
            return 1;
        std::string id = WideToUtf8String(appId);
        std::string name = WideToUtf8String(UploadFileName(path));
        EcgSoap::xsd__base64Binary content{};
        Attach(content, stream);
        EcgSoap::_ns1__UpdateFile request;
        request.appId = Child(id);
        request.fileType = static_cast<int>(kind);
        request.fileName = Child(name);
        request.fileNewContent = &content;
        EcgSoap::_ns1__UpdateFileResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.UpdateFile(&request, response); },
            [&] { return response.UpdateFileResult; });
    });
}

// Sends the file's bytes as they are, with no zlib stream around them. Each read failure ends in
// code 1, and none is reported on stderr here.
int CEcgTeleconsult::UploadPicFile(const std::u16string& appId, int fileType,
                                   const std::u16string& path)
{
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        std::vector<unsigned char> bytes;
        if (ReadWholeFile(WideToUtf8String(path), bytes) != ReadStatus::Ok
            || bytes.size() > static_cast<std::size_t>(INT32_MAX))
            return 1;
        std::string id = WideToUtf8String(appId);
        std::string name = WideToUtf8String(UploadFileName(path));
        EcgSoap::xsd__base64Binary content{};
        Attach(content, bytes);
        EcgSoap::_ns1__UploadPicFile request;
        request.appId = Child(id);
        request.fileType = fileType;
        request.originalFileName = Child(name);
        request.fileContent = &content;
        EcgSoap::_ns1__UploadPicFileResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.UploadPicFile(&request, response); },
            [&] { return response.UploadPicFileResult; });
    });
}

int CEcgTeleconsult::UploadCustomFile(const std::u16string& appId, const std::u16string& path)
{
    return Guarded(kInternalFailure, [&] {
        std::lock_guard<std::recursive_mutex> guard(d->lock);
        std::vector<unsigned char> stream;
        if (!ReadForUpload(path, stream))
            return 1;
        const std::u16string fileName = UploadFileName(path);
        std::string id = WideToUtf8String(appId);
        // Taken from the file name and not from the path, so a full stop in a folder name does not
        // count: "/a.b/readme" gives an empty extension, "/a.b/x.tar.gz" gives "gz".
        std::string extension = WideToUtf8String(UploadFileExtension(fileName));
        std::string name = WideToUtf8String(fileName);
        EcgSoap::xsd__base64Binary content{};
        Attach(content, stream);
        EcgSoap::_ns1__UploadCustomFile request;
        request.appId = Child(id);
        request.customFileExtension = Child(extension);
        request.originalFileName = Child(name);
        request.fileContent = &content;
        EcgSoap::_ns1__UploadCustomFileResponse response;
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.UploadCustomFile(&request, response); },
            [&] { return response.UploadCustomFileResult; });
    });
}

int CEcgTeleconsult::GetFileList(const std::u16string& appId, std::vector<tagFileList>& files)
{
    return Guarded(kInternalFailure, [&] {
        std::string id = WideToUtf8String(appId);
        EcgSoap::_ns1__GetFileList request;
        request.appId = Child(id);
        EcgSoap::_ns1__GetFileListResponse response;
        // The reply text goes straight to ReadFileListReply, which fills files and supplies the
        // code.
        return d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetFileList(&request, response); },
            [&] { return ReadFileListReply(response.GetFileListResult, files); });
    });
}

// Content arrives in one of two forms, told apart by the result text: the raw marker means a plain
// copy, any other non-empty text means a zlib stream to inflate. The caller owns the returned
// array and frees it with delete[].
unsigned char* CEcgTeleconsult::GetFile(int fileId, uint64_t* size)
{
    return Guarded(static_cast<unsigned char*>(nullptr), [&]() -> unsigned char* {
        EcgSoap::_ns1__GetFile request;
        request.fileId = fileId;
        EcgSoap::_ns1__GetFileResponse response;
        std::unique_ptr<unsigned char[]> buffer;
        uint64_t length = 0;
        d->MainExchange(
            true, [&](Proxy& proxy) { return proxy.GetFile(&request, response); },
            [&] {
                const char* marker = response.GetFileResult;
                const EcgSoap::xsd__base64Binary* content = response.fileContent;
                if (marker == nullptr || *marker == '\0' || content == nullptr
                    || content->__size < 0 || (content->__size > 0 && content->__ptr == nullptr))
                    return 1;
                const auto contentLength = static_cast<std::size_t>(content->__size);
                if (std::strcmp(marker, kRawContentMarker) == 0) {
                    // As in GetSignatureFile, one byte is the minimum, so an empty raw file is a
                    // success with length 0.
                    buffer.reset(new unsigned char[contentLength > 0 ? contentLength : 1]);
                    if (contentLength > 0)
                        std::memcpy(buffer.get(), content->__ptr, contentLength);
                    length = contentLength;
                    return 0;
                }
                // An empty stream yields null and so code 1, unlike empty raw content. The
                // download limit bounds the inflated size, not the size received.
                buffer = InflateDownloadBuffer(content->__ptr, contentLength,
                                               d->limits.maxDownloadBytes, length);
                return buffer ? 0 : 1;
            });
        // Written on success only; after a null return *size still has the caller's old value.
        if (buffer && size != nullptr)
            *size = length;
        return buffer.release();
    });
}

int CEcgTeleconsult::GetFileListFromFileServer(const char* jsonText,
                                               std::vector<tagFileInfo>& files)
{
    // Parses text the caller already holds, so there is no request and no lock.
    return Guarded(1, [&] { return fileserver::ParseFileServerList(jsonText, files); });
}

// Here the gzip path is the first argument; in UnCompress it is the second. Both are plain char
// pointers, so swapped arguments compile.
int CEcgTeleconsult::Compress(const char* gzipPath, const char* sourcePath)
{
    return Guarded(1, [&] { return gzfile::GzCompressFile(gzipPath, sourcePath); });
}

int CEcgTeleconsult::UnCompress(const char* targetPath, const char* gzipPath)
{
    return Guarded(1, [&] { return gzfile::GzUncompressFile(targetPath, gzipPath); });
}

// Both checks take the gzip path first, unlike UnCompress.
int CEcgTeleconsult::IsUnCompressFileCorrect(const char* gzipPath, const char* rawPath)
{
    return Guarded(1, [&] { return gzfile::GzCheckUncompressed(gzipPath, rawPath); });
}

int CEcgTeleconsult::IsCompressFileCorrect(const char* gzipPath, const char* rawPath)
{
    return Guarded(1, [&] { return gzfile::GzCheckCompressed(gzipPath, rawPath); });
}

}  // namespace teleconsult
