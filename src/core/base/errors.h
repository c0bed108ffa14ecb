#pragma once
// Typed errors of the core. Every error the core throws derives from
// CoreError, whose message is fit to be shown to the user as it is.

#include <stdexcept>
#include <string>

namespace tav {

struct CoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Reading past the end of a ByteBuffer or a fixed layout.
struct StreamReadError : CoreError { using CoreError::CoreError; };
// A file that cannot be opened, read, written or renamed.
struct FileError : CoreError { using CoreError::CoreError; };
// A compressed block whose zlib data are damaged or whose length is impossible.
struct DecompressError : CoreError { using CoreError::CoreError; };
// A picture (BMP, JPEG) that cannot be decoded, or a size beyond the limits.
struct ImageFormatError : CoreError { using CoreError::CoreError; };
// A library database error (SQLite) that reaches a caller.
struct DatabaseError : CoreError { using CoreError::CoreError; };
// A limit of the machine formats (width, rows, counts) that input exceeds.
struct LimitError : CoreError { using CoreError::CoreError; };

} // namespace tav
