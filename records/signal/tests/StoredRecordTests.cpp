// The stored ECG record: writing, recognising and reading it, and refusing records whose
// counts do not fit their length.
#include "TestSupport.h"

namespace records::test {
namespace {

// A complete set of caller blocks for a stored record, with the buffers they point to.
struct Case {
    // The pointers inside b lead into this object's own vectors and into b.beatParams. A copied
    // Case would still point at the buffers of its source, so the tests build a Case in place and
    // hand it on by reference.
    Blocks b;
    std::vector<int16_t> samples, templates;
    std::vector<char16_t> beats;

    // The arguments after the lead set are samples per lead, template samples per lead, beat list
    // length and per-beat record count. p must not exceed kEcgBeatParamCapacity, because the loop
    // at the end indexes an array of that size.
    Case(uint32_t type, uint16_t leadSet, int32_t n, uint32_t m, int32_t k, int32_t p, uint8_t vcgFlag = 0)
    {
        b.header.FormatWord = 0x04000000;
        b.header.RecordType = type;
        b.header.VcgFlag = vcgFlag;
        SetFixedText(b.header.Model, 16, "Mirel-KF");
        SetFixedText(b.header.Maker, 16, "Velmora");
        platform::Utf8ToField("APP-1", b.exam.ApplicationId, 64);
        b.exam.CheckItem = static_cast<uint8_t>(leadSet);
        platform::Utf8ToField("王", b.patient.FirstName, 32);
        b.patient.Age = 12345;
        b.wave.Resolution = 405;
        b.wave.LeadSet = leadSet;
        b.wave.SampleRate = 1000;
        b.wave.SampleCount = n;
        b.wave.TemplateCount = m;
        b.wave.Notch = 1;
        int leads = LeadCountOfLeadSet(leadSet);
        // These overrides must follow the general lead count. Types 2 and 7 derive their own count
        // from the lead set, while types 5 and 6 have fixed counts whatever the lead set is.
        if (type == 2 || type == 7) leads = RhythmLeadCount(leadSet);
        if (type == 5) leads = 15;
        if (type == 6) leads = 3;
        samples.resize(static_cast<std::size_t>(leads) * static_cast<std::size_t>(n));
        // The unsigned sum wraps and the cast keeps its low 16 bits, so the values start at -5000,
        // -4987 and so on. Negative samples and a changing pattern make a sign error or a shifted
        // block visible.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 13 - 5000);
        templates.resize(static_cast<std::size_t>(leads) * m);
        for (std::size_t i = 0; i < templates.size(); ++i) templates[i] = static_cast<int16_t>(i * 5);
        b.wave.Samples = samples.data();
        b.wave.Templates = m ? templates.data() : nullptr;
        for (int i = 0; i < k; ++i) beats.push_back(static_cast<char16_t>(100 + 833 * i));
        // The closing 0 is left out of DiagnosisLength: with k = 12 the vector holds 13 units and
        // the length says 12.
        beats.push_back(0);
        b.results.DiagnosisLength = k;
        b.results.Diagnosis = beats.data();
        b.results.Measurements.Rate = 72;
        b.results.Measurements.PRInterval = 160;
        b.results.Measurements.RV5 = 1.25f;
        b.results.Statements[0] = {1101, 0};
        b.results.MoreStatements[5] = {2301, 7};
        b.results.MinnesotaCodes[9] = 511;
        b.results.BeatParamCount = p;
        // The Blocks constructor has already set results.BeatParams to this vector, so values
        // stored here reach the writer without further wiring.
        for (int i = 0; i < p; ++i) b.beatParams[static_cast<std::size_t>(i)].RrBefore = 800 + i;
        for (int i = 0; i < 432; ++i) b.results.VcgResult[i] = static_cast<uint8_t>(i);
    }
};

class StoredRecord : public RecordTest {
protected:
    // Writes the case with a header that carries its size and a matching check value.
    std::vector<uint8_t> Write(Case& c)
    {
        // The size goes in before the check value, because the checksum covers the entire header
        // including RecordSize. Setting it afterwards would make the record unrecognised.
        c.b.header.RecordSize = signal.StoredRecordSize(c.b.header, c.b.wave, c.b.results);
        // The checksum also runs over the Crc field itself, so that field has to be 0 while it is
        // computed.
        c.b.header.Crc = 0;
        c.b.header.Crc = signal.Crc32(&c.b.header, sizeof c.b.header);
        std::vector<uint8_t> out(c.b.header.RecordSize);
        // The computed size serves as the buffer's capacity and can be larger than what is
        // written. The returned byte count then trims the vector, so that bytes.size() is the real
        // record length.
        const int written = signal.WriteRecord(out.data(), static_cast<uint32_t>(out.size()), c.b.header, c.b.exam,
                                               c.b.patient, c.b.wave, c.b.rhythm, c.b.results);
        out.resize(static_cast<std::size_t>(written));
        return out;
    }
    // Unlike Write, this leaves the header untouched. Size and check value as parsed go straight
    // back out, so comparing the result with the original bytes tests them too.
    std::vector<uint8_t> Rewrite(const Blocks& b)
    {
        std::vector<uint8_t> out(signal.StoredRecordSize(b.header, b.wave, b.results));
        const int written = signal.WriteRecord(out.data(), static_cast<uint32_t>(out.size()), b.header, b.exam,
                                               b.patient, b.wave, b.rhythm, b.results);
        out.resize(static_cast<std::size_t>(written));
        return out;
    }
};

TEST_F(StoredRecord, TwelveLeadRecordSizesAndByteIdenticalRoundTrip)
{
    Case c(1, 0, 10000, 1500, 12, 60);
    const std::vector<uint8_t> bytes = Write(c);
    // Samples and templates take 2 * 12 * (10000 + 1500) = 276000 bytes and the beat list 4 + 2 *
    // 12 = 28. The remaining 10800 are the blocks before the body, the fixed result parts and 60
    // per-beat records.
    EXPECT_EQ(bytes.size(), 286828u);
    // The size field is 11500 larger than the written length, which here equals 10000 + 1500. The
    // two numbers must not be taken for one another.
    EXPECT_EQ(c.b.header.RecordSize, 298328u);

    Blocks out;
    ASSERT_EQ(Parse(bytes, out), 1);
    EXPECT_EQ(std::memcmp(&out.header, &c.b.header, sizeof out.header), 0);
    EXPECT_EQ(std::memcmp(&out.exam, &c.b.exam, sizeof out.exam), 0);
    EXPECT_EQ(std::memcmp(&out.patient, &c.b.patient, sizeof out.patient), 0);
    // The comparison stops at the image size because the sample pointers behind it hold different
    // addresses in the two blocks.
    EXPECT_EQ(std::memcmp(&out.wave, &c.b.wave, kEcgWaveSettingsImageSize), 0);
    ASSERT_NE(out.wave.Samples, nullptr);
    EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), out.wave.Samples));
    ASSERT_NE(out.wave.Templates, nullptr);
    EXPECT_TRUE(std::equal(c.templates.begin(), c.templates.end(), out.wave.Templates));
    EXPECT_EQ(out.results.DiagnosisLength, 12);
    ASSERT_NE(out.results.Diagnosis, nullptr);
    EXPECT_TRUE(std::equal(c.beats.begin(), c.beats.end(), out.results.Diagnosis));  // closing 0 included
    // A single comparison runs from Measurements across the members that follow it, so it depends
    // on their being contiguous in tagECGResult. The last 4 bytes are the per-beat record count.
    EXPECT_EQ(std::memcmp(&out.results.Measurements, &c.b.results.Measurements, 260 + 128 + 32 + 4), 0);
    EXPECT_EQ(out.beatParams[59].RrBefore, 859);
    EXPECT_EQ(Rewrite(out), bytes);
}

