#pragma once
// The entry point of the fuzz target of whole library files, shared with
// the test that replays its seed corpus: any bytes written as a library
// file (a library damaged page by page, or made by another program),
// opened as the program opens one (OpenProject: the check of the rows the
// lists read and the schema's upgrade) and read as the library tree, the
// editors and the thumbnail list read it. Damage may refuse the library or
// leave a read with one of the core's errors; anything else that escapes,
// or a look-up handing out an id or a name the windows cannot take
// (std::logic_error), is a fault.

#include "core/app/thumb_list.h"
#include "core/base/errors.h"
#include "core/library/names.h"
#include "core/library/tdm.h"
#include "support/thumb_fill_all.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace tav::fuzz {

// Returns whether the library opened.
inline bool LibraryFileEntry(const uint8_t* data, size_t size) {
    // A scratch file, nothing of which needs to reach the disk: in memory
    // where the system offers a folder there, as opening flushes each of
    // its writes.
    static const std::string path =
        ((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                     : std::filesystem::temp_directory_path()) /
         ("tavrin-fuzz-file-" + std::to_string(::getpid()) + ".mvd"))
            .string();
    // Removed with its journal once the library is closed (declared before
    // it): a journal left behind would be rolled back into the next file.
    struct Scratch {
        ~Scratch() {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            std::filesystem::remove(path + "-journal", ec);
        }
    } scratch;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    TDM dm;
    if (!dm.OpenProject(path)) return false;
    const auto check = [](int id, const std::string& name) {
        if (id < 1) throw std::logic_error("an id below 1 was handed out");
        if (name.size() > kMaxNameBytes) throw std::logic_error("a name past the limit was handed out");
    };
    // The tree, class by class (a damaged library may hold a loop).
    std::vector<int> parents = {-1};
    for (size_t i = 0; i < parents.size() && i < 64; ++i) {
        for (const LibClass& c : dm.ListClasses(parents[i])) {
            check(c.id, c.name);
            parents.push_back(c.id);
        }
        for (const LibPicture& p : dm.ListPictures(parents[i])) check(p.id, p.name);
    }
    std::vector<LibPicture> all = dm.ListAllPictures();
    for (const LibPicture& p : dm.ListRecycleBin()) all.push_back(p);
    for (size_t i = 0; i < all.size(); ++i) {
        const LibPicture& p = all[i];
        check(p.id, p.name);
        // A damaged table may list a row that a look-up by its id misses
        // (its ids out of order), or an index another name than the row.
        if (const std::optional<LibPicture> found = dm.FindPicture(p.id)) check(found->id, found->name);
        check(p.id, dm.GetPictureName(p.id));
        if (i >= 4) continue;
        // What an editor and the output windows read of the first few.
        try {
            dm.GetFaceBitmap(p.id, false);
            dm.GetFaceBitmap(p.id, true);
            std::vector<TGroupDef> groups;
            dm.LoadGroupDef(groups, p.id);
            std::vector<TFeederAssign> feeders;
            dm.LoadFeederDef(feeders, p.id);
        } catch (const CoreError&) {
        }
    }
    std::optional<ThumbFill> thumbs;
    try {
        thumbs.emplace(dm, 32);
    } catch (const CoreError&) {
        return true;   // its own connection found the damage
    }
    for (const ThumbEntry& e : test::TakeWholeFill(*thumbs, thumbs->size() + 1))
        if (e.picture.width < 1 || e.picture.height < 1 || e.picture.width > 32 || e.picture.height > 32)
            throw std::logic_error("a thumbnail outside its box");
    return true;
}

} // namespace tav::fuzz
