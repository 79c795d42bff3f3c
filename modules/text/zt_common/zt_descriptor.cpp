#include "zt_descriptor.h"

#include <cstdio>

void FillZtDescriptor(SEModuleDescriptor* descriptor, const ZtIdentity& identity, char* idBuffer,
                      size_t idBufferSize) {
    std::snprintf(idBuffer, idBufferSize, "kelbrun %s %s+", identity.name, identity.version);
    descriptor->moduleName = identity.name;
    descriptor->uniqueId = idBuffer;
    descriptor->aboutText = identity.aboutText;
    descriptor->guiFlags = GUI_FLAG_100;
    descriptor->sdkVersion = SDK_VERSION_2230;
}
