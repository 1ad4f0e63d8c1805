// CVelmoraBmpManage: the skin bitmap loader of the long-term review, and the geometry with which
// the skinned controls cut a bitmap into a left cap, a one-pixel column and a right cap.
//
// Skin folders: two read-only skin sets lie beside the running program (not beside this
// library): "Res3D" for colour theme 0 and "ResPlain" for theme 1. The loader reads the folder of
// the current theme (settings store, read at each load, so a theme change shows at the next
// load); a folder "res" beside the program, when present, is read instead whatever the theme.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/BmpManage.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QImage>
#include <QString>

namespace platform::ui {
class DeviceContext;
}

// Cut types of GetBmpRect and GetRect.
inline constexpr unsigned BMP_CUT_COLUMN = 1;     // the one-pixel column at x = n
inline constexpr unsigned BMP_CUT_RIGHT_CAP = 2;  // the right cap of width n
inline constexpr unsigned BMP_CUT_LEFT_CAP = 3;   // the left cap of width n

class HOLTERWIDGETS_EXPORT CVelmoraBmpManage {
public:
    // Calls Init.
    CVelmoraBmpManage();
    virtual ~CVelmoraBmpManage();

    // Takes the folder of the running program; when it cannot be read the loader keeps the
    // folder it had (none after construction) and every load gives a null bitmap.
    void Init();

    // Loads the skin file `name` ("button_0.bmp"; a "\" in it separates folders) from the skin
    // folder; null when the folder is unknown or the file is missing or unreadable.
    QImage GetBmp(const QString& name) const;
    // The program's bitmap resource `id` (CBmpManage::GetBmp).
    QImage GetBmp(unsigned id) const;
    // The skin folder, with a trailing "/"; empty when the program folder is unknown.
    QString GetBmpPath() const;

    SIZE GetBmpSize(const QImage& bitmap) const;
    // The whole bitmap (0, 0, width, height) cut by `type` (see BMP_CUT_*): left cap
    // right = n; column left = n, right = n + 1; right cap left = width - n; other types whole.
    RECT GetBmpRect(unsigned type, const QImage& bitmap, int n) const;
    // The same cut of a destination rectangle.
    RECT GetRect(unsigned type, const RECT& rc, int n) const;

    // The blits of CBmpManage; nothing for a null bitmap.
    void StretchBmp(platform::ui::DeviceContext& dc, const RECT& dst, const RECT& src, const QImage& bitmap) const;
    void PasteBmp(platform::ui::DeviceContext& dc, const RECT& rect, const QImage& bitmap) const;
    void TransparentBmp(platform::ui::DeviceContext& dc, const RECT& dst, const RECT& src, const QImage& bitmap,
                        COLORREF transparent) const;

    // The skin folder name of a colour theme: "ResPlain" for theme 1, "Res3D" for any other.
    static QString ThemeFolderName(int theme);

private:
    QString m_programFolder;  // with a trailing "/", empty when unknown
    CBmpManage m_blitter;
};
