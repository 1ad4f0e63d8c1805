// File-list parser of the file server's reply.
#include <FileServerList/FileServerList.h>

#include <platform/Text.h>

#include <json/reader.h>
#include <json/value.h>

#include <cstring>
#include <memory>
#include <string>

namespace fileserver {
namespace {

// The text of a string member, converted to UTF-16; other types leave `field` as it is.
void ReadText(const Json::Value& element, const char* key, std::u16string& field) {
    const Json::Value* member = element.find(key, key + std::strlen(key));
    if (member == nullptr || !member->isString()) return;
    const char* begin = nullptr;
    const char* end = nullptr;
    member->getString(&begin, &end);
    // The length comes from the two pointers, not from a terminator, so a text with an embedded
    // NUL is passed on whole.
    field = platform::Utf8ToUtf16(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

}  // namespace

int ParseFileServerList(const char* jsonText, std::vector<tagFileInfo>& files) {
    if (jsonText == nullptr) return 1;
    try {
        // The JSON reader works on UTF-8, so the legacy text is converted before parsing.
        const std::string utf8 = platform::LegacyToUtf8(jsonText);
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(utf8.data(), utf8.data() + utf8.size(), &root, &errors)) return 1;
        const Json::Value* list = root.isObject() ? root.find("fileList", "fileList" + 8) : nullptr;
        if (list == nullptr || !list->isArray()) return 0;
        // Records are gathered apart from the caller's vector, so an exception while an element is
        // converted leaves `files` as it was.
        std::vector<tagFileInfo> added;
        added.reserve(list->size());
        for (const Json::Value& element : *list) {
            tagFileInfo entry;
            // An element that is not an object still yields a record with default fields, so a
            // list of a number and an object adds two. The check also keeps the member lookup away
            // from numbers and texts, which have no members.
            if (element.isObject()) {
                ReadText(element, "filename", entry.filename);
                ReadText(element, "url", entry.url);
                ReadText(element, "md5", entry.md5);
            }
            added.push_back(std::move(entry));
        }
        files.insert(files.end(), added.begin(), added.end());
        return 0;
    } catch (...) {
        // Conversion, parsing and allocation may throw; the caller then gets the same result as
        // for unparsable text.
        return 1;
    }
}

}  // namespace fileserver
