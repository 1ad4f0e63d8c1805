// A language file of the test's own for the long-term windows: written into a temporary folder
// and made the current language, so that a test can tell the texts a window shows apart.
// Header only; the including test links HolterBase and Qt.
#pragma once

#include <HolterBase/LanguageLocale.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace holtertest {

// Writes `fileText` as the language file of language 0 into `folder` and selects it; false when
// the file cannot be written. The folder must outlive the tests.
inline bool UseTestLanguage(const QTemporaryDir& folder, const QString& fileText)
{
    if (!folder.isValid())
        return false;
    QFile file(folder.filePath(QStringLiteral("Chinese.ini")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(fileText.toUtf8());
    file.close();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(folder.path().toStdString());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    return true;
}

}  // namespace holtertest
