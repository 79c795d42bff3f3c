// Every GUI module that writes its own pins, under every way a host may
// report those writes back: inside the write, one by one after the call,
// queued across several edits, or never; and reporting every write or only
// the writes that change a value. The reports must settle within a bounded
// number of notices and leave every pin as the edits made it, which is what
// a host that never reports leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "draw_target.h"
#include "morph_test_support.h"
#include "host.h"
#include "lattix_pins.h"
#include "morph_pins.h"
#include "tessera_pins.h"
#include "beaconrow_pins.h"
#include "folderscan_pins.h"
#include "slotrow_pins.h"
#include "lumetrace_pins.h"
#include "kernel/test_hooks_provider.h"
#include "process_id.h"
#include "folder_list_items.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessId;

// A folder of files for the folder list, as the host's default folder.
class Files {
public:
    // The process id keeps test programs running at the same time out of each other's folder. The
    // folder is emptied first, because an earlier process with the same id may have left files
    // that would add items to the list.
    Files() : m_root(fs::temp_directory_path() / ("echo_settle_" + std::to_string(ProcessId()))) {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "sub");
        // The sub folder gets three files of two kinds, which is the item count the folder list
        // case expects once its extension is "*".
        for (const char* name : {"a.wav", "b.wav", "c.txt", "sub/x.wav", "sub/y.wav", "sub/z.txt"})
            std::ofstream(m_root / name, std::ios::binary) << "x";
    }
    ~Files() {
        // The overload with an error code doesn't throw when a file can't be removed; an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    // Gives the folder with backslashes and one at the end, so that "/tmp/x" becomes "\tmp\x\".
    // The folder list case appends "sub\" and a file name to it and expects exactly that text from
    // the module.
    std::string Folder() const {
        std::string path = m_root.string();
        for (char& c : path)
            if (c == '/') c = '\\';
        if (path.back() != '\\') path += '\\';
        return path;
    }

private:
    fs::path m_root;
};

// What a step or a check gets to work with. It only borrows the host, the module and the files,
// and lives no longer than one RunCase, so a step must not keep a pointer to it.
struct Rig {
    host::Host& h;
    host::ModuleInstance& m;
    const Files& files;
    // Set by the start step of the case that needs it and null in the others. Adding it must leave
    // the reference m usable, since the later steps go on using both.
    host::ModuleInstance* other = nullptr;  // a second instance, for a case that needs one
    // The picture is thrown away with the target. Painting is a step because the pins are compared
    // afterwards, including whatever the module wrote while it drew.
    void Paint() {
        host::DrawTarget target(m.DrawArea().width, m.DrawArea().height);
        m.Draw(target.Dc());
    }
    // A rising edge on an audio trigger input, then back to 0.
    void Trigger(int32_t slot) {
        // The host runs at both levels so that the module sees each of them. Without the run at 0,
        // a second trigger on the same slot would find the input still at 1 and give no edge.
        m.SetInput(slot, 1.0);
        h.Run(64);
        m.SetInput(slot, 0.0);
        h.Run(64);
    }
};

using Step = std::function<void(Rig&)>;

// One scenario, run again from the start for each way of reporting. Its steps therefore keep their
// state in the Rig or in the module, never in the case itself.
struct Case {
    const char* name;
    const char* plugin;
    Step start;                        // puts the module on the patch
    std::vector<Step> edits;           // what the user or the patch does
    std::function<void(Rig&)> check;   // the edits' own result, in words
};

// What a test sees of the module: every GUI pin's value, text and item list.
struct PinSnapshot {
    int32_t index;
    int32_t bits;
    std::string text;
    std::string list;
    // The index is left out because snapshots are matched by position. Both come from the same
    // plugin, so the same position means the same pin.
    bool operator==(const PinSnapshot& other) const {
        return bits == other.bits && text == other.text && list == other.list;
    }
};

std::vector<PinSnapshot> Snapshot(const host::ModuleInstance& m) {
    std::vector<PinSnapshot> pins;
    for (const host::PinInfo& pin : m.Pins())
        if (pin.IsGuiPin()) pins.push_back({pin.index, m.GuiInt(pin.index), m.GuiText(pin.index), m.ChoiceList(pin.index)});
    return pins;
}

