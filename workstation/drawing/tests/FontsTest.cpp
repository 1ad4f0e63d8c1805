// Standard fonts and font descriptions, memory bitmaps, the background fill and the style
// applier of kit windows.
#include <WorkstationDrawing/Fonts.h>

#include <WorkstationBackend/MyLogFile.h>
#include <WorkstationConfig/SystemSet.h>
#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QFont>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

using namespace workstation;

// Runs through all seven indexes and checks the description and the Qt font of the same index
// against one list of sizes.
TEST(Fonts, DescriptionsCarryTheStandardSizesInTheConfiguredFamily)
{
    const std::string family = CSystemSet::GetInstance().FontFamily;
    ASSERT_FALSE(family.empty());
    const float sizes[] = {7.5f, 9.0f, 10.5f, 11.5f, 14.0f, 16.0f, 22.0f};
    for (int i = 0; i < 7; ++i) {
        SFontSpec font{};
        // Starting in bold shows that the call resets the weight.
        font.Bold = 1;
        GetFontDescription(font, i);
        EXPECT_EQ(font.Bold, 0);
        EXPECT_EQ(font.Size, sizes[i]) << i;
        // The face field has a fixed length, so a longer family name is expected to be cut after
        // 31 characters.
        EXPECT_EQ(platform::FieldToUtf8(font.Face, std::size(font.Face)), family.substr(0, 31));
        // Exact comparison works because whole and half points have exact binary values.
        EXPECT_DOUBLE_EQ(GetStandardFonts()[size_t(i)].pointSizeF(), double(sizes[i]));
    }
    // Indexes outside the table leave the description as it was.
    for (int index : {-1, 7}) {
        SFontSpec font{};
        font.Size = 99.0f;
        GetFontDescription(font, index);
        EXPECT_EQ(font.Size, 99.0f);
        EXPECT_EQ(font.Face[0], 0);
    }
    // The same font objects on every call.
    EXPECT_EQ(&GetStandardFonts(), &GetStandardFonts());
}

// The result 1 tells the enumeration to go on. It is returned without a combo box as well, so a
// null pointer does not stop it.
TEST(Fonts, FontFacesAreAppendedToTheComboAndTheEnumerationGoesOn)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("first"));
    EXPECT_EQ(AddFontFaceToCombo(QStringLiteral("Noto Sans"), &combo), 1);
    EXPECT_EQ(AddFontFaceToCombo(QStringLiteral("文泉驿微米黑"), &combo), 1);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("文泉驿微米黑"));
    EXPECT_EQ(AddFontFaceToCombo(QStringLiteral("x"), nullptr), 1);
}

// The cache key identifies the image data: an unchanged key proves that the bitmap was kept, a new
// one that it was made again.
TEST(MemBitmap, SameSizeKeepsTheBitmapAndBadSizesFail)
{
    QImage screen(10, 10, QImage::Format_RGB32);
    // Gives the screen 120 dpi, stored as 4724 dots per metre; the same figure is expected back
    // from the bitmap after rounding.
    screen.setDotsPerMeterX(qRound(120 / 0.0254));
    screen.setDotsPerMeterY(qRound(120 / 0.0254));
    platform::ui::DeviceContext dc(&screen);
    CMemBitmap holder;
    EXPECT_EQ(holder.Ensure(&dc, 200, 100), 0);
    const qint64 made = holder.Bitmap().cacheKey();
    EXPECT_EQ(holder.Ensure(&dc, 200, 100), 1);
    EXPECT_EQ(holder.Bitmap().cacheKey(), made);  // not made again
    EXPECT_EQ(holder.Bitmap().size(), QSize(200, 100));
    EXPECT_EQ(qRound(holder.Bitmap().dotsPerMeterX() * 0.0254), 120);

    // One pixel more in width is enough for a new bitmap. Without a context it is still made, only
    // no resolution is copied.
    EXPECT_EQ(holder.Ensure(nullptr, 201, 100), 0);
    EXPECT_NE(holder.Bitmap().cacheKey(), made);
    EXPECT_EQ(holder.Width(), 201);

    // Covers a zero side, a negative side and sides of 1048576, far above the limit of 32767.
    // After each of them the holder must be empty.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{1 << 20, 1 << 20}}) {
        EXPECT_EQ(holder.Ensure(nullptr, w, h), -1) << w << "x" << h;
        EXPECT_TRUE(holder.Bitmap().isNull());
        EXPECT_EQ(holder.Width(), 0);
    }
    // A failure does not last: the next good size makes a bitmap again.
    EXPECT_EQ(holder.Ensure(nullptr, 20, 20), 0);
}