TEST_F(StoredRecord, AnyHeaderByteOutsideTheCheckValueMakesItUnrecognised)
{
    Case c(1, 0, 100, 0, 0, 0);
    const std::vector<uint8_t> bytes = Write(c);
    for (std::size_t i = 0; i < sizeof(SEcgRecordHeader); ++i) {
        // Bytes 12 to 15 hold the check value itself, which this test leaves alone.
        if (i >= 12 && i < 16) continue;
        std::vector<uint8_t> changed = bytes;
        // One flipped bit is enough, since a CRC detects every single-bit change.
        changed[i] ^= 0x01;
        EXPECT_FALSE(IsStoredRecord(Bytes(changed.data(), changed.size()), Crc32Table())) << "byte " << i;
        ExpectRefused(changed);
    }
    // The unchanged bytes must pass, otherwise the refusals above would prove nothing.
    EXPECT_TRUE(IsStoredRecord(Bytes(bytes.data(), bytes.size()), Crc32Table()));
}

TEST_F(StoredRecord, BodyLayoutsByType)
{
    {  // M = 0: the beat list follows the samples directly.
        Case c(1, 0, 50, 0, 2, 0);
        const auto bytes = Write(c);
        // With 12 leads of 50 samples the list starts 1200 bytes into the body, and its first 4
        // bytes are the length, 2.
        EXPECT_EQ(Bytes(bytes.data(), bytes.size()).I32(kStoredBodyOffset + 2 * 12 * 50), 2);
        Blocks out;
        ASSERT_EQ(Parse(bytes, out), 1);
        EXPECT_EQ(out.wave.Templates, nullptr);
    }
    {  // K = 0: a 4-byte beat list and no position buffer.
        Case c(1, 0, 50, 0, 0, 0);
        const auto bytes = Write(c);
        EXPECT_EQ(bytes.size(), kStoredBodyOffset + 2 * 12 * 50 + 4 + kStoredResultPartsSize);
        Blocks out;
        ASSERT_EQ(Parse(bytes, out), 1);
        EXPECT_EQ(out.results.DiagnosisLength, 0);
        EXPECT_EQ(out.results.Diagnosis, nullptr);
    }
    for (uint16_t leadSet : {1, 0}) {  // RR: three leads at 16508 with lead set 1, else one
        Case c(2, leadSet, 400, 0, 3, 0);
        // The fill is the low byte of the index, so the last entry, 3719, reads back as 135. A
        // block copied too short or from a shifted offset would show.
        for (int i = 0; i < 3720; ++i) c.b.rhythm.Data[i] = static_cast<uint8_t>(i);
        c.b.rhythm.Word3722 = -9;
        const auto bytes = Write(c);
        const std::size_t leads = leadSet == 1 ? 3 : 1;
        // Three leads give 2400 sample bytes and one lead gives 800. Then come 4 bytes of beat
        // list length and 6 for its three units, with no fixed result parts behind them.
        EXPECT_EQ(bytes.size(), kStoredRhythmSamplesOffset + 2 * leads * 400 + 4 + 6);
        Blocks out;
        ASSERT_EQ(Parse(bytes, out), 1);
        EXPECT_TRUE(std::equal(c.samples.begin(), c.samples.end(), out.wave.Samples));
        EXPECT_EQ(out.rhythm.Word3722, -9);
        EXPECT_EQ(out.rhythm.Data[3719], static_cast<uint8_t>(3719));
        EXPECT_EQ(Rewrite(out), bytes);
    }
    {  // VCG: 15 leads, beat list, VCG block.
        Case c(5, 0, 300, 0, 1, 0);
        const auto bytes = Write(c);
        // 9000 sample bytes are followed by 4 + 2 for a list of one unit and by the 432-byte VCG
        // block, without the fixed result parts that type 1 has.
        EXPECT_EQ(bytes.size(), kStoredBodyOffset + 30 * 300 + 6 + 432);
        Blocks out;
        ASSERT_EQ(Parse(bytes, out), 1);
        EXPECT_EQ(out.results.VcgResult[431], static_cast<uint8_t>(431));
        EXPECT_EQ(Rewrite(out), bytes);
    }
    {  // VLP: 3 leads and the beat list.
        Case c(6, 0, 300, 0, 0, 0);
        const auto bytes = Write(c);
        EXPECT_EQ(bytes.size(), kStoredBodyOffset + 6 * 300 + 4);
        Blocks out;
        ASSERT_EQ(Parse(bytes, out), 1);
        EXPECT_EQ(Rewrite(out), bytes);
    }
}

