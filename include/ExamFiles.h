// Files of an examination: an entry of the consultation server's file list and an entry of the
// file server's list (also used by the long-term modules for their local file lists).
// In-memory records only.
#pragma once

#include <cstdint>
#include <string>

struct tagFileList {
    int32_t EcgRecordId = 0;   // the file's id on the server (GetFile takes it)
    std::u16string FileName;
    int32_t FileType = 0;      // kind as sent on upload (an EcgRecordType for recordings)
};

struct tagFileInfo {
    int32_t ItemId = -1;       // -1 when unset
    std::u16string filename;   // name on the file server
    int32_t FileKind = 0;      // the workstation's file-kind code (100 Holter data, 102/103 results)
    std::u16string md5;        // digest text as the file server gives it
    std::u16string url;        // where the file can be fetched
    std::u16string LocalPath;  // set by the workstation
};

// File-kind codes of a blood-pressure case's files.
inline constexpr int32_t kAbpFileReport = 200;     // the recorder file (.rep)
inline constexpr int32_t kAbpFileRecording = 201;  // the recording's data file (.abp)
inline constexpr int32_t kAbpFileResult = 202;     // the result file (.result)
