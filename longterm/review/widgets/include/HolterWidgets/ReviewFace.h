// The one face of the long-term review's texts. The pages ask the platform for an installed
// stand-in of it (platform::ui::FontFamiliesFor) where the face itself is missing.
#pragma once

#include <QString>

namespace holterwidgets {

inline const QString& ReviewFace()
{
    static const QString face = QStringLiteral("微软雅黑");
    return face;
}

}  // namespace holterwidgets
