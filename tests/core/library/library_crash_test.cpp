// The library shared with other processes: a writer killed in the middle of
// a save loses nothing it saved before, and a save waits for a reader.
#include "core/library/tdm.h"
#include "support/library_fixture.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav {
namespace {

using test::LibraryTest;
using test::RawDb;

// A picture that compresses poorly, so that each save takes a while and
// the kill lands inside one.
Bitmap NoisyPicture(int seed) {
    Bitmap b = Bitmap::create(256, 256, PixelFormat::pf8bit);
    uint32_t x = 2463534242u ^ uint32_t(seed * 7919);
    for (uint8_t& p : b.pixels) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p = uint8_t(x);
    }
    return b;
}

struct Saved {
    int32_t id;
    int32_t seed;
};

// Child: opens the library and saves patterns in a loop, reporting each
// one after SavePicture has returned (that is, after it was committed).
[[noreturn]] void WriterChild(const std::string& path, int firstSeed, int out) {
    TDM dm;
    if (!dm.OpenProject(path)) _exit(2);
    for (int seed = firstSeed;; ++seed) {
        const Bitmap b = NoisyPicture(seed);
        const int id = dm.SavePicture(-1, -1, false, "p" + std::to_string(seed), &b);
        if (id < 0) _exit(3);
        std::vector<TGroupDef> groups = {{0, seed, 11, 11, 1, 1, 3}};
        if (!dm.SaveGroupDef(groups, id)) _exit(4);
        const Saved s{id, seed};
        if (write(out, &s, sizeof s) != sizeof s) _exit(5);
    }
}

TEST_F(LibraryTest, KillingAWriterMidSaveLosesNothingSavedBefore) {
    db.CloseProject();  // no connection may cross the fork
    std::vector<Saved> saved;
    int nextSeed = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(path, nextSeed, fds[1]);
        }
        close(fds[1]);
        // Let it commit a few patterns, then kill it a little after one
        // was reported, while it is inside the next save.
        const size_t target = saved.size() + 4;
        Saved s;
        while (saved.size() < target && read(fds[0], &s, sizeof s) == sizeof s) saved.push_back(s);
        ASSERT_EQ(saved.size(), target) << "the writer stopped early";
        usleep(useconds_t(1000 + 2500 * round));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        // Reports that made it into the pipe before the kill.
        while (read(fds[0], &s, sizeof s) == sizeof s) saved.push_back(s);
        close(fds[0]);
        nextSeed = saved.back().seed + 1000;

        ASSERT_TRUE(db.OpenProject(path));
        EXPECT_EQ(RawDb(path).text("PRAGMA integrity_check"), "ok");
        for (const Saved& p : saved) {
            EXPECT_EQ(db.GetPictureName(p.id), "p" + std::to_string(p.seed));
            Bitmap face;
            ASSERT_TRUE(db.LoadFace(p.id, false, face));
            EXPECT_EQ(face.pixels, NoisyPicture(p.seed).pixels);
            std::vector<TGroupDef> groups;
            db.LoadGroupDef(groups, p.id);
            EXPECT_EQ(groups, (std::vector<TGroupDef>{{0, p.seed, 11, 11, 1, 1, 3}}));
        }
        // A pattern committed but not yet reported is whole too.
        for (const LibPicture& p : db.ListPictures(-1)) {
            Bitmap face;
            EXPECT_TRUE(db.LoadFace(p.id, false, face)) << p.name;
        }
        db.CloseProject();
    }
}

TEST_F(LibraryTest, ASaveWaitsForAReaderInAnotherProcess) {
    const Bitmap pic = NoisyPicture(1);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Another process in the middle of reading the library: it holds
        // its read lock for a moment, then lets go.
        close(fds[0]);
        sqlite3* raw = nullptr;
        if (sqlite3_open(path.c_str(), &raw) != SQLITE_OK) _exit(2);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT id FROM picture UNION ALL SELECT 0", -1, &st, nullptr);
        if (sqlite3_step(st) != SQLITE_ROW) _exit(3);
        const char ready = 1;
        if (write(fds[1], &ready, 1) != 1) _exit(4);
        usleep(300000);
        sqlite3_finalize(st);
        sqlite3_close(raw);
        _exit(0);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    const int id = db.SavePicture(-1, -1, false, "等待", &pic);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GT(id, 0);
    Bitmap face;
    ASSERT_TRUE(db.LoadFace(id, false, face));
    EXPECT_EQ(face.pixels, pic.pixels);
}

} // namespace
} // namespace tav
