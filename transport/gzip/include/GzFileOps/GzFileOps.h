// Whole-file gzip utilities: compress a file into a gzip file, uncompress a gzip file into a file,
// and two length checks between a gzip file and a raw file.
//
// Paths are zero-terminated texts in the legacy code page (see platform/Text.h); they are turned
// into the file system's UTF-8 before use. Every function returns 0 on success and 1 on failure,
// touches no shared state and may run on any thread; memory use is one block plus zlib's state.
#pragma once

namespace gzfile {

// Writes `gzPath` as a gzip file (level 6, filtered strategy) of the content of `sourcePath`.
// 1 when the source cannot be read or the gzip file cannot be written completely; a partly
// written gzip file is removed then. An empty source gives a valid gzip file of empty content.
int GzCompressFile(const char* gzPath, const char* sourcePath);

// Writes the uncompressed content of `gzPath` to `targetPath` (created or replaced). A file
// without a gzip header is copied as it stands (zlib's transparent reading). 1 when the gzip file
// cannot be opened, its data is corrupt or truncated, or the target cannot be written; a partly
// written target is removed then, and no target is created when the gzip file cannot be opened.
int GzUncompressFile(const char* targetPath, const char* gzPath);

// 0 when `gzPath` is gzip data whose uncompressed content is at least as long as `rawPath`;
// 1 otherwise, and when a file cannot be opened, the raw file is empty, the gzip file is not
// gzip data or cannot be read up to that length.
int GzCheckCompressed(const char* gzPath, const char* rawPath);

// 0 when `gzPath` is gzip data whose uncompressed content is no longer than `rawPath`; 1
// otherwise, and when a file cannot be opened, the raw file is empty, the gzip file is not gzip
// data or cannot be read.
int GzCheckUncompressed(const char* gzPath, const char* rawPath);

}  // namespace gzfile
