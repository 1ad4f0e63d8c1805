// PDF documents made of image pages (libharu). Each page shows one image file: PNG and JPEG
// files are embedded as they are, BMP, GIF and TIFF are decoded with Qt's image readers and
// embedded as raw RGB. The document is written beside its target and renamed over it.
#pragma once

#include <platform/ui/Export.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform::ui {

// Whether an image page was placed, or which check refused it.
enum class [[nodiscard]] ImagePdfResult {
    Placed,
    ImageKindUnknown,  // not one of the five image kinds
    ImageUnreadable,   // the image file cannot be read or is empty
    ImageNotDecoded,   // the image cannot be decoded or drawn
    NoDocument,        // the PDF document or its page cannot be made
    NotSaved,          // the document cannot be produced
    NotWritten,        // the file cannot be written
};

// The check that refused (for logs); "" for Placed.
PLATFORM_UI_EXPORT const char* ImagePdfCheck(ImagePdfResult result);

// The image kind ("png", "jpg", "bmp", "gif", "tiff") that the file's first bytes announce;
// "" when they announce none of them.
PLATFORM_UI_EXPORT std::string SniffImageKind(const std::filesystem::path& image);

class PLATFORM_UI_EXPORT ImagePdf {
public:
    // A new document with its information entries (UTF-8).
    ImagePdf(const std::string& creator, const std::string& author, const std::string& title);
    ~ImagePdf();
    ImagePdf(const ImagePdf&) = delete;
    ImagePdf& operator=(const ImagePdf&) = delete;

    // Adds a page of width x height points showing the image file of kind `kind` ("png", "jpg",
    // "bmp", "gif" or "tiff"). The page then takes the image's size at the resolution the file
    // states; a file that states none is taken at `fallbackDpi`, or, when that is 0, fills the
    // page as it was given. An image that cannot be placed leaves the page empty at the given
    // size (the result says why).
    ImagePdfResult AddImagePage(const std::filesystem::path& image, const std::string& kind, float width,
                                float height, double fallbackDpi);
    // Writes the document to `target` through a private temporary file beside it and a rename;
    // a target that cannot be written gives NotWritten and no file.
    ImagePdfResult Save(const std::filesystem::path& target);

private:
    struct Doc;
    std::unique_ptr<Doc> doc_;
};

}  // namespace platform::ui
