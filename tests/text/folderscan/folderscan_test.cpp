// The folder file list through the host: a temporary folder stands in for
// the host's default folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host.h"
#include "folderscan_pins.h"
#include "process_id.h"
#include "folder_list_items.h"

namespace {

namespace fs = std::filesystem;

const char* const kPlugin = "ZT_Folderscan1";

using namespace folderscan;

using test_support::ProcessId;

// Paths as modules see them: backslash separators.
std::string WindowsForm(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

using folderscan_test::Items;

std::vector<std::string> Sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
}

// A default folder of its own, removed afterwards, and a host that resolves
// file names against it.
class FolderList : public ::testing::Test {
protected:
    FolderList() : m_root(fs::temp_directory_path() / ("zt_folderscan_" + std::to_string(ProcessId()))) {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        h.SetDefaultFolder(Folder());
    }
    ~FolderList() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void File(const std::string& name) const { std::ofstream(m_root / fs::u8path(name), std::ios::binary) << "x"; }
    void SubFolder(const std::string& name) const { fs::create_directories(m_root / fs::u8path(name)); }
    std::string Folder() const { return WindowsForm(m_root.string()); }

    host::ModuleInstance& Start(bool restored = false) {
        host::ModuleInstance& m = h.Add(kPlugin);
        m.StartDsp();
        m.StartGui(restored);
        return m;
    }

    static std::vector<std::string> Listed(const host::ModuleInstance& m) {
        return Sorted(Items(m.ChoiceList(kSelection)));
    }

