#include "tester/pages/status-print/raster_conversion.h"

#include "common/errors.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fmuPrintImage {

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

inline int red(QRgb c) { return int((c >> 16) & 0xFF); }
inline int green(QRgb c) { return int((c >> 8) & 0xFF); }
inline int blue(QRgb c) { return int(c & 0xFF); }
inline uint32_t squares(QRgb c)
{
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r * r + g * g + b * b;
}

// A picture the functions read as it is (no picture has no pixels to convert).
bool readableDirectly(const QImage& picture)
{
    return picture.isNull() || picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32;
}

const QRgb* row(const QImage& picture, int y) { return reinterpret_cast<const QRgb*>(picture.constScanLine(y)); }
QRgb* row(QImage& picture, int y) { return reinterpret_cast<QRgb*>(picture.scanLine(y)); }

// Progress reported row by row on a scale of `maximum`, only when the shown position changes.
class RowProgress {
public:
    RowProgress(const Progress& p, int maximum, int rows) : p_(p), maximum_(maximum), rows_(rows) {}
    void rowDone(int rowsDone)
    {
        if (!p_.position || rows_ <= 0)
            return;
        const int pos = std::max(0, int(int64_t(rowsDone) * maximum_ / rows_) - 1);
        if (pos != last_) {
            last_ = pos;
            p_.position(pos);
        }
    }

private:
    const Progress& p_;
    int maximum_, rows_;
    int last_ = -1;
};

void startProgress(const Progress& p, int maximum)
{
    if (p.start)
        p.start(maximum);
}

// The raster line of a row into out (n bytes, zeroed by the caller).
void packRow(const QRgb* px, int width, char* out, int n)
{
    const int w = std::min(width, n * 8);
    for (int x = 0; x < w; ++x)
        if ((px[x] & 0x00FFFFFFu) == 0)
            out[x >> 3] = char(uint8_t(out[x >> 3]) | (1u << (x & 7)));
}

// Black when the condition holds, else white, without a branch (the colours of a photograph
// make a branch unpredictable).
inline QRgb blackOrWhite(bool black) { return kWhite ^ ((0u - uint32_t(black)) & 0x00FFFFFFu); }

inline QRgb oneBit(QRgb c) { return qGray(c) < 128 ? kBlack : kWhite; }

// ---- Row kernels of the two conversions: four or eight pixels at a time with SSE2 (every x86-64
// processor has it), the rest of the row one by one. Both give the same numbers.

#if defined(__SSE2__)
// red² + green² + blue² of four pixels as four 32-bit numbers (alpha ignored).
inline __m128i squares4(__m128i px)
{
    const __m128i rgb = _mm_and_si128(px, _mm_set1_epi32(0x00FFFFFF));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(rgb, zero);             // b g r 0 of pixels 0 and 1, 16 bits each
    const __m128i hi = _mm_unpackhi_epi8(rgb, zero);             // of pixels 2 and 3
    const __m128 mlo = _mm_castsi128_ps(_mm_madd_epi16(lo, lo)); // b²+g², r² per pixel
    const __m128 mhi = _mm_castsi128_ps(_mm_madd_epi16(hi, hi));
    const __m128i first = _mm_castps_si128(_mm_shuffle_ps(mlo, mhi, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i second = _mm_castps_si128(_mm_shuffle_ps(mlo, mhi, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_add_epi32(first, second);
}

// White where the mask is 0, black where it is all ones.
inline __m128i blackOrWhite4(__m128i blackMask)
{
    return _mm_xor_si128(_mm_set1_epi32(int32_t(kWhite)), _mm_and_si128(blackMask, _mm_set1_epi32(0x00FFFFFF)));
}
#endif

uint64_t sumOfSquares(const QRgb* px, int w)
{
    uint64_t sum = 0;
    int x = 0;
#if defined(__SSE2__)
    // A lane takes at most 195075 per step: 4096 steps stay below 2^31.
    while (x + 4 <= w) {
        __m128i acc = _mm_setzero_si128();
        for (int steps = 0; steps < 4096 && x + 4 <= w; ++steps, x += 4)
            acc = _mm_add_epi32(acc, squares4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x))));
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
        sum += uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    }
#endif
    for (; x < w; ++x)
        sum += squares(px[x]);
    return sum;
}

// Black where red² + green² + blue² is below the threshold, white elsewhere.
void thresholdRow(QRgb* px, int w, uint32_t threshold)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i t = _mm_set1_epi32(int32_t(threshold));
    for (; x + 4 <= w; x += 4) {
        auto* p = reinterpret_cast<__m128i*>(px + x);
        _mm_storeu_si128(p, blackOrWhite4(_mm_cmplt_epi32(squares4(_mm_loadu_si128(p)), t)));
    }
#endif
    for (; x < w; ++x)
        px[x] = blackOrWhite(squares(px[x]) < threshold);
}

