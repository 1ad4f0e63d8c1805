// Named strings, colours and skins; image resources; the attribute grammar.
#include <platform/ui/Values.h>

#include <platform/ui/Layout.h>

#include "KitState.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>

namespace platform::ui {

using detail::lcKit;

namespace {

// Keeps process-wide tables of named strings, colours and skins, and turns resource files and
// attribute text into the values stored there. LoadValues reads an XML file into a private set of
// tables and merges it into the shared ones only after the whole file has parsed, while the
// setters write to the shared tables directly. The attribute parsers serve that loader and also
// report bad input to their callers. A colour can be given as the name of a stored one, and
// ResolveText follows string references in a similar way.
struct ValueTables {
  QHash<QString, QString> strings;
  QHash<QString, QColor> colors;
  QHash<QString, Skin> skins;
};

// Built on the first call, so code that runs during static initialisation can already store values
// here.
ValueTables& Tables() {
  static ValueTables tables;
  return tables;
}

// Matches the name without regard to case and returns the first hit. A missing attribute and an
// empty one both give an empty string.
QString Attribute(const QXmlStreamAttributes& attributes, QLatin1String name) {
  for (const auto& a : attributes) {
    if (a.name().compare(name, Qt::CaseInsensitive) == 0) return a.value().toString();
  }
  return {};
}

}  // namespace

// The image is a strip of equal cells: 90 x 20 with 3 states laid out horizontally gives 30 x 20.
// A state count below 1 is taken as 1, which also avoids dividing by zero.
QSize Skin::StateSize() const {
  if (image.isNull()) return {};
  const int n = std::max(1, states);
  return vertical ? QSize(image.width(), image.height() / n) : QSize(image.width() / n, image.height());
}

// An index outside the strip is clamped, not refused: with 3 states of 30 pixels, index 5 becomes
// 2 and the copy starts at x = 60.
QPixmap Skin::State(int index) const {
  if (image.isNull()) return {};
  const int n = std::max(1, states);
  const int i = std::clamp(index, 0, n - 1);
  const QSize size = StateSize();
  // A strip with fewer pixels than states divides down to a zero-sized cell. QPixmap::copy takes
  // an empty rectangle to mean the whole image, so this case must return first.
  if (size.isEmpty()) return {};
  return vertical ? image.copy(0, i * size.height(), size.width(), size.height())
                  : image.copy(i * size.width(), 0, size.width(), size.height());
}

void SetNamedString(const QString& name, const QString& text) { Tables().strings.insert(name, text); }

// `found` tells a stored empty string from an unknown name; the returned text is empty for both.
QString NamedString(const QString& name, bool* found) {
  const auto& strings = Tables().strings;
  auto it = strings.constFind(name);
  if (found) *found = it != strings.constEnd();
  return it != strings.constEnd() ? it.value() : QString();
}

void SetNamedColor(const QString& name, const QColor& color) { Tables().colors.insert(name, color); }

QColor NamedColor(const QString& name) { return Tables().colors.value(name); }

void RegisterSkin(const QString& name, const Skin& skin) { Tables().skins.insert(name, skin); }

// The pointer leads into the shared hash. A later RegisterSkin or LoadValues can move or overwrite
// the entry, so copy the Skin if it must last longer than that.
const Skin* FindSkin(const QString& name) {
  const auto& skins = Tables().skins;
  auto it = skins.constFind(name);
  return it != skins.constEnd() ? &it.value() : nullptr;
}

// Every failure returns false before the merge, so the shared tables stay as they were. On success
// a name that already exists takes the new value.
bool LoadValues(const QString& resourceName) {
  const QString path = ResolveResource(resourceName, QStringLiteral("values"), QStringLiteral(".xml"));
  if (path.isEmpty()) {
    qCWarning(lcKit) << "values not found:" << resourceName;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  ValueTables read;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView kind = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString name = Attribute(attributes, QLatin1String("name"));
    // Elements without a name, such as a plain root, are passed over, but the loop still visits
    // their children because it reads the file as one flat run of start tags.
    if (name.isEmpty()) continue;
    if (kind.compare(QLatin1String("string"), Qt::CaseInsensitive) == 0) {
      QString value = Attribute(attributes, QLatin1String("value"));
      // An element without the attribute takes its text content instead. A child element inside
      // that text is a reader error, which makes the whole load fail below.
      if (!attributes.hasAttribute(QLatin1String("value"))) value = xml.readElementText();
      read.strings.insert(name, value);
    } else if (kind.compare(QLatin1String("color"), Qt::CaseInsensitive) == 0) {
      // Colour names are looked up in the shared tables, which at this point hold nothing from the
      // file being read.
      read.colors.insert(name, ParseAttributeColor(Attribute(attributes, QLatin1String("value"))));
    } else if (kind.compare(QLatin1String("skin"), Qt::CaseInsensitive) == 0) {
      Skin skin;
      skin.image = LoadImageResource(Attribute(attributes, QLatin1String("src")));
      bool ok = false;
      const int states = ParseAttributeInt(Attribute(attributes, QLatin1String("states")), &ok);
      // A missing, unreadable, zero or negative count means a single state.
      skin.states = ok && states > 0 ? states : 1;
      skin.vertical = ParseAttributeInt(Attribute(attributes, QLatin1String("vertical"))) != 0;
      // The skin is registered even so. FindSkin then returns it with a null image, for which
      // StateSize and State give empty results.
      if (skin.image.isNull()) qCWarning(lcKit) << "skin image not found:" << name;
      read.skins.insert(name, skin);
    }
  }
  if (xml.hasError()) {
    qCWarning(lcKit) << "values are malformed:" << path << xml.errorString();
    return false;
  }
  auto& tables = Tables();
  for (auto it = read.strings.cbegin(); it != read.strings.cend(); ++it) tables.strings.insert(it.key(), it.value());
  for (auto it = read.colors.cbegin(); it != read.colors.cend(); ++it) tables.colors.insert(it.key(), it.value());
  for (auto it = read.skins.cbegin(); it != read.skins.cend(); ++it) tables.skins.insert(it.key(), it.value());
  return true;
}

// Tries the extensions in this order. A file that is found but cannot be decoded does not end the
// search; the next extension gets its turn.
QPixmap LoadImageResource(const QString& typedName) {
  static const char* const kExtensions[] = {".png", ".jpg", ".bmp", ".gif", ".ico", ""};
  for (const char* ext : kExtensions) {
    const QString path = ResolveResource(typedName, QStringLiteral("png"), QString::fromLatin1(ext));
    if (path.isEmpty()) continue;
    QPixmap pixmap(path);
    if (!pixmap.isNull()) return pixmap;
  }
  return {};
}

// An unknown reference comes back unchanged, so "@string/title" itself is returned when no "title"
// is stored. The value found is not resolved a second time.
QString ResolveText(const QString& text) {
  static const QLatin1String kPrefix("@string/");
  if (!text.startsWith(kPrefix)) return text;
  bool found = false;
  const QString value = NamedString(text.mid(kPrefix.size()), &found);
  return found ? value : text;
}

// The sign is taken off before the base is chosen, so "-0x10" gives -16. Failure returns 0, and
// only `ok` tells that from a real zero.
int ParseAttributeInt(const QString& text, bool* ok) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negative = t.startsWith(QLatin1Char('-'));
    t = t.mid(1);
  }
  bool good = false;
  qlonglong value = 0;
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    value = t.mid(2).toLongLong(&good, 16);
  } else {
    value = t.toLongLong(&good, 10);
  }
  if (good) {
    if (negative) value = -value;
    // Parsing in 64 bits lets -2147483648 through, although its digits alone exceed INT_MAX, and
    // makes 0xFFFFFFFF (4294967295) fail instead of wrapping to -1.
    good = value >= INT_MIN && value <= INT_MAX;
  }
  if (ok) *ok = good;
  return good ? static_cast<int>(value) : 0;
}

