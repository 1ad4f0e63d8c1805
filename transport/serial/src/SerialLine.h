// Line settings of a tty through termios2, which carries any baud rate (1000000 and 512000
// included) as a number rather than a fixed code.
#pragma once

#include <LinkSerial.h>

namespace linkserial {

// Puts the tty in raw mode with the record's rate, data bits, parity, stop bits and flow
// control, then sets RTS and DTR as the record asks (failures of the modem lines are
// ignored: a pseudo-terminal has none). With `marking`, breaks and error bytes are marked in the
// received stream (see SerialMarks/SerialMarks.h). False when the settings are refused.
bool ApplyLine(int fd, const SerialDcb& dcb, bool marking);
// Turns the marking of breaks and error bytes on or off, keeping the other settings; parity
// checking stays as `parityCheck` asks when marking is off.
bool SetMarking(int fd, bool marking, bool parityCheck);
// The TIOCM_* bits of CTS and the ring indicator (checked against the kernel's in SerialLine.cpp).
inline constexpr int kModemLineCts = 0x020;
inline constexpr int kModemLineRing = 0x080;
// The modem lines (TIOCM_* bits) through TIOCMGET; non-zero when the device has none.
int ModemLinesIoctl(int fd, int* lines);
// Reads the tty's settings into the record (fields the tty does not keep are left as they are).
bool ReadLine(int fd, SerialDcb& dcb);
int InputWaiting(int fd);
int OutputWaiting(int fd);
bool Flush(int fd, bool input, bool output);
// Exclusive use of the tty (other opens fail with EBUSY).
bool MakeExclusive(int fd);

}  // namespace linkserial
