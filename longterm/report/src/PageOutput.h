// Saving rendered report pages: one image file per page, or one PDF of page images. Both page
// sets answer their SaveAsImage and SaveAsPDF through these.
#pragma once

#include <string>
#include <vector>

class IGdiPlus;
class QImage;

namespace report_output {

// Image types 0 to 4: ".bmp", ".png", ".jpg", ".gif", ".tiff"; null for another type.
const char* ImageExtension(int type);
const char* ImageMimeType(int type);

// Writes `bitmap` to "<folder>/<title><extension>" with the encoder of `type` through `canvas`:
// into a private temporary file in the folder, then renamed over the target. Creates a missing
// folder (one level). 0 when the file was written; 1 for a null bitmap, an empty folder or title,
// an unknown type, no canvas, or a failed write (an older file of that name is then unchanged).
long SaveAsImage(IGdiPlus* canvas, const QImage& bitmap, const char* folder, const char* title, int type);

// Joins the page images into one PDF at `pdfPath` (UTF-8): page i has the size of image i at the
// image's resolution, or, when the image states none, the paper's page (paper 1: 501 x 709
// points, else A4 595 x 842; orientation i == 2 swaps them). 1 when written; 0 when an image
// cannot be loaded or the file cannot be written, and no file is left.
long SaveAsPDF(const char* pdfPath, const std::vector<std::string>& images, const std::vector<int>& orientations,
               int paper);

}  // namespace report_output
