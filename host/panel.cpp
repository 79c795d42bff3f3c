#include "panel.h"

#include <cstdlib>
#include <exception>

#include "draw_target.h"
#include "host.h"

namespace host {
namespace {

bool ParseInteger(const std::string& text, long* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    *value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

bool Assign(ModuleInstance& module, const std::string& assignment, std::string* error) {
    const size_t equals = assignment.find('=');
    long index = -1;
    if (equals == std::string::npos || !ParseInteger(assignment.substr(0, equals), &index) || index < 0 ||
        index >= static_cast<long>(module.Pins().size())) {
        *error = "not a pin assignment: " + assignment;
        return false;
    }
    const PinInfo& pin = module.Pin(static_cast<int32_t>(index));
    const std::string value = assignment.substr(equals + 1);
    if (!pin.IsGuiPin()) {
        *error = "not a GUI pin: " + assignment;
        return false;
    }
    if (pin.datatype == DT_STRING) {
        module.SetGuiText(pin.index, value);
    } else if (pin.datatype == DT_FLOAT32) {
        char* end = nullptr;
        const float number = std::strtof(value.c_str(), &end);
        if (value.empty() || *end != '\0') {
            *error = "not a number: " + assignment;
            return false;
        }
        module.SetGuiFloat(pin.index, number);
    } else {
        long number = 0;
        if (!ParseInteger(value, &number)) {
            *error = "not an integer: " + assignment;
            return false;
        }
        module.SetGuiInt(pin.index, static_cast<int32_t>(number));
    }
    return true;
}

}  // namespace

bool WritePanel(const std::string& pluginPath, const std::string& bmpPath, const std::vector<std::string>& assignments,
                std::string* error) {
    try {
        Host host;
        ModuleInstance& module = host.AddPath(pluginPath);
        module.StartGui(false);
        for (const std::string& assignment : assignments)
            if (!Assign(module, assignment, error)) return false;
        module.PumpGui();
        // The size the panel asked for, else the host's default area.
        if (module.PanelWidth() > 0 && module.PanelHeight() > 0)
            module.DrawArea() = SEDrawArea{module.PanelWidth(), module.PanelHeight()};
        const SEDrawArea area = module.DrawArea();
        DrawTarget target(area.width, area.height);
        module.Draw(target.Dc());
        if (!target.WriteBmp(bmpPath)) {
            *error = "cannot write " + bmpPath;
            return false;
        }
        return true;
    } catch (const std::exception& failure) {
        *error = failure.what();
        return false;
    }
}

}  // namespace host
