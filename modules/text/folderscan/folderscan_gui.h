// GUI object of ZT_Folderscan1: lists the files of a sub-folder of the
// host's default folder as the "Selection" item list and puts out the chosen
// file's full path and index. It does not draw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "folderscan_pins.h"
#include "gui/known_pins.h"
#include "gui/own_writes.h"
#include "se_gui_base.h"

namespace folderscan {

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnGuiStart(bool restored) override;
    void OnGuiPinChanged(SEGuiPinRef* pin) override;

private:
    void WriteFreshDefaults();
    void FindDefaultFolder();
    void SelectFolder(const std::string& directory);
    void ScanFolder();
    void StoreName(const std::string& name);
    void SendListText();
    void UpdateOutputs();
    void ClearOutputs();
    void ComposeSelectedPath();

    std::string m_listText;
    std::string m_folder;         // default folder + "Directory"; ends with "\" after a scan
    std::string m_directory;
    std::string m_defaultFolder;  // ends with "\"; empty when the host gave none
    std::string m_extension;
    std::string m_selectedPath;
    std::vector<std::string> m_names;  // m_limit + 1 slots once started
    int32_t m_limit = 100;
    int32_t m_selection = -1;
    int32_t m_count = 0;
    platform::OwnWrites m_busy;  // own writes: their notices are ignored
    // Each pin as we last wrote it, and "Directory" and "File Extension" as
    // last taken: a host may report our writes only after they return, and
    // several times over.
    platform::KnownPins m_known{kPinCount};
    bool m_started = false;
};

}  // namespace folderscan
