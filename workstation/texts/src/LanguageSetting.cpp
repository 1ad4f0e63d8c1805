// Interface language: one translator document per language, compiled into the program's
// resources, installed into the application's translator chain.
#include "WorkstationTexts/LanguageSetting.h"

#include "WorkstationTexts/ResourceNames.h"

#include <QCoreApplication>
#include <QTranslator>

#include <string_view>

struct CLanguageSetting::Impl {
    // The translator this object installed, kept alive while it is installed.
    std::unique_ptr<QTranslator> installed;
    QCoreApplication* installedIn = nullptr;
};

CLanguageSetting::CLanguageSetting() : d(std::make_unique<Impl>()) {}

CLanguageSetting::~CLanguageSetting() {
    // At program exit the application may already be gone; only an application that still
    // exists is told to drop the translator.
    if (d->installed && d->installedIn && QCoreApplication::instance() == d->installedIn) {
        QCoreApplication::removeTranslator(d->installed.get());
    }
}

CLanguageSetting& CLanguageSetting::GetInstance() {
    static CLanguageSetting instance;
    return instance;
}

QCoreApplication* CLanguageSetting::GetApplication() const {
    return m_application ? m_application : QCoreApplication::instance();
}

QString CLanguageSetting::TranslatorPath(int index) {
    if (index < 0 || index >= kLanguageCount) return {};
    // "translator:Lang_English" lives at ":/translator/Lang_English.qm".
    const std::string_view resource = g_translatorResources[index];
    const auto colon = resource.find(':');
    const std::string_view name = resource.substr(colon + 1);
    return QStringLiteral(":/translator/") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral(".qm");
}

bool CLanguageSetting::ApplyTranslator() {
    QCoreApplication* application = GetApplication();
    if (!application || application != QCoreApplication::instance()) return false;
    const QString path = TranslatorPath(m_index);
    if (path.isEmpty()) return false;

    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path)) return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;

    // The newest translator answers first; the one installed before is no longer needed.
    if (d->installed && QCoreApplication::instance() == d->installedIn) {
        QCoreApplication::removeTranslator(d->installed.get());
    }
    d->installed = std::move(translator);
    d->installedIn = application;
    return true;
}

QString GetStringResource(const QString& source) {
    const QByteArray utf8 = source.toUtf8();
    return QCoreApplication::translate("", utf8.constData());
}
