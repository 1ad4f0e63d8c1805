// Animated images (IAnimate): the frames of a GIF or multi-page image with their delays.
#pragma once

#include <IGdiPlus.h>

#include <QImage>

#include <vector>

namespace ecgcanvas {

class CGDIAnimate final : public IAnimate {
public:
    void Release() override;
    int LoadFile(const char* fileName) override;
    int SelectFrame(uint32_t n, int* delay) override;
    uint32_t GetSize() override;

    // The current frame; null without an image.
    const QImage* CurrentFrame() const;

private:
    ~CGDIAnimate() override = default;
    std::vector<QImage> frames_;
    std::vector<int> delays_;  // hundredths of a second
    size_t current_ = 0;
};

}  // namespace ecgcanvas
