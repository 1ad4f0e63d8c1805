// The package header in the two builds' forms, and the choice of the activity length's offset by
// the exact size of the package.
#include <HolterPackages/CasePackage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace holter_view;

namespace {

// Builds the value from four little-endian bytes, highest address first, so the result does not
// depend on the host's byte order.
int32_t PackageTestInt32At(const std::vector<unsigned char>& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes[offset + static_cast<size_t>(i)];
    return static_cast<int32_t>(v);
}

SCasePackageHeader PackageTestHeader()
{
    SCasePackageHeader h;
    // The lengths not set below stay 0, so only 1632, 6000 and 700 count towards the package size.
    std::memset(&h, 0, sizeof h);
    h.HeaderSize = kCasePackageHeaderBytes;
    h.RstLength = 1632;
    h.DataLength = 6000;
    h.Version = 1;
    h.RecordSpare2 = 0x5A;
    h.RecordSpare3 = 0xA5;
    h.ActLength = 700;
    // The last byte keeps its zero from the memset and ends the text.
    std::memset(h.Diagnosis3, 'x', sizeof h.Diagnosis3 - 1);
    return h;
}

}  // namespace

TEST(CasePackageHeader, EachFormKeepsTheActivityLengthAtItsOwnOffset)
{
    const SCasePackageHeader h = PackageTestHeader();
    std::vector<unsigned char> newer(kCasePackageHeaderBytes);
    std::vector<unsigned char> older(kCasePackageHeaderBytes);
    EncodeCasePackageHeader(h, newer.data());
    EncodeCasePackageHeader(h, older.data(), kOlderCasePackageActivityOffset);
    // The newer length fills bytes 8157 to 8160, the older one 8154 to 8157, which is why the zero
    // check below starts at 8158.
    EXPECT_EQ(PackageTestInt32At(newer, 8157), 700);
    EXPECT_EQ(newer[8155], 0x5A);
    EXPECT_EQ(newer[8156], 0xA5);
    EXPECT_EQ(PackageTestInt32At(older, 8154), 700);
    for (size_t i = 8158; i < older.size(); ++i)
        ASSERT_EQ(older[i], 0) << i;
    // The older form's last text slot ends before the length: the text is cut a byte earlier.
    EXPECT_EQ(older[8153], 0);
    EXPECT_EQ(newer[8153], 'x');

    SCasePackageHeader back;
    ASSERT_TRUE(DecodeCasePackageHeader(older.data(), older.size(), back, kOlderCasePackageActivityOffset));
    EXPECT_EQ(back.ActLength, 700);
    // The older form has no room for the spare bytes: 700 is stored as BC 02 00 00 from 8154, so
    // byte 8155 holds 0x02, part of the length, and must not come back as a spare.
    EXPECT_EQ(back.RecordSpare2, 0);
    EXPECT_EQ(std::strlen(back.Diagnosis3), 1999u);
    ASSERT_TRUE(DecodeCasePackageHeader(newer.data(), newer.size(), back));
    EXPECT_EQ(back.ActLength, 700);
    EXPECT_EQ(back.RecordSpare3, 0xA5);
}

TEST(CasePackageHeader, TheOffsetWhoseLengthsAddUpToThePackageIsTaken)
{
    const SCasePackageHeader h = PackageTestHeader();
    const int64_t whole = kCasePackageHeaderBytes + 1632 + 6000 + 700;
    // The mixed pairs fit only if the other offset is tried too. The newer form read at 8154 has
    // 0xBC in its top byte, a negative length; the older form read at 8157 gives 0, which leaves
    // the sum 700 short of the package. A size one byte off must fit at neither offset.
    struct Case {
        int writtenAs;
        int readAs;
        int64_t size;
        bool fits;
    } const cases[] = {
        {kOlderCasePackageActivityOffset, kOlderCasePackageActivityOffset, whole, true},
        {kCasePackageActivityOffset, kOlderCasePackageActivityOffset, whole, true},
        {kOlderCasePackageActivityOffset, kCasePackageActivityOffset, whole, true},
        {kCasePackageActivityOffset, kCasePackageActivityOffset, whole, true},
        {kOlderCasePackageActivityOffset, kOlderCasePackageActivityOffset, whole - 1, false},
        {kOlderCasePackageActivityOffset, kOlderCasePackageActivityOffset, whole + 1, false},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(kCasePackageHeaderBytes);
        EncodeCasePackageHeader(h, bytes.data(), c.writtenAs);
        SCasePackageHeader back;
        EXPECT_EQ(DecodeFittingPackageHeader(bytes.data(), bytes.size(), c.size, c.readAs, back), c.fits)
            << c.writtenAs << " read as " << c.readAs << " size " << c.size;
        // The decoded header is checked only after a fit.
        if (c.fits) {
            EXPECT_EQ(back.ActLength, 700);
        }
    }
    // A header without the activity part (marker 0) fits its lengths without it.
    SCasePackageHeader plain = h;
    plain.Version = 0;
    std::vector<unsigned char> bytes(kCasePackageHeaderBytes);
    EncodeCasePackageHeader(plain, bytes.data(), kOlderCasePackageActivityOffset);
    SCasePackageHeader back;
    EXPECT_TRUE(DecodeFittingPackageHeader(bytes.data(), bytes.size(), whole - 700, kOlderCasePackageActivityOffset, back));
    // The struct still carries an activity length of 700, but with Version 0 it must not be
    // counted, so this size is 700 bytes too large.
    EXPECT_FALSE(DecodeFittingPackageHeader(bytes.data(), bytes.size(), whole, kOlderCasePackageActivityOffset, back));
}
