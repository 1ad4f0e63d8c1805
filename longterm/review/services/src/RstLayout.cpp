// Conversions and field-by-field encoding of the result-file records.
#include <HolterServices/RstLayout.h>

#include <HolterPackages/FieldList.h>

#include <algorithm>
#include <type_traits>

namespace holter_view {

namespace {

// The copy between an engine record and its stored form, one call a field pair: the pair lists
// below serve both directions.
struct ToStored {
    // The stored type sets the result: a value too wide for it is narrowed without a check, so the
    // caller must pass values that fit.
    template <typename E, typename S>
    void operator()(const E& engine, S& stored) const { stored = static_cast<S>(engine); }
    // N engine values from `engine` into a whole stored array.
    template <typename E, typename S, size_t N>
    void Each(const E* engine, S (&stored)[N]) const { std::copy_n(engine, N, stored); }
};
// Same argument order as ToStored, engine side first, but here the first argument is written and
// the second is read. That fixed order is what lets one pair list run in either direction.
struct FromStored {
    template <typename E, typename S>
    void operator()(E& engine, const S& stored) const { engine = static_cast<E>(stored); }
    // N is deduced from the stored array, so `engine` must point at no fewer than N elements;
    // nothing here checks that.
    template <typename E, typename S, size_t N>
    void Each(E* engine, const S (&stored)[N]) const
    {
        for (size_t k = 0; k < N; ++k) engine[k] = static_cast<E>(stored[k]);
    }
};

// A beat: the first 56 bytes (shared by every version) and the slopes.
template <typename Copy, typename Beat, typename Stored>
void BeatPairs(Copy copy, Beat& beat, Stored& r)
{
    copy(beat.R, r.R);
    copy(beat.RR, r.RR);
    copy(beat.Prematurity, r.Prematurity);
    copy(beat.TemplateType, r.TemplateType);
    copy(beat.SubTemplate, r.SubTemplate);
    // The engine keeps one STLevel array while the record splits it in two: one stored array
    // starts at element 0 and the other at element 8. The stored array lengths decide how many
    // elements move. The slopes below are split the same way.
    copy.Each(beat.STLevel + 0, r.STLevelLow);
    copy.Each(beat.STLevel + 8, r.STLevelHigh);
    copy(beat.QT, r.QT);
    copy(beat.QTc, r.QTc);
    copy(beat.QTd, r.QTd);
    copy(beat.Channel, r.Channel);
    copy.Each(beat.STSlope + 0, r.STSlopeLow);
    copy.Each(beat.STSlope + 8, r.STSlopeHigh);
}

// A minute of any version: the stored QT words run MaxQT .. MeanQTd.
template <typename Copy, typename Minute, typename Stored>
void MinutePairs(Copy copy, Minute& m, Stored& r)
{
    copy(m.Position, r.Position);
    copy(m.MaxHR, r.MaxHR);
    copy(m.MinHR, r.MinHR);
    copy(m.MeanHR, r.MeanHR);
    copy(m.Beats, r.Beats);
    copy.Each(m.STLevel, r.STLevel);
    // The index in r.QT is the place of the word in the file, so renumbering these lines would
    // change the meaning of files already written. Both minute versions share this order.
    copy(m.MaxQT, r.QT[0]);
    copy(m.MinQT, r.QT[1]);
    copy(m.MeanQT, r.QT[2]);
    copy(m.MaxQTc, r.QT[3]);
    copy(m.MinQTc, r.QT[4]);
    copy(m.MeanQTc, r.QT[5]);
    copy(m.MaxQTd, r.QT[6]);
    copy(m.MinQTd, r.QT[7]);
    copy(m.MeanQTd, r.QT[8]);
}

}  // namespace

SRstBeat ToRstBeat(const tagDecResult& beat)
{
    // Value initialisation zeroes the blank fields, which no pair below touches.
    SRstBeat r{};
    BeatPairs(ToStored{}, beat, r);
    return r;
}

tagDecResult FromRstBeat(const SRstBeat& r)
{
    tagDecResult beat{};
    BeatPairs(FromStored{}, beat, r);
    return beat;
}

SRstMinuteHR ToRstMinute(const SHRInfo& m, int32_t index)
{
    SRstMinuteHR r{};
    // SHRInfo takes no index from the record, so the caller supplies it here and FromRstMinute
    // drops it again.
    r.Index = index;
    MinutePairs(ToStored{}, m, r);
    // Slopes stay outside MinutePairs because that list also serves SRstMinuteHRV1, for which no
    // slopes are copied.
    ToStored{}.Each(m.STSlope, r.STSlope);
    return r;
}

SHRInfo FromRstMinute(const SRstMinuteHR& r)
{
    SHRInfo m;
    MinutePairs(FromStored{}, m, r);
    FromStored{}.Each(m.STSlope, r.STSlope);
    return m;
}

SHRInfo FromRstMinuteV1(const SRstMinuteHRV1& r)
{
    // The older record yields no slopes, so m.STSlope stays as SHRInfo constructs it.
    SHRInfo m;
    MinutePairs(FromStored{}, m, r);
    return m;
}

int32_t Hundredths(float value)
{
    // The product is rounded to single precision before the truncation: 0.29f gives 29 here,
    // 28 when taken in double.
    const float scaled = value * 100.0f;
    // The cast drops the fraction toward zero, so 123.9 becomes 123 and -123.9 becomes -123. The
    // scaled value must fit an int32_t, as the cast is undefined for anything larger and for NaN.
    return static_cast<int32_t>(scaled);
}

// ---- encoding ----
//
// One field list per record, in file order, walked by the writer and by the reader alike
// (HolterPackages/FieldList.h).

namespace {

// The words every event record begins with, and those every minute record begins with.
template <typename Io, typename Record>
constexpr void EventHead(Io& io, Record& r)
{
    io(r.Type);
    io(r.Begin);
    io(r.End);
}
template <typename Io, typename Record>
constexpr void MinuteHead(Io& io, Record& r)
{
    io(r.Index);
    io(r.Position);
    io(r.MaxHR);
    io(r.MinHR);
    io(r.MeanHR);
    io(r.Beats);
}

// The order of these calls is the file format. Moving, adding or dropping a line changes what is
// written and how existing files are read. Blank marks the filler bytes, which must be listed too
// or every later field would shift.
template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstSettings>& r)
{
    io(r.Channel1);
    io(r.Channel2);
    io(r.QTFormula);
    io(r.SupAhead);
    io(r.RRChange);
    io(r.Arrest);
    io(r.SlowHR);
    io(r.FastHR);
    io(r.LongRRPeriod);
    io(r.RRNum);
    io(r.VTHR);
    io(r.VTHB);
    io(r.AFSensitive);
    io(r.STDown);
    io(r.STUp);
    io(r.MinTime);
    io(r.GapTime);
    io(r.BasePoint);
    io(r.MeasuerPoint);
    io(r.HRVBeginTime);
    io(r.HRVEndTime);
    io(r.HF);
    io(r.LF);
    io(r.VLF);
    io(r.DemethodMode);
    io(r.Rate);
    io(r.ARModeLorder);
    io(r.OpenQbAlys);
    io.Blank(r.Zero110);
    io(r.PaceTime);
    io(r.RangeBegin);
    io(r.RangeEnd);
    io(r.MaxHrThreshold);
    io(r.QRSSensitive);
    io(r.TSensitive);
    io(r.ApbAutoEdit);
    io(r.JPoint);
    io.Blank(r.Zero148);
    io(r.BradBeatCnt);
    io(r.TachBeatCnt);
    io(r.HighPassFilter);
    io(r.LowPassFilter);
    io(r.TrapFilter);
    io.Blank(r.Zero163);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstCounts>& r)
{
    io(r.C);
}

// The first kRstBeatSharedBytes of a beat, the part every version holds.
template <typename Io>
constexpr void SharedBeatFields(Io& io, Rec<Io, SRstBeat>& r)
{
    // Kept apart from the full beat list because GetShared must stop exactly here, where the beat
    // records of the different versions part ways.
    io(r.R);
    io(r.RR);
    io(r.Prematurity);
    io(r.TemplateType);
    io(r.SubTemplate);
    io(r.STLevelLow);
    io(r.STLevelHigh);
    io(r.QT);
    io(r.QTc);
    io(r.QTd);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstBeat>& r)
{
    // The shared part comes first, so a full beat begins with the same bytes that GetShared reads.
    SharedBeatFields(io, r);
    io(r.Channel);
    io.Blank(r.Zero57);
    io(r.STSlopeLow);
    io(r.STSlopeHigh);
    io.Blank(r.Zero88);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstEvent>& r)
{
    EventHead(io, r);
    io(r.Extra);
    io(r.Channel);
    io(r.Origin);
    io.Blank(r.Zero20);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstShortEvent>& r)
{
    EventHead(io, r);
    io(r.Channel);
    io.Blank(r.Zero14);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstSTEvent>& r)
{
    EventHead(io, r);
    io(r.STLevel);
    io(r.STBurden);
    io(r.STChannel);
    io(r.Channel);
    io.Blank(r.Zero26);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstHREvent>& r)
{
    EventHead(io, r);
    io(r.Channel);
    io(r.Marked);
    io.Blank(r.Zero20);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstSegment>& r)
{
    EventHead(io, r);
    io(r.Channel);
    io(r.ExactPosition);
    io.Blank(r.Zero18);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstMinuteHR>& r)
{
    MinuteHead(io, r);
    io(r.STLevel);
    io(r.QT);
    io.Blank(r.Zero108);
    io(r.STSlope);
    io.Blank(r.Zero176);
}

template <typename Io>
constexpr void Fields(Io& io, Rec<Io, SRstMinuteHRV1>& r)
{
    MinuteHead(io, r);
    io(r.STLevel);
    // These bytes sit between the ST levels and the QT words in this version only; SRstMinuteHR
    // has QT directly after STLevel.
    io.Blank(r.Unread48);
    io(r.QT);
    io.Blank(r.Unread108);
}

// Runs a field list at compile time with a counter in place of a writer or reader, which gives the
// number of bytes that list covers.
template <typename Record>
constexpr size_t ListedBytes()
{
    FieldBytes count;
    const Record record{};
    Fields<FieldBytes>(count, record);
    return count.bytes;
}
// Equality with sizeof means the list accounts for the whole struct, padding included, so a
// forgotten field stops the build. It can't catch a wrong order: swapping two lines leaves the sum
// the same.
static_assert(ListedBytes<SRstSettings>() == sizeof(SRstSettings));
static_assert(ListedBytes<SRstCounts>() == sizeof(SRstCounts));
static_assert(ListedBytes<SRstBeat>() == sizeof(SRstBeat));
static_assert(ListedBytes<SRstEvent>() == sizeof(SRstEvent));
static_assert(ListedBytes<SRstShortEvent>() == sizeof(SRstShortEvent));
static_assert(ListedBytes<SRstSTEvent>() == sizeof(SRstSTEvent));
static_assert(ListedBytes<SRstHREvent>() == sizeof(SRstHREvent));
static_assert(ListedBytes<SRstSegment>() == sizeof(SRstSegment));
static_assert(ListedBytes<SRstMinuteHR>() == sizeof(SRstMinuteHR));
static_assert(ListedBytes<SRstMinuteHRV1>() == sizeof(SRstMinuteHRV1));

constexpr size_t SharedBeatBytes()
{
    FieldBytes count;
    const SRstBeat beat{};
    SharedBeatFields<FieldBytes>(count, beat);
    return count.bytes;
}
// Ties the shared list to the constant, so a field added to SharedBeatFields without changing the
// constant stops the build.
static_assert(SharedBeatBytes() == kRstBeatSharedBytes);

}  // namespace

