#pragma once
// A fresh pattern library for the output windows' tests: a copy of the
// built template opened in DM, with patterns stored through DM itself.

#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tav::test {

// A picture of palette colours: stripes of the given colour numbers, one
// colour per row band of `band` rows, and colour 9 (knit) on every third
// needle so stitch colours appear too.
inline Bitmap StripedFace(int w, int h, const std::vector<int>& colors, int band = 2) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, GetPaletteColor(x % 3 == 2 ? 9 : colors[size_t((y / band + x / 4) % int(colors.size()))]));
    return b;
}

class LibraryFixture {
public:
    LibraryFixture() {
        path = dir.file("lib.mvd");
        std::filesystem::copy_file(TemplateLibraryPath(), path);
        if (!DM.OpenProject(path)) throw std::runtime_error("cannot open the test library");
    }
    ~LibraryFixture() { DM.CloseProject(); }

    // Stores a new pattern; the back face too when given. Returns its id.
    int AddPattern(const std::string& name, const Bitmap& front, const Bitmap* back = nullptr) {
        const int id = DM.SavePicture(-1, -1, false, name, &front);
        if (id < 0) throw std::runtime_error("cannot store the test pattern");
        if (back && DM.SavePicture(-1, id, true, name, back) != id) throw std::runtime_error("cannot store the back");
        return id;
    }

    TempDir dir;
    std::string path;
};

} // namespace tav::test