TEST_F(StoredRecord, VcgBlockOnlyWithFlagAndLeadSetTwo)
{
    Case with(1, 2, 100, 0, 0, 0, 5);
    const auto bytes = Write(with);
    EXPECT_EQ(bytes.size(), kStoredBodyOffset + 2 * 15 * 100 + 4 + kStoredResultPartsSize + 432);
    Blocks out;
    ASSERT_EQ(Parse(bytes, out), 1);
    EXPECT_EQ(out.results.VcgResult[100], 100);

    // A file that ends before the VCG block is read without it.
    Blocks cut;
    // The block is the last part of the record, so cutting 432 bytes removes exactly it. The zero
    // below is the initial fill of the Blocks object.
    ASSERT_EQ(Parse(bytes, cut, bytes.size() - 432), 1);
    EXPECT_EQ(cut.results.VcgResult[100], 0);

    // The flag alone is not enough: with lead set 0 the same flag value adds no bytes.
    Case other(1, 0, 100, 0, 0, 0, 5);
    EXPECT_EQ(Write(other).size(), kStoredBodyOffset + 2 * 12 * 100 + 4 + kStoredResultPartsSize);
}

TEST_F(StoredRecord, ParseStoresSizeAndCheckValue)
{
    Case c(1, 0, 100, 0, 3, 0);
    std::vector<uint8_t> bytes = Write(c);
    // An older record with another size field: still recognised by its check value.
    SEcgRecordHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    // The size is changed before the check value is recomputed, so the header is consistent again
    // although 7 is no real size. Parsing must accept it and replace both fields.
    h.RecordSize = 7;
    h.Crc = HeaderCheckValue(Crc32Table(), h);
    std::memcpy(bytes.data(), &h, sizeof h);
    Blocks out;
    ASSERT_EQ(Parse(bytes, out), 1);
    EXPECT_EQ(out.header.RecordSize, signal.StoredRecordSize(out.header, out.wave, out.results));
    // The header passed in already has its Crc set, so this equality needs a HeaderCheckValue that
    // does not depend on the stored value.
    EXPECT_EQ(out.header.Crc, HeaderCheckValue(Crc32Table(), out.header));
}

