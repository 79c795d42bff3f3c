// File-name table: 128 file names on text inputs; the chosen one goes to the
// text output, or an empty text when it names a folder. All work happens in
// the pin-status handler; the process function only sleeps.
#include <cstdio>
#include <cstring>

#include "number_list.h"
#include "se_plugin.h"

namespace {

constexpr int32_t kChoicePin = 0;
constexpr int32_t kOutputPin = 1;
constexpr int32_t kFirstEntryPin = 2;
constexpr int32_t kEntryCount = 128;
constexpr int32_t kTextSize = 512;

// "Filename   1" .. "Filename 128": the entry number right-aligned in three.
const char* EntryLabel(int32_t entry) {
    static char labels[kEntryCount][16];
    static const bool formatted = [] {
        for (int32_t n = 0; n < kEntryCount; ++n)
            std::snprintf(labels[n], sizeof labels[n], "Filename %3.0f", static_cast<double>(n + 1));
        return true;
    }();
    (void)formatted;
    return labels[entry];
}

// A path whose first '.' follows a backslash names a folder ("C:\Samples\.").
bool NamesFolder(const char* text) {
    const char* dot = std::strchr(text, '.');
    return dot != nullptr && dot != text && dot[-1] == '\\';
}

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* p) override {
        if (index == kChoicePin) {
            p->variable = &m_choicePin;
            p->direction = DR_INPUT;
            p->datatype = DT_CHOICE;
            p->label = "Choice, Index, Sample#";
            p->extraText = sample::SampleNumberList();
            p->flags = IO_HOST_FLAG_4000;
            return true;
        }
        if (index == kOutputPin) {
            p->variable = m_outText;
            p->direction = DR_OUT;
            p->datatype = DT_STRING;
            p->label = "Filename Out";
            return true;
        }
        if (index >= kFirstEntryPin && index < kFirstEntryPin + kEntryCount) {
            const int32_t entry = index - kFirstEntryPin;
            p->variable = &m_entryTexts[entry];
            p->direction = DR_INPUT;
            p->datatype = DT_STRING;
            p->label = EntryLabel(entry);
            p->extraText = "wav";
            p->flags = IO_FILE_PATH;
            return true;
        }
        return false;
    }

    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&Module::SleepProcess);
        m_choice = -1;
        m_outText[0] = '\0';
    }

    void OnPinStatus(SEPin* pin) override {
        const int32_t index = pin->Index();
        if (index == kChoicePin) {
            if (m_choicePin < 0 || m_choicePin >= kEntryCount) {
                m_choice = 0;
                m_outText[0] = '\0';
                SendText();
            } else {
                m_choice = m_choicePin;
                SelectAndSend();
            }
        } else if (index == m_choice + kFirstEntryPin) {
            SelectAndSend();
        }
    }

private:
    void SelectAndSend() {
        // Bounded and terminated whatever the host writes.
        m_outText[0] = '\0';
        HostRequest(DSPREQ_READ_INPUT_TEXT, m_choice + kFirstEntryPin, kTextSize, m_outText, 0.0f);
        m_outText[kTextSize - 1] = '\0';
        if (NamesFolder(m_outText)) m_outText[0] = '\0';
        SendText();
    }

    void SendText() { HostRequest(DSPREQ_WRITE_OUTPUT_TEXT, kOutputPin, 0, m_outText, 0.0f); }

    int16_t m_choicePin = 0;
    int32_t m_choice = -1;  // the entry in use; 0 after a choice outside the table
    char m_outText[kTextSize] = {};
    const char* m_entryTexts[kEntryCount] = {};
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "QV_Quorrel_x128_KRV2";
    descriptor->uniqueId = "128x_Quorrel_KRV2_QV2008";
    descriptor->aboutText =
        "Quorrel KORVEL_2\nVer:2.90\n\nFeatures:-\nChoice/Index/Sample# selects filename sent to output";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
