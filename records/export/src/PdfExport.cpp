// One-page PDF of a report image, written by the kit's image-page PDF writer.
#include "PdfExport.h"

#include <platform/ui/ImagePdf.h>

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

PdfResult FromKit(platform::ui::ImagePdfResult result)
{
    using K = platform::ui::ImagePdfResult;
    switch (result) {
    case K::Placed: return PdfResult::Placed;
    case K::ImageKindUnknown: return PdfResult::ImageKindUnknown;
    case K::ImageUnreadable: return PdfResult::ImageUnreadable;
    case K::ImageNotDecoded: return PdfResult::ImageNotDecoded;
    case K::NoDocument: return PdfResult::NoDocument;
    case K::NotSaved: return PdfResult::NotSaved;
    case K::NotWritten: return PdfResult::NotWritten;
    }
    return PdfResult::NotSaved;
}

}  // namespace

const char* PdfResultCheck(PdfResult result)
{
    switch (result) {
    case PdfResult::Placed: return "";
    case PdfResult::ImageKindUnknown: return "image kind not BMP, JPEG, GIF, TIFF or PNG";
    case PdfResult::ImageUnreadable: return "image file cannot be read or is empty";
    case PdfResult::ImageNotDecoded: return "image cannot be decoded or placed";
    case PdfResult::NoDocument: return "PDF document or page cannot be made";
    case PdfResult::NotSaved: return "PDF document cannot be produced";
    case PdfResult::NotWritten: return "PDF file cannot be written";
    }
    return "unknown";
}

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
    const PdfResult placed = FromKit(pdf.AddImagePage(imagePath, ImageType(imageKind), width, height, 72));
    if (placed == PdfResult::NoDocument)
        return placed;
    const PdfResult saved = FromKit(pdf.Save(pdfPath));
    return saved == PdfResult::Placed ? placed : saved;
}

}  // namespace ecgrecord