QColor ParseAttributeColor(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  if (t.startsWith(QLatin1Char('#'))) {
    const QString hex = t.mid(1);
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    if (!ok) return {};
    switch (hex.size()) {
      // Multiplying by 17 doubles the hex digit: A is 10, and 10 * 17 = 170 = AA.
      case 3: return QColor(((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17, (v & 0xF) * 17);
      case 6: return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
      // Alpha comes first: #80FF0000 is red with alpha 128.
      case 8: return QColor((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
      default: return {};
    }
  }
  static const QRegularExpression rgb(
      QStringLiteral(R"(^rgba?\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*(?:,\s*(\d{1,3})\s*)?\)$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = rgb.match(t);
  if (m.hasMatch()) {
    const bool hasAlpha = t.startsWith(QLatin1String("rgba"), Qt::CaseInsensitive);
    // rgb takes exactly three numbers and rgba exactly four; any other pairing is an invalid
    // colour. Alpha runs from 0 to 255 like the other parts.
    if (hasAlpha != (m.capturedView(4).size() > 0)) return {};
    int parts[4] = {0, 0, 0, 255};
    for (int i = 0; i < (hasAlpha ? 4 : 3); ++i) {
      parts[i] = m.capturedView(i + 1).toInt();
      if (parts[i] > 255) return {};
    }
    return QColor(parts[0], parts[1], parts[2], parts[3]);
  }
  // Text in neither notation is taken as a colour name; an unknown one gives an invalid QColor.
  return NamedColor(t);
}

}  // namespace platform::ui
