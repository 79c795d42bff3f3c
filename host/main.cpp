// The host program.
//   host describe <plug-in file or folder>...   descriptor and pin table of each
//   host panel <plug-in file> <out.png|out.bmp> [option | pin=value]...
//                                               the GUI object's panel as a picture (panel.h)
//   host run <patch file>                       runs a patch and prints what it asks
#include <algorithm>
#include <fstream>
#include <iostream>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "describe.h"
#include "panel.h"
#include "patch_runner.h"
#include "plugin_library.h"

namespace {

#if !defined(_WIN32)
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
#endif

// A plug-in file named on the command line: dlopen would search the system's
// folders for a bare name, so a bare name means the current folder.
std::string PluginFile(const std::string& path) {
#if defined(_WIN32)
    return path;
#else
    return path.find('/') == std::string::npos ? "./" + path : path;
#endif
}

// The plug-in files of a folder, sorted by name; a file stands for itself.
std::vector<std::string> PluginFiles(const std::string& path) {
    std::vector<std::string> files;
#if defined(_WIN32)
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path + "\\*.dll").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do files.push_back(path + "\\" + found.cFileName);
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
    } else {
        files.push_back(path);
    }
#else
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (DIR* folder = opendir(path.c_str())) {
            while (dirent* entry = readdir(folder)) {
                const std::string name = entry->d_name;
                if (EndsWith(name, host::PluginExtension())) files.push_back(path + "/" + name);
            }
            closedir(folder);
        }
    } else {
        files.push_back(PluginFile(path));
    }
#endif
    std::sort(files.begin(), files.end());
    return files;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: host describe <plug-in file or folder>...\n"
                 "       host panel <plug-in file> <out.png|out.bmp> [option | pin=value]...\n"
                 "           options: --size <W>x<H>, --dsp, --wav <link pin> <file.wav>, --run <samples>\n"
                 "       host run <patch file>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    if (mode == "panel") {
        if (argc < 4) return Usage();
        std::string error;
        const std::vector<std::string> words(argv + 4, argv + argc);
        if (host::WritePanel(PluginFile(argv[2]), argv[3], words, &error)) return 0;
        std::fprintf(stderr, "panel: %s\n", error.c_str());
        return 1;
    }
    if (mode == "run") {
        std::ifstream patch(argv[2]);
        std::string error;
        if (!patch) error = std::string("cannot read ") + argv[2];
        else if (host::RunPatch(patch, std::cout, &error)) return 0;
        std::fprintf(stderr, "run: %s\n", error.c_str());
        return 1;
    }
    if (mode != "describe") return Usage();
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        for (const std::string& file : PluginFiles(argv[i])) {
            std::string error;
            std::unique_ptr<host::PluginLibrary> library = host::PluginLibrary::Open(file, &error);
            if (!library) {
                // Test-only helpers and other libraries in the folder are not plug-ins.
                std::fprintf(stderr, "skipped %s: %s\n", file.c_str(), error.c_str());
                continue;
            }
            std::fputs(host::DescribeLibrary(*library).c_str(), stdout);
        }
    }
    return failures == 0 ? 0 : 1;
}
