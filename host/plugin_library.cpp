#include "plugin_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <vector>

namespace host {

std::unique_ptr<PluginLibrary> PluginLibrary::Open(const std::string& path, std::string* error) {
    std::unique_ptr<PluginLibrary> library(new PluginLibrary());
    library->m_path = path;
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) {
        if (error) *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    library->m_handle = handle;
    library->m_getModuleProperties =
        reinterpret_cast<GetModulePropertiesFn>(reinterpret_cast<void*>(GetProcAddress(handle, "getModuleProperties")));
    library->m_makeModule = reinterpret_cast<MakeModuleFn>(reinterpret_cast<void*>(GetProcAddress(handle, "makeModule")));
#else
    // RTLD_LOCAL: two plug-ins never resolve symbols against each other.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        if (error) *error = dlerror();
        return nullptr;
    }
    library->m_handle = handle;
    library->m_getModuleProperties = reinterpret_cast<GetModulePropertiesFn>(dlsym(handle, "getModuleProperties"));
    library->m_makeModule = reinterpret_cast<MakeModuleFn>(dlsym(handle, "makeModule"));
#endif
    if (library->m_getModuleProperties == nullptr || library->m_makeModule == nullptr) {
        if (error) *error = path + " does not export getModuleProperties and makeModule";
        return nullptr;
    }
    return library;
}

PluginLibrary::~PluginLibrary() {
    if (m_handle == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(m_handle));
#else
    dlclose(m_handle);
#endif
}

int32_t PluginLibrary::GetModuleProperties(int32_t index, SEModuleDescriptor* descriptor) const {
    return m_getModuleProperties(index, descriptor);
}

void* PluginLibrary::MakeModule(int32_t index, int32_t type, SEHostCallback callback, int32_t hostReserved) const {
    return m_makeModule(index, type, callback, hostReserved);
}

std::string PluginLibrary::Name() const {
    std::string name = m_path;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

std::string ExecutableFolder() {
#if defined(_WIN32)
    std::vector<char> buffer(MAX_PATH * 4);
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::string path(buffer.data(), length);
#else
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    std::string path(buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
#endif
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

const char* PluginExtension() {
#if defined(_WIN32)
    return ".dll";
#else
    return ".so";
#endif
}

std::string PluginPath(const std::string& name) { return ExecutableFolder() + name + PluginExtension(); }

}  // namespace host
