// The host program's panel mode: starts a plug-in's GUI object (and, when
// asked, its DSP object), sets pins, runs the DSP side for a while, painting
// the panel again whenever the GUI object asks, and writes the last picture.
#pragma once

#include <string>
#include <vector>

namespace host {

// words: options and pin assignments, in any order.
//   --size <W>x<H>      the panel's size; default: the size the GUI object asks for
//   --dsp               start the DSP object too (implied by --wav and by a DSP pin)
//   --wav <pin> <file>  the host's sample server loads the WAV file into its first
//                       slot ("Sample #" 1, its name in the name table) and the pin,
//                       a DSP audio input, is wired to the server
//   --run <samples>     samples the DSP side runs before the picture is taken (4410)
//   <pin>=<value>       pin by index, a GUI pin or a DSP input; the value read by the
//                       pin's type: an integer for choices, switches and integers, a
//                       number for floats and for audio pins (their stream value,
//                       1.0 is 10 V), the text itself for texts
// DSP inputs neither set nor wired count as unconnected. The picture is a PNG
// file when imagePath ends in ".png" (Windows build), a BMP file otherwise.
// False with a reason in error on failure, also for a module that does not draw.
bool WritePanel(const std::string& pluginPath, const std::string& imagePath, const std::vector<std::string>& words,
                std::string* error);

}  // namespace host
