// The running instance's reader of what later starts hand over: a path
// arriving in pieces, and everything that is no path refused.
#include "core/app/instance_message.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using State = InstanceMessageReader::State;

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Hands text over in pieces of the given size.
InstanceMessageReader Read(const std::string& text, size_t piece) {
    InstanceMessageReader r;
    for (size_t at = 0; at < text.size(); at += piece) r.take(Bytes(text.substr(at, piece)));
    return r;
}

TEST(InstanceMessage, APathArrivesWholeOrInPieces) {
    const std::string path = "/home/设计师/花型 库.mvd";
    EXPECT_EQ(InstanceMessage(path), path + "\n");
    for (size_t piece : {size_t(1), size_t(3), size_t(1000)}) {
        const InstanceMessageReader r = Read(InstanceMessage(path) + "after the line", piece);
        EXPECT_EQ(r.state(), State::Complete) << piece;
        EXPECT_EQ(r.path(), path) << piece;
    }
    const InstanceMessageReader none = Read(InstanceMessage(""), 1);
    EXPECT_EQ(none.state(), State::Complete);
    EXPECT_EQ(none.path(), "");
    EXPECT_EQ(Read("/half/a/path", 4).state(), State::Waiting);
}

TEST(InstanceMessage, WhatIsNoPathIsRefused) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"relative path", "lib.mvd\n"},
        {"NUL byte", std::string("/a\0b.mvd\n", 9)},
        {"invalid UTF-8", "/a\xFF.mvd\n"},
        {"overlong form", "/\xC0\xAF.mvd\n"},
        {"surrogate", "/\xED\xA0\x80.mvd\n"},
        {"cut sequence", "/a\xE8\x8A\n"},
        {"no newline within the limit", "/" + std::string(kMaxInstanceMessage, 'a')},
        {"newline just past the limit", "/" + std::string(kMaxInstanceMessage - 1, 'a') + "\n"},
    };
    for (const auto& c : cases) {
        for (size_t piece : {size_t(7), c.text.size()}) {
            const InstanceMessageReader r = Read(c.text, piece);
            EXPECT_EQ(r.state(), State::Refused) << c.what << " in pieces of " << piece;
            EXPECT_EQ(r.path(), "") << c.what;
        }
    }
    // The longest message taken.
    const std::string longest = "/" + std::string(kMaxInstanceMessage - 2, 'a');
    EXPECT_EQ(Read(InstanceMessage(longest), 4096).path(), longest);
    // Once refused, a good message later changes nothing.
    InstanceMessageReader r = Read("relative\n", 100);
    EXPECT_EQ(r.take(Bytes("/good.mvd\n")), State::Refused);
}

} // namespace
} // namespace tav
