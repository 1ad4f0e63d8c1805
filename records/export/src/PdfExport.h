// A report image as a one-page PDF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace ecgrecord {

// The page takes the image's size at the image's own resolution (72 dpi when the file states
// none). Kind "IMAGE/BMP", "IMAGE/JPEG", "IMAGE/GIF", "IMAGE/TIFF" or "IMAGE/PNG" (exact).
// 0 the image was placed; -1 otherwise. An image that cannot be loaded still gives a
// finished document of one empty page of the paper size. The file is written through a
// private temporary file beside it; a path that cannot be written gives -1 and no file.
int32_t SaveImageAsPdf(const std::filesystem::path& pdfPath, const std::filesystem::path& imagePath,
                       std::u16string_view imageKind, int32_t paperCode, int32_t orientation);

}  // namespace ecgrecord
