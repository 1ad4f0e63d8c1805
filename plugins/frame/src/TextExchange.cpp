// The text buffers of the plug-in entries.
#include <PluginFrame/TextExchange.h>

#include <SpecialAnalysisPlugins.h>

#include <algorithm>
#include <cstring>

namespace plugin {

namespace {

void TextExchangeWriteBack(char16_t* buffer, const QString& text)
{
    if (!buffer) return;
    // One unit is kept back for the terminator, so the buffer must hold kSpecialTextCapacity
    // units.
    const qsizetype count = std::min<qsizetype>(text.size(), kSpecialTextCapacity - 1);
    qsizetype cut = count;
    // Never leave half of a surrogate pair at the cut.
    if (cut > 0 && cut < text.size() && text[cut - 1].isHighSurrogate()) --cut;
    std::memcpy(buffer, text.utf16(), static_cast<std::size_t>(cut) * sizeof(char16_t));
    buffer[cut] = u'\0';
}

QString TextExchangeReadIn(const char16_t* buffer)
{
    if (!buffer) return {};
    qsizetype length = 0;
    // The capacity test comes first, so a buffer without a terminator is not read past its end.
    while (length < kSpecialTextCapacity && buffer[length] != u'\0')
        ++length;
    return QString::fromUtf16(buffer, length);
}

}  // namespace

// Hands the body copies of both texts and writes them back after it returns, whatever its result.
// If the body throws, the buffers keep their old texts and the caller gets -1, so the exception
// does not leave this entry.
int32_t ExchangeTexts(char16_t* feature, char16_t* diagnosis,
                      const std::function<int(QString& features, QString& conclusion)>& body)
{
    try {
        QString features = TextExchangeReadIn(feature);
        QString conclusion = TextExchangeReadIn(diagnosis);
        const int result = body(features, conclusion);
        TextExchangeWriteBack(feature, features);
        TextExchangeWriteBack(diagnosis, conclusion);
        return result;
    } catch (...) {
        return -1;
    }
}

}  // namespace plugin
