#pragma once
// A small owned picture for the paint tests, drawn as text rows: each
// character is one pixel value ('.' = 0, other characters their code).

#include "core/paint/raster.h"

#include <string>
#include <vector>

namespace tav::test {

struct TestPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    TestPicture(int w, int h, uint32_t v = 0) : width(w), height(h), px(size_t(w) * h, v) {}
    explicit TestPicture(const std::vector<std::string>& rows)
        : TestPicture(int(rows.at(0).size()), int(rows.size())) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) px[size_t(y) * width + x] = rows[y][x] == '.' ? 0 : uint32_t(rows[y][x]);
    }
    Raster32 raster() { return Raster32{px.data(), width, height, width}; }
    uint32_t at(int x, int y) const { return px[size_t(y) * width + x]; }
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int y = 0; y < height; ++y) {
            std::string s;
            for (int x = 0; x < width; ++x) s += at(x, y) == 0 ? '.' : char(at(x, y));
            out.push_back(s);
        }
        return out;
    }
};

} // namespace tav::test
