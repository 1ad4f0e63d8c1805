// The lead ring of the serial monitor.
#include <VelmoraSerialPort/LeadRingBuffer.h>

#include <algorithm>

namespace serialmon {
namespace {

// Keeps records in fixed-length arrays, one per channel plus the last one for the pace value, so
// one index across the arrays is one record. Allocate sets the length and channel count that the
// other methods check their arguments against. The ring does not advance by itself: the caller of
// Put picks the index, and the last index stored is where the rotated drawing copy starts. Readers
// and writers take the same lock, so no record is read half written.
constexpr int kRingPaceArray = kMaxRecordValues - 1;

// The array of record value v of a ring with `channels` channels (the pace value last).
int RingArrayOfValue(int v, int channels)
{
    // With 3 channels, values 0 to 2 keep their number and value 3 goes to the last array.
    return v == channels ? kRingPaceArray : v;
}

}  // namespace

void CLeadRingBuffer::Allocate(int length, int channels)
{
    std::lock_guard guard(lock_);
    // Emptying all arrays first matters when twelve channels give way to three: arrays 3 to 11
    // then stay empty, and CopyForDrawing skips them.
    for (auto& a : arrays_)
        a.clear();
    // A refused geometry leaves length 0, so Put, Take and CopyForDrawing fail until a valid
    // Allocate.
    if (length <= 0 || (channels != kThreeChannels && channels != kTwelveLeads)) {
        length_ = channels_ = lastWritten_ = 0;
        return;
    }
    for (int c = 0; c < channels; ++c)
        arrays_[static_cast<std::size_t>(c)].assign(static_cast<std::size_t>(length), 0);
    arrays_[kRingPaceArray].assign(static_cast<std::size_t>(length), 0);
    length_ = length;
    channels_ = channels;
    lastWritten_ = 0;
}

void CLeadRingBuffer::Release()
{
    std::lock_guard guard(lock_);
    // Swapping with a temporary gives the memory back, while clear() would keep the capacity.
    for (auto& a : arrays_)
        std::vector<int16_t>().swap(a);
    length_ = channels_ = lastWritten_ = 0;
}

int CLeadRingBuffer::Length() const
{
    std::lock_guard guard(lock_);
    return length_;
}

int CLeadRingBuffer::Channels() const
{
    std::lock_guard guard(lock_);
    return channels_;
}

int CLeadRingBuffer::LastWritten() const
{
    std::lock_guard guard(lock_);
    return lastWritten_;
}

bool CLeadRingBuffer::Put(int index, std::span<const int16_t> record)
{
    std::lock_guard guard(lock_);
    if (index < 0 || index >= length_ || record.size() != static_cast<std::size_t>(channels_ + 1)) return false;
    for (int v = 0; v <= channels_; ++v)
        arrays_[static_cast<std::size_t>(RingArrayOfValue(v, channels_))][static_cast<std::size_t>(index)] =
            record[static_cast<std::size_t>(v)];
    lastWritten_ = index;
    return true;
}

bool CLeadRingBuffer::Take(int index, std::span<int16_t> record) const
{
    std::lock_guard guard(lock_);
    // Unlike Put, a longer span is accepted here; its extra values stay untouched.
    if (index < 0 || index >= length_ || record.size() < static_cast<std::size_t>(channels_ + 1)) return false;
    for (int v = 0; v <= channels_; ++v)
        record[static_cast<std::size_t>(v)] =
            arrays_[static_cast<std::size_t>(RingArrayOfValue(v, channels_))][static_cast<std::size_t>(index)];
    return true;
}

bool CLeadRingBuffer::WriteFrames(std::FILE* file, int count) const
{
    std::lock_guard guard(lock_);
    if (!file || count < 0 || count > length_) return false;
    uint8_t bytes[2 * kMaxRecordValues];
    // Frames go out by array position from 0, not by age, and the lock is held throughout, so Put
    // waits for the file.
    for (int i = 0; i < count; ++i) {
        std::size_t n = 0;
        for (int v = 0; v <= channels_; ++v) {
            const auto value = static_cast<uint16_t>(
                arrays_[static_cast<std::size_t>(RingArrayOfValue(v, channels_))][static_cast<std::size_t>(i)]);
            // Low byte first on any host: -2 is 0xFFFE and is written as FE FF.
            bytes[n++] = static_cast<uint8_t>(value & 0xFF);
            bytes[n++] = static_cast<uint8_t>(value >> 8);
        }
        if (std::fwrite(bytes, 1, n, file) != n) return false;
    }
    return true;
}

bool CLeadRingBuffer::CopyForDrawing(int length, int channels, int mode,
                                     const std::array<int16_t*, kMaxRecordValues>& out, int& index) const
{
    std::lock_guard guard(lock_);
    // Each non-null target receives length_ samples, so a caller still holding an older geometry
    // is turned away before anything is written.
    if (length != length_ || channels != channels_ || length_ == 0) return false;
    index = lastWritten_;
    const auto count = static_cast<std::size_t>(length_);
    for (int a = 0; a < kMaxRecordValues; ++a) {
        const auto& ring = arrays_[static_cast<std::size_t>(a)];
        int16_t* target = out[static_cast<std::size_t>(a)];
        if (ring.empty() || !target) continue;
        if (mode == kCopyClear) {
            std::fill_n(target, count, int16_t{0});
        } else if (mode == kCopyPlain || mode == 3) {
            std::copy_n(ring.begin(), count, target);
        } else if (mode == kCopyRotated) {
            // The copy starts at the last written index and wraps: with length 5 and lastWritten_
            // 2, the target gets positions 2, 3, 4, 0, 1.
            const auto t = static_cast<std::size_t>(lastWritten_);
            std::copy(ring.begin() + static_cast<std::ptrdiff_t>(t), ring.end(), target);
            std::copy_n(ring.begin(), t, target + (count - t));
        }
    }
    return true;
}

}  // namespace serialmon
