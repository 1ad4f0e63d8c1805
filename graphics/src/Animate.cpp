// Animated images: every frame is decoded when the file is loaded (the animations are small).
#include "Animate.h"
#include "DrawBase.h"

#include <QImageReader>

namespace ecgcanvas {

void CGDIAnimate::Release() { delete this; }

int CGDIAnimate::LoadFile(const char* fileName) {
    frames_.clear();
    delays_.clear();
    current_ = 0;
    if (!fileName) return Refuse("LoadFile", kCanvasRefused, "no file name");
    QImageReader reader(QString::fromUtf8(fileName));
    if (!reader.canRead()) return Refuse("LoadFile", kCanvasRefused, "not readable as an image");
    // Frames are read in order; a bound keeps a broken file from looping.
    for (int k = 0; k < 100000; ++k) {
        if (k > 0 && !reader.canRead()) break;
        QImage frame = reader.read();
        if (frame.isNull()) break;
        frames_.push_back(std::move(frame));
        // The delay before the next frame, in milliseconds: the current frame's display time.
        delays_.push_back(std::max(reader.nextImageDelay(), 0) / 10);
        if (reader.imageCount() > 0 && k + 1 >= reader.imageCount()) break;
    }
    if (frames_.empty()) return Refuse("LoadFile", kCanvasRefused, "no frame can be decoded");
    return int(frames_.size());
}

int CGDIAnimate::SelectFrame(uint32_t n, int* delay) {
    if (frames_.empty()) return 0;
    current_ = n % frames_.size();
    if (delay) *delay = delays_[current_];
    return 1;
}

uint32_t CGDIAnimate::GetSize() {
    if (frames_.empty()) return 0;
    const QImage& f = frames_.front();
    return (uint32_t(f.height()) << 16) | (uint32_t(f.width()) & 0xFFFF);
}

const QImage* CGDIAnimate::CurrentFrame() const { return frames_.empty() ? nullptr : &frames_[current_]; }

}  // namespace ecgcanvas
