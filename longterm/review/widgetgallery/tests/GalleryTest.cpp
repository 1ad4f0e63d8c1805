// The gallery draws every control sheet with the skin of the current theme; its pictures are
// kept in the build's artefacts (Res3D for theme 0, ResPlain for theme 1) to be looked at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

// File names without ".png" that both theme runs must produce. A control or settings sheet added
// to the gallery is checked here only once its name is in this list; the chart and strip sheets
// have tests of their own.
const QStringList kSheets = {QStringLiteral("CVelmoraBTN"), QStringLiteral("CQorToggleButton"),
                             QStringLiteral("CBmpButton"), QStringLiteral("CXPGroupBox"),
                             QStringLiteral("CVelmoraModalBaseDlg"), QStringLiteral("CVelmoraMessageBox"),
                             QStringLiteral("CVelmoraEdit"), QStringLiteral("CListCtrlCl"),
                             QStringLiteral("CVelmoraListWnd"), QStringLiteral("CVelmoraProCtrl"),
                             QStringLiteral("CVelmoraSplashDlg"), QStringLiteral("CVelmoraPropertySheet"),
                             // the settings dialogs
                             QStringLiteral("CDlgCaseListSetting"), QStringLiteral("CDlgAutoSaveSetting"),
                             QStringLiteral("CDlgSystemSetCustom"), QStringLiteral("CDlgPrecaution"),
                             QStringLiteral("CDlgDoctorMgr"),
                             // the system settings dialog on each of its pages
                             QStringLiteral("CDlgSystemSettingBasic"), QStringLiteral("CDlgSystemSettingAdvance"),
                             QStringLiteral("CDlgSystemSettingMaintain"), QStringLiteral("CDlgGDTSetting")};

// Runs the gallery into `out` with `dataHome` as its data home; returns its exit code.
int RunGallery(const QStringList& arguments, const QString& dataHome, QString* output = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the gallery at the given data home, so it neither reads nor changes the settings of
    // the user running the tests.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(HOLTER_WIDGET_GALLERY), arguments);
    // waitForFinished is false on a timeout and also when the program could not be started, so
    // both give -1.
    if (!process.waitForFinished(120000)) return -1;
    if (output) *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // After a crash exitCode() is not meaningful, so that case is mapped to -1 as well.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Looks at every second pixel in both directions, a quarter of the picture, so the result can be
// lower than the true number of colours. A blank picture gives 1.
int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// An ASSERT in here leaves this function alone: the remaining sheets are skipped, but the calling
// test carries on.
void ExpectSheets(const QString& folder) {
    for (const QString& sheet : kSheets) {
        const QImage image(folder + QLatin1Char('/') + sheet + QStringLiteral(".png"));
        // QImage is null when the file does not exist or cannot be decoded.
        ASSERT_FALSE(image.isNull()) << qPrintable(sheet);
        EXPECT_GT(image.width(), 300) << qPrintable(sheet);
        EXPECT_GT(DistinctColours(image), 20) << qPrintable(sheet);
    }
}

}  // namespace

// Runs the gallery twice with one data home. The first run starts with an empty home and so uses
// the default theme; the ini is then written to choose theme 1 for the second.
TEST(HolterWidgetGallery, DrawsEverySheetInBothThemes) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString shaded = (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/Res3D"));
    const QString plain = (QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/ResPlain"));

    QString output;
    ASSERT_EQ(RunGallery({QStringLiteral("--out"), shaded}, home.path(), &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("/Res3D/"))) << qPrintable(output);
    ExpectSheets(shaded);

    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/TavrinNET")));
    QFile ini(home.path() + QStringLiteral("/TavrinNET/VelmoraEcgLab.ini"));
    // WriteOnly truncates, so whatever ini the first run left is replaced and the theme is the one
    // setting in it.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[GlobeParam]\r\nSoftWareTheme=1\r\n");
    // Closed before the gallery starts, because buffered text would not yet be visible to another
    // process.
    ini.close();
    // The pictures go to a second folder, so the first set is still there for the comparison at
    // the end. RunGallery replaces the contents of output.
    ASSERT_EQ(RunGallery({QStringLiteral("--out"), plain}, home.path(), &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("/ResPlain/"))) << qPrintable(output);
    ExpectSheets(plain);

    // The two skins look different.
    EXPECT_NE(QImage(shaded + QStringLiteral("/CVelmoraBTN.png")), QImage(plain + QStringLiteral("/CVelmoraBTN.png")));
}

// Covers both ways to lack a folder: no arguments, and a trailing --out, which main ignores
// because no value follows it. Both leave the folder empty and give exit code 2.
TEST(HolterWidgetGallery, RefusesAMissingOutputFolderArgument) {
    QTemporaryDir home;
    EXPECT_EQ(RunGallery({}, home.path()), 2);
    EXPECT_EQ(RunGallery({QStringLiteral("--out")}, home.path()), 2);
}

// The tests bring their own main so that a QCoreApplication exists before any of them uses
// QProcess.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
