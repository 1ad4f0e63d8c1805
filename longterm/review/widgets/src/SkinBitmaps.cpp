/*
 * Stores and clears a skinned button's pictures. Load turns a name into a picture and passes it to
 * Set, so both ways in obey the same checks; a null picture keeps the earlier one, and clearing
 * takes Reset.
 */
#include "SkinBitmaps.h"

namespace holterwidgets {

void SkinBitmaps::Set(int state, const QImage& bitmap, int kind) {
    if (bitmap.isNull()) return;
    const bool stateKnown = state >= 0 && state < 4;
    switch (kind) {
    case 0:
        if (stateKnown) backgrounds[size_t(state)] = bitmap;
        break;
    case 1:
        if (stateKnown) icons[size_t(state)] = bitmap;
        break;
    case 2: separator = bitmap; break;
    default: break;
    }
}

void SkinBitmaps::Load(const CVelmoraBmpManage& loader, int state, const QString& name, int kind) {
    Set(state, loader.GetBmp(name), kind);
}

void SkinBitmaps::Reset() {
    for (QImage& picture : backgrounds) picture = QImage();
    for (QImage& picture : icons) picture = QImage();
    separator = QImage();
}

}  // namespace holterwidgets