// The pins that differ, each with both values, for the failure message.
std::string Differences(const std::vector<PinSnapshot>& got, const std::vector<PinSnapshot>& want) {
    // An empty text means that no pin differs, which is what the test compares with. Pins are
    // paired by their place in the two lists.
    std::string text;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] == want[i]) continue;
        text += "\n  pin " + std::to_string(got[i].index) + ": " + std::to_string(got[i].bits) + " \"" + got[i].text +
                "\" instead of " + std::to_string(want[i].bits) + " \"" + want[i].text + "\"";
        // The lists themselves aren't printed. When only they differ, the message shows two equal
        // values, and this note is the sole sign of what is wrong.
        if (got[i].list != want[i].list) text += " (item lists differ)";
    }
    return text;
}

int32_t PinLabelled(const host::ModuleInstance& m, const std::string& label) {
    for (const host::PinInfo& pin : m.Pins())
        if (pin.label == label) return pin.index;
    // The 0 returned after this is a valid pin number, so the failure is recorded here; otherwise
    // a missing label would quietly read the wrong pin.
    ADD_FAILURE() << "no pin " << label;
    return 0;
}

// Counts the module's requests to set a pin's value or text, whether or not they changed anything.
// Other kinds of request don't count, so redraws can't disturb the limit on writes in the test.
int32_t Writes(const host::ModuleInstance& m) {
    int32_t writes = 0;
    for (const host::Request& r : m.GuiRequests())
        writes += r.opcode == GUIREQ_SET_PIN_VALUE || r.opcode == GUIREQ_SET_PIN_TEXT;
    return writes;
}

// Everything is copied out of the module, because the host of a run is gone by the time two runs
// are compared.
struct Outcome {
    std::vector<PinSnapshot> pins;
    int32_t writes;
    int32_t echoes;
    int32_t runaways;
    std::string outputText;
};

// Plays one case in a host of its own, so nothing carries over from the run before. Only the
// module under test gets the echo mode; a second instance added by a case keeps the host's
// default, and its pins aren't part of the outcome.
Outcome RunCase(const Case& c, const Files& files, host::EchoMode mode, bool unchanged) {
    host::Host h;
    h.SetDefaultFolder(files.Folder());
    host::ModuleInstance& m = h.Add(c.plugin);
    // The mode is set before the start step, so writes the module makes while it starts are
    // reported in the same way as the later ones.
    m.SetEchoMode(mode);
    m.SetEchoUnchanged(unchanged);
    Rig rig{h, m, files};
    c.start(rig);
    for (const Step& edit : c.edits) edit(rig);  // Queued: the reports of all of them wait
    // Delivers what is still waiting before anything is read. The check and the snapshot must come
    // after this, or a queued run would be judged before its reports had any effect.
    m.PumpGui();
    if (c.check) c.check(rig);
    Outcome run{Snapshot(m), Writes(m), m.EchoesDelivered(), m.EchoRunaways(), {}};
    // Text outputs on the audio side aren't GUI pins, so the snapshot misses them. If a module had
    // several, the last one would be kept; with none the text stays empty and compares equal.
    for (const host::PinInfo& pin : m.Pins())
        if (pin.slot >= 0 && pin.datatype == DT_STRING && pin.direction == DR_OUT) run.outputText = m.OutputText(pin.slot);
    return run;
}

std::string ModeName(host::EchoMode mode) {
    switch (mode) {
    case host::EchoMode::Immediate: return "Immediate";
    case host::EchoMode::Late: return "Late";
    case host::EchoMode::Queued: return "Queued";
    default: return "None";
    }
}

Step Text(int32_t pin, std::string text) {
    // The pin and the text are captured by value, because the step runs long after this function
    // has returned.
    return [pin, text](Rig& r) { r.m.SetGuiText(pin, text); };
}
Step Int(int32_t pin, int32_t value) {
    return [pin, value](Rig& r) { r.m.SetGuiInt(pin, value); };
}
Step Float(int32_t pin, float value) {
    return [pin, value](Rig& r) { r.m.SetGuiFloat(pin, value); };
}
// The usual start: DSP object first, then the GUI. Cases that set pins beforehand, need the other
// order or want no DSP object at all bring a start step of their own.
Step Fresh() {
    return [](Rig& r) {
        r.m.StartDsp();
        r.m.StartGui(false);
    };
}

