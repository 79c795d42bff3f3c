// The folder file list's GUI object with a folder of names, "Directory" and
// "File Extension" texts and a full-path reply that the fuzzer chooses,
// under each way of reporting writes back. Every listed item is the name of
// a file in the listed folder (the default folder and "Directory") (its extension cut when asked), with no comma
// and no "=" (the list grammar reads those); "Scroll Max" counts the items;
// a chosen item's path is the folder followed by its name; the pins'
// reports settle.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gui_fuzz_host.h"
#include "folderscan_gui.h"
#include "folderscan_pins.h"

using namespace folderscan;
namespace fs = std::filesystem;

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(base) + "/qvfuzz-folder-" + std::to_string(getpid());
    }();
    return folder;
}

std::vector<std::string> Items(const std::string& list) {
    std::vector<std::string> items;
    size_t at = 0;
    while (at < list.size()) {
        const size_t comma = list.find(',', at);
        items.push_back(list.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return 0;
    fuzz::Input in(data, size);
    const fuzz::Echo echo = static_cast<fuzz::Echo>(in.Byte() % 3);
    const uint8_t shape = in.Byte();
    const bool restored = shape & 1;
    const bool hide = shape & 2;
    const bool rawReply = (shape & 0x1C) == 0x1C;
    const bool inSubfolder = shape & 0x20;

    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder() + "/top/sub", ignored);
    std::set<std::string> names;
    const int fileCount = in.Byte() % 24;
    for (int i = 0; i < fileCount; ++i) {
        std::string name = in.Text(60);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
            continue;
        const std::string path = Folder() + (inSubfolder ? "/top/sub/" : "/top/") + name;
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fclose(f);
            names.insert(name);
        }
    }
    const std::string directory = inSubfolder ? (shape & 0x40 ? "sub" : in.Text(40)) : in.Text(40);
    const std::string extension = (shape & 0x80) ? "*" : in.Text(20);

    fuzz::GuiHost host(kPinCount);
    host.echo = echo;
    const std::string folderWindows = [&] {
        std::string f = Folder() + "/top";
        for (char& c : f)
            if (c == '/') c = '\\';
        return f + "\\";
    }();
    if (rawReply) {
        const std::string raw = in.Text(700);
        for (size_t i = 0; i + 1 < raw.size(); i += 2)
            host.fullPathReply.push_back(static_cast<char16_t>(static_cast<uint8_t>(raw[i]) | static_cast<uint8_t>(raw[i + 1]) << 8));
    } else {
        for (char c : folderWindows + "dummy.txt") host.fullPathReply.push_back(static_cast<unsigned char>(c));
    }

    GuiModule* module = new GuiModule(&fuzz::GuiHost::Callback, 0);
    host.Attach(module);
    // A restored patch brings its texts; a new one gets the module's defaults.
    if (restored) {
        host.SetText(kDirectory, directory);
        host.SetText(kFileExtension, extension);
    }
    host.Command(GUICMD_START, restored ? 1 : 0);
    if (!restored) {
        host.SetText(kDirectory, directory);
        host.SetText(kFileExtension, extension);
    }
    if (hide) host.SetInt(kHideFileExt, 1);

    std::string current = directory;
    // The listed items, checked against the folder they come from.
    auto checkedItems = [&]() {
        const std::string where = "directory \"" + fuzz::Shown(current) + "\" extension \"" + fuzz::Shown(extension) +
                                  "\" names " + std::to_string(names.size()) + (rawReply ? " raw reply" : "");
        const std::vector<std::string> items = Items(host.ChoiceList(kSelection));
        for (const std::string& item : items) {
            FUZZ_CHECK(item.find('=') == std::string::npos, where + ": item \"" + fuzz::Shown(item) + "\" holds \"=\"");
            if (rawReply) continue;  // a folder of the reply's own
            // A file of that name in the listed folder (the default folder
            // followed by "Directory", which may step beside it).
            std::string listed = current.c_str();  // the module reads a pin's text up to its first NUL
            for (char& c : listed)
                if (c == '\\') c = '/';
            const fs::path folder = fs::weakly_canonical(fs::path(Folder()) / "top" / fs::path(listed), ignored);
            // Folders above this target's own hold other processes' files,
            // which come and go between the listing and this look.
            const std::string within = folder.string();
            if (within.compare(0, Folder().size(), Folder()) != 0) continue;
            bool known = false;
            for (const auto& entry : fs::directory_iterator(folder, ignored)) {
                if (!entry.is_regular_file(ignored)) continue;
                const std::string name = entry.path().filename().string();
                const size_t dot = name.rfind('.');
                if (name == item || (hide && dot != std::string::npos && name.substr(0, dot) == item)) known = true;
            }
            FUZZ_CHECK(known, where + ": item \"" + fuzz::Shown(item) + "\" names no file");
        }
        FUZZ_CHECK(host.Float(kScrollMax) == static_cast<float>(items.size()) - 1.0f || items.empty(),
                   where + ": Scroll Max " + std::to_string(host.Float(kScrollMax)) + " for " +
                       std::to_string(items.size()) + " items");
        return items;
    };
    std::vector<std::string> items = checkedItems();

    // Choose each item in turn (and a few numbers that name none).
    const int choices = in.Byte() % 6;
    for (int c = 0; c < choices; ++c) {
        const int32_t selection = static_cast<int32_t>(in.Byte()) - 3;
        host.SetInt(kSelection, selection);
        const std::string& out = host.Text(kPathOut);
        if (selection >= 0 && static_cast<size_t>(selection) < items.size() && !hide && !rawReply) {
            FUZZ_CHECK(out.size() >= items[static_cast<size_t>(selection)].size() &&
                           out.compare(out.size() - items[static_cast<size_t>(selection)].size(), std::string::npos,
                                       items[static_cast<size_t>(selection)]) == 0,
                       "selection " + std::to_string(selection) + " gave \"" + fuzz::Shown(out) + "\"");
            FUZZ_CHECK(out.compare(0, folderWindows.size(), folderWindows) == 0,
                       "path \"" + fuzz::Shown(out) + "\" outside the folder");
        }
        if (c == 2) {
            current = in.Text(40);
            host.SetText(kDirectory, current);
            items = checkedItems();
        }
        if (c == 3) host.SetInt(kIndex, static_cast<int32_t>(in.Byte()) - 3);
    }
    module->HandleCommand(GUICMD_SHUTDOWN, 0, 0, nullptr, 0.0f);
    return 0;
}
