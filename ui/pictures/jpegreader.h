// SPDX-FileCopyrightText: 2026 Equipe Vazevuz
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QString>

// Decodes the program's baseline JPEG pictures with libjpeg, straight into a
// QImage: Qt's own JPEG reader is a plugin, and finding and loading it costs
// start-up time.
struct JpegReader {
    struct Result {
        QImage image;  // null when the data does not decode
        QString error; // libjpeg's own words for why
    };

    // The whole picture, or only the part of it given, cut to the picture's
    // edges: rows below the part are not decoded at all, and columns outside
    // it mostly not. Any damage to the data, even one that libjpeg would only
    // warn about and paint over in grey, is an error.
    static Result read(QByteArrayView data, const QRect &part = QRect());
};