    host::Host h;
    fs::path m_root;
};

TEST_F(FolderList, FreshInstanceListsEveryFileOfTheDefaultFolder) {
    for (const char* name : {"a.wav", "b.txt", "noext", ".hidden", "with,comma.wav"}) File(name);
    SubFolder("sub");
    SubFolder("folder.wav");
    host::ModuleInstance& m = Start();

    EXPECT_EQ(m.GuiText(kFileExtension), "*");
    EXPECT_EQ(Listed(m), (std::vector<std::string>{".hidden", "a.wav", "b.txt", "noext"}))
        << "no folders, no \".\" or \"..\", no name with a comma";
    EXPECT_EQ(m.GuiFloat(kScrollMax), 3.0f);
    EXPECT_EQ(m.GuiInt(kSelection), -1);
    EXPECT_EQ(m.GuiInt(kIndex), -1);
    EXPECT_EQ(m.GuiText(kPathIn), "");
    EXPECT_EQ(m.GuiText(kPathOut), "");
    EXPECT_EQ(m.GuiInt(kHideFileExt), 0);

    h.Run(64);
    EXPECT_TRUE(m.Asleep()) << "the DSP object only sleeps";
    EXPECT_EQ(m.SlotCount(), 0);
}

// An item list reads "label=value" and counts on from the last value: a
// name with "=" would renumber every later item, so it is left out like a
// name with a comma.
TEST_F(FolderList, NamesWithAnEqualsSignAreNotListed) {
    for (const char* name : {"a.wav", "Kick=7.wav", "b.wav", "=", "x=.wav"}) File(name);
    host::ModuleInstance& m = Start();
    m.SetGuiText(kFileExtension, "wav");
    const std::vector<std::string> items = Items(m.ChoiceList(kSelection));
    EXPECT_EQ(Sorted(items), (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_EQ(m.ChoiceList(kSelection).size(), std::string("a.wav,b.wav,").size());
    EXPECT_EQ(m.GuiFloat(kScrollMax), 1.0f);
    ASSERT_GE(items.size(), 2u);
    const int32_t b = items[1] == "b.wav" ? 1 : 0;  // the file system's order
    m.SetGuiInt(kSelection, b);
    EXPECT_EQ(m.GuiText(kPathOut), Folder() + "b.wav");
    EXPECT_EQ(m.GuiText(kPathIn), Folder() + "b.wav");
    EXPECT_EQ(m.GuiInt(kIndex), b);
}

TEST_F(FolderList, RestoredInstanceKeepsItsTextsAndSelection) {
    SubFolder("sub");
    for (const char* name : {"sub/one.txt", "sub/two.txt", "sub/three.wav", "top.txt"}) File(name);
    host::ModuleInstance& m = h.Add(kPlugin);
    m.SetGuiText(kDirectory, "sub", false);
    m.SetGuiText(kFileExtension, ".txt", false);
    m.SetGuiInt(kSelection, 1, false);
    m.StartGui(true);

    const std::vector<std::string> items = Items(m.ChoiceList(kSelection));
    EXPECT_EQ(Sorted(items), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(m.GuiText(kFileExtension), ".txt");
    EXPECT_EQ(m.GuiInt(kIndex), 1);
    EXPECT_EQ(m.GuiText(kPathOut), Folder() + "sub\\" + items[1]);
    EXPECT_EQ(m.GuiText(kPathIn), m.GuiText(kPathOut));
}

TEST_F(FolderList, RestoredWithoutSelectionFallsBackToTheIndex) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) File(name);
    host::ModuleInstance& m = h.Add(kPlugin);
    m.SetGuiText(kFileExtension, "wav", false);
    m.SetGuiInt(kSelection, -1, false);
    m.SetGuiInt(kIndex, 2, false);
    m.StartGui(true);
    EXPECT_EQ(m.GuiInt(kIndex), 2);
    EXPECT_EQ(m.GuiText(kPathOut), Folder() + Items(m.ChoiceList(kSelection))[2]);
}

TEST_F(FolderList, ExtensionFilter) {
    for (const char* name : {"a.txt", "b.TXT", "c.wav", "d.txt.wav", "e"}) File(name);
    host::ModuleInstance& m = Start();
    struct Case {
        const char* extension;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {".txt", {"a.txt", "b.TXT"}},
        {"txt", {"a.txt", "b.TXT"}},
        {"wav", {"c.wav", "d.txt.wav"}},
        {"*", {"a.txt", "b.TXT", "c.wav", "d.txt.wav", "e"}},
        {"mp3", {}},
    };
    // An empty extension leaves the pattern ending in "*.", which the file
    // system's search interprets (Windows: names without an extension).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        m.SetGuiText(kFileExtension, c.extension);
        EXPECT_EQ(Listed(m), c.listed);
        EXPECT_EQ(m.GuiFloat(kScrollMax), static_cast<float>(c.listed.size()) - 1.0f);
    }
}

TEST_F(FolderList, DirectoryNamesASubFolder) {
    File("top.wav");
    SubFolder("sub/deeper");
    File("sub/inner.wav");
    File("sub/deeper/deepest.wav");
    host::ModuleInstance& m = Start();

    m.SetGuiText(kDirectory, "sub");
    EXPECT_EQ(Listed(m), std::vector<std::string>{"inner.wav"});
    m.SetGuiText(kDirectory, "sub\\deeper\\");
    EXPECT_EQ(Listed(m), std::vector<std::string>{"deepest.wav"});
    m.SetGuiText(kDirectory, "<NO LIST>");
    EXPECT_EQ(Listed(m), std::vector<std::string>{"deepest.wav"}) << "changes nothing";
    m.SetGuiText(kDirectory, "");
    EXPECT_EQ(Listed(m), std::vector<std::string>{"top.wav"});
    m.SetGuiText(kDirectory, "missing");
    EXPECT_EQ(m.ChoiceList(kSelection), "");
    EXPECT_EQ(m.GuiFloat(kScrollMax), -1.0f);
}

// The folder is the default folder followed by the "Directory" text, ".."
// steps included: a stored "..\Samples" lists the folder beside the default
// one. The steps are resolved by the text alone, as Windows resolves them, so
// one through a folder that does not exist still arrives.
TEST_F(FolderList, DirectoryStepsOutOfTheDefaultFolder) {
    SubFolder("base/sub");
    SubFolder("beside");
    File("base/sub/inner.wav");
    File("beside/near.wav");
    File("outside.wav");
    h.SetDefaultFolder(WindowsForm((m_root / "base").string()));
    host::ModuleInstance& m = Start();
    struct Case {
        const char* directory;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"..", {"outside.wav"}},
        {"..\\", {"outside.wav"}},
        {"..\\beside", {"near.wav"}},
        {"..\\beside\\", {"near.wav"}},
        {"../beside", {"near.wav"}},
        {"sub\\..\\..\\beside", {"near.wav"}},
        {".\\sub\\.\\..\\sub", {"inner.wav"}},
        {"missing\\..\\..\\beside", {"near.wav"}},
        {"..\\missing", {}},
    };
    m.SetGuiText(kFileExtension, "*");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        m.SetGuiText(kDirectory, c.directory);
        EXPECT_EQ(Listed(m), c.listed);
        EXPECT_EQ(m.GuiFloat(kScrollMax), static_cast<float>(Items(m.ChoiceList(kSelection)).size()) - 1.0f);
    }

    m.SetGuiText(kFileExtension, "wav");
    m.SetGuiText(kDirectory, "..\\beside");
    m.SetGuiInt(kSelection, 0);
    EXPECT_EQ(m.GuiText(kPathOut), WindowsForm((m_root / "base").string()) + "..\\beside\\near.wav")
        << "the path is put out as composed";

    // A stored patch reloads the same way.
    host::ModuleInstance& restored = h.Add(kPlugin);
    restored.SetGuiText(kDirectory, "..\\beside", false);
    restored.SetGuiText(kFileExtension, ".wav", false);
    restored.SetGuiInt(kSelection, 0, false);
    restored.StartGui(true);
    EXPECT_EQ(Listed(restored), std::vector<std::string>{"near.wav"});
    EXPECT_EQ(restored.GuiText(kPathOut), m.GuiText(kPathOut));
}

