// Runs the gallery offscreen with a fresh data home, writing its pictures into a folder.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace gallerytest {

// The gallery's exit code (-1 when it did not finish within two minutes); its error output in
// *errors.
inline int RunGalleryInto(const QString& out, QString* errors)
{
    QTemporaryDir home;
    if (!home.isValid())
        return -1;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(HOLTER_WIDGET_GALLERY), {QStringLiteral("--out"), out});
    if (!process.waitForFinished(120000))
        return -1;
    if (errors != nullptr)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitCode();
}

}  // namespace gallerytest