template <RstFieldRecord Record>
void Put(ByteWriter& out, const Record& r)
{
    FieldWriter writer{out};
    Fields<FieldWriter>(writer, r);
}

template <RstFieldRecord Record>
void Get(ByteReader& in, Record& r)
{
    // The reset comes first, so nothing from an earlier use of `r` survives the read.
    r = Record{};
    FieldReader reader{in};
    Fields<FieldReader>(reader, r);
}

// The template bodies and the field lists live in this source file, so other sources can link only
// to the instantiations named here. A new record type needs a Fields list, a size assertion, and
// one Put and one Get line.
template void Put(ByteWriter&, const SRstSettings&);
template void Put(ByteWriter&, const SRstCounts&);
template void Put(ByteWriter&, const SRstBeat&);
template void Put(ByteWriter&, const SRstEvent&);
template void Put(ByteWriter&, const SRstShortEvent&);
template void Put(ByteWriter&, const SRstSTEvent&);
template void Put(ByteWriter&, const SRstHREvent&);
template void Put(ByteWriter&, const SRstSegment&);
template void Put(ByteWriter&, const SRstMinuteHR&);
template void Put(ByteWriter&, const SRstMinuteHRV1&);
template void Get(ByteReader&, SRstSettings&);
template void Get(ByteReader&, SRstCounts&);
template void Get(ByteReader&, SRstBeat&);
template void Get(ByteReader&, SRstEvent&);
template void Get(ByteReader&, SRstShortEvent&);
template void Get(ByteReader&, SRstSTEvent&);
template void Get(ByteReader&, SRstHREvent&);
template void Get(ByteReader&, SRstSegment&);
template void Get(ByteReader&, SRstMinuteHR&);
template void Get(ByteReader&, SRstMinuteHRV1&);