// Patches the wave settings or the body of a valid record; the header stays valid.
TEST_F(StoredRecord, RefusesCountsBeyondTheLength)
{
    Case c(1, 0, 1000, 100, 5, 2);
    const std::vector<uint8_t> bytes = Write(c);
    // One missing byte at the end cuts into the last per-beat record, and the whole record is
    // refused, not read in part.
    ExpectRefused(bytes, bytes.size() - 1);
    ExpectRefused(bytes, kStoredBodyOffset - 1);
    ExpectRefused(bytes, 87);

    // The type of the value decides how many bytes are overwritten, so callers pass exactly the
    // field's width, as with uint16_t{4} for the lead set.
    const auto patched = [&bytes](std::size_t offset, auto value) {
        std::vector<uint8_t> p = bytes;
        std::memcpy(p.data() + offset, &value, sizeof value);
        return p;
    };
    const std::size_t waveN = kStoredWaveOffset + offsetof(SEcgWaveSettings, SampleCount);
    const std::size_t waveM = kStoredWaveOffset + offsetof(SEcgWaveSettings, TemplateCount);
    // Twelve leads of 1000 samples and 100 template samples take 26400 bytes, so the beat list
    // begins there.
    const std::size_t beatK = kStoredBodyOffset + 2 * 12 * (1000 + 100);
    // Behind the 4-byte length and five 2-byte units come the fixed result parts, whose last 4
    // bytes are the per-beat record count.
    const std::size_t countP = beatK + 4 + 10 + kStoredResultPartsSize - 4;
    const auto beyond = static_cast<int32_t>(bytes.size());  // more of anything than the record holds
    // One more sample in 12 leads costs 24 bytes, so the added samples alone need about as many
    // bytes as the entire record has.
    ExpectRefused(patched(waveN, 1000 + beyond / 24));
    ExpectRefused(patched(waveN, -1));
    // At 24 bytes per sample this count needs over 51 billion bytes, which does not fit in 32
    // bits. A length check in 32-bit arithmetic could wrap and let it through.
    ExpectRefused(patched(waveN, int32_t{INT32_MAX}));
    ExpectRefused(patched(waveM, 100000));
    ExpectRefused(patched(waveM, -1));
    // With unchanged counts, 18 leads need 39600 bytes for samples and templates where 12 leads
    // need 26400.
    ExpectRefused(patched(kStoredWaveOffset + offsetof(SEcgWaveSettings, LeadSet), uint16_t{4}));  // 18 leads
    ExpectRefused(patched(beatK, beyond / 2));
    ExpectRefused(patched(beatK, int32_t{INT32_MAX}));
    // The record holds two per-beat records at its very end, so a third would lie past the last
    // byte.
    ExpectRefused(patched(countP, 3));
    ExpectRefused(patched(countP, int32_t{kEcgBeatParamCapacity + 1}));
    // A rate of 0 is refused too.
    ExpectRefused(patched(kStoredWaveOffset + offsetof(SEcgWaveSettings, SampleRate), uint16_t{0}));
}

