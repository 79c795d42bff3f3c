// A test-only module that reports what the framework makes it do.
#include "se_plugin.h"
#include "probe_protocol.h"

namespace {

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        switch (index) {
        case 0:
            properties->variable = &m_input;
            properties->direction = DR_INPUT;
            properties->datatype = DT_FSAMPLE;
            properties->label = "Input";
            properties->initialText = "0";
            return true;
        case 1:
            properties->variable = &m_output;
            properties->direction = DR_OUT;
            properties->datatype = DT_FSAMPLE;
            properties->label = "Output";
            return true;
        case 2:
            properties->direction = DR_INPUT;
            properties->datatype = DT_INT32;
            properties->label = "GUI Value";
            properties->flags = IO_UI_COMMUNICATION;
            return true;
        default:
            return false;
        }
    }

    void OnStart() override {
        SEModule_base::OnStart();
        Report(PROBE_ON_START, 0);
        ChooseProcessFunction(&Module::Process);
    }

    void OnPinStatus(SEPin* pin) override { Report(PROBE_PIN_STATUS, pin->Index(), static_cast<float>(pin->Status())); }
    void OnWake() override { Report(PROBE_WAKE, 0); }
    void OnReset(int32_t index) override { Report(PROBE_RESET, index); }
    void OnGuiMessage(int32_t value, int32_t index, void*) override {
        Report(PROBE_GUI_MESSAGE, value);
        Report(PROBE_GUI_MESSAGE_INDEX, index);
    }
    void OnShutdown() override { Report(PROBE_SHUTDOWN, 0); }

    void Process(int32_t offset, int32_t count) {
        Report(PROBE_PROCESS, count, static_cast<float>(offset));
        for (int32_t i = 0; i < count; ++i) m_output[offset + i] = m_input[offset + i] * 2.0f;
    }

private:
    void Report(int32_t operation, int32_t value, float number = 0.0f) {
        HostRequest(PROBE_REPORT, operation, value, nullptr, number);
    }

    float* m_input = nullptr;
    float* m_output = nullptr;
};

class GuiModule : public SEGUI_base {
public:
    GuiModule(SEHostCallback callback, int32_t hostReserved) : SEGUI_base(callback, hostReserved) {}
};

}  // namespace

void FillModuleDescriptor(SEModuleDescriptor* descriptor) {
    descriptor->moduleName = "Probe";
    descriptor->uniqueId = "Probe_Test";
    descriptor->aboutText = "Test module\nreports what it is made to do";
    descriptor->sdkVersion = SDK_VERSION_2240;
}

SE_DECLARE_PLUGIN(Module, GuiModule)
