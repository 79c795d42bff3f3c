// Loading a plug-in library and resolving its two exports (dlopen or
// LoadLibrary). The host never links a module's code.
#pragma once

#include <memory>
#include <string>

#include "se_entry.h"

namespace host {

class PluginLibrary {
public:
    // Null when the file cannot be loaded or lacks an export; error says why.
    static std::unique_ptr<PluginLibrary> Open(const std::string& path, std::string* error = nullptr);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    int32_t GetModuleProperties(int32_t index, SEModuleDescriptor* descriptor) const;
    void* MakeModule(int32_t index, int32_t type, SEHostCallback callback, int32_t hostReserved) const;

    const std::string& Path() const { return m_path; }
    // The library file's name without folder and extension ("QV_Tessera").
    std::string Name() const;

private:
    PluginLibrary() = default;
    std::string m_path;
    void* m_handle = nullptr;
    GetModulePropertiesFn m_getModuleProperties = nullptr;
    MakeModuleFn m_makeModule = nullptr;
};

// The folder of the running executable, with a trailing separator.
std::string ExecutableFolder();
// The plug-in file extension of this platform (".dll" or ".so").
const char* PluginExtension();
// The path of a plug-in built next to the running executable.
std::string PluginPath(const std::string& name);

}  // namespace host
