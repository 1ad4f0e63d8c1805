// The case-file packer: four plain C entries over liblzma, looked up by name by the long-term
// module, which loads the library for each call.
//
// Packed files are LZMA-alone streams (the ".lzma" format of `xz --format=lzma`): 13-byte header
// (properties, dictionary size, uncompressed size "unknown") and an end-of-stream marker.
// Paths are zero-terminated file-system paths (UTF-8 on Linux).
//
// Results of the packing calls: 0 done; -1 an argument is missing or the source cannot be read;
// -2 the source is not a complete, intact packed stream (unpacking only); -3 the target cannot
// be written; -4 the packer ran out of memory. The target is written through a temporary file
// beside it and renamed into place only when the whole stream has been written: on any failure
// an existing target keeps its bytes and no partial file is left.
//
// The completion checks answer 1 when the target is complete for the source (the target
// unpacks to the source, or the source unpacks to the target), 0 when it is missing or not
// complete, -1 for a missing argument or an unreadable source.
#pragma once

#include <LzmaPack/LzmaPackExport.h>

// `option`: the packing preset 0 (fastest) to 9 (smallest); any other value uses 6.
LZMAPACK_C_EXPORT int Pravk_LzmaPackEncode(const char* source, const char* target, int option);
// `option` is not used.
LZMAPACK_C_EXPORT int Pravk_LzmaPackDecode(const char* source, const char* target, int option);
LZMAPACK_C_EXPORT int Pravk_IsEncodeDone(const char* source, const char* target);
LZMAPACK_C_EXPORT int Pravk_IsDecodeDone(const char* source, const char* target);

