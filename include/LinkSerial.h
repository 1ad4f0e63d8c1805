// Serial-port transport library interface (library "LinkSerial", factory GetComPort).
//
// Ports are named by their COM number (see platform/SerialPorts.h for how a number maps to
// a device). The line settings travel in SerialDcb, the queue state in SerialComStat: the
// fields keep the names and meanings of the Windows records the callers were written for.
#pragma once

#include <cstdint>

// Open flags and attributes.
inline constexpr uint32_t kFileAttributeNormal = 0x00000080;
inline constexpr uint32_t kFileFlagOverlapped = 0x40000000;

// Event mask bits.
inline constexpr uint32_t kEvRxChar = 0x0001;
inline constexpr uint32_t kEvCts = 0x0008;
inline constexpr uint32_t kEvBreak = 0x0040;
inline constexpr uint32_t kEvErr = 0x0080;
inline constexpr uint32_t kEvRing = 0x0100;

// Purge flags (15 = all).
inline constexpr uint32_t kPurgeTxAbort = 0x0001;
inline constexpr uint32_t kPurgeRxAbort = 0x0002;
inline constexpr uint32_t kPurgeTxClear = 0x0004;
inline constexpr uint32_t kPurgeRxClear = 0x0008;

// Parity and stop-bit codes of SerialDcb.
inline constexpr uint8_t kNoParity = 0, kOddParity = 1, kEvenParity = 2, kMarkParity = 3, kSpaceParity = 4;
inline constexpr uint8_t kOneStopBit = 0, kOne5StopBits = 1, kTwoStopBits = 2;
// RTS/DTR control codes.
inline constexpr uint8_t kLineControlDisable = 0, kLineControlEnable = 1, kLineControlHandshake = 2;

