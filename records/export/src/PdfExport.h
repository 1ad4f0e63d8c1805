// A report image as a one-page PDF.
#pragma once

#include <platform/ui/ImagePdf.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace ecgrecord {

// Whether the image was placed, and if not, which check refused it (the kit's image-page
// results). The Image… results still wrote the document (one empty page); the others wrote no
// file.
using PdfResult = platform::ui::ImagePdfResult;

// The check that refused (for the log); "" for Placed.
inline const char* PdfResultCheck(PdfResult result)
{
    return platform::ui::ImagePdfCheck(result);
}

// The page takes the image's size at the image's own resolution (72 dpi when the file states
// none). Kind "IMAGE/BMP", "IMAGE/JPEG", "IMAGE/GIF", "IMAGE/TIFF" or "IMAGE/PNG" (exact).
// An image that cannot be loaded still gives a finished document of one empty page of the
// paper size. The file is written through a private temporary file beside it; a path that
// cannot be written gives NotWritten and no file.
PdfResult SaveImageAsPdf(const std::filesystem::path& pdfPath, const std::filesystem::path& imagePath,
                       std::u16string_view imageKind, int32_t paperCode, int32_t orientation);

}  // namespace ecgrecord
