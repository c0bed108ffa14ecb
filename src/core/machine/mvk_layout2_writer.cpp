#include "core/machine/mvk_layout2_writer.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/ui.h"
#include "core/machine/interleave.h"
#include "core/machine/section_block.h"
#include "core/machine/thumbnail.h"
#include "core/pattern/float_control.h"
#include "core/pattern/pattern_stream.h"

#include <optional>

namespace tav {

namespace {

// One face ready to give its pass rows: the window's stream, or a mirrored
// and widened copy of it (the window's stream is never changed), and the
// decomposer over it. Front rows get float control as they are made, so
// they are streamed into the file without being held all at once.
class FaceRows {
public:
    FaceRows(const TExportJob& job, const ByteBuffer& stream, MvkSide side, int widen) {
        const TExportOptions& o = job.options;
        const ByteBuffer* source = &stream;
        if (o.mirrorH || o.mirrorV || widen > 1) {
            copy_ = stream;
            MirrorPatternStream(copy_, o.mirrorH, o.mirrorV);
            if (widen > 1) {
                const int width = TPatternStreamHeader::readFrom(copy_.data()).width;
                if (int64_t(width) * widen > kMaxNeedles || !WidenPatternStream(copy_, widen))
                    throw LimitError("毛绒专用加宽后宽度 (" + std::to_string(int64_t(width) * widen) +
                                     ") 超过 4080 针, 无法输出!");
            }
            source = &copy_;
        }
        rows_.emplace(*source, side, job.settings, o, job.progress);
        // A back that feeds no colour has no rows: it is left out of an
        // interleaved section and written as an empty section, which
        // readers skip. A front without rows would give a file no reader
        // can open.
        if (side == MvkSide::Front && count() == 0)
            throw LimitError("正面没有喂纱的颜色, 没有可输出的编织行!");
        if (side == MvkSide::Front) {
            // 插入成圈点 first, then 集圈, as two passes over the rows would.
            if (o.knitFloat) breakers_.emplace_back(fbKnit, o.stagger, width(), false, o.knitLimit);
            if (o.tuckFloat) breakers_.emplace_back(fbTuck, o.stagger, width(), o.touchOpt, o.tuckLimit);
        }
    }
    FaceRows(const FaceRows&) = delete;
    FaceRows& operator=(const FaceRows&) = delete;