// Puts the star between pieces, never at the ends: {"1", "2", "3"} gives "1*2*3". It has to be the
// same separator that the join/split cases set on their pin.
std::string Joined(const std::vector<std::string>& pieces) {
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) text += (i ? "*" : "") + pieces[i];
    return text;
}

std::vector<std::string> Numbers(int count) {
    std::vector<std::string> numbers;
    for (int i = 1; i <= count; ++i) numbers.push_back(std::to_string(i));
    return numbers;
}

// The 16 pieces take pins 2 to 17, after the joined text and the separator.
constexpr int32_t kJoined = 0, kSeparator = 1, kFirstPiece = 2;
// The pin numbers depend on the preset count: the checks below read preset texts at pins 1 and 2
// in the eight-preset build and at pin 0 in the one-preset build.
const strata::MorphPins kMorph8(8);
const strata::MorphPins kMorph1(1);
// QV_Nexuport_Ext: float in, out, out2, then int and bool likewise, then "Direction".
constexpr int32_t kHubExtFloatIn = 0, kHubExtFloatOut = 1, kHubExtIntIn = 3, kHubExtIntOut2 = 5, kHubExtBoolIn = 6,
                  kHubExtBoolOut = 7, kHubExtDirection = 9;
constexpr int32_t kTamblorResetValue = 3, kTamblorMouseDown = 5, kTamblorAnimation = 6;
constexpr int32_t kHubFloatIn = 0, kHubFloatOut = 1, kHubIntIn = 2, kHubIntOut = 3, kHubBoolIn = 4,
                  kHubBoolOut = 5, kHubDirection = 6;
// The tables are found by name, so the process id keeps two test programs running at once from
// writing into the same one.
const std::string kTableName = "echo_settle_" + std::to_string(ProcessId());

