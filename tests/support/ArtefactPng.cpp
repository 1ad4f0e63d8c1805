/*
 * Turns a QImage into a complete PNG file in memory and then writes it out in one go. The picture
 * is brought to one of three pixel layouts, and its rows pass one at a time through a single zlib
 * stream whose output collects in a vector. That vector becomes one IDAT chunk between the header
 * and end chunks, so the compressed picture is held in memory until the end. The target file is
 * not touched before all of this has succeeded.
 */
#include "ArtefactPng.h"

#include <QSaveFile>

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

namespace artefact {

namespace {

// PNG stores its numbers with the highest byte first, so a width of 1920 (0x780) becomes 00 00 07
// 80 on any machine.
void ArtefactPngPut32(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 24));
    out.push_back(static_cast<unsigned char>(v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// Appends one chunk (length, type, data, CRC of type and data) to `out`.
void ArtefactPngChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t size)
{
    ArtefactPngPut32(out, static_cast<uint32_t>(size));
    // The length field counts only the data, and the CRC leaves the length out, so the start is
    // noted after the length is written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0)
        out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    ArtefactPngPut32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool SavePng(const QImage& picture, const QString& path)
{
    if (picture.isNull())
        return false;
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    const bool alpha = !grey && picture.hasAlphaChannel();
    // Both 32-bit formats can be read as QRgb below. ARGB32 also undoes premultiplied colours,
    // which PNG does not use.
    const QImage image = grey ? picture
                              : picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    const int channels = grey ? 1 : alpha ? 4 : 3;
    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    ArtefactPngPut32(header, static_cast<uint32_t>(w));
    ArtefactPngPut32(header, static_cast<uint32_t>(h));
    // 8 bits a sample; colour type 0 (grey), 2 (RGB) or 6 (RGBA); deflate, no filter, no interlace.
    header.insert(header.end(), {8, static_cast<unsigned char>(grey ? 0 : alpha ? 6 : 2), 0, 0, 0});
    ArtefactPngChunk(file, "IHDR", header.data(), header.size());

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return false;
    // One filter byte and then the samples: a row of 3 RGB pixels takes 10 bytes.
    std::vector<unsigned char> row(1 + static_cast<size_t>(w) * static_cast<size_t>(channels));
    std::array<unsigned char, 1 << 16> buffer{};
    std::vector<unsigned char> data;
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        row[0] = 0;  // filter type None
        if (grey) {
            // Scan lines may be padded at the end, so exactly w bytes are taken from each.
            const uchar* line = image.constScanLine(y);
            std::copy(line, line + w, row.begin() + 1);
        } else {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            unsigned char* o = row.data() + 1;
            for (int x = 0; x < w; ++x) {
                *o++ = static_cast<unsigned char>(qRed(line[x]));
                *o++ = static_cast<unsigned char>(qGreen(line[x]));
                *o++ = static_cast<unsigned char>(qBlue(line[x]));
                if (alpha)
                    *o++ = static_cast<unsigned char>(qAlpha(line[x]));
            }
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        // The last row must finish the stream, or the file would lack the end of its compressed
        // data.
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        // A full output buffer may mean that more is waiting, so deflate runs until it leaves
        // space. Only then has it taken the whole row, whose buffer the next turn overwrites. On
        // the last row the loop also waits for the end of the stream.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&z, flush);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            data.insert(data.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    // Reached after a failed row as well, so zlib's memory is released before the return.
    deflateEnd(&z);
    if (!ok)
        return false;
    ArtefactPngChunk(file, "IDAT", data.data(), data.size());
    ArtefactPngChunk(file, "IEND", nullptr, 0);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size())) !=
        static_cast<qint64>(file.size()))
        return false;
    return out.commit();
}

}  // namespace artefact
