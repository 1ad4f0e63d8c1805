// termios2 access. This file must not include <termios.h>: the kernel's termios records
// clash with the C library's.
#include "SerialLine.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <asm/termios.h>

// The C library's own ioctl header can define records that <asm/termios.h> also defines, so the
// one function needed is declared here.
extern "C" int ioctl(int fd, unsigned long request, ...);

namespace linkserial {

// The header writes these bits as plain numbers, sparing its users the kernel headers; a mismatch
// stops the build.
static_assert(kModemLineCts == TIOCM_CTS && kModemLineRing == TIOCM_RI);

// Reads the current settings, edits them and writes them back, so flags not named here survive.
// RTS and DTR are touched only once the settings are accepted.
bool ApplyLine(int fd, const SerialDcb& dcb, bool marking) {
    if (dcb.BaudRate == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8) return false;
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    // Raw mode: no line editing, no character translation, no signals.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Each field is emptied before values are ORed in; otherwise an old CS8 would survive a
    // request for 5 bits, as CS5 is zero.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    // BOTHER in both the output and the input rate fields makes the kernel take the numeric
    // c_ospeed and c_ispeed.
    tio.c_cflag |= CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    switch (dcb.ByteSize) {
        case 5: tio.c_cflag |= CS5; break;
        case 6: tio.c_cflag |= CS6; break;
        case 7: tio.c_cflag |= CS7; break;
        default: tio.c_cflag |= CS8; break;
    }
    switch (dcb.Parity) {
        case kOddParity: tio.c_cflag |= PARENB | PARODD; break;
        case kEvenParity: tio.c_cflag |= PARENB; break;
        case kMarkParity: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case kSpaceParity: tio.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    if (dcb.fParity && dcb.Parity != kNoParity) tio.c_iflag |= INPCK;
    // Marked breaks and error bytes need both checks on and breaks neither ignored nor signalled.
    if (marking) {
        tio.c_iflag &= ~static_cast<tcflag_t>(IGNPAR);
        // A break now arrives as 0377 0 0, a bad byte X as 0377 0 X, and a real 0377 doubled. The
        // doubling relies on ISTRIP being clear.
        tio.c_iflag |= PARMRK | INPCK;
    }
    // One and a half stop bits share the flag with two, so ReadLine reports two.
    if (dcb.StopBits == kTwoStopBits || dcb.StopBits == kOne5StopBits) tio.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == kLineControlHandshake) tio.c_cflag |= CRTSCTS;
    if (dcb.fOutX) tio.c_iflag |= IXON;
    if (dcb.fInX) tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    // With both at zero, a read returns at once with whatever is queued, possibly nothing; waiting
    // is up to the caller.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    tio.c_ispeed = dcb.BaudRate;
    tio.c_ospeed = dcb.BaudRate;
    if (ioctl(fd, TCSETS2, &tio) != 0) return false;

    int rts = TIOCM_RTS, dtr = TIOCM_DTR;
    if (dcb.fRtsControl == kLineControlEnable) ioctl(fd, TIOCMBIS, &rts);
    else if (dcb.fRtsControl == kLineControlDisable) ioctl(fd, TIOCMBIC, &rts);
    if (dcb.fDtrControl == kLineControlEnable) ioctl(fd, TIOCMBIS, &dtr);
    else if (dcb.fDtrControl == kLineControlDisable) ioctl(fd, TIOCMBIC, &dtr);
    return true;
}

bool ReadLine(int fd, SerialDcb& dcb) {
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    dcb.BaudRate = tio.c_ospeed;
    switch (tio.c_cflag & CSIZE) {
        case CS5: dcb.ByteSize = 5; break;
        case CS6: dcb.ByteSize = 6; break;
        case CS7: dcb.ByteSize = 7; break;
        default: dcb.ByteSize = 8; break;
    }
    if (!(tio.c_cflag & PARENB)) dcb.Parity = kNoParity;
    else if (tio.c_cflag & CMSPAR) dcb.Parity = (tio.c_cflag & PARODD) ? kMarkParity : kSpaceParity;
    else dcb.Parity = (tio.c_cflag & PARODD) ? kOddParity : kEvenParity;
    // Marking also sets INPCK, so this can be 1 when the caller asked for no parity check.
    dcb.fParity = (tio.c_iflag & INPCK) ? 1 : 0;
    dcb.StopBits = (tio.c_cflag & CSTOPB) ? kTwoStopBits : kOneStopBit;
    dcb.fOutxCtsFlow = (tio.c_cflag & CRTSCTS) ? 1 : 0;
    dcb.fOutX = (tio.c_iflag & IXON) ? 1 : 0;
    dcb.fInX = (tio.c_iflag & IXOFF) ? 1 : 0;
    dcb.XonChar = static_cast<char>(tio.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(tio.c_cc[VSTOP]);
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) == 0) {
        // Line levels can't reveal a handshake, so that value is kept; the record's control fields
        // must hold meaningful values on entry.
        if (dcb.fRtsControl != kLineControlHandshake)
            dcb.fRtsControl = (lines & TIOCM_RTS) ? kLineControlEnable : kLineControlDisable;
        if (dcb.fDtrControl != kLineControlHandshake)
            dcb.fDtrControl = (lines & TIOCM_DTR) ? kLineControlEnable : kLineControlDisable;
    }
    return true;
}

// Counts raw bytes: while marking is on, one received 0377 counts as two. Failure gives -1, an
// empty queue 0.
int InputWaiting(int fd) {
    int n = 0;
    return ioctl(fd, TIOCINQ, &n) == 0 ? n : -1;
}

int OutputWaiting(int fd) {
    int n = 0;
    return ioctl(fd, TIOCOUTQ, &n) == 0 ? n : -1;
}

bool Flush(int fd, bool input, bool output) {
    if (!input && !output) return true;
    // The selectors are distinct values, not bits to combine, so clearing both queues needs its
    // own.
    const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    return ioctl(fd, TCFLSH, which) == 0;
}

bool SetMarking(int fd, bool marking, bool parityCheck) {
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    // With marking and parity checking both off, a break reads as a single 0 byte.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK);
    if (marking) tio.c_iflag |= PARMRK | INPCK;
    else if (parityCheck) tio.c_iflag |= INPCK;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

int ModemLinesIoctl(int fd, int* lines) { return ioctl(fd, TIOCMGET, lines); }

// Descriptors already open on the tty keep working.
bool MakeExclusive(int fd) { return ioctl(fd, TIOCEXCL) == 0; }

}  // namespace linkserial
