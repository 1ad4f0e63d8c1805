// Image resources of modules. A resource (type, id) of module M is the Qt resource
// ":/M/type/id" (type "BITMAP" when none is given, M "program" for no module), or else the file
// "<program folder>/res/M/type/id". M is the module name without folders and ending.
#pragma once

#include <QByteArray>
#include <QImage>

namespace ecgcanvas {

// The resource's bytes; empty when the module, type or resource is missing or a name is unsafe.
QByteArray LoadResourceBytes(const char* resourceType, int resourceId, const char* moduleName);
// The resource decoded as an image; null when missing or not an image.
QImage LoadResourceBitmap(int resourceId, const char* resourceType, const char* moduleName);

}  // namespace ecgcanvas
