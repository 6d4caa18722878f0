#include "config/textfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "support/workdir.h"

namespace {

using testsupport::Workdir;

TEST(ReadTextLine, RemovesOnlyTheLineEnd) {
    struct Case {
        const char* file;
        const char* first;
        const char* second;  // nullptr: no second line
    } cases[] = {
        {"abc\ndef\n", "abc", "def"},
        {"abc\r\ndef\r\n", "abc", "def"},
        {"abc\ndef", "abc", "def"},   // last line without a break keeps its last letter
        {"a\rb\n", "a\rb", nullptr},  // a "\r" inside the line is text
        {"abc\r", "abc\r", nullptr},  // a "\r" not followed by "\n" stays
        {"\n\nx", "", ""},            // empty lines are lines
        {"x\r\r\n", "x\r", nullptr},  // only one "\r" belongs to the line end
    };
    Workdir wd;
    for (const Case& c : cases) {
        Workdir::write("t.txt", c.file);
        FILE* f = std::fopen("t.txt", "rb");
        ASSERT_NE(f, nullptr);
        char line[64];
        ASSERT_TRUE(readTextLine(f, line, sizeof line)) << c.file;
        EXPECT_STREQ(line, c.first) << c.file;
        if (c.second) {
            ASSERT_TRUE(readTextLine(f, line, sizeof line)) << c.file;
            EXPECT_STREQ(line, c.second) << c.file;
        }
        std::fclose(f);
    }
}

TEST(ReadTextLine, CutsALongLineAndSkipsItsRest) {
    Workdir wd;
    Workdir::write("t.txt", std::string(5000, 'w') + "\nnext\n");
    FILE* f = std::fopen("t.txt", "rb");
    char line[16];
    ASSERT_TRUE(readTextLine(f, line, sizeof line));
    EXPECT_EQ(std::string(line), std::string(15, 'w'));
    ASSERT_TRUE(readTextLine(f, line, sizeof line));
    EXPECT_STREQ(line, "next");
    EXPECT_FALSE(readTextLine(f, line, sizeof line));
    EXPECT_STREQ(line, "");
    std::fclose(f);
}

TEST(NativePath, BackslashIsASeparator) {
    Workdir wd;
    Workdir::write("story/level/info", "7");
    EXPECT_EQ(nativePath("story\\level\\info"), "story/level/info");
    EXPECT_TRUE(fileReadable("story\\level\\info"));
    EXPECT_FALSE(fileReadable("story"));  // a directory is not a readable file
}

TEST(OpenContentFile, OnlyPlainFilesAreContent) {
    Workdir wd;
    Workdir::write("story/level/info", "7");
    ASSERT_EQ(mkfifo("story/pipe", 0600), 0);
    std::filesystem::create_symlink("level/info", "story/link");
    std::filesystem::create_symlink("level/gone", "story/dangling");
    const struct {
        const char* path;
        bool readable;
    } cases[] = {
        {"story/level/info", true},
        {"story/link", true},       // a link to a file is that file
        {"story/dangling", false},  // a link to nothing
        {"story/level", false},     // a directory
        {"story/pipe", false},      // no writer: opening must neither block nor read it
        {"/dev/null", false},       // a device never holds content
        {"/dev/zero", false},       // endless bytes and never a line break: a reader would hang
        {"", false},
    };
    for (const auto& c : cases) {
        FILE* f = openContentFile(c.path, "rb");
        EXPECT_EQ(f != nullptr, c.readable) << c.path;
        if (f) std::fclose(f);
        EXPECT_EQ(fileReadable(c.path), c.readable) << c.path;
        TextReader in(c.path, "test()");
        EXPECT_EQ(in.isOpen(), c.readable) << c.path;
    }
}

TEST(ListDirectory, EveryEntryButDotsSortedByName) {
    Workdir wd;
    Workdir::write("d/zeta.txt", "12345");
    Workdir::write("d/alpha", "");
    Workdir::write("d/.hidden", "x");
    std::filesystem::create_directories("d/mid-dir");
    auto list = listDirectory("d");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, ".hidden");
    EXPECT_EQ(list[1].name, "alpha");
    EXPECT_EQ(list[2].name, "mid-dir");
    EXPECT_TRUE(list[2].isDirectory);
    EXPECT_FALSE(list[2].isRegular);
    EXPECT_EQ(list[3].name, "zeta.txt");
    EXPECT_TRUE(list[3].isRegular);
    EXPECT_TRUE(listDirectory("missing").empty());
}

TEST(ListDirectory, LinksAreWhatTheyPointAtAndOddEntriesAreNeither) {
    // The listing tells the kind of each entry; regularFileSize the bytes of what it names.
    Workdir wd;
    Workdir::write("d/data.txt", "1234567");
    std::filesystem::create_directories("d/sub");
    std::filesystem::create_symlink("data.txt", "d/to-file");
    std::filesystem::create_symlink("sub", "d/to-dir");
    std::filesystem::create_symlink("nowhere", "d/to-nothing");
    ASSERT_EQ(mkfifo("d/pipe", 0600), 0);
    const struct {
        const char* name;
        bool directory, regular;
        long long size;
    } cases[] = {
        {"data.txt", false, true, 7}, {"pipe", false, false, 0},   {"sub", true, false, 0},
        {"to-dir", true, false, 0},   {"to-file", false, true, 7}, {"to-nothing", false, false, 0},
    };
    const std::vector<DirEntry> list = listDirectory("d\\");  // content spelling of the folder
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, cases[i].name);
        EXPECT_EQ(list[i].isDirectory, cases[i].directory) << cases[i].name;
        EXPECT_EQ(list[i].isRegular, cases[i].regular) << cases[i].name;
        EXPECT_EQ(regularFileSize(("d\\" + list[i].name).c_str()), cases[i].size) << cases[i].name;
    }
    EXPECT_EQ(regularFileSize("d/missing"), 0);
}

