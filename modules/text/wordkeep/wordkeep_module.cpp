// JX_Wordkeep: a text kept on a GUI pin (stored with the patch by the host)
// and put out on a DSP-side text output. The GUI object sends the text to
// the DSP object whenever the pin changes and whenever the DSP object asks.
#include <cstring>
#include <vector>

#include "se_plugin.h"
#include "wordkeep_pins.h"

namespace {

using namespace wordkeep;

// Message values between the two objects.
constexpr int32_t kTextRequest = 1;  // DSP to GUI: send the text
constexpr int32_t kTextReply = 2;    // GUI to DSP: index = bytes with terminator, pointer = text

class Module : public SEModule<Module> {
public:
    using SEModule::SEModule;

    // The JX_ order: the base pin set-up, the sleeping process, then the text request.
    void OnStart() override {
        SEModule_base::OnStart();
        ChooseProcessFunction(&SEModule_base::SleepProcess);
        RequestText();
    }

    void OnEvent(SETimedEvent* event) override {
        SEModule_base::OnEvent(event);
        if (event->type == EVT_RESET) RequestText();
    }

    void OnPinStatus(SEPin*) override {}

    // The reply's text is valid only during this call: it is passed on at once.
    void OnGuiMessage(int32_t value, int32_t index, void* pointer) override {
        if (value != kTextReply || !IsTerminatedText(pointer, index)) return;
        HostRequest(DSPREQ_WRITE_OUTPUT_TEXT, SlotOf(kTextOutPin), 0, pointer, 0.0f);
    }

private:
    void RequestText() { SendToGui(kTextRequest, 0, nullptr); }

    // A reply whose byte count does not end exactly at its terminating zero is
    // not a text we can pass on.
    static bool IsTerminatedText(const void* pointer, int32_t byteCount) {
        if (pointer == nullptr || byteCount <= 0) return false;
        const void* terminator = std::memchr(pointer, 0, static_cast<size_t>(byteCount));
        return terminator == static_cast<const char*>(pointer) + byteCount - 1;
    }

public:
    static constexpr SEPinRow<Module> kPinTable[] = {
        {"Text Out", DR_OUT, DT_STRING, nullptr, nullptr, 0},  // a DSP pin; the host keeps its text
        {"To Wordkeep", DR_OUT, DT_STRING, nullptr, nullptr, IO_UI_COMMUNICATION},
    };
    static_assert(SEPinCount(kPinTable) == kPinCount, "a row per pin index");
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}

    void OnGuiStart(bool restored) override {
        SEGUI_base::OnGuiStart(restored);
        HostRequest(GUIREQ_NOTICE_11, 0, 0, nullptr, 0.0f);
    }

    void OnDspMessage(int32_t value, int32_t, void*) override {
        if (value == kTextRequest) SendText();
    }

    void OnGuiPinChanged(SEGuiPinRef* pin) override {
        if (pin->index == kStoredTextPin) SendText();
    }

private:
    // The reply carries a copy that lives only for the request.
    void SendText() {
        const std::string text = PinRef(kStoredTextPin)->ReadText();
        std::vector<char> reply(text.c_str(), text.c_str() + text.size() + 1);
        HostRequest(GUIREQ_SEND_TO_DSP, static_cast<int32_t>(reply.size()), kTextReply, reply.data(), 0.0f);
    }
};

constexpr SEModuleFacts kFacts = {"JX Wordkeep", "JX Wordkeep",
                                  "JX Wordkeep\nKeeps a text with the patch and sends it out on \"Text Out\".",
                                  SDK_VERSION_2230, MODULE_FLAG_200, GUI_FLAG_100};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module, GuiModule)