// Leaves `in` just after the shared bytes, with the channel and the slopes zero. The caller reads
// or skips the rest of the beat according to the file version.
void GetShared(ByteReader& in, SRstBeat& r)
{
    r = SRstBeat{};
    FieldReader reader{in};
    SharedBeatFields<FieldReader>(reader, r);
}

// The table has a fixed size whatever the number of names: the count, all key slots, then all text
// slots. Names beyond kRstNameTextSlots are dropped, and since the map is ordered these are the
// ones with the highest keys.
void PutNameTable(ByteWriter& o, const std::map<int, std::u16string>& names)
{
    const int n = static_cast<int>(std::min<size_t>(names.size(), kRstNameTextSlots));
    o.I32(n);
    auto it = names.begin();
    // The iterator stops at end() rather than moving past it, because there may be more key slots
    // than names. It is read only while k < n; the remaining slots get 0.
    for (int k = 0; k < kRstNameKeySlots; ++k, it = (it == names.end() ? it : std::next(it)))
        o.I16(k < n ? static_cast<int16_t>(it->first) : 0);
    it = names.begin();
    for (int k = 0; k < kRstNameTextSlots; ++k) {
        size_t used = 0;
        if (k < n) {
            // Longer names are cut to the slot. A name that fills it has no terminating zero,
            // which GetNameTable accepts because it also stops at the slot's end.
            used = std::min<size_t>(it->second.size(), kRstNameUnits);
            for (size_t u = 0; u < used; ++u)
                o.U16(static_cast<uint16_t>(it->second[u]));
            ++it;
        }
        // Pads the slot to its full width at two bytes a unit; a name of 3 units leaves
        // kRstNameUnits - 3 units to zero. An unused slot has used == 0 and is zeroed whole.
        o.Zero((kRstNameUnits - used) * 2);
    }
}

