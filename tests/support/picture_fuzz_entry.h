#pragma once
// The entry point of the picture loader's fuzz target (the imports' whole
// dispatch: the core's readers and Qt's), shared with the test that
// replays its seed corpus. True when the input gave a picture; a picture
// in a form the colour mapping does not take, or of a size outside the
// pattern limits, is a fault (std::logic_error).

#include "core/paint/raster.h"
#include "shell/picture_file.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace tav::fuzz {

inline bool LoadPictureEntry(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool read = false;
    // TGA files are known by their name only.
    for (const char* extension : {"", "tga"}) {
        const QImage img = LoadPictureData(bytes, extension);
        if (img.isNull()) continue;
        read = true;
        if (!ValidPatternSize(img.width(), img.height()))
            throw std::logic_error("picture outside the pattern limits");
        switch (img.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Indexed8:
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
        case QImage::Format_RGB32: break;
        default: throw std::logic_error("picture in a form the colour mapping does not take");
        }
        if (img.hasAlphaChannel()) throw std::logic_error("transparency left in a picture");
    }
    return read;
}

} // namespace tav::fuzz
