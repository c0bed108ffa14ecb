#pragma once
// The entry point of the clipboard's fuzz target, shared with the test that
// replays its seed corpus: pictures that other programs put on the
// clipboard, as the pattern editor pastes them. The bytes come as this
// program's own format (any program may offer it) and as an image of any
// form that Qt makes of them. A picture pasted lies within the pattern
// limits; anything else is a fault (std::logic_error).

#include "core/base/errors.h"
#include "core/paint/raster.h"
#include "editor/picture_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace tav::fuzz {

inline bool ClipboardPictureEntry(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bool read = false;
    for (const bool own : {true, false}) {
        auto* mime = new QMimeData;
        if (own) {
            mime->setData(QStringLiteral("application/x-tavrin-picture"), bytes);
        } else {
            const QImage img = QImage::fromData(bytes);
            if (img.isNull() || !ValidPatternSize(img.width(), img.height())) {
                delete mime;
                continue;
            }
            mime->setImageData(img);
        }
        QGuiApplication::clipboard()->setMimeData(mime);
        PictureResult r;
        try {
            r = PictureOf(TakeClipboard());
        } catch (const CoreError&) {
            continue;   // refused with its reason, as the paste says it
        }
        if (!r.ok() || r.picture.empty()) continue;
        read = true;
        if (!ValidPatternSize(r.picture.width(), r.picture.height()))
            throw std::logic_error("a pasted picture outside the pattern limits");
    }
    QGuiApplication::clipboard()->clear();
    return read;
}

} // namespace tav::fuzz
