// The result records: defaults and the stored form of the records that files keep whole.
#include <HolterResults.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Copies the bytes because an offset in a byte buffer need not be aligned for an int; the value is
// read in the machine's own byte order.
int32_t WordAt(const unsigned char* bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

int16_t HalfAt(const unsigned char* bytes, size_t offset)
{
    int16_t value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

}  // namespace

TEST(HolterRecords, NewRecordsCarryTheirDefaults)
{
    const SEvent event;
    EXPECT_EQ(event.Type, 0);
    // An unset position is -1, which cannot be confused with a beginning at sample 0.
    EXPECT_EQ(event.Begin, -1);
    EXPECT_EQ(event.End, -1);
    EXPECT_EQ(event.HeartRate, 0);
    EXPECT_EQ(SSTEvent().Channel, -1);
    EXPECT_EQ(SPVCEvent().Extra, 0);
    EXPECT_EQ(SHREvent().Marked, 0);

    const SSegment strip;
    EXPECT_TRUE(strip.Text.empty());
    EXPECT_EQ(strip.Begin, -1);
    EXPECT_EQ(strip.End, -1);
    EXPECT_EQ((std::array<int, 5>{strip.LayoutWord, strip.LayoutValue1, strip.LayoutValue2, strip.ExactPosition,
                                  strip.Spare}),
              (std::array<int, 5>{2, 10, 8, 0, 0}));

    const tagDecResult beat;
    const std::array<unsigned char, sizeof(tagDecResult)> zero{};
    // Left uninitialised: the comparison with zeros can be relied on only if storing writes all
    // the bytes, padding included.
    std::array<unsigned char, sizeof(tagDecResult)> stored;
    HolterStoreRecord(beat, stored.data());
    EXPECT_EQ(stored, zero);
}

TEST(HolterRecords, BeatIsStoredInItsEightyFourByteLayout)
{
    tagDecResult beat;
    beat.R = 123456;
    beat.RR = 76;
    beat.TemplateType = 1;
    beat.SubTemplate = 3;
    beat.Prematurity = 25;
    beat.Channel = 10;
    beat.QT = 400;
    beat.QTc = 420;
    beat.QTd = 35;
    // Each lead gets its own value, -100 to -89 for the level and 200 to 211 for the slope, so a
    // shifted or swapped array is noticed.
    for (int lead = 0; lead < kHolterMaxLeads; ++lead) {
        beat.STLevel[lead] = static_cast<int16_t>(-100 + lead);
        beat.STSlope[lead] = static_cast<int16_t>(200 + lead);
    }
    std::array<unsigned char, 84> stored;
    HolterStoreRecord(beat, stored.data());

    EXPECT_EQ(WordAt(stored.data(), 0), 123456);
    EXPECT_EQ(WordAt(stored.data(), 4), 76);
    EXPECT_EQ(WordAt(stored.data(), 8), 1);
    EXPECT_EQ(WordAt(stored.data(), 12), 3);
    EXPECT_EQ(WordAt(stored.data(), 16), 25);
    EXPECT_EQ(stored[20], 10);
    EXPECT_EQ(stored[21] | stored[22] | stored[23], 0) << "padding is stored as zeros";
    EXPECT_EQ(WordAt(stored.data(), 24), 400);
    EXPECT_EQ(WordAt(stored.data(), 28), 420);
    EXPECT_EQ(WordAt(stored.data(), 32), 35);
    // Twelve 2-byte levels fill bytes 36 to 59 and twelve slopes bytes 60 to 83, which ends the
    // record at 84. Checking leads 0 and 11 pins both ends of each array.
    EXPECT_EQ(HalfAt(stored.data(), 36), -100);
    EXPECT_EQ(HalfAt(stored.data(), 36 + 2 * 11), -89);
    EXPECT_EQ(HalfAt(stored.data(), 60), 200);
    EXPECT_EQ(HalfAt(stored.data(), 60 + 2 * 11), 211);
}

// Every record kept whole in files comes back byte for byte, and a stored form one byte short
// is refused without touching the record.
template <typename T>
class StoredRecord : public ::testing::Test {};
using StoredRecords = ::testing::Types<tagDecResult, SHRInfo, SHourHRInfo, STIBHourInfo, SOverViewInfo, SHRTResult>;
TYPED_TEST_SUITE(StoredRecord, StoredRecords);

TYPED_TEST(StoredRecord, RoundTripIsByteExactAndShortInputIsRefused)
{
    // A stored form with a distinct value in every byte (padding bytes of a beat stay zero:
    // they carry no value, and the record keeps them zero).
    std::vector<unsigned char> source(sizeof(TypeParam));
    // The step of 7 gives 256 different values before the pattern repeats, so a field loaded from
    // a wrong nearby offset changes the result.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<unsigned char>(i * 7 + 1);
    if constexpr (std::is_same_v<TypeParam, tagDecResult>)
        source[21] = source[22] = source[23] = 0;

    TypeParam record;
    // Loading and storing again must give the same bytes, which shows that no field is dropped,
    // moved or converted on the way.
    ASSERT_TRUE(HolterLoadRecord(source.data(), source.size(), record));
    std::vector<unsigned char> again(sizeof(TypeParam));
    HolterStoreRecord(record, again.data());
    EXPECT_EQ(again, source);

    TypeParam untouched;
    std::vector<unsigned char> before(sizeof(TypeParam));
    // The record is compared through its stored form, before and after the refusals. The source
    // differs from a new record, so even a partly completed load would show.
    HolterStoreRecord(untouched, before.data());
    EXPECT_FALSE(HolterLoadRecord(source.data(), source.size() - 1, untouched));
    // A null source is refused as well, although the size given with it is right.
    EXPECT_FALSE(HolterLoadRecord(nullptr, source.size(), untouched));
    std::vector<unsigned char> after(sizeof(TypeParam));
    HolterStoreRecord(untouched, after.data());
    EXPECT_EQ(after, before);
}
