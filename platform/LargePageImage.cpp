#include "platform/LargePageImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* info)
{
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

}  // namespace

QImage largePageImage(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return {};
    const int bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows of whole 32-bit words, as the toolkit lays out its own images.
    const qsizetype bytesPerLine = ((qsizetype(width) * bitsPerPixel + 31) / 32) * 4;
    const std::size_t length = std::size_t(bytesPerLine) * std::size_t(height);
    if (length < kLargePage)
        return QImage(width, height, format);

    // Mapped with room to start on a large-page boundary; what lies before and after is given back,
    // so the image holds no more memory than its pixels (a partial last page stays in small pages).
    void* reserved = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return QImage(width, height, format);
    const auto base = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t start = (base + kLargePage - 1) & ~(kLargePage - 1);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = (start + length + page - 1) & ~(page - 1);
    if (start > base)
        munmap(reserved, start - base);
    if (base + length + kLargePage > end)
        munmap(reinterpret_cast<void*>(end), base + length + kLargePage - end);
    auto* pixels = reinterpret_cast<uchar*>(start);
    madvise(pixels, length, MADV_HUGEPAGE);  // advice only: without it the image is the same, slower to touch first
    auto* mapping = new Mapping{pixels, end - start};
    QImage image(pixels, width, height, bytesPerLine, format, unmap, mapping);
    if (image.isNull())
        unmap(mapping);
    return image;
}

}  // namespace platform
