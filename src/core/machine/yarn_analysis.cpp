#include "core/machine/yarn_analysis.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/codec/compress.h"
#include "core/codec/crc16.h"
#include "core/codec/numeric.h"
#include "core/machine/mvk_format.h"
#include "core/pattern/pattern_stream.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <numeric>

namespace tav {

namespace {

using CodeSet = std::bitset<256>;

// The main section's rows, or nothing when they fail a check.
std::optional<std::vector<uint8_t>> SectionRows(std::span<const uint8_t> file, TMvkHeader& h) {
    if (file.size() < kMvkHeaderSize) return std::nullopt;
    h = TMvkHeader::readFrom(file.data());
    std::span<const uint8_t> stored;
    if (h.dataOffset < file.size())
        stored = file.subspan(h.dataOffset, std::min<size_t>(h.storedSize, file.size() - h.dataOffset));
    std::vector<uint8_t> rows;
    if (h.compressed == 1) {
        try {
            rows = DecompressBlock(stored);
        } catch (const CoreError&) {
            return std::nullopt;
        }
    } else {
        if (stored.size() != h.storedSize) return std::nullopt;
        rows.assign(stored.begin(), stored.end());
    }
    if (Crc16Update(rows.data(), long(rows.size()), 0) != h.crc) return std::nullopt;
    return rows;
}

// The name of a finger code in the report: the finger's number for a
// single finger, else "吊线" on a hanging-line feeder or a blank.
std::string CodeName(int code, bool hangLine) {
    for (int bit = 0; bit < 8; ++bit)
        if (code == (1 << bit)) return std::to_string(bit + 1);
    return hangLine ? "吊线" : " ";
}

struct Arrangement {
    int feeders = 0;
    std::vector<CodeSet> codes;
    std::vector<uint8_t> markers;   // byte 2 of the last row each feeder got
};

// Which codes each of M feeders meets when row i of the sequence of L =
// lcm(R, M) rows (row i being pass row 2 (i mod P)) goes to feeder i mod
// M. Feeder k meets the rows j = k + t M (mod P), t < L / M: once t runs a
// whole cycle of P / gcd(P, M) steps, every feeder of the residue class k
// mod gcd(P, M) meets the same rows, so the classes are collected once.
// Gives false as soon as a feeder holds more than K codes.
bool Arrange(const std::vector<uint8_t>& rows, size_t stride, int R, int M, int K, Arrangement& out) {
    out.feeders = M;
    out.codes.assign(size_t(M), {});
    out.markers.assign(size_t(M), 0);
    if (R == 0) return true;   // nothing to arrange
    const int P = std::max(R / 2, 1);
    const auto row = [&](int64_t j) { return rows.data() + size_t(2 * j) * stride; };
    const int64_t L = LeastCommonMultiple(R, M), T = L / M;
    const int g = std::gcd(P, M);
    if (T >= P / g) {
        std::vector<CodeSet> classes(static_cast<size_t>(g));
        for (int j = 0; j < P; ++j) classes[size_t(j % g)].set(row(j)[prFinger]);
        for (int k = 0; k < M; ++k) out.codes[size_t(k)] = classes[size_t(k % g)];
    } else {
        for (int k = 0; k < M; ++k) {
            int64_t j = k % P;
            for (int64_t t = 0; t < T; ++t, j = (j + M) % P) out.codes[size_t(k)].set(row(j)[prFinger]);
            if (int(out.codes[size_t(k)].count()) > K) return false;
        }
    }
    for (int k = 0; k < M; ++k) {
        if (int(out.codes[size_t(k)].count()) > K) return false;
        out.markers[size_t(k)] = row((L - M + k) % P)[prGroup];
    }
    return true;
}

std::vector<std::string> Report(const Arrangement& a) {
    std::vector<std::string> lines = {
        "最优排纱列表:",
        "使用模数: " + std::to_string(a.feeders),
        "",
        "",
        "手指<->纱线对应表: ",
        "+------------+",
        "纱钱分配表",
        "--------+---------------------------------------------+",
        "手指编号|  使用颜色列表                               |",
        "--------+---------------------------------------------+",
        "",
        "--------+-[A]---[B]---[C]---[D]---[E]---[F]---[G]---[H]",
    };
    for (int k = 0; k < a.feeders; ++k) {
        char no[16];
        std::snprintf(no, sizeof no, "No.%2d", k + 1);
        std::string line = std::string("[") + no + "] |  ";
        for (int code = 0; code < 256; ++code)
            if (a.codes[size_t(k)].test(size_t(code))) line += CodeName(code, a.markers[size_t(k)] == 1) + "     ";
        lines.push_back(line);
    }
    lines.push_back("--------+---------------------------------+");
    return lines;
}

} // namespace

std::optional<std::vector<std::string>> AnalyseYarnArrangement(std::span<const uint8_t> file, int feeders,
                                                               int fingers) {
    if (feeders == 0) {
        ShowMsg("请输入正确的路数!", kCaptionInfo, MB_QUESTION_OK);
        return std::nullopt;
    }
    if (feeders < 1 || feeders > kMaxFeeders) {
        ShowMsg("请输入正确的路数! 路数必须在 1 - 257 之间.", kCaptionInfo, MB_QUESTION_OK);
        return std::nullopt;
    }
    if (fingers < 0 || fingers > kMaxFingersPerFeeder) {
        ShowMsg("请输入正确的手指数! 手指数必须在 0 - 16 之间.", kCaptionInfo, MB_QUESTION_OK);
        return std::nullopt;
    }
    TMvkHeader h;
    const std::optional<std::vector<uint8_t>> rows = SectionRows(file, h);
    if (!rows) return std::nullopt;
    const size_t stride = size_t(h.width) + kRowHeaderSize;
    const int R = h.rows;
    // The rows looked at must be there: up to pass row 2 (P - 1).
    if (R > 0 && rows->size() / stride < size_t(2 * (std::max(R / 2, 1) - 1) + 1)) return std::nullopt;
    Arrangement a;
    for (int M = feeders; M > h.colorCount; --M)
        if (Arrange(*rows, stride, R, M, fingers, a)) return Report(a);
    return std::vector<std::string>{"此花型无法排!"};
}

} // namespace tav
