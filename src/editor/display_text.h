#pragma once
// The one way a text the designer reads is written in the Qt layers: the
// source is UTF-8, so every Chinese caption, hint and message is spelled
// U("…") where it becomes a QString. Tables of captions stay const char*
// and go through U() where they are shown.
#include <QString>

namespace tav {

inline QString U(const char* s) { return QString::fromUtf8(s); }

} // namespace tav
