#pragma once
// The stitch editor's document: a jacquard file (.mvk) held so single
// needles can be changed and the whole file written back in layout 2.
//
// The front section is decompressed and checked at once, as ReadMvkSection
// checks it (decompression, size, CRC-16, rows x (16 + width)); a front that
// fails stops the load. The back section and the pictures stay as the bytes
// the file stores until they are needed: the back is decompressed and
// checked when it is first opened for editing, and a back that was never
// opened, or failed its check, is written back byte for byte with its own
// entry and CRC, never re-stamped. The pictures are never changed by the
// editor, so their blocks are carried over as stored.

#include <cstddef>

#include "core/codec/bitmap.h"
#include "core/machine/mvk_format.h"
#include "core/paint/picture.h"

#include <string>
#include <vector>

namespace tav {

enum class MvkBackState {
    None,      // the file has no back section
    Stored,    // not opened yet: written back as stored
    Editable,  // opened and checked: written from its rows
    Damaged,   // failed its check: written back as stored
};

// A block as the file stores it (compressed when the file's flag says so).
struct MvkStoredBlock {
    uint16_t width = 0, height = 0;   // the picture's size (pictures only)
    std::vector<uint8_t> bytes;       // empty: none
};

struct MvkEditDocument {
    TMvkHeader header;                 // as loaded
    TMvkSection front;
    MvkBackState backState = MvkBackState::None;
    TMvkSectionEntry backEntry;        // as loaded
    MvkStoredBlock backStored;         // the back's stored bytes
    TMvkSection back;                  // when Editable
    MvkStoredBlock thumbnail;
    MvkStoredBlock picture;            // the thumbnail again when the file has none
    // A needle was changed since the file was loaded or saved.
    bool modified = false;
};

// Loads a jacquard file for editing. Throws FileError when the file cannot
// be read and LimitError when it is larger than the format can address
// (nothing is read then). Returns false, after the reader told the user
// why, when the front section fails its checks or holds no needle (no
// width or no rows: nothing to show or edit). A file whose blocks are not compressed
// (which the editor never writes) has its back decompressed and checked at
// once, and a failing back is then left out with a warning, since its bytes
// would not read the same in the file the editor writes.
bool LoadMvkEditDocument(const std::string& path, MvkEditDocument& doc);
// The same on the file's bytes.
bool ReadMvkEditDocument(std::span<const uint8_t> file, MvkEditDocument& doc);

// Decompresses and checks a stored back section for editing: true when it
// is editable (also when it already was). A failure is reported by the
// reader and the back is then kept as stored (Damaged).
bool OpenMvkBackSection(MvkEditDocument& doc);

// The whole file in layout 2: header, front entry at 64, front rows at 96,
// the back entry and rows, the thumbnail and the embedded picture, every
// block compressed. The colour count and the yarn-change mark of the loaded
// header are kept: changing single needles changes neither.
std::vector<uint8_t> BuildMvkEditFile(const MvkEditDocument& doc);

// Writes BuildMvkEditFile to path through a temporary file that replaces
// the target only when complete, then clears the modified flag. Throws
// FileError (the flag then stays).
void SaveMvkEditDocument(const std::string& path, MvkEditDocument& doc);

// Picture row y (0 at the top) of a section of n rows is stored row n-1-y.
// The palette colour of the pass colour of that row; silver (C0C0C0) when
// y is not a row of the section.
TColor GetRowColor(const TMvkSection& s, int y);

// Stitch tools of the editor: 0 knit, 1 tuck, 2 miss.
enum StitchTool { stKnit = 0, stTuck = 1, stMiss = 2 };
// The needle code a tool writes: knit 3, tuck 1, miss 2.
uint8_t StitchToolCode(int tool);
// Writes the tool's needle code at needle x of picture row y; false (and
// nothing written) when x or y lies outside the section.
bool SetStitch(TMvkSection& s, int tool, int x, int y);
// The stitch editor's click: SetStitch on the front (back) section, which
// marks the document modified; shown is then the colour the needle shows
// (the row's pass colour for knit). False, nothing changed, outside the
// section.
bool EditStitch(MvkEditDocument& doc, bool back, int tool, int x, int y, TColor& shown);
// The colour a needle code shows: tuck colour 1, miss colour 7, knit the
// row's pass colour; false for codes that leave the pixel unpainted.
bool StitchColor(uint8_t code, uint8_t passColor, TColor& out);
// The colour of needles that show no stitch (grey text).
constexpr TColor kUnpaintedColor = MakeColor(0x80, 0x80, 0x80);
// The number of distinct colours the section shows; unpainted needles count
// as kUnpaintedColor.
int CountShownColors(const TMvkSection& s);
// The picture of a section: picture row y shows stored row rows-1-y, one
// pixel per needle in the colour it shows (StitchColor), unpainted needles
// kUnpaintedColor. Throws std::bad_alloc without memory.
Picture32 RenderPassRows(const TMvkSection& s);

} // namespace tav