// A folder text that cannot follow the default folder (a drive, a leading
// separator) and an extension that is no name pattern list nothing.
TEST_F(FolderList, TextsThatCannotFollowTheDefaultFolderListNothing) {
    SubFolder("base/sub");
    File("base/sub/inner.wav");
    File("outside.wav");
#if !defined(_WIN32)
    // A folder that a drive text would name if it were taken as a name.
    SubFolder("base/C:");
    File("base/C:/drive.wav");
#endif
    h.SetDefaultFolder(WindowsForm((m_root / "base").string()));
    host::ModuleInstance& m = Start();
    m.SetGuiText(kDirectory, "sub");
    ASSERT_EQ(Listed(m), std::vector<std::string>{"inner.wav"});

    const std::string absolute = Folder();
    for (const std::string& directory : {absolute, std::string("\\tmp"), std::string("/tmp"), std::string("\\.."),
                                         std::string("C:\\"), std::string("C:.."), std::string("sub\\C:")}) {
        SCOPED_TRACE(directory);
        m.SetGuiText(kDirectory, directory);
        EXPECT_EQ(m.ChoiceList(kSelection), "");
        EXPECT_EQ(m.GuiFloat(kScrollMax), -1.0f);
    }
    m.SetGuiText(kDirectory, "sub");
    for (const char* extension : {"wav\\..\\..\\*", "*/../../*", "C:*"}) {
        SCOPED_TRACE(extension);
        m.SetGuiText(kFileExtension, extension);
        EXPECT_EQ(m.ChoiceList(kSelection), "");
    }
}

TEST_F(FolderList, HiddenExtensionsCutTheListOnlyNotThePath) {
    for (const char* name : {"two.dots.wav", "plain"}) File(name);
    host::ModuleInstance& m = Start();
    m.SetGuiInt(kHideFileExt, 1);
    EXPECT_EQ(Listed(m), (std::vector<std::string>{"plain", "two.dots"}));
    const std::vector<std::string> items = Items(m.ChoiceList(kSelection));
    const size_t dotted = items[0] == "two.dots" ? 0 : 1;
    m.SetGuiInt(kSelection, static_cast<int32_t>(dotted));
    EXPECT_EQ(m.GuiText(kPathOut), Folder() + "two.dots.wav");
    m.SetGuiInt(kHideFileExt, 0);
    EXPECT_EQ(Listed(m), (std::vector<std::string>{"plain", "two.dots.wav"}));
}

