// The pictures of a skinned button: a background and an icon per state (0..3) and a separator,
// loaded by name through the skin loader. Shared by the push and the toggle button.
#pragma once

#include <HolterWidgets/VelmoraBmpManage.h>

#include <QImage>
#include <QString>

#include <array>

namespace holterwidgets {

struct SkinBitmaps {
    std::array<QImage, 4> backgrounds;
    std::array<QImage, 4> icons;
    QImage separator;

    // Kind 0 background of `state`, 1 icon of `state`, 2 separator. A null picture, a state
    // outside 0..3 (kinds 0 and 1) or another kind changes nothing.
    void Set(int state, const QImage& bitmap, int kind);
    void Load(const CVelmoraBmpManage& loader, int state, const QString& name, int kind);
    void Reset();
};

}  // namespace holterwidgets
