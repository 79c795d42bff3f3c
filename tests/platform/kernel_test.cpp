// The kernel services against the meaning of their Win32 calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "child_process.h"
#include "foreign_shared_block.h"
#include "process_id.h"
#include "kernel/folder_search.h"
#include "kernel/input_file.h"
#if !defined(_WIN32)
#include "kernel/posix_path.h"
#endif
#include "kernel/shared_heap.h"
#include "kernel/shared_memory.h"
#include "kernel/test_hooks_provider.h"
#include "kernel/text_conversion.h"
#include "kernel/tick_count.h"
#include "kernel/warning_box.h"

namespace fs = std::filesystem;

namespace {

using test_support::ProcessId;

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    // The process id keeps test programs running at the same time apart. Within one process the
    // tag must differ between folders alive together, since the constructor first deletes whatever
    // is at the path, such as remains of a run that was cut short.
    explicit TempFolder(const std::string& tag)
        : m_path(fs::temp_directory_path() / ("qv_platform_" + tag + "_" + std::to_string(ProcessId()))) {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code does not throw for a file that cannot be removed; an
        // exception leaving a destructor would end the program.
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }
    void File(const std::string& name, const std::string& content = "x") const {
        // Binary mode keeps line ends as given, so sizes match the content. The temporary stream
        // closes at the end of the statement, before a test opens the file.
        std::ofstream(m_path / name, std::ios::binary) << content;
    }
    void Folder(const std::string& name) const { fs::create_directory(m_path / name); }
    // In the Windows form: the separator before a name is a backslash.
    std::string Pattern(const std::string& name) const { return m_path.string() + "\\" + name; }

private:
    fs::path m_path;
};

// ---- tick count ----

TEST(TickCount, TestsFixItAndReleaseIt) {
    // A value 16 below the wrap at 2^32 shows that the count is handed out as a full unsigned
    // 32-bit number.
    platform::testing::SetTickCount(0xFFFFFFF0u);
    EXPECT_EQ(platform::TickCount(), 0xFFFFFFF0u);
    platform::testing::SetTickCount(5);
    EXPECT_EQ(platform::TickCount(), 5u);
    // From here on the real clock must run again, or the two readings below would be equal.
    platform::testing::ReleaseTickCount();
    const uint32_t first = platform::TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint32_t later = platform::TickCount();
    EXPECT_GE(static_cast<uint32_t>(later - first), 20u);  // modulo 2^32, as callers subtract ticks
    // The lower bound is 20 for a sleep of 30 because a tick clock may advance in coarse steps;
    // the upper bound is wide so that a busy machine does not fail the test.
    EXPECT_LT(static_cast<uint32_t>(later - first), 5000u);
}

// ---- warning box ----

TEST(WarningBox, TheHookRecordsCaptionAndTextAndAnswersOk) {
    // The list of boxes is shared by the process, so it is emptied before the test and again at
    // the end, after the last use of the reference to it.
    platform::testing::ClearWarningBoxes();
    EXPECT_EQ(platform::WarningBox("ZT_Slotrow-Text - Warning", "Index out of range"), platform::kWarningBoxOk);
    EXPECT_EQ(platform::WarningBox("second", ""), platform::kWarningBoxOk);
    const auto& boxes = platform::testing::WarningBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "ZT_Slotrow-Text - Warning");
    EXPECT_EQ(boxes[0].text, "Index out of range");
    EXPECT_EQ(boxes[1].caption, "second");
    platform::testing::ClearWarningBoxes();
}

// ---- shared heap ----

TEST(SharedHeap, BlocksAreUsableAndFreeable) {
    char* block = static_cast<char*>(platform::SharedHeapAlloc(100));
    ASSERT_NE(block, nullptr);
    // Writing all 100 bytes proves that the whole block is usable, not just its start.
    std::memset(block, 0x5A, 100);
    platform::SharedHeapFree(block);
    // A request for 0 bytes still yields a block that must be freed, so a null result can be taken
    // as failure. Freeing null is accepted as well.
    void* empty = platform::SharedHeapAlloc(0);
    EXPECT_NE(empty, nullptr);
    platform::SharedHeapFree(empty);
    platform::SharedHeapFree(nullptr);
}