TEST_F(FolderList, IndexAndSelectionDriveEachOther) {
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}) File(name);
    host::ModuleInstance& m = Start();
    const std::vector<std::string> items = Items(m.ChoiceList(kSelection));

    m.SetGuiInt(kIndex, 3);
    EXPECT_EQ(m.GuiInt(kSelection), 3);
    EXPECT_EQ(m.GuiText(kPathIn), Folder() + items[3]);
    EXPECT_EQ(m.GuiText(kPathOut), Folder() + items[3]);

    m.SetGuiInt(kSelection, 1);
    EXPECT_EQ(m.GuiInt(kIndex), 1);
    EXPECT_EQ(m.GuiText(kPathOut), Folder() + items[1]);

    m.SetGuiInt(kSelection, -1);
    EXPECT_EQ(m.GuiInt(kIndex), -1);
    EXPECT_EQ(m.GuiText(kPathIn), "");
    EXPECT_EQ(m.GuiText(kPathOut), "");

    // A rescan keeps the index: it names the file at that place of the new list.
    m.SetGuiInt(kIndex, 2);
    m.SetGuiText(kFileExtension, "wav");
    EXPECT_EQ(m.GuiInt(kIndex), 2);
    EXPECT_EQ(m.GuiText(kPathOut), Folder() + Items(m.ChoiceList(kSelection))[2]);
}

// Slots start at 100 and grow by 49 whenever the count reaches the limit; a
// selection past the names but below the limit gives the folder alone, one
// at or past the limit writes nothing.
TEST_F(FolderList, ManyFilesGrowTheSlots) {
    for (int i = 0; i < 100; ++i) File("f" + std::to_string(1000 + i) + ".wav");
    host::ModuleInstance& m = Start();
    EXPECT_EQ(Items(m.ChoiceList(kSelection)).size(), 100u);
    EXPECT_EQ(m.GuiFloat(kScrollMax), 99.0f);

    m.SetGuiInt(kIndex, 147);
    EXPECT_EQ(m.GuiText(kPathOut), Folder()) << "an empty slot below the limit";
    EXPECT_EQ(m.GuiInt(kSelection), 147);
    m.SetGuiInt(kIndex, 99);
    const std::string last = m.GuiText(kPathOut);
    EXPECT_EQ(last, Folder() + Items(m.ChoiceList(kSelection))[99]);
    m.SetGuiInt(kIndex, 148);
    EXPECT_EQ(m.GuiText(kPathOut), last) << "at the limit nothing is written";
    EXPECT_EQ(m.GuiInt(kSelection), 148);
}

TEST_F(FolderList, EmptyFolder) {
    host::ModuleInstance& m = Start();
    EXPECT_EQ(m.ChoiceList(kSelection), "");
    EXPECT_EQ(m.GuiFloat(kScrollMax), -1.0f);
    for (int32_t selection : {0, 50, 98}) {
        SCOPED_TRACE(selection);
        m.SetGuiInt(kSelection, selection);
        EXPECT_EQ(m.GuiText(kPathIn), "");
        EXPECT_EQ(m.GuiText(kPathOut), "");
        EXPECT_EQ(m.GuiInt(kIndex), selection);
    }
    m.SetGuiText(kPathOut, "kept", false);
    m.SetGuiInt(kSelection, 99);
    EXPECT_EQ(m.GuiText(kPathOut), "kept") << "at the limit nothing is written";
}

TEST_F(FolderList, ListTextStopsAtAWholeNameBelow65536Characters) {
    // 300 names of 240 characters: 241 each with the comma, so 271 fit.
    for (int i = 0; i < 300; ++i) {
        const std::string number = std::to_string(1000 + i);
        File(number + std::string(240 - number.size() - 4, 'n') + ".wav");
    }
    host::ModuleInstance& m = Start();
    const std::vector<std::string> items = Items(m.ChoiceList(kSelection));
    EXPECT_EQ(items.size(), 271u);
    EXPECT_LE(m.ChoiceList(kSelection).size(), 65536u);
    EXPECT_EQ(m.GuiFloat(kScrollMax), 299.0f) << "names left out of the list still count";
    m.SetGuiInt(kIndex, 290);
    EXPECT_EQ(m.GuiText(kPathOut).size(), Folder().size() + 240) << "and can still be selected";
}

// The module asks the host for the full path of "dummy.txt" and takes the
// folder from it; replies it cannot use leave nothing listed.
TEST_F(FolderList, UnusableDefaultFolderListsNothing) {
    File("a.wav");
    for (const std::string& folder : {std::string(), std::string("no separator "), std::string(400, 'x') + "\\"}) {
        SCOPED_TRACE(folder.size());
        host::Host other;
        other.SetDefaultFolder(folder);
        host::ModuleInstance& m = other.Add(kPlugin);
        m.StartGui();
        EXPECT_EQ(m.ChoiceList(kSelection), "");
        EXPECT_EQ(m.GuiFloat(kScrollMax), -1.0f);
        m.SetGuiInt(kIndex, 0);
        EXPECT_EQ(m.GuiText(kPathOut), "");
    }
    int32_t fullPathRequests = 0;
    host::ModuleInstance& m = Start();
    for (const host::Request& r : m.GuiRequests())
        if (r.opcode == GUIREQ_FULL_PATH) {
            ++fullPathRequests;
            EXPECT_EQ(r.value, 300);
        }
    EXPECT_EQ(fullPathRequests, 1);
}

