#pragma once
// Pictures as the printer's raster lines, and the two black-and-white conversions of the picture
// page. Plain functions on QImage, no widgets.
//
// Pictures are kept in QImage::Format_ARGB32 (straight alpha; see LoadPicture). Colours are read
// as stored, whatever their alpha: a fully transparent pixel of RGB 0, 0, 0 is black.
//
// Raster line: a row becomes N bytes, no header, no terminator. Byte i holds the dots 8i..8i+7;
// bit j (value 1 << j) is dot 8i+j, so bit 0 is the leftmost dot of its byte. A dot is 1 (printed)
// only when the pixel is exactly RGB 0, 0, 0; every other colour, and every dot at or beyond the
// picture's right edge, is 0. N is 40 (320 dots) for buffer type 0 and 64 (512 dots) for any
// other type; a limited line is at most as long as the picture's width in bytes rounded up.
// Wider pictures are cut at the right, narrower ones padded with 0 bits.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace fmuPrintImage {

// The progress shown during a conversion or a load (cosmetic). Either part may be empty.
struct Progress {
    std::function<void(int maximum)> start;
    std::function<void(int position)> position;
};

// The longest picture file LoadPicture opens: a BMP file longer than the reader's default
// allocation limit holds a picture the reader refuses anyway.
inline constexpr qint64 kMaxPictureFileSize = qint64(256) << 20;

// Opens a BMP file as a picture in Format_ARGB32. A file that OpenFileForReading refuses raises
// its UserError; one that is no BMP raises UserError with the reader's message; so does a picture
// too large to convert (its 32-bit form would pass the reader's allocation limit).
QImage LoadPicture(const QString& fileName);

// The picture in the form every function below reads (Format_ARGB32, straight alpha).
QImage ToRasterSource(const QImage& picture);

// red + green + blue of a colour (0..765).
int ColorToInt(QRgb color);
// red² + green² + blue² of a pixel (0..195075).
int GetPixelColor(const QImage& picture, int x, int y);
// The mean of GetPixelColor over every pixel (0 for an empty picture).
double GetAvColor(const QImage& picture);

// Bytes of one raster line (see above) for a buffer type, limited or not.
int LineLength(int bufferType, int width, bool limited);
// The raster line of a row (from 0). The picture should be in Format_ARGB32 (ToRasterSource);
// another format is read through a converted copy.
QByteArray GetLineData(const QImage& picture, int row, int bufferType, bool limited);
// The raster lines of every row, each 40 bytes (buffer type 0, not limited), joined in order.
QByteArray GetAllLines(const QImage& picture);

// One block of the 512-buffer load: the limited lines of the rows firstRow..E (rows counted from
// 1 here), joined. When firstRow + rowCount - 1 is below the picture's height, E is that row and
// isLast is false; otherwise E is the last row and isLast is true. count = E - firstRow + 1; the
// result is empty when count <= 0 (a row count of 0 or less).
QByteArray GetBlockData(const QImage& picture, int bufferType, int firstRow, int rowCount, bool& isLast, int& count);

// Black and white by the mean (in place): A is the mean of red² + green² + blue² over the picture;
// a pixel darker than A (A > P) becomes black, every other one white (a pixel exactly at the mean
// turns white). Progress: maximum the width, positions up to width - 1.
void MonochromeImage(QImage& picture, const Progress& progress = {});

// Black and white by the eight neighbours (in place). For x in 1..width-1 and y in 1..height-1,
// read from the picture as it was: on the last column or the last row the pixel becomes white;
// elsewhere, with C = red + green + blue and S the sum of C over its eight neighbours, it becomes
// black when 8·C < S and white otherwise. Row 0 and column 0 are not tested; they go through the
// switch to one bit per pixel (SwitchToOneBit). Progress: maximum twice the width.
void MonochromeImage2(QImage& picture, const Progress& progress = {});

// The switch of a picture to one bit per pixel: a pixel whose grey value (qGray: 11 red,
// 16 green, 5 blue parts of 32) is below 128 becomes black, every other one white; every pixel
// becomes opaque. Black and white pixels stay as they are. No dithering.
void SwitchToOneBit(QImage& picture);

} // namespace fmuPrintImage
