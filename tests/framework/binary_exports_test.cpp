// The plug-in files themselves: read from disk, their export tables hold the
// two entry points under their plain names and nothing else; on Windows the
// library entry is DllEntryPoint and no runtime DLL is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "plugin_library.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// A file that cannot be opened gives an empty vector; the first U32() on it then throws, which
// fails the test.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian reads that never leave the file.
struct Bytes {
    // Only a reference: the vector must outlive this reader.
    const std::vector<unsigned char>& data;
    uint32_t U32(size_t at) const {
        if (at + 4 > data.size()) throw std::out_of_range("past the end of the file");
        // The top byte is made unsigned before the shift, because 0x80 or more shifted by 24 does
        // not fit an int. The bytes 50 45 00 00 read as 0x00004550.
        return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
    }
    uint16_t U16(size_t at) const {
        if (at + 2 > data.size()) throw std::out_of_range("past the end of the file");
        return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    }
    std::string Text(size_t at) const {
        std::string text;
        while (at < data.size() && data[at] != 0) text += static_cast<char>(data[at++]);
        return text;
    }
};

const std::set<std::string> kEntryPoints = {"getModuleProperties", "makeModule"};

#if defined(_WIN32)

// The constructor reads the headers once and keeps the file's bytes. The other methods walk those
// bytes, going through Offset() wherever the image refers to something by its address in memory
// and not by its place in the file.
struct PeFile {
    std::vector<unsigned char> data;
    struct Section {
        uint32_t virtualAddress, virtualSize, rawOffset;
    };
    std::vector<Section> sections;
    uint32_t entryPoint = 0;
    uint32_t exportRva = 0, importRva = 0;
    uint32_t symbolTable = 0, symbolCount = 0;

    explicit PeFile(const std::string& path) : data(ReadFile(path)) {
        Bytes b{data};
        // The DOS header holds the file offset of the PE signature at 0x3C. The 20-byte COFF
        // header follows the four signature bytes, and the optional header comes after that.
        const uint32_t pe = b.U32(0x3C);
        // Without the signature the later offsets would mean nothing, so this throws. A wrong
        // machine or format below only marks the test as failed.
        if (b.U32(pe) != 0x00004550) throw std::runtime_error("no PE signature");
        const size_t file = pe + 4;
        EXPECT_EQ(b.U16(file), 0x014C);  // i386
        const uint16_t sectionCount = b.U16(file + 2);
        symbolTable = b.U32(file + 8);
        symbolCount = b.U32(file + 12);
        const uint16_t optionalSize = b.U16(file + 16);
        const size_t optional = file + 20;
        EXPECT_EQ(b.U16(optional), 0x010B);  // PE32
        entryPoint = b.U32(optional + 16);
        // The data directories of a PE32 file begin at 96, eight bytes each: exports first,
        // imports second.
        exportRva = b.U32(optional + 96);
        importRva = b.U32(optional + 104);
        // The section headers, 40 bytes each, start where the optional header ends, so its stored
        // size is used and not a fixed one.
        const size_t table = optional + optionalSize;
        for (uint16_t i = 0; i < sectionCount; ++i) {
            const size_t s = table + i * 40u;
            // The file stores the virtual size (8) before the virtual address (12); the struct has
            // them the other way round.
            sections.push_back(Section{b.U32(s + 12), b.U32(s + 8), b.U32(s + 20)});
        }
    }
    // With a section at address 0x1000, size 0x200 and file offset 0x400, address 0x1010 gives
    // 0x410.
    size_t Offset(uint32_t rva) const {
        for (const Section& s : sections)
            if (rva >= s.virtualAddress && rva < s.virtualAddress + s.virtualSize) return rva - s.virtualAddress + s.rawOffset;
        throw std::out_of_range("address outside every section");
    }
    std::vector<std::string> ExportNames() const {
        Bytes b{data};
        const size_t directory = Offset(exportRva);
        const uint32_t count = b.U32(directory + 24);
        const uint32_t names = b.U32(directory + 32);
        std::vector<std::string> result;
        // The name table is an array of 4-byte addresses, each of which needs its own translation
        // before the text can be read.
        for (uint32_t i = 0; i < count; ++i) result.push_back(b.Text(Offset(b.U32(Offset(names) + 4 * i))));
        return result;
    }
    std::vector<std::string> ImportedLibraries() const {
        Bytes b{data};
        std::vector<std::string> result;
        // Import descriptors are 20 bytes each, and one with a zero name address ends the list.
        for (size_t d = Offset(importRva);; d += 20) {
            const uint32_t name = b.U32(d + 12);
            if (name == 0) break;
            result.push_back(b.Text(Offset(name)));
        }
        return result;
    }
    // The address of a symbol of the image's COFF symbol table, or 0.
    uint32_t SymbolRva(const std::string& wanted) const {
        Bytes b{data};
        // The string table follows directly after the 18-byte symbol records.
        const size_t strings = symbolTable + symbolCount * 18u;
        for (uint32_t i = 0; i < symbolCount; ++i) {
            const size_t s = symbolTable + i * 18u;
            std::string name;
            // A name of up to eight characters sits in the record itself, without a terminator if
            // it fills all eight. For a longer one the first four bytes are zero and the next four
            // are an offset into the string table.
            if (b.U32(s) == 0) name = b.Text(strings + b.U32(s + 4));
            else name = std::string(&data[s], std::find(&data[s], &data[s] + 8, 0));
            const int16_t section = static_cast<int16_t>(b.U16(s + 12));
            // Section numbers count from 1; zero and negative ones mark symbols that have no
            // address in a section.
            if (name == wanted && section > 0 && static_cast<size_t>(section) <= sections.size())
                return sections[static_cast<size_t>(section - 1)].virtualAddress + b.U32(s + 8);
            // Byte 17 tells how many auxiliary records follow. They are not symbols and must be
            // stepped over: at i = 5 with two of them, the next symbol read is 8.
            i += data[s + 17];  // auxiliary records
        }
        return 0;
    }
};