// Fills 20 x 10 of a 40 x 30 bitmap. Right and bottom edges are exclusive, so pixel (19, 9) is the
// last one coloured, and the pixels just beyond it stay black.
TEST(MemBitmap, BackgroundIsTheClassicWindowColour)
{
    auto memory = platform::ui::DeviceContext::CreateMemory(nullptr, 40, 30);
    FillBackground(*memory, 20, 10);
    const QImage& image = *memory->Bitmap();
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xF6F7F9u);  // red F6, green F7, blue F9
    EXPECT_EQ(image.pixel(19, 9) & 0xFFFFFF, 0xF6F7F9u);
    EXPECT_EQ(image.pixel(20, 9) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(5, 10) & 0xFFFFFF, 0u);
}

namespace {
// Deriving from both the widget and the kit interface is what lets the style applier's cast
// succeed. The map records each attribute it receives.
class StyledWindow : public QWidget, public platform::ui::KitControl {
public:
    std::map<QString, QString> attributes;
    bool SetAttribute(const QString& name, const QString& value) override
    {
        attributes[name] = value;
        return true;
    }
};
}  // namespace

TEST(WindowStyle, EachAttributeReachesTheKitWindow)
{
    StyledWindow window;
    // Mixes double and single quotes, and has a value with a colon and a comma inside, which must
    // arrive whole.
    ApplyWindowStyle(&window, QStringLiteral("colorText=\"#FF0000\" font=\"face:宋体,size:12\" show='1'"));
    ASSERT_EQ(window.attributes.size(), 3u);
    EXPECT_EQ(window.attributes[QStringLiteral("colorText")], QStringLiteral("#FF0000"));
    EXPECT_EQ(window.attributes[QStringLiteral("font")], QStringLiteral("face:宋体,size:12"));
    EXPECT_EQ(window.attributes[QStringLiteral("show")], QStringLiteral("1"));

    // Texts that do not parse, and windows that take no attributes, are left alone.
    StyledWindow untouched;
    // In order: a quote left open, a value without a name, the same name twice, and a text that
    // closes the element early. In the third, the first attribute is good by itself, yet nothing
    // is applied, because parsing ends before any attribute is set.
    for (const char* text : {"colorText=\"#FF0000", "=\"x\"", "a=\"1\" a=\"2\"", "><evil/"})
        ApplyWindowStyle(&untouched, QString::fromUtf8(text));
    EXPECT_TRUE(untouched.attributes.empty());
    QWidget plain;
    // Neither a widget without the kit interface nor a null window may cause a crash; there is no
    // result to check.
    ApplyWindowStyle(&plain, QStringLiteral("a=\"1\""));
    ApplyWindowStyle(nullptr, QStringLiteral("a=\"1\""));
}

TEST(MemBitmap, FailureIsWrittenToTheLog)
{
    // The program's log writes every level when the configuration asks for a log.
    CSystemSet::GetInstance().Output_Log = 1;
    // The process number keeps runs at the same time from sharing a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("quenta-bitmap-log-" + std::to_string(::getpid()));
    CMyLogFile& log = CMyLogFile::GetInstance();
    // With an empty level mask nothing would be written, so the test is skipped rather than
    // failed.
    if (log.LevelMask() == 0) GTEST_SKIP() << "the program's log was made silent earlier in this process";
    ASSERT_TRUE(log.Init(folder));
    CMemBitmap holder;
    EXPECT_EQ(holder.Ensure(nullptr, 0, 5), -1);
    std::ifstream file(log.FilePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The log is read as UTF-16, two bytes to a unit, and copied into a string of that type so
    // that the Chinese text can be searched for directly.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    // The sizes 0 and 5 passed above appear as 0X5.
    EXPECT_NE(text.find(u"Debug] 创建位图失败，尺寸：0X5"), std::u16string::npos);
    std::filesystem::remove_all(folder);
}
