/*
 * Makes small pictures with known contents and writes them in forms that Qt reads but does not
 * write. The quadrant picture gives each corner its own colour. The GIF and 4-bit BMP writers
 * build the whole file as bytes in memory, low byte first, before opening the target. The EXIF
 * marker edits an existing JPEG by inserting one segment near its start.
 */
#include "tests/support/test_pictures.h"

#include <QFile>
#include <QPainter>
#include <cstring>

namespace corvelle::testing {

// Both arguments must be 0 or 1. The table is indexed by row first, so column 0, row 1 is blue.
QColor QuadrantColour(int column, int row) {
    static const QColor colours[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};
    return colours[row][column];
}

QImage QuadrantImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The right and lower parts take what is left, so odd sizes are covered too: a width of 5
    // gives 2 and 3. Every pixel must be painted, as a new QImage starts uninitialized.
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, halfWidth, halfHeight, QuadrantColour(0, 0));
    painter.fillRect(halfWidth, 0, size.width() - halfWidth, halfHeight, QuadrantColour(1, 0));
    painter.fillRect(0, halfHeight, halfWidth, size.height() - halfHeight, QuadrantColour(0, 1));
    painter.fillRect(halfWidth, halfHeight, size.width() - halfWidth, size.height() - halfHeight,
                     QuadrantColour(1, 1));
    return image;
}

namespace {

// LSB-first bit packing into GIF data sub-blocks.
class GifCodeWriter {
public:
    explicit GifCodeWriter(QByteArray& out) : out_(out) {}
    // Fewer than 8 bits stay behind after each call. Putting 256 and then 5, at 9 bits each,
    // writes 0x00 and keeps one bit set; the 5 goes in above it, giving 0x0B with two bits left.
    void Put(unsigned code, int bits) {
        buffer_ |= code << filled_;
        filled_ += bits;
        while (filled_ >= 8) {
            Byte(static_cast<char>(buffer_ & 0xFF));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    // Call once, after the last code. The leftover bits go out padded with zeros, then the
    // unfinished block, then the zero length that ends the data. An empty block is skipped, since
    // its zero length would end the data early.
    void Finish() {
        if (filled_ > 0) Byte(static_cast<char>(buffer_ & 0xFF));
        if (!block_.isEmpty()) Flush();
        out_.append('\0');
    }

private:
    void Byte(char b) {
        block_.append(b);
        // A block's length is stored in one byte, so 255 is the most it can hold.
        if (block_.size() == 255) Flush();
    }
    void Flush() {
        out_.append(static_cast<char>(block_.size()));
        out_.append(block_);
        block_.clear();
    }
    QByteArray& out_;
    QByteArray block_;
    unsigned buffer_ = 0;
    int filled_ = 0;
};

void Put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Every pixel as a literal 9-bit code, with a clear code often enough that the code size never
// grows: valid for any decoder, if not small.
QByteArray EncodeGif(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QByteArray out("GIF89a");
    Put16(out, image.width());
    Put16(out, image.height());
    out.append(static_cast<char>(0xF7));  // a global table of 256 colours
    out.append('\0');
    out.append('\0');
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < 256; ++i) {
        // The header promises 256 entries, so a shorter table is filled up with black.
        const QRgb rgb = i < table.size() ? table[i] : 0;
        out.append(static_cast<char>(qRed(rgb)));
        out.append(static_cast<char>(qGreen(rgb)));
        out.append(static_cast<char>(qBlue(rgb)));
    }
    out.append(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, image.width());
    Put16(out, image.height());
    out.append('\0');
    out.append(static_cast<char>(8));  // minimum code size
    constexpr unsigned kClear = 256;
    constexpr unsigned kEnd = 257;
    GifCodeWriter codes(out);
    codes.Put(kClear, 9);
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            codes.Put(line[x], 9);
            // A decoder adds an entry for each code after the first since a clear, starting at
            // 258. After 250 pixels the next free entry is 507, still below 512, where codes would
            // grow to 10 bits.
            if (++sinceClear == 250) {
                codes.Put(kClear, 9);
                sinceClear = 0;
            }
        }
    }
    codes.Put(kEnd, 9);
    codes.Finish();
    out.append(';');
    return out;
}

}  // namespace

bool SavePicture(const QImage& image, const QString& path, const char* format) {
    if (std::strcmp(format, "GIF") != 0) return image.save(path, format, 95);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(EncodeGif(image)) >= 0;
}

namespace {

void Put32(QByteArray& out, quint32 value) {
    Put16(out, static_cast<int>(value & 0xFFFF));
    Put16(out, static_cast<int>(value >> 16));
}

}  // namespace

bool SaveFourBitBmp(const QImage& indexed, const QString& path) {
    // Two pixels share a byte and rows are padded to a multiple of 4 bytes: width 5 needs 3 bytes
    // and takes 4, width 9 needs 5 and takes 8.
    const int rowBytes = ((indexed.width() + 1) / 2 + 3) / 4 * 4;
    // File header, info header and 16 palette entries of 4 bytes: the pixels start at byte 118.
    const quint32 offset = 14 + 40 + 16 * 4;
    const quint32 pixels = static_cast<quint32>(rowBytes * indexed.height());
    QByteArray out("BM");
    Put32(out, offset + pixels);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<quint32>(indexed.width()));
    Put32(out, static_cast<quint32>(indexed.height()));  // rows bottom up
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);  // no compression
    Put32(out, pixels);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 16);
    Put32(out, 0);
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 16; ++i) {
        const QRgb rgb = i < table.size() ? table[i] : 0;
        out.append(static_cast<char>(qBlue(rgb)));
        out.append(static_cast<char>(qGreen(rgb)));
        out.append(static_cast<char>(qRed(rgb)));
        out.append('\0');
    }
    for (int y = indexed.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < indexed.width(); ++x) {
            const int index = indexed.pixelIndex(x, y) & 0x0F;
            // The left pixel of a pair takes the high half of the byte: indexes 3 and 10 make
            // 0x3A.
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

bool AddExifOrientation(const QString& jpegPath, int orientation) {
    QFile file(jpegPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.startsWith("\xFF\xD8")) return false;
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, tag 0x0112 SHORT.
    QByteArray exif(
        "\xFF\xE1\x00\x22"
        "Exif\x00\x00"
        "MM\x00\x2A\x00\x00\x00\x08"
        "\x00\x01"
        "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x00\x00\x00"
        "\x00\x00\x00\x00",
        36);
    // The entry's value starts at byte 28 with the high byte first, so a small orientation goes in
    // byte 29.
    exif[29] = static_cast<char>(orientation);
    // The segment goes right after the two-byte start marker, ahead of the segments already there.
    bytes.insert(2, exif);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace corvelle::testing
