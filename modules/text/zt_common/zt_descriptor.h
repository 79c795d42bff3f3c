// The descriptor of a ZT_ module: its identifier is formatted at run time
// from the module name and its version text, into a buffer the library keeps
// for as long as it is loaded.
#pragma once

#include <cstddef>

#include "se_entry.h"

struct ZtIdentity {
    const char* name;       // the module name, e.g. "ZT_Folderscan1"
    const char* version;    // the version text that goes into the identifier
    const char* aboutText;  // the name, " module v" and a version
};

// Sets name, identifier, about text, guiFlags (GUI_FLAG_100) and sdkVersion
// (2230); moduleFlags stays as the host passed it. The identifier is cut to
// the buffer and always terminated.
void FillZtDescriptor(SEModuleDescriptor* descriptor, const ZtIdentity& identity, char* idBuffer,
                      size_t idBufferSize);