TEST_F(FolderList, PatternPastThePathLimitListsNothing) {
    const std::string deep(250, 'd');
    host::ModuleInstance& m = Start();
    m.SetGuiText(kDirectory, deep);
    EXPECT_EQ(m.ChoiceList(kSelection), "");
    EXPECT_EQ(m.GuiFloat(kScrollMax), -1.0f);
}

// The limit holds for the pattern as composed, before its ".." steps are
// resolved: steps that come back to a listable folder do not lift it.
TEST_F(FolderList, PatternPastThePathLimitListsNothingWithSteps) {
    File("a.wav");
    host::ModuleInstance& m = Start();
    m.SetGuiText(kFileExtension, "wav");
    const std::string prefix = Folder() + "*.wav";
    std::string steps;
    while (prefix.size() + steps.size() + 5 < 259) steps += "x\\..\\";
    ASSERT_LT(prefix.size() + steps.size(), 259u);
    m.SetGuiText(kDirectory, steps);
    ASSERT_EQ(Listed(m), std::vector<std::string>{"a.wav"}) << "below the limit the steps are resolved";
    while (prefix.size() + steps.size() < 260) steps += "x\\..\\";
    m.SetGuiText(kDirectory, steps);
    EXPECT_EQ(m.ChoiceList(kSelection), "");
    EXPECT_EQ(m.GuiFloat(kScrollMax), -1.0f);
}

// Own writes reported back while they are made are ignored; the result is
// the same as with a host that reports none.
TEST_F(FolderList, EchoesOfOwnWritesAreIgnored) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) File(name);
    for (host::EchoMode mode : {host::EchoMode::Immediate, host::EchoMode::None}) {
        host::Host other;
        other.SetDefaultFolder(Folder());
        host::ModuleInstance& m = other.Add(kPlugin);
        m.SetEchoMode(mode);
        m.StartGui();
        m.SetGuiInt(kIndex, 2);
        m.PumpGui();
        const std::vector<std::string> items = Items(m.ChoiceList(kSelection));
        EXPECT_EQ(m.GuiInt(kSelection), 2);
        EXPECT_EQ(m.GuiInt(kIndex), 2);
        EXPECT_EQ(m.GuiText(kPathOut), Folder() + items[2]);
    }
}

}  // namespace

// A "Directory" or "File Extension" notice whose text is the one in use,
// as a host that reports every write sends it, rescans nothing and writes
// nothing; a changed text still rescans.
TEST_F(FolderList, AnUnchangedFolderOrExtensionTextDoesNothing) {
    SubFolder("sub");
    for (const char* name : {"a.wav", "sub/x.wav", "sub/y.txt"}) File(name);
    host::ModuleInstance& m = Start();
    m.SetGuiText(kDirectory, "sub");
    m.SetGuiText(kFileExtension, "wav");
    m.SetGuiInt(kIndex, 0);
    for (int32_t pin : {kDirectory, kFileExtension}) {
        m.ClearRecords();
        m.SetGuiText(pin, m.GuiText(pin));
        for (const host::Request& r : m.GuiRequests())
            EXPECT_TRUE(r.opcode == GUIREQ_GET_PIN_TEXT || r.opcode == GUIREQ_GET_PIN_VALUE)
                << "pin " << pin << ": request " << r.opcode;
    }
    EXPECT_EQ(Items(m.ChoiceList(kSelection)), std::vector<std::string>{"x.wav"});
    m.SetGuiText(kFileExtension, "*");
    EXPECT_EQ(Listed(m), (std::vector<std::string>{"x.wav", "y.txt"}));
    m.SetGuiText(kDirectory, "");
    EXPECT_EQ(Listed(m), (std::vector<std::string>{"a.wav"}));
}
