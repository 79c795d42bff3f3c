// A test-only module that overrides nothing but its pin table: what the
// framework's defaults do.
#include "se_plugin.h"

namespace {

class Module : public SEModule_base {
public:
    Module(SEHostCallback callback, int32_t hostReserved) : SEModule_base(callback, hostReserved) {}

    bool DescribePin(int32_t index, SEPinProperties* properties) override {
        if (index != 0) return false;
        properties->variable = &m_output;
        properties->direction = DR_OUT;
        properties->datatype = DT_FSAMPLE;
        properties->label = "Output";
        return true;
    }

private:
    float* m_output = nullptr;
};

constexpr SEModuleFacts kFacts = {"Plain", "Plain_Test", "Test module without behaviour", SDK_VERSION_2230};

}  // namespace

SE_DECLARE_PLUGIN(kFacts, Module)
