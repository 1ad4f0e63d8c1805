// The HRT plug-in's services from the built library with its shipped files in the program
// folder: the data folder and image paths, the texts reaching an empty data folder in every
// language, the 99-character cut, and the patient fields. Each test program runs in a private
// home, so the data folder starts empty.
#include <VelmoraHRT/PublicBase.h>

#include <platform/Folders.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

#include <ArtefactPng.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const QString kHrtProduct = QStringLiteral("TavrinNET");

fs::path HrtDataFolder() { return fs::path(CPublicBase::GetDataFolder(kHrtProduct).toStdString()); }

void WriteHrtFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Starts every test from a data folder without the plug-in's files.
class HrtServices : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ignored;
        fs::remove_all(HrtDataFolder(), ignored);
    }
};

TEST_F(HrtServices, DataFolderIsTheProductFolderAndRefusesOtherPaths) {
    const QString folder = CPublicBase::GetDataFolder(kHrtProduct);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/TavrinNET/"))) << folder.toStdString();
    EXPECT_EQ(fs::weakly_canonical(folder.toStdString()), fs::weakly_canonical(platform::DataFolder()));
    EXPECT_EQ(CPublicBase::GetImagePath(kHrtProduct, QStringLiteral("CheckIn.bmp")), folder + "Images/CheckIn.bmp");
    for (const char* bad : {"", "..", ".", "a/b", "../TavrinNET", "TavrinNET\\..", "a\\b"}) {
        EXPECT_TRUE(CPublicBase::GetDataFolder(QString::fromUtf8(bad)).isEmpty()) << bad;
        EXPECT_TRUE(CPublicBase::GetImagePath(QString::fromUtf8(bad), QStringLiteral("Close.bmp")).isEmpty()) << bad;
    }
    // A refused product reads nothing, not even the shipped texts.
    CPublicBase::LoadTexts(QStringLiteral("../TavrinNET"), QStringLiteral("English"));
    for (int id = 0; id < kHrtTextCount; ++id) EXPECT_TRUE(CPublicBase::GetText(id).isEmpty()) << id;
    EXPECT_EQ(CPublicBase::GetPrintPaper(), 9);
}

// The shipped texts reach an empty data folder: every key in every language, the Chinese
// captions as the dialog template has them, and the button images beside them.
TEST_F(HrtServices, ShippedTextsAndImagesServeAnEmptyDataFolder) {
    const char* const languages[] = {"Chinese", "English", "German", "Italian",
                                     "Polish", "Russian", "Portuguese", "Czech"};
    for (const char* language : languages) {
        CPublicBase::LoadTexts(kHrtProduct, QString::fromUtf8(language));
        for (int id = 0; id < kHrtTextCount; ++id) {
            EXPECT_FALSE(CPublicBase::GetText(id).isEmpty()) << language << " text " << id;
            EXPECT_LE(CPublicBase::GetText(id).size(), kHrtTextMaxLength) << language << " text " << id;
        }
    }
    EXPECT_EQ(CPublicBase::GetText(kHrtTextOk), QStringLiteral("OK"));  // Czech, the last loaded
    CPublicBase::LoadTexts(kHrtProduct, QStringLiteral("Chinese"));
    const struct {
        int id;
        const char* text;
    } template_[] = {
        {kHrtTextResult, "心率震荡计算结果:"}, {kHrtTextRiskIndex, "危险指数:"}, {kHrtTextAvgHR, "平均心率 > 75bpm"},
        {kHrtTextInfarction, "心梗史"},          {kHrtTextLvef, "LVEF(左心室射血指数) < 30%"},
        {kHrtTextSingleMode, "单个模式"},        {kHrtTextMeanMode, "平均模式"},
        {kHrtTextPrintView, "打印预览"},         {kHrtTextPrint, "打印"},
    };
    for (const auto& t : template_) EXPECT_EQ(CPublicBase::GetText(t.id), QString::fromUtf8(t.text)) << t.id;
    EXPECT_EQ(CPublicBase::GetMean(), QString::fromUtf8("平均值"));
    EXPECT_EQ(CPublicBase::GetNoFileMessage(), CPublicBase::GetText(kHrtTextNoFile));
    // A language without a section gives empty texts, not another language's.
    CPublicBase::LoadTexts(kHrtProduct, QStringLiteral("Spanish"));
    EXPECT_TRUE(CPublicBase::GetWindowTitle().isEmpty());

    const fs::path folder = HrtDataFolder();
    EXPECT_TRUE(fs::exists(folder / "HRTAnanlysis.ini"));
    const struct {
        const char* file;
        QSize size;
    } images[] = {{"Close.bmp", {47, 27}}, {"CheckIn.bmp", {20, 20}}, {"CheckOut.bmp", {20, 20}}};
    for (const auto& image : images) {
        const QImage picture(CPublicBase::GetImagePath(kHrtProduct, QString::fromUtf8(image.file)));
        ASSERT_FALSE(picture.isNull()) << image.file;
        EXPECT_EQ(picture.size(), image.size) << image.file;
        EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0)) << image.file;  // the transparent colour
        int marked = 0;  // the drawing itself is not transparent
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) marked += picture.pixelColor(x, y) != QColor(255, 0, 0);
        EXPECT_GT(marked, picture.width() * picture.height() / 3) << image.file;
        QDir().mkpath(QString(QUENTA_ARTEFACTS_DIR));
        artefact::SavePng(picture, QString(QUENTA_ARTEFACTS_DIR) + "/" + QString::fromUtf8(image.file).replace(".bmp", ".png"));
    }
    // CheckIn and CheckOut differ (the filled and the empty mark).
    EXPECT_NE(QImage(CPublicBase::GetImagePath(kHrtProduct, QStringLiteral("CheckIn.bmp"))),
              QImage(CPublicBase::GetImagePath(kHrtProduct, QStringLiteral("CheckOut.bmp"))));
}