// C = red + green + blue of every pixel of a row.
void colourSums(const QRgb* px, int w, uint16_t* out)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i byte = _mm_set1_epi32(0xFF);
    const auto c4 = [&](__m128i v) {
        return _mm_add_epi32(_mm_add_epi32(_mm_and_si128(v, byte), _mm_and_si128(_mm_srli_epi32(v, 8), byte)),
                             _mm_and_si128(_mm_srli_epi32(v, 16), byte));
    };
    for (; x + 8 <= w; x += 8) {
        const __m128i a = c4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x)));
        const __m128i b = c4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x + 4)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packs_epi32(a, b)); // at most 765
    }
#endif
    for (; x < w; ++x)
        out[x] = uint16_t(ColorToInt(px[x]));
}

// The C of three rows added column by column (at most 2295).
void columnSums(const uint16_t* a, const uint16_t* b, const uint16_t* c, uint16_t* out, int w)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 8 <= w; x += 8) {
        const auto load = [x](const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)); };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_add_epi16(_mm_add_epi16(load(a), load(b)), load(c)));
    }
#endif
    for (; x < w; ++x)
        out[x] = uint16_t(a[x] + b[x] + c[x]);
}

// Pixels 1..w-2 of a row: black when 8·C < S, with S the three column sums around the pixel less
// its own C (every number below 2^15).
void neighbourRow(QRgb* px, const uint16_t* here, const uint16_t* columns, int w)
{
    int x = 1;
#if defined(__SSE2__)
    for (; x + 8 <= w - 1; x += 8) {
        const auto load = [](const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i c = load(here + x);
        const __m128i s = _mm_sub_epi16(
            _mm_add_epi16(_mm_add_epi16(load(columns + x - 1), load(columns + x)), load(columns + x + 1)), c);
        const __m128i black = _mm_cmplt_epi16(_mm_slli_epi16(c, 3), s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), blackOrWhite4(_mm_unpacklo_epi16(black, black)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x + 4), blackOrWhite4(_mm_unpackhi_epi16(black, black)));
    }
#endif
    for (; x < w - 1; ++x) {
        const int s = columns[x - 1] + columns[x] + columns[x + 1] - here[x];
        px[x] = blackOrWhite(8 * here[x] < s);
    }
}

} // namespace

QImage LoadPicture(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    const int64_t limit = int64_t(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limit > 0 && int64_t(size.width()) * size.height() * 4 > limit)
        throw UserError(QStringLiteral("Изображение отклонено: оно превышает текущий предел выделения памяти (%1 МБ)")
                            .arg(QImageReader::allocationLimit()));
    QImage picture;
    if (!reader.read(&picture))
        throw UserError(reader.errorString());
    return ToRasterSource(picture);
}

