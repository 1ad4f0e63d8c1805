// The file server's list of files: {"fileList":[{"filename":…,"url":…,"md5":…}, …]}.
#pragma once

#include <ExamFiles.h>

#include <vector>

namespace fileserver {

// Parses the NUL-terminated JSON text (legacy code page) and appends one record per element of
// "fileList", with the texts of "filename", "url" and "md5" where the element has them as text;
// other members and fields keep the record's defaults. A missing or non-array "fileList" or a root
// that is not an object appends nothing. Returns 0, or 1 (vector unchanged) when the text is null
// or not JSON. Never throws.
int ParseFileServerList(const char* jsonText, std::vector<tagFileInfo>& files);

}  // namespace fileserver
