// The received stream of a tty read with PARMRK: the line discipline doubles a data byte 0377,
// marks a break as 0377 0 0 and a byte with a framing or parity error c as 0377 0 c. The decoder
// turns that stream back into the bytes the line delivers without marking (0377 once, 0 for a
// break, the byte itself or 0 for an error byte, as the parity-checking setting gives) and
// collects the events it saw. Sequences split across reads are carried over to the next call.
#pragma once

#include <LinkSerial.h>

#include <cstddef>
#include <cstdint>

namespace linkserial {

class SerialMarkDecoder {
public:
    // An error byte comes out as 0 when the caller asked for parity checking (as the tty gives it
    // without marking), else as received.
    void SetErrorAsNul(bool nul) { errorAsNul_ = nul; }
    // Forgets a sequence begun by an earlier read (after a purge).
    void Reset() { state_ = kMarkPlain; }
    bool InSequence() const { return state_ != kMarkPlain; }

    // Decodes `size` raw bytes into `out`, which has room for `size` + 1 bytes (a stray 0377
    // carried over from the last call may come out with the next byte); returns the number of data bytes and adds kEvBreak / kEvErr to `events`.
    size_t Decode(const uint8_t* raw, size_t size, uint8_t* out, uint32_t& events) {
        size_t n = 0;
        for (size_t i = 0; i < size; ++i) {
            const uint8_t c = raw[i];
            switch (state_) {
            case kMarkPlain:
                if (c == 0377) state_ = kMarkEscape;
                else out[n++] = c;
                break;
            case kMarkEscape:
                if (c == 0377) {
                    out[n++] = 0377;
                    state_ = kMarkPlain;
                } else if (c == 0) {
                    state_ = kMarkEscapeZero;
                } else {
                    // Not a sequence the line discipline writes: both bytes are data.
                    out[n++] = 0377;
                    out[n++] = c;
                    state_ = kMarkPlain;
                }
                break;
            case kMarkEscapeZero:
                if (c == 0) {
                    events |= kEvBreak;
                    out[n++] = 0;
                } else {
                    events |= kEvErr;
                    out[n++] = errorAsNul_ ? 0 : c;
                }
                state_ = kMarkPlain;
                break;
            }
        }
        return n;
    }

private:
    enum MarkState : uint8_t { kMarkPlain, kMarkEscape, kMarkEscapeZero };
    MarkState state_ = kMarkPlain;
    bool errorAsNul_ = false;
};

}  // namespace linkserial
