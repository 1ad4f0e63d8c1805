// Image resources of modules, from Qt resources or the program's res folder.
#include "Resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

namespace ecgcanvas {
namespace {

// The module's short name: "C:\\x\\EcgPrime.dll" and "libEcgPrime.so" give "EcgPrime".
QString ModuleKey(const char* moduleName) {
    if (!moduleName || !moduleName[0]) return QStringLiteral("program");
    QString name = QString::fromUtf8(moduleName);
    // Both separators are searched on every platform, so a Windows path is cut correctly elsewhere
    // too.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0) name = name.mid(slash + 1);
    // The endings are tried in turn on the shortened name: "a.so.dll" loses ".dll" first and then
    // ".so".
    for (const char* ending : {".dll", ".DLL", ".so", ".exe", ".EXE"})
        if (name.endsWith(QLatin1String(ending))) name.chop(qsizetype(strlen(ending)));
    // The length test keeps a module called just "lib" from ending up with an empty name.
    if (name.startsWith(QLatin1String("lib")) && name.size() > 3) name = name.mid(3);
    return name;
}

// Accepts a single path component. A type such as "../x" would otherwise lead the path built in
// LoadResourceBytes out of the module's folder.
bool SafeName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String("..") &&
           name != QLatin1String(".");
}

}  // namespace

QByteArray LoadResourceBytes(const char* resourceType, int resourceId, const char* moduleName) {
    const QString module = ModuleKey(moduleName);
    const QString type = resourceType && resourceType[0] ? QString::fromUtf8(resourceType) : QStringLiteral("BITMAP");
    if (!SafeName(module) || !SafeName(type)) return {};
    const QString tail = module + u'/' + type + u'/' + QString::number(resourceId);
    const QString candidates[] = {QStringLiteral(":/") + tail,
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/res/") + tail};
    for (const QString& path : candidates) {
        QFile file(path);
        // The first candidate that opens wins, so a compiled-in resource hides a file with the
        // same type and id, even when it is empty.
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    return {};
}

QImage LoadResourceBitmap(int resourceId, const char* resourceType, const char* moduleName) {
    const QByteArray bytes = LoadResourceBytes(resourceType, resourceId, moduleName);
    if (bytes.isEmpty()) return {};
    QImage image;
    // Data that cannot be decoded leaves the image null, so callers can test isNull for both kinds
    // of failure.
    image.loadFromData(bytes);
    return image;
}

}  // namespace ecgcanvas