// Returns false for a count out of range or when the data ran out. In the second case `names` may
// already hold entries, so callers should look at the result before using them.
bool GetNameTable(ByteReader& i, std::map<int, std::u16string>& names)
{
    names.clear();
    const int32_t n = i.I32();
    int16_t keys[kRstNameKeySlots];
    for (int16_t& key : keys)
        key = i.I16();
    if (n < 0 || n > kRstNameTextSlots) {
        // The count and keys are already consumed, so skipping the texts puts the reader at the
        // end of the table, as a successful read would.
        i.Skip(static_cast<size_t>(kRstNameTextSlots) * kRstNameUnits * 2);
        return false;
    }
    for (int k = 0; k < kRstNameTextSlots; ++k) {
        std::u16string name;
        bool ended = false;
        // Reads every unit even after the name has ended or when the slot is unused, so the next
        // slot starts at the right place. Only units before the first zero are kept.
        for (int u = 0; u < kRstNameUnits; ++u) {
            const char16_t unit = static_cast<char16_t>(i.U16());
            if (unit == 0)
                ended = true;
            if (!ended && k < n)
                name.push_back(unit);
        }
        // If a key occurs twice, the later slot replaces the earlier name.
        if (k < n)
            names[keys[k]] = name;
    }
    return !i.Short();
}

}  // namespace holter_view
