// Transport forms of examination file content: the zlib stream of an upload, the inflation of
// a download, and the whole-file read of an upload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace teleconsult {

// The GetFile result text that marks content sent uncompressed.
inline constexpr const char* kRawContentMarker = "100";

// One zlib stream (header and Adler-32 trailer) of `length` bytes. The default level is tried
// first; content that does not shrink under it (already compressed data, noise, tiny or empty
// files) goes out in deflate's stored blocks instead, so every file can be uploaded and the
// stream is never much longer than the file. False only when zlib fails.
bool DeflateUploadBuffer(const unsigned char* data, std::size_t length,
                         std::vector<unsigned char>& stream);

// Inflates one zlib stream into a new buffer (freed with delete[]), growing it as the content
// needs, up to `maxLength` bytes. Null when the data is not one complete zlib stream or inflates
// to more than `maxLength` bytes. The buffer may be longer than `inflatedLength`.
std::unique_ptr<unsigned char[]> InflateDownloadBuffer(const unsigned char* data,
                                                       std::size_t length, uint64_t maxLength,
                                                       uint64_t& inflatedLength);

// Reads a whole regular file (path in UTF-8) into `bytes`. Missing: no such path; OpenFailed: it
// cannot be opened; ReadFailed: not a regular file, 4 GiB or longer (its size travels as a 32-bit
// count) or a read error.
enum class ReadStatus { Ok, Missing, OpenFailed, ReadFailed };
ReadStatus ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes);

// The name an upload carries: the part of the local path after its last separator ('/' or
// '\\'), the whole path when it has none.
std::u16string UploadFileName(const std::u16string& path);
// The extension of a file name: the part after its last full stop, empty when there is none.
std::u16string UploadFileExtension(const std::u16string& fileName);

}  // namespace teleconsult
