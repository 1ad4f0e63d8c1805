// One-page PDF of a report image, written by the kit's image-page PDF writer.
#include "PdfExport.h"

#include <string>
#include <utility>

namespace ecgrecord {

namespace {

constexpr const char* kCreator = "RIV AzezUrezudi";
constexpr const char* kAuthor = "Velmora";
constexpr const char* kTitle = "Pellor";

std::string ImageType(std::u16string_view kind)
{
    if (kind == u"IMAGE/BMP")
        return "bmp";
    if (kind == u"IMAGE/JPEG")
        return "jpg";
    if (kind == u"IMAGE/GIF")
        return "gif";
    if (kind == u"IMAGE/TIFF")
        return "tiff";
    if (kind == u"IMAGE/PNG")
        return "png";
    return {};
}

}  // namespace

PdfResult SaveImageAsPdf(const std::filesystem::path& pdfPath, const std::filesystem::path& imagePath,
                         std::u16string_view imageKind, int32_t paperCode, int32_t orientation)
{
    float width = 595, height = 842;
    if (paperCode == 9 && orientation != 0)
        std::swap(width, height);
    else if (paperCode == 13) {
        width = orientation == 0 ? 709 : 501;
        height = orientation == 0 ? 501 : 709;
    }
    platform::ui::ImagePdf pdf(kCreator, kAuthor, kTitle);
    // An image without a stated resolution is taken at 72 dpi (one point a pixel).
    const PdfResult placed = pdf.AddImagePage(imagePath, ImageType(imageKind), width, height, 72);
    if (placed == PdfResult::NoDocument)
        return placed;
    const PdfResult saved = pdf.Save(pdfPath);
    return saved == PdfResult::Placed ? placed : saved;
}

}  // namespace ecgrecord
