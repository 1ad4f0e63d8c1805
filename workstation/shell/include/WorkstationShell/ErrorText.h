// The interface text of a request result code.
#pragma once

#include <QString>

namespace workstation {

// The text of a result code in the current interface-text language; empty for a code without
// a text.
QString GetErrorText(int code);

}  // namespace workstation
