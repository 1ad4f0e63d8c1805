/*
 * Looks up the plug-in's texts by number in the translation document chosen for the call and falls
 * back to the built-in texts when there is none. The one CLanguage instance holds the loaded
 * document, so a language has to be selected before texts are fetched, or they come out built in.
 * The same process-wide style of storage keeps the product folder name and the printer defaults,
 * which are set first and read later when a page is printed.
 */
#include <VelmoraVcgEx/VcgLanguage.h>

#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/PrintHost.h>

#include <QFile>
#include <QPrinter>
#include <QTranslator>
#include <QtDebug>

#include <algorithm>

namespace {

// Translation documents of the workstation's language indices; empty where the plug-in has no
// language of its own (the selection is then ignored) and for the built-in Chinese.
const char* const kVcgLanguageDocuments[10] = {
    "", "VcgEnglish", "VcgRussian", "", "VcgGerman", "", "VcgItalian", "VcgPortuguese", "VcgPolish", "VcgCzech",
};

// Context of the plug-in's texts in its documents; the source of each text is its id.
constexpr char kVcgTextContext[] = "VelmoraVcgEx";
// Context of the templates' texts; the source is "<template>/<control>".
constexpr char kVcgTemplateContext[] = "VelmoraVcgEx/templates";

VcgPrintDefaults& VcgPrintSettings()
{
    static VcgPrintDefaults settings;
    return settings;
}

}  // namespace

CLanguage& CLanguage::GetInstance()
{
    static CLanguage instance;
    return instance;
}

CLanguage::CLanguage() = default;
CLanguage::~CLanguage() = default;

void CLanguage::SelectLanguage(int index)
{
    if (index == 0) {
        if (SetResourceModule(nullptr)) index_ = 0;
        return;
    }
    // The range test comes first because the index goes straight into the ten-entry table. An
    // ignored index leaves the previous language in force, not the built-in one.
    if (index < 0 || index > 9 || kVcgLanguageDocuments[index][0] == '\0') return;
    const QString name = QString::fromLatin1(kVcgLanguageDocuments[index]);
    // The same language again keeps the document already loaded.
    if (name != document_) LoadLanguageLibrary(name);
    index_ = index;
}

// Takes ownership and destroys the translator held before. Null also clears document_, so that
// after a failed load the same language is tried again; with a new translator the caller sets
// document_ itself.
bool CLanguage::SetResourceModule(std::unique_ptr<QTranslator> translator)
{
    translator_ = std::move(translator);
    if (!translator_) document_.clear();
    return true;
}

bool CLanguage::LoadLanguageLibrary(const QString& name)
{
    // Only the plug-in's own resources by a plain name: a file of that name elsewhere is never read.
    const bool plain = !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_');
    });
    if (!plain) {
        SetResourceModule(nullptr);
        return false;
    }
    // Loaded into a fresh object that replaces the current one only on success. A missing or
    // unreadable document ends in the built-in texts, not in the previous language.
    auto translator = std::make_unique<QTranslator>();
    const QString path = QStringLiteral(":/translator/%1.qm").arg(name);
    if (!QFile::exists(path) || !translator->load(path)) {
        SetResourceModule(nullptr);
        return false;
    }
    SetResourceModule(std::move(translator));
    document_ = name;
    return true;
}

QString CLanguage::GetLanguageName(int index)
{
    return plugin::LanguageName(index);
}

QString CLanguage::Translate(int id) const
{
    // An empty result means "no translation" and makes the caller use the built-in text.
    if (!translator_) return QString();
    return translator_->translate(kVcgTextContext, QByteArray::number(id).constData());
}

QString CLanguage::TranslateTemplate(int templateId, int controlId) const
{
    if (!translator_) return QString();
    // Template 101 and control 1005 give the key "101/1005".
    const QByteArray key = QByteArray::number(templateId) + '/' + QByteArray::number(controlId);
    return translator_->translate(kVcgTemplateContext, key.constData());
}

QString LoadTemplateText(int templateId, int controlId)
{
    const QString translated = CLanguage::GetInstance().TranslateTemplate(templateId, controlId);
    return translated.isEmpty() ? BuiltInTemplateText(templateId, controlId) : translated;
}

QString LoadResString(int id)
{
    const QString translated = CLanguage::GetInstance().Translate(id);
    return translated.isEmpty() ? BuiltInText(id) : translated;
}

QString VcgGainUnit()
{
    return CLanguage::GetInstance().GetLanguageIndex() == 2 ? QStringLiteral("мм/мВ") : QStringLiteral("mm/mV");
}

QString VcgSpeedUnit()
{
    return CLanguage::GetInstance().GetLanguageIndex() == 2 ? QStringLiteral("мм/с") : QStringLiteral("mm/s");
}

QString GetDataFolder(const QString& product)
{
    const auto folder = plugin::ProductFolder(product);
    if (!folder) {
        qWarning().noquote() << "VelmoraVcgEx: product name" << product << "is not one folder name; defaults are used";
        return QString();
    }
    // The closing slash lets callers append a file name directly.
    QString text = QFile::decodeName(folder->string().c_str());
    if (!text.endsWith(QLatin1Char('/'))) text += QLatin1Char('/');
    return text;
}

namespace {
QString& VcgProductFolderSlot()
{
    static QString product;
    return product;
}
}  // namespace

void SetProductFolderName(const QString& product)
{
    VcgProductFolderSlot() = product;
}

QString GetProductFolderName()
{
    return VcgProductFolderSlot();
}

int SetPrinterDefaults(short paperSize, short orientation, short printQuality)
{
    VcgPrintSettings() = VcgPrintDefaults{paperSize, orientation, printQuality};
    return 1;
}

VcgPrintDefaults GetPrinterDefaults()
{
    return VcgPrintSettings();
}

void ApplyPrinterDefaults(QPrinter& printer)
{
    const VcgPrintDefaults& s = VcgPrintSettings();
    // Only orientation 2 passes true. The resolution is set afterwards so that a positive quality,
    // taken as dots per inch, has the last word; zero or less keeps what SetUpPrinter left.
    plugin::SetUpPrinter(printer, s.paperSize, s.orientation == 2);
    if (s.printQuality > 0) printer.setResolution(s.printQuality);
}
