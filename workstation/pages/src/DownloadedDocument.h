// How the pages open a case's downloaded custom file.
#pragma once

#include <filesystem>
#include <functional>

namespace workstation::pages {

// Opens a case's downloaded custom file as a document, never runs it: an existing regular file
// loses its execute bits and goes by its absolute path to the opener (the desktop's handler by
// default). False when the file is missing or cannot be made safe.
using DocumentOpener = std::function<bool(const std::filesystem::path& file)>;
bool OpenDownloadedDocument(const std::filesystem::path& file, const DocumentOpener& open);

}  // namespace workstation::pages
