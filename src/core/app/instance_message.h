#pragma once
// The message a later start of the program hands to the running instance:
// the absolute path of the file it was started with, in UTF-8 (or nothing,
// when it was started without one), ended by a newline. The running
// instance reads it as its bytes arrive and opens the path; anything else
// that reaches its socket is refused.
//
// Use: the later start sends InstanceMessage(path); the running instance
// keeps one InstanceMessageReader per connection, hands it each piece that
// arrives, and once it says Complete answers kInstanceReceipt and acts (or
// hangs up on Refused). core/app/instance_channel.h does both sides.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tav {

// The running instance's answer to a message it took, before it hangs up:
// only then has the path been handed over.
inline constexpr char kInstanceReceipt = '\n';

// Longest message taken, newline included: a path is far shorter.
inline constexpr size_t kMaxInstanceMessage = size_t(1) << 16;

// The bytes that hand path (absolute, or empty) over.
std::string InstanceMessage(const std::string& path);

class InstanceMessageReader {
public:
    enum class State { Waiting, Complete, Refused };

    // Takes the next bytes that arrived; the state after them. Complete
    // once the newline came after a path that is empty or absolute (starts
    // with "/"), valid UTF-8 and free of NUL bytes: path() then holds it.
    // Refused when the text before the newline is none of these, or when
    // more than kMaxInstanceMessage bytes came without a newline. Once
    // Complete or Refused, further bytes change nothing.
    State take(std::span<const uint8_t> bytes);
    State state() const { return state_; }
    // The path handed over; empty until Complete.
    const std::string& path() const { return path_; }

private:
    State state_ = State::Waiting;
    std::string line_;
    std::string path_;
};

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace tav
