// Named values of the kit: strings, colours and skins by name, images from the resources,
// and the parsers of the layout attribute grammar (integers, colours) for program controls.
//
// A values document ("values:string" -> ":/values/string.xml") holds any of
//   <values>
//     <string name="ver" value="5.0"/>          (or <string name="ver">5.0</string>)
//     <color name="title" value="#3d5a99"/>
//     <skin name="skin_start" src="PNG:png_start" states="2" vertical="0"/>
//   </values>
// A layout text that is "@string/<name>" shows the named string (then translated).
#pragma once

#include <platform/ui/Export.h>

#include <QColor>
#include <QPixmap>
#include <QString>

namespace platform::ui {

// A skin: one picture holding `states` equal frames side by side (or stacked when vertical).
struct PLATFORM_UI_EXPORT Skin {
  QPixmap image;
  int states = 1;
  bool vertical = false;
  // Size of one frame.
  QSize StateSize() const;
  // Frame `index` (clamped to the frames there are); null without an image.
  QPixmap State(int index) const;
};

PLATFORM_UI_EXPORT void SetNamedString(const QString& name, const QString& text);
// The named string, or an empty text when there is none (`found` tells which).
PLATFORM_UI_EXPORT QString NamedString(const QString& name, bool* found = nullptr);
PLATFORM_UI_EXPORT void SetNamedColor(const QString& name, const QColor& color);
// The named colour; invalid when there is none.
PLATFORM_UI_EXPORT QColor NamedColor(const QString& name);
PLATFORM_UI_EXPORT void RegisterSkin(const QString& name, const Skin& skin);
// The named skin, or null. Names are compared exactly.
PLATFORM_UI_EXPORT const Skin* FindSkin(const QString& name);

// Loads a values document into the tables (later entries replace earlier ones of the same
// name). False when it is missing or malformed (nothing is taken from a malformed one).
PLATFORM_UI_EXPORT bool LoadValues(const QString& resourceName);

// An image resource: "PNG:png_start" is ":/png/png_start.png" (type compared without regard to
// case; .png, .jpg, .bmp, .gif and .ico are tried). Null when missing.
PLATFORM_UI_EXPORT QPixmap LoadImageResource(const QString& typedName);

// "@string/<name>" gives the named string (the text itself when the name is unknown); any
// other text is returned as it stands.
PLATFORM_UI_EXPORT QString ResolveText(const QString& text);

// Layout attribute grammar. Integers: decimal or 0x-hexadecimal, optional sign, surrounding
// blanks ignored. Colours: "#rgb", "#rrggbb", "#rrggbbaa" (alpha last), "rgb(r,g,b)",
// "rgba(r,g,b,a)" or a colour name of the values tables; invalid for anything else, the empty
// text included.
PLATFORM_UI_EXPORT int ParseAttributeInt(const QString& text, bool* ok = nullptr);
PLATFORM_UI_EXPORT QColor ParseAttributeColor(const QString& text);

}  // namespace platform::ui