// Builds the scenarios. Each expected value below is what the whole list of edits leads to, so
// adding, removing or moving an edit means working the checks out again. A step that changes
// something outside its host, such as the tick count, must undo it for the runs that follow.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"type hub", "QV_Nexuport", Fresh(),
                     {Int(kHubDirection, 3), Float(kHubFloatIn, 2.5f), Int(kHubIntIn, 7), Float(kHubFloatOut, -1.5f)},
                     [](Rig& r) {
                         // The last edit, -1.5 on the float output, wins over the earlier 2.5 and
                         // 7 on both sides of the hub.
                         for (int32_t pin : {kHubFloatIn, kHubFloatOut}) EXPECT_EQ(r.m.GuiFloat(pin), -1.5f);
                         // -1.5 becomes -1: the fraction is cut off, where rounding down would
                         // give -2. A report of this -1 taken for a new edit would turn the floats
                         // into -1.0.
                         for (int32_t pin : {kHubIntIn, kHubIntOut}) EXPECT_EQ(r.m.GuiInt(pin), -1);
                         for (int32_t pin : {kHubBoolIn, kHubBoolOut}) EXPECT_EQ(r.m.GuiInt(pin), 1);
                     }});
    // Two outputs per type, some of them wired: the wired ones follow, the others are never written.
    cases.push_back({"type hub, two outputs", "QV_Nexuport_Ext",
                     [](Rig& r) {
                         // These are pins 2, 4 and 8: the second float output, the first int
                         // output and the second bool output. They are unwired before the start,
                         // and the choice differs by type so that both output positions are
                         // covered.
                         for (int32_t pin : {kHubExtFloatOut + 1, kHubExtIntIn + 1, kHubExtBoolOut + 1})
                             r.m.SetGuiConnected(pin, false);
                         r.m.StartDsp();
                         r.m.StartGui(false);
                     },
                     {Int(kHubExtDirection, 3), Float(kHubExtFloatIn, 2.5f), Int(kHubExtIntOut2, 7),
                      Int(kHubExtDirection, 5), Float(kHubExtFloatOut, -1.5f), Int(kHubExtIntIn, -3)},
                     [](Rig& r) {
                         // The last edit is -3 on the int input, so the floats show -3.0 and the
                         // bools 1; the -1.5 set just before it must not return through a late
                         // report.
                         for (int32_t pin : {kHubExtFloatIn, kHubExtFloatOut}) EXPECT_EQ(r.m.GuiFloat(pin), -3.0f);
                         for (int32_t pin : {kHubExtIntIn, kHubExtIntOut2}) EXPECT_EQ(r.m.GuiInt(pin), -3);
                         for (int32_t pin : {kHubExtBoolIn, kHubExtBoolOut}) EXPECT_EQ(r.m.GuiInt(pin), 1);
                         for (int32_t pin : {kHubExtFloatOut + 1, kHubExtIntIn + 1, kHubExtBoolOut + 1})
                             EXPECT_EQ(r.m.GuiInt(pin), 0) << "unwired, never written";
                     }});
    // Two joins of the same joined text pending; the second piece holds the separator.
    cases.push_back({"join/split: pieces", "xq_Strandjoin16", Fresh(),
                     {Text(kSeparator, "*"), Text(kFirstPiece, "a"), Text(kFirstPiece + 1, "x*y")},
                     [](Rig& r) {
                         EXPECT_EQ(r.m.GuiText(kFirstPiece), "a");
                         // Splitting the module's own joined text again would cut this piece into
                         // "x" and "y" and push them into two pins. Finding it whole shows that
                         // the report wasn't treated as a new joined text.
                         EXPECT_EQ(r.m.GuiText(kFirstPiece + 1), "x*y");
                         EXPECT_EQ(r.m.GuiText(kFirstPiece + 2), "");
                         // Sixteen pieces need 15 separators. One stands between "a" and "x*y",
                         // whose own star is content, and the other 14 lead to the 14 empty
                         // pieces.
                         EXPECT_EQ(r.m.GuiText(kJoined), "a*x*y" + std::string(14, '*'));
                     }});
    // Two splits pending; the second joined text has 20 pieces.
    cases.push_back({"join/split: joined", "xq_Strandjoin16", Fresh(),
                     {Text(kSeparator, "*"), Text(kJoined, "p*q"), Text(kJoined, Joined(Numbers(20)))},
                     [](Rig& r) {
                         // The text keeps all 20 numbers although only 16 have a pin. Joining the
                         // pieces again after a report would lose 17 to 20.
                         EXPECT_EQ(r.m.GuiText(kJoined), Joined(Numbers(20)));
                         for (int i = 0; i < 16; ++i) EXPECT_EQ(r.m.GuiText(kFirstPiece + i), std::to_string(i + 1));
                     }});
    cases.push_back({"text store", "JX_Wordkeep", Fresh(), {Text(1, "one"), Text(1, "two")},
                     [](Rig& r) { EXPECT_EQ(r.m.OutputText(0), "two"); }});
    cases.push_back({"switch grid", "QV_GUI_Lattix_x8",
                     [](Rig& r) {
                         r.m.StartDsp();
                         r.m.StartGui(false);
                         r.m.DrawArea() = SEDrawArea{640, 20};
                     },
                     {Float(lattix::kFirstLevelPin, 10.0f), Float(lattix::kFirstLevelPin + 4, 10.0f),
                      [](Rig& r) { r.Paint(); }, Float(lattix::kFirstLevelPin, 0.0f), [](Rig& r) { r.Paint(); },
                      Int(lattix::kLevelsDisplayedPin, 8), Int(lattix::kDisplayStartPin, 60)},
                     [](Rig& r) {
                         const std::string store = r.m.GuiText(lattix::kDataStorePin);
                         // The length is asserted before the characters are read. A failure here
                         // leaves only this check function; RunCase still takes its snapshot.
                         ASSERT_GE(store.size(), 5u);
                         // Level 0 was set to 10 and then back to 0, while level 4 was set to 10
                         // and left alone.
                         EXPECT_EQ(store[0], 1);  // off
                         EXPECT_EQ(store[4], 2);  // on
                         EXPECT_EQ(r.m.GuiFloat(lattix::kFirstLevelPin + 4), 10.0f);
                         // The last edit asked for 60. With 8 levels displayed the start comes
                         // back as 56, and 56 + 8 = 64.
                         EXPECT_EQ(r.m.GuiInt(lattix::kDisplayStartPin), 56);
                     }});
    cases.push_back({"morph bank", "QV_GUI_Ext_Strata_16_Morph_x8", Fresh(),
                     {Int(kMorph8.editPreset, 2), Float(kMorph8.firstLevel + 3, 2.5f),
                      Float(kMorph8.firstLevel + 5, -1.0f), Int(kMorph8.editPreset, 1),
                      Float(kMorph8.firstLevel, 5.0f), Int(kMorph8.editPreset, 2),
                      // A drag of level 1 by 0.00003 with Control held, in two steps:
                      // a report between them must not end the drag.
                      [](Rig& r) {
                          // Preset 2 is being edited here and its first level is 0. Three pixels
                          // up, from 50 to 47, at 0.00001 a pixel give the 0.00003 checked below.
                          r.m.PointerDown(5, 50);
                          r.m.PointerMove(5, 49, KEY_CONTROL_FLAG);
                          r.m.PointerMove(5, 47, KEY_CONTROL_FLAG);
                          r.m.PointerUp(5, 47);
                      },
                      // The DSP object's preset message: preset 1 is shown.
                      [](Rig& r) { r.m.GuiCommand(GUICMD_DSP_MESSAGE, 0, 1); }},
                     [](Rig& r) {
                         EXPECT_EQ(r.m.GuiInt(kMorph8.editPreset), 1);
                         EXPECT_EQ(r.m.GuiFloat(kMorph8.firstLevel), 5.0f);
                         // The 2.5 was set on this level while preset 2 was being edited. Preset 1
                         // is shown now and never had it.
                         EXPECT_EQ(r.m.GuiFloat(kMorph8.firstLevel + 3), 0.0f);
                         // The stored levels are a tenth of the pin values: 5.0 on the pin is 0.5
                         // in the text, and likewise 2.5 is 0.25 and -1.0 is -0.1.
                         EXPECT_EQ(morph_test::LevelsOf(r.m.GuiText(1))[0], 0.5f);
                         const morph_test::Levels stored = morph_test::LevelsOf(r.m.GuiText(2));
                         EXPECT_NEAR(stored[0], 0.00003f, 1e-10f) << "the drag reaches the preset's text";
                         EXPECT_EQ(stored[3], 0.25f);
                         EXPECT_EQ(stored[5], -0.1f);
                     }});
    // The one-preset build: no selection pins, and a preset message changes nothing shown.
    // Level 2 is dragged to -1.99999, which is not the level its pin's volts give back.
    cases.push_back({"morph bank, one preset", "QV_GUI_Ext_Strata_16_Morph", Fresh(),
                     {Float(kMorph1.firstLevel + 2, 2.5f), Float(kMorph1.firstLevel + 1, -20.0f),
                      [](Rig& r) {
                          r.m.PointerDown(5, 50);
                          r.m.PointerMove(5, 49, KEY_CONTROL_FLAG);
                          r.m.PointerMove(5, 48, KEY_CONTROL_FLAG);
                          r.m.PointerUp(5, 48);
                          // At x = 15 the drag takes hold of the second level, which the pin value
                          // -20 put at -2.0. One pixel up adds 0.00001 and gives -1.99999.
                          r.m.PointerDown(15, 50);
                          r.m.PointerMove(15, 49, KEY_CONTROL_FLAG);
                          r.m.PointerUp(15, 49);
                      },
                      [](Rig& r) { r.m.GuiCommand(GUICMD_DSP_MESSAGE, 0, 0); }, Int(kMorph1.displayStart, 12)},
                     [](Rig& r) {
                         const morph_test::Levels stored = morph_test::LevelsOf(r.m.GuiText(0));
                         EXPECT_NEAR(stored[0], 0.00002f, 1e-10f);
                         // The tolerance is a tenth of one drag step, so a level recomputed from
                         // the pin as -2.0, which is 0.00001 away, would fail.
                         EXPECT_NEAR(stored[1], -1.99999f, 1e-6f);
                         EXPECT_EQ(stored[2], 0.25f);
                         // The edit asked for 12, and the module is expected to put the pin back
                         // to 0.
                         EXPECT_EQ(r.m.GuiInt(kMorph1.displayStart), 0);
                     }});
    // Slots 0-2: random, reset, memorise; pins 3 "Reset Value", 6 "Animation".
    cases.push_back({"randomiser", "QV_GUI_Tamblor", Fresh(),
                     {Float(6, 0.25f), [](Rig& r) { r.Trigger(2); }, Float(6, 0.75f), [](Rig& r) { r.Trigger(1); }},
                     [](Rig& r) {
                         // Slot 2 memorised 0.25 as the reset value. The animation then went to
                         // 0.75, and slot 1 brought it back to the memorised 0.25.
                         EXPECT_EQ(r.m.GuiFloat(3), 0.25f);
                         EXPECT_EQ(r.m.GuiFloat(6), 0.25f);
                     }});
    // Two presses of "Mouse Down" at one tick: a double-click sets "Animation" to "Reset Value".
    cases.push_back({"randomiser: double-click", "QV_GUI_Tamblor", Fresh(),
                     {Float(kTamblorResetValue, 0.5f), Float(kTamblorAnimation, 0.125f),
                      [](Rig&) { platform::testing::SetTickCount(100000); }, Int(kTamblorMouseDown, 1),
                      Int(kTamblorMouseDown, 0), Int(kTamblorMouseDown, 1),
                      [](Rig&) { platform::testing::ReleaseTickCount(); }},
                     [](Rig& r) { EXPECT_EQ(r.m.GuiFloat(kTamblorAnimation), 0.5f); }});
    cases.push_back({"folder list", "ZT_Folderscan1", Fresh(),
                     {Int(folderscan::kIndex, 2), Int(folderscan::kSelection, 1), Text(folderscan::kDirectory, "sub"),
                      Text(folderscan::kDirectory, "sub"), Text(folderscan::kFileExtension, "*"),
                      Int(folderscan::kIndex, 0), Int(folderscan::kSelection, -1), Int(folderscan::kSelection, 2)},
                     [](Rig& r) {
                         const std::vector<std::string> items = folderscan_test::Items(r.m.ChoiceList(folderscan::kSelection));
                         // Guards items[2] below. Three items also show that the list is now that
                         // of "sub" with both kinds of file in it.
                         ASSERT_EQ(items.size(), 3u);
                         EXPECT_EQ(r.m.GuiInt(folderscan::kSelection), 2);
                         EXPECT_EQ(r.m.GuiInt(folderscan::kIndex), 2);
                         // The full path is made of the default folder, the directory typed as
                         // "sub" and the item at the last selection, 2.
                         EXPECT_EQ(r.m.GuiText(folderscan::kPathOut), r.files.Folder() + "sub\\" + items[2]);
                     }});
    cases.push_back({"text array", "ZT_Slotrow-Text", Fresh(),
                     {Int(slotrow::kMode, 1), Text(slotrow::kTextToWrite, "A"), Float(slotrow::kWriteIndex, 0.0f),
                      Int(slotrow::kWrite, 1), Int(slotrow::kWrite, 0), Text(slotrow::kTextToWrite, "B"),
                      Float(slotrow::kWriteIndex, 1.0f), Int(slotrow::kWrite, 1), Int(slotrow::kWrite, 0),
                      Float(slotrow::kReadIndex, 1.0f)},
                     [](Rig& r) {
                         // "A" went to index 0 and "B" to index 1, and the read index is 1. Write
                         // returns to 0 after each 1, so that the second 1 is a change again.
                         EXPECT_EQ(r.m.GuiText(slotrow::kOutputOut), "B");
                         EXPECT_EQ(r.m.GuiText(slotrow::kOutputIn), "B");
                     }});
    // "x" at index 3 is stored as ",,,,,,x,,;", which parses to other items.
    cases.push_back({"text array: empty items", "ZT_Slotrow-Text", Fresh(),
                     {Int(slotrow::kMode, 1), Text(slotrow::kTextToWrite, "x"), Float(slotrow::kWriteIndex, 3.0f),
                      Int(slotrow::kWrite, 1), Int(slotrow::kWrite, 0), Float(slotrow::kReadIndex, 3.0f)},
                     [](Rig& r) { EXPECT_EQ(r.m.GuiText(slotrow::kOutputOut), "x"); }});
    cases.push_back({"float table", "ZT_Beaconrow_B",
                     [](Rig& r) {
                         // The name, the size and the control value are in place before either
                         // object starts, so the module starts with them instead of receiving them
                         // as edits.
                         r.m.SetGuiText(beaconrow::kSharedMemoryId, kTableName, false);
                         r.m.SetGuiInt(beaconrow::kArraySize, 16, false);
                         r.m.SetGuiInt(beaconrow::kControl, 1, false);
                         r.m.StartDsp();
                         r.m.StartGui(true);
                     },
                     {Float(beaconrow::kIndex, 3.0f), Float(beaconrow::kValue, 0.5f),
                      [](Rig& r) { r.m.RunIdleTicks(2); }, Float(beaconrow::kIndex, 5.0f),
                      Float(beaconrow::kValue, -2.0f), [](Rig& r) { r.m.RunIdleTicks(2); },
                      Float(beaconrow::kIndex, 3.0f), [](Rig& r) { r.m.RunIdleTicks(2); }},
                     [](Rig& r) {
                         EXPECT_EQ(r.m.GuiFloat(beaconrow::kIndex), 3.0f);
                         // Row 3 got 0.5 and row 5 then got -2.0. Going back to row 3 must fetch
                         // 0.5 from the table; a late report of -2.0 taken for an edit would
                         // overwrite the row.
                         EXPECT_EQ(r.m.GuiFloat(beaconrow::kValue), 0.5f);
                     }});
    // Another instance of the table moves the row and sets the value while
    // reports of this one's idle writes are still pending.
    cases.push_back({"float table, another writer", "ZT_Beaconrow_B",
                     [](Rig& r) {
                         // Both instances open the same table, under a name with a suffix that
                         // keeps it apart from the table of the case before. The list is built in
                         // full before the loop starts, so both exist by the time the first one is
                         // set up.
                         for (host::ModuleInstance* m : {&r.m, r.other = &r.h.Add("ZT_Beaconrow_B")}) {
                             m->SetGuiText(beaconrow::kSharedMemoryId, kTableName + "_other", false);
                             m->SetGuiInt(beaconrow::kControl, 1, false);
                             m->StartDsp();
                             m->StartGui(true);
                         }
                     },
                     {Float(beaconrow::kValue, 0.5f), [](Rig& r) { r.m.RunIdleTicks(1); },
                      [](Rig& r) {
                          r.other->SetGuiFloat(beaconrow::kIndex, 5.0f);
                          r.other->SetGuiFloat(beaconrow::kValue, -2.0f);
                          // The order matters: the old reports arrive after the other instance has
                          // written and before this one looks at the table again. If they counted
                          // as edits, they would put the old row or the old 0.5 over the other's
                          // values.
                          r.m.PumpGui();
                          r.m.RunIdleTicks(1);
                      }},
                     [](Rig& r) {
                         EXPECT_EQ(r.m.GuiFloat(beaconrow::kIndex), 5.0f);
                         EXPECT_EQ(r.m.GuiFloat(beaconrow::kValue), -2.0f);
                     }});
    // Slot 1 "Volts", pin 2 the shown value; the first run after the start shows nothing.
    cases.push_back({"value converter to GUI", "QV_Ovrin_Float",
                     [](Rig& r) {
                         r.m.StartGui(false);
                         r.m.StartDsp();
                         // Uses up the first run, which shows nothing, so that both inputs in the
                         // edits below reach the shown value.
                         r.h.Run(64);
                     },
                     {[](Rig& r) {
                          r.m.SetInput(1, 0.25);
                          r.h.Run(64);
                      },
                      [](Rig& r) {
                          // The shown value is ten times the input: 0.25 is shown as 2.5 and this
                          // -0.5 as -5.0, the value checked at the end.
                          r.m.SetInput(1, -0.5);
                          r.h.Run(64);
                      }},
                     [](Rig& r) { EXPECT_EQ(r.m.GuiFloat(2), -5.0f); }});
    // The check covers only the GUI pin, which must keep the last edit although the host runs
    // after each one. A number on the audio side isn't part of the outcome.
    cases.push_back({"value converter from GUI", "QV_Kestrin_Float", Fresh(),
                     {Float(1, 2.5f), [](Rig& r) { r.h.Run(64); }, Float(1, -1.0f), [](Rig& r) { r.h.Run(64); }},
                     [](Rig& r) { EXPECT_EQ(r.m.GuiFloat(1), -1.0f); }});
    // Pin 0 "Envelope # / Sample #" in, pin 1 shown.
    cases.push_back({"selection bridge", "QV_Stagecast#", Fresh(),
                     {[](Rig& r) {
                         // The number passes through unscaled: 3 on the input is shown as 3.
                         r.m.SetInput(0, 3);
                         r.h.Run(64);
                     }},
                     [](Rig& r) { EXPECT_EQ(r.m.GuiInt(1), 3); }});
    // The record's address comes from the DSP object; a fixed one here, so that every run shows the same.
    cases.push_back({"envelope generator", "QV_Contoura_16", [](Rig& r) { r.m.StartGui(false); },
                     {[](Rig& r) { r.m.GuiCommand(GUICMD_DSP_MESSAGE, 0, 0x1000); },
                      [](Rig& r) { r.m.GuiCommand(GUICMD_DSP_MESSAGE, 0, 0x1000); }},
                     [](Rig& r) { EXPECT_EQ(r.m.GuiInt(PinLabelled(r.m, "QV_Envelope Info>")), 0x1002); }});
    cases.push_back({"coloured box", "QV_Tessera", Fresh(),
                     {Int(tessera::kBrightness, 50), Int(tessera::kText1Red, 10), Int(tessera::kShape, tessera::kEllipse),
                      [](Rig& r) { r.Paint(); }},
                     [](Rig& r) {
                         EXPECT_EQ(r.m.GuiInt(tessera::kBrightness), 50);
                         EXPECT_EQ(r.m.GuiInt(tessera::kText1Red), 10);
                         // No edit touches this pin, so a value other than 100 would mean that a
                         // write or a report had landed on the wrong one.
                         EXPECT_EQ(r.m.GuiInt(tessera::kShadingX), 100);
                     }});
    cases.push_back({"waveform display", "QV_Lumetrace2_GUI", Fresh(),
                     {Float(lumetrace::kStartPercentPin, 150.0f), Int(lumetrace::kWaveModePin, 1),
                      Int(lumetrace::kDisplayModePin, 1), Float(lumetrace::kSizePercentPin, -5.0f),
                      [](Rig& r) { r.Paint(); }},
                     [](Rig& r) {
                         // Both percentages are held within their range: 150 comes back as 100 and
                         // -5 as 0.
                         EXPECT_EQ(r.m.GuiFloat(lumetrace::kStartPercentPin), 100.0f);
                         EXPECT_EQ(r.m.GuiFloat(lumetrace::kSizePercentPin), 0.0f);
                         // The edit asked for display mode 1 after wave mode 1 had been set, and
                         // the pin is expected to return to 0.
                         EXPECT_EQ(r.m.GuiInt(lumetrace::kDisplayModePin), 0);
                     }});
    return cases;
}

