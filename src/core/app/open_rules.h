#pragma once
// Which part of the program receives a file: the rules by which a start-up
// argument, a path handed over by a second start, or a dropped file is sent
// to the library, the stitch editor or the imports. Plain functions over
// paths; the windows act on their answers.

#include <functional>
#include <string>

namespace tav {

// The kind of a file by its extension, compared without regard to case.
enum class FileKind {
    Other,
    Library,    // .mvd
    Jacquard,   // .mvk
    Picture,    // .bmp .jpg .jpeg .png .jfif (the pictures a drop imports)
};
FileKind KindOfPath(const std::string& path);

// True when path names an existing regular file that can be read; folders,
// missing and unreadable files give false.
bool IsReadableFile(const std::string& path);

// What a start-up argument or a handed-over path opens: an existing .mvd
// file is a library, an existing .mvk file a jacquard file. Anything else
// (missing, empty, another extension) opens neither.
struct OpenTargets {
    std::string library;
    std::string jacquard;
};
OpenTargets ClassifyOpenPath(const std::string& path);

// What a dropped file does, by the first test that holds: a library or
// jacquard file opens, one of the five picture extensions is imported, a
// file the WAC test accepts is imported as WAC drawing; anything else, and
// any folder or unreadable file, is skipped.
enum class DropAction { Skip, OpenDocument, ImportPicture, ImportWac };
DropAction ClassifyDrop(const std::string& path,
                        const std::function<bool(const std::string&)>& isWacFile);

// The caption of the library tree's root: the file name without folder, cut
// before its first "." (the whole name when it has none).
std::string LibraryRootCaption(const std::string& path);
// The name of a pattern imported from a file: the same rule, so a name
// with several dots keeps only its part before the first.
inline std::string PatternNameOfFile(const std::string& path) { return LibraryRootCaption(path); }

// The name of a temporary library in dir: "Tavrin$<n>.mvd" for the first n
// in 0..999 whose file does not exist, or n = 999 when all exist.
std::string TemporaryLibraryPath(const std::string& dir);

} // namespace tav
