// The font-face table: the faces the original program named (宋体, 微软雅黑, Arial, Times New
// Roman, MS Shell Dlg, …) mapped to faces installed here, in one place.
#pragma once

#include <platform/ui/Export.h>

#include <QString>
#include <QStringList>

class QFont;

namespace platform::ui {

// The installed family that stands for `face`: the face itself when it is installed, else the
// first installed family of its row in the table (a CJK face for the Chinese faces, a sans face
// for Arial and the dialog faces, a serif face for Times, a fixed face for Courier). Empty when
// the face is neither installed nor in the table, or no family of its row is installed.
PLATFORM_UI_EXPORT QString ResolveFontFace(const QString& face);

// Families to set on a QFont for `face`: the resolved family first, then an installed CJK family
// so that Chinese text in a Latin face still shows. Empty when the face is unknown.
PLATFORM_UI_EXPORT QStringList FontFamiliesFor(const QString& face);

// The installed family used for the generic sans-serif face.
PLATFORM_UI_EXPORT QString GenericSansSerifFace();

}  // namespace platform::ui
