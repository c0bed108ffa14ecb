/*
 * Builds a jacquard file in memory from the job's front and optional back pattern streams, and
 * shows any refusal to the user. Each face is mirrored, widened and decomposed into pass rows, and
 * only the front then has its long floats broken. The rows go into compressed sections behind a
 * reserved header area: either one section of interleaved front, back and inserted rows, or the
 * front section followed by a back section with its own entry. The pictures follow, and the header
 * is written last, once every offset is known.
 */
#include "core/machine/jacquard_writer.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/machine/interleave.h"
#include "core/machine/section_block.h"
#include "core/machine/thumbnail.h"
#include "core/pattern/float_control.h"
#include "core/pattern/pattern_stream.h"

namespace tav {

namespace {

// The pass rows of one face.
struct FaceRows {
    std::vector<uint8_t> rows;
    TMvkHeader header;
    int width() const { return header.width; }
    int count() const { return header.rows; }
};

// Mirrors and widens a copy of the window's stream (so the window's stream
// is never changed) and decomposes it.
FaceRows DecomposeFace(const TExportJob& job, const ByteBuffer& stream, MvkSide side, int widen) {
    const TExportOptions& o = job.options;
    FaceRows face;
    {
        ByteBuffer copy = stream;
        MirrorPatternStream(copy, o.mirrorH, o.mirrorV);
        if (widen > 1) {
            const int width = TPatternStreamHeader::readFrom(copy.data()).width;
            // The product is taken in 64 bits before widening, so for example 1500 needles widened
            // by 3 are refused with 4500 in the message; a failed widening gets the same message.
            if (int64_t(width) * widen > kMaxNeedles || !WidenPatternStream(copy, widen))
                throw LimitError("毛绒专用加宽后宽度 (" + std::to_string(int64_t(width) * widen) +
                                 ") 超过 4080 针, 无法输出!");
        }
        DecomposePattern(copy, side, job.settings, o, face.rows, face.header, job.progress);
    }
    if (face.count() == 0)
        throw LimitError(side == MvkSide::Front
                             ? "正面没有喂纱的颜色, 没有可输出的编织行!"
                             : "底面没有喂纱的颜色, 没有可输出的编织行!");
    return face;
}

void ApplyFloatControl(const TExportOptions& o, FaceRows& front) {
    if (o.knitFloat && !BreakLongFloats(fbKnit, front.rows, o.stagger, front.width(), front.count(),
                                        false, o.knitLimit))
        throw LimitError("插入成圈点的间隔必须大于 0!");
    if (o.tuckFloat && !BreakLongFloats(fbTuck, front.rows, o.stagger, front.width(), front.count(),
                                        o.touchOpt, o.tuckLimit))
        throw LimitError("集圈的间隔必须大于 0!");
}

// Appends the interleaved double-faced section and returns its row count.
int WriteInterleaved(const TExportOptions& o, const FaceRows& front, const FaceRows& back,
                     ByteBuffer& out, TMvkBlock& info) {
    std::vector<TInterleaveStep> plan;
    // The plan is made before the block is opened, so a refused plan throws with out untouched and
    // the block's raw size (plan length times the front stride) is known up front.
    const std::string refusal = PlanInterleave(DescribeSide(front.rows, front.width()),
                                               DescribeSide(back.rows, back.width()), o, plan);
    if (!refusal.empty()) throw LimitError(refusal);
    const size_t stride = size_t(front.width()) + kRowHeaderSize;
    info.offset = uint32_t(out.size());
    SectionBlock block(out, uint32_t(plan.size() * stride));
    std::vector<uint8_t> row(stride);
    for (const TInterleaveStep& step : plan) {
        switch (step.kind) {
        case TInterleaveStep::Front:
            block.add({front.rows.data() + step.index * stride, stride});
            // Front rows come straight from the decomposed rows; continue skips the shared add of
            // the scratch row.
            continue;
        case TInterleaveStep::Back:
            // Back and inserted rows reuse one front-wide scratch row, which is added before the
            // next step overwrites it.
            LoadBackRow(back.rows, back.width(), int(step.index), front.width(), o.bkEnabled, row);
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

    FaceRows front = DecomposeFace(job, *job.frontStream, MvkSide::Front, PlushWidenFactor(o));
    FaceRows back;
    // The back is never widened for plush and never gets float control.
    if (o.doubleFaced) back = DecomposeFace(job, *job.backStream, MvkSide::Back, 1);
    ApplyFloatControl(o, front);

    TMvkHeader header = front.header;
    header.rowHeaderSize = kRowHeaderSize;
    header.compressed = 1;
    header.dataOffset = kMvkFrontDataOffset;
    header.frontEntryOffset = kMvkFrontEntryOffset;
    header.backEntryOffset = 0;

    out.clear();
    // The first kMvkFrontDataOffset bytes are reserved zeros for the header and front entry,
    // filled in after the blocks behind them are placed.
    out.bytes().resize(kMvkFrontDataOffset);
    TMvkBlock main;
    // Without doubleDiv both faces go into the one front section and the header's row count
    // becomes the plan's length; otherwise the header keeps the decomposed front count.
    if (o.doubleFaced && !o.doubleDiv) {
        header.rows = uint16_t(WriteInterleaved(o, front, back, out, main));
        front.rows = {};   // no longer needed: free it before the pictures
    } else {
        main = AppendMvkRows(out, front.rows);
    }
    header.crc = main.crc;
    header.storedSize = main.size;
    WriteEntry(out, kMvkFrontEntryOffset, header.width, header.rows, main);

    if (o.doubleFaced && o.doubleDiv) {
        // The back entry slot is reserved at the current end before the back rows are appended, so
        // the entry sits directly in front of its block.
        const size_t entryAt = out.size();
        out.bytes().resize(entryAt + kMvkEntrySize);
        const TMvkBlock info = AppendMvkRows(out, back.rows);
        WriteEntry(out, entryAt, back.width(), back.count(), info);
        header.backEntryOffset = uint32_t(entryAt);
    }

    if (job.frontFace) {
        const Bitmap* backFace = (o.doubleFaced && o.doubleDiv) ? job.backFace : nullptr;
        std::optional<Bitmap> thumb;
        // With separate faces the thumbnail needs a back face and is skipped without one;
        // otherwise it is made from the front face alone.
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
    // Any CoreError leaves out empty, so a false return never carries a partial file.
    BusyGuard busy;
    try {
        BuildFile(job, out);
        return true;
    } catch (const CoreError& e) {
        out.clear();
        ShowMsg(e.what(), kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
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
