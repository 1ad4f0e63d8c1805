// Interface language: one translator document per language, compiled into the program's
// resources and installed through the window kit's translator.
#include "WorkstationTexts/LanguageSetting.h"

#include "WorkstationTexts/ResourceNames.h"

#include <platform/ui/Translator.h>

#include <QCoreApplication>

#include <string_view>

CLanguageSetting::CLanguageSetting() = default;
CLanguageSetting::~CLanguageSetting() = default;

CLanguageSetting& CLanguageSetting::GetInstance() {
    static CLanguageSetting instance;
    return instance;
}

QCoreApplication* CLanguageSetting::GetApplication() const {
    return m_application ? m_application : QCoreApplication::instance();
}

QString CLanguageSetting::TranslatorName(int index) {
    if (index < 0 || index >= kLanguageCount) return {};
    return QString::fromLatin1(g_translatorResources[index]);
}

QString CLanguageSetting::TranslatorPath(int index) {
    const QString name = TranslatorName(index);
    if (name.isEmpty()) return {};
    // "translator:Lang_English" lives at ":/translator/Lang_English.qm".
    return QStringLiteral(":/translator/") + name.section(QLatin1Char(':'), 1) + QStringLiteral(".qm");
}

bool CLanguageSetting::ApplyTranslator() {
    // Without a running application there is nothing to translate for.
    QCoreApplication* application = GetApplication();
    if (!application || application != QCoreApplication::instance()) return false;
    const QString name = TranslatorName(m_index);
    if (name.isEmpty()) return false;
    // The kit keeps one document at a time: a new one replaces the old, a missing one keeps it.
    return platform::ui::InstallTranslator(name);
}

QString GetStringResource(const QString& source) { return platform::ui::Translate(source); }
