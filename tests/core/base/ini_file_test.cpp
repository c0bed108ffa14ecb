/*
 * Tests IniFile against files written straight into a temporary folder. Reads ignore case in
 * section and key names and trim values, a missing file reads as empty, and integers are read as
 * decimal or hexadecimal. Writes keep the file's order, comments and spelling, and lines the
 * reader cannot parse survive a save byte for byte. Each test first puts bytes on disk through the
 * helpers, then builds an IniFile from the path and checks either its reads or the exact bytes
 * Save leaves behind.
 */
#include "core/base/ini_file.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Writes the text as raw bytes, so CRLF endings and leading marker bytes reach the file unchanged.
void WriteText(const std::string& path, const std::string& text) {
    WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Returns the file's exact bytes, so a saved file can be compared including its line endings.
std::string ReadText(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

TEST(IniFile, ReadsWithoutCaseAndTrims) {
    test::TempDir dir;
    // Mixes CRLF and LF endings, a leading byte-order mark, a comment line, a padded key and
    // value, and a non-ASCII path.
    WriteText(dir.file("a.ini"), "\xEF\xBB\xBF; settings\r\n[Setup]\r\n  AutoLoadLast = 1 \r\nlastfile=/home/u/花型.mvd\r\n[NearFileList]\nfile1=a\n");
    const IniFile ini(dir.file("a.ini"));
    // Section and key match whatever their case, and the padded value comes back as just 1, with
    // no spaces or CR.
    EXPECT_EQ(ini.ReadValue("setup", "autoloadlast"), "1");
    EXPECT_EQ(ini.ReadString("SETUP", "LastFile", "x"), "/home/u/花型.mvd");
    EXPECT_EQ(ini.ReadString("setup", "missing", "dflt"), "dflt");
    // The key exists only under another section, so it is not found: lookup is per section.
    EXPECT_EQ(ini.ReadValue("nosuch", "file1"), std::nullopt);
    EXPECT_EQ(ini.ReadString("nearfilelist", "FILE1", ""), "a");
}

TEST(IniFile, MissingFileReadsAsEmpty) {
    test::TempDir dir;
    const IniFile ini(dir.file("none.ini"));
    EXPECT_EQ(ini.ReadValue("setup", "x"), std::nullopt);
    // With no file every read misses, so ReadBool returns whichever default it is given.
    EXPECT_FALSE(ini.ReadBool("setup", "x", false));
    EXPECT_TRUE(ini.ReadBool("setup", "x", true));
}

TEST(IniFile, IntegersAreDecimalOrHexadecimal) {
    test::TempDir dir;
    WriteText(dir.file("n.ini"), "[s]\na=42\nb=-7\nc=0x10\nd=$ff\ne=yes\nf=\ng=12abc\nh=0x\ni=99999999999999999999999\nj=+3\n");
    const IniFile ini(dir.file("n.ini"));
    // The failure default is -1. 0x10 gives 16, $ff gives 255 and a leading plus is accepted,
    // while a word, an empty value, trailing letters, a bare 0x and a value too large for long all
    // fall back to -1.
    const std::pair<const char*, long> cases[] = {{"a", 42}, {"b", -7}, {"c", 16}, {"d", 255}, {"e", -1},
                                                  {"f", -1}, {"g", -1}, {"h", -1}, {"i", -1},  {"j", 3}};
    for (auto [key, value] : cases) EXPECT_EQ(ini.ReadInteger("s", key, -1), value) << key;
}

TEST(IniFile, WritesKeepOrderCommentsAndAreAtomic) {
    test::TempDir dir;
    // The folder sub does not exist yet.
    const std::string path = dir.file("sub/w.ini");
    {
        IniFile ini(path);
        ini.WriteString("setup", "lastfile", "a.mvd");
        ini.WriteBool("setup", "AutoLoadLast", true);
        ini.WriteString("NearFileList", "file1", "5");
        ini.Save(); // creates the folder
    }
    // New sections and keys appear in the order they were written, with the spelling given, LF
    // endings and no blank lines.
    EXPECT_EQ(ReadText(path), "[setup]\nlastfile=a.mvd\nAutoLoadLast=1\n[NearFileList]\nfile1=5\n");

    WriteText(path, "; kept\n[setup]\nlastfile=a.mvd\n\n[other]\nx=1\n");
    IniFile ini(path);
    ini.WriteString("SETUP", "LASTFILE", "b.mvd"); // replaced in place, keeping the file's spelling
    // The new key goes at the end of its section, after the blank line and before the next header.
    ini.WriteString("setup", "ShowColorPanel", "0");
    // Erasing also ignores case, and the emptied section keeps its header.
    ini.EraseKey("other", "X");
    ini.Save();
    EXPECT_EQ(ReadText(path), "; kept\n[setup]\nlastfile=b.mvd\n\nShowColorPanel=0\n[other]\n");

    // A line break, an equals sign in the key and an empty key are all refused, since none of them
    // could be written as one key=value line.
    EXPECT_THROW(ini.WriteString("setup", "k", "two\nlines"), CoreError);
    EXPECT_THROW(ini.WriteString("setup", "a=b", "v"), CoreError);
    EXPECT_THROW(ini.WriteString("setup", "", "v"), CoreError);

    IniFile nowhere(dir.file("file-not-folder/x.ini"));
    // A plain file takes the folder's name, so the folder cannot be created and Save reports
    // FileError.
    WriteText(dir.file("file-not-folder"), "");
    EXPECT_THROW(nowhere.Save(), FileError);
}

// Lines the reader does not understand (a byte-order mark in front of a
// section header, a header followed by a stray carriage return) are saved
// back byte for byte, so a save never turns them into headers and moves the
// keys under them into another section.
TEST(IniFile, SavingKeepsLinesItDoesNotUnderstandExactly) {
    test::TempDir dir;
    const std::string path = dir.file("c.ini");
    const std::string before =
        "\xEF\xBB\xBF\xEF\xBB\xBF[hidden]\r\nx=1\r\n[setup]\r\r\nlastfile=a\r\n[setup]\r\nAutoLoadLast=1\r\n";
    WriteText(path, before);
    IniFile ini(path);
    // The doubled marker and the header with a stray CR are not read as headers, so their keys
    // fall under the unnamed section.
    ASSERT_EQ(ini.ReadValue("", "x"), "1");
    ASSERT_EQ(ini.ReadValue("", "lastfile"), "a");
    ASSERT_EQ(ini.ReadValue("setup", "lastfile"), std::nullopt);
    ini.WriteString("setup", "AutoLoadLast", "0");
    ini.Save();

    std::string expected = before;
    // Only the changed key line is rewritten, now ending in LF. 16 is the old line's length
    // including its CRLF.
    expected.replace(expected.find("AutoLoadLast=1\r\n"), 16, "AutoLoadLast=0\n");
    EXPECT_EQ(ReadText(path), expected);
    const IniFile again(path);
    EXPECT_EQ(again.ReadValue("", "x"), "1");
    EXPECT_EQ(again.ReadValue("hidden", "x"), std::nullopt);
    EXPECT_EQ(again.ReadValue("", "lastfile"), "a");
    EXPECT_EQ(again.ReadValue("setup", "lastfile"), std::nullopt);
    EXPECT_EQ(again.ReadValue("setup", "AutoLoadLast"), "0");
    // The keys read back match those before the save, so nothing was lost or moved.
    EXPECT_EQ(again.Keys(), ini.Keys());
}

} // namespace
} // namespace tav