// ---- files ----

TEST(InputFile, ReadsUpToTheEndThenZero) {
    TempFolder folder("file");
    folder.File("data.bin", "0123456789");
    platform::InputFile file;
    ASSERT_TRUE(file.Open((folder.Path() / "data.bin").string().c_str()));
    EXPECT_EQ(file.Size(), 10);
    char buffer[64] = {};
    // Each read moves the position on: 4 of the 10 bytes here, which leaves 6 for the next read
    // however large its buffer is.
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.Read(buffer, 64), 6u);  // past the end: what is left
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(file.Read(buffer, 64), 0u);  // at the end
    EXPECT_EQ(file.Read(buffer, 0), 0u);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(buffer, 4), 0u);  // closed: reads as 0, never negative
    // A closed file has the size -1, which keeps it apart from an open but empty one.
    EXPECT_EQ(file.Size(), -1);
}

// A missing file, a folder and a null name are refused alike, and a failed Open leaves the object
// closed. The folder matters because a plain POSIX open for reading would accept one.
TEST(InputFile, RefusesWhatIsNoReadableFile) {
    TempFolder folder("nofile");
    folder.Folder("inner");
    platform::InputFile file;
    EXPECT_FALSE(file.Open((folder.Path() / "missing.wav").string().c_str()));
    EXPECT_FALSE(file.Open((folder.Path() / "inner").string().c_str()));
    EXPECT_FALSE(file.Open(nullptr));
    EXPECT_FALSE(file.IsOpen());
#if !defined(_WIN32)
    // A named pipe nobody writes to: refused at once rather than waited on.
    const std::string pipe = (folder.Path() / "pipe.wav").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(file.Open(pipe.c_str()));
    EXPECT_FALSE(file.IsOpen());
#endif
}

TEST(InputFile, BackslashesSeparateFolders) {
    TempFolder folder("slash");
    folder.Folder("inner");
    std::ofstream(folder.Path() / "inner" / "a.txt") << "abc";
    platform::InputFile file;
    // On POSIX the path mixes both separators: slashes from the temporary folder and the
    // backslashes added here.
    ASSERT_TRUE(file.Open((folder.Path().string() + "\\inner\\a.txt").c_str()));
    EXPECT_EQ(file.Size(), 3);
}

// "." and ".." steps are resolved by the text, as Windows resolves them: a
// step through a folder that does not exist still arrives.
TEST(InputFile, DotStepsAreResolvedByTheText) {
    TempFolder folder("steps");
    folder.Folder("inner");
    std::ofstream(folder.Path() / "inner" / "a.txt") << "abc";
    platform::InputFile file;
    // In the second path the ".." cancels "missing" before the disk is asked, leaving inner/a.txt.
    // Handed to a POSIX system unresolved, that path would fail, as it would look for the folder
    // "missing".
    for (const char* steps : {"\\inner\\..\\inner\\a.txt", "\\missing\\..\\inner\\.\\a.txt",
                              "\\inner\\deeper\\..\\..\\inner\\a.txt"}) {
        SCOPED_TRACE(steps);
        ASSERT_TRUE(file.Open((folder.Path().string() + steps).c_str()));
        EXPECT_EQ(file.Size(), 3);
        file.Close();
    }
    // The counterpart: the steps lead to a.txt in the outer folder, where there is none. Simply
    // dropping the ".." would wrongly find the one in inner.
    EXPECT_FALSE(file.Open((folder.Path().string() + "\\inner\\..\\a.txt").c_str()));
}