TEST(EchoSettle, EveryGuiModuleSettlesUnderEveryWayOfReportingItsWrites) {
    // One folder serves all the runs. Pins that show a path can then be compared between runs,
    // which separate folders would make differ.
    const Files files;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Outcome reference;
        {
            SCOPED_TRACE("no reports");
            // The reference is the run without reports, made first in each case because the six
            // runs after it are measured against it.
            reference = RunCase(c, files, host::EchoMode::None, true);
        }
        for (host::EchoMode mode : {host::EchoMode::Immediate, host::EchoMode::Late, host::EchoMode::Queued}) {
            // Three modes with two settings each give six runs per case. A module that settles
            // only because equal values aren't reported fails in the runs that report every write.
            for (bool unchanged : {true, false}) {
                SCOPED_TRACE(ModeName(mode) + (unchanged ? ", every write" : ", changes only"));
                const Outcome run = RunCase(c, files, mode, unchanged);
                // Checked first because the other results mean little if the module and the host
                // went on answering each other until the host gave up.
                EXPECT_EQ(run.runaways, 0);
                // One report per write; answering a report may cost writes of its
                // own, but never more than the edits themselves needed again.
                EXPECT_LE(run.writes, 2 * reference.writes);
                EXPECT_EQ(Differences(run.pins, reference.pins), "") << "against a host that reports nothing";
                EXPECT_EQ(run.outputText, reference.outputText);
            }
        }
    }
}

}  // namespace
