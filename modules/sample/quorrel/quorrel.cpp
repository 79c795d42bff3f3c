// File-name table: 128 file names on text inputs; the chosen one goes to the
// text output, or an empty text when it names a folder. All work happens in
// the pin-status handler; the process function only sleeps.
#include <cstring>

#include "number_list.h"
#include "quorrel_pins.h"
#include "se_plugin.h"

namespace {

using namespace quorrel;

constexpr int32_t kTextSize = 512;

// A path whose first '.' follows a backslash names a folder ("C:\Samples\.").
bool NamesFolder(const char* text) {
    const char* dot = std::strchr(text, '.');
    return dot != nullptr && dot != text && dot[-1] == '\\';
}

class Module : public SEModule<Module> {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule(callback, hostReserved) {}

    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&Module::SleepProcess);
        m_choice = -1;
        m_outText[0] = '\0';
    }

    void OnPinStatus(SEPin* pin) override {
        const int32_t slot = pin->Index();
        if (slot == SlotOf(kChoicePin)) {
            if (m_choicePin < 0 || m_choicePin >= kEntryCount) {
                m_choice = 0;
                m_outText[0] = '\0';
                SendText();
            } else {
                m_choice = m_choicePin;
                SelectAndSend();
            }
        } else if (slot == SlotOf(kFirstEntryPin) + m_choice) {
            SelectAndSend();
        }
    }

private:
    void SelectAndSend() {
        // Bounded and terminated whatever the host writes.
        m_outText[0] = '\0';
        HostRequest(DSPREQ_READ_INPUT_TEXT, SlotOf(kFirstEntryPin) + m_choice, kTextSize, m_outText, 0.0f);
        m_outText[kTextSize - 1] = '\0';
        if (NamesFolder(m_outText)) m_outText[0] = '\0';
        SendText();
    }

    void SendText() { HostRequest(DSPREQ_WRITE_OUTPUT_TEXT, SlotOf(kOutputPin), 0, m_outText, 0.0f); }

    int16_t m_choicePin = 0;
    int32_t m_choice = -1;  // the entry in use; 0 after a choice outside the table
    char m_outText[kTextSize] = {};
    const char* m_entryTexts[kEntryCount] = {};

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Choice, Index, Sample#", DR_INPUT, DT_CHOICE, nullptr, sample::SampleNumberList(), IO_HOST_FLAG_4000,
         SEBind<&Module::m_choicePin>},
        {"Filename Out", DR_OUT, DT_STRING, nullptr, nullptr, 0, SEBind<&Module::m_outText>},
        // "Filename   1" .. "Filename 128": the entry number right-aligned in three.
        {"Filename %3.0f", DR_INPUT, DT_STRING, nullptr, "wav", IO_FILE_PATH, SEBind<&Module::m_entryTexts>,
         kEntryCount, SERunLabel::Numbered},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

constexpr SEModuleFacts kFacts = {
    "QV_Quorrel_x128_KRV2", "128x_Quorrel_KRV2_QV2008",
    "Quorrel KORVEL_2\nVer:2.90\n\nFeatures:-\nChoice/Index/Sample# selects filename sent to output",
    SDK_VERSION_2240};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
