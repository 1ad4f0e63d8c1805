// The two diagnosis texts of a plug-in entry: the caller's zero-terminated UTF-16 buffers of
// kSpecialTextCapacity units (SpecialAnalysisPlugins.h), read in before the dialog runs and
// written back after it, whatever the entry's other arguments are.
#pragma once

#include <QString>

#include <functional>
#include <stdint.h>
#include <uchar.h>

namespace plugin {

// Reads `feature` and `diagnosis` (null: empty; read no further than the buffer), runs `body` on
// the two texts and writes them back, cut to the buffer without splitting a surrogate pair (a
// null buffer is left alone). Returns the body's result; -1, buffers untouched, when it throws.
int32_t ExchangeTexts(char16_t* feature, char16_t* diagnosis,
                      const std::function<int(QString& features, QString& conclusion)>& body);

}  // namespace plugin
