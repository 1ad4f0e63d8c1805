// The kit translator over QTranslator.
#include <platform/ui/Translator.h>

#include <platform/ui/Layout.h>

#include "KitState.h"

#include <QCoreApplication>

#include <platform/TextLookups.h>

#include <iterator>

namespace platform::ui {

using detail::lcKit;
using detail::State;

// Returns false if the document is missing or cannot be loaded, and the translator in use then
// stays installed.
bool InstallTranslator(const QString& resourceName) {
  const QString path = ResolveResource(resourceName, QStringLiteral("translator"), QStringLiteral(".qm"));
  if (path.isEmpty()) {
    qCWarning(lcKit) << "translator document not found:" << resourceName;
    return false;
  }
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(path)) {
    qCWarning(lcKit) << "translator document cannot be loaded:" << path;
    return false;
  }
  // Runs only after the new document has loaded. The old translator is unregistered and destroyed
  // before the new one takes its place.
  RemoveTranslator();
  // Qt does not take ownership, so State keeps the object alive. Without an application object
  // this registration is skipped, yet Translate still works because Lookup asks the kept
  // translator directly.
  if (QCoreApplication::instance()) QCoreApplication::installTranslator(translator.get());
  State().translator = std::move(translator);
  State().translatorName = resourceName;
  return true;
}

void RemoveTranslator() {
  auto& state = State();
  if (state.translator && QCoreApplication::instance()) QCoreApplication::removeTranslator(state.translator.get());
  state.translator.reset();
  state.translatorName.clear();
}

QString InstalledTranslator() { return State().translatorName; }

// The position in the table is the language index, so entries must keep their order: 1 gives
// Lang_English, and 10 is out of range and gives an empty name.
QString TranslatorNameForLanguage(int languageIndex) {
  // Spelled as the documents are named (France, Itanian).
  static const char* const kNames[] = {"Lang_Chinese", "Lang_English", "Lang_Russian",    "Lang_France",
                                       "Lang_German",  "Lang_Spanish", "Lang_Itanian",    "Lang_Portuguese",
                                       "Lang_Polish",  "Lang_Czech"};
  if (languageIndex < 0 || languageIndex >= static_cast<int>(std::size(kNames))) return {};
  return QString::fromLatin1(kNames[languageIndex]);
}

bool InstallLanguageTranslator(int languageIndex) {
  const QString name = TranslatorNameForLanguage(languageIndex);
  return !name.isEmpty() && InstallTranslator(name);
}

namespace {

// An empty result means there is no translator, no source text or no entry for it.
QString Lookup(const QString& source, const QString& context) {
  const auto& translator = State().translator;
  if (!translator || source.isEmpty()) return {};
  const QByteArray ctx = context.toUtf8();
  const QByteArray src = source.toUtf8();
  return translator->translate(ctx.constData(), src.constData());
}

}  // namespace

// True when the text has a CJK character (the sources of the texts are Chinese).
static bool HasChinese(const QString& text) {
  // Tests UTF-16 units: U+4E2D is in the range, U+00E9 is not. Surrogates fall inside it, so
  // characters beyond U+FFFF count as well.
  for (const QChar c : text) {
    if (c.unicode() >= 0x2E80 && c.unicode() <= 0xFFEF) return true;
  }
  return false;
}

// Falls back to the source text, so a caller never gets an empty string for a non-empty source.
QString Translate(const QString& source, const QString& context) {
  const QString translated = Lookup(source, context);
  if (!translated.isEmpty()) return translated;
  // A Chinese source shown untranslated under another language's document is a missing text.
  const QString& name = State().translatorName;
  // Only the end of the name is compared, so a resource name with a leading path is recognised
  // too.
  if (State().translator && !name.endsWith(QLatin1String("Lang_Chinese"), Qt::CaseInsensitive) && HasChinese(source)) {
    platform::ReportMissingText(platform::TextSource::Translator, name.toStdString(),
                                (context.isEmpty() ? source : context + QLatin1Char('/') + source).toStdString());
  }
  return source;
}

// Also true when the translation equals the source, which comparing Translate's result could not
// show. It reports no missing text.
bool HasTranslation(const QString& source, const QString& context) { return !Lookup(source, context).isEmpty(); }

}  // namespace platform::ui
