// Background file downloads. A transfer is created for a URL and a local file, then started: it
// runs on a thread of its own and writes the file (created without execute permission) while the
// caller goes on. Its state can be asked or awaited by its handle, and the handle released.
//
// Only http and https URLs are fetched (redirects too); an HTTP status of 400 or more, a broken
// connection or a transfer that stalls fails the transfer, and a failed transfer leaves no file.
#pragma once

#include <FileTransfer/FileTransferExport.h>

// Transfer states.
#define ASP_DOWN_RUNNING 0  // created, started and not yet ended
#define ASP_DOWN_DONE 1     // the whole file was written
#define ASP_DOWN_FAILED 2   // ended without the file
#define ASP_DOWN_UNKNOWN -1 // no such handle

// Error codes written through the error arguments.
#define ASP_ERR_NONE 0
#define ASP_ERR_ARGUMENT 1   // a null or empty URL or path, or a URL of another protocol
#define ASP_ERR_HANDLE 2     // no such handle, or a transfer started already
#define ASP_ERR_START 3      // the transfer's thread could not be started
#define ASP_ERR_FILE 4       // the local file could not be written
#define ASP_ERR_NETWORK 5    // the exchange failed (connection, HTTP status, stall)

extern "C" {

// A transfer of `url` (UTF-8) into `localPath` (UTF-8); not started. Returns its handle, or 0 with
// the reason in `*error` (which may be null).
FILETRANSFER_C_EXPORT int AspCreateDownFile(const char* url, const char* localPath, int* error);
// Starts a created transfer in the background. 0 on success, else -1 with the reason in `*error`.
FILETRANSFER_C_EXPORT int AspDownStart(int handle, int* error);
// The transfer's state (ASP_DOWN_*); the reason of a failure into `*error`.
FILETRANSFER_C_EXPORT int AspDownState(int handle, int* error);
// Waits up to `timeoutMs` milliseconds (negative: without limit) for a started transfer to end and
// returns its state then.
FILETRANSFER_C_EXPORT int AspDownWait(int handle, int timeoutMs);
// Releases a handle; a transfer still running is stopped first (its file is removed).
FILETRANSFER_C_EXPORT void AspDownClose(int handle);

}
