#pragma once
// The yarn arrangement analysis ("排纱"): over how many of the machine's
// feeders (路) the pass rows of a jacquard file can be spread, in turn, so
// that no feeder meets more finger codes than it has yarn-changing fingers
// (手指), and which codes each feeder then carries. The pass rows are
// taken in pairs and only the first of a pair is looked at; row i of the
// repeated sequence goes to feeder i mod M.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tav {

constexpr int kMaxFeeders = 257;
constexpr int kMaxFingersPerFeeder = 16;

// The report of the analysis of a jacquard file held in memory (either
// layout), with F feeders of K fingers each: the most feeders M (F down
// to just above the file's colour count, header byte 12) for which every
// feeder holds at most K codes, and one line per feeder with its codes;
// or the single line "此花型无法排!" when no M serves.
// Gives nothing and shows a message ("提示", 32) for F = 0 ("请输入正确的
// 路数!"), F outside 1..257 or K outside 0..16. Gives nothing silently
// when the file's main section does not decompress, has the wrong size or
// fails its CRC, or holds fewer rows than its header says.
std::optional<std::vector<std::string>> AnalyseYarnArrangement(std::span<const uint8_t> file, int feeders,
                                                               int fingers);

} // namespace tav
