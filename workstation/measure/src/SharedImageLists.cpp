// The shared image lists.
#include <WorkstationMeasure/SharedImageLists.h>

#include <WorkstationDrawing/GdiPlusLib.h>
#include <platform/ui/DeviceContext.h>

#include <algorithm>

namespace workstation {
namespace {

// One strip to load: the list it fills, its resource and the cells it is cut into. A type without
// a row gets nothing loaded by GetImageListByType.
struct SListSource {
    int Type, BitmapId, Width, Height, Count;
};
constexpr SListSource kSources[] = {
    {0, 146, 56, 30, 3}, {25, 147, 91, 42, 3}, {26, 148, 64, 34, 4},
    {27, 145, 509, 324, 1}, {28, 142, 32, 32, 1}, {29, 150, 25, 25, 4},
};

}  // namespace

bool CImageList::Create(int cellWidth, int cellHeight, int initial, int grow) {
    // A list is created once; a second call fails and keeps the first cell size.
    if (created_ || cellWidth <= 0 || cellHeight <= 0) return false;
    created_ = true;
    cell_ = QSize(cellWidth, cellHeight);
    images_.reserve(size_t(std::max(initial, 0)) + size_t(std::max(grow, 0)));
    return true;
}

int CImageList::Add(const QImage& strip, COLORREF mask) {
    if (!created_ || strip.isNull()) return -1;
    const int first = GetImageCount();
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask)) & 0xFFFFFF;
    // Only whole cells are cut. With 91-pixel cells a strip of 273 gives cells at x 0, 91 and 182,
    // and a narrower remainder is dropped.
    for (int x = 0; x + cell_.width() <= argb.width(); x += cell_.width()) {
        QImage cell(cell_, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        // A strip lower than the cell leaves the remaining rows transparent; a higher one is cut
        // off.
        const int rows = std::min(cell_.height(), argb.height());
        for (int y = 0; y < rows; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y)) + x;
            auto* to = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int i = 0; i < cell_.width(); ++i) to[i] = (from[i] & 0xFFFFFF) == key ? 0 : from[i];
        }
        images_.push_back(std::move(cell));
    }
    return GetImageCount() > first ? first : -1;
}

QImage CImageList::Image(int index) const {
    return index >= 0 && index < GetImageCount() ? images_[size_t(index)] : QImage();
}

CSharedImageLists& GetSharedImageLists() {
    // Built on the first call and then shared by all callers, so a list loaded by one is ready for
    // the next.
    static CSharedImageLists lists;
    return lists;
}

CImageList* GetImageListByType(CSharedImageLists& lists, int type) {
    if (type < 0 || type >= kSharedImageListCount) return nullptr;
    // Types 15 and 16 share list 14, which has no row in kSources, so nothing is loaded for it
    // here.
    if (type == 15 || type == 16) type = 14;
    for (const SListSource& s : kSources)
        if (s.Type == type) LoadSharedImageList(lists, s.Type, s.BitmapId, s.Width, s.Height, s.Count);
    // The pointer is returned even when loading failed; the list is then not created, and
    // DrawImageListItem returns 0 for it.
    return &lists[size_t(type)];
}

bool LoadSharedImageList(CSharedImageLists& lists, int index, int bitmapId, int cellWidth, int cellHeight, int count) {
    if (index < 0 || index >= kSharedImageListCount) return false;
    CImageList& list = lists[size_t(index)];
    // A loaded list is kept. After a failed resource load the list is still not created, so the
    // next request tries again.
    if (list.IsCreated()) return true;
    IGdiPlus* gdi = GetGdiPlusLib().Object();
    QImage bitmap;
    if (!gdi || gdi->LoadResourceHBitmap("PNG", bitmapId, &bitmap, "EcgPrime.dll") != 0) return false;
    if (!list.Create(cellWidth, cellHeight, count, count)) return false;
    list.Add(bitmap, RGB(0, 0, 0));
    return true;
}

int DrawImageListItem(platform::ui::DeviceContext* dc, const RECT& rect, const CImageList* list, int index) {
    if (!list || !list->IsCreated() || index >= list->GetImageCount()) return 0;
    // A negative index draws nothing but still takes up its place: a list with 56-pixel cells
    // returns 61.
    if (index < 0) return list->CellSize().width() + 5;
    const QImage image = list->Image(index);
    const int h = rect.bottom - rect.top;
    // A lower image is centred, 30 in a height of 40 starting 5 down; a taller one is aligned to
    // the top.
    const int top = image.height() > h ? rect.top : rect.top + (h - image.height()) / 2;
    // Without a usable context the call only measures, and the advance returned is the same.
    if (dc && dc->IsValid()) dc->DrawImage(RECT{rect.left, top, rect.left + image.width(), top + image.height()}, image);
    return image.width() + 5;
}

}  // namespace workstation
