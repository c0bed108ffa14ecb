// Writes the fuzz seeds of the jacquard-file reader (tests/data/fuzz_seeds/
// mvk) with the program's own writer: a single face, separate and
// interleaved double faces, and a file whose blocks are stored uncompressed.
// Usage: make_mvk_seeds <repository root>

#include "core/base/byte_buffer.h"
#include "core/base/file_io.h"
#include "core/codec/compress.h"
#include "core/machine/export_source.h"
#include "support/export_jobs.h"

#include <filesystem>
#include <iostream>

using namespace tav;
namespace fs = std::filesystem;

namespace {

Bitmap Face(int w, int h, std::initializer_list<int> colours) {
    const std::vector<int> list(colours);
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.row(y)[x] = uint8_t(list[size_t(x + 2 * y) % list.size()]);
    return b;
}

void Save(const TExportJob& job, const fs::path& path) {
    ByteBuffer out;
    if (!WriteJacquardFile(job, out)) throw std::runtime_error("refused: " + path.string());
    WriteFileAtomic(path.string(), out.span());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_mvk_seeds <repository root>\n";
        return 2;
    }
    const fs::path dir = fs::path(argv[1]) / "tests/data/fuzz_seeds/mvk";
    fs::create_directories(dir);
    const TExportSource source = MakeExportSource("seed", Face(6, 4, {2, 5, 9, 1, 7}), Face(4, 3, {12, 9}));
    TExportJob job = test::MakeDefaultExportJob(source, {});
    Save(job, dir / "single.mvk");

    job.options.doubleFaced = job.options.doubleDiv = true;
    Save(job, dir / "separate.mvk");

    job.options.doubleDiv = false;
    job.options.doubleMode = 2;
    job.options.insertRows = true;
    job.options.embedImage = false;
    job.options.feedInfo = false;
    Save(job, dir / "interleaved.mvk");

    // The same rows with every block stored as it is (compressed field 0),
    // and no pictures: the readers' other path.
    ByteBuffer file;
    job.options = {};
    WriteJacquardFile(job, file);
    const TMvkHeader packed = TMvkHeader::readFrom(file.data());
    ByteBuffer rows(std::vector<uint8_t>(file.bytes().begin() + packed.dataOffset,
                                         file.bytes().begin() + packed.dataOffset + packed.storedSize));
    rows.assign(DecompressBlock(rows.span()));
    TMvkHeader h = packed;
    h.compressed = 0;
    h.storedSize = uint32_t(rows.size());
    h.thumbOffset = h.thumbSize = h.picOffset = h.picSize = 0;
    h.thumbWidth = h.thumbHeight = h.picWidth = h.picHeight = 0;
    std::vector<uint8_t> stored(96, 0);
    h.writeTo(stored.data());
    std::copy(file.data() + 64, file.data() + 96, stored.begin() + 64);
    TMvkSectionEntry e = TMvkSectionEntry::readFrom(stored.data() + 64);
    e.storedSize = h.storedSize;
    e.writeTo(stored.data() + 64);
    stored.insert(stored.end(), rows.bytes().begin(), rows.bytes().end());
    WriteFileAtomic((dir / "stored.mvk").string(), stored);
    return 0;
}
