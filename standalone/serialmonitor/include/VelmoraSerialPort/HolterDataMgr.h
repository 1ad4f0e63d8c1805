// The serial monitor's acquisition: the one CHolterDataMgr finds the recorder's bridge, opens it,
// sends the debug commands, decodes the received monitor frames into the draw ring and appends
// them to the capture file.
//
// Host contract: InitBuffer, then InitPort with the owner window, then StartPort. The owner gets
// message 1648 (wParam 736, lParam the port's receive buffer) for every full block; it copies the
// 736 bytes into an array made with new[], a byte count made with new, and calls OnReceiveData
// with offset 0, which takes both. A 1648 with wParam 0 only tells that bytes began to arrive.
// A timer of the host reads the draw ring with the copying CopyData and paints it.
#pragma once

#include <VelmoraSerialPort/LeadRingBuffer.h>
#include <VelmoraSerialPort/SerialPort.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace serialmon {

// The recorder's monitor commands.
enum ECommand : int { kDebugEnter = 0, kDebugStop = 1, kDebugExit = 2 };

// InitPort results.
inline constexpr int kInitPortDone = 0;
inline constexpr int kInitPortNoWindow = 1;
inline constexpr int kInitPortNotOpened = 2;
inline constexpr int kInitPortNoCaptureFile = 3;
inline constexpr int kInitPortNoBridge = 4;

// Power-line filter modes (SetFilter).
inline constexpr int16_t kFilterOff = 0;
inline constexpr int16_t kFilter50Hz = 1;
inline constexpr int16_t kFilter60Hz = 2;

class VELMORASERIALPORT_EXPORT CHolterDataMgr : public CSerialPort {
public:
    // The one instance, made on first use.
    static CHolterDataMgr* GetInstance();

    // Creates (truncating) the capture file at `capturePath`, finds the bridge and opens its port
    // for `owner`. kInitPortNoWindow (nothing touched) without an owner; kInitPortNoCaptureFile,
    // kInitPortNoBridge, kInitPortNotOpened leave the capture file closed.
    int InitPort(const std::string& capturePath, QWidget* owner);
    // Sets length (frames), sample rate and channel count (3 or 12) and (re)allocates both rings
    // zeroed; positions and counters stay. Returns 1.
    int InitBuffer(int length, int sampleRate, int channels);
    // Closes the capture file, frees both rings and zeroes positions, counters and length. 1.
    int ReleaseBuffer();
    // Starts the port thread and sends "$Debug ENTER%"; 0 when the thread cannot start.
    int StartPort();
    // Sends "$Debug STOP%"; 0 when the port is not open, else 1.
    int StopPort();
    // Sends a command (any value above 1 is "$Debug EXIT%"); 0 when the port is not open, else 1.
    int PackData(ECommand command);
    // Parses (count - offset) / 23 whole frames at data + offset (the rest is dropped), then frees
    // `data` with delete[] and `count` with delete. Null arrays are ignored (a non-null one freed).
    void OnReceiveData(unsigned char* data, int* count, int offset);
    // Decodes one frame of `length` bytes into the capture file and the draw ring. 1; 0 (nothing
    // changed) for a frame shorter than 23 bytes.
    int ParseData(const unsigned char* frame, int length);
    // Moves `n` frames from the capture staging ring into the draw ring, advancing as a parsed
    // frame does. The staging ring is read at the read position modulo its length.
    void CopyData(int n);
    // Copies the draw ring for drawing (modes 0 clear, 1 and 3 plain, 2 newest first) into the 13
    // destinations (channels 0..11, pace); `total` receives the frame count, `index` the index
    // last written (-1 in mode 0). 0 when length or channels differ from the ring's, else 1.
    int CopyData(int length, int channels, int mode, const std::array<int16_t*, kMaxRecordValues>& destinations,
                 int& total, int& index);
    int IsOpen() const;
    // Closes the port (ClosePortHandle) and forgets its number.
    void ClosePort();
    int GetDrawPos() const;
    int GetReadPos() const;
    int GetTotalFrames() const;
    int GetPortNum() const;
    void SetFilter(int16_t mode);
    int IsRunning() const;

private:
    CHolterDataMgr();
    ~CHolterDataMgr() override;
    void AdvancePositions();
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace serialmon