TEST_F(StoredRecord, PerBeatRecordsWithoutACallerBufferAreSkipped)
{
    Case c(1, 0, 100, 0, 0, 4, 5);
    c.b.wave.LeadSet = 2;
    // Lead set 2 means 15 leads, so the buffer built for 12 must grow before writing. Growing may
    // move it, which is why the pointer is set again.
    c.samples.resize(15 * 100);
    c.b.wave.Samples = c.samples.data();
    const auto bytes = Write(c);
    Blocks out;
    out.results.BeatParams = nullptr;
    ASSERT_EQ(Parse(bytes, out), 1);
    // The count is reported even though no records were copied, so a caller must check the pointer
    // as well as the count.
    EXPECT_EQ(out.results.BeatParamCount, 4);
    EXPECT_EQ(out.results.VcgResult[7], 7);  // found behind the skipped records
}

TEST_F(StoredRecord, WriterNeedsTheRoomItWrites)
{
    Case c(1, 0, 100, 0, 0, 0);
    const auto bytes = Write(c);
    // The buffer is one byte short and filled with a marker. Finding the marker in all positions
    // afterwards shows that the room is checked before the first byte is stored.
    std::vector<uint8_t> small(bytes.size() - 1, 0xEE);
    EXPECT_EQ(signal.WriteRecord(small.data(), static_cast<uint32_t>(small.size()), c.b.header, c.b.exam, c.b.patient,
                                 c.b.wave, c.b.rhythm, c.b.results), 0);
    EXPECT_EQ(std::count(small.begin(), small.end(), 0xEE), static_cast<long>(small.size()));
    // Parts without a buffer are written with a count of 0, so the record stays readable.
    c.b.results.BeatParams = nullptr;
    c.b.results.BeatParamCount = 9;
    c.b.results.Diagnosis = nullptr;
    c.b.results.DiagnosisLength = 9;
    const auto written = Write(c);
    Blocks out;
    ASSERT_EQ(Parse(written, out), 1);
    EXPECT_EQ(out.results.BeatParamCount, 0);
    EXPECT_EQ(out.results.DiagnosisLength, 0);
}

TEST_F(StoredRecord, OtherTypesCarryOnlyTheFixedBlocks)
{
    Case c(9, 0, 100, 0, 0, 0);
    const auto bytes = Write(c);
    // The case does carry 12 leads of 100 samples, but for type 9 they are not written and the
    // record ends where a body would begin.
    EXPECT_EQ(bytes.size(), kStoredBodyOffset);
    Blocks out;
    ASSERT_EQ(Parse(bytes, out), 1);
    EXPECT_EQ(out.wave.Samples, nullptr);
}

}  // namespace
}  // namespace records::test
