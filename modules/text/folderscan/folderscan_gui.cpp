#include "folderscan_gui.h"

#include <string>

#include "folder_names.h"
#include "folderscan_pins.h"
#include "kernel/folder_search.h"
#include "kernel/text_conversion.h"

namespace folderscan {
namespace {

constexpr int32_t kFullPathUnits = 300;  // UTF-16 units of the full-path request, and bytes of its 8-bit form
constexpr int32_t kStartSlots = 100;
constexpr int32_t kGrowth = 50;
constexpr const char* kNoList = "<NO LIST>";

}  // namespace

void GuiModule::OnGuiStart(bool restored) {
    SEGUI_base::OnGuiStart(restored);
    if (!restored) WriteFreshDefaults();
    m_names.resize(kStartSlots);
    m_limit = kStartSlots - 1;
    m_started = true;
    FindDefaultFolder();
    m_extension = PinRef(kFileExtension)->ReadText();
    m_known.KnowText(kFileExtension, m_extension);
    const std::string directory = PinRef(kDirectory)->ReadText();
    m_known.KnowText(kDirectory, directory);
    SelectFolder(directory);
    ScanFolder();
    m_selection = PinRef(kSelection)->ReadInt();
    if (m_selection < 0) m_selection = PinRef(kIndex)->ReadInt();
    UpdateOutputs();
}

// A newly placed module lists every file of the default folder.
void GuiModule::WriteFreshDefaults() {
    platform::OwnWrites::Scope busy(m_busy);
    m_known.WriteInt(*this, kSelection, -1);
    m_known.WriteText(*this, kDirectory, "");
    m_known.WriteText(*this, kFileExtension, "*");
    m_known.WriteText(*this, kPathIn, "");
    m_known.WriteText(*this, kPathOut, "");
    m_known.WriteInt(*this, kIndex, -1);
    m_known.WriteFloat(*this, kScrollMax, 0.0f);
    m_known.WriteInt(*this, kHideFileExt, 0);
}

// The host resolves a file name against its default folder; the folder is
// that full path up to its last backslash. A reply that fills the whole
// buffer (it may have been cut), does not convert into 300 bytes or holds no
// backslash leaves no default folder, and then nothing is listed.
void GuiModule::FindDefaultFolder() {
    m_defaultFolder.clear();
    char16_t wide[kFullPathUnits] = {};
    if (platform::MultiByteToWide("dummy.txt", -1, wide, kFullPathUnits) == 0) return;
    HostRequest(GUIREQ_FULL_PATH, 0, kFullPathUnits, wide, 0.0f);
    if (std::char_traits<char16_t>::find(wide, kFullPathUnits - 1, u'\0') == nullptr) return;
    char narrow[kFullPathUnits];
    if (platform::WideToMultiByte(wide, -1, narrow, kFullPathUnits) == 0) return;
    narrow[kFullPathUnits - 1] = '\0';
    m_defaultFolder = FolderOfPath(narrow);
}

void GuiModule::SelectFolder(const std::string& directory) {
    m_folder = m_defaultFolder;
    m_directory = directory;
    if (!m_directory.empty()) m_folder += m_directory;
}

void GuiModule::ScanFolder() {
    for (int32_t i = 0; i < m_count; ++i) m_names[static_cast<size_t>(i)].clear();
    if (m_folder.empty() || m_folder.back() != '\\') m_folder += '\\';
    if (!m_extension.empty() && m_extension.front() == '.') m_extension.erase(0, 1);
    m_count = 0;

    // The folder follows the default folder and the extension stays a name
    // pattern; the pattern fits the Windows path limit or nothing is listed.
    const std::string pattern = m_folder + "*." + m_extension;
    const bool searchable = !m_defaultFolder.empty() && IsRelativeFolderText(m_directory) &&
                            IsExtensionText(m_extension) && pattern.size() < platform::kMaxPatternLength;
    platform::FolderSearch search;
    platform::FoundEntry entry;
    if (searchable && search.First(pattern.c_str(), &entry)) {
        do {
            if (!entry.IsDirectory() && FitsItemList(entry.name)) StoreName(entry.name);
        } while (search.Next(&entry));
        search.Close();
    }

    m_known.WriteFloat(*this, kScrollMax, static_cast<float>(m_count - 1));
    SendListText();
}

// m_names keeps m_limit + 1 slots, so slot m_count always exists.
void GuiModule::StoreName(const std::string& name) {
    m_names[static_cast<size_t>(m_count)] = name;
    ++m_count;
    if (m_count >= m_limit) {
        m_limit += kGrowth;
        m_names.resize(static_cast<size_t>(m_limit));
        --m_limit;
    }
}

void GuiModule::SendListText() {
    const bool hide = PinRef(kHideFileExt)->ReadInt() != 0;
    m_listText = ListText(m_names, m_count, hide);
    HostRequest(GUIREQ_SET_CHOICE_LIST, kSelection, 0, const_cast<char*>(m_listText.c_str()), 0.0f);
}

void GuiModule::UpdateOutputs() {
    if (m_selection < 0) {
        ClearOutputs();
        return;
    }
    if (m_selection >= m_limit) return;
    ComposeSelectedPath();
    m_known.WriteText(*this, kPathIn, m_selectedPath);
    m_known.WriteText(*this, kPathOut, m_selectedPath);
    m_known.WriteInt(*this, kIndex, m_selection);
}

void GuiModule::ClearOutputs() {
    m_selection = -1;
    m_known.WriteInt(*this, kSelection, -1);
    m_known.WriteText(*this, kPathIn, "");
    m_known.WriteText(*this, kPathOut, "");
    m_known.WriteInt(*this, kIndex, -1);
}

// A selection between m_count and m_limit names an empty slot: the folder alone.
void GuiModule::ComposeSelectedPath() {
    if (m_count == 0) {
        m_selectedPath.clear();
        return;
    }
    m_selectedPath = m_folder + m_names[static_cast<size_t>(m_selection)];
}

// Notices before the start (when there are no slots yet) are not expected
// from the host and are ignored. A notice for a pin that holds what we wrote
// there, or a text we took already, is no change: "Selection" and "Index"
// would otherwise answer each other's reports for ever.
void GuiModule::OnGuiPinChanged(SEGuiPinRef* pin) {
    if (m_busy.Active() || !m_started) return;
    platform::OwnWrites::Scope busy(m_busy);
    const int32_t index = pin->index;  // the record may be the shared one: read it first
    switch (index) {
    case kSelection:
    case kIndex: {
        const int32_t selection = PinRef(index)->ReadInt();
        if (m_known.HoldsBits(index, selection)) break;
        m_known.Forget(index);
        m_selection = selection;
        UpdateOutputs();
        m_known.WriteInt(*this, index == kSelection ? kIndex : kSelection, m_selection);
        break;
    }
    case kDirectory: {
        const std::string directory = PinRef(index)->ReadText();
        if (directory == kNoList || m_known.HoldsText(index, directory)) break;
        m_known.KnowText(index, directory);
        SelectFolder(directory);
        ScanFolder();
        UpdateOutputs();
        break;
    }
    case kFileExtension: {
        const std::string extension = PinRef(index)->ReadText();
        if (m_known.HoldsText(index, extension)) break;
        m_known.KnowText(index, extension);
        m_extension = extension;
        ScanFolder();
        UpdateOutputs();
        break;
    }
    case kHideFileExt:
        if (m_known.HoldsBits(index, PinRef(index)->ReadInt())) break;
        m_known.Forget(index);
        SendListText();
        break;
    default:
        break;
    }
}

}  // namespace folderscan