QImage ToRasterSource(const QImage& picture)
{
    if (picture.isNull() || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(QImage::Format_ARGB32);
}

int ColorToInt(QRgb color) { return red(color) + green(color) + blue(color); }

int GetPixelColor(const QImage& picture, int x, int y) { return int(squares(picture.pixel(x, y))); }

double GetAvColor(const QImage& picture)
{
    if (picture.isNull())
        return 0.0;
    if (!readableDirectly(picture))
        return GetAvColor(ToRasterSource(picture));
    const int w = picture.width(), h = picture.height();
    uint64_t sum = 0;
    for (int y = 0; y < h; ++y)
        sum += sumOfSquares(row(picture, y), w);
    return double(sum) / (double(w) * double(h));
}

int LineLength(int bufferType, int width, bool limited)
{
    const int n = bufferType == 0 ? 40 : 64;
    return limited ? std::min(n, (width + 7) / 8) : n;
}

QByteArray GetLineData(const QImage& picture, int rowIndex, int bufferType, bool limited)
{
    if (!readableDirectly(picture))
        return GetLineData(ToRasterSource(picture), rowIndex, bufferType, limited);
    const int n = LineLength(bufferType, picture.width(), limited);
    QByteArray out(n, '\0');
    if (rowIndex >= 0 && rowIndex < picture.height())
        packRow(row(picture, rowIndex), picture.width(), out.data(), n);
    return out;
}

QByteArray GetAllLines(const QImage& picture)
{
    if (!readableDirectly(picture))
        return GetAllLines(ToRasterSource(picture));
    constexpr int n = 40;
    const int h = picture.height();
    QByteArray out(qsizetype(h) * n, '\0');
    for (int y = 0; y < h; ++y)
        packRow(row(picture, y), picture.width(), out.data() + qsizetype(y) * n, n);
    return out;
}

QByteArray GetBlockData(const QImage& picture, int bufferType, int firstRow, int rowCount, bool& isLast, int& count)
{
    if (!readableDirectly(picture))
        return GetBlockData(ToRasterSource(picture), bufferType, firstRow, rowCount, isLast, count);
    isLast = false;
    const int h = picture.height();
    int last;
    if (int64_t(firstRow) + rowCount - 1 < h) {
        last = firstRow + rowCount - 1;
    } else {
        isLast = true;
        last = h;
    }
    count = last - firstRow + 1;
    QByteArray out;
    if (count <= 0)
        return out;
    for (int r = firstRow; r <= last; ++r)
        out += GetLineData(picture, r - 1, bufferType, true);
    return out;
}

void MonochromeImage(QImage& picture, const Progress& progress)
{
    if (picture.isNull())
        return;
    if (!readableDirectly(picture))
        picture = ToRasterSource(picture);
    const int w = picture.width(), h = picture.height();
    // A > P, with A = sum / count, is P * count < sum in whole numbers; so a pixel is black when
    // P is below ceil(sum / count).
    const QImage& source = picture;
    uint64_t sum = 0;
    for (int y = 0; y < h; ++y)
        sum += sumOfSquares(row(source, y), w);
    const uint64_t count = uint64_t(w) * uint64_t(h);
    const uint32_t threshold = uint32_t((sum + count - 1) / count);
    startProgress(progress, w);
    RowProgress rows(progress, w, h);
    for (int y = 0; y < h; ++y) {
        thresholdRow(row(picture, y), w, threshold);
        rows.rowDone(y + 1);
    }
}

void MonochromeImage2(QImage& picture, const Progress& progress)
{
    if (picture.isNull())
        return;
    if (!readableDirectly(picture))
        picture = ToRasterSource(picture);
    const int w = picture.width(), h = picture.height();
    startProgress(progress, 2 * w);
    if (w >= 2 && h >= 2) {
        // C of three rows of the picture as it was: a row's C is taken before the row is written.
        // S of a pixel is the sum of the three column sums around it less its own C.
        std::vector<uint16_t> buffers(size_t(w) * 4);
        uint16_t* above = buffers.data();
        uint16_t* here = above + w;
        uint16_t* below = here + w;
        uint16_t* columns = below + w; // above + here + below per column (at most 2295)
        const auto takeC = [&](uint16_t* out, int y) { colourSums(row(picture, y), w, out); };
        takeC(above, 0);
        takeC(here, 1);
        RowProgress rows(progress, 2 * w, h - 1);
        for (int y = 1; y < h; ++y) {
            QRgb* px = row(picture, y);
            if (y == h - 1) {
                std::fill(px + 1, px + w, kWhite);
            } else {
                takeC(below, y + 1);
                columnSums(above, here, below, columns, w);
                neighbourRow(px, here, columns, w);
                px[w - 1] = kWhite;
            }
            std::swap(above, here);
            std::swap(here, below);
            rows.rowDone(y);
        }
    }
    // Row 0 and column 0 were not processed: only the switch to one bit per pixel maps them.
    QRgb* top = row(picture, 0);
    for (int x = 0; x < w; ++x)
        top[x] = oneBit(top[x]);
    for (int y = 1; y < h; ++y) {
        QRgb* px = row(picture, y);
        px[0] = oneBit(px[0]);
    }
}

void SwitchToOneBit(QImage& picture)
{
    if (picture.isNull())
        return;
    if (!readableDirectly(picture))
        picture = ToRasterSource(picture);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* px = row(picture, y);
        for (int x = 0; x < picture.width(); ++x)
            px[x] = oneBit(px[x]);
    }
}

} // namespace fmuPrintImage
