// The byte layouts of the case transfer: the 40-byte header ahead of every file on the wire, the
// record of a received file handed to the main window, and the window messages of the transfer.
#pragma once

#include <cstddef>
#include <cstdint>

// Window messages (wParam, lParam as integers).
inline constexpr uint32_t kCaseTransferProgressMessage = 1335;  // wParam percent 0-100, lParam file kind
inline constexpr uint32_t kCaseTransferDoneMessage = 1336;      // wParam 0, lParam 1 (SendData) or 4 (SendReport)
inline constexpr uint32_t kCaseTransferFailedMessage = 1337;    // wParam 0, lParam file kind or -1 (no connection)
inline constexpr uint32_t kCaseTransferReceivedMessage = 1338;  // see SReceivedFileMessage

// File kinds of the header (also the lParam of 1335 and 1337).
inline constexpr int32_t kCaseFilePatient = 1;
inline constexpr int32_t kCaseFileData = 2;
inline constexpr int32_t kCaseFilePace = 3;
inline constexpr int32_t kCaseFileResult = 4;

// The TCP port both sides use.
inline constexpr uint16_t kCaseTransferPort = 7999;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the transfer layouts are little-endian");

#pragma pack(push, 1)
struct CaseTransferHeader {
    int32_t Length = 0;    // file length in bytes
    int32_t Kind = 0;      // kCaseFile*
    char CaseId[32] = {};  // case identifier in the legacy code page, NUL-terminated, zero-padded
};
#pragma pack(pop)
static_assert(sizeof(CaseTransferHeader) == 40);
static_assert(offsetof(CaseTransferHeader, Kind) == 4);
static_assert(offsetof(CaseTransferHeader, CaseId) == 8);

// The received-file record of message 1338.
struct SReceivedFile {
    int32_t Kind = 0;
    char CaseId[32] = {};  // the header's identifier, NUL-terminated within the 32 bytes
};

// Message 1338 carries one allocation: wParam is the address of Path (the stored file's full path,
// NUL-terminated, at most 259 UTF-16 units), lParam the address of Record inside the same block.
// The window's handler owns it and frees both with FreeReceivedFileMessage(wParam); a message that
// does not reach its window is freed the same way by the poster.
struct SReceivedFileMessage {
    char16_t Path[260] = {};
    SReceivedFile Record;
};
static_assert(offsetof(SReceivedFileMessage, Path) == 0);