class PluginFile : public ::testing::TestWithParam<const char*> {};

TEST_P(PluginFile, ExportsTheTwoEntryPointsUndecorated) {
    const PeFile pe(host::PluginPath(GetParam()));
    const std::vector<std::string> names = pe.ExportNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), kEntryPoints);
    // The set would hide a name that is listed twice; the count does not.
    EXPECT_EQ(names.size(), 2u);
}

TEST_P(PluginFile, EntersThroughDllEntryPoint) {
    const PeFile pe(host::PluginPath(GetParam()));
    ASSERT_NE(pe.symbolCount, 0u) << "the image keeps its symbol table";
    // The stdcall form of the name: a leading underscore, and 12 for the bytes of its three
    // arguments.
    const uint32_t entry = pe.SymbolRva("_DllEntryPoint@12");
    ASSERT_NE(entry, 0u);
    EXPECT_EQ(pe.entryPoint, entry);
}

TEST_P(PluginFile, EntryAnswersSuccessToEveryNotification) {
    const std::string path = host::PluginPath(GetParam());
    const PeFile pe(path);
    auto library = host::PluginLibrary::Open(path);
    ASSERT_TRUE(library);
    HMODULE module = GetModuleHandleA(path.c_str());
    ASSERT_NE(module, nullptr);
    typedef BOOL(WINAPI * Entry)(HINSTANCE, DWORD, LPVOID);
    // A module handle is the address the image is loaded at, so adding the entry point's relative
    // address gives the function in memory.
    const Entry entry = reinterpret_cast<Entry>(reinterpret_cast<uintptr_t>(module) + pe.entryPoint);
    EXPECT_EQ(entry(module, DLL_THREAD_ATTACH, nullptr), TRUE);
    EXPECT_EQ(entry(module, DLL_THREAD_DETACH, nullptr), TRUE);
    // Still working afterwards.
    SEModuleDescriptor descriptor{};
    EXPECT_EQ(library->GetModuleProperties(0, &descriptor), 1);
}

TEST_P(PluginFile, NeedsOnlySystemLibraries) {
    const PeFile pe(host::PluginPath(GetParam()));
    for (std::string name : pe.ImportedLibraries()) {
        // The case of a DLL name carries no meaning on Windows, so names are compared in lower
        // case.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(name == "kernel32.dll" || name == "msvcrt.dll" || name == "user32.dll" || name == "gdi32.dll" ||
                    name == "gdiplus.dll")
            << name;
    }
}

#else

// The dynamic symbols an ELF32 shared library defines for others to bind to.
std::set<std::string> ElfExports(const std::string& path) {
    const std::vector<unsigned char> data = ReadFile(path);
    Bytes b{data};
    EXPECT_EQ(b.U32(0), 0x464C457Fu);  // "\x7F" "ELF"
    EXPECT_EQ(data.at(4), 1);           // 32-bit
    // In an ELF32 header the section table's offset is at 0x20, the size of an entry at 0x2E and
    // the number of entries at 0x30.
    const uint32_t sectionTable = b.U32(0x20);
    const uint16_t entrySize = b.U16(0x2E);
    const uint16_t count = b.U16(0x30);
    std::set<std::string> names;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t s = sectionTable + static_cast<size_t>(i) * entrySize;
        if (b.U32(s + 4) != 11) continue;  // SHT_DYNSYM
        const uint32_t offset = b.U32(s + 16), size = b.U32(s + 20), link = b.U32(s + 24), each = b.U32(s + 36);
        // The link field is the index of the section that holds this table's names; 16 is the file
        // offset field of that section's header.
        const uint32_t strings = b.U32(sectionTable + static_cast<size_t>(link) * entrySize + 16);
        for (uint32_t sym = offset; sym + each <= offset + size; sym += each) {
            const unsigned bind = data.at(sym + 12) >> 4;
            const unsigned visibility = data.at(sym + 13) & 3;
            const uint16_t sectionIndex = b.U16(sym + 14);
            // Section index 0 is a symbol the library imports. Of the rest, only global (1) and
            // weak (2) ones with default visibility can be bound to from outside.
            if (sectionIndex == 0 || (bind != 1 && bind != 2) || visibility != 0) continue;
            names.insert(b.Text(strings + b.U32(sym)));
        }
    }
    return names;
}

class PluginFile : public ::testing::TestWithParam<const char*> {};

TEST_P(PluginFile, ExportsOnlyTheTwoEntryPoints) {
    EXPECT_EQ(ElfExports(host::PluginPath(GetParam())), kEntryPoints);
}

#endif

// Both branches above define PluginFile, so this one list serves either platform.
INSTANTIATE_TEST_SUITE_P(Probes, PluginFile, ::testing::Values("tp_probe", "tp_probe_xq", "tp_probe_zt", "tp_plain"));

}  // namespace