#if !defined(_WIN32)
// A ".." removes the name before it. With no name left, a rooted path drops the step while a
// relative one keeps it: in a\..\..\b the first cancels a and the second stays, giving ../b.
// Doubled separators shrink to one, a trailing one is kept, and a path that cancels out becomes
// "." while an empty one stays empty.
TEST(PosixPath, ResolvesStepsAsWindowsDoes) {
    const struct {
        const char* windows;
        const char* posix;
    } cases[] = {
        {"\\a\\b\\c.txt", "/a/b/c.txt"}, {"\\a\\..\\..\\b", "/b"},  // above the root is the root
        {"..\\a", "../a"},               {"a\\..\\..\\b", "../b"},
        {"a\\..", "."},                  {"a\\b\\", "a/b/"},
        {"a\\\\b/./c", "a/b/c"},         {"...\\x", ".../x"},  // three dots are a name
        {"\\", "/"},                     {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::PosixPath(c.windows), c.posix) << c.windows;
}
#endif

// ---- folder search ----

struct Listing {
    // Sets, because the order in which a folder lists its entries is not fixed.
    std::set<std::string> files;
    std::set<std::string> folders;
    bool found = false;
};

// Runs a whole search and sorts the hits into files and folders. A pattern that First refuses, or
// that matches nothing, comes back with found false and both sets empty.
Listing Search(const std::string& pattern) {
    Listing listing;
    platform::FolderSearch search;
    platform::FoundEntry entry;
    if (!search.First(pattern.c_str(), &entry)) return listing;
    listing.found = true;
    // First has already filled the entry, so it is stored before Next is asked for another; a
    // plain while loop would lose the first hit.
    do (entry.IsDirectory() ? listing.folders : listing.files).insert(entry.name);
    while (search.Next(&entry));
    search.Close();
    // Every search that found something also checks that a closed one yields no more entries.
    EXPECT_FALSE(search.Next(&entry));
    return listing;
}

class FolderSearchTest : public ::testing::Test {
protected:
    FolderSearchTest() : folder("search") {
        // The names cover mixed case, several dots and no extension. One of the folders below ends
        // in .txt, to show that folders are matched by name just as files are.
        for (const char* name : {"Alpha.TXT", "beta.txt", "gamma.wav", "noext", "two.dots.txt", "Mixed.Case.Wav"})
            folder.File(name);
        folder.Folder("Sub");
        folder.Folder("sub.dir.txt");
    }
    TempFolder folder;
};

TEST_F(FolderSearchTest, MatchesNamesWithoutRegardToCase) {
    const Listing txt = Search(folder.Pattern("*.txt"));
    EXPECT_EQ(txt.files, (std::set<std::string>{"Alpha.TXT", "beta.txt", "two.dots.txt"}));
    EXPECT_EQ(txt.folders, (std::set<std::string>{"sub.dir.txt"}));
    const Listing wav = Search(folder.Pattern("*.WAV"));
    EXPECT_EQ(wav.files, (std::set<std::string>{"gamma.wav", "Mixed.Case.Wav"}));
    // The question mark stands for the b, and the rest matches without regard to case.
    EXPECT_EQ(Search(folder.Pattern("?ETA.txt")).files, (std::set<std::string>{"beta.txt"}));
    EXPECT_EQ(Search(folder.Pattern("two.*.TXT")).files, (std::set<std::string>{"two.dots.txt"}));
}

TEST_F(FolderSearchTest, StarDotStarListsEverythingWithTheDotFolders) {
    const Listing all = Search(folder.Pattern("*.*"));
    EXPECT_EQ(all.files, (std::set<std::string>{"Alpha.TXT", "beta.txt", "gamma.wav", "noext", "two.dots.txt",
                                                "Mixed.Case.Wav"}));
    // The two dot entries are reported as folders, so a caller that descends into folders has to
    // skip them.
    EXPECT_EQ(all.folders, (std::set<std::string>{".", "..", "Sub", "sub.dir.txt"}));
    EXPECT_EQ(Search(folder.Pattern("*")).files, all.files);
}

// Windows lists the names without an extension for a trailing dot; Wine,
// which the Windows build runs under here, lists every name, so this holds
// for the POSIX backend only.
#if !defined(_WIN32)
TEST_F(FolderSearchTest, TrailingDotMeansNoExtension) {
    const Listing plain = Search(folder.Pattern("*."));
    EXPECT_EQ(plain.files, (std::set<std::string>{"noext"}));
    // "Sub" has no dot and is listed; "sub.dir.txt" has an extension and is not.
    EXPECT_TRUE(plain.folders.count("Sub"));
    EXPECT_FALSE(plain.folders.count("sub.dir.txt"));
}
#endif

TEST_F(FolderSearchTest, DotStepsAreResolvedByTheText) {
    const std::set<std::string> txt{"Alpha.TXT", "beta.txt", "two.dots.txt"};
    for (const char* steps : {"Sub\\..\\*.txt", "missing\\..\\.\\*.txt", "Sub\\..\\Sub\\..\\*.txt"}) {
        SCOPED_TRACE(steps);
        EXPECT_EQ(Search(folder.Pattern(steps)).files, txt);
    }
    const std::string name = folder.Path().filename().string();
    // Leaves the folder and enters it again by its own name, so the step also works on the last
    // part of the base path.
    EXPECT_EQ(Search(folder.Pattern("..\\" + name + "\\*.txt")).files, txt);
    // "Sub" is empty, so finding nothing shows that the search went into it and did not stay in
    // the outer folder.
    EXPECT_FALSE(Search(folder.Pattern("Sub\\*.txt")).found);
}

TEST_F(FolderSearchTest, FailsCleanly) {
    EXPECT_FALSE(Search(folder.Pattern("*.mp3")).found);
    EXPECT_FALSE(Search(folder.Pattern("nothere\\*.*")).found);
    // The name alone has the maximum length, so with the folder in front the pattern is over the
    // limit.
    std::string longName(platform::kMaxPatternLength, 'a');
    EXPECT_FALSE(Search(folder.Pattern("") + longName).found);
    // 259 characters still search.
    const std::string base = folder.Pattern("");
    ASSERT_LT(base.size(), 250u);
    // Fills up to exactly 259: with a base of 40 characters, 218 question marks and one star
    // follow. The assertion before it makes sure that the subtraction cannot wrap.
    const std::string pattern259 = base + std::string(259 - base.size() - 1, '?') + "*";
    ASSERT_EQ(pattern259.size(), 259u);
    EXPECT_FALSE(Search(pattern259).found);  // nothing has such a long name, but the search was made
    platform::FolderSearch search;
    platform::FoundEntry entry;
    EXPECT_FALSE(search.First(nullptr, &entry));
    EXPECT_FALSE(search.Next(&entry));
}

// In "*.*" and "a*.*" the dot need not be in the name, so "noext" and "abc" match, whereas "*."
// refuses a name with an extension. A question mark takes exactly one character. A pattern must
// cover the whole name, so "*.txt" rejects "a.txt.bak", and "*a*b*" rejects "xbya" because no b
// follows the a.
TEST(SearchPattern, WindowsWildcardRules) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.*", "noext", true},     {"*.*", ".", true},        {"*", "", true},
        {"a*.*", "abc", true},      {"a?c", "ABC", true},      {"a?c", "ac", false},
        {"*.txt", "a.txt.bak", false}, {"*.txt", "a.b.TXT", true}, {"*.", "a.b", false},
        {"*.", "ab", true},         {"*a*b*", "xaybz", true},  {"*a*b*", "xbya", false},
        {"", "a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::MatchesSearchPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

// ---- text conversion ----

TEST(TextConversion, CountsAsTheWindowsCalls) {
    char16_t wide[16] = {};
    // A null buffer of size 0 asks for the space needed: three characters and the terminator.
    EXPECT_EQ(platform::MultiByteToWide("abc", -1, nullptr, 0), 4);  // terminator counted
    EXPECT_EQ(platform::MultiByteToWide("abc", -1, wide, 16), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    EXPECT_EQ(platform::MultiByteToWide("abcdef", 3, wide, 16), 3);  // no terminator when a length is given
    // A buffer that is too small gives 0 and not a shortened count, so callers can tell failure
    // from success by the result alone.
    EXPECT_EQ(platform::MultiByteToWide("abc", -1, wide, 3), 0);     // no room for the terminator
    EXPECT_EQ(platform::MultiByteToWide("abc", 0, wide, 16), 0);     // empty input fails
    EXPECT_EQ(platform::MultiByteToWide(nullptr, -1, wide, 16), 0);

    char narrow[16] = {};
    EXPECT_EQ(platform::WideToMultiByte(u"xyz", -1, nullptr, 0), 4);
    EXPECT_EQ(platform::WideToMultiByte(u"xyz", -1, narrow, 16), 4);
    EXPECT_STREQ(narrow, "xyz");
    EXPECT_EQ(platform::WideToMultiByte(u"xyz", -1, narrow, 2), 0);
    // With a length of 2 the result is 2 and no terminator is counted; the caller has to add its
    // own.
    EXPECT_EQ(platform::WideToMultiByte(u"xyz", 2, narrow, 16), 2);
}

TEST(TextConversion, NonAsciiTextBothWays) {
#if defined(_WIN32)
    // The expected bytes are those of code page 1252, so under another ANSI code page the test
    // would compare against the wrong text.
    if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page is not 1252";
    const char* eight = "Gr\xFC\xDF" "e \x80";
#else
    const char* eight = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";  // UTF-8
#endif
    const std::u16string expected = u"Gr\u00FC\u00DFe \u20AC";
    char16_t wide[32] = {};
    EXPECT_EQ(platform::MultiByteToWide(eight, -1, wide, 32), static_cast<int32_t>(expected.size() + 1));
    EXPECT_EQ(std::u16string(wide), expected);
    // The text is 7 UTF-16 units long, so room for 7 fails and 8 are needed with the terminator.
    EXPECT_EQ(platform::MultiByteToWide(eight, -1, wide, static_cast<int32_t>(expected.size())), 0);
    char narrow[32] = {};
    // The bytes depend on the encoding: 7 in code page 1252, but 11 in UTF-8, where ü and ß take
    // two each and the euro sign three. One more is for the terminator.
    const int32_t bytes = static_cast<int32_t>(std::strlen(eight)) + 1;
    EXPECT_EQ(platform::WideToMultiByte(expected.c_str(), -1, nullptr, 0), bytes);
    EXPECT_EQ(platform::WideToMultiByte(expected.c_str(), -1, narrow, 32), bytes);
    EXPECT_STREQ(narrow, eight);
    EXPECT_EQ(platform::WideToMultiByte(expected.c_str(), -1, narrow, bytes - 1), 0);
}

#if !defined(_WIN32)
TEST(TextConversion, Utf8BeyondTheBasicPlaneAndMalformedInput) {
    char16_t wide[8] = {};
    EXPECT_EQ(platform::MultiByteToWide("\xF0\x9F\x98\x80", -1, wide, 8), 3);  // a surrogate pair and the terminator
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00, which gives this pair.
    EXPECT_EQ(wide[0], 0xD83D);
    EXPECT_EQ(wide[1], 0xDE00);
    char narrow[8] = {};
    EXPECT_EQ(platform::WideToMultiByte(wide, -1, narrow, 8), 5);
    EXPECT_STREQ(narrow, "\xF0\x9F\x98\x80");
    // The four are a, the replacement, b and the terminator: the bad byte does not swallow the
    // character after it.
    EXPECT_EQ(platform::MultiByteToWide("a\xFF" "b", -1, wide, 8), 4);  // a bad byte becomes U+FFFD
    EXPECT_EQ(wide[1], 0xFFFD);
    const char16_t lone[] = {0xD800, u'x', 0};
    // Half a surrogate pair becomes U+FFFD, three bytes in UTF-8; with x and the terminator that
    // makes 5.
    EXPECT_EQ(platform::WideToMultiByte(lone, -1, narrow, 8), 5);
    EXPECT_STREQ(narrow, "\xEF\xBF\xBDx");
}
#endif

// ---- shared memory ----

std::string UniqueName(const char* tag) {
    // Slashes and dots, which must not turn into a path anywhere.
    return std::string("qv test/../") + tag + " " + std::to_string(ProcessId());
}

TEST(SharedMemory, OneNameOneBlockWithinAProcess) {
    const std::string name = UniqueName("local");
    platform::SharedMemory first;
    ASSERT_TRUE(first.Open(name.c_str(), 10000));
    EXPECT_TRUE(first.Created());
    ASSERT_GE(first.Size(), 10000u);
    // The block may be larger than asked for, so the test goes by the reported size: all of it
    // must be zero at first, and its last byte must be writable.
    const uint32_t realSize = first.Size();
    const uint8_t* bytes = static_cast<const uint8_t*>(first.Data());
    EXPECT_TRUE(std::all_of(bytes, bytes + realSize, [](uint8_t b) { return b == 0; }));
    static_cast<uint8_t*>(first.Data())[realSize - 1] = 0x42;

    platform::SharedMemory second;
    ASSERT_TRUE(second.Open(name.c_str(), 100000));  // a larger size asked: the block keeps its own
    EXPECT_FALSE(second.Created());
    EXPECT_EQ(second.Size(), realSize);
    EXPECT_EQ(static_cast<uint8_t*>(second.Data())[realSize - 1], 0x42);

    platform::SharedMemory third;
    ASSERT_TRUE(third.Open((name + "X").c_str(), 100));  // names are exact
    EXPECT_TRUE(third.Created());

    first.Close();
    // Closing one object must not unmap or clear the block for another object in the same process.
    EXPECT_EQ(static_cast<uint8_t*>(second.Data())[realSize - 1], 0x42);  // still held
    second.Close();
    // The third object is still open under a name one character longer, and must not keep this
    // block alive.
    ASSERT_TRUE(first.Open(name.c_str(), 100));
    EXPECT_TRUE(first.Created());  // the last close removed it
    EXPECT_EQ(static_cast<uint8_t*>(first.Data())[0], 0);
}

TEST(SharedMemory, RefusesEmptyRequests) {
    platform::SharedMemory memory;
    EXPECT_FALSE(memory.Open("", 100));
    EXPECT_FALSE(memory.Open(nullptr, 100));
    EXPECT_FALSE(memory.Open(UniqueName("zero").c_str(), 0));
    // A refused Open leaves the object empty: no address, and a size of 0.
    EXPECT_EQ(memory.Data(), nullptr);
    EXPECT_EQ(memory.Size(), 0u);
}

// Holders that come and go at the same time: every open finds a usable
// block, and after the last close the name starts again from zeros.
TEST(SharedMemory, ConcurrentOpenersAndClosers) {
    const std::string name = UniqueName("race");
    std::vector<std::thread> workers;
    std::vector<int> failures(4, 0);
    for (int w = 0; w < 4; ++w) {
        // The worker number is captured by value because the loop goes on changing it. Each thread
        // has its own counter and its own byte in the block, so the threads need no lock for them.
        workers.emplace_back([&, w] {
            for (int i = 0; i < 200; ++i) {
                // The object closes at the end of each round, so the block is joined, created and
                // removed in changing order over 4 * 200 = 800 opens.
                platform::SharedMemory memory;
                if (!memory.Open(name.c_str(), 4096) || memory.Size() < 4096) {
                    ++failures[w];
                    continue;
                }
                static_cast<volatile uint8_t*>(memory.Data())[w] = 1;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    // All workers have been joined, so no holder is left and this open has to create the block
    // anew, without the bytes they wrote.
    platform::SharedMemory after;
    ASSERT_TRUE(after.Open(name.c_str(), 4096));
    EXPECT_TRUE(after.Created());
    EXPECT_EQ(static_cast<uint8_t*>(after.Data())[0], 0);
}

TEST(SharedMemory, SharedBetweenProcessesUntilTheLastClose) {
    const std::string name = UniqueName("processes");
    platform::SharedMemory memory;
    ASSERT_TRUE(memory.Open(name.c_str(), 5000));
    const std::string realSize = std::to_string(memory.Size());
    // Volatile, because another process changes these bytes and the compiler must read them afresh
    // each time.
    volatile uint8_t* bytes = static_cast<volatile uint8_t*>(memory.Data());
    bytes[0] = 0x5A;

    // Another process opens it asking a larger size, sees our byte and writes one back.
    platform_test::ChildProcess check;
    // 90 is the 0x5A stored above, which the helper is to see; 165 is the byte it writes back,
    // checked below. It also gets the real size, as the 70000 it asks for must not change the
    // block.
    ASSERT_TRUE(check.Start("platform_shm_helper", {name, "70000", "check", realSize, "90", "165"}));
    EXPECT_EQ(check.Wait(), 0);
    EXPECT_EQ(bytes[1], 165);

    // It outlives our close while another process holds it.
    bytes[1] = 0;
    platform_test::ChildProcess holder;
    ASSERT_TRUE(holder.Start("platform_shm_helper", {name, "5000", "hold"}));
    // Polls for the holder's signal for up to 4000 * 5 ms, about 20 seconds. Closing our side
    // before the signal could remove the block before the holder has joined it.
    for (int i = 0; i < 4000 && bytes[1] != 0x77; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(bytes[1], 0x77);
    memory.Close();
    ASSERT_TRUE(memory.Open(name.c_str(), 5000));
    // We had closed, so the holder alone kept the block alive; opening it again joins that block
    // and finds the old first byte.
    EXPECT_FALSE(memory.Created());
    // Close ended the earlier mapping and the new one may lie at another address, so the pointer
    // must be fetched again.
    bytes = static_cast<volatile uint8_t*>(memory.Data());
    EXPECT_EQ(bytes[0], 0x5A);
    bytes[2] = 1;  // let the holder go
    EXPECT_EQ(holder.Wait(), 0);
    // The holder has exited by now, so this is the last close, and the next process must find
    // nothing under the name.
    memory.Close();

    // Gone after the last close in any process: a fresh, zero-filled block.
    platform_test::ChildProcess fresh;
    ASSERT_TRUE(fresh.Start("platform_shm_helper", {name, "5000", "fresh"}));
    EXPECT_EQ(fresh.Wait(), 0);
}

// Blocks that another program made under our names: their fields and sizes
// are untrusted, and a reader uses only what is really mapped.
#if defined(_WIN32)

uint32_t PageSize() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

TEST(SharedMemory, ForeignMappingCountsOnlyItsCommittedPages) {
    const std::string name = UniqueName("reserved");
    {
        // One MiB of address space is reserved and none of it committed, so the name exists but
        // there is no memory behind it.
        test_support::ForeignSharedBlock reserved(name, 1 << 20, 0);
        ASSERT_TRUE(reserved.Made());
        platform::SharedMemory memory;
        EXPECT_FALSE(memory.Open(name.c_str(), 100000));  // nothing there to address
        EXPECT_EQ(memory.Data(), nullptr);
        EXPECT_EQ(memory.Size(), 0u);
    }
    // Committing 100 bytes commits the whole page around them, so exactly one page is usable out
    // of the reserved MiB and the 100000 bytes asked for.
    test_support::ForeignSharedBlock partly(name, 1 << 20, 100);
    ASSERT_TRUE(partly.Made());
    partly.Data()[PageSize() - 1] = 0x42;
    platform::SharedMemory memory;
    ASSERT_TRUE(memory.Open(name.c_str(), 100000));
    EXPECT_FALSE(memory.Created());
    EXPECT_EQ(memory.Size(), PageSize());
    EXPECT_EQ(static_cast<uint8_t*>(memory.Data())[PageSize() - 1], 0x42);
}

TEST(SharedMemory, NameOfAnotherKindOfObjectIsRefused) {
    const std::string name = UniqueName("event");
    // Events and file mappings share one set of names in Windows, so this name is already taken by
    // an object of the wrong kind.
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
    ASSERT_NE(event, nullptr);
    platform::SharedMemory memory;
    EXPECT_FALSE(memory.Open(name.c_str(), 100));
    EXPECT_EQ(memory.Size(), 0u);
    CloseHandle(event);
}

#else

// A header page and two pages of data, whatever the size word claims.
constexpr uint32_t kForeignDataPages = 2;

TEST(SharedMemory, ForeignBlockClaimingMoreThanItHoldsIsRefused) {
    const uint32_t page = static_cast<uint32_t>(test_support::ForeignSharedBlock::Page());
    const uint32_t held = kForeignDataPages * page;
    // One byte or one page more than mapped, and words whose sum with the
    // header page wraps on 32 bits (to 0, page / 2 and page - 1).
    for (uint32_t claimed : {held + 1, held + page, 0u - page, 0u - page / 2, UINT32_MAX}) {
        SCOPED_TRACE(claimed);
        const std::string name = UniqueName("claims");
        test_support::ForeignSharedBlock block(name, page + held, 1, claimed);
        ASSERT_TRUE(block.Made());
        platform::SharedMemory memory;
        EXPECT_FALSE(memory.Open(name.c_str(), 100));
        EXPECT_EQ(memory.Data(), nullptr);
        EXPECT_EQ(memory.Size(), 0u);
        EXPECT_EQ(block.Holders(), 1);  // joined and left again, or never joined
        EXPECT_TRUE(block.NameExists());
    }
}

TEST(SharedMemory, ForeignBlockSizeIsTheMappedWholePages) {
    const size_t page = test_support::ForeignSharedBlock::Page();
    struct Case {
        size_t objectBytes;
        uint32_t claimed;
        uint32_t usable;  // 0: refused
    };
    // The usable size is the object less its header page, rounded down to whole pages, and a
    // smaller claim does not reduce it. With pages of 4096 bytes, 12288 gives 8192 for a claim of
    // 0 or 100, 8292 gives 4096, and 4196 gives nothing and is refused.
    const Case cases[] = {
        {page + 2 * page, 0, static_cast<uint32_t>(2 * page)},          // claims less: what is mapped counts
        {page + 2 * page, 100, static_cast<uint32_t>(2 * page)},
        {page + page + 100, static_cast<uint32_t>(page), static_cast<uint32_t>(page)},  // a part page is not used
        {page + 100, 0, 0},                                              // no whole page of data
        {page, 0, 0},                                                    // a header only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.objectBytes << " bytes claiming " << c.claimed);
        const std::string name = UniqueName("sizes");
        test_support::ForeignSharedBlock block(name, c.objectBytes, 1, c.claimed);
        ASSERT_TRUE(block.Made());
        platform::SharedMemory memory;
        EXPECT_EQ(memory.Open(name.c_str(), 100), c.usable != 0);
        EXPECT_EQ(memory.Size(), c.usable);
        if (c.usable != 0) {
            EXPECT_FALSE(memory.Created());
            // The block's own holder plus the one added by Open; Close takes its own away again.
            EXPECT_EQ(block.Holders(), 2);
            // A write to the last usable byte must show through the other mapping, which proves
            // that the two share memory up to the reported end.
            static_cast<uint8_t*>(memory.Data())[c.usable - 1] = 0x42;
            EXPECT_EQ(block.Data()[c.usable - 1], 0x42);
            memory.Close();
        }
        EXPECT_EQ(block.Holders(), 1);
    }
}

TEST(SharedMemory, ForeignHolderCountsNeverOverflow) {
    const size_t page = test_support::ForeignSharedBlock::Page();
    const std::string name = UniqueName("holders");
    {
        test_support::ForeignSharedBlock full(name, 2 * page, INT32_MAX, static_cast<uint32_t>(page));
        ASSERT_TRUE(full.Made());
        platform::SharedMemory memory;
        // The count is already the largest a signed 32-bit number holds, so Open must refuse, and
        // must leave the count as it found it.
        EXPECT_FALSE(memory.Open(name.c_str(), 100));  // no room for one more holder
        EXPECT_EQ(full.Holders(), INT32_MAX);
    }
    // A count that someone else broke while we held the block: left as it is,
    // and the name is not removed.
    for (int32_t broken : {INT32_MIN, -1, 0}) {
        SCOPED_TRACE(broken);
        test_support::ForeignSharedBlock block(name, 2 * page, 1, static_cast<uint32_t>(page));
        ASSERT_TRUE(block.Made());
        platform::SharedMemory memory;
        ASSERT_TRUE(memory.Open(name.c_str(), 100));
        EXPECT_EQ(block.Holders(), 2);
        // The count was 2 when this holder joined. Close finds a number that cannot be right,
        // since at least this holder should be in it, and so must neither lower it nor take it as
        // a sign that the last holder has gone.
        block.SetHolders(broken);
        memory.Close();
        EXPECT_EQ(block.Holders(), broken);
        EXPECT_TRUE(block.NameExists());
    }
}

#endif

}  // namespace
