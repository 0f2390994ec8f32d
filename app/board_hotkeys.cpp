/*
 * Global hotkeys for the sound buttons and the stop button live in the [hotkey] section as
 * btn<number> or btn_stop = "<key>,<state>". At start each stored pair is registered and the
 * button's tag becomes "<id>,<key>,<state>"; from then on the tag is the only record of the live
 * registration. HotkeyPressed finds a button by matching the id it receives against the first
 * number of each tag, and the edit dialog reads the same tag to prefill its control. The edit flow
 * shares BoardState: OpenDialogFor sets hotkeyEditTarget before loading the dialog, the Created,
 * OK and Cancel handlers use it, and OK or Cancel leaves hotkeyDialogApplied for OpenDialogFor to
 * return.
 */
#include "app/board_hotkeys.h"

#include <string>
#include <vector>

#include "app/board_config.h"
#include "app/board_event_units.h"
#include "app/board_objects.h"
#include "app/board_playback.h"
#include "app/board_rules.h"
#include "app/board_units.h"
#include "forms/unit_commands.h"
#include "forms/unit_properties.h"
#include "runtime/services/dialogs_win.h"
#include "runtime/services/hotkeys_win.h"

namespace board {
namespace {

constexpr char kSection[] = "hotkey";
constexpr char kNoHotkeyTip[] = "右键设置快捷键";
constexpr char kHotkeyTipPrefix[] = "快捷键:";
constexpr unsigned kErrorBoxFlags = 16;  // error icon
constexpr DWORD kControlStyles = WS_VISIBLE | WS_BORDER;

// Every registration and unregistration uses this window, so an id is only released against the
// same handle that got it.
HWND MainHandle() { return forms::GetWindowHandle(units::kMainWindow); }

void SetTip(const runtime::UnitRef& button, const std::string& text) {
  services::SetTooltip(forms::GetWindowHandle(button), text);
}

std::string TagOf(const runtime::UnitRef& button) {
  return forms::ReadTextProperty(button, forms::property::kTag);
}

// Registers the stored value "<key>,<state>" on the button; without a key, or when the system
// refuses it, only the tip says how to set one.
void RestoreOne(const runtime::UnitRef& button, const std::string& stored) {
  // A stored value without a comma leaves parts[1] empty, so its state reads as 0.
  const std::vector<std::string> parts = SplitParts(stored, 2);
  const int virtualKey = LeadingNumber(parts[0]);
  if (virtualKey == 0) {
    SetTip(button, kNoHotkeyTip);
    return;
  }
  const int state = LeadingNumber(parts[1]);
  const int id = services::RegisterGlobalHotkey(MainHandle(), forms::GetWindowHandle(units::kHotkeyLabel), state,
                                                virtualKey);
  // Refused (another program holds the combination): silent, and the button says how to set one.
  if (id == 0) {
    SetTip(button, kNoHotkeyTip);
    return;
  }
  // The id comes first so that LeadingNumber(tag) yields it, stopping at the first comma: id 7
  // with stored "65,2" gives the tag "7,65,2", read back as 7.
  forms::WriteTextProperty(button, forms::property::kTag, std::to_string(id) + "," + parts[0] + "," + parts[1]);
  SetTip(button, kHotkeyTipPrefix + HotkeyText(virtualKey, state));
}

std::string KeySuffix(const runtime::UnitRef& button) {
  if (units::SameUnit(button, units::kStopButton)) return "_stop";
  // The number passes through LeadingNumber, so a button name without digits maps to the key
  // "btn0".
  return std::to_string(LeadingNumber(SoundButtonNumber(UnitName(button))));
}

forms::HandlerReturn OpenDialogFor(const runtime::UnitRef& button) {
  BoardState& state = State();
  // Must be set before LoadWindow, because HotkeyDialogCreated reads the target while the dialog
  // is being built.
  state.hotkeyEditTarget = button;
  forms::LoadWindow(units::kHotkeyDialog, units::kMainWindow, true);
  // hotkeyDialogApplied is read only after LoadWindow returns; OK sets it to 1 and Cancel to 0.
  return forms::Result(state.hotkeyDialogApplied);
}

}  // namespace

void RestoreHotkeys() {
  // The whole section is read once, and every button below looks up its own key in this copy.
  const services::ConfigSection stored = ReadSettingSection(kSection);
  for (const runtime::UnitRef& button : MainWindowButtons(kSoundButtonPrefix)) {
    RestoreOne(button, stored.Value("btn" + SoundButtonNumber(UnitName(button))));
    // Events of every other valid sound button go to the first one's handlers, which tell the
    // buttons apart through EventButton.
    if (forms::IsUnitValid(button) && !units::SameUnit(button, units::kFirstSoundButton)) {
      forms::RedirectEvents(button, units::kFirstSoundButton);
    }
  }
  // The stop button is not redirected; it keeps its own handlers, such as StopEditHotkey.
  RestoreOne(units::kStopButton, stored.Value("btn_stop"));
}

forms::HandlerReturn SoundEditHotkey(std::span<const std::int32_t>) { return OpenDialogFor(EventButton()); }

forms::HandlerReturn StopEditHotkey(std::span<const std::int32_t>) { return OpenDialogFor(units::kStopButton); }

forms::HandlerReturn HotkeyDialogCreated(std::span<const std::int32_t>) {
  BoardState& state = State();
  const runtime::UnitRef& target = state.hotkeyEditTarget;
  forms::WriteTextProperty(units::kHotkeyDialog, forms::property::kWindowCaption,
                           "修改快捷键:" + forms::ReadTextProperty(target, forms::property::kButtonCaption));
  // The tag is "<id>,<key>,<state>", so parts[1] is the key and parts[2] the state; a button with
  // an empty tag opens with key 0, a blank control.
  const std::vector<std::string> parts = SplitParts(TagOf(target), 3);
  const int virtualKey = LeadingNumber(parts[1]) & 0xFF;
  const int flags = ControlFlagsFromState(LeadingNumber(parts[2]));
  // The key goes in the low byte and the control's flag bits in the high byte, the layout OK takes
  // apart with & 0xFF and >> 8: key 65 with flags 2 gives 65 | 512 = 577.
  state.hotkeyValue = static_cast<std::uint16_t>(virtualKey | (flags << 8));
  skin::WindowWrapper& wrapper = Wrapper();
  wrapper.CreateHotkeyControl(forms::GetWindowHandle(units::kHotkeyDialog), kControlStyles, 96, 16, 184, 22,
                              WS_EX_CLIENTEDGE);
  wrapper.SetHotkey(state.hotkeyValue);
  return forms::NoResult();
}

// A new combination is registered before the old one is released, so typing a button's own
// combination again is refused and the old one stays.
forms::HandlerReturn HotkeyDialogOk(std::span<const std::int32_t>) {
  BoardState& state = State();
  const runtime::UnitRef& target = state.hotkeyEditTarget;
  state.hotkeyValue = Wrapper().GetHotkey();
  const int virtualKey = state.hotkeyValue & 0xFF;
  // Must match the key RestoreHotkeys reads, "btn" plus the button's number or "btn_stop".
  const std::string key = "btn" + KeySuffix(target);
  // A cleared control deletes the stored key, releases the id taken from the tag and empties the
  // tag, so HotkeyPressed can no longer match the button.
  if (virtualKey == 0) {
    WriteSetting(kSection, key, std::nullopt);
    services::UnregisterGlobalHotkey(MainHandle(), LeadingNumber(TagOf(target)));
    forms::WriteTextProperty(target, forms::property::kTag, "");
  } else {
    const int modifiers = StateFromControlFlags(state.hotkeyValue >> 8);
    const int id = services::RegisterGlobalHotkey(MainHandle(), forms::GetWindowHandle(units::kHotkeyLabel),
                                                  modifiers, virtualKey);
    // On refusal the dialog stays open, and nothing in the INI, the tag or hotkeyDialogApplied
    // changes.
    if (id == 0) {
      services::ShowMessageBox("注册快捷键失败！", kErrorBoxFlags, "错误");
      return forms::NoResult();
    }
    // The first number of the old tag; 0 when the button had no registration, and then nothing is
    // released.
    const int old = LeadingNumber(TagOf(target));
    if (old != 0) services::UnregisterGlobalHotkey(MainHandle(), old);
    // Stored without the id, in the "<key>,<state>" form RestoreOne reads; only the tag carries
    // the new id.
    const std::string value = std::to_string(virtualKey) + "," + std::to_string(modifiers);
    WriteSetting(kSection, key, value);
    forms::WriteTextProperty(target, forms::property::kTag, std::to_string(id) + "," + value);
    SetTip(target, kHotkeyTipPrefix + HotkeyText(virtualKey, modifiers));
  }
  state.hotkeyDialogApplied = 1;
  forms::DestroyUnit(units::kHotkeyDialog);
  return forms::NoResult();
}

forms::HandlerReturn HotkeyDialogCancel(std::span<const std::int32_t>) {
  State().hotkeyDialogApplied = 0;
  forms::DestroyUnit(units::kHotkeyDialog);
  return forms::NoResult();
}

forms::HandlerReturn HotkeyPressed(std::span<const std::int32_t> arguments) {
  // The first argument is the hotkey id; with no arguments the id is taken as 0.
  const int id = arguments.empty() ? 0 : arguments[0];
  // The stop button is checked before any sound button.
  if (LeadingNumber(TagOf(units::kStopButton)) == id) {
    Player().Stop(State().currentStream);
    return forms::NoResult();
  }
  // Only the first sound button whose tag starts with the id plays, then the search ends.
  for (const runtime::UnitRef& button : MainWindowButtons(kSoundButtonPrefix)) {
    if (LeadingNumber(TagOf(button)) == id) {
      PlayButtonSound(button);
      break;
    }
  }
  return forms::NoResult();
}

}  // namespace board