    const TMvkHeader& header() const { return rows_->header(); }
    int width() const { return rows_->width(); }
    int count() const { return header().rows; }
    size_t stride() const { return rows_->stride(); }
    TInterleaveSide side() const { return {count(), rows_->lastPass()}; }
    bool next(uint8_t* out) {
        if (!rows_->next(out)) return false;
        for (FloatBreaker& b : breakers_) b.apply(out);
        return true;
    }
    // All rows at once (the back of an interleaved section is cycled).
    std::vector<uint8_t> all() {
        std::vector<uint8_t> rows(size_t(count()) * stride());
        for (size_t r = 0; next(rows.data() + r * stride()); ++r) {}
        return rows;
    }

private:
    ByteBuffer copy_;
    std::optional<PassRowDecomposer> rows_;
    std::vector<FloatBreaker> breakers_;
};

// Appends the interleaved double-faced section and returns its row count.
int WriteInterleaved(const TExportOptions& o, FaceRows& front, FaceRows& back, ByteBuffer& out,
                     TMvkBlock& info) {
    std::vector<TInterleaveStep> plan;
    const std::string refusal = PlanInterleave(front.side(), back.side(), o, plan);
    if (!refusal.empty()) throw LimitError(refusal);
    const std::vector<uint8_t> backRows = back.all();
    const size_t stride = front.stride();
    info.offset = uint32_t(out.size());
    SectionBlock block(out, uint32_t(plan.size() * stride));
    std::vector<uint8_t> row(stride);
    for (const TInterleaveStep& step : plan) {
        switch (step.kind) {
        case TInterleaveStep::Front:
            // The plan takes the front rows in order, one each.
            if (!front.next(row.data())) throw CoreError("正面编织行不足");
            break;
        case TInterleaveStep::Back:
            LoadBackRow(backRows, back.width(), int(step.index), front.width(), o.bkEnabled, row);
            break;
        case TInterleaveStep::Inserted:
            MakeInsertedRow(row, int(step.index), front.width(), o.insertMode);
            break;
        }
        block.add(row);
    }
    block.finish();
    info.size = block.storedSize();
    info.crc = block.crc();
    return int(plan.size());
}

// Appends all rows of a face as one section block; a face without rows
// appends nothing (an empty block is stored as no bytes at all).
TMvkBlock WriteFace(FaceRows& face, ByteBuffer& out) {
    TMvkBlock info;
    info.offset = uint32_t(out.size());
    if (face.count() == 0) return info;
    SectionBlock block(out, uint32_t(size_t(face.count()) * face.stride()));
    std::vector<uint8_t> row(face.stride());
    while (face.next(row.data())) block.add(row);
    block.finish();
    info.size = block.storedSize();
    info.crc = block.crc();
    return info;
}

void WriteEntry(ByteBuffer& out, size_t at, int width, int rows, const TMvkBlock& info) {
    TMvkSectionEntry e;
    e.width = uint16_t(width);
    e.rows = uint16_t(rows);
    e.dataOffset = info.offset;
    e.storedSize = info.size;
    e.crc = info.crc;
    e.writeTo(out.data() + at);
}

void BuildFile(const TExportJob& job, ByteBuffer& out) {
    const TExportOptions& o = job.options;
    if (!job.frontStream || job.frontStream->size() < TPatternStreamHeader::kSize)
        throw LimitError("没有可输出的图形!");
    if (const std::string refusal = CheckExportOptions(o); !refusal.empty()) throw LimitError(refusal);
    const bool hasBack = job.backStream && job.backStream->size() >= TPatternStreamHeader::kSize;
    if (o.doubleFaced && !hasBack) throw LimitError("该图形没有底面, 无法输出双面!");

    FaceRows front(job, *job.frontStream, MvkSide::Front, PlushWidenFactor(o));
    std::optional<FaceRows> back;
    if (o.doubleFaced) back.emplace(job, *job.backStream, MvkSide::Back, 1);

    TMvkHeader header = front.header();
    header.rowHeaderSize = kRowHeaderSize;
    header.compressed = 1;
    header.dataOffset = kMvkFrontDataOffset;
    header.frontEntryOffset = kMvkFrontEntryOffset;
    header.backEntryOffset = 0;

    out.clear();
    out.bytes().resize(kMvkFrontDataOffset);
    TMvkBlock main;
    if (o.doubleFaced && !o.doubleDiv)
        header.rows = uint16_t(WriteInterleaved(o, front, *back, out, main));
    else
        main = WriteFace(front, out);
    header.crc = main.crc;
    header.storedSize = main.size;
    WriteEntry(out, kMvkFrontEntryOffset, header.width, header.rows, main);

    if (o.doubleFaced && o.doubleDiv) {
        const size_t entryAt = out.size();
        out.bytes().resize(entryAt + kMvkEntrySize);
        const TMvkBlock info = WriteFace(*back, out);
        WriteEntry(out, entryAt, back->width(), back->count(), info);
        header.backEntryOffset = uint32_t(entryAt);
    }

    if (job.frontFace) {
        const Bitmap* backFace = (o.doubleFaced && o.doubleDiv) ? job.backFace : nullptr;
        std::optional<Bitmap> thumb;
        if (!(o.doubleFaced && o.doubleDiv) || backFace) thumb = MakeThumbnail(*job.frontFace, backFace);
        if (thumb) {
            if (o.feedInfo) DrawColorLegend(*thumb, job.settings[0], o.yarnChange);
            const TMvkBlock info = AppendMvkPicture(out, *thumb);
            header.thumbWidth = uint16_t(thumb->width);
            header.thumbHeight = uint16_t(thumb->height);
            header.thumbOffset = info.offset;
            header.thumbSize = info.size;
        }
        if (o.embedImage && job.frontFace->width > 0 && job.frontFace->height > 0) {
            const TMvkBlock info = AppendMvkPicture(out, *job.frontFace);
            header.picWidth = uint16_t(job.frontFace->width);
            header.picHeight = uint16_t(job.frontFace->height);
            header.picOffset = info.offset;
            header.picSize = info.size;
        }
    }
    header.writeTo(out.data());
    out.seek(0);
}

} // namespace

bool WriteJacquardFile(const TExportJob& job, ByteBuffer& out) {
    if (RunRefusable([&] { BuildFile(job, out); })) return true;
    out.clear();
    return false;
}

bool SaveJacquardFile(const TExportJob& job, const std::string& path) {
    ByteBuffer out;
    if (!WriteJacquardFile(job, out)) return false;
    try {
        WriteFileAtomic(path, out.span());
        return true;
    } catch (const FileError& e) {
        ShowMsg(e.what(), kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
}

} // namespace tav
