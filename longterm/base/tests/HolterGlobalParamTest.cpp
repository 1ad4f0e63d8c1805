// Display parameters: pixels per millimetre, type-id maps, user-defined template names,
// legacy byte lengths, image fitting and the line-break coding of ini values.
#include <HolterBase/HolterGlobalParam.h>

#include <gtest/gtest.h>

namespace {

// A device context as the window kit's: only the logical pixels per inch are asked for.
struct FakeDc {
    // Any index other than kLogPixelsX yields dpiY, so different values per axis reveal swapped
    // axes.
    int dpiX, dpiY;
    int GetDeviceCaps(int index) const { return index == CHolterGlobalParamSingleton::kLogPixelsX ? dpiX : dpiY; }
};

TEST(HolterGlobalParam, PixelsPerMillimetreOfADevice) {
    CHolterGlobalParamSingleton* params = CHolterGlobalParamSingleton::GetInstance();
    EXPECT_EQ(params, CHolterGlobalParamSingleton::GetInstance());
    const FakeDc screen{96, 120};
    params->SetSizePerMM(&screen);
    velmora_def::CSizeF size;
    params->GetSizePerMM(size);
    // An inch has 25.4 mm: 96 / 25.4 = 3.7795 across and 120 / 25.4 = 4.7244 down.
    EXPECT_NEAR(size.cx, 3.7795, 1e-4);
    EXPECT_NEAR(size.cy, 4.7244, 1e-4);
    params->SetSizePerMM(static_cast<const FakeDc*>(nullptr));  // leaves the stored values
    params->GetSizePerMM(size);
    EXPECT_NEAR(size.cx, 3.7795, 1e-4);
    // This overload returns the size for the given device instead of the stored one, and a null
    // device gives 0 by 0.
    const velmora_def::CSizeF none = params->GetSizePerMM(static_cast<const FakeDc*>(nullptr));
    EXPECT_EQ(none.cx, 0.0);
    EXPECT_EQ(none.cy, 0.0);

    // After this call the pointer in params is no longer valid and must be fetched again.
    CHolterGlobalParamSingleton::ReleaseObject();
    EXPECT_EQ(CHolterGlobalParamSingleton::m_pHGP, nullptr);
    params = CHolterGlobalParamSingleton::GetInstance();  // a new one, sizes 0 again
    params->GetSizePerMM(size);
    EXPECT_EQ(size.cx, 0.0);
    // The instance is shared by the whole process, so each test that fetches it releases it at its
    // end and leaves no state to the next.
    CHolterGlobalParamSingleton::ReleaseObject();
}

TEST(HolterGlobalParam, TypeIdMaps) {
    CHolterGlobalParamSingleton* params = CHolterGlobalParamSingleton::GetInstance();
    // Some codes change, such as 3 to 6 and 8 to 3, while 5 and -1 come back as they are.
    const std::pair<int, int> algorithm[] = {{0, 0}, {3, 6}, {8, 3}, {5, 5}, {-1, -1}};
    for (auto [beat, type] : algorithm) EXPECT_EQ(params->GetTemplateFromAlg(beat), type) << beat;
    // Ids 36201 and 36246 are the outermost ones with a type; their neighbours give -1. The types
    // are not a fixed offset from the id: 36206 gives 10 but 36234 gives 100.
    const std::pair<unsigned, int> events[] = {{36200, -1}, {36201, 1}, {36206, 10}, {36234, 100},
                                               {36246, 124}, {36247, -1}, {0, -1}};
    for (auto [id, type] : events) EXPECT_EQ(params->GetEventTypeFromID(id), type) << id;
    // Here the type is the id minus 35001, so 35018 gives 17. Since 0 is a valid type, -1 marks an
    // unknown id.
    const std::pair<unsigned, int> templates[] = {{35000, -1}, {35001, 0}, {35018, 17}, {35019, -1}};
    for (auto [id, type] : templates) EXPECT_EQ(params->GetTemplateTypeFromID(id), type) << id;
    CHolterGlobalParamSingleton::ReleaseObject();
}

TEST(HolterGlobalParam, UserDefinedTemplateFromItsName) {
    // The type is 18 plus the number after the U, bare or in brackets: U3 gives 21 and U12 gives
    // 30. Names without a usable number fall back to 18.
    const std::pair<std::string, int> cases[] = {
        {"U3", 21}, {"Fast run(U12)", 30}, {"Wide beat", 18}, {"", 18}, {"(12)", 18},
        {"U99999999999999999999", 18},                       // too large for any type
        {std::string(5000, 'x') + "(U7)", 18},              // longer than the name scan reads
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(CHolterGlobalParamSingleton::GetUserDefTmpFromText(name), type) << name.substr(0, 30);
}

TEST(HolterGlobalParam, TextLengthInTheLegacyCodePage) {
    CHolterGlobalParamSingleton* params = CHolterGlobalParamSingleton::GetInstance();
    const std::u16string fifty(50, u'心');
    const std::u16string fiftyOne(51, u'心');
    // True means that the text fits: 50 characters of 2 bytes make exactly 100, while 51 need 102.
    // A null text or a limit of 0 gives false.
    EXPECT_TRUE(params->IsCharNumExceed(fifty.c_str(), 100));
    EXPECT_FALSE(params->IsCharNumExceed(fiftyOne.c_str(), 100));
    EXPECT_TRUE(params->IsCharNumExceed(u"abc", 3));
    EXPECT_FALSE(params->IsCharNumExceed(u"abc", 0));
    EXPECT_FALSE(params->IsCharNumExceed(nullptr, 100));
    CHolterGlobalParamSingleton::ReleaseObject();
}

TEST(HolterGlobalParam, ImageFitsIntoARectangle) {
    // The image is scaled to fit with its proportions kept, then placed by the alignment: 0
    // centres it, 1 puts it left and 2 right. A 200x100 image in a 100x100 square becomes 100x50,
    // with 25 left free above and below.
    const struct {
        int width, height, alignment;
        velmora_def::CRect in, out;
    } cases[] = {
        {200, 100, 0, {0, 0, 100, 100}, {0, 25, 100, 75}},
        {100, 200, 0, {0, 0, 100, 100}, {25, 0, 75, 100}},
        {100, 200, 2, {0, 0, 100, 100}, {50, 0, 100, 100}},
        {100, 200, 1, {10, 10, 110, 110}, {10, 10, 60, 110}},
        {0, 200, 0, {0, 0, 100, 100}, {0, 0, 100, 100}},  // an empty image changes nothing
    };
    for (const auto& c : cases) {
        // The rectangle is changed in place, so each case works on a copy.
        velmora_def::CRect rect = c.in;
        CHolterGlobalParamSingleton::GetImageScaleRect(c.width, c.height, rect, c.alignment);
        EXPECT_EQ(rect.left, c.out.left) << c.width << "x" << c.height << " " << c.alignment;
        EXPECT_EQ(rect.top, c.out.top);
        EXPECT_EQ(rect.right, c.out.right);
        EXPECT_EQ(rect.bottom, c.out.bottom);
    }
}

TEST(HolterGlobalParam, LineBreakCoding) {
    std::string text = "Line one\r\nLine two\r\n\r\nend\n";
    const std::string original = text;
    CHolterGlobalParamSingleton::ConvertLineBreakCharacter(text, true);
    // Only the pair \r\n is coded as $&; the single \n at the end stays, which lets the way back
    // restore the text exactly.
    EXPECT_EQ(text, "Line one$&Line two$&$&end\n");
    CHolterGlobalParamSingleton::ConvertLineBreakCharacter(text, false);
    EXPECT_EQ(text, original);
    std::string typed = "A $& B $";
    CHolterGlobalParamSingleton::ConvertLineBreakCharacter(typed, false);
    // Decoding replaces every $&, also one that was typed, but leaves a $ standing alone.
    EXPECT_EQ(typed, "A \r\n B $");
}

}  // namespace
