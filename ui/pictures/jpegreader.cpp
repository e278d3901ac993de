// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpegreader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg's own error handler ends the process; this one jumps back to the
// reader with the message instead.
struct ErrorManager {
    jpeg_error_mgr base{};
    std::jmp_buf escape{};
    char message[JMSG_LENGTH_MAX]{};
};

[[noreturn]] void failWithMessage(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->escape, 1);
}

// Level -1 is a warning about damaged data ("premature end of JPEG file",
// "corrupt JPEG data"), after which libjpeg goes on with made-up pixels. The
// program's own pictures never warn, so a warning means a broken picture.
void failOnWarning(j_common_ptr info, int level)
{
    if (level < 0)
        failWithMessage(info);
}

// What a decompressor holds, released however the decoding ends.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors;

    Decompressor()
    {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = failWithMessage;
        errors.base.emit_message = failOnWarning;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
};

// QImage::Format_RGB32 holds 0xffRRGGBB words, whatever the byte order.
constexpr J_COLOR_SPACE rgb32Space = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// What the decoder hands back: rows of whole blocks of columns, from
// firstColumn, covering the wanted part of the picture.
struct Decoded {
    QImage rows;
    QRect wanted;
    int firstColumn = 0;
};

// Runs between setjmp and the last libjpeg call: no object with a
// destructor may live here, as a longjmp out of it would skip it.
bool decodeInto(Decompressor &d, QByteArrayView data, const QRect &part, Decoded &out)
{
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = rgb32Space;
    jpeg_start_decompress(&d.info);

    const QRect whole(0, 0, static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height));
    out.wanted = part.isValid() ? part.intersected(whole) : whole;
    if (out.wanted.isEmpty())
        return false;

    // libjpeg widens the columns to whole blocks.
    JDIMENSION firstColumn = static_cast<JDIMENSION>(out.wanted.x());
    JDIMENSION columns = static_cast<JDIMENSION>(out.wanted.width());
    if (out.wanted.width() < whole.width())
        jpeg_crop_scanline(&d.info, &firstColumn, &columns);
    out.firstColumn = static_cast<int>(firstColumn);
    if (out.wanted.y() > 0)
        jpeg_skip_scanlines(&d.info, static_cast<JDIMENSION>(out.wanted.y()));

    out.rows = QImage(static_cast<int>(columns), out.wanted.height(), QImage::Format_RGB32);
    if (out.rows.isNull())
        return false;
    const auto end = static_cast<JDIMENSION>(out.wanted.bottom() + 1);
    while (d.info.output_scanline < end) {
        JSAMPROW row = out.rows.scanLine(static_cast<int>(d.info.output_scanline) - out.wanted.y());
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    // Stops short of the rows below the part; finishing would read them.
    jpeg_abort_decompress(&d.info);
    return true;
}

} // namespace

JpegReader::Result JpegReader::read(QByteArrayView data, const QRect &part)
{
    Decompressor d;
    Decoded decoded;
    if (setjmp(d.errors.escape))
        return {QImage(), QString::fromLocal8Bit(d.errors.message)};
    if (!decodeInto(d, data, part, decoded))
        return {QImage(), QStringLiteral("nothing of the picture lies in the part asked for")};

    const QRect &wanted = decoded.wanted;
    if (decoded.firstColumn == wanted.x() && decoded.rows.width() == wanted.width())
        return {decoded.rows, QString()};
    return {decoded.rows.copy(wanted.x() - decoded.firstColumn, 0, wanted.width(), wanted.height()), QString()};
}