TEST(WriteFileAtomic, ReplacesWholeOrNotAtAll) {
    Workdir wd;
    Workdir::write("p.txt", "old");
    ASSERT_TRUE(writeFileAtomic("p.txt", "new text\n"));
    EXPECT_EQ(Workdir::read("p.txt"), "new text\n");
    // Nothing but the file itself is left behind.
    EXPECT_EQ(listDirectory(".").size(), 1u);
    // A target whose directory is missing fails and leaves no temporary file.
    EXPECT_FALSE(writeFileAtomic("no-such-dir/p.txt", "x"));
    EXPECT_EQ(listDirectory(".").size(), 1u);
}

TEST(WriteFileAtomic, SyncsTheDirectoryOfTheTarget) {
    Workdir wd;
    std::filesystem::create_directories("saves");
    // The directory sync itself: a folder syncs, a missing one or a file cannot.
    EXPECT_TRUE(syncDirectory("saves"));
    EXPECT_TRUE(syncDirectory("."));
    EXPECT_TRUE(syncDirectory("saves\\"));  // content spelling
    EXPECT_FALSE(syncDirectory("no-such-dir"));
    Workdir::write("plain.txt", "x");
    EXPECT_FALSE(syncDirectory("plain.txt"));
    // Writes into a subfolder and into the working folder both go through it.
    EXPECT_TRUE(writeFileAtomic("saves/a.profile", "1\n"));
    EXPECT_TRUE(writeFileAtomic("saves\\b.profile", "2\n"));
    EXPECT_TRUE(writeFileAtomic("c.txt", "3\n"));
    EXPECT_EQ(Workdir::read("saves/b.profile"), "2\n");
    EXPECT_EQ(listDirectory("saves").size(), 2u);
}

// The reader takes a file in pieces of some kilobytes: a word, a line break or a line that
// straddles two pieces reads as in a small file, at the right line.
TEST(TextReader, AFileOfManyPiecesReadsWholeAtEveryLine) {
    Workdir wd;
    std::string text;
    constexpr int kEntries = 3000;
    for (int i = 0; i < kEntries; ++i)
        text += std::to_string(i) + " host-" + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    text += "the last line, " + std::string(70, 'z') + "\r\n";
    Workdir::write("big.txt", text);
    TextReader in("big.txt", "test()");
    char word[32];
    for (int i = 0; i < kEntries; ++i) {
        ASSERT_EQ(in.number(), i);
        ASSERT_EQ(in.lineOfLast(), i + 1);
        ASSERT_TRUE(in.word(word, sizeof word));
        ASSERT_EQ(std::string(word), "host-" + std::to_string(i));
    }
    in.skipLine();
    char line[128];
    ASSERT_TRUE(in.line(line, sizeof line));
    EXPECT_EQ(std::string(line), "the last line, " + std::string(70, 'z'));
    EXPECT_EQ(in.lineOfLast(), kEntries + 1);
    EXPECT_FALSE(in.hasMore());
    EXPECT_FALSE(in.ended());
}

TEST(TextReader, ShortAndAbsurdValuesAndOneLogLine) {
    Workdir wd;
    wd.openLog();
    Workdir::write("v.txt", "12 -7 99999999999 -99999999999 abc 3x " + std::string(5000, 'q'));
    TextReader in("v.txt", "test()");
    ASSERT_TRUE(in.isOpen());
    EXPECT_EQ(in.number(), 12);
    EXPECT_EQ(in.number(), -7);
    EXPECT_EQ(in.number(), INT_MAX);
    EXPECT_EQ(in.number(), INT_MIN);
    EXPECT_EQ(in.number(), 0);  // not a number
    EXPECT_EQ(in.number(), 3);
    char word[8];
    EXPECT_TRUE(in.word(word, sizeof word));
    EXPECT_STREQ(word, "qqqqqqq");
    EXPECT_FALSE(in.ended());
    EXPECT_EQ(in.number(), 0);
    EXPECT_FALSE(in.word(word, sizeof word));
    EXPECT_STREQ(word, "");
    EXPECT_TRUE(in.ended());
    std::string log = wd.log();
    const std::string line = "\n[ERROR]test() - file ends early (v.txt)";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged more than once";
}

TEST(TextReader, MissingFileReadsAsZeros) {
    Workdir wd;
    TextReader in("nothing-here", "test()");
    EXPECT_FALSE(in.isOpen());
    EXPECT_EQ(in.number(), 0);
    char line[8];
    EXPECT_FALSE(in.line(line, sizeof line));
    EXPECT_TRUE(in.ended());
}

}  // namespace
