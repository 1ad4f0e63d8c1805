// Font-face table: original faces -> installed families.
#include <platform/ui/FontFaces.h>

#include <QFontDatabase>
#include <QHash>

#include <mutex>

namespace platform::ui {
namespace {

// Candidate families, in order of preference, for each kind of face.
const QStringList kCjkFaces = {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei",
                               "WenQuanYi Zen Hei", "Source Han Sans SC", "Droid Sans Fallback"};
// The order counts: FirstInstalled takes the first family present. The lists are shared by the
// rows of kTable, so a change here affects each face that points to the list.
const QStringList kSansFaces = {"Liberation Sans", "Arimo", "DejaVu Sans", "Noto Sans", "FreeSans"};
const QStringList kSerifFaces = {"Liberation Serif", "Tinos", "DejaVu Serif", "Noto Serif", "FreeSerif"};
const QStringList kMonoFaces = {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "Noto Sans Mono",
                                "FreeMono"};

struct FaceRow {
  const char* face;
  const QStringList* candidates;
};

// Compared without regard to letter case.
const FaceRow kTable[] = {
    {"宋体", &kCjkFaces},         {"SimSun", &kCjkFaces},       {"新宋体", &kCjkFaces},
    {"NSimSun", &kCjkFaces},      {"微软雅黑", &kCjkFaces},     {"Microsoft YaHei", &kCjkFaces},
    {"黑体", &kCjkFaces},         {"SimHei", &kCjkFaces},       {"楷体", &kCjkFaces},
    {"KaiTi", &kCjkFaces},        {"仿宋", &kCjkFaces},         {"FangSong", &kCjkFaces},
    {"Arial", &kSansFaces},       {"Tahoma", &kSansFaces},      {"Verdana", &kSansFaces},
    {"MS Shell Dlg", &kSansFaces}, {"MS Shell Dlg 2", &kSansFaces}, {"MS Sans Serif", &kSansFaces},
    {"Segoe UI", &kSansFaces},    {"Calibri", &kSansFaces},     {"Helvetica", &kSansFaces},
    {"System", &kSansFaces},      {"Times New Roman", &kSerifFaces}, {"Times", &kSerifFaces},
    {"Georgia", &kSerifFaces},    {"Courier New", &kMonoFaces}, {"Courier", &kMonoFaces},
    {"Consolas", &kMonoFaces},    {"Lucida Console", &kMonoFaces}, {"Fixedsys", &kMonoFaces},
};

// Guards gResolved. It is not recursive, so a function holding it must not call ResolveFontFace.
std::mutex gMutex;
QHash<QString, QString>* gResolved = nullptr;  // lower-case face -> family; lives with the process

bool Installed(const QString& family) {
  // Read once, at the first call. Fonts added to the application after that are not found here.
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

QString FirstInstalled(const QStringList& candidates) {
  for (const QString& c : candidates)
    if (Installed(c)) return c;
  return {};
}

// For a face in the table, the face itself is tried first, then its candidates. Without Arial but
// with Liberation Sans, "Arial" gives "Liberation Sans". A face outside the table is returned only
// if installed; otherwise the result is empty.
QString Resolve(const QString& face) {
  for (const FaceRow& row : kTable) {
    if (face.compare(QString::fromUtf8(row.face), Qt::CaseInsensitive) == 0) {
      // A real Arial or SimSun installed here wins over its stand-in.
      if (Installed(face)) return face;
      return FirstInstalled(*row.candidates);
    }
  }
  if (!face.isEmpty() && Installed(face)) return face;
  return {};
}

}  // namespace

QString ResolveFontFace(const QString& face) {
  // Spaces around the name and letter case do not matter, so " Arial " and "ARIAL" share one
  // entry. The stored family keeps the spelling of whichever call came first.
  const QString key = face.trimmed().toLower();
  std::lock_guard lock(gMutex);
  if (!gResolved) gResolved = new QHash<QString, QString>;
  auto it = gResolved->constFind(key);
  if (it != gResolved->constEnd()) return *it;
  QString family = Resolve(face.trimmed());
  // Empty results are stored too, so an unknown face is looked up only once.
  gResolved->insert(key, family);
  return family;
}

// Returns the resolved family followed by a CJK family as fallback for Chinese text. "Arial" may
// give Liberation Sans and Noto Sans CJK SC, while a face already resolved to that CJK family
// gives one entry.
QStringList FontFamiliesFor(const QString& face) {
  const QString family = ResolveFontFace(face);
  if (family.isEmpty()) return {};
  QStringList families{family};
  // Taken only after ResolveFontFace has returned, because that function locks the same mutex and
  // would deadlock.
  std::lock_guard lock(gMutex);
  const QString cjk = FirstInstalled(kCjkFaces);
  if (!cjk.isEmpty() && cjk.compare(family, Qt::CaseInsensitive) != 0) families << cjk;
  return families;
}

// Chosen once per process. When no listed family is installed, the system's general font serves,
// so callers need not handle an empty list of matches.
QString GenericSansSerifFace() {
  static const QString face = [] {
    QString f = FirstInstalled(kSansFaces);
    return f.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : f;
  }();
  return face;
}

}  // namespace platform::ui
