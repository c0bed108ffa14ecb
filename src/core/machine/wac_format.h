#pragma once
// WAC files: pattern files of another jacquard design system, read only.
// A file holds a 1024-byte header and run-length coded data: A rows of the
// drawing view followed by D rows of the decomposition view, each R bytes
// of pixel codes. Codes 0..9 are the ten basic colours (8 tuck, 9 float),
// any other code the palette colour of that number.
//
//   offset 6   "SC"            the format mark
//   offset 52  R (16 bits)     bytes per decoded row
//   offset 512 D, 514 A        rows of the two views
//   offset 520 W               width of both views; 0: no pattern data
//   offset 1024 ...            the run-length codes
// A file that ends in the 366-byte trailer of "WacDesignerForWindows"
// takes A, D and the two view widths from the trailer instead.
//
// The reader tells the user why it refuses a file (ShowMsg, caption
// "提示"); a file that cannot be opened throws FileError to the caller.

#include "core/codec/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tav {

inline constexpr const char* kMsgWacNotWac = "文件格式不正确!不是WAC的数据文件";
inline constexpr const char* kMsgWacBadSize = "文件大小不正确!";
inline constexpr const char* kMsgWacBadContent = "WAC文件内容错误!";
inline constexpr const char* kMsgWacNoDrawing = "花型中未发现绘图数据!是否导入分解图？";
inline constexpr const char* kMsgWacNoDecomposition = "花型未发现分解图信息!";
inline constexpr const char* kMsgWacIncomplete = "数据不完整!文件可能已经破坏!";
inline constexpr const char* kMsgWacTooLarge = "WAC文件的图形太大!每边最多 16384 点.";

// The view a read takes.
enum WacMode : int { kWacDrawing = 0, kWacDecomposition = 1 };

// True when the two bytes at offset 6 of the file are "SC"; false for a
// file of fewer than 8 bytes. Only those 8 bytes are read. Throws FileError
// when it cannot be opened or is not a regular file.
bool IsWacFile(const std::string& path);

// Reads the view of the mode as a new 8-bit picture on the palette (each
// pixel the colour number of its code's colour), or nothing after a
// message. A file without drawing rows read in mode 0 asks whether to take
// the decomposition instead (OK: mode 1 with merged rows). With merge in
// mode 1, every group of rows that each hold one yarn colour becomes one
// row (see ReadWacData). Every refusal that the header decides is made
// before more than the file's first 1024 and last 366 bytes are read: the
// mark, the file's size against what the rows of its header can need (3
// code bytes a decoded byte, the trailer and 64 KB of padding; at most the
// 1 GiB a WAC file can have; "文件大小不正确!"), a header without pattern
// data or without the view asked for, the question above, and a view
// wider or taller (unless its rows are merged) than a pattern may be or
// decoding to more than a picture may hold ("WAC文件的图形太大!"). Throws FileError when the file cannot be opened or is not a
// regular file, and StreamReadError when a code's bytes are cut off by the
// end of the file.
std::optional<Bitmap> ReadWacFile(const std::string& path, int mode, bool merge);
// The same over a file held in memory, with the same checks.
std::optional<Bitmap> ReadWacData(std::span<const uint8_t> file, int mode, bool merge);

} // namespace tav
