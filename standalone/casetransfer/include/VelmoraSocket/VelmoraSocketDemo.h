// The case transfer: sends a long-term case's files to another workstation over TCP and receives
// the files other workstations send. One process-wide object.
//
// Each file travels as a CaseTransferHeader followed by the file's bytes. The sender posts 1335
// (progress), 1336 (done) and 1337 (failure) to the progress window; the receiving server stores
// each file in the received folder (<received folder>/<identifier>/<time of receipt><kind>) and
// posts 1338 to the main window (CaseTransferHeader.h).
#pragma once

#include <VelmoraSocket/CaseTransferHeader.h>
#include <VelmoraSocket/VelmoraSocketExport.h>

#include <platform/WindowPoster.h>

#include <CaseRecords.h>

#include <memory>
#include <string>

// Results of SendData and SendReport.
inline constexpr int kSendNoConnection = -1;  // no progress window, bad address or no peer
inline constexpr int kSendNotComplete = 0;    // a file was not sent whole (the patient file, or a later one)
inline constexpr int kSendDone = 1;

// Frees the block of a 1338 message (its wParam); null is ignored.
VELMORASOCKET_EXPORT void FreeReceivedFileMessage(uintptr_t wParam);

class VELMORASOCKET_EXPORT CVelmoraSocketDemo {
public:
    // The object, created on first use; it lives until the process ends.
    static CVelmoraSocketDemo* GetInstance();

    virtual ~CVelmoraSocketDemo();

    // Connects and sends the patient file (kind 1), the recording's data file (kind 2) and, when
    // the recording's pace switch is set, the pace file "VELMORAPACE.DAT" beside it (kind 3), over
    // one connection of its own. kSendNoConnection, kSendNotComplete (1337 with the kind of the
    // file that was not sent whole has been posted) or kSendDone.
    virtual int SendData(SDiagnosisInfo& info);
    // The same with the patient file and the analysis result file (kind 4).
    virtual int SendReport(SDiagnosisInfo& info);
    // The progress window (1335, 1336, 1337); an empty poster means none.
    virtual void SetWndHandle(platform::WindowPoster window);
    // The main window: where the receiving server posts 1338.
    virtual void SetMainWndHandle(platform::WindowPoster window);
    // The peer's dotted IPv4 address; longer than 19 bytes is refused (sends then find no peer).
    virtual void SetIP(const std::string& ip);

    // Queue SendData / SendReport on a copy of the case on the long-term pool (CThreadManager,
    // which the host runs). The job posts 1336 when its send is done and 1337 (lParam -1) when no
    // connection could be made or the pool does not take the job.
    void BeginSendData(SDiagnosisInfo& info);
    void BeginSendAnaRst(SDiagnosisInfo& info);
    // The pool jobs (the argument is the job BeginSendData / BeginSendAnaRst made); return 0.
    static long SendDataThreadProc(void* job);
    static long SendAnaRstThreadProc(void* job);

    // Writes "PatientInfo.DAT" into the folder of the recording's data file and gives its path:
    // 1, or 0 when the data file has no folder or the file cannot be written (nothing is left).
    int CreatePatientFile(SDiagnosisInfo& info, std::string& path);
    // Reads a patient file into `info`: 1, or 0 when it cannot be read or is not a whole, sound
    // patient file (odd, negative or oversized string lengths, text that does not convert);
    // on 0 the record is unchanged.
    int GetPatientInfo(const std::string& path, SDiagnosisInfo& info);

    // Connects to the peer once and closes the connection again: 1 reachable, 0 not (also
    // without a progress window). Each send makes a connection of its own.
    int InitClient();
    // Listens on port 7999 on every local address: 1 started, 0 already running or failed. The
    // settings are read now from CaseTransfer.ini [Server] of the configuration folder:
    //   MaxPeers       peers served at once (default 16); a further connection is closed at once
    //   HeaderTimeout  seconds a peer has for a whole header after connecting or after its
    //                  previous file (default 30)
    //   ReceiveTimeout the longest wait in seconds for the next byte of a file (default 10)
    //   MinimumRate    bytes per second a file must average from its header on, once the receive
    //                  time-out has passed (default 1024)
    //   Folder         the received folder (default <data folder>/Received; a relative folder
    //                  lies under the data folder)
    // A peer that misses a deadline is closed; what it had sent of a file is removed. A header
    // whose length does not fit the free space left beside the running transfers is refused.
    int StartServer();
    // Stops listening, ends every peer connection and waits for all of the server's threads;
    // always 1 (also when the server was not running).
    int StopServer();

    CVelmoraSocketDemo(const CVelmoraSocketDemo&) = delete;
    CVelmoraSocketDemo& operator=(const CVelmoraSocketDemo&) = delete;

private:
    CVelmoraSocketDemo();
    static long RunSendJob(void* job, int (CVelmoraSocketDemo::*send)(SDiagnosisInfo&), int32_t doneKind);
    struct Impl;
    std::unique_ptr<Impl> d;
};
