// The process-wide image lists of the workstation's controls and measuring tools: 30 lists, the
// listed kinds filled on first use from the "PNG" pictures of the image module EcgPrime
// (through the graphics library EcgCanvas), and the drawing of one list image before a text.
#pragma once

#include <GdiTypes.h>

#include <QImage>
#include <QSize>

#include <array>
#include <vector>

namespace platform::ui {
class DeviceContext;
}

namespace workstation {

// An image list: images of one cell size, black (the mask colour) drawn transparent.
class CImageList {
public:
    // Makes the list with its cell size; `initial` and `grow` reserve room. False when already made
    // or the size is not positive.
    bool Create(int cellWidth, int cellHeight, int initial, int grow);
    bool IsCreated() const { return created_; }
    // Adds the cells of a strip (left to right, the strip's width / cell width of them), pixels
    // of `mask` colour transparent. Index of the first added image, -1 when none was added.
    int Add(const QImage& strip, COLORREF mask);
    int GetImageCount() const { return int(images_.size()); }
    QSize CellSize() const { return cell_; }
    // The image (transparent where masked); a null image outside the list.
    QImage Image(int index) const;

private:
    bool created_ = false;
    QSize cell_;
    std::vector<QImage> images_;
};

inline constexpr int kSharedImageListCount = 30;
using CSharedImageLists = std::array<CImageList, kSharedImageListCount>;

// The 30 lists, made on first use and kept until the process ends.
CSharedImageLists& GetSharedImageLists();

// The list of a kind: null for kinds outside 0..29; kinds 14, 15 and 16 share list 14; kinds 0,
// 25, 26, 27, 28 and 29 are filled on first use (bitmaps 146, 147, 148, 145, 142, 150); the
// other kinds are returned as they are (empty unless a caller filled them).
CImageList* GetImageListByType(CSharedImageLists& lists, int type);

// Fills list `index` from bitmap `bitmapId` of EcgPrime with cells of the size given: true at
// once when the list is made already; false (list left empty) when the picture cannot be loaded
// or the index is outside the array.
bool LoadSharedImageList(CSharedImageLists& lists, int index, int bitmapId, int cellWidth, int cellHeight, int count);

// Draws image `index` at the rectangle's left edge, vertically centred (at its top when taller),
// and returns its width + 5 (the gap before a text); 0 for a null or unmade list or an index at
// or past the count; a negative index draws nothing and returns the cell width + 5.
int DrawImageListItem(platform::ui::DeviceContext* dc, const RECT& rect, const CImageList* list, int index);

}  // namespace workstation
