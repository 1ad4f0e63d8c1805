// The skin folder is the running program's: a program copied into a folder of its own reads the
// skin beside it ("res" first, else the folder of the current theme).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void WriteTitle(const QString& folder, int width, int height) {
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/title.bmp"), "BMP"));
}

// Copies the probe program into `folder`, runs it there with `dataHome` as its data home and
// returns its two lines: the skin folder and the title's size.
QStringList RunProbeIn(const QString& folder, const QString& dataHome) {
    const QString probe = folder + QStringLiteral("/SkinProbe");
    QFile::remove(probe);
    if (!QFile::copy(QString::fromUtf8(HOLTER_SKIN_PROBE), probe)) return {};
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QString::fromUtf8(QUENTA_BIN_DIR));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());  // not the program's folder
    process.start(probe, {});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

TEST(VelmoraBmpManage, ReadsTheSkinBesideTheRunningProgram) {
    QTemporaryDir program, home;
    ASSERT_TRUE(program.isValid() && home.isValid());
    const QString folder = program.path();
    WriteTitle(folder + QStringLiteral("/Res3D"), 5, 2);
    WriteTitle(folder + QStringLiteral("/ResPlain"), 9, 4);

    // Theme 0 (nothing stored): Res3D.
    EXPECT_EQ(RunProbeIn(folder, home.path()), QStringList({folder + QStringLiteral("/Res3D/"), QStringLiteral("5x2")}));

    // Theme 1 in the lab settings: ResPlain.
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/TavrinNET")));
    QFile ini(home.path() + QStringLiteral("/TavrinNET/VelmoraEcgLab.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[GlobeParam]\r\nSoftWareTheme=1\r\n");
    ini.close();
    EXPECT_EQ(RunProbeIn(folder, home.path()),
              QStringList({folder + QStringLiteral("/ResPlain/"), QStringLiteral("9x4")}));

    // A "res" folder beside the program is read whatever the theme.
    WriteTitle(folder + QStringLiteral("/res"), 7, 3);
    EXPECT_EQ(RunProbeIn(folder, home.path()), QStringList({folder + QStringLiteral("/res/"), QStringLiteral("7x3")}));

    // Pages name a skin file in either letter case: a file stored in another case is found.
    ASSERT_TRUE(QFile::rename(folder + QStringLiteral("/res/title.bmp"), folder + QStringLiteral("/res/Title.BMP")));
    EXPECT_EQ(RunProbeIn(folder, home.path()), QStringList({folder + QStringLiteral("/res/"), QStringLiteral("7x3")}));

    // A skin without the file: no picture.
    QFile::remove(folder + QStringLiteral("/res/Title.BMP"));
    EXPECT_EQ(RunProbeIn(folder, home.path()), QStringList({folder + QStringLiteral("/res/"), QStringLiteral("none")}));
}
