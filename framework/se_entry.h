// Entry points and entry blocks: what crosses the host boundary when a
// plug-in library is described and its objects are created. Every record here
// is a binary format; pointers are 32 bits wide on the target.
#pragma once

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the host boundary is 32-bit: build with -m32 or for i686");

#if defined(_WIN32)
#define SE_EXPORT extern "C" __declspec(dllexport)
#else
#define SE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The host's function for every request of an object. [any thread: the one
// that runs the calling object]
//   entry: the caller's own entry block; opcode: a DSPREQ_ or GUIREQ_ code;
//   result: pointer-sized, some requests return an address.
typedef intptr_t (*SEHostCallback)(void* entry, int32_t opcode, int32_t index, int32_t value,
                                   void* pointer, float number);

enum : int32_t {
    MODULE_TYPE_DSP = 1,  // makeModule creates the DSP-side object
    MODULE_TYPE_GUI = 2,  // makeModule creates the GUI-side object
};

enum : int32_t {
    MODULE_FLAG_40 = 0x40,    // host's meaning
    MODULE_FLAG_200 = 0x200,  // host's meaning
};

enum : int32_t {
    GUI_FLAG_DRAWS = 0x80,  // the GuiModule paints (overrides OnDraw); always with GUI_FLAG_100
    GUI_FLAG_100 = 0x100,   // host's meaning
};

enum : int32_t {
    SDK_VERSION_2240 = 2240,  // the QV_ deliverables
    SDK_VERSION_2230 = 2230,  // xq_, JX_ and ZT_ deliverables
};

// The first 24 bytes of a host-owned record filled by getModuleProperties.
// A field the module does not set keeps what the host put there.
struct SEModuleDescriptor {
    const char* moduleName;  // name shown by the host, e.g. "QV_Tessera"
    const char* uniqueId;    // identifier the host tells modules apart by, e.g. "Tessera_QV2010"
    const char* aboutText;   // help text, lines separated by "\n"
    int32_t moduleFlags;     // MODULE_FLAG_ bits
    int32_t guiFlags;        // GUI_FLAG_ bits
    int32_t sdkVersion;      // 2240 or 2230
};
static_assert(sizeof(SEModuleDescriptor) == 24, "descriptor layout");
static_assert(offsetof(SEModuleDescriptor, moduleName) == 0, "descriptor layout");
static_assert(offsetof(SEModuleDescriptor, uniqueId) == 4, "descriptor layout");
static_assert(offsetof(SEModuleDescriptor, aboutText) == 8, "descriptor layout");
static_assert(offsetof(SEModuleDescriptor, moduleFlags) == 12, "descriptor layout");
static_assert(offsetof(SEModuleDescriptor, guiFlags) == 16, "descriptor layout");
static_assert(offsetof(SEModuleDescriptor, sdkVersion) == 20, "descriptor layout");

struct SETimedEvent;
struct SEDspEntryBlock;
struct SEGuiEntryBlock;

// [host audio thread] the host's commands to a DSP object
typedef int32_t (*SEDspDispatch)(SEDspEntryBlock* block, int32_t opcode, int32_t index,
                                 int32_t value, void* pointer, float number);
// [host audio thread] delivers one timed event; takes the object, not its block
typedef void (*SEDspEventEntry)(void* object, SETimedEvent* event);
// [host GUI thread] the host's commands to a GUI object
typedef int32_t (*SEGuiDispatch)(SEGuiEntryBlock* block, int32_t opcode, int32_t index,
                                 int32_t value, void* pointer, float number);

constexpr uint32_t DSP_ENTRY_MAGIC = 0x5345507B;  // bytes 7B 50 45 53
constexpr uint32_t GUI_ENTRY_MAGIC = 0x5345504D;  // bytes 4D 50 45 53

// Embedded in every SEModule_base; makeModule returns its address.
struct SEDspEntryBlock {
    uint32_t magic;               // DSP_ENTRY_MAGIC
    int32_t version;              // 1
    int32_t hostReserved;         // makeModule's fourth argument, as given
    void* object;                 // the owning SEModule_base
    int32_t reserved;             // 0
    SEDspDispatch dispatch;       // DspEntryDispatch
    void* processCode;            // code address of the current process function, always in step
    SEDspEventEntry eventEntry;   // DspEventEntry
    uint8_t spare[16];            // zero
};
static_assert(sizeof(SEDspEntryBlock) == 48, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, magic) == 0, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, version) == 4, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, hostReserved) == 8, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, object) == 12, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, reserved) == 16, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, dispatch) == 20, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, processCode) == 24, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, eventEntry) == 28, "DSP entry block layout");
static_assert(offsetof(SEDspEntryBlock, spare) == 32, "DSP entry block layout");

// Embedded in every SEGUI_base; makeModule returns its address.
struct SEGuiEntryBlock {
    uint32_t magic;          // GUI_ENTRY_MAGIC
    int32_t version;         // 1
    SEGuiDispatch dispatch;  // GuiEntryDispatch
    int32_t hostReserved;    // makeModule's fourth argument, as given
    void* object;            // the owning SEGUI_base
    uint8_t spare[20];       // zero
};
static_assert(sizeof(SEGuiEntryBlock) == 40, "GUI entry block layout");
static_assert(offsetof(SEGuiEntryBlock, magic) == 0, "GUI entry block layout");
static_assert(offsetof(SEGuiEntryBlock, version) == 4, "GUI entry block layout");
static_assert(offsetof(SEGuiEntryBlock, dispatch) == 8, "GUI entry block layout");
static_assert(offsetof(SEGuiEntryBlock, hostReserved) == 12, "GUI entry block layout");
static_assert(offsetof(SEGuiEntryBlock, object) == 16, "GUI entry block layout");
static_assert(offsetof(SEGuiEntryBlock, spare) == 20, "GUI entry block layout");

// The two exports of every plug-in library, C linkage, undecorated names.
typedef int32_t (*GetModulePropertiesFn)(int32_t index, SEModuleDescriptor* descriptor);
typedef void* (*MakeModuleFn)(int32_t index, int32_t type, SEHostCallback callback,
                              int32_t hostReserved);