// Line settings of a port.
struct SerialDcb {
    uint32_t DCBlength = 0;       // set to 28 by GetCommState, as callers expect
    uint32_t BaudRate = 0;        // bits per second, any rate (1000000 and 512000 included)
    uint8_t fBinary = 1;
    uint8_t fParity = 0;          // parity checking on input
    uint8_t fOutxCtsFlow = 0;     // CTS output flow control
    uint8_t fOutxDsrFlow = 0;
    uint8_t fDtrControl = kLineControlEnable;
    uint8_t fDsrSensitivity = 0;
    uint8_t fTXContinueOnXoff = 0;
    uint8_t fOutX = 0;            // XON/XOFF output flow control
    uint8_t fInX = 0;             // XON/XOFF input flow control
    uint8_t fErrorChar = 0;
    uint8_t fNull = 0;
    uint8_t fRtsControl = kLineControlEnable;
    uint8_t fAbortOnError = 0;
    uint16_t XonLim = 0;
    uint16_t XoffLim = 0;
    uint8_t ByteSize = 8;         // 5..8
    uint8_t Parity = kNoParity;
    uint8_t StopBits = kOneStopBit;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

// Queue state returned by ClearCommError.
struct SerialComStat {
    uint32_t cbInQue = 0;   // bytes waiting to be read
    uint32_t cbOutQue = 0;  // bytes not yet sent
};

class ISerialPort;

// Read callback: (port, context, port number, bytes waiting > 0). Runs on the read thread;
// it reads the bytes itself with ISerialPort::Read. The result is ignored.
using SerialReadCallback = int (*)(ISerialPort* port, void* context, int portNumber, int bytesWaiting);

// Line-event callback: (port, context, port number, the events of the mask that occurred, a
// combination of kEvCts, kEvBreak, kEvErr and kEvRing). Runs on the read thread.
using SerialEventCallback = void (*)(ISerialPort* port, void* context, int portNumber, uint32_t events);

// Line events: a mask with kEvBreak or kEvErr makes the port mark breaks and framing or parity
// errors in the received stream, which the port takes out again, so the bytes read stay those
// of an unmarked line (a break reads as 0, an error byte as received, or as 0 with parity
// checking on). A mask with kEvCts or kEvRing makes the port watch those modem lines where the
// device has them (a pseudo-terminal has none, so it reports no line changes).
class ISerialPort {
public:
    // Frees the object; does not close the port (call Close first).
    virtual void Release() = 0;
    // Opens COM<portNumber> for exclusive reading and writing; 1 on success, 0 when the port
    // does not exist or is busy. kFileFlagOverlapped selects the overlapped mode.
    virtual int Open(int portNumber, uint32_t flagsAndAttributes) = 0;
    // Purges both directions and starts the read thread; a non-zero handle on success, 0 on failure.
    virtual uintptr_t StartReadThread() = 0;
    // Stops the read thread and closes the port; returns 1.
    virtual int Close() = 0;
    // 0 when written at once (or the port is not open); 1 when an overlapped write is still
    // under way; -1 on failure.
    virtual int Write(const uint8_t* bytes, int length) = 0;
    // Reads until `length` bytes have arrived (a read time-out just repeats); returns the
    // number of bytes read, fewer only when the port fails or closes.
    virtual int Read(uint8_t* buffer, int length) = 0;
    // The following return non-zero on success, 0 on failure.
    virtual int SetupComm(int inputQueue, int outputQueue) = 0;
    virtual int SetCommMask(uint32_t mask) = 0;
    virtual int GetCommState(SerialDcb* dcb) = 0;
    virtual int SetCommState(const SerialDcb* dcb) = 0;
    virtual int PurgeComm(uint32_t flags) = 0;
    // Sets the total read time-out constant (ms); the other time-outs stay.
    virtual int SetReadTimeout(uint32_t milliseconds) = 0;
    virtual int ClearCommError(uint32_t* errors, SerialComStat* status) = 0;
    // Sets the callback the read thread calls with the line events of the mask as they occur
    // (null: the events wait for TakeLineEvents). Non-zero on success.
    virtual int SetEventCallback(SerialEventCallback callback, void* context) {
        (void)callback;
        (void)context;
        return 0;
    }
    // Looks at the line (the queued bytes and the modem lines) and returns the events of the
    // mask that occurred since the last call, clearing them; 0 when none did.
    virtual uint32_t TakeLineEvents() { return 0; }
protected:
    virtual ~ISerialPort() = default;
};

class IComPort {
public:
    virtual void Release() = 0;
    // A new closed port object keeping the callback and context (either may be null).
    virtual ISerialPort* CreateSerialPort(SerialReadCallback callback, void* context) = 0;
    virtual ~IComPort() = default;
};

extern "C" {
// Factory exported by LinkSerial: a new IComPort owned by the caller (free with Release).
using GetComPortFn = IComPort* (*)();
// Test hook exported by LinkSerial as "LinkSerialSetModemSource": replaces the TIOCMGET ioctl
// that reads a port's modem lines (TIOCM_* bits; non-zero: the device has none) by `source`;
// null restores the ioctl.
using SerialModemSourceFn = int (*)(int fd, int* lines);
using LinkSerialSetModemSourceFn = void (*)(SerialModemSourceFn source);
}

// Fills a SerialDcb from a mode text such as "baud=115200 parity=N data=8 stop=1"
// (BuildCommDCB). Fields not named keep their values. False (and the record unchanged) for
// an unknown key or value.
inline bool BuildSerialDcb(const char* modeText, SerialDcb* dcb) {
    if (!modeText || !dcb) return false;
    SerialDcb out = *dcb;
    const char* p = modeText;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    while (*p) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        char key[16] = {};
        char value[16] = {};
        int k = 0;
        while (*p && *p != '=' && *p != ' ' && k < 15) key[k++] = lower(*p++);
        if (*p != '=') return false;
        ++p;
        int v = 0;
        while (*p && *p != ' ' && *p != '\t' && v < 15) value[v++] = lower(*p++);
        if (v == 0 || (*p && *p != ' ' && *p != '\t')) return false;
        auto number = [&](uint32_t& result) {
            uint32_t n = 0;
            for (int i = 0; i < v; ++i) {
                if (value[i] < '0' || value[i] > '9') return false;
                n = n * 10 + static_cast<uint32_t>(value[i] - '0');
            }
            result = n;
            return true;
        };
        auto is = [&](const char* name) {
            for (int i = 0;; ++i) {
                if (key[i] != name[i]) return false;
                if (!name[i]) return true;
            }
        };
        uint32_t n = 0;
        if (is("baud")) {
            if (!number(n) || n == 0) return false;
            out.BaudRate = n;
        } else if (is("parity")) {
            if (v != 1) return false;
            switch (value[0]) {
                case 'n': out.Parity = kNoParity; out.fParity = 0; break;
                case 'o': out.Parity = kOddParity; out.fParity = 1; break;
                case 'e': out.Parity = kEvenParity; out.fParity = 1; break;
                case 'm': out.Parity = kMarkParity; out.fParity = 1; break;
                case 's': out.Parity = kSpaceParity; out.fParity = 1; break;
                default: return false;
            }
        } else if (is("data")) {
            if (!number(n) || n < 5 || n > 8) return false;
            out.ByteSize = static_cast<uint8_t>(n);
        } else if (is("stop")) {
            if (v == 1 && value[0] == '1') out.StopBits = kOneStopBit;
            else if (v == 3 && value[0] == '1' && value[1] == '.' && value[2] == '5') out.StopBits = kOne5StopBits;
            else if (v == 1 && value[0] == '2') out.StopBits = kTwoStopBits;
            else return false;
        } else {
            return false;
        }
    }
    *dcb = out;
    return true;
}
