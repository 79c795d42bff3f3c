// Text rules of the folder file list: the item list made of file names, and
// which folder and extension texts may reach the file search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace folderscan {

// Longest item list text, counting each name with its comma before any
// extension is cut.
constexpr size_t kListTextLimit = 65536;

// The first count names, each followed by ",", up to the limit (a name that
// would pass it is left out with all later ones); hideExtension cuts each
// name before its last ".".
std::string ListText(const std::vector<std::string>& names, int32_t count, bool hideExtension);

// A file name that can stand as one item of the list: a "," would split
// the item, and an "=" would give it a value that renumbers every later one.
bool FitsItemList(const std::string& name);

// The folder of a full path: up to and with its last backslash; empty
// when there is none.
std::string FolderOfPath(const std::string& path);

// A "Directory" text can follow the default folder: empty, or relative,
// with no drive and no leading separator. ".." steps are taken as they come:
// they name folders beside the default one, whose names are only read.
bool IsRelativeFolderText(const std::string& text);

// An extension filter stays a name pattern: no folder separator, no drive.
bool IsExtensionText(const std::string& text);

}  // namespace folderscan