TEST_F(HrtServices, TheDataFoldersOwnFilesWinAndTextsAreCutTo99Characters) {
    const fs::path folder = HrtDataFolder();
    const std::string longText(150, 'x');
    WriteHrtFile(folder / "HRTAnanlysis.ini",
                 "[English]\nCstring_WindowTitle=Our title\nCstring_Note=" + longText + "\n");
    WriteHrtFile(folder / "SystemSet.ini", "[System]\nHospitalName=" + std::string(150, 'h') + "\nECGPrintPaper=8\n");
    CPublicBase::LoadTexts(kHrtProduct, QStringLiteral("English"));
    EXPECT_EQ(CPublicBase::GetWindowTitle(), QStringLiteral("Our title"));   // not replaced by the shipped file
    EXPECT_EQ(CPublicBase::GetNote(), QString(99, QLatin1Char('x')));      // 150 cut to 99
    EXPECT_EQ(CPublicBase::GetHospitalName(), QString(99, QLatin1Char('h')));
    EXPECT_EQ(CPublicBase::GetPrintPaper(), 8);
    EXPECT_TRUE(CPublicBase::GetReportTitle().isEmpty());  // a missing key
    EXPECT_TRUE(CPublicBase::GetText(kHrtTextCount).isEmpty());
    EXPECT_TRUE(CPublicBase::GetText(-1).isEmpty());
    // The images still came from the program folder.
    EXPECT_TRUE(fs::exists(folder / "Images" / "Close.bmp"));
}

TEST_F(HrtServices, PatientFieldsAreLabelColonValue) {
    CPublicBase::LoadTexts(kHrtProduct, QStringLiteral("Chinese"));
    auto record = std::make_unique<ECGRECORD>();
    std::memset(record.get(), 0, sizeof(ECGRECORD));
    std::memcpy(record->patientName, "\xD5\xC5\xC8\xFD", 4);  // 张三 in the legacy code page
    std::memcpy(record->recordNumber, "R-0815", 6);
    std::memset(record->texts.bedNo, '7', sizeof record->texts.bedNo);  // fills its field, no terminating zero
    std::memcpy(record->texts.adviceDept, "Cardiology", 10);
    std::memcpy(record->texts.hospitalizedNo, "H12", 3);
    std::memcpy(record->texts.outpatientNo, "C34", 3);
    record->age = 45;
    record->ageUnit = 'Y';
    record->examDate = 2016u << 16 | 8u << 8 | 18u;
    record->examTime = 1u << 16 | 45u << 8 | 35u;
    struct Case {
        QString got;
        const char* expected;
    };
    record->sex = 2;
    const QString sexNone = CPublicBase::FormatSex(*record);
    record->sex = 0;
    const QString sexFemale = CPublicBase::FormatSex(*record);
    record->sex = 1;
    const Case cases[] = {
        {sexNone, "性别:"},
        {sexFemale, "性别:女"},
        {CPublicBase::FormatSex(*record), "性别:男"},
        {CPublicBase::FormatAge(*record), "年龄:45Y"},
        {CPublicBase::FormatCheckTime(*record), "检查时间:2016-08-18 01:45:35"},
        {CPublicBase::FormatName(*record), "姓名:张三"},
        {CPublicBase::FormatRecordNumber(*record), "记录号:R-0815"},
        {CPublicBase::FormatBedNumber(*record), "床号:7777777777777777"},
        {CPublicBase::FormatApplySection(*record), "申请科室:Cardiology"},
        {CPublicBase::FormatHospitalNumber(*record), "住院号:H12"},
        {CPublicBase::FormatClinicalNumber(*record), "门诊号:C34"},
        {CPublicBase::FormatDate(record->examDate), "2016-08-18"},
        {CPublicBase::FormatTime(record->examTime), " 01:45:35"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
    record->ageUnit = 0;
    EXPECT_EQ(CPublicBase::FormatAge(*record), QString::fromUtf8("年龄:45"));
    const QRegularExpression printTime(QString::fromUtf8("^打印时间:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    EXPECT_TRUE(printTime.match(CPublicBase::FormatPrintTime()).hasMatch()) << CPublicBase::FormatPrintTime().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
